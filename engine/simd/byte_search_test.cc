#include "engine/simd/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "tests/support/files.h"

// Run at every scan level by CTest, so each form of the searches meets these cases.
namespace velmora {
namespace {

using testing::Cp932;

struct FindCase {
  const char* name;
  std::string text;
  std::string pattern;
  int32_t expected;
};

TEST(FindPosTest, FindsFirstOccurrenceThatDoesNotBeginOnATrailByte) {
  const std::string hyo = Cp932("表");  // 95 5C: its second byte is a backslash
  ASSERT_EQ(hyo, "\x95\x5C");
  const FindCase cases[] = {
      {"empty text", "", "a", 0},
      {"empty pattern", "abc", "", 0},
      {"both empty", "", "", 0},
      {"at the start", "abc", "a", 1},
      {"at the end", "abc", "bc", 2},
      {"missing", "abc", "x", 0},
      {"longer than the text", "ab", "abc", 0},
      {"case is kept", "ABC", "b", 0},
      {"first of several", "a : b : c", " : ", 2},
      {"only backslash is a trail byte", "C" + hyo + "x", "\\", 0},
      {"real backslash after a trail one", hyo + "a\\b", "\\", 4},
      {"trail backslash after a real one", "a\\" + hyo, "\\", 2},
      {"underscore as second byte", Cp932("ァ") + "_", "_", 3},
      {"match may end on a lead byte", "ab\x95\x5C", "b\x95", 2},
      {"0x88 0x9F 0x88 0x9F: lead at 1", "\x88\x9F\x88\x9F", "\x88\x9F", 1},
      {"0x88 0x9F 0x88 0x9F: no match at 2", "\x88\x9F\x88\x9F", "\x9F\x88", 0},
      {"trail 0x88 skipped, lead 0x88 found", "\x95\x88\x88\x9F", "\x88", 3},
      {"0x88 0x9F 0x88 0x9F: trail at 4", "\x88\x9F\x88\x9F", "\x9F", 0},
      {"0x00 ends the text", std::string("ab\0c", 4), "c", 0},
      {"0x00 ends the pattern", "abc", std::string("b\0x", 3), 2},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindPos(c.text, c.pattern), c.expected) << c.name;
  }
}

// The search as plainly as it can be put: cut both strings at 0x00, try every position, and
// let a match count when an even number of lead-set bytes stands directly before it.
int32_t PlainFindPos(std::string text, std::string pattern) {
  text = text.substr(0, text.find('\0'));
  pattern = pattern.substr(0, pattern.find('\0'));
  if (text.empty() || pattern.empty()) return 0;
  for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    if (text.compare(at, pattern.size(), pattern) != 0) continue;
    size_t leads = 0;
    while (leads < at && kCp932LeadBytes.Contains(static_cast<uint8_t>(text[at - 1 - leads]))) {
      ++leads;
    }
    if (leads % 2 == 0) return static_cast<int32_t>(at) + 1;
  }
  return 0;
}

// Long texts too, so that a search that scans many bytes per step is checked at every offset.
TEST(FindPosTest, AgreesWithAPlainSearchOnGeneratedTexts) {
  const char alphabet[] = {'\x88', '\x9F', '\x5C', '\x81', '\xA1', 'a', ' ', ':', '_'};
  std::mt19937 random(7);
  auto pick = [&](size_t length) {
    std::string s;
    for (size_t k = 0; k < length; ++k) s += alphabet[random() % sizeof alphabet];
    if (random() % 8 == 0 && !s.empty()) s[random() % s.size()] = '\0';
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text = pick(random() % 70);
    std::string pattern = pick(1 + random() % 3);
    ASSERT_EQ(FindPos(text, pattern), PlainFindPos(text, pattern))
        << ::testing::PrintToString(text) << " " << ::testing::PrintToString(pattern);
  }
}

// From every start, in steps of one and two bytes, for one pair and for several: the place the
// plain loop finds, over texts long enough for several sixteen-byte steps and a last step that
// reads some bytes again.
TEST(FindRawPairTest, AgreesWithAPlainLoopOnGeneratedTexts) {
  const char alphabet[] = {'\x81', '\xA1', '\x41', '\x79', 'a', '\0'};
  const std::string_view one[] = {"\x81\x41"};
  const std::string_view three[] = {"\x81\x79", "\x81\xA1", "\xA1\x41"};
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (size_t k = random() % 60; k > 0; --k) text += alphabet[random() % sizeof alphabet];
    for (std::span<const std::string_view> pairs :
         {std::span<const std::string_view>(one), std::span<const std::string_view>(three)}) {
      for (size_t step : {1, 2}) {
        for (size_t from = 0; from <= text.size() + 1; ++from) {
          size_t expected = std::string_view::npos;
          for (size_t p = from; p + 1 < text.size() && expected == std::string_view::npos;
               p += step) {
            for (std::string_view pair : pairs) {
              if (text.compare(p, 2, pair) == 0) expected = p;
            }
          }
          ASSERT_EQ(FindRawPair(text, from, pairs, step), expected)
              << ::testing::PrintToString(text) << " from " << from << " step " << step;
        }
      }
    }
  }
}

TEST(FindPosTest, EmptyLeadByteSetMakesEveryByteSingle) {
  EXPECT_EQ(FindPos("\x95\x5C", "\\", LeadByteSet::Empty()), 2);
  EXPECT_EQ(FindPos("\x95\x5C", "\\"), 0);
}

}  // namespace
}  // namespace velmora
