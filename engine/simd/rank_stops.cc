#include "engine/simd/rank_stops.h"

#include "engine/simd/wide_blocks.h"

namespace velmora {
namespace {

// The positions from, from + step, ... (n of them) whose rank stops the scan, in that order.
template <class Stops>
int32_t NoteOneByOne(const uint32_t* ranks, int32_t from, int32_t step, int32_t n, int32_t* stops,
                     Stops stops_at) {
  int32_t count = 0;
  for (int32_t k = 0, at = from; k < n; ++k, at += step) {
    stops[count] = at;
    count += stops_at(ranks[at]) ? 1 : 0;
  }
  return count;
}

#if defined(VELMORA_AVX512)
// Sixteen ranks a step; the positions that stop are packed into stops in the order of their lanes.
VELMORA_AVX512_TARGET int32_t WideLeftStops(const uint32_t* ranks, int32_t from, int32_t n,
                                            uint32_t pivot, int32_t* stops) {
  const __m512i pivots = _mm512_set1_epi32(static_cast<int>(pivot));
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  int32_t count = 0;
  for (int32_t k = 0; k < n; k += 16) {
    const __mmask16 valid =
        n - k >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (n - k)) - 1);
    const __m512i here = _mm512_maskz_loadu_epi32(valid, ranks + from + k);
    const __mmask16 stop = _mm512_mask_cmp_epu32_mask(valid, here, pivots, _MM_CMPINT_NLT);
    _mm512_mask_compressstoreu_epi32(stops + count, stop,
                                     _mm512_add_epi32(lanes, _mm512_set1_epi32(from + k)));
    count += __builtin_popcount(stop);
  }
  return count;
}

// Lane j of a step holds position from - k - j: the ranks are loaded from below and turned round.
VELMORA_AVX512_TARGET int32_t WideRightStops(const uint32_t* ranks, int32_t from, int32_t n,
                                             uint32_t pivot, int32_t* stops) {
  const __m512i pivots = _mm512_set1_epi32(static_cast<int>(pivot));
  const __m512i down = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  int32_t count = 0;
  for (int32_t k = 0; k < n; k += 16) {
    const int32_t top = from - k;  // the step's first position
    const int32_t steps = n - k >= 16 ? 16 : n - k;
    // Loaded from top - 15 upwards, of which the highest `steps` lanes lie in the range.
    const __mmask16 loaded = static_cast<__mmask16>(0xFFFFu << (16 - steps));
    const __m512i below = _mm512_maskz_loadu_epi32(loaded, ranks + (top - 15));
    const __m512i here = _mm512_maskz_permutexvar_epi32(0xFFFF, down, below);
    const __mmask16 valid = static_cast<__mmask16>((1u << steps) - 1);
    const __mmask16 stop = _mm512_mask_cmp_epu32_mask(valid, here, pivots, _MM_CMPINT_LE);
    _mm512_mask_compressstoreu_epi32(stops + count, stop,
                                     _mm512_sub_epi32(_mm512_set1_epi32(top), lanes));
    count += __builtin_popcount(stop);
  }
  return count;
}
#endif

}  // namespace

int32_t NoteLeftStops(const uint32_t* ranks, int32_t from, int32_t n, uint32_t pivot,
                      int32_t* stops) {
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512) return WideLeftStops(ranks, from, n, pivot, stops);
#endif
  return NoteOneByOne(ranks, from, 1, n, stops, [pivot](uint32_t rank) { return rank >= pivot; });
}

int32_t NoteRightStops(const uint32_t* ranks, int32_t from, int32_t n, uint32_t pivot,
                       int32_t* stops) {
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512) return WideRightStops(ranks, from, n, pivot, stops);
#endif
  return NoteOneByOne(ranks, from, -1, n, stops, [pivot](uint32_t rank) { return rank <= pivot; });
}

}  // namespace velmora
