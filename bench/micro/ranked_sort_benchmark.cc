// The headword sort on its ranks alone (SortRankedLines): the orders a dictionary usually arrives
// in, and those that drive a partition-exchange sort to its longest passes, which go through the
// rank tree (thread_partition.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/sort/ranked_sort.h"
#include "tests/generator/loaded_orders.h"

namespace velmora::bench {
namespace {

using Slot = LineList::Slot;

enum Order { kNearlySorted, kShuffled, kOrganPipe, kSortedTwice, kAdversary };

// The ranks of n lines in the order: a sorted dictionary has runs of one to three lines of one
// headword; the nearly sorted one has one line in 200 moved somewhere else.
std::vector<uint32_t> Ranks(Order order, int32_t n) {
  std::mt19937 random(3);
  std::vector<uint32_t> sorted(n);
  for (int32_t k = 0; k < n; ++k) sorted[k] = static_cast<uint32_t>(k - k % (1 + k % 3));
  std::vector<uint32_t> ranks;
  switch (order) {
    case kNearlySorted:
      ranks = sorted;
      for (int32_t k = 0; k < n / 200; ++k) std::swap(ranks[random() % n], ranks[random() % n]);
      break;
    case kShuffled:
      ranks = sorted;
      std::shuffle(ranks.begin(), ranks.end(), random);
      break;
    case kOrganPipe:
      for (int32_t place : testing::OrganPipeOrder(n)) ranks.push_back(sorted[place]);
      break;
    case kSortedTwice:
      ranks.assign(sorted.begin(), sorted.begin() + n / 2);
      ranks.insert(ranks.end(), ranks.begin(), ranks.end());
      break;
    case kAdversary:
      for (int32_t place : testing::QuicksortAdversaryOrder(n))
        ranks.push_back(static_cast<uint32_t>(place));
      break;
  }
  return ranks;
}

void BM_SortRankedLines(benchmark::State& state) {
  const Order order = static_cast<Order>(state.range(0));
  const int32_t n = static_cast<int32_t>(state.range(1));
  const std::vector<uint32_t> loaded = Ranks(order, n);
  std::vector<uint32_t> ranks;
  std::vector<Slot> slots(static_cast<size_t>(n));
  int64_t comparisons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ranks = loaded;
    state.ResumeTiming();
    SortRankedLines(RankedLines{ranks.data(), slots.data()}, n,
                    [&](int64_t c) { comparisons += c; });
  }
  state.counters["comparisons"] = static_cast<double>(comparisons / state.iterations());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortRankedLines)
    ->ArgNames({"order", "lines"})
    ->Args({kNearlySorted, 1'000'000})
    ->Args({kShuffled, 1'000'000})
    ->Args({kOrganPipe, 1'000'000})
    ->Args({kSortedTwice, 1'000'000})
    ->Args({kAdversary, 400'000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
