// The passes that close the trimming of a run: supplementary notes, example sentences, and the
// entries left without a translation, each a line rule of rules/note_example_rules.h taken over
// every line; and the search that decides which example separator a dictionary uses.
#pragma once

#include <string_view>

#include "engine/io/line_list.h"
#include "engine/rules/note_example_rules.h"
#include "engine/run/run_progress.h"
#include "engine/text/bytes.h"

namespace velmora {

// The example separator as the lines show it in list order: " / " once more than ten lines hold
// it, else "■・" once more than ten other lines hold that, whichever comes first. The lines can be
// shown a stretch at a time. Passes over the lines whose markers, where they are known, hold
// neither.
class ExampleSeparatorSearch {
 public:
  // Looks at lines begin .. end - 1 after those shown before; returns whether the separator is
  // decided.
  bool LookAt(const LineList& lines, int32_t begin, int32_t end);
  // Takes, after those shown before, a run of lines whose order among themselves is not known yet
  // and of which slash_lines hold " / " and bullet_lines "■・" (and no " / "). Returns false, and
  // takes none of them, when that order would decide the separator.
  bool TakeUnordered(int32_t slash_lines, int32_t bullet_lines);
  // The separator, empty while undecided (and for good once every line was shown).
  std::string_view separator() const { return separator_; }

  // Which of the separators a line counts for: " / " when it holds one, else "■・" when it holds
  // that, else none (empty).
  static std::string_view HeldBy(std::string_view line);

 private:
  int32_t slash_lines_ = 0;
  int32_t bullet_lines_ = 0;
  std::string_view separator_;
};

// The example pass: cuts every line of DicLines at ExampleSeparator, the separator the search
// decided. REQUIRES: ExampleSeparator is not empty
void RemoveExamples(LineList& DicLines, std::string_view ExampleSeparator, RunProgress& progress);

// The empty-entry pass: empties every line of DicLines that LacksTranslation and counts it in
// EmptyCount. Ends without EndPhase: the output is written next, and its own phase resets the bar.
void RemoveEmptyEntries(LineList& DicLines, int32_t& EmptyCount, RunProgress& progress);

}  // namespace velmora
