#include "engine/sort/rank_partition.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Slot = LineList::Slot;

// Slots with the given ranks; each slot's size tells it apart from the others.
std::vector<Slot> Ranked(const std::vector<uint32_t>& ranks) {
  std::vector<Slot> slots;
  for (size_t k = 0; k < ranks.size(); ++k)
    slots.push_back(Slot{nullptr, static_cast<uint32_t>(k), ranks[k]});
  return slots;
}

// Which slot stands where, by the sizes that tell them apart.
std::vector<uint32_t> Order(const std::vector<Slot>& slots) {
  std::vector<uint32_t> order;
  for (const Slot& slot : slots) order.push_back(slot.size);
  return order;
}

// Partitions the same part step by step, comparing ranks, and by PartitionByRank or, through a rank
// tree exact over it, by PartitionByRankTree. The slots, the parts left and the comparisons must
// agree, and no batch of counted comparisons may be negative.
void ExpectSamePass(const std::vector<uint32_t>& ranks, SortRange part, bool through_tree,
                    const std::string& name) {
  std::vector<Slot> expected = Ranked(ranks);
  int64_t expected_comparisons = 0;
  auto compare = [&](int32_t x, int32_t p) {
    ++expected_comparisons;
    uint32_t a = expected[x].cached;
    uint32_t b = expected[p].cached;
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  auto exchange = [&](int32_t x, int32_t y) { std::swap(expected[x], expected[y]); };
  auto expected_parts = Partition(part, compare, exchange);

  std::vector<Slot> slots = Ranked(ranks);
  std::vector<uint32_t> own_ranks = ranks;
  int64_t comparisons = 0;
  bool negative = false;
  auto count = [&](int64_t n) {
    negative |= n < 0;
    comparisons += n;
  };
  const RankedLines lines{own_ranks.data(), slots.data()};
  RankTree tree(static_cast<int32_t>(ranks.size()));
  tree.Refresh(own_ranks.data(), part);
  auto pass = through_tree ? PartitionByRankTree(part, lines, tree, count)
                           : PartitionByRank(part, lines, count);
  EXPECT_EQ(Order(slots), Order(expected)) << name;
  for (size_t k = 0; k < slots.size(); ++k)
    ASSERT_EQ(own_ranks[k], slots[k].cached) << name << ", rank " << k;
  EXPECT_EQ(pass.left_end, expected_parts.first.right) << name;
  EXPECT_EQ(pass.right_begin, expected_parts.second.left) << name;
  EXPECT_EQ(comparisons, expected_comparisons) << name;
  EXPECT_FALSE(negative) << name;
}

TEST(PartitionByRankTest, EitherPassLeavesWhatTheStepByStepPassLeaves) {
  std::mt19937 random(5);
  // Sizes on both sides of one and two blocks, and far beyond.
  for (int32_t n : {2, 3, 127, 128, 129, 255, 256, 257, 383, 384, 385, 1000, 5000, 40000}) {
    for (uint32_t distinct : {1u, 2u, 3u, 50u, 1u << 30}) {
      std::vector<uint32_t> shuffled(n);
      for (uint32_t& rank : shuffled) rank = random() % distinct;
      std::vector<uint32_t> sorted = shuffled;
      std::sort(sorted.begin(), sorted.end());
      std::vector<uint32_t> reversed(sorted.rbegin(), sorted.rend());
      std::vector<uint32_t> nearly_sorted = sorted;
      for (int32_t k = 0; k < n / 50; ++k)
        std::swap(nearly_sorted[random() % n], nearly_sorted[random() % n]);
      const std::string name =
          std::to_string(n) + " lines, " + std::to_string(distinct) + " ranks, ";
      for (bool through_tree : {false, true}) {
        const std::string how = through_tree ? ", through the tree" : "";
        ExpectSamePass(shuffled, {0, n - 1}, through_tree, name + "shuffled" + how);
        ExpectSamePass(sorted, {0, n - 1}, through_tree, name + "sorted" + how);
        ExpectSamePass(reversed, {0, n - 1}, through_tree, name + "reversed" + how);
        ExpectSamePass(nearly_sorted, {0, n - 1}, through_tree, name + "nearly sorted" + how);
        if (n >= 8)
          ExpectSamePass(shuffled, {n / 4, n - 1 - n / 8}, through_tree, name + "inner part" + how);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
