#include "engine/rank_lanes.h"

#include <cassert>

#include "engine/wide_blocks.h"

namespace velmora {
namespace {

#if defined(VELMORA_WIDE_BLOCKS)
// The lanes' entries, and `fill` in the others.
VELMORA_WIDE inline __m512i LoadLanes(const uint32_t* group, uint32_t lanes, uint32_t fill) {
  return _mm512_mask_loadu_epi32(_mm512_set1_epi32(static_cast<int>(fill)), static_cast<__mmask16>(lanes), group);
}

// The lanes among `lanes` whose entry stands in `relation` (_MM_CMPINT_NLT, _MM_CMPINT_LE) to v.
template <int kRelation>
VELMORA_WIDE uint32_t WideLanesWhere(const uint32_t* group, uint32_t lanes, uint32_t v) {
  return _mm512_mask_cmp_epu32_mask(static_cast<__mmask16>(lanes), LoadLanes(group, lanes, 0),
                                    _mm512_set1_epi32(static_cast<int>(v)), kRelation);
}

// Every lane ends up holding the largest (or smallest) of all sixteen: halves, quarters, pairs and
// neighbours are folded onto each other in turn.
// (The maskz forms of the steps, with every lane kept, spare GCC a false warning about the
// undefined vector the plain forms start from.)
template <bool kLargest>
VELMORA_WIDE inline __m512i WideFoldStep(__m512i a, __m512i b) {
  return kLargest ? _mm512_maskz_max_epu32(0xFFFF, a, b) : _mm512_maskz_min_epu32(0xFFFF, a, b);
}

template <bool kLargest>
VELMORA_WIDE uint32_t WideFold(const uint32_t* group, uint32_t lanes) {
  __m512i x = LoadLanes(group, lanes, kLargest ? 0 : 0xFFFFFFFF);
  x = WideFoldStep<kLargest>(x, _mm512_maskz_shuffle_i32x4(0xFFFF, x, x, _MM_SHUFFLE(1, 0, 3, 2)));
  x = WideFoldStep<kLargest>(x, _mm512_maskz_shuffle_i32x4(0xFFFF, x, x, _MM_SHUFFLE(2, 3, 0, 1)));
  x = WideFoldStep<kLargest>(x, _mm512_maskz_shuffle_epi32(0xFFFF, x, _MM_PERM_BADC));
  x = WideFoldStep<kLargest>(x, _mm512_maskz_shuffle_epi32(0xFFFF, x, _MM_PERM_CDAB));
  return static_cast<uint32_t>(_mm512_cvtsi512_si32(x));
}
#endif

}  // namespace

int FirstLaneAtLeast(const uint32_t* group, uint32_t lanes, uint32_t v) {
#if defined(VELMORA_WIDE_BLOCKS)
  if (HasWideBlocks()) {
    const uint32_t hits = WideLanesWhere<_MM_CMPINT_NLT>(group, lanes, v);
    return hits == 0 ? -1 : __builtin_ctz(hits);
  }
#endif
  for (int k = 0; k < kRankLanes; ++k) {
    if ((lanes >> k & 1) != 0 && group[k] >= v) return k;
  }
  return -1;
}

int LastLaneAtMost(const uint32_t* group, uint32_t lanes, uint32_t v) {
#if defined(VELMORA_WIDE_BLOCKS)
  if (HasWideBlocks()) {
    const uint32_t hits = WideLanesWhere<_MM_CMPINT_LE>(group, lanes, v);
    return hits == 0 ? -1 : 31 - __builtin_clz(hits);
  }
#endif
  for (int k = kRankLanes - 1; k >= 0; --k) {
    if ((lanes >> k & 1) != 0 && group[k] <= v) return k;
  }
  return -1;
}

uint32_t LaneMax(const uint32_t* group, uint32_t lanes) {
  assert(lanes != 0);
#if defined(VELMORA_WIDE_BLOCKS)
  if (HasWideBlocks()) return WideFold<true>(group, lanes);
#endif
  uint32_t max = 0;
  for (int k = 0; k < kRankLanes; ++k) {
    if ((lanes >> k & 1) != 0 && group[k] > max) max = group[k];
  }
  return max;
}

uint32_t LaneMin(const uint32_t* group, uint32_t lanes) {
  assert(lanes != 0);
#if defined(VELMORA_WIDE_BLOCKS)
  if (HasWideBlocks()) return WideFold<false>(group, lanes);
#endif
  uint32_t min = 0xFFFFFFFF;
  for (int k = 0; k < kRankLanes; ++k) {
    if ((lanes >> k & 1) != 0 && group[k] < min) min = group[k];
  }
  return min;
}

}  // namespace velmora
