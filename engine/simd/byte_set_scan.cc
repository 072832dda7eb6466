#include "engine/simd/byte_set_scan.h"

#include <algorithm>
#include <cassert>

#include "engine/simd/scan_level.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

bool PlainHoldsAnyOf(std::string_view head, const std::array<char, 4>& bytes) {
  // Every byte is looked at, without a branch on what it holds.
  bool found = false;
  for (char c : head)
    found |= (c == bytes[0]) | (c == bytes[1]) | (c == bytes[2]) | (c == bytes[3]);
  return found;
}

#if defined(__SSE2__)
// Sixteen bytes a step; the last step reads the line's last sixteen bytes, and only the places of
// the first `size` not looked at before count. REQUIRES: line.size() >= 16
bool Sse2HoldsAnyOf(std::string_view line, size_t size, const std::array<char, 4>& bytes) {
  const __m128i a = _mm_set1_epi8(bytes[0]);
  const __m128i b = _mm_set1_epi8(bytes[1]);
  const __m128i c = _mm_set1_epi8(bytes[2]);
  const __m128i d = _mm_set1_epi8(bytes[3]);
  for (size_t at = 0; at < size; at += 16) {
    size_t start = std::min(at, line.size() - 16);
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + start));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(here, b)),
                                _mm_or_si128(_mm_cmpeq_epi8(here, c), _mm_cmpeq_epi8(here, d)));
    size_t end = std::min<size_t>(size - start, 16);
    unsigned places = ((1u << end) - 1) & ~((1u << (at - start)) - 1);
    if ((static_cast<unsigned>(_mm_movemask_epi8(hits)) & places) != 0) return true;
  }
  return false;
}
#endif

}  // namespace

bool HoldsAnyOf(std::string_view line, size_t size, const std::array<char, 4>& bytes) {
  assert(size <= line.size());
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2 && line.size() >= 16)
    return Sse2HoldsAnyOf(line, size, bytes);
#endif
  return PlainHoldsAnyOf(line.substr(0, size), bytes);
}

}  // namespace velmora
