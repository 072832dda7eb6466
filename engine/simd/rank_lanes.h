// Sixteen ranks at a time: the steps of the rank summary tree (rank_tree.h), in a plain form and,
// at the avx512 scan level (scan_level.h), a wide one of one step each.
//
// A group is sixteen consecutive entries of an array of ranks (or of a level of the tree), and
// `lanes` says which of them count: bit k for entry k. Only those entries are read, so a group may
// run past the end of its array as long as the lanes that do not exist are left out. The tree's
// searches are written once over either form (Lanes), and the wide one is compiled into functions
// for that processor, into which its steps are inlined.
#pragma once

#include <cstdint>

#include "engine/simd/scan_level.h"

#if defined(VELMORA_AVX512)
#include <immintrin.h>
#endif

namespace velmora {

inline constexpr int kRankLanes = 16;

// The lanes from `first` to `last`, both included; none when first > last.
// REQUIRES: 0 <= first, last < 16
inline uint32_t LanesFromTo(int first, int last) {
  return first > last ? 0u : ((0xFFFFu >> (15 - last)) & (0xFFFFu << first));
}

// Each form has these steps:
//   FirstAtLeast(group, lanes, v)  the first lane among `lanes` whose entry is not below v, or -1
//   LastAtMost(group, lanes, v)    the last lane among `lanes` whose entry is not above v, or -1
//   Largest(group, lanes)          the largest entry among `lanes` (REQUIRES: lanes != 0)
//   Smallest(group, lanes)         the smallest entry among `lanes` (REQUIRES: lanes != 0)
struct PlainRankLanes {
  static int FirstAtLeast(const uint32_t* group, uint32_t lanes, uint32_t v) {
    for (int k = 0; k < kRankLanes; ++k) {
      if ((lanes >> k & 1) != 0 && group[k] >= v) return k;
    }
    return -1;
  }
  static int LastAtMost(const uint32_t* group, uint32_t lanes, uint32_t v) {
    for (int k = kRankLanes - 1; k >= 0; --k) {
      if ((lanes >> k & 1) != 0 && group[k] <= v) return k;
    }
    return -1;
  }
  static uint32_t Largest(const uint32_t* group, uint32_t lanes) {
    uint32_t largest = 0;
    for (int k = 0; k < kRankLanes; ++k) {
      if ((lanes >> k & 1) != 0 && group[k] > largest) largest = group[k];
    }
    return largest;
  }
  static uint32_t Smallest(const uint32_t* group, uint32_t lanes) {
    uint32_t smallest = 0xFFFFFFFF;
    for (int k = 0; k < kRankLanes; ++k) {
      if ((lanes >> k & 1) != 0 && group[k] < smallest) smallest = group[k];
    }
    return smallest;
  }
};

#if defined(VELMORA_AVX512)
struct WideRankLanes {
  // The lanes' entries, and `fill` in the others.
  VELMORA_AVX512_TARGET static __m512i Load(const uint32_t* group, uint32_t lanes, uint32_t fill) {
    return _mm512_mask_loadu_epi32(_mm512_set1_epi32(static_cast<int>(fill)),
                                   static_cast<__mmask16>(lanes), group);
  }
  VELMORA_AVX512_TARGET static int FirstAtLeast(const uint32_t* group, uint32_t lanes, uint32_t v) {
    const uint32_t hits =
        _mm512_mask_cmp_epu32_mask(static_cast<__mmask16>(lanes), Load(group, lanes, 0),
                                   _mm512_set1_epi32(static_cast<int>(v)), _MM_CMPINT_NLT);
    return hits == 0 ? -1 : __builtin_ctz(hits);
  }
  VELMORA_AVX512_TARGET static int LastAtMost(const uint32_t* group, uint32_t lanes, uint32_t v) {
    const uint32_t hits =
        _mm512_mask_cmp_epu32_mask(static_cast<__mmask16>(lanes), Load(group, lanes, 0),
                                   _mm512_set1_epi32(static_cast<int>(v)), _MM_CMPINT_LE);
    return hits == 0 ? -1 : 31 - __builtin_clz(hits);
  }
  VELMORA_AVX512_TARGET static uint32_t Largest(const uint32_t* group, uint32_t lanes) {
    return Fold<true>(group, lanes);
  }
  VELMORA_AVX512_TARGET static uint32_t Smallest(const uint32_t* group, uint32_t lanes) {
    return Fold<false>(group, lanes);
  }

  // Every lane ends up holding the largest (or smallest) of all sixteen: halves, quarters, pairs
  // and neighbours are folded onto each other in turn. (The maskz forms of the steps, with every
  // lane kept, spare GCC a false warning about the undefined vector the plain forms start from.)
  template <bool kLargest>
  VELMORA_AVX512_TARGET static __m512i FoldStep(__m512i x, __m512i y) {
    return kLargest ? _mm512_maskz_max_epu32(0xFFFF, x, y) : _mm512_maskz_min_epu32(0xFFFF, x, y);
  }
  template <bool kLargest>
  VELMORA_AVX512_TARGET static uint32_t Fold(const uint32_t* group, uint32_t lanes) {
    __m512i x = Load(group, lanes, kLargest ? 0 : 0xFFFFFFFF);
    x = FoldStep<kLargest>(x, _mm512_maskz_shuffle_i32x4(0xFFFF, x, x, _MM_SHUFFLE(1, 0, 3, 2)));
    x = FoldStep<kLargest>(x, _mm512_maskz_shuffle_i32x4(0xFFFF, x, x, _MM_SHUFFLE(2, 3, 0, 1)));
    x = FoldStep<kLargest>(x, _mm512_maskz_shuffle_epi32(0xFFFF, x, _MM_PERM_BADC));
    x = FoldStep<kLargest>(x, _mm512_maskz_shuffle_epi32(0xFFFF, x, _MM_PERM_CDAB));
    return static_cast<uint32_t>(_mm512_cvtsi512_si32(x));
  }
};
#endif

}  // namespace velmora
