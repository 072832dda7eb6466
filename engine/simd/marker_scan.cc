// MarkersIn (line_markers.h) in its three forms: one byte at a time, sixteen bytes a step
// (byte_blocks.h) and sixty-four (wide_blocks.h); the scan level (scan_level.h) picks one. Most
// lines hold several markers, so the wide forms take what the bytes tell at once from the masks:
// "｛", "◆" and the protection bytes set their bits without a closer look. Only "【" and "■" are
// followed by the two bytes that say which marker they open, and '/' by the spaces around it.
// conversion_phases_benchmark.cc times the passes that lean on it.
#include "engine/rules/line_markers.h"
#include "engine/simd/byte_blocks.h"
#include "engine/simd/scan_level.h"
#include "engine/simd/wide_blocks.h"
#include "engine/text/dictionary_marks.h"

namespace velmora::markers {
namespace {

// The bytes that every form looks for. A marker that opens with a double-byte character is told
// by that character's second byte after kLead.
constexpr char kLead = marks::kEntry[0];
static_assert(marks::kReadingOpen[0] == kLead && marks::kNote[0] == kLead &&
              marks::kBracket[0] == kLead);
constexpr char kReadingSecond = marks::kReadingOpen[1];
constexpr char kNoteSecond = marks::kNote[1];
constexpr char kBracketSecond = marks::kBracket[1];
constexpr char kEntrySecond = marks::kEntry[1];
constexpr char kSlash = marks::kSlashExample[1];
constexpr char kColonProtection = '\x01';
constexpr char kEqualsProtection = '\x02';

// The bracketed markers, each told by the character after its "【": a bracket that only begins
// like a marker ("【変形】") still sets the bit, which costs its pass one look.
struct BracketMarker {
  std::string_view mark;
  uint32_t bit;
};
constexpr BracketMarker kBracketMarkers[] = {
    {marks::kPronunciation, kPronunciation},
    {marks::kKanaPronunciation, kKana},
    {marks::kSyllabification, kSyllables},
    {marks::kInflection, kInflection},
    {marks::kLevel, kLevel},
    {marks::kEntranceExam, kEntranceExam},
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
  return k + 4 <= size && line[k + 2] == marks::kBulletExample[2] &&
         line[k + 3] == marks::kBulletExample[3];
}

// Whether the '/' at line[k] is the middle of " / ".
inline bool SlashAt(const char* line, size_t size, size_t k) {
  return k >= 1 && k + 2 <= size && line[k - 1] == marks::kSlashExample[0] &&
         line[k + 1] == marks::kSlashExample[2];
}

// The markers that begin at line[k].
uint32_t MarkerAt(const char* line, size_t size, size_t k) {
  switch (line[k]) {
    case kLead:
      if (k + 2 > size) return 0;
      if (line[k + 1] == kReadingSecond) return kReading;
      if (line[k + 1] == kNoteSecond) return kNote;
      if (line[k + 1] == kBracketSecond) return BracketAt(line, size, k);
      return line[k + 1] == kEntrySecond && BulletAt(line, size, k) ? kBulletExample : 0;
    case kSlash:
      return SlashAt(line, size, k) ? kSlashExample : 0;
    case kColonProtection:
    case kEqualsProtection:
      return kProtected;
    default:
      return 0;
  }
}

uint32_t PlainMarkersIn(std::string_view line) {
  uint32_t found = 0;
  for (size_t k = 0; k < line.size(); ++k) found |= MarkerAt(line.data(), line.size(), k);
  return found;
}

#if defined(__SSE2__)
uint32_t Sse2MarkersIn(std::string_view line) {
  const char* data = line.data();
  const size_t size = line.size();
  uint32_t found = 0;
  const __m128i lead = _mm_set1_epi8(kLead);
  const __m128i reading = _mm_set1_epi8(kReadingSecond);
  const __m128i note = _mm_set1_epi8(kNoteSecond);
  const __m128i bracket = _mm_set1_epi8(kBracketSecond);
  const __m128i entry = _mm_set1_epi8(kEntrySecond);
  const __m128i slash = _mm_set1_epi8(kSlash);
  const __m128i colon = _mm_set1_epi8(kColonProtection);
  const __m128i equals = _mm_set1_epi8(kEqualsProtection);
  // The last position of the line has no byte after it: next reads 0x00 there, which no second
  // byte of a marker is.
  ForEachBlock(line, [&](__m128i here, __m128i next, size_t k, unsigned fresh) {
    unsigned leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, lead))) & fresh;
    unsigned protection = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                              _mm_cmpeq_epi8(here, colon), _mm_cmpeq_epi8(here, equals)))) &
                          fresh;
    unsigned slashes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, slash))) & fresh;
    if (protection != 0) found |= kProtected;
    for (; slashes != 0; slashes &= slashes - 1) {
      if (SlashAt(data, size, k + __builtin_ctz(slashes))) found |= kSlashExample;
    }
    if (leads == 0) return true;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(next, reading)) & leads) != 0) found |= kReading;
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(next, note)) & leads) != 0) found |= kNote;
    for (unsigned at = _mm_movemask_epi8(_mm_cmpeq_epi8(next, bracket)) & leads; at != 0;
         at &= at - 1) {
      found |= BracketAt(data, size, k + __builtin_ctz(at));
    }
    for (unsigned at = _mm_movemask_epi8(_mm_cmpeq_epi8(next, entry)) & leads; at != 0;
         at &= at - 1) {
      if (BulletAt(data, size, k + __builtin_ctz(at))) found |= kBulletExample;
    }
    return true;
  });
  return found;
}
#endif

#if defined(VELMORA_AVX512)
VELMORA_AVX512_TARGET uint32_t Avx512MarkersIn(std::string_view line) {
  const char* data = line.data();
  const size_t size = line.size();
  uint32_t found = 0;
  const __m512i lead = _mm512_set1_epi8(kLead);
  const __m512i reading = _mm512_set1_epi8(kReadingSecond);
  const __m512i note = _mm512_set1_epi8(kNoteSecond);
  const __m512i bracket = _mm512_set1_epi8(kBracketSecond);
  const __m512i entry = _mm512_set1_epi8(kEntrySecond);
  const __m512i slash = _mm512_set1_epi8(kSlash);
  const __m512i colon = _mm512_set1_epi8(kColonProtection);
  const __m512i equals = _mm512_set1_epi8(kEqualsProtection);
  for (size_t k = 0; k < size; k += 64) {
    const WideBlock block = LoadWideBlock(data, size, k);
    const __mmask64 protection = _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, colon) |
                                 _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, equals);
    if (protection != 0) found |= kProtected;
    for (__mmask64 at = _mm512_mask_cmpeq_epi8_mask(block.valid, block.here, slash); at != 0;
         at &= at - 1) {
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
    if (after.Pairs(entries, marks::kBulletExample[2], marks::kBulletExample[3]) != 0)
      found |= kBulletExample;
  }
  return found;
}
#endif

}  // namespace

uint32_t MarkersIn(std::string_view line) {
  uint32_t found = 0;
  if (line.size() == 2 || line.ends_with(marks::kHeadwordSeparator)) found |= kMaybeUntranslated;
  switch (ActiveScanLevel()) {
#if defined(VELMORA_AVX512)
    case ScanLevel::kAvx512:
      return found | Avx512MarkersIn(line);
#endif
#if defined(__SSE2__)
    case ScanLevel::kSse2:
      return found | Sse2MarkersIn(line);
#endif
    default:
      return found | PlainMarkersIn(line);
  }
}

}  // namespace velmora::markers
