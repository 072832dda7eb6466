#include "engine/removal_passes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/dictionary_marks.h"
#include "engine/entry_check.h"
#include "engine/line_markers.h"
#include "engine/line_sweep.h"
#include "engine/marker_passes.h"
#include "engine/note_example_passes.h"
#include "engine/texts.h"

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
    {RemovalOption::kPronunciation, texts::kPhasePronunciation, {RemovePronunciationRule, markers::kPronunciation}},
    {RemovalOption::kKanaPronunciation, texts::kPhaseKanaPronunciation, {RemoveKanaPronunciationRule, markers::kKana}},
    {RemovalOption::kSyllabification, texts::kPhaseSyllabification, {RemoveSyllabificationRule, markers::kSyllables}},
    {RemovalOption::kInflections, texts::kPhaseInflections, {RemoveInflectionsRule, markers::kInflection}},
    {RemovalOption::kLevelMarks, texts::kPhaseLevelMarks,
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

// Takes lines begin .. end - 1 through the stages and returns how many lines a counted stage
// rewrote. A line's markers are named once (or taken from its slot when `known`, unless stale),
// and again after each stage that rewrote it, so a stage looks only at lines that may hold its
// marker; a line whose slot shows none of any stage's is not read at all. The markers of the line
// as it leaves are kept in its slot for what comes after.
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
    uint32_t found = known && slots[i].cached != LineList::kStale ? slots[i].cached : markers::MarkersIn(line);
    Bytes* out = &thread.scratch;
    Bytes* spare = &thread.spare;
    bool rewritten = false;
    for (const Stage& stage : stages) {
      if ((found & stage.needed) == 0 || !stage.rule(line, *out)) continue;
      if (stage.counted) ++counted;
      line = *out;
      std::swap(out, spare);
      found = markers::MarkersIn(line);
      rewritten = true;
    }
    if (!rewritten || thread.Store(lines, i, line)) slots[i].cached = found;
  }
  return counted;
}

}  // namespace

void RemovalPasses::RunBeforeSort() {
  std::vector<Stage> stages = {{RestoreProtectedRule, markers::kProtected}};
  passes_ = {{texts::kPhaseRestoring, true}};
  for (const OptionalPass& pass : kSweptPasses) {
    if (!run_.OptionChecked(pass.option)) continue;
    stages.push_back(pass.stage);
    passes_.push_back({pass.status_text, true});
  }
  examples_checked_ = run_.OptionChecked(RemovalOption::kExamples);

  SweepBlocks(
      run_, [this](int32_t block) { if (block > 0) run_.ProcessEvents(); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return SweepStages(run_.DicLines, stages, false, begin, end, thread);
      });
}

void RemovalPasses::RunAfterSort() {
  // The example separator is decided by the first lines in list order. Once the first block shows
  // it (or that there is none), the example and empty-entry passes join the sweep; a dictionary
  // whose first block leaves it open gets those two passes on their own after the sweep.
  int32_t first_end = std::min(run_.LineCount, kSweepBlockLines);
  ExampleSeparatorSearch search;
  bool decided = true;
  if (examples_checked_ && run_.LineCount > 0) {
    decided = search.LookAt(run_.DicLines, 0, first_end) || first_end == run_.LineCount;
  }
  std::vector<Stage> closing;
  if (examples_checked_ && decided && !search.separator().empty()) {
    closing.push_back(ExampleStage(search.separator()));
    passes_.push_back({texts::kPhaseExamples, true});
  }
  if (decided) {
    closing.push_back(kUntranslatedStage);
    passes_.push_back({texts::kPhaseEmptyEntries, false});
  }

  ReplayedPasses replay(run_, std::move(passes_));
  run_.EmptyCount += SweepBlocks(
      run_, [&replay](int32_t block) { replay.ReachBlock(block); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return closing.empty() ? 0 : SweepStages(run_.DicLines, closing, true, begin, end, thread);
      });
  replay.Finish();
  if (examples_checked_) {
    if (!decided) search.LookAt(run_.DicLines, first_end, run_.LineCount);
    run_.ExampleSeparator = search.separator();
  }
  if (decided) return;
  if (!run_.ExampleSeparator.empty()) RemoveExamples(run_);
  RemoveEmptyEntries(run_);
}

}  // namespace velmora
