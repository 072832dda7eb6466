#include "engine/text/bytes.h"

#include <algorithm>
#include <cassert>

#include "engine/simd/byte_blocks.h"
#include "engine/text/errors.h"

namespace velmora {

ByteKind ByteKindAt(std::string_view s, int32_t p, const LeadByteSet& leads) {
  assert(p >= 1 && static_cast<size_t>(p) <= s.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  uint8_t here = bytes[p - 1];
  if (here == 0x00) return ByteKind::kSingle;
  int32_t leads_before = 0;
  for (int32_t q = p - 1; q >= 1 && leads.Contains(bytes[q - 1]); --q) ++leads_before;
  if (leads_before % 2 == 1) return ByteKind::kTrail;
  return leads.Contains(here) ? ByteKind::kLead : ByteKind::kSingle;
}

size_t FindRawPair(std::string_view text, size_t from, std::span<const std::string_view> pairs, size_t step) {
  assert(step == 1 || step == 2);
  if (from >= text.size()) return std::string_view::npos;
#if defined(__SSE2__)
  size_t found = std::string_view::npos;
  ForEachBlock(text.substr(from), [&](__m128i here, __m128i next, size_t at, unsigned fresh) {
    __m128i hits = _mm_setzero_si128();
    for (std::string_view pair : pairs) {
      hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(pair[0])),
                                              _mm_cmpeq_epi8(next, _mm_set1_epi8(pair[1]))));
    }
    unsigned places = static_cast<unsigned>(_mm_movemask_epi8(hits)) & fresh;
    if (step == 2) places &= at % 2 == 0 ? 0x5555u : 0xAAAAu;
    if (places == 0) return true;
    found = from + at + static_cast<size_t>(__builtin_ctz(places));
    return false;
  });
  return found;
#else
  for (size_t p = from; p + 1 < text.size(); p += step) {
    for (std::string_view pair : pairs) {
      if (text[p] == pair[0] && text[p + 1] == pair[1]) return p;
    }
  }
  return std::string_view::npos;
#endif
}

namespace {

// Whether pattern stands at text[at], whose bytes before pattern[from] are known to match.
// Patterns are a few bytes long: a plain loop beats a call to memcmp.
inline bool MatchesAt(const char* text, size_t at, std::string_view pattern, size_t from) {
  for (size_t k = from; k < pattern.size(); ++k) {
    if (text[at + k] != pattern[k]) return false;
  }
  return true;
}

}  // namespace

int32_t FindPosOfWhole(std::string_view text, std::string_view pattern, const LeadByteSet& leads) {
  if (text.empty() || pattern.empty()) return 0;
  const char* t = text.data();
  size_t n = text.size();  // shrinks to the first 0x00 byte once one is seen
  const size_t m = pattern.size();
  // Whether the candidate at `at` counts; only its first byte's kind decides.
  auto counts = [&](size_t candidate) {
    return ByteKindAt(text, static_cast<int32_t>(candidate) + 1, leads) != ByteKind::kTrail;
  };
#if defined(__SSE2__)
  // A candidate has the pattern's first two bytes (its only byte, for a pattern of one); a 0x00
  // ends the text for the search.
  const __m128i first = _mm_set1_epi8(pattern[0]);
  const __m128i second = _mm_set1_epi8(m >= 2 ? pattern[1] : 0);
  const __m128i zero = _mm_setzero_si128();
  int32_t found = 0;
  ForEachBlock(text, [&](__m128i here, __m128i next, size_t at, unsigned fresh) {
    if (at + m > n) return false;
    unsigned zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(here, zero)) & fresh;
    if (zeros != 0) n = std::min(n, at + __builtin_ctz(zeros));
    __m128i hits = _mm_cmpeq_epi8(here, first);
    if (m >= 2) hits = _mm_and_si128(hits, _mm_cmpeq_epi8(next, second));
    for (unsigned candidates = _mm_movemask_epi8(hits) & fresh; candidates != 0;
         candidates &= candidates - 1) {
      size_t candidate = at + __builtin_ctz(candidates);
      if (candidate + m > n) return false;
      if ((m <= 2 || MatchesAt(t, candidate, pattern, 2)) && counts(candidate)) {
        found = static_cast<int32_t>(candidate) + 1;
        return false;
      }
    }
    return zeros == 0;
  });
  return found;
#else
  for (size_t at = 0; at + m <= n; ++at) {
    if (t[at] == '\0') return 0;
    if (t[at] != pattern[0]) continue;
    if (MatchesAt(t, at, pattern, 1) && counts(at)) return static_cast<int32_t>(at) + 1;
  }
  return 0;
#endif
}

Bytes CopyPart(std::string_view s, int32_t i, int32_t n) {
  auto length = static_cast<int64_t>(s.size());
  if (i < 1 || i > length || n < 0) return Bytes();
  return Bytes(s.substr(i - 1, n));
}

void CutPart(Bytes& s, int32_t i, int32_t n) {
  auto length = static_cast<int64_t>(s.size());
  if (s.empty() || i < 1 || i > length || n <= 0) return;
  s.erase(i - 1, n);
}

void InsertPart(Bytes& s, std::string_view piece, int32_t i) {
  if (piece.empty()) return;
  auto length = static_cast<int64_t>(s.size());
  int64_t at = i < 1 ? 1 : (i > length + 1 ? length + 1 : i);
  s.insert(at - 1, piece);
}

uint8_t ByteAt(std::string_view s, int32_t i) {
  if (i < 1 || static_cast<size_t>(i) > s.size()) throw RangeError(i);
  return static_cast<uint8_t>(s[i - 1]);
}

void SetByteAt(Bytes& s, int32_t i, uint8_t b) {
  if (i < 1 || static_cast<size_t>(i) > s.size()) throw RangeError(i);
  s[i - 1] = static_cast<char>(b);
}

int CompareFolded(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t k = 0; k < n; ++k) {
    int x = FoldByte(static_cast<uint8_t>(a[k]));
    int y = FoldByte(static_cast<uint8_t>(b[k]));
    if (x != y) return x - y;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Bytes DecimalText(int64_t v) { return std::to_string(v); }

}  // namespace velmora
