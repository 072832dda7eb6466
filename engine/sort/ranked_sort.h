// SortRankedLines: the partition-exchange sort of lines by their ranks, exactly as the step-by-step
// procedure of quicksort.h leaves them, on one or two threads.
//
// Each thread partitions a part at a time, by the block scan or through its rank tree
// (thread_partition.h), and the threads share the parts (parallel_quicksort.h); every way gives
// the order and the comparisons of the one procedure. The comparisons are reported through
// count(n) on the calling thread only, in batches every few dozen microseconds of its work and
// every few milliseconds while it waits for the helper thread, so that a window can keep its
// progress bar and its events going from there.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/sort/rank_partition.h"

namespace velmora {

// Sizes that decide how the work is shared and scanned; the defaults are what a run uses, and
// tests make them small to reach every path with few lines.
struct SortTuning {
  int32_t two_threads_from = 1 << 16;  // fewer lines: one thread
  int32_t min_shared_part = 1 << 13;   // a smaller part is not handed to the other thread
  int32_t tree_min_part = 4096;        // a smaller part always takes the block scan
};

// REQUIRES: count >= 2
void SortRankedLines(RankedLines lines, int32_t count,
                     const std::function<void(int64_t)>& count_comparisons,
                     const SortTuning& tuning = {});

}  // namespace velmora
