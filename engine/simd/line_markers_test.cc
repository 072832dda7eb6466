#include "engine/simd/line_markers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/simd/byte_search.h"
#include "engine/text/bytes.h"
#include "tests/support/files.h"

namespace velmora::markers {
namespace {

using testing::Cp932;

struct Marker {
  std::string bytes;
  uint32_t bit;
};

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
  std::mt19937 random(3);
  const std::vector<std::string> fillers = {"a",         " ",         ":",         "/",
                                            "\x81",      "\x79",      Cp932("、"), Cp932("メ"),
                                            Cp932("【"), Cp932("名"), Cp932("】")};
  for (int round = 0; round < 20000; ++round) {
    std::string line;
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
    bool untranslated = FindPos(line, " : ") + 2 == static_cast<int32_t>(line.size());
    if (untranslated) {
      ASSERT_NE(bits & kMaybeUntranslated, 0u) << line;
    }
  }
}

// The bits, as the plain form and each block form must give them alike: a marker's bit for every
// place where its bytes stand, whatever the character boundaries; a bracketed marker is told by
// "【" and its first character alone.
uint32_t ReferenceMarkersIn(std::string_view line) {
  uint32_t bits = 0;
  for (const Marker& marker : AllMarkers()) {
    std::string_view told = marker.bytes.rfind(Cp932("【"), 0) == 0
                                ? std::string_view(marker.bytes).substr(0, 4)
                                : std::string_view(marker.bytes);
    if (line.find(told) != std::string_view::npos) bits |= marker.bit;
  }
  if (line.size() == 2 || line.ends_with(" : ")) bits |= kMaybeUntranslated;
  return bits;
}

// Run at every scan level by CTest: markers at every place of lines of every length up to past two
// wide blocks, so each form's first, middle and last steps all meet them, and their halves at a
// line's end.
TEST(LineMarkersTest, TheBitsAreThoseOfTheMarkersBytesAtEveryPlaceAndLength) {
  std::mt19937 random(5);
  const std::string filler = Cp932("aメ");  // single bytes and a double-byte character
  for (int round = 0; round < 4000; ++round) {
    std::string line;
    const size_t length = random() % 150;
    while (line.size() < length) {
      line += random() % 4 == 0 ? AllMarkers()[random() % AllMarkers().size()].bytes
                                : filler.substr(0, 1 + random() % filler.size());
    }
    line.resize(length);  // a marker may lose its end
    ASSERT_EQ(MarkersIn(line), ReferenceMarkersIn(line)) << ::testing::PrintToString(line);
  }
}

}  // namespace
}  // namespace velmora::markers
