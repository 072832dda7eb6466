#include "engine/removal_passes.h"

#include "engine/marker_passes.h"
#include "engine/note_example_passes.h"

namespace velmora {

void RunRemovalPasses(Converter& run) {
  // In the order the run reaches them. Each option is read only when its turn comes, and an
  // unchecked one leaves no trace: no status text, no pause, no line touched.
  constexpr struct {
    RemovalOption option;
    void (*pass)(Converter&);
  } kOptionalPasses[] = {
      {RemovalOption::kReadings, RemoveReadings},
      {RemovalOption::kPronunciation, RemovePronunciation},
      {RemovalOption::kKanaPronunciation, RemoveKanaPronunciation},
      {RemovalOption::kSyllabification, RemoveSyllabification},
      {RemovalOption::kInflections, RemoveInflections},
      {RemovalOption::kLevelMarks, RemoveLevelMarks},
      {RemovalOption::kNotes, RemoveNotes},
  };
  for (const auto& [option, pass] : kOptionalPasses) {
    if (run.OptionChecked(option)) pass(run);
  }
  // The separator is looked for silently; without one the example option changes nothing.
  if (run.OptionChecked(RemovalOption::kExamples)) {
    run.ExampleSeparator = DetectExampleSeparator(run);
    if (!run.ExampleSeparator.empty()) RemoveExamples(run);
  }
  RemoveEmptyEntries(run);
}

}  // namespace velmora
