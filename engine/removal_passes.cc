#include "engine/removal_passes.h"

#include <algorithm>
#include <vector>

#include "engine/dictionary_marks.h"
#include "engine/entry_check.h"
#include "engine/line_markers.h"
#include "engine/line_sweep.h"
#include "engine/marker_passes.h"
#include "engine/note_example_passes.h"
#include "engine/replayed_passes.h"
#include "engine/texts.h"

namespace velmora {
namespace {

// One step a line goes through in the sweep: the rule, the markers without which it finds
// nothing, and whether the lines it rewrites are counted.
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

// Which line a sweep takes k-th: line k, or order[k - from] when it goes by MemoryOrder.
struct VisitOrder {
  const int32_t* order = nullptr;
  int32_t from = 0;
  int32_t operator[](int32_t k) const { return order == nullptr ? k : order[k - from]; }
};

// Takes the lines visit[begin] .. visit[end - 1] through the stages and returns how many lines a
// counted stage rewrote. A line's markers are named once, and again after each stage that
// rewrote it, so a stage looks only at lines that may hold its marker; the markers of the line
// as it leaves are kept in its slot for what comes after the sweep.
int32_t SweepStages(LineList& lines, const std::vector<Stage>& stages, VisitOrder visit, int32_t begin,
                    int32_t end, SweepThread& thread) {
  LineList::Slot* slots = lines.Slots();
  int32_t counted = 0;
  for (int32_t k = begin; k < end; ++k) {
    if (k + kPrefetchLinesAhead < end) PrefetchLineBytes(slots[visit[k + kPrefetchLinesAhead]]);
    if (visit.order != nullptr && k + 2 * kPrefetchLinesAhead < end) {
      __builtin_prefetch(&slots[visit[k + 2 * kPrefetchLinesAhead]]);
    }
    int32_t i = visit[k];
    std::string_view line = lines.Get(i);
    uint32_t found = markers::MarkersIn(line);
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

void RunRemovalPasses(Converter& run) {
  std::vector<Stage> stages = {{RestoreProtectedRule, markers::kProtected}};
  std::vector<ReplayedPasses::Pass> passes = {{texts::kPhaseRestoring, true}};
  for (const OptionalPass& pass : kSweptPasses) {
    if (!run.OptionChecked(pass.option)) continue;
    stages.push_back(pass.stage);
    passes.push_back({pass.status_text, true});
  }
  bool examples_checked = run.OptionChecked(RemovalOption::kExamples);

  // The example separator is decided by the first lines in list order as the stages before it
  // leave them, so the first block goes through those stages on its own. Once it shows the
  // separator (or that there is none), the example and empty-entry passes join the sweep, and the
  // first block catches up with them; a dictionary whose first block leaves the separator open
  // gets those two passes on their own after the sweep.
  int32_t first_block = 0;
  int32_t first_end = std::min(run.LineCount, kSweepBlockLines);
  ExampleSeparatorSearch search;
  bool decided = true;
  if (examples_checked && run.LineCount > 0) {
    SweepThread thread;
    SweepStages(run.DicLines, stages, VisitOrder{}, 0, first_end, thread);
    decided = search.LookAt(run.DicLines, 0, first_end) || first_end == run.LineCount;
    first_block = 1;
  }
  std::vector<Stage> closing;
  if (examples_checked && decided && !search.separator().empty()) {
    closing.push_back(ExampleStage(search.separator()));
    passes.push_back({texts::kPhaseExamples, true});
  }
  if (decided) {
    closing.push_back(kUntranslatedStage);
    passes.push_back({texts::kPhaseEmptyEntries, false});
  }
  stages.insert(stages.end(), closing.begin(), closing.end());

  ReplayedPasses replay(run, std::move(passes));
  if (first_block == 1) {
    replay.ReachBlock(0);
    if (decided) {
      SweepThread thread;
      run.EmptyCount += SweepStages(run.DicLines, closing, VisitOrder{}, 0, first_end, thread);
    }
  }
  // The lines after the first block, in the order that reads them from memory best; a block of
  // the sweep stands for as many of them as of lines.
  const int32_t swept_from = first_block * kSweepBlockLines;
  std::vector<int32_t> order = MemoryOrder(run.DicLines, swept_from);
  VisitOrder visit{order.empty() ? nullptr : order.data(), swept_from};
  run.EmptyCount += SweepBlocks(
      run, [&replay](int32_t block) { replay.ReachBlock(block); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return SweepStages(run.DicLines, stages, visit, begin, end, thread);
      },
      first_block);
  replay.Finish();
  if (examples_checked) {
    if (!decided) search.LookAt(run.DicLines, first_end, run.LineCount);
    run.ExampleSeparator = search.separator();
  }
  if (decided) return;
  if (!run.ExampleSeparator.empty()) RemoveExamples(run);
  RemoveEmptyEntries(run);
}

}  // namespace velmora
