/*
 * Tests the byte-string operations against tables of cases, each streaming its inputs into the
 * failure message. The boundary tables try positions of zero, negative, one past the end and
 * INT32_MAX. The fold test checks FoldEightBytes against FoldByte applied one byte at a time.
 */
#include "engine/text/bytes.h"

#include "tests/support/byte_parts.h"

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::CopyPart;

TEST(ByteKindTest, CountsLeadSetBytesDirectlyBefore) {
  const std::string s =
      "\x88\x9F\x88\x9F"
      "a\x81";
  // 88 and 9F are both lead-set bytes. Byte 2 has one of them before it (trail), byte 4 has three
  // (trail), and byte 5, 'a', has four, an even count that makes it single. Byte 6 has none
  // because 'a' breaks the run, so it is a lead.
  const ByteKind expected[] = {ByteKind::kLead,  ByteKind::kTrail,  ByteKind::kLead,
                               ByteKind::kTrail, ByteKind::kSingle, ByteKind::kLead};
  for (int32_t p = 1; p <= 6; ++p) EXPECT_EQ(ByteKindAt(s, p), expected[p - 1]) << p;
  // A 0x00 byte is single even right after a lead byte; the explicit length keeps the NUL inside
  // the string.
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
    // The table expects no bytes when i lies outside 1..length or n is not positive, and otherwise
    // at most the bytes up to the end.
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
    // Each case starts from a fresh copy because CutPart changes its argument in place.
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
  // INT32_MIN and INT32_MAX check the range test at both extremes of int32_t.
  for (int32_t bad : {0, -1, 4, INT32_MAX, INT32_MIN}) {
    EXPECT_THROW(ByteAt(s, bad), RangeError) << bad;
    EXPECT_THROW(SetByteAt(s, bad, 'x'), RangeError) << bad;
  }
  // Every rejected SetByteAt must have left the string as it was.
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
        // Clears the byte at place in fill and puts b there, so b is tested with the fill's bytes
        // on both sides.
        uint64_t x = (fill & ~(uint64_t{0xFF} << (8 * place))) | (b << (8 * place));
        uint64_t expected = 0;
        for (int k = 0; k < 8; ++k) {
          expected |= uint64_t{FoldByte(static_cast<uint8_t>(x >> (8 * k)))} << (8 * k);
        }
        // ASSERT stops at the first mismatch instead of reporting each of up to 8192 failing
        // words.
        ASSERT_EQ(FoldEightBytes(x), expected) << std::hex << x;
      }
    }
  }
}

// CompareFolded returns a byte difference such as 30, not only -1, 0 or 1, so the cases compare
// signs.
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
