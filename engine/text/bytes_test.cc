#include "engine/text/bytes.h"

#include "tests/support/byte_parts.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

#include "engine/text/errors.h"
#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::CopyPart;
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

TEST(ByteKindTest, CountsLeadSetBytesDirectlyBefore) {
  const std::string s =
      "\x88\x9F\x88\x9F"
      "a\x81";
  const ByteKind expected[] = {ByteKind::kLead,  ByteKind::kTrail,  ByteKind::kLead,
                               ByteKind::kTrail, ByteKind::kSingle, ByteKind::kLead};
  for (int32_t p = 1; p <= 6; ++p) EXPECT_EQ(ByteKindAt(s, p), expected[p - 1]) << p;
  EXPECT_EQ(ByteKindAt(std::string("\x81\0", 2), 2), ByteKind::kSingle);
}

TEST(PartTest, CopyPartBoundaries) {
  const std::string s = "abcde";
  const struct {
    int32_t i, n;
    const char* expected;
  } cases[] = {
      {0, 3, ""},        {-1, 3, ""},     {6, 1, ""},  {1, 0, ""},   {1, -1, ""},
      {2, 1000, "bcde"}, {1, 5, "abcde"}, {5, 1, "e"}, {3, 2, "cd"}, {2, INT32_MAX, "bcde"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyPart(s, c.i, c.n), c.expected) << c.i << "," << c.n;
  }
  EXPECT_EQ(CopyPart("", 1, 1), "");
}

TEST(PartTest, CutPartBoundaries) {
  const struct {
    const char* s;
    int32_t i, n;
    const char* expected;
  } cases[] = {
      {"abcde", 0, 2, "abcde"},     {"abcde", 6, 1, "abcde"}, {"abcde", 1, 0, "abcde"},
      {"abcde", 1, -3, "abcde"},    {"abcde", 3, 1000, "ab"}, {"abcde", 2, 2, "ade"},
      {"abcde", 1, 5, ""},          {"abcde", 5, 1, "abcd"},  {"", 1, 1, ""},
      {"abcde", 2, INT32_MAX, "a"},
  };
  for (const auto& c : cases) {
    Bytes s = c.s;
    CutPart(s, c.i, c.n);
    EXPECT_EQ(s, c.expected) << c.s << " " << c.i << "," << c.n;
  }
}

TEST(PartTest, InsertPartBoundaries) {
  const struct {
    const char* s;
    const char* piece;
    int32_t i;
    const char* expected;
  } cases[] = {
      {"abc", "XY", 0, "XYabc"}, {"abc", "XY", -7, "XYabc"}, {"abc", "XY", 1, "XYabc"},
      {"abc", "XY", 2, "aXYbc"}, {"abc", "XY", 4, "abcXY"},  {"abc", "XY", 8, "abcXY"},
      {"abc", "", 2, "abc"},     {"", "XY", 5, "XY"},
  };
  for (const auto& c : cases) {
    Bytes s = c.s;
    InsertPart(s, c.piece, c.i);
    EXPECT_EQ(s, c.expected) << c.s << " " << c.piece << " " << c.i;
  }
}

TEST(PartTest, ByteAtAndSetByteAtRejectPositionsOutsideTheString) {
  Bytes s = "ab\xFF";
  EXPECT_EQ(ByteAt(s, 1), 'a');
  EXPECT_EQ(ByteAt(s, 3), 0xFF);
  for (int32_t bad : {0, -1, 4, INT32_MAX, INT32_MIN}) {
    EXPECT_THROW(ByteAt(s, bad), RangeError) << bad;
    EXPECT_THROW(SetByteAt(s, bad, 'x'), RangeError) << bad;
  }
  EXPECT_EQ(s, "ab\xFF");
  EXPECT_THROW(ByteAt("", 1), RangeError);
  SetByteAt(s, 3, 0x01);
  EXPECT_EQ(s, "ab\x01");
}

TEST(FoldEightBytesTest, FoldsEveryByteAsFoldByteWhateverItsNeighbours) {
  // Each byte value in each of the eight places, among neighbours that are letters, bytes with the
  // high bit set, or zero: a carry or borrow between places would show as a wrong neighbour.
  for (uint64_t fill : {uint64_t{0}, uint64_t{0x6161616161616161}, uint64_t{0xFAFAFAFAFAFAFAFA},
                        uint64_t{0x7B607A4060405B5A}}) {
    for (int place = 0; place < 8; ++place) {
      for (uint64_t b = 0; b < 256; ++b) {
        uint64_t x = (fill & ~(uint64_t{0xFF} << (8 * place))) | (b << (8 * place));
        uint64_t expected = 0;
        for (int k = 0; k < 8; ++k) {
          expected |= uint64_t{FoldByte(static_cast<uint8_t>(x >> (8 * k)))} << (8 * k);
        }
        ASSERT_EQ(FoldEightBytes(x), expected) << std::hex << x;
      }
    }
  }
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareFoldedTest, FoldsOnlyAsciiLowerCaseLetters) {
  const struct {
    std::string a, b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},
      {"a", "ab", -1},
      {"ab", "a", 1},
      {"_", "a", 1},  // letters compare as capitals, below 0x5B-0x60
      {"_", "A", 1},
      {"[", "z", 1},
      {"", "", 0},
      {"", "a", -1},
      {"", "\x01", -1},
      {"a", "", 1},
      {"\x83\x62", "\x83\x42", 0},  // a trail byte in a-z folds like a letter
      {"\xFF", "\x7F", 1},          // bytes compare unsigned
      {"\x81\xA1"
       "b ",
       "\x81\xA1"
       "B\x01",
       1},
      {"x\x01"
       "y ",
       "x y ", -1},                 // a protected colon sorts before a space
      {"\x82\x81", "\x82\x60", 1},  // full-width letters are not folded
      {"1", "A", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareFolded(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(DecimalTextTest, PlainDigitsWithMinusSign) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(980), "980");
  EXPECT_EQ(DecimalText(-12), "-12");
  EXPECT_EQ(DecimalText(INT32_MAX), "2147483647");
}

}  // namespace
}  // namespace velmora
