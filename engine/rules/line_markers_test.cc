/*
 * Checks MarkersIn, which returns a bit set naming the markers a line holds. It runs first on
 * fixed lines, then on 20000 random lines built from markers and filler bytes. The random test
 * asserts that every marker FindPos finds sets its bit, and that a line ending at its first " : "
 * sets kMaybeUntranslated. Bits set without a match are not checked.
 */
#include "engine/rules/line_markers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/text/bytes.h"
#include "tests/support/files.h"

namespace velmora::markers {
namespace {

using testing::Cp932;

// A marker's encoded bytes and the bit MarkersIn must set when FindPos finds them; the last two
// entries share kProtected.
struct Marker {
  std::string bytes;
  uint32_t bit;
};

// A function-local static, built on the first call and shared by every round of the random test.
const std::vector<Marker>& AllMarkers() {
  static const std::vector<Marker> all = {
      {Cp932("｛"), kReading},
      {Cp932("【発音"), kPronunciation},
      {Cp932("【＠】"), kKana},
      {Cp932("【分節】"), kSyllables},
      {Cp932("【変化】"), kInflection},
      {Cp932("【レベル】"), kLevel},
      {Cp932("【大学入試】"), kEntranceExam},
      {Cp932("◆"), kNote},
      {" / ", kSlashExample},
      {Cp932("■・"), kBulletExample},
      {"\x01", kProtected},
      {"\x02", kProtected},
  };
  return all;
}

TEST(LineMarkersTest, NamesTheMarkersALineHolds) {
  EXPECT_EQ(MarkersIn(Cp932("■apple : リンゴ")), 0u);
  EXPECT_EQ(MarkersIn(Cp932("■apple : 【名】リンゴ、【発音】aepl◆注")), kPronunciation | kNote);
  EXPECT_EQ(MarkersIn(Cp932("■a\x01"
                            "b : 漢字｛かんじ｝ / x")),
            kProtected | kReading | kSlashExample);
  EXPECT_EQ(MarkersIn(Cp932("■apple : ")), kMaybeUntranslated);
  EXPECT_EQ(MarkersIn(Cp932("■")), kMaybeUntranslated);
  EXPECT_EQ(MarkersIn(""), 0u);
}

// Whatever FindPos finds, the bits announce: a pass that trusts them misses no line.
TEST(LineMarkersTest, EveryMarkerFindPosFindsHasItsBit) {
  // Fixed seed, so a failing line, which the assertion prints, comes back on every run.
  std::mt19937 random(3);
  const std::vector<std::string> fillers = {"a",         " ",         ":",         "/",
                                            "\x81",      "\x79",      Cp932("、"), Cp932("メ"),
                                            Cp932("【"), Cp932("名"), Cp932("】")};
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    // Zero to eleven pieces, about one in three a marker. The fillers hold partial markers and
    // lone bytes that can shift where double-byte characters begin, so an appended marker may go
    // unseen.
    for (int k = random() % 12; k > 0; --k) {
      if (random() % 3 == 0) {
        line += AllMarkers()[random() % AllMarkers().size()].bytes;
      } else {
        line += fillers[random() % fillers.size()];
      }
    }
    uint32_t bits = MarkersIn(line);
    for (const Marker& marker : AllMarkers()) {
      if (FindPos(line, marker.bytes) > 0) {
        ASSERT_NE(bits & marker.bit, 0u) << line;
      }
    }
    // FindPos is 1-based and " : " is three bytes. "■apple : " is 10 bytes with " : " at 8, and 8
    // + 2 = 10.
    bool untranslated = FindPos(line, " : ") + 2 == static_cast<int32_t>(line.size());
    if (untranslated) {
      ASSERT_NE(bits & kMaybeUntranslated, 0u) << line;
    }
  }
}

}  // namespace
}  // namespace velmora::markers
