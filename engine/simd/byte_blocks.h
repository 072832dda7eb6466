// Sixteen-byte steps over a byte string, for the scans on the per-line paths.
//
// ForEachBlock hands visit(here, next, offset, fresh) the sixteen bytes at offset and the sixteen
// that start one byte later, so a scan can test the first two bytes of a pattern at sixteen
// positions with a few instructions. fresh has bit k set for each position offset + k that the
// visit is to look at: a step never shows a position twice, and never one past the string. Past
// the string's end, next reads 0x00. Nothing is read outside the string: the last step of a string
// of sixteen bytes or more reads its last sixteen bytes again, a shorter string is read from a
// padded copy. visit returns false to stop.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

template <class Visit>
void ForEachBlock(std::string_view text, Visit&& visit) {
  const char* data = text.data();
  size_t size = text.size();
  size_t at = 0;
  for (; at + 17 <= size; at += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    if (!visit(here, next, at, 0xFFFFu)) return;
  }
  if (at == size) return;
  if (size >= 16) {
    size_t start = size - 16;
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
    visit(here, _mm_srli_si128(here, 1), start, (0xFFFFu << (at - start)) & 0xFFFFu);
    return;
  }
  alignas(16) char padded[32] = {};
  std::memcpy(padded, data, size);
  __m128i here = _mm_load_si128(reinterpret_cast<const __m128i*>(padded));
  visit(here, _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + 1)), 0, (1u << size) - 1);
}

}  // namespace velmora

#endif
