// Byte strings of code page 932 text, addressed by 1-based byte positions.
//
// A Bytes value is a plain std::string holding raw bytes; every length and position is a byte
// count, and position 0 means "not found". Only ByteKind, and FindPos (byte_search.h), know about
// double-byte characters: the other operations work on bytes and will cut a character in two if
// asked to.
//
//   Bytes line = "\x81\xA1" "apple : x";          // "■apple : x"
//   CutPart(line, 8, 3);                          // "■applex"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

using Bytes = std::string;

// The set of byte values that open a double-byte character. Intentionally copyable.
class LeadByteSet {
 public:
  // Bytes lo..hi and, when given, lo2..hi2 are lead bytes.
  constexpr LeadByteSet(uint8_t lo, uint8_t hi, uint8_t lo2 = 1, uint8_t hi2 = 0) : bits_{} {
    for (int b = lo; b <= hi; ++b) Set(b);
    for (int b = lo2; b <= hi2; ++b) Set(b);
  }
  static constexpr LeadByteSet Empty() { return LeadByteSet(1, 0); }

  constexpr bool Contains(uint8_t b) const { return (bits_[b >> 6] >> (b & 63)) & 1; }

 private:
  constexpr void Set(int b) { bits_[b >> 6] |= uint64_t{1} << (b & 63); }
  uint64_t bits_[4];
};

// Code page 932: 0x81-0x9F and 0xE0-0xFC open a double-byte character.
inline constexpr LeadByteSet kCp932LeadBytes(0x81, 0x9F, 0xE0, 0xFC);

enum class ByteKind { kSingle, kLead, kTrail };

// The kind of the byte at position p, decided from the bytes at and before p: p is a trail byte
// when an odd number of lead-set bytes directly precede it. A 0x00 byte is always single.
// REQUIRES: 1 <= p <= s.size()
ByteKind ByteKindAt(std::string_view s, int32_t p, const LeadByteSet& leads = kCp932LeadBytes);

// The bytes of s before its first 0x00 byte.
constexpr std::string_view UpToNul(std::string_view s) {
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '\0') return s.substr(0, k);
  }
  return s;
}

// Removes min(n, length - i + 1) bytes from position i; nothing when i or n is out of range.
void CutPart(Bytes& s, int32_t i, int32_t n);

// Inserts piece so that its first byte lands at position i, clamped to 1 .. length + 1.
void InsertPart(Bytes& s, std::string_view piece, int32_t i);

// The byte at position i. Throws RangeError when i lies outside 1 .. length.
uint8_t ByteAt(std::string_view s, int32_t i);

// Sets the byte at position i. Throws RangeError, leaving s as it was, when i is out of range.
void SetByteAt(Bytes& s, int32_t i, uint8_t b);

// Bytewise comparison folding only a-z to A-Z: negative, zero or positive as a sorts before,
// with or after b; a string sorts before every longer string that begins with it.
int CompareFolded(std::string_view a, std::string_view b);

// Decimal digits of v, with a minus sign when negative.
Bytes DecimalText(int64_t v);

// a-z become A-Z; every other byte keeps its value.
inline constexpr uint8_t FoldByte(uint8_t b) { return (b >= 0x61 && b <= 0x7A) ? b - 0x20 : b; }

// FoldByte on each of the eight bytes of x at once.
inline constexpr uint64_t FoldEightBytes(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  const uint64_t low = x & ~kHighBits;  // each byte's seven low bits: sums below stay in their byte
  const uint64_t from_a = low + kOnes * (0x80 - 0x61);         // high bit set from 0x61 ('a') on
  const uint64_t past_z = low + kOnes * (0x80 - 0x7B);         // high bit set from 0x7B, past 'z'
  const uint64_t letters = from_a & ~past_z & ~x & kHighBits;  // and only where x's own is clear
  return x - (letters >> 2);                                   // 0x80 >> 2 is the 0x20 taken off
}

}  // namespace velmora
