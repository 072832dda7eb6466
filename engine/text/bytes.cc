/*
 * Implements the byte-string operations of bytes.h on 1-based positions. Each one applies its own
 * range rule (do nothing, clamp, or throw RangeError) and then subtracts one to reach
 * std::string's 0-based index.
 */
#include "engine/text/bytes.h"

#include <cassert>

#include "engine/text/errors.h"

namespace velmora {

ByteKind ByteKindAt(std::string_view s, int32_t p, const LeadByteSet& leads) {
  assert(p >= 1 && static_cast<size_t>(p) <= s.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  uint8_t here = bytes[p - 1];
  if (here == 0x00) return ByteKind::kSingle;
  int32_t leads_before = 0;
  // Counts the unbroken run of lead-set bytes just before p. The parity of that run, not a scan
  // from the string's start, decides whether p is a trail byte.
  for (int32_t q = p - 1; q >= 1 && leads.Contains(bytes[q - 1]); --q) ++leads_before;
  if (leads_before % 2 == 1) return ByteKind::kTrail;
  return leads.Contains(here) ? ByteKind::kLead : ByteKind::kSingle;
}

void CutPart(Bytes& s, int32_t i, int32_t n) {
  auto length = static_cast<int64_t>(s.size());
  if (s.empty() || i < 1 || i > length || n <= 0) return;
  // erase itself shortens n to the bytes that are left, so "abcde" with i = 3 and n = 1000 leaves
  // "ab".
  s.erase(i - 1, n);
}

void InsertPart(Bytes& s, std::string_view piece, int32_t i) {
  if (piece.empty()) return;
  auto length = static_cast<int64_t>(s.size());
  int64_t at = i < 1 ? 1 : (i > length + 1 ? length + 1 : i);
  s.insert(at - 1, piece);
}

uint8_t ByteAt(std::string_view s, int32_t i) {
  if (i < 1 || static_cast<size_t>(i) > s.size()) throw RangeError(i);
  return static_cast<uint8_t>(s[i - 1]);
}

void SetByteAt(Bytes& s, int32_t i, uint8_t b) {
  if (i < 1 || static_cast<size_t>(i) > s.size()) throw RangeError(i);
  s[i - 1] = static_cast<char>(b);
}

int CompareFolded(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t k = 0; k < n; ++k) {
    int x = FoldByte(static_cast<uint8_t>(a[k]));
    int y = FoldByte(static_cast<uint8_t>(b[k]));
    // Folded bytes are unsigned 0..255, so the difference keeps its sign: '_' (0x5F) against 'a',
    // folded to 0x41, gives 30.
    if (x != y) return x - y;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Bytes DecimalText(int64_t v) { return std::to_string(v); }

}  // namespace velmora
