// Sixty-four-byte steps over a byte string, on x86-64 processors with AVX-512BW: the block of the
// avx512 scan level (scan_level.h).
//
// A WideBlock has the members of ByteBlock (byte_blocks.h) at sixty-four bytes: the bytes at
// offset `at` of a string (here), the sixty-four that start one byte later (next), and the places
// that lie in the string (fresh); past its end both read 0x00, and `at` may lie past it. The
// loads are masked, so nothing outside the string is read, and a line of usual length takes one
// or two steps where sixteen-byte steps take five. A scan written once over either block is
// compiled for AVX-512BW (VELMORA_AVX512_TARGET, with its steps inlined) for this one and runs
// only at the avx512 scan level.
#pragma once

#include "engine/simd/scan_level.h"

#if defined(VELMORA_AVX512)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// Bit k set for each position from + k that lies in data[0 .. size).
VELMORA_AVX512_TARGET inline __mmask64 LanesWithin(size_t size, size_t from) {
  if (from >= size) return 0;
  const size_t left = size - from;
  return left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
}

struct WideBlock {
  using Mask = __mmask64;
  static constexpr size_t kBytes = 64;

  __m512i here;
  __m512i next;
  size_t at;
  Mask fresh;  // bit k: position at + k lies in the string

  VELMORA_AVX512_TARGET static WideBlock Load(const char* data, size_t size, size_t at) {
    const Mask fresh = LanesWithin(size, at);
    return {_mm512_maskz_loadu_epi8(fresh, data + at),
            _mm512_maskz_loadu_epi8(LanesWithin(size, at + 1), data + at + 1), at, fresh};
  }

  // The places in the string that hold c.
  VELMORA_AVX512_TARGET Mask Holding(char c) const {
    return _mm512_mask_cmpeq_epi8_mask(fresh, here, _mm512_set1_epi8(c));
  }
  // The places among `places` whose next byte is c.
  VELMORA_AVX512_TARGET Mask NextHolding(Mask places, char c) const {
    return _mm512_mask_cmpeq_epi8_mask(places, next, _mm512_set1_epi8(c));
  }
  // The places among `places` where here holds a and next holds b.
  VELMORA_AVX512_TARGET Mask Pairs(Mask places, char a, char b) const {
    return NextHolding(_mm512_mask_cmpeq_epi8_mask(places, here, _mm512_set1_epi8(a)), b);
  }

  // The bits of the entries of pairs ({first, second, bit}) whose two bytes stand at one of
  // `places` (here and next), each entry compared at every place at once.
  template <class Pairs>
  VELMORA_AVX512_TARGET uint32_t PairBits(Mask places, const Pairs& pairs) const {
    uint32_t bits = 0;
    for (const auto& pair : pairs) {
      if (this->Pairs(places, pair.first, pair.second) != 0) bits |= pair.bit;
    }
    return bits;
  }

  // The block two places on in text, the string this one was read from.
  VELMORA_AVX512_TARGET WideBlock TwoOn(std::string_view text) const {
    return Load(text.data(), text.size(), at + 2);
  }

  // The block of the sixty-four bytes at p, all of which lie in the string; its next is not read.
  VELMORA_AVX512_TARGET static WideBlock Whole(const char* p) {
    return {_mm512_loadu_si512(p), _mm512_setzero_si512(), 0, ~Mask{0}};
  }

  template <class Visit>
  VELMORA_AVX512_TARGET static void ForEach(std::string_view text, Visit&& visit) {
    for (size_t at = 0; at < text.size(); at += kBytes) {
      if (!visit(Load(text.data(), text.size(), at))) return;
    }
  }
};

}  // namespace velmora

#endif
