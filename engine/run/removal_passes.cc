#include "engine/run/removal_passes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/rules/marker_passes.h"
#include "engine/run/entry_check.h"
#include "engine/run/line_sweep.h"
#include "engine/run/note_example_passes.h"
#include "engine/simd/line_markers.h"
#include "engine/text/dictionary_marks.h"
#include "engine/text/texts.h"
#include "engine/threads/split_work.h"

namespace velmora {
namespace {

// One step a line goes through: the rule, the markers without which it finds nothing, and
// whether the lines it rewrites are counted.
struct Stage {
  bool (*rule)(std::string_view line, Bytes& out);
  uint32_t needed;
  bool counted = false;
};

struct OptionalPass {
  RemovalOption option;
  std::string_view status_text;
  Stage stage;
};

// In the order the run reaches them.
constexpr OptionalPass kSweptPasses[] = {
    {RemovalOption::kReadings, texts::kPhaseReadings, {RemoveReadingsRule, markers::kReading}},
    {RemovalOption::kPronunciation,
     texts::kPhasePronunciation,
     {RemovePronunciationRule, markers::kPronunciation}},
    {RemovalOption::kKanaPronunciation,
     texts::kPhaseKanaPronunciation,
     {RemoveKanaPronunciationRule, markers::kKana}},
    {RemovalOption::kSyllabification,
     texts::kPhaseSyllabification,
     {RemoveSyllabificationRule, markers::kSyllables}},
    {RemovalOption::kInflections,
     texts::kPhaseInflections,
     {RemoveInflectionsRule, markers::kInflection}},
    {RemovalOption::kLevelMarks,
     texts::kPhaseLevelMarks,
     {RemoveLevelMarksRule, markers::kLevel | markers::kEntranceExam}},
    {RemovalOption::kNotes, texts::kPhaseNotes, {RemoveNotesRule, markers::kNote}},
};

bool CutAtSlashExample(std::string_view line, Bytes& out) {
  return RemoveExamplesRule(line, marks::kSlashExample, out);
}
bool CutAtBulletExample(std::string_view line, Bytes& out) {
  return RemoveExamplesRule(line, marks::kBulletExample, out);
}

Stage ExampleStage(std::string_view separator) {
  return separator == marks::kSlashExample ? Stage{CutAtSlashExample, markers::kSlashExample}
                                           : Stage{CutAtBulletExample, markers::kBulletExample};
}

constexpr Stage kUntranslatedStage{RemoveUntranslatedRule, markers::kMaybeUntranslated, true};

// What the stages leave of one line: its bytes (the line itself, or one of the thread's scratch
// strings), the markers they hold, whether a stage rewrote it, and how many counted stages did.
struct StagedLine {
  std::string_view bytes;
  uint32_t markers;
  bool rewritten = false;
  int32_t counted = 0;
};

// Takes a line holding the markers `found` through the stages. Its markers are named again after
// each stage that rewrote it, so a stage looks only at lines that may hold its marker.
StagedLine RunStages(std::string_view line, uint32_t found, const std::vector<Stage>& stages,
                     SweepThread& thread) {
  StagedLine staged{line, found};
  Bytes* out = &thread.scratch;
  Bytes* spare = &thread.spare;
  for (const Stage& stage : stages) {
    if ((staged.markers & stage.needed) == 0 || !stage.rule(staged.bytes, *out)) continue;
    if (stage.counted) ++staged.counted;
    staged.bytes = *out;
    std::swap(out, spare);
    staged.markers = markers::MarkersIn(staged.bytes);
    staged.rewritten = true;
  }
  return staged;
}

// Takes lines begin .. end - 1 through the stages and returns how many lines a counted stage
// rewrote. A line's markers are named once, or taken from its slot when `known` (unless stale); a
// line whose slot shows none of any stage's is not read at all. The markers of the line as it
// leaves are kept in its slot for what comes after.
int32_t SweepStages(LineList& lines, const std::vector<Stage>& stages, bool known, int32_t begin,
                    int32_t end, SweepThread& thread) {
  uint32_t any = 0;
  for (const Stage& stage : stages) any |= stage.needed;
  auto may_matter = [any, known](const LineList::Slot& slot) {
    return !known || slot.cached == LineList::kStale || (slot.cached & any) != 0;
  };
  LineList::Slot* slots = lines.Slots();
  int32_t counted = 0;
  for (int32_t i = begin; i < end; ++i) {
    if (i + kPrefetchLinesAhead < end && may_matter(slots[i + kPrefetchLinesAhead])) {
      PrefetchLineBytes(slots[i + kPrefetchLinesAhead]);
    }
    if (!may_matter(slots[i])) continue;
    std::string_view line = lines.Get(i);
    uint32_t found =
        known && slots[i].cached != LineList::kStale ? slots[i].cached : markers::MarkersIn(line);
    StagedLine staged = RunStages(line, found, stages, thread);
    counted += staged.counted;
    if (!staged.rewritten || thread.Store(lines, i, staged.bytes)) slots[i].cached = staged.markers;
  }
  return counted;
}

// The lines whose keys rank below this are those the separator is looked for in before the sort:
// the first block of lines in sorted order, and the lines of the same key as its last.
constexpr uint32_t kFirstRanks = kSweepBlockLines;
// More of those lines than this (a key that many lines share) are not worth the look.
constexpr size_t kMostFirstLines = 2 * kSweepBlockLines;

// Shows the search the first lines of the sorted order before the sort has moved a line: they
// are taken through the stages that run before the example pass, in the order of their keys'
// ranks, the lines of one key together. Returns whether that decided the separator; it does
// not when the order of the lines of one key would, which only the sort fixes, nor when the lines
// looked at leave it open.
bool DecideSeparatorBeforeSort(const LineList& lines, const uint32_t* ranks,
                               const std::vector<Stage>& stages, ExampleSeparatorSearch& search) {
  std::vector<std::pair<uint32_t, int32_t>> pieces[kMaxWorkThreads];  // rank, line; of each piece
  int piece_count = SplitWork(lines.Count(), [&](int32_t begin, int32_t end, int piece) {
    std::vector<std::pair<uint32_t, int32_t>>& found = pieces[piece];
    for (int32_t i = begin; i < end && found.size() <= kMostFirstLines; ++i) {
      if (ranks[i] < kFirstRanks) found.emplace_back(ranks[i], i);
    }
  });
  std::vector<std::pair<uint32_t, int32_t>>& first = pieces[0];
  for (int piece = 1; piece < piece_count; ++piece)
    first.insert(first.end(), pieces[piece].begin(), pieces[piece].end());
  if (first.size() > kMostFirstLines) return false;
  std::sort(first.begin(), first.end());
  SweepThread thread;
  for (size_t k = 0; k < first.size();) {
    int32_t slash_lines = 0;
    int32_t bullet_lines = 0;
    const uint32_t rank = first[k].first;
    for (; k < first.size() && first[k].first == rank; ++k) {
      std::string_view line = lines.Get(first[k].second);
      std::string_view held = ExampleSeparatorSearch::HeldBy(
          RunStages(line, markers::MarkersIn(line), stages, thread).bytes);
      slash_lines += held == marks::kSlashExample;
      bullet_lines += held == marks::kBulletExample;
    }
    if (!search.TakeUnordered(slash_lines, bullet_lines)) return false;
    if (!search.separator().empty()) return true;
  }
  // Every line was shown, and none often enough holds a separator.
  return first.size() == static_cast<size_t>(lines.Count());
}

// Adds the stages that follow the selected passes once the example separator is decided: the
// example pass, when the option is checked and the lines show a separator, and the empty-entry
// pass, which always runs; and their passes to those the host hears of.
void AddClosingStages(bool examples_checked, std::string_view separator, std::vector<Stage>& stages,
                      std::vector<ReplayedPasses::Pass>& passes) {
  if (examples_checked && !separator.empty()) {
    stages.push_back(ExampleStage(separator));
    passes.push_back({texts::kPhaseExamples, true});
  }
  stages.push_back(kUntranslatedStage);
  passes.push_back({texts::kPhaseEmptyEntries, false});
}

}  // namespace

void RemovalPasses::RunBeforeSort(const uint32_t* ranks) {
  std::vector<Stage> stages = {{RestoreProtectedRule, markers::kProtected}};
  passes_ = {{texts::kPhaseRestoring, true}};
  for (const OptionalPass& pass : kSweptPasses) {
    if (!options_.Checked(pass.option)) continue;
    stages.push_back(pass.stage);
    passes_.push_back({pass.status_text, true});
  }
  examples_checked_ = options_.Checked(RemovalOption::kExamples);
  // A search that the first lines leave undecided starts afresh once they are sorted.
  ExampleSeparatorSearch first_lines;
  closed_before_sort_ =
      !examples_checked_ ||
      (ranks != nullptr && DecideSeparatorBeforeSort(dic_lines_, ranks, stages, first_lines));
  if (closed_before_sort_) {
    search_ = first_lines;
    AddClosingStages(examples_checked_, search_.separator(), stages, passes_);
  }

  empty_count_ += SweepBlocks(
      dic_lines_.Count(),
      [this](int32_t block) {
        if (block > 0) progress_.ProcessEvents();
      },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return SweepStages(dic_lines_, stages, false, begin, end, thread);
      });
}

