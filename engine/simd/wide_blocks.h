// Sixty-four-byte steps over a byte string, on x86-64 processors with AVX-512BW.
//
// LoadWideBlock gives the sixty-four bytes at offset `at` of data[0 .. size) and the sixty-four
// that start one byte later, with a mask of the positions that lie in the string; past its end
// both read 0x00, and `at` may lie past it. The loads are masked, so nothing outside the string is
// read, and a line of usual length takes one or two steps where sixteen-byte steps take five. A
// function that uses it is compiled for AVX-512BW (VELMORA_AVX512_TARGET) and runs only at the
// avx512 scan level (scan_level.h).
#pragma once

#include "engine/simd/scan_level.h"

#if defined(VELMORA_AVX512)
#include <immintrin.h>

#include <cstddef>

namespace velmora {

// Bit k set for each position from + k that lies in data[0 .. size).
VELMORA_AVX512_TARGET inline __mmask64 LanesWithin(size_t size, size_t from) {
  if (from >= size) return 0;
  const size_t left = size - from;
  return left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
}

struct WideBlock {
  __m512i here;
  __m512i next;
  __mmask64 valid;  // bit k: position at + k lies in the string

  // The bits k of places where here holds a and next holds b.
  VELMORA_AVX512_TARGET __mmask64 Pairs(__mmask64 places, char a, char b) const {
    return _mm512_mask_cmpeq_epi8_mask(
        _mm512_mask_cmpeq_epi8_mask(places, here, _mm512_set1_epi8(a)), next, _mm512_set1_epi8(b));
  }
};

VELMORA_AVX512_TARGET inline WideBlock LoadWideBlock(const char* data, size_t size, size_t at) {
  const __mmask64 valid = LanesWithin(size, at);
  return {_mm512_maskz_loadu_epi8(valid, data + at),
          _mm512_maskz_loadu_epi8(LanesWithin(size, at + 1), data + at + 1), valid};
}

}  // namespace velmora

#endif
