// Orders in which a dictionary's lines may reach the headword sort, as permutations: element k of
// an order is the place, in sorted order, of the line that stands k-th in the file.
//
// Each is one that a user meets (a sorted file written twice, two sorted files joined, an organ
// pipe) or the worst a partition-exchange sort with a middle pivot can meet (QuicksortAdversary).
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::testing {

// 0, 2, 4, ... rising, then ..., 5, 3, 1 falling back.
std::vector<int32_t> OrganPipeOrder(int32_t n);

// An order of n distinct keys that makes the partition-exchange sort with a middle pivot take
// about n * n / 2 comparisons. Built after M. D. McIlroy's adversary ("A Killer Adversary for
// Quicksort", 1999): the sort is run on keys not yet decided, and each partitioning pass's pivot
// is decided, when the pass begins, to be the smallest key of its part; the file order is what
// those decisions make of the starting positions. With such a pivot a pass moves only the pivot
// to the front of its part, and its right scan travels half the part to find it.
std::vector<int32_t> QuicksortAdversaryOrder(int32_t n);

}  // namespace velmora::testing
