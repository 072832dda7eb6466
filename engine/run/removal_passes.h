// Everything between the entry check and the output: the restore of the characters the entry
// check protected, the selected marker and note passes in their fixed order, the example pass, and
// the removal of entries left without a translation, which always runs.
//
// Every pass but the example pass looks at each line alone, and the example pass only needs its
// separator, which the first lines in sorted order decide. So the work is done in two sweeps:
//   - RunBeforeSort takes every line through the restore and the selected marker and note passes
//     once the sort has ranked the keys and before it moves a line: the lines are then in the
//     order their bytes lie in memory, which a sweep reads fastest, and a change to a line no
//     longer changes its place. The ranks tell which lines will come first: when those decide the
//     separator whatever the order among lines of one key, the example and empty-entry passes
//     join this sweep. The markers each line is left with stay in its slot and move with it. It
//     lets the host handle its events after every block of 16384 lines but the first, the bar
//     staying where the sort left it.
//   - RunAfterSort makes the host calls of every pass (ReplayedPasses) as it sweeps the sorted
//     lines, in the passes' order. Unless the first sweep took them, it decides the example
//     separator and takes the lines that may hold it or lack a translation through the example
//     and empty-entry passes. Only a dictionary whose first 16384 lines leave the separator open
//     gets those two passes after that sweep, on their own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/line_list.h"
#include "engine/run/note_example_passes.h"
#include "engine/run/replayed_passes.h"
#include "engine/run/run_progress.h"
#include "engine/run/run_request.h"
#include "engine/text/bytes.h"

namespace velmora {

// Reads the options of the run's request; changes the lines of DicLines that the passes change;
// counts the entries either sweep empties in EmptyCount, and sets ExampleSeparator to the
// separator the lines show when the example option is checked (empty when they show none). The
// lines, counters and progress outlive it.
class RemovalPasses {
 public:
  RemovalPasses(LineList& DicLines, const RemovalOptions& options, int32_t& EmptyCount,
                Bytes& ExampleSeparator, RunProgress& progress)
      : dic_lines_(DicLines),
        options_(options),
        empty_count_(EmptyCount),
        example_separator_(ExampleSeparator),
        progress_(progress) {}
  RemovalPasses(const RemovalPasses&) = delete;
  RemovalPasses& operator=(const RemovalPasses&) = delete;

  // ranks: those of the lines' keys (key_ranks.h), or null when unknown.
  void RunBeforeSort(const uint32_t* ranks);
  // REQUIRES: RunBeforeSort ran, and the lines moved since only with their slots.
  void RunAfterSort();

 private:
  LineList& dic_lines_;       // DicLines
  RemovalOptions options_;    // of the run's request
  int32_t& empty_count_;      // EmptyCount
  Bytes& example_separator_;  // ExampleSeparator
  RunProgress& progress_;
  std::vector<ReplayedPasses::Pass> passes_;  // whose calls the host hears once the sort is done
  bool examples_checked_ = false;
  bool closed_before_sort_ = false;  // the example and empty-entry passes ran in the first sweep
  ExampleSeparatorSearch search_;
};

}  // namespace velmora
