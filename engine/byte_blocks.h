// Sixteen-byte steps over a byte string, for the scans on the per-line paths.
//
// ForEachBlock hands visit(here, next, offset) the sixteen bytes at offset and the sixteen that
// start one byte later, so a scan can test the first two bytes of a pattern at sixteen positions
// with a few instructions. The last step reads from a copy padded with 0x00, so a short line takes
// the same path as a long one and nothing is read past the string. visit returns false to stop.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

template <class Visit>
void ForEachBlock(std::string_view text, Visit&& visit) {
  alignas(16) char tail[48];
  for (size_t at = 0; at < text.size(); at += 16) {
    const char* block = text.data() + at;
    if (at + 17 > text.size()) {
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, block, text.size() - at);
      block = tail;
    }
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
    if (!visit(here, next, at)) return;
  }
}

}  // namespace velmora

#endif
