/*
 * Line rules for the removal passes: cutting notes, cutting text from an example separator on, and
 * emptying lines that hold no translation. They also cover choosing the example separator by
 * counting the lines that hold each candidate, and running these rules over a Converter's lines.
 * FindPos gives a 1-based position and 0 when the mark is absent, as the p - 1 offsets show.
 */
#include "engine/note_example_passes.h"

#include <cassert>
#include <cstdint>

#include "engine/dictionary_marks.h"
#include "engine/line_sweep.h"
#include "engine/texts.h"

namespace velmora {
namespace {

// A separator that this many lines hold or fewer could be chance; one line more settles it.
constexpr int32_t kSeparatorLinesByChance = 10;

}  // namespace

bool RemoveNotesRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, marks::kNote);
  if (p == 0) return false;
  out.assign(line);
  do {
    // Deleting one byte at a time until the two bytes at p are "■" is a raw search behind the "◆".
    size_t start = static_cast<size_t>(p - 1);
    size_t end = std::string_view(out).find(marks::kEntry, start + marks::kNote.size());
    // Each note is cut from its mark up to the next entry mark after it, or to the line's end when
    // there is none. The loop then repeats until no note mark is left.
    out.erase(start, end == std::string_view::npos ? Bytes::npos : end - start);
    p = FindPos(out, marks::kNote);
  } while (p > 0);
  return true;
}

bool RemoveExamplesRule(std::string_view line, std::string_view separator, Bytes& out) {
  assert(!separator.empty());
  int32_t f = FindPos(line, separator);
  if (f == 0) return false;
  // This keeps the bytes before the separator: a separator found at position 10 leaves 9 bytes.
  out.assign(line.substr(0, static_cast<size_t>(f - 1)));
  return true;
}

bool LacksTranslation(std::string_view line) {
  // This holds when the first separator begins three bytes before the end. An absent separator (0)
  // makes it true only for a two-byte line.
  return FindPos(line, marks::kHeadwordSeparator) + 2 == static_cast<int32_t>(line.size());
}

bool RemoveUntranslatedRule(std::string_view line, Bytes& out) {
  if (!LacksTranslation(line)) return false;
  out.clear();
  return true;
}

bool ExampleSeparatorSearch::LookAt(const LineList& lines, int32_t begin, int32_t end) {
  const LineList::Slot* slots = lines.Slots();
  for (int32_t i = begin; i < end && separator_.empty(); ++i) {
    uint32_t found = slots[i].cached;
    // Slots whose cached markers show neither example mark are skipped unread; a stale slot is
    // always read.
    if (found != LineList::kStale && (found & (markers::kSlashExample | markers::kBulletExample)) == 0) continue;
    std::string_view line = lines.Get(i);
    // A line holding both marks counts only for the slash.
    if (FindPos(line, marks::kSlashExample) > 0) {
      // The eleventh line holding a mark decides; the loop then stops.
      if (++slash_lines_ > kSeparatorLinesByChance) separator_ = marks::kSlashExample;
    } else if (FindPos(line, marks::kBulletExample) > 0) {
      if (++bullet_lines_ > kSeparatorLinesByChance) separator_ = marks::kBulletExample;
    }
  }
  return !separator_.empty();
}

std::string_view DetectExampleSeparator(const Converter& run) {
  ExampleSeparatorSearch search;
  search.LookAt(run.DicLines, 0, run.LineCount);
  return search.separator();
}

void RemoveExamples(Converter& run) {
  std::string_view separator = run.ExampleSeparator;
  // A separator that is neither mark makes every line a candidate.
  uint32_t needed = separator == marks::kSlashExample    ? markers::kSlashExample
                    : separator == marks::kBulletExample ? markers::kBulletExample
                                                    : markers::kEveryLine;
  RunLinePass(
      run, texts::kPhaseExamples,
      [separator](std::string_view line, Bytes& out) { return RemoveExamplesRule(line, separator, out); },
      needed);
}

void RemoveEmptyEntries(Converter& run) {
  run.ShowPhase(texts::kPhaseEmptyEntries);
  // The number of lines emptied adds to EmptyCount.
  run.EmptyCount += ApplyLineRule(run, RemoveUntranslatedRule, markers::kMaybeUntranslated);
}

}  // namespace velmora
