// ThreadPartition: the partitioning passes one thread makes over ranked lines, each either by the
// block scan (PartitionByRank) or through the thread's rank tree (PartitionByRankTree).
//
// Both passes leave exactly what the step-by-step pass leaves; they differ in cost. The block scan
// costs a little for every position its scans pass; a pass through the tree costs more for every
// exchange and nothing for the positions between. So the exchanges a pass made, for the size of
// its part, choose how its two parts are taken: few (the scans travelled far between them, as on
// a sorted file, a sorted file written twice or an organ-pipe order) and the parts go through the
// tree; many, and they go back to the block scan. A part that switches to the tree gets the tree
// made exact over it first, at about the cost of the block scan that chose it.
//
// Bounds. A block scan takes the whole list, the smaller part of a pass, or a part of a pass with
// many exchanges for its size, so its cost is paid for by the pass before: by its smaller part
// (a line is in the smaller part at most log2 n times) or by its exchanges (at most the smaller
// part's size plus two). A pass through the tree costs O((exchanges + 1) log n), and there are
// fewer than n passes. So no loaded order makes the sort slower than O(n log^2 n), while the usual
// ones keep the block scan. bench/micro's BM_SortRankedLines guards both.
//
// One ThreadPartition belongs to one thread, and so does its tree. Only the larger part of a pass
// keeps the tree, and it stays with its thread: the smaller part, which another thread may take,
// starts with the block scan wherever it goes. In a long run of passes that each split off a few
// lines, the part that goes on thus never moves between the threads, which would cost a new tree
// each time.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/sort/quicksort.h"
#include "engine/sort/rank_partition.h"
#include "engine/sort/rank_tree.h"

namespace velmora {

// A part of the lines to sort, and the thread (0 or 1) whose tree is exact over it, or -1.
struct RankedPart {
  int32_t left;
  int32_t right;
  int32_t summarized_by = -1;
};

inline bool MayMoveToOtherThread(const RankedPart& part) { return part.summarized_by < 0; }

// A pass by the block scan with fewer exchanges than its part's size divided by kTreeTakenBelow
// hands its larger part to the tree; a pass through the tree keeps it there while it made fewer
// than the size divided by kTreeKeptWhile. The gap between the two spares a part that is near
// either a new tree every other pass.
inline constexpr int32_t kTreeTakenBelow = 1024;
inline constexpr int32_t kTreeKeptWhile = 256;

template <class Count>
class ThreadPartition {
 public:
  // count(n) hears of the comparisons the passes make; `lines` holds `size` lines in all; a part
  // of fewer than tree_min_part lines always takes the block scan.
  ThreadPartition(RankedLines lines, int32_t size, int32_t thread, int32_t tree_min_part,
                  Count& count)
      : lines_(lines), size_(size), thread_(thread), tree_min_part_(tree_min_part), count_(count) {}

  std::pair<RankedPart, RankedPart> operator()(RankedPart part) {
    const SortRange range{part.left, part.right};
    const int32_t size = part.right - part.left + 1;
    const bool summarized = part.summarized_by == thread_ && size >= tree_min_part_;
    const PassResult pass = summarized ? PartitionByRankTree(range, lines_, Tree(), count_)
                                       : PartitionByRank(range, lines_, count_);
    const int64_t positions_per_exchange = summarized ? kTreeKeptWhile : kTreeTakenBelow;
    const bool tree_next =
        size >= tree_min_part_ && int64_t{pass.exchanges} * positions_per_exchange < size;
    const SortRange left_part{part.left, pass.left_end};
    const SortRange right_part{pass.right_begin, part.right};
    const bool left_larger = Size(left_part) > Size(right_part);
    if (tree_next && !summarized)
      Tree().Refresh(lines_.ranks, left_larger ? left_part : right_part);
    const int32_t left_by = tree_next && left_larger ? thread_ : -1;
    const int32_t right_by = tree_next && !left_larger ? thread_ : -1;
    return {RankedPart{left_part.left, left_part.right, left_by},
            RankedPart{right_part.left, right_part.right, right_by}};
  }

 private:
  static int32_t Size(SortRange part) { return part.right - part.left + 1; }

  RankTree& Tree() {
    if (!tree_) tree_ = std::make_unique<RankTree>(size_);
    return *tree_;
  }

  RankedLines lines_;
  int32_t size_;
  int32_t thread_;
  int32_t tree_min_part_;
  Count& count_;
  std::unique_ptr<RankTree> tree_;  // made when a part first needs it
};

}  // namespace velmora
