// The rules that close the trimming of a line: supplementary notes, example sentences, and an
// entry left without a translation.
//
// A note runs from its "◆" up to the next "■", which stays (it usually opens an example "■・"), or
// to the end of the line; the "■" is compared as raw bytes at every position, so the second byte
// of "メ" (83 81) followed by "｡" (A1) reads as "■". Examples are cut off at the first example
// separator of the line, " / " or "■・", whichever the dictionary uses; ExampleSeparatorSearch
// (run/note_example_passes.h) decides which from the lines themselves. An entry whose line ends
// right after its first " : " has no translation left and becomes an empty line, which the output
// skips.
//
// Like the marker rules, these look at one line and write into out only when the line holds
// what they remove.
#pragma once

#include <string_view>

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

}  // namespace velmora
