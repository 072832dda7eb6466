#include "engine/ranked_sort.h"

#include <atomic>
#include <thread>

#include "engine/parallel_quicksort.h"
#include "engine/quicksort.h"
#include "engine/thread_partition.h"

namespace velmora {
namespace {

constexpr int64_t kHelperCountBatch = 4096;
// The calling thread hands on its comparisons once every this many steps of its passes (a block
// of the scan, a round through the tree, the end of a pass): a step costs at most about a
// microsecond, and through the tree it may count thousands of comparisons at once, which would
// otherwise have the window handle its events after every round.
constexpr int kMainStepsPerCount = 64;

}  // namespace

void SortRankedLines(RankedLines lines, int32_t count, const std::function<void(int64_t)>& count_comparisons,
                     const SortTuning& tuning) {
  // The helper's comparisons arrive in batches through `helper_counted` and are added as they
  // come. Each thread's own tally sits on a cache line of its own: tallies that share one make the
  // two threads wait for each other.
  struct alignas(64) Tally {
    int64_t value = 0;
  };
  alignas(64) std::atomic<int64_t> helper_counted{0};
  Tally main_pending;  // this thread's comparisons not yet counted
  Tally main_since_drain;
  int main_steps = 0;
  auto drain = [&] { count_comparisons(helper_counted.exchange(0)); };
  auto count_pending = [&] {
    count_comparisons(main_pending.value);
    main_since_drain.value += main_pending.value;
    main_pending.value = 0;
    if (main_since_drain.value >= kHelperCountBatch) {
      main_since_drain.value = 0;
      drain();
    }
  };
  auto main_count = [&](int64_t comparisons) {
    main_pending.value += comparisons;
    if (++main_steps == kMainStepsPerCount) {
      main_steps = 0;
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
  Tally helper_uncounted;
  auto helper_count = [&](int64_t comparisons) {
    helper_uncounted.value += comparisons;
    if (helper_uncounted.value >= kHelperCountBatch) {
      helper_counted.fetch_add(helper_uncounted.value);
      helper_uncounted.value = 0;
    }
  };
  ThreadPartition helper_partition(lines, count, 1, tuning.tree_min_part, helper_count);
  ParallelQuickSort(all, main_partition, helper_partition, drain,
                    [&] { helper_counted.fetch_add(helper_uncounted.value); }, tuning.min_shared_part);
  count_pending();
}

}  // namespace velmora
