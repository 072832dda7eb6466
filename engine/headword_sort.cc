#include "engine/headword_sort.h"

#include <atomic>
#include <thread>

#include "engine/bytes.h"
#include "engine/dictionary_marks.h"
#include "engine/key_ranks.h"
#include "engine/parallel_quicksort.h"
#include "engine/quicksort.h"
#include "engine/rank_partition.h"
#include "engine/texts.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

// Below this many lines a second thread costs more than it saves.
constexpr int32_t kParallelSortMinLines = 1 << 16;
constexpr int32_t kMinSharedPart = 1 << 13;
constexpr int32_t kHelperCountBatch = 4096;
constexpr int32_t kMainCountBatch = 256;

// REQUIRES: count >= 2
void SortLines(Converter& run, Slot* slots, int32_t count, const FirstByteCounts* first_bytes,
               const BeforeMoving& before_moving) {
  // The ranks stand in an array of their own, which the partitioning passes read four bytes a line.
  LargeArray<uint32_t> ranks = RankHeadwordKeys(slots, count, first_bytes);
  if (before_moving) before_moving(ranks.data());
  const RankedLines lines{ranks.data(), slots};
  SortRange all{0, count - 1};

  // Every comparison is counted on the calling thread, which alone drives the progress: the
  // helper's comparisons arrive in batches through `helper_counted` and are added as they come.
  // Each thread's own tally sits on a cache line of its own: tallies that share one make the two
  // threads wait for each other.
  struct alignas(64) Tally {
    int32_t value = 0;
  };
  alignas(64) std::atomic<int32_t> helper_counted{0};
  Tally main_pending;  // this thread's comparisons not yet counted
  Tally main_since_drain;
  auto drain = [&] { run.CountComparisons(helper_counted.exchange(0)); };
  auto count_pending = [&] {
    run.CountComparisons(main_pending.value);
    main_since_drain.value += main_pending.value;
    main_pending.value = 0;
    if (main_since_drain.value >= kHelperCountBatch) {
      main_since_drain.value = 0;
      drain();
    }
  };
  // A pass over a few lines makes a few comparisons: they are counted a few hundred at a time.
  auto main_count = [&](int32_t comparisons) {
    main_pending.value += comparisons;
    if (main_pending.value >= kMainCountBatch) count_pending();
  };
  auto main_partition = [&](SortRange part) { return PartitionByRank(part, lines, main_count); };
  if (count < kParallelSortMinLines || std::thread::hardware_concurrency() < 2) {
    SortParts(all, main_partition, [](SortRange) { return false; });
    count_pending();
    return;
  }
  Tally helper_uncounted;
  auto helper_count = [&](int32_t comparisons) {
    helper_uncounted.value += comparisons;
    if (helper_uncounted.value >= kHelperCountBatch) {
      helper_counted.fetch_add(helper_uncounted.value);
      helper_uncounted.value = 0;
    }
  };
  auto helper_partition = [&](SortRange part) { return PartitionByRank(part, lines, helper_count); };
  ParallelQuickSort(all, main_partition, helper_partition, drain,
                    [&] { helper_counted.fetch_add(helper_uncounted.value); }, kMinSharedPart);
  count_pending();
}

}  // namespace

std::string_view HeadwordKey(std::string_view line) {
  int32_t d = FindPos(line, marks::kHeadwordSeparator);
  return d > 0 ? line.substr(0, d) : std::string_view();
}

int CompareHeadwords(const LineList& list, int32_t i, int32_t j) {
  return CompareFolded(HeadwordKey(list.Get(i)), HeadwordKey(list.Get(j)));
}

void SortHeadwords(Converter& run, const FirstByteCounts* first_bytes,
                   const BeforeMoving& before_moving) {
  run.ShowPhase(texts::kPhaseSorting);
  run.SortTicks = 0;
  run.CompareCount = 0;
  int32_t count = run.DicLines.Count();
  Slot* slots = run.DicLines.Slots();
  if (count >= 2) {
    SortLines(run, slots, count, first_bytes, before_moving);
    return;
  }
  // Neither the key sizes of the entry check nor the ranks mean anything to the phases after.
  for (int32_t i = 0; i < count; ++i) slots[i].cached = LineList::kStale;
  if (before_moving) before_moving(nullptr);
}

}  // namespace velmora
