// The partitioning pass of quicksort.h over lines ranked by key (key_ranks.h), a block of
// positions at a time.
//
// With ranks, each comparison sets a line's rank against the pivot's, and all a pass needs to know
// is where each scan stops: the scan from the left at a rank not below the pivot's, the scan from
// the right at one not above it. While the two scans are far apart, the pass looks at 128
// positions on a side without a branch per line, notes the stops among them, and exchanges the
// k-th stop on the left with the k-th on the right: the exchanges the step-by-step pass makes, in
// its order. Near the meeting point the step-by-step pass takes over where they left off. So the
// lines end as Partition leaves them, and the comparisons counted are exactly those it makes;
// count(n) hears of them in small batches, each as soon as it is certain that the step-by-step
// pass would make it. The ranks stand in an array of their own, beside the slots, so that the
// scans read four bytes a line instead of a whole slot.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/io/line_list.h"
#include "engine/simd/rank_stops.h"
#include "engine/sort/quicksort.h"
#include "engine/sort/rank_tree.h"

namespace velmora {

// Lines to sort: slots[i] and its rank ranks[i] move together.
struct RankedLines {
  uint32_t* ranks;
  LineList::Slot* slots;

  void Exchange(int32_t i, int32_t j) const {
    std::swap(ranks[i], ranks[j]);
    std::swap(slots[i], slots[j]);
  }
};

// What a partitioning pass over left .. right leaves: the parts left .. left_end and
// right_begin .. right, as Partition leaves them, and how many exchanges it made. (Twelve bytes
// come back in registers: a pass over a few lines costs little more than its call.)
struct PassResult {
  int32_t left_end;
  int32_t right_begin;
  int32_t exchanges;
};

// The step-by-step pass's rounds over positions i .. j, where neither scan has looked yet, without
// a branch per position: the stops of the left scan (ranks not below the pivot) and of the right
// scan (not above it) are noted first, in the order the scans meet them, and the k-th of each are
// exchanged for as long as the scans have not met. A scan that finds no stop of its own before
// the place the other scan's last exchange filled stops there, as the step-by-step scan does at
// what the exchange put there. Leaves i and j where the step-by-step pass ends, and adds its
// comparisons to compared and its exchanges to exchanged.
// REQUIRES: i <= j, j - i < kTailMax; a rank not below the pivot stands at j + 1 or within
// i .. j, and one not above it at i - 1 or within i .. j.
inline constexpr int32_t kTailMax = 256;
inline void PartitionTail(uint32_t pivot, RankedLines lines, int32_t& i, int32_t& j,
                          int64_t& compared, int32_t& exchanged) {
  const uint32_t* ranks = lines.ranks;
  int32_t left_stops[kTailMax];
  int32_t right_stops[kTailMax];
  const int32_t left_count = NoteLeftStops(ranks, i, j - i + 1, pivot, left_stops);
  const int32_t right_count = NoteRightStops(ranks, j, j - i + 1, pivot, right_stops);
  // The places the last exchange filled: the scans stop there at the latest.
  int32_t filled_left = i - 1;
  int32_t filled_right = j + 1;
  for (int32_t k = 0;; ++k) {
    int32_t a = k < left_count && left_stops[k] < filled_right ? left_stops[k] : filled_right;
    int32_t b = k < right_count && right_stops[k] > filled_left ? right_stops[k] : filled_left;
    compared += (a - i + 1) + (j - b + 1);
    if (a > b) {
      i = a;
      j = b;
      return;
    }
    lines.Exchange(a, b);
    ++exchanged;
    i = a + 1;
    j = b - 1;
    if (i > j) return;
    filled_left = a;
    filled_right = b;
  }
}

// The pass over range; count(n) hears of its comparisons.
// REQUIRES: 0 <= range.left < range.right
template <class Count>
PassResult PartitionByRank(SortRange range, RankedLines lines, Count& count) {
  constexpr int32_t kBlock = 128;
  const int32_t left = range.left;
  const int32_t right = range.right;
  const uint32_t* ranks = lines.ranks;
  const uint32_t pivot = ranks[left + (right - left) / 2];
  // The step-by-step pass's scan positions, as they stand before its next round.
  int32_t i = left;
  int32_t j = right;
  // Positions i .. left_end - 1 and right_end + 1 .. j have been looked at; the stops among them
  // not yet exchanged are left_stops[left_next ..] and right_stops[right_next ..].
  int32_t left_end = left;
  int32_t right_end = right;
  int32_t left_stops[kBlock];
  int32_t right_stops[kBlock];
  int32_t left_next = 0;
  int32_t left_count = 0;
  int32_t right_next = 0;
  int32_t right_count = 0;
  int64_t counted = 0;
  int32_t exchanged = 0;
  for (;;) {
    if (left_next == left_count) {
      if (right_end - left_end + 1 < kBlock) break;
      left_next = 0;
      left_count = NoteLeftStops(ranks, left_end, kBlock, pivot, left_stops);
      left_end += kBlock;
    }
    if (right_next == right_count) {
      if (right_end - left_end + 1 < kBlock) break;
      right_next = 0;
      right_count = NoteRightStops(ranks, right_end, kBlock, pivot, right_stops);
      right_end -= kBlock;
    }
    int32_t pairs = std::min(left_count - left_next, right_count - right_next);
    for (int32_t k = 0; k < pairs; ++k) {
      lines.Exchange(left_stops[left_next + k], right_stops[right_next + k]);
    }
    exchanged += pairs;
    left_next += pairs;
    right_next += pairs;
    if (pairs > 0) {
      i = left_stops[left_next - 1] + 1;
      j = right_stops[right_next - 1] - 1;
    }
    // The step-by-step scans compare every position up to their next stops.
    int64_t certain = int64_t{(left_next < left_count ? left_stops[left_next] : left_end) - left} +
                      (right - (right_next < right_count ? right_stops[right_next] : right_end));
    count(certain - counted);
    counted = certain;
  }
  // Every position before i and after j has been compared once.
  int64_t compared = int64_t{i - left} + (right - j);
  if (i <= j && j - i < kTailMax) {
    PartitionTail(pivot, lines, i, j, compared, exchanged);
  } else {
    while (i <= j) {
      while (++compared, ranks[i] < pivot) ++i;
      while (++compared, ranks[j] > pivot) --j;
      if (i <= j) {
        lines.Exchange(i, j);
        ++exchanged;
        ++i;
        --j;
      }
    }
  }
  count(compared - counted);
  return {j, i, exchanged};
}

// The same pass, with the scans' stops found through tree, which must be exact over range and
// is kept so: a round costs O(log n) however far its scans travel, and the comparisons they make
// on the way are counted without being made.
// REQUIRES: 0 <= range.left < range.right
template <class Count>
PassResult PartitionByRankTree(SortRange range, RankedLines lines, RankTree& tree, Count& count) {
  const uint32_t* ranks = lines.ranks;
  const uint32_t pivot = ranks[range.left + (range.right - range.left) / 2];
  int32_t i = range.left;
  int32_t j = range.right;
  int32_t exchanged = 0;
  // The pivot stands in the part, and after each exchange what it put at b (not below the
  // pivot) lies ahead of the left scan and what it put at a behind the right one: every search
  // finds its stop.
  for (;;) {
    const int32_t a = tree.FirstAtLeast(ranks, i, range.right, pivot);
    const int32_t b = tree.LastAtMost(ranks, range.left, j, pivot);
    count(int64_t{a - i + 1} + (j - b + 1));
    if (a > b) {
      i = a;
      j = b;
      break;
    }
    ++exchanged;
    if (a < b) {
      const uint32_t at_a = ranks[a];
      const uint32_t at_b = ranks[b];
      lines.Exchange(a, b);
      tree.Changed(ranks, range, a, at_a);
      tree.Changed(ranks, range, b, at_b);
    }
    i = a + 1;
    j = b - 1;
    if (i > j) break;
  }
  return {j, i, exchanged};
}

}  // namespace velmora
