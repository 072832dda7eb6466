// The searches of byte_search.h, FindRawPair and FindPosOfWhole, in their plain form and in
// sixteen-byte steps (byte_blocks.h), of which the scan level (scan_level.h) picks one. Both forms
// of a search give the same answer; bytes_benchmark.cc times them.
#include "engine/simd/byte_search.h"

#include <algorithm>
#include <cassert>

#include "engine/simd/byte_blocks.h"
#include "engine/simd/scan_level.h"

namespace velmora {
namespace {

size_t PlainRawPair(std::string_view text, size_t from, std::span<const std::string_view> pairs,
                    size_t step) {
  for (size_t p = from; p + 1 < text.size(); p += step) {
    for (std::string_view pair : pairs) {
      if (text[p] == pair[0] && text[p + 1] == pair[1]) return p;
    }
  }
  return std::string_view::npos;
}

#if defined(__SSE2__)
size_t Sse2RawPair(std::string_view text, size_t from, std::span<const std::string_view> pairs,
                   size_t step) {
  size_t found = std::string_view::npos;
  ByteBlock::ForEach(text.substr(from), [&](const ByteBlock& block) {
    __m128i hits = _mm_setzero_si128();
    for (std::string_view pair : pairs) {
      hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi8(block.here, _mm_set1_epi8(pair[0])),
                                              _mm_cmpeq_epi8(block.next, _mm_set1_epi8(pair[1]))));
    }
    unsigned places = static_cast<unsigned>(_mm_movemask_epi8(hits)) & block.fresh;
    if (step == 2) places &= block.at % 2 == 0 ? 0x5555u : 0xAAAAu;
    if (places == 0) return true;
    found = from + block.at + static_cast<size_t>(__builtin_ctz(places));
    return false;
  });
  return found;
}
#endif

// Whether pattern stands at text[at], whose bytes before pattern[from] are known to match.
// Patterns are a few bytes long: a plain loop beats a call to memcmp.
inline bool MatchesAt(const char* text, size_t at, std::string_view pattern, size_t from) {
  for (size_t k = from; k < pattern.size(); ++k) {
    if (text[at + k] != pattern[k]) return false;
  }
  return true;
}

// Whether an occurrence found at text[candidate] counts: only its first byte's kind decides.
inline bool Counts(std::string_view text, size_t candidate, const LeadByteSet& leads) {
  return ByteKindAt(text, static_cast<int32_t>(candidate) + 1, leads) != ByteKind::kTrail;
}

int32_t PlainPos(std::string_view text, std::string_view pattern, const LeadByteSet& leads) {
  const char* t = text.data();
  for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    if (t[at] == '\0') return 0;
    if (t[at] != pattern[0]) continue;
    if (MatchesAt(t, at, pattern, 1) && Counts(text, at, leads))
      return static_cast<int32_t>(at) + 1;
  }
  return 0;
}

#if defined(__SSE2__)
// A candidate has the pattern's first two bytes (its only byte, for a pattern of one); a 0x00
// ends the text for the search.
int32_t Sse2Pos(std::string_view text, std::string_view pattern, const LeadByteSet& leads) {
  const char* t = text.data();
  size_t n = text.size();  // shrinks to the first 0x00 byte once one is seen
  const size_t m = pattern.size();
  const __m128i first = _mm_set1_epi8(pattern[0]);
  const __m128i second = _mm_set1_epi8(m >= 2 ? pattern[1] : 0);
  const __m128i zero = _mm_setzero_si128();
  int32_t found = 0;
  ByteBlock::ForEach(text, [&](const ByteBlock& block) {
    const size_t at = block.at;
    if (at + m > n) return false;
    unsigned zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(block.here, zero)) & block.fresh;
    if (zeros != 0) n = std::min(n, at + __builtin_ctz(zeros));
    __m128i hits = _mm_cmpeq_epi8(block.here, first);
    if (m >= 2) hits = _mm_and_si128(hits, _mm_cmpeq_epi8(block.next, second));
    for (unsigned candidates = _mm_movemask_epi8(hits) & block.fresh; candidates != 0;
         candidates &= candidates - 1) {
      size_t candidate = at + __builtin_ctz(candidates);
      if (candidate + m > n) return false;
      if ((m <= 2 || MatchesAt(t, candidate, pattern, 2)) && Counts(text, candidate, leads)) {
        found = static_cast<int32_t>(candidate) + 1;
        return false;
      }
    }
    return zeros == 0;
  });
  return found;
}
#endif

}  // namespace

size_t FindRawPair(std::string_view text, size_t from, std::span<const std::string_view> pairs,
                   size_t step) {
  assert(step == 1 || step == 2);
  if (from >= text.size()) return std::string_view::npos;
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2) return Sse2RawPair(text, from, pairs, step);
#endif
  return PlainRawPair(text, from, pairs, step);
}

int32_t FindPosOfWhole(std::string_view text, std::string_view pattern, const LeadByteSet& leads) {
  if (text.empty() || pattern.empty()) return 0;
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2) return Sse2Pos(text, pattern, leads);
#endif
  return PlainPos(text, pattern, leads);
}

}  // namespace velmora
