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
//     takes the options of the run's request and lets the host handle its events after every
//     block of 16384 lines but the first, the bar staying where the sort left it.
//   - RunAfterSort makes the host calls of every pass (ReplayedPasses) as it sweeps the sorted
//     lines, in the passes' order. Unless the first sweep took them, it decides the example
//     separator and takes the lines that may hold it or lack a translation through the example
//     and empty-entry passes. Only a dictionary whose first 16384 lines leave the separator open
//     gets those two passes after that sweep, on their own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/run/converter.h"
#include "engine/run/note_example_passes.h"
#include "engine/run/replayed_passes.h"

namespace velmora {

class RemovalPasses {
 public:
  explicit RemovalPasses(Converter& run) : run_(run) {}
  RemovalPasses(const RemovalPasses&) = delete;
  RemovalPasses& operator=(const RemovalPasses&) = delete;

  // ranks: those of the lines' keys (key_ranks.h), or null when unknown.
  void RunBeforeSort(const uint32_t* ranks);
  // REQUIRES: RunBeforeSort ran, and the lines moved since only with their slots. Either sweep
  // counts the entries it empties in run.EmptyCount.
  void RunAfterSort();

 private:
  Converter& run_;
  std::vector<ReplayedPasses::Pass> passes_;  // whose calls the host hears once the sort is done
  bool examples_checked_ = false;
  bool closed_before_sort_ = false;  // the example and empty-entry passes ran in the first sweep
  ExampleSeparatorSearch search_;
};

}  // namespace velmora
