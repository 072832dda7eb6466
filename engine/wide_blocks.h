// Sixty-four-byte steps over a byte string, on x86-64 processors with AVX-512BW.
//
// LoadWideBlock gives the sixty-four bytes at offset `at` of data[0 .. size) and the sixty-four
// that start one byte later, with a mask of the positions that lie in the string; past its end both
// read 0x00. The loads are masked, so nothing outside the string is read, and a line of usual
// length takes one or two steps where sixteen-byte steps take five. A function that uses it is
// compiled for AVX-512BW (VELMORA_WIDE) and may run only where HasWideBlocks() is true, which the
// environment variable VELMORA_NO_WIDE_SCANS turns off (the tests run both ways).
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_WIDE_BLOCKS 1
#define VELMORA_WIDE __attribute__((target("avx512bw")))

#include <immintrin.h>

#include <cstddef>

namespace velmora {

// Whether this processor runs the wide steps; decided once, as the program starts.
extern const bool kWideBlocks;
inline bool HasWideBlocks() { return kWideBlocks; }

struct WideBlock {
  __m512i here;
  __m512i next;
  __mmask64 valid;  // bit k: position at + k lies in the string
};

VELMORA_WIDE inline WideBlock LoadWideBlock(const char* data, size_t size, size_t at) {
  const size_t left = size - at;
  const __mmask64 valid = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
  const __mmask64 next_valid = left > 64 ? ~__mmask64{0} : valid >> 1;
  return {_mm512_maskz_loadu_epi8(valid, data + at), _mm512_maskz_loadu_epi8(next_valid, data + at + 1), valid};
}

// The bytes at `at` and at `at + 1` of data[0 .. size), sixty-four of each, 0x00 past its end.
// At(places, a, b) keeps the bits k of places where the first is a and the second b.
struct WidePair {
  __m512i first;
  __m512i second;

  VELMORA_WIDE __mmask64 At(__mmask64 places, char a, char b) const {
    return _mm512_mask_cmpeq_epi8_mask(_mm512_mask_cmpeq_epi8_mask(places, first, _mm512_set1_epi8(a)), second,
                                       _mm512_set1_epi8(b));
  }
};

VELMORA_WIDE inline WidePair LoadWidePair(const char* data, size_t size, size_t at) {
  auto lanes = [&](size_t from) {
    if (from >= size) return __mmask64{0};
    const size_t left = size - from;
    return left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
  };
  return {_mm512_maskz_loadu_epi8(lanes(at), data + at), _mm512_maskz_loadu_epi8(lanes(at + 1), data + at + 1)};
}

}  // namespace velmora

#endif
