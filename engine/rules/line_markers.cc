#include "engine/rules/line_markers.h"

#include "engine/simd/byte_blocks.h"
#include "engine/text/dictionary_marks.h"
#include "engine/simd/wide_blocks.h"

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

// The marker that a "【" at line[k] opens, if any.
inline uint32_t BracketAt(const char* line, size_t size, size_t k) {
  if (k + 4 > size) return 0;
  for (const BracketMarker& marker : kBracketMarkers) {
    if (line[k + 2] == marker.mark[2] && line[k + 3] == marker.mark[3]) return marker.bit;
  }
  return 0;
}

// Whether the "■" at line[k] opens an example "■・".
inline bool BulletAt(const char* line, size_t size, size_t k) {
  return k + 4 <= size && line[k + 2] == marks::kBulletExample[2] && line[k + 3] == marks::kBulletExample[3];
}

// Whether the '/' at line[k] is the middle of " / ".
inline bool SlashAt(const char* line, size_t size, size_t k) {
  return k >= 1 && k + 2 <= size && line[k - 1] == marks::kSlashExample[0] && line[k + 1] == marks::kSlashExample[2];
}

#if !defined(__SSE2__)
// The markers that begin at line[k], one byte at a time.
uint32_t MarkerAt(const char* line, size_t size, size_t k) {
  switch (line[k]) {
    case '\x81':
      if (k + 2 > size) return 0;
      if (line[k + 1] == marks::kReadingOpen[1]) return kReading;
      if (line[k + 1] == marks::kNote[1]) return kNote;
      if (line[k + 1] == marks::kBracket[1]) return BracketAt(line, size, k);
      return line[k + 1] == marks::kEntry[1] && BulletAt(line, size, k) ? kBulletExample : 0;
    case '/':
      return SlashAt(line, size, k) ? kSlashExample : 0;
    case '\x01':
    case '\x02':
      return kProtected;
    default:
      return 0;
  }
}
#endif

#if defined(VELMORA_WIDE_BLOCKS)
// Sixty-four positions at a time (wide_blocks.h); what the masks tell is taken as in MarkersIn.
VELMORA_WIDE uint32_t WideMarkersIn(std::string_view line) {
  const char* data = line.data();
  const size_t size = line.size();
  uint32_t found = 0;
  const __m512i lead = _mm512_set1_epi8('\x81');
  const __m512i reading = _mm512_set1_epi8(marks::kReadingOpen[1]);
  const __m512i note = _mm512_set1_epi8(marks::kNote[1]);
  const __m512i bracket = _mm512_set1_epi8(marks::kBracket[1]);
  const __m512i entry = _mm512_set1_epi8(marks::kEntry[1]);
  const __m512i slash = _mm512_set1_epi8('/');
  const __m512i colon = _mm512_set1_epi8('\x01');
  const __m512i equals = _mm512_set1_epi8('\x02');
  for (size_t k = 0; k < size; k += 64) {
    const WideBlock block = LoadWideBlock(data, size, k);
    const __mmask64 protection = _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, colon) |
                                 _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, equals);
    if (protection != 0) found |= kProtected;
    for (__mmask64 at = _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, slash); at != 0; at &= at - 1) {
      if (SlashAt(data, size, k + __builtin_ctzll(at))) found |= kSlashExample;
    }
    const __mmask64 leads = _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, lead);
    if (leads == 0) continue;
    if (_mm512_mask_cmpeq_epi8_mask(leads, block.next, reading) != 0) found |= kReading;
    if (_mm512_mask_cmpeq_epi8_mask(leads, block.next, note) != 0) found |= kNote;
    const __mmask64 brackets = _mm512_mask_cmpeq_epi8_mask(leads, block.next, bracket);
    const __mmask64 entries = _mm512_mask_cmpeq_epi8_mask(leads, block.next, entry);
    if ((brackets | entries) == 0) continue;
    // The two bytes after a "【" or a "■" say which marker it opens: they are compared at every
    // such place at once. Past the line's end they read 0x00, which no byte of a marker is.
    const WideBlock after = LoadWideBlock(data, size, k + 2);
    for (const BracketMarker& marker : kBracketMarkers) {
      if (after.Pairs(brackets, marker.mark[2], marker.mark[3]) != 0) found |= marker.bit;
    }
    if (after.Pairs(entries, marks::kBulletExample[2], marks::kBulletExample[3]) != 0) found |= kBulletExample;
  }
  return found;
}
#endif

}  // namespace

uint32_t MarkersIn(std::string_view line) {
  uint32_t found = 0;
  const char* data = line.data();
  size_t size = line.size();
  if (size == 2 || line.ends_with(marks::kHeadwordSeparator)) found |= kMaybeUntranslated;
#if defined(VELMORA_WIDE_BLOCKS)
  if (HasWideBlocks()) return found | WideMarkersIn(line);
#endif
#if defined(__SSE2__)
  // Sixteen positions at a time. Most lines hold several markers, so what the bytes tell at once
  // is taken from the masks: "｛", "◆" and the protection bytes set their bits without a closer
  // look. Only "【" and "■" are followed by the two bytes that say which marker they open, and
  // '/' by the spaces around it.
  const __m128i lead = _mm_set1_epi8('\x81');
  const __m128i reading = _mm_set1_epi8(marks::kReadingOpen[1]);
  const __m128i note = _mm_set1_epi8(marks::kNote[1]);
  const __m128i bracket = _mm_set1_epi8(marks::kBracket[1]);
  const __m128i entry = _mm_set1_epi8(marks::kEntry[1]);
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i colon = _mm_set1_epi8('\x01');
  const __m128i equals = _mm_set1_epi8('\x02');
  // The last position of the line has no byte after it: next reads 0x00 there, which no second
  // byte of a marker is.
  ForEachBlock(line, [&](__m128i here, __m128i next, size_t k, unsigned fresh) {
    unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, lead))) & fresh;
    unsigned protection = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(here, colon), _mm_cmpeq_epi8(here, equals)))) & fresh;
    unsigned slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, slash))) & fresh;
    if (protection != 0) found |= kProtected;
    for (; slashes != 0; slashes &= slashes - 1) {
      if (SlashAt(data, size, k + __builtin_ctz(slashes))) found |= kSlashExample;
    }
    if (leads == 0) return true;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(next, reading)) & leads) != 0) found |= kReading;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(next, note)) & leads) != 0) found |= kNote;
    for (unsigned at = _mm_movemask_epi8(_mm_cmpeq_epi8(next, bracket)) & leads; at != 0; at &= at - 1) {
      found |= BracketAt(data, size, k + __builtin_ctz(at));
    }
    for (unsigned at = _mm_movemask_epi8(_mm_cmpeq_epi8(next, entry)) & leads; at != 0; at &= at - 1) {
      if (BulletAt(data, size, k + __builtin_ctz(at))) found |= kBulletExample;
    }
    return true;
  });
#else
  for (size_t k = 0; k < size; ++k) found |= MarkerAt(data, size, k);
#endif
  return found;
}

}  // namespace velmora::markers
