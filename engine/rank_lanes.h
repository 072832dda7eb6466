// Sixteen ranks at a time: the steps of the rank summary tree (rank_tree.h).
//
// A group is sixteen consecutive entries of an array of ranks (or of a level of the tree), and
// `lanes` says which of them count: bit k for entry k. Only those entries are read, so a group may
// run past the end of its array as long as the lanes that do not exist are left out. Each function
// is one step on processors with AVX-512BW (wide_blocks.h) and a plain loop elsewhere.
#pragma once

#include <cstdint>

namespace velmora {

inline constexpr int kRankLanes = 16;

// The first lane among `lanes` whose entry is not below v, or -1.
int FirstLaneAtLeast(const uint32_t* group, uint32_t lanes, uint32_t v);

// The last lane among `lanes` whose entry is not above v, or -1.
int LastLaneAtMost(const uint32_t* group, uint32_t lanes, uint32_t v);

// The largest and the smallest entry among `lanes`. REQUIRES: lanes != 0
uint32_t LaneMax(const uint32_t* group, uint32_t lanes);
uint32_t LaneMin(const uint32_t* group, uint32_t lanes);

// The lanes from `first` to `last`, both included. REQUIRES: 0 <= first, last < 16
inline uint32_t LanesFromTo(int first, int last) {
  return first > last ? 0u : ((0xFFFFu >> (15 - last)) & (0xFFFFu << first));
}

}  // namespace velmora
