/*
 * Decides which example separator the lines use by counting lines per separator until one count
 * passes ten, and runs the example and empty-entry passes over the list. ExampleSeparatorSearch
 * keeps its counts across calls, so stretches must be shown in list order. TakeUnordered adds a
 * group whose internal order is unknown and refuses it when that order would decide.
 */
#include "engine/run/note_example_passes.h"

#include <cassert>
#include <cstdint>

#include "engine/run/line_sweep.h"
#include "engine/simd/byte_search.h"
#include "engine/text/dictionary_marks.h"
#include "engine/text/texts.h"

namespace velmora {
namespace {

// A separator that this many lines hold or fewer could be chance; one line more settles it.
constexpr int32_t kSeparatorLinesByChance = 10;

}  // namespace

std::string_view ExampleSeparatorSearch::HeldBy(std::string_view line) {
  // Checked first, so a line holding both counts only for " / ".
  if (FindPos(line, marks::kSlashExample) > 0) return marks::kSlashExample;
  if (FindPos(line, marks::kBulletExample) > 0) return marks::kBulletExample;
  return {};
}

bool ExampleSeparatorSearch::LookAt(const LineList& lines, int32_t begin, int32_t end) {
  const LineList::Slot* slots = lines.Slots();
  for (int32_t i = begin; i < end && separator_.empty(); ++i) {
    // Cached markers let a line known to hold neither separator be skipped unread; kStale means
    // the line must be read.
    uint32_t found = slots[i].cached;
    if (found != LineList::kStale &&
        (found & (markers::kSlashExample | markers::kBulletExample)) == 0)
      continue;
    std::string_view held = HeldBy(lines.Get(i));
    if (held.empty()) continue;
    bool slash = held == marks::kSlashExample;
    TakeUnordered(slash ? 1 : 0, slash ? 0 : 1);  // one line alone has no order to doubt
  }
  return !separator_.empty();
}

bool ExampleSeparatorSearch::TakeUnordered(int32_t slash_lines, int32_t bullet_lines) {
  if (!separator_.empty()) return true;
  // With 10 slash lines taken, one more gives 11 > 10, which settles " / ".
  bool slash_settles = slash_lines_ + slash_lines > kSeparatorLinesByChance;
  bool bullet_settles = bullet_lines_ + bullet_lines > kSeparatorLinesByChance;
  // Both counts would pass the mark among these lines: which first, only their order tells.
  if (slash_settles && bullet_settles) return false;
  slash_lines_ += slash_lines;
  bullet_lines_ += bullet_lines;
  if (slash_settles) separator_ = marks::kSlashExample;
  // At most one of the two is true here, since both together returned false above.
  if (bullet_settles) separator_ = marks::kBulletExample;
  return true;
}

void RemoveExamples(LineList& DicLines, std::string_view ExampleSeparator, RunProgress& progress) {
  assert(!ExampleSeparator.empty());
  std::string_view separator = ExampleSeparator;
  // This is the marker a line must show for the rule to find anything; any other separator makes
  // every line a candidate.
  uint32_t needed = separator == marks::kSlashExample    ? markers::kSlashExample
                    : separator == marks::kBulletExample ? markers::kBulletExample
                                                         : markers::kEveryLine;
  RunLinePass(
      DicLines, progress, texts::kPhaseExamples,
      [separator](std::string_view line, Bytes& out) {
        return RemoveExamplesRule(line, separator, out);
      },
      needed);
}

void RemoveEmptyEntries(LineList& DicLines, int32_t& EmptyCount, RunProgress& progress) {
  progress.ShowPhase(texts::kPhaseEmptyEntries);
  EmptyCount +=
      ApplyLineRule(DicLines, progress, RemoveUntranslatedRule, markers::kMaybeUntranslated);
}

}  // namespace velmora