void RemovalPasses::RunAfterSort() {
  // Unless the first sweep took the example and empty-entry passes, the example separator is
  // decided by the first lines in list order. Once the first block shows it (or that there is
  // none), those two passes join this sweep; a dictionary whose first block leaves it open gets
  // them on their own after the sweep.
  const int32_t line_count = dic_lines_.Count();
  int32_t first_end = std::min(line_count, kSweepBlockLines);
  bool decided = closed_before_sort_;
  std::vector<Stage> closing;
  if (!decided) {
    decided = search_.LookAt(dic_lines_, 0, first_end) || first_end == line_count;
    if (decided) AddClosingStages(examples_checked_, search_.separator(), closing, passes_);
  }

  ReplayedPasses replay(progress_, line_count, std::move(passes_));
  empty_count_ += SweepBlocks(
      line_count, [&replay](int32_t block) { replay.ReachBlock(block); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return closing.empty() ? 0 : SweepStages(dic_lines_, closing, true, begin, end, thread);
      });
  replay.Finish();
  if (examples_checked_) {
    if (!decided) search_.LookAt(dic_lines_, first_end, line_count);
    example_separator_ = search_.separator();
  }
  if (decided) return;
  if (!example_separator_.empty()) RemoveExamples(dic_lines_, example_separator_, progress_);
  RemoveEmptyEntries(dic_lines_, empty_count_, progress_);
}

}  // namespace velmora
