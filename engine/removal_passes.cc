#include "engine/removal_passes.h"

#include <vector>

#include "engine/entry_check.h"
#include "engine/line_markers.h"
#include "engine/line_sweep.h"
#include "engine/marker_passes.h"
#include "engine/note_example_passes.h"
#include "engine/replayed_passes.h"
#include "engine/texts.h"

namespace velmora {
namespace {

// One step a line goes through in the sweep: the rule, and the markers without which it finds
// nothing.
struct Stage {
  bool (*rule)(std::string_view line, Bytes& out);
  uint32_t needed;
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

constexpr int32_t kPrefetchAhead = 12;

// Takes lines begin .. end - 1 through the stages. A line's markers are named once, and again
// after each stage that rewrote it, so a stage looks only at lines that may hold its marker; the
// markers of the line as it leaves are kept in its slot for the passes after the sweep.
int32_t SweepStages(LineList& lines, const std::vector<Stage>& stages, int32_t begin, int32_t end,
                    SweepThread& thread) {
  LineList::Slot* slots = lines.Slots();
  for (int32_t i = begin; i < end; ++i) {
    // After the sort, neighbouring lines lie anywhere in memory: fetching a line a few steps
    // ahead overlaps the waits for memory instead of taking them one by one.
    if (i + kPrefetchAhead < end) {
      const LineList::Slot& ahead = slots[i + kPrefetchAhead];
      __builtin_prefetch(ahead.data);
      if (ahead.size > 64) __builtin_prefetch(ahead.data + 64);
    }
    std::string_view line = lines.Get(i);
    uint32_t found = markers::MarkersIn(line);
    Bytes* out = &thread.scratch;
    Bytes* spare = &thread.spare;
    bool rewritten = false;
    for (const Stage& stage : stages) {
      if ((found & stage.needed) == 0 || !stage.rule(line, *out)) continue;
      line = *out;
      std::swap(out, spare);
      found = markers::MarkersIn(line);
      rewritten = true;
    }
    if (!rewritten || thread.Store(lines, i, line)) slots[i].cached = found;
  }
  return 0;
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

  ReplayedPasses replay(run, std::move(passes));
  SweepBlocks(
      run, [&replay](int32_t block) { replay.ReachBlock(block); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return SweepStages(run.DicLines, stages, begin, end, thread);
      });
  replay.Finish();

  // The separator is looked for silently; without one the example option changes nothing.
  if (examples_checked) {
    run.ExampleSeparator = DetectExampleSeparator(run);
    if (!run.ExampleSeparator.empty()) RemoveExamples(run);
  }
  RemoveEmptyEntries(run);
}

}  // namespace velmora
