// The passes that close the trimming of a run: supplementary notes, example sentences, and the
// entries left without a translation.
//
// A note runs from its "◆" up to the next "■", which stays (it usually opens an example "■・"), or
// to the end of the line; the "■" is compared as raw bytes at every position, so the second byte
// of "メ" (83 81) followed by "｡" (A1) reads as "■". Examples are cut off at the first example
// separator of the line, " / " or "■・", whichever the dictionary uses; ExampleSeparatorSearch
// decides which from the lines themselves. An entry whose line ends right after its first " : "
// has no translation left and becomes an empty line, which the output skips.
//
// Like the marker passes, the rules look at one line and write into out only when the line holds
// what they remove.
#pragma once

#include <string_view>

#include "engine/run/converter.h"
#include "engine/text/bytes.h"

namespace velmora {

// Every note, from its "◆" up to the next "■" or the end of the line.
bool RemoveNotesRule(std::string_view line, Bytes& out);

// The bytes in front of the first separator, when the line holds one.
// REQUIRES: separator is not empty
bool RemoveExamplesRule(std::string_view line, std::string_view separator, Bytes& out);

// True when the line ends with its first " : ", or is two bytes long without one (a lone "■").
bool LacksTranslation(std::string_view line);

// Empties a line that LacksTranslation.
bool RemoveUntranslatedRule(std::string_view line, Bytes& out);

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

// Cuts every line at run.ExampleSeparator. REQUIRES: run.ExampleSeparator is not empty
void RemoveExamples(Converter& run);

// Empties every line that LacksTranslation and counts it in run.EmptyCount. Ends without
// EndPhase: the output is written next, and its own phase resets the bar.
void RemoveEmptyEntries(Converter& run);

}  // namespace velmora
