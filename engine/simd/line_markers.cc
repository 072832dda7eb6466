// MarkersIn (line_markers.h) in its plain form, one byte at a time, and written once over the
// block of a scan level: sixteen bytes a step (byte_blocks.h) and sixty-four (wide_blocks.h); the
// scan level (scan_level.h) picks one. Most lines hold several markers, so the block form takes
// what the bytes tell at once from the masks: "｛", "◆" and the protection bytes set their bits
// without a closer look. Only "【" and "■" are followed by the two bytes that say which marker
// they open, and '/' by the spaces around it. conversion_phases_benchmark.cc times the passes
// that lean on it.
#include <bit>
#include <cstddef>

#include "engine/simd/byte_blocks.h"
#include "engine/simd/line_markers.h"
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

// A marker told by the two bytes after the character that opens it.
struct MarkerPair {
  char first;
  char second;
  uint32_t bit;
};
constexpr MarkerPair PairOf(std::string_view mark, uint32_t bit) { return {mark[2], mark[3], bit}; }

// The bracketed markers, each told by the character after its "【": a bracket that only begins
// like a marker ("【変形】") still sets the bit, which costs its pass one look.
constexpr MarkerPair kBracketPairs[] = {
    PairOf(marks::kPronunciation, kPronunciation),
    PairOf(marks::kKanaPronunciation, kKana),
    PairOf(marks::kSyllabification, kSyllables),
    PairOf(marks::kInflection, kInflection),
    PairOf(marks::kLevel, kLevel),
    PairOf(marks::kEntranceExam, kEntranceExam),
};
// An example "■・", told by the "・" after its "■".
constexpr MarkerPair kBulletPair[] = {PairOf(marks::kBulletExample, kBulletExample)};

// The bit of the first of pairs whose bytes stand two places after line[k], if any.
template <size_t kCount>
uint32_t PairAt(const char* line, size_t size, size_t k, const MarkerPair (&pairs)[kCount]) {
  if (k + 4 > size) return 0;
  for (const MarkerPair& pair : pairs) {
    if (line[k + 2] == pair.first && line[k + 3] == pair.second) return pair.bit;
  }
  return 0;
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
      if (line[k + 1] == kBracketSecond) return PairAt(line, size, k, kBracketPairs);
      return line[k + 1] == kEntrySecond ? PairAt(line, size, k, kBulletPair) : 0;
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

// The same look, written once over the block of a level (byte_blocks.h, wide_blocks.h): the
// bytes that tell a marker at once set their bits from the masks, and only the places of "【" and
// "■" are looked at closer, through the two bytes after them, as the block reads those best.
template <class Block>
uint32_t BlockMarkersIn(std::string_view line) {
  const char* data = line.data();
  const size_t size = line.size();
  uint32_t found = 0;
  Block::ForEach(line, [&](const Block& block) {
    if ((block.Holding(kColonProtection) | block.Holding(kEqualsProtection)) != 0) {
      found |= kProtected;
    }
    for (auto at = block.Holding(kSlash); at != 0; at &= at - 1) {
      if (SlashAt(data, size, block.at + std::countr_zero(at))) found |= kSlashExample;
    }
    const auto leads = block.Holding(kLead);
    if (leads == 0) return true;
    // The last position of the line has no byte after it: next reads 0x00 there, which no second
    // byte of a marker is.
    if (block.NextHolding(leads, kReadingSecond) != 0) found |= kReading;
    if (block.NextHolding(leads, kNoteSecond) != 0) found |= kNote;
    const auto brackets = block.NextHolding(leads, kBracketSecond);
    const auto entries = block.NextHolding(leads, kEntrySecond);
    if ((brackets | entries) == 0) return true;
    // The two bytes after a "【" or a "■" say which marker it opens. Past the line's end they
    // read 0x00, which no byte of a marker is.
    const auto after = block.TwoOn(line);
    found |= after.PairBits(brackets, kBracketPairs) | after.PairBits(entries, kBulletPair);
    return true;
  });
  return found;
}

// Each level's form is compiled on its own, its block's steps inlined into it: the wide one for
// AVX-512BW, which only this function may use.
#if defined(__SSE2__)
__attribute__((flatten)) uint32_t NarrowMarkersIn(std::string_view line) {
  return BlockMarkersIn<ByteBlock>(line);
}
#endif

#if defined(VELMORA_AVX512)
VELMORA_AVX512_TARGET __attribute__((flatten)) uint32_t WideMarkersIn(std::string_view line) {
  return BlockMarkersIn<WideBlock>(line);
}
#endif

}  // namespace

uint32_t MarkersIn(std::string_view line) {
  uint32_t found = 0;
  if (line.size() == 2 || line.ends_with(marks::kHeadwordSeparator)) found |= kMaybeUntranslated;
  switch (ActiveScanLevel()) {
#if defined(VELMORA_AVX512)
    case ScanLevel::kAvx512:
      return found | WideMarkersIn(line);
#endif
#if defined(__SSE2__)
    case ScanLevel::kSse2:
      return found | NarrowMarkersIn(line);
#endif
    default:
      return found | PlainMarkersIn(line);
  }
}

}  // namespace velmora::markers
