// The frame shared by the passes that visit every line of a run's dictionary (DicLines).
//
// SweepBlocks visits the lines in blocks of 16384, the progress cadence of every pass after the
// sort. ApplyLineRule runs a line rule over such a sweep of DicLines, changing the lines the rule
// rewrites and reporting progress before every 16384th line; a rule looks at a line and, only
// when it found what it removes, leaves the new line in scratch and returns true, so lines
// without its marker are neither copied nor written back. RunLinePass is a whole removal pass:
// its status text, the rule over every line, and the full bar with its pause.
//
// Since every line's result depends on that line alone, SweepBlocks shares the blocks of a large
// dictionary out between the calling thread and a helper thread. The calling thread still
// announces every block, in order, as the blocks are taken up, so the window sees the same calls
// as from a single sweep. A rule is therefore called from two threads at once and must keep no
// state of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/io/line_list.h"
#include "engine/run/run_progress.h"
#include "engine/simd/line_markers.h"
#include "engine/text/bytes.h"

namespace velmora {

inline constexpr int32_t kSweepBlockLines = 16384;  // progress at i = 0, 16384, 32768, ...

// After the sort, neighbouring lines lie anywhere in memory: a sweep fetches the bytes of the line
// this many steps ahead, which overlaps the waits for memory instead of taking them one by one.
inline constexpr int32_t kPrefetchLinesAhead = 12;
inline void PrefetchLineBytes(const LineList::Slot& slot) {
  __builtin_prefetch(slot.data);
  if (slot.size > 64) __builtin_prefetch(slot.data + 64);
}

// A line that the helper thread of a sweep rewrote longer than it was: the list's storage for it
// is allocated on the calling thread once the sweep is done.
struct GrownLine {
  LineList* lines;
  int32_t index;
  Bytes bytes;
};

// What a thread of SweepBlocks works with: which thread it is, two scratch strings of its own,
// and, on the helper thread, where it leaves the lines it grew (on the calling thread grown is
// null).
struct SweepThread {
  int index = 0;  // 0 on the calling thread, 1 on the helper
  Bytes scratch;
  Bytes spare;
  std::vector<GrownLine>* grown = nullptr;

  // Line i of lines becomes bytes, now or, when it grew on the helper thread, after the sweep.
  // Returns whether it was written now.
  bool Store(LineList& lines, int32_t i, std::string_view bytes);
};

// Calls work(begin, end, thread) for every block of kSweepBlockLines of the lines 0 ..
// line_count - 1 from first_block on, and announce(b) on the calling thread for each of those
// blocks b in order, before b is worked on. Returns the sum of what work returned.
using BlockWork = std::function<int32_t(int32_t begin, int32_t end, SweepThread& thread)>;
int32_t SweepBlocks(int32_t line_count, const std::function<void(int32_t block)>& announce,
                    const BlockWork& work, int32_t first_block = 0);

using LineRule = std::function<bool(std::string_view line, Bytes& scratch)>;

// needed: the markers (line_markers.h) of which a line must hold one for the rule to find
// anything in it; the rule never sees the other lines. markers::kEveryLine shows it every line.
// Returns how many lines the rule rewrote.
int32_t ApplyLineRule(LineList& DicLines, RunProgress& progress, const LineRule& rule,
                      uint32_t needed = markers::kEveryLine);

inline void RunLinePass(LineList& DicLines, RunProgress& progress, std::string_view status_text,
                        const LineRule& rule, uint32_t needed) {
  progress.ShowPhase(status_text);
  ApplyLineRule(DicLines, progress, rule, needed);
  progress.EndPhase();
}

}  // namespace velmora
