// The entry check: the phase that rejects the lines that are not dictionary entries.
//
// An entry begins with "■" and holds " : "; its headword part is everything up to and including
// the space before the first " : ". An entry whose headword has an underscore between two letters
// or digits is rejected too. A rejected line goes to the log as it stands and becomes an empty
// line. Every other entry gets its first ':' and first '=' of the headword part replaced by the
// protection bytes 0x01 and 0x02 (so they sort low, turned back after the sort), and a space
// before the first '~' of its headword when there is none. The phase stops at the 100th
// rejection (kMaxErrors), leaving the lines after it as they were.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/io/line_list.h"
#include "engine/run/run_progress.h"
#include "engine/sort/key_ranks.h"
#include "engine/text/bytes.h"

namespace velmora {

inline constexpr char kProtectedColon = '\x01';
inline constexpr char kProtectedEquals = '\x02';

// The check, and with it the run, stops at this many rejected lines.
inline constexpr int32_t kMaxErrors = 100;

// Checks every line of DicLines by the rules above and changes those the rules change: a rejected
// line becomes empty, an entry gets its protection bytes and its space. Adds each rejected line
// to LogLines and counts it in ErrorCount, stopping when that reaches kMaxErrors. Shows its line
// progress (its phase text is the run's to show) and ends with EndPhase. Leaves in each slot's
// `cached` the size of the line's key as read, for the sort (headword_sort.h). Returns what the
// sort's ranking can use of what the check saw of the keys (key_ranks.h); of no use after a check
// that stopped.
FirstByteCounts CheckEntries(LineList& DicLines, LineList& LogLines, int32_t& ErrorCount,
                             RunProgress& progress);

// Turns the first 0x01 of the line back into ':' and the first 0x02 into '=', wherever they stand;
// a line rule like those of the removal passes.
bool RestoreProtectedRule(std::string_view line, Bytes& out);

// Letters and digits of the system's single-byte character classification: ASCII letters and
// digits and the half-width katakana 0xA6-0xDF.
bool IsAlphaNumericByte(uint8_t b);

}  // namespace velmora
