/*
 * Sorts orders of 12000 ranks chosen to slow a middle-pivot partition-exchange sort, once by
 * testing::PlainQuickSort and once by SortRankedLines under each of three tunings, and checks that
 * both leave the same line at every place and count the same comparisons. Lines are told apart by
 * their starting index: PlainSort swaps that index along with each rank, and RankedSort keeps it
 * in each slot's size field and reads it back once the sort is done.
 */
#include "engine/sort/ranked_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/generator/loaded_orders.h"
#include "tests/support/plain_quicksort.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

struct Sorted {
  std::vector<uint32_t> lines;  // which line stands where: the lines are told apart by their index
  int64_t comparisons = 0;
};

Sorted PlainSort(const std::vector<uint32_t>& ranks) {
  std::vector<uint32_t> own = ranks;
  Sorted sorted;
  sorted.lines.resize(ranks.size());
  std::iota(sorted.lines.begin(), sorted.lines.end(), 0u);
  // Compares a copy of the ranks that the exchanges keep current, so each comparison sees the
  // ranks as they stand at that step.
  auto compare = [&](int32_t x, int32_t p) {
    ++sorted.comparisons;
    return own[x] < own[p] ? -1 : (own[x] > own[p] ? 1 : 0);
  };
  auto exchange = [&](int32_t x, int32_t y) {
    std::swap(own[x], own[y]);
    std::swap(sorted.lines[x], sorted.lines[y]);
  };
  testing::PlainQuickSort(0, static_cast<int32_t>(ranks.size()) - 1, compare, exchange);
  return sorted;
}

Sorted RankedSort(const std::vector<uint32_t>& ranks, const SortTuning& tuning) {
  std::vector<uint32_t> own = ranks;
  std::vector<Slot> slots;
  // The slot's size holds its index k and its cached field holds its rank, so the order of sizes
  // afterwards names which line stands where.
  for (uint32_t k = 0; k < ranks.size(); ++k) slots.push_back(Slot{nullptr, k, ranks[k]});
  Sorted sorted;
  bool negative = false;
  SortRankedLines(
      RankedLines{own.data(), slots.data()}, static_cast<int32_t>(ranks.size()),
      [&](int64_t comparisons) {
        negative |= comparisons < 0;
        sorted.comparisons += comparisons;
      },
      tuning);
  EXPECT_FALSE(negative);
  for (size_t k = 0; k < slots.size(); ++k) {
    // Each exchange must move a rank and its slot together, so at every place the slot's cached
    // rank must equal the rank beside it.
    EXPECT_EQ(slots[k].cached, own[k]) << "a rank parted from its line at " << k;
    sorted.lines.push_back(slots[k].size);
  }
  return sorted;
}

// The orders that make a partition-exchange sort with a middle pivot slow, as ranks of n lines.
struct LoadedOrder {
  std::string name;
  std::vector<uint32_t> ranks;
};

std::vector<LoadedOrder> OrdersThatHurt(int32_t n) {
  std::mt19937 random(13);
  // A sorted dictionary: runs of one, two or three lines with the same key.
  std::vector<uint32_t> sorted(n);
  for (int32_t k = 0; k < n; ++k) sorted[k] = static_cast<uint32_t>(k - k % (1 + k % 3));
  auto by_order = [&](const std::vector<int32_t>& order) {
    std::vector<uint32_t> ranks;
    for (int32_t place : order) ranks.push_back(sorted[place]);
    return ranks;
  };
  std::vector<uint32_t> twice(sorted.begin(), sorted.begin() + n / 2);
  twice.insert(twice.end(), twice.begin(), twice.end());
  std::vector<uint32_t> joined;  // two sorted files whose keys interleave
  // Even places first, then odd ones: two ascending runs whose values interleave.
  for (int32_t k = 0; k < n; k += 2) joined.push_back(sorted[k]);
  for (int32_t k = 1; k < n; k += 2) joined.push_back(sorted[k]);
  std::vector<uint32_t> few_moved = sorted;
  for (int moves = 0; moves < 20; ++moves) {
    const uint32_t moved = few_moved[random() % n];
    few_moved.erase(std::find(few_moved.begin(), few_moved.end(), moved));
    // After the erase there are n - 1 values, so an insert place of 0 .. n - 1 may also append at
    // the end; the size stays n.
    few_moved.insert(few_moved.begin() + random() % n, moved);
  }
  std::vector<uint32_t> adversary;
  for (int32_t place : testing::QuicksortAdversaryOrder(n))
    adversary.push_back(static_cast<uint32_t>(place));
  std::vector<uint32_t> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  return {
      {"quicksort adversary", adversary},
      {"organ pipe", by_order(testing::OrganPipeOrder(n))},
      {"sorted twice", twice},
      {"two sorted files joined", joined},
      {"all keys equal", std::vector<uint32_t>(n, 7)},
      {"sorted, a few lines moved", few_moved},
      {"sorted", sorted},
      {"shuffled", shuffled},
  };
}

TEST(SortRankedLinesTest, EveryLoadedOrderEndsAsThePlainProcedureLeavesIt) {
  // The second tuning keeps one thread and lets parts of 16 or more lines use the tree; the third
  // asks for two threads from two lines on and shares parts of 64 or more.
  const struct {
    const char* name;
    SortTuning tuning;
  } tunings[] = {
      {"as a run sorts", SortTuning{}},
      {"small parts through the tree, one thread", SortTuning{1 << 30, 1 << 30, 16}},
      {"small parts through the tree, two threads", SortTuning{2, 64, 16}},
  };
  for (const LoadedOrder& order : OrdersThatHurt(12000)) {
    const Sorted expected = PlainSort(order.ranks);
    for (const auto& tuning : tunings) {
      const Sorted sorted = RankedSort(order.ranks, tuning.tuning);
      EXPECT_EQ(sorted.lines, expected.lines) << order.name << ", " << tuning.name;
      // The totals must match however the counts were batched between the two threads.
      EXPECT_EQ(sorted.comparisons, expected.comparisons) << order.name << ", " << tuning.name;
    }
  }
}

}  // namespace
}  // namespace velmora
