// The line ends of a file's content: every CR, LF and 0x00, in order, in one of three forms that
// the scan level (scan_level.h) picks: one byte at a time, sixteen bytes a step and sixty-four.
// Each form hands the places to the same visit, so all of them find the same lines;
// line_list_benchmark.cc times the loading they serve.
//
// ForEachLineEnd calls at_end(p) for each CR, LF or 0x00 at p in [from, limit) until at_end
// returns false; it returns whether it reached limit. FindLineEnd gives the first of them at or
// after p, of which the caller knows there is one before limit.
#pragma once

#include "engine/simd/scan_level.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(VELMORA_AVX512)
#include <immintrin.h>
#endif

namespace velmora {
namespace line_ends {

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

#if defined(__SSE2__)
// Bit k is set when block[k] is a CR, an LF or a 0x00. REQUIRES: 16 bytes readable at block
inline unsigned In16(const char* block) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  __m128i cr = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'));
  __m128i lf = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
  __m128i nul = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(cr, lf), nul)));
}

// Moves block on sixteen bytes a step while they all lie before limit; false when at_end stopped.
template <class AtEnd>
bool Sse2Steps(const char*& block, const char* limit, AtEnd& at_end) {
  for (; block + 16 <= limit; block += 16) {
    for (unsigned ends = In16(block); ends != 0; ends &= ends - 1) {
      if (!at_end(block + __builtin_ctz(ends))) return false;
    }
  }
  return true;
}
#endif

#if defined(VELMORA_AVX512)
// The same in sixty-four-byte steps.
template <class AtEnd>
VELMORA_AVX512_TARGET bool Avx512Steps(const char*& block, const char* limit, AtEnd& at_end) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  for (; block + 64 <= limit; block += 64) {
    const __m512i bytes = _mm512_loadu_si512(block);
    __mmask64 ends = _mm512_cmpeq_epi8_mask(bytes, cr) | _mm512_cmpeq_epi8_mask(bytes, lf) |
                     _mm512_testn_epi8_mask(bytes, bytes);
    for (; ends != 0; ends &= ends - 1) {
      if (!at_end(block + __builtin_ctzll(ends))) return false;
    }
  }
  return true;
}
#endif

}  // namespace line_ends

template <class AtEnd>
bool ForEachLineEnd(const char* from, const char* limit, AtEnd&& at_end) {
  const char* block = from;
  // A wider form takes the whole steps it can and leaves the rest to the narrower ones.
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512 && !line_ends::Avx512Steps(block, limit, at_end))
    return false;
#endif
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2 && !line_ends::Sse2Steps(block, limit, at_end))
    return false;
#endif
  for (; block < limit; ++block) {
    if (line_ends::IsLineEnd(*block) && !at_end(block)) return false;
  }
  return true;
}

inline const char* FindLineEnd(const char* p, const char* limit) {
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2) {
    for (; p + 16 <= limit; p += 16) {
      if (unsigned ends = line_ends::In16(p); ends != 0) return p + __builtin_ctz(ends);
    }
  }
#endif
  while (!line_ends::IsLineEnd(*p)) ++p;
  return p;
}

}  // namespace velmora
