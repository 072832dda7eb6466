// The partition-exchange sort that decides the order of lines with equal keys.
//
// The sort is not stable: where lines with equal keys end up is fixed by this exact sequence of
// comparisons and exchanges, so the sequence is part of what a conversion writes. compare(x, p) is
// always called with a position and the pivot's current position, and the pivot is followed when
// an exchange moves it. The two parts left by a partitioning pass are disjoint and each is sorted
// by the same procedure, so the order in which they are taken up does not change the result; the
// larger part waits on an explicit stack, which bounds the stack at about log2(n) entries and
// keeps any input from exhausting the call stack.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

struct SortRange {
  int32_t left;
  int32_t right;
};

// Whether a part may be sorted by another thread than the one that made it (parallel_quicksort.h).
inline bool MayMoveToOtherThread(const SortRange&) { return true; }

// One partitioning pass over left..right. Returns the two parts it leaves: the left part is
// left..j, the right part i..right; a part with fewer than two elements needs no more sorting.
// REQUIRES: 0 <= left < right
template <class Compare, class Exchange>
std::pair<SortRange, SortRange> Partition(SortRange range, Compare& compare, Exchange& exchange) {
  int32_t i = range.left;
  int32_t j = range.right;
  int32_t p = range.left + (range.right - range.left) / 2;
  do {
    while (compare(i, p) < 0) ++i;
    while (compare(j, p) > 0) --j;
    if (i <= j) {
      exchange(i, j);
      if (p == i) {
        p = j;
      } else if (p == j) {
        p = i;
      }
      ++i;
      --j;
    }
  } while (i <= j);
  return {SortRange{range.left, j}, SortRange{i, range.right}};
}

// Sorts range completely, taking each part through partition(part), a pass that leaves the parts
// as Partition does. give_away(part) may take a part and sort it elsewhere (another thread); it
// returns whether it took it. It is offered the larger of two parts first, which would wait for
// later, and else the smaller, which leaves this thread the larger. A Part is a SortRange, or
// anything with the same `left` and `right` that a pass wants to hand on to the passes over its
// parts.
template <class Part, class PartitionPass, class GiveAway>
void SortParts(Part range, PartitionPass& partition, GiveAway&& give_away) {
  std::vector<Part> waiting;
  if (range.left < range.right) waiting.push_back(range);
  while (!waiting.empty()) {
    Part current = waiting.back();
    waiting.pop_back();
    while (current.left < current.right) {
      auto [left_part, right_part] = partition(current);
      bool left_open = left_part.left < left_part.right;
      bool right_open = right_part.left < right_part.right;
      if (left_open && right_open) {
        bool left_larger = left_part.right - left_part.left > right_part.right - right_part.left;
        Part larger = left_larger ? left_part : right_part;
        Part smaller = left_larger ? right_part : left_part;
        if (give_away(larger)) {
          current = smaller;
        } else if (give_away(smaller)) {
          current = larger;
        } else {
          waiting.push_back(larger);
          current = smaller;
        }
      } else if (left_open) {
        current = left_part;
      } else if (right_open) {
        current = right_part;
      } else {
        break;
      }
    }
  }
}

}  // namespace velmora
