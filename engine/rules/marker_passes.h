// The six marker passes: each strips one kind of marked field from the lines of a run.
//
// A marker is found with FindPos, so one that begins on the second byte of a double-byte character
// does not count, and it is found anywhere in the line, the headword included. What ends a field
// is compared as raw bytes at every position: the second byte of "メ" (83 81) followed by "A" (41)
// reads as "、" (81 41). Each pass has a line rule that looks at one line and, only when the line
// holds its marker, writes the new line into out and returns true; out is the caller's reused
// scratch, and a line without the marker is neither copied nor written back.
//
//   Bytes out;
//   if (RemovePronunciationRule(line, out)) ...  // «リンゴ、【発音】aepl、【＠】» -> «リンゴ、【＠】»
//
// The run takes every line through the selected rules in one sweep (removal_passes.h). None of
// them lengthens a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/bytes.h"

namespace velmora {

// Deletes the marker of n bytes at position p and what follows it up to and including the first
// "、" (81 41) behind it, or to the end of the line when none follows.
// REQUIRES: p >= 1, n >= 0 and p + n - 1 <= line.size()
void CutToComma(Bytes& line, int32_t p, int32_t n);

// Every reading "｛...｝", each up to the first "｝" behind its "｛"; a "｛" without a "｝" behind
// it and all that follows it stay. Found whenever the line holds a "｛".
bool RemoveReadingsRule(std::string_view line, Bytes& out);
// The first field that begins with "【発音", through CutToComma.
bool RemovePronunciationRule(std::string_view line, Bytes& out);
// The first "【＠】" field, two bytes at a time up to a "【", "◆" or "〕", which stays.
bool RemoveKanaPronunciationRule(std::string_view line, Bytes& out);
// The first "【分節】" field, through CutToComma.
bool RemoveSyllabificationRule(std::string_view line, Bytes& out);
// Every "【変化】" field, each through CutToComma.
bool RemoveInflectionsRule(std::string_view line, Bytes& out);
// The first "【レベル】" field through CutToComma, then the first "【大学入試】" mark alone, then
// one "、" at the very end of the line.
bool RemoveLevelMarksRule(std::string_view line, Bytes& out);

}  // namespace velmora
