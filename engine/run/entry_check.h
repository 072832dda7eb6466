// The entry check: the phase that rejects the lines that are not dictionary entries.
//
// An entry begins with "■" and holds " : "; its headword part is everything up to and including
// the space before the first " : ". An entry whose headword has an underscore between two letters
// or digits is rejected too. A rejected line goes to the log as it stands and becomes an empty
// line. Every other entry gets its first ':' and first '=' of the headword part replaced by the
// protection bytes 0x01 and 0x02 (so they sort low, turned back after the sort), and a space
// before the first '~' of its headword when there is none. The phase stops at the 100th
// rejection, leaving the lines after it as they were.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/run/converter.h"
#include "engine/sort/key_ranks.h"
#include "engine/text/bytes.h"

namespace velmora {

inline constexpr char kProtectedColon = '\x01';
inline constexpr char kProtectedEquals = '\x02';

// Checks every line of run.DicLines, logging rejections into run.LogLines and counting them in
// run.ErrorCount. Shows its phase text; ends with EndPhase. Returns what the sort's ranking can
// use of what the check saw of the keys (key_ranks.h); of no use after a check that stopped.
FirstByteCounts CheckEntries(Converter& run);

// Turns the first 0x01 of the line back into ':' and the first 0x02 into '=', wherever they stand;
// a line rule like those of the removal passes.
bool RestoreProtectedRule(std::string_view line, Bytes& out);

// Letters and digits of the system's single-byte character classification: ASCII letters and
// digits and the half-width katakana 0xA6-0xDF.
bool IsAlphaNumericByte(uint8_t b);

}  // namespace velmora
