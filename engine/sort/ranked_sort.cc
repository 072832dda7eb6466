#include "engine/sort/ranked_sort.h"

#include <atomic>
#include <thread>

#include "engine/sort/parallel_quicksort.h"
#include "engine/sort/quicksort.h"
#include "engine/sort/thread_partition.h"

namespace velmora {
namespace {

constexpr int64_t kHelperCountBatch = 4096;
// The calling thread hands on its comparisons once every this many steps of its passes (a block
// of the scan, a round through the tree, the end of a pass): a step costs at most about a
// microsecond, and through the tree it may count thousands of comparisons at once, which would
// otherwise have the window handle its events after every round.
constexpr int kMainStepsPerCount = 64;

}  // namespace

void SortRankedLines(RankedLines lines, int32_t count,
                     const std::function<void(int64_t)>& count_comparisons,
                     const SortTuning& tuning) {
  // The helper's comparisons arrive in batches through `helper_counted` and are added as they
  // come. What each thread writes as it counts sits on a cache line of its own, apart from
  // everything the other thread reads: a line that one thread writes while the other reads it
  // makes both wait for each other at every step.
  struct alignas(64) MainTally {
    int64_t pending = 0;      // comparisons not yet counted
    int64_t since_drain = 0;  // counted since the helper's were last taken
    int steps = 0;            // steps since the last count
  } main_tally;
  struct alignas(64) HelperTally {
    int64_t uncounted = 0;
  } helper_tally;
  alignas(64) std::atomic<int64_t> helper_counted{0};
  auto drain = [&] { count_comparisons(helper_counted.exchange(0)); };
  auto count_pending = [&] {
    count_comparisons(main_tally.pending);
    main_tally.since_drain += main_tally.pending;
    main_tally.pending = 0;
    if (main_tally.since_drain >= kHelperCountBatch) {
      main_tally.since_drain = 0;
      drain();
    }
  };
  auto main_count = [&](int64_t comparisons) {
    main_tally.pending += comparisons;
    if (++main_tally.steps == kMainStepsPerCount) {
      main_tally.steps = 0;
      count_pending();
    }
  };
  ThreadPartition main_partition(lines, count, 0, tuning.tree_min_part, main_count);
  const RankedPart all{0, count - 1};
  if (count < tuning.two_threads_from || std::thread::hardware_concurrency() < 2) {
    SortParts(all, main_partition, [](RankedPart) { return false; });
    count_pending();
    return;
  }
  auto helper_count = [&](int64_t comparisons) {
    helper_tally.uncounted += comparisons;
    if (helper_tally.uncounted >= kHelperCountBatch) {
      helper_counted.fetch_add(helper_tally.uncounted);
      helper_tally.uncounted = 0;
    }
  };
  ThreadPartition helper_partition(lines, count, 1, tuning.tree_min_part, helper_count);
  ParallelQuickSort(
      all, main_partition, helper_partition, drain,
      [&] { helper_counted.fetch_add(helper_tally.uncounted); }, tuning.min_shared_part);
  count_pending();
}

}  // namespace velmora
