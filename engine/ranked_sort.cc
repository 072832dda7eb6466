#include "engine/ranked_sort.h"

#include <atomic>
#include <thread>

#include "engine/parallel_quicksort.h"
#include "engine/quicksort.h"
#include "engine/thread_partition.h"

namespace velmora {
namespace {

constexpr int64_t kHelperCountBatch = 4096;
constexpr int64_t kMainCountBatch = 256;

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
  // A pass over a few lines makes a few comparisons: they are counted a few hundred at a time.
  auto main_count = [&](int64_t comparisons) {
    main_pending.value += comparisons;
    if (main_pending.value >= kMainCountBatch) count_pending();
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
