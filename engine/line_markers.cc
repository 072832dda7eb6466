#include "engine/line_markers.h"

#include "engine/byte_blocks.h"
#include "engine/dictionary_marks.h"

namespace velmora::markers {
namespace {

// The bracketed markers, each told by the character after its "【": a bracket that only begins
// like a marker ("【変形】") still sets the bit, which costs its pass one look.
struct BracketMarker {
  std::string_view mark;
  uint32_t bit;
};
constexpr BracketMarker kBracketMarkers[] = {
    {marks::kPronunciation, kPronunciation}, {marks::kKanaPronunciation, kKana},
    {marks::kSyllabification, kSyllables},   {marks::kInflection, kInflection},
    {marks::kLevel, kLevel},                 {marks::kEntranceExam, kEntranceExam},
};

// The markers that begin with the byte 0x81 at position k.
uint32_t MarkersAt81(std::string_view line, size_t k) {
  std::string_view here = line.substr(k);
  if (here.size() < 2) return 0;
  if (here[1] == marks::kReadingOpen[1]) return kReading;
  if (here[1] == marks::kNote[1]) return kNote;
  if (here.substr(0, marks::kBulletExample.size()) == marks::kBulletExample) return kBulletExample;
  if (here[1] != marks::kBracket[1] || here.size() < 4) return 0;
  for (const BracketMarker& marker : kBracketMarkers) {
    if (here[2] == marker.mark[2] && here[3] == marker.mark[3]) return marker.bit;
  }
  return 0;
}

uint32_t MarkerAt(std::string_view line, size_t k) {
  switch (line[k]) {
    case '\x81':
      return MarkersAt81(line, k);
    case '/':
      return k >= 1 && line.substr(k - 1, marks::kSlashExample.size()) == marks::kSlashExample
                 ? kSlashExample
                 : 0;
    case '\x01':
    case '\x02':
      return kProtected;
    default:
      return 0;
  }
}

}  // namespace

uint32_t MarkersIn(std::string_view line) {
  uint32_t found = 0;
  size_t size = line.size();
  if (size == 2 || (size >= 3 && line.substr(size - 3) == marks::kHeadwordSeparator)) {
    found |= kMaybeUntranslated;
  }
#if defined(__SSE2__)
  // Sixteen positions at a time: only where a marker can begin is looked at closely, that is at
  // 0x81 followed by the second byte of "｛", "【", "◆" or "■", at '/', and at 0x01 and 0x02.
  const __m128i lead = _mm_set1_epi8('\x81');
  const __m128i seconds[] = {_mm_set1_epi8(marks::kReadingOpen[1]), _mm_set1_epi8(marks::kBracket[1]),
                             _mm_set1_epi8(marks::kNote[1]), _mm_set1_epi8(marks::kEntry[1])};
  const __m128i others[] = {_mm_set1_epi8('/'), _mm_set1_epi8('\x01'), _mm_set1_epi8('\x02')};
  ForEachBlock(line, [&](__m128i here, __m128i next, size_t k) {
    __m128i second = _mm_setzero_si128();
    for (const __m128i& byte : seconds) second = _mm_or_si128(second, _mm_cmpeq_epi8(next, byte));
    __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(here, lead), second);
    for (const __m128i& byte : others) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(here, byte));
    for (unsigned interesting = _mm_movemask_epi8(hits); interesting != 0;
         interesting &= interesting - 1) {
      size_t at = k + __builtin_ctz(interesting);
      if (at < line.size()) found |= MarkerAt(line, at);
    }
    return true;
  });
#else
  for (size_t k = 0; k < line.size(); ++k) found |= MarkerAt(line, k);
#endif
  return found;
}

}  // namespace velmora::markers
