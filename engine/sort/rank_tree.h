// RankTree: a summary of an array of ranks that tells a partitioning pass where its scans stop
// without looking at every rank on the way.
//
// A pass over ranks stops its left scan at the first rank not below the pivot's and its right
// scan at the last one not above it (rank_partition.h). On some orders the scans travel most of a
// part between two exchanges, pass after pass, and the sort takes quadratic time. The tree holds,
// for every sixteen ranks, every 256, and so on, their largest and smallest: a scan climbs from
// where it stands until a group holds a stop, and descends into it, looking at sixteen entries a
// step (rank_lanes.h). A stop is found in O(log n), wherever it lies.
//
// Exactness. The tree is kept for the part a thread is sorting: Refresh(part) makes it exact over
// a part (a node that covers only positions of the part holds their largest and smallest; one
// that covers some holds at least their largest and at most their smallest), and Changed keeps it
// so after each exchange. The parts of a pass stay exact when the pass changes nothing outside
// them, however the positions beside them change later: a search never trusts a node beyond the
// stop it is sure to find. Only positions of the part are read, so another thread may work on
// the positions beside it meanwhile. One tree belongs to one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sort/quicksort.h"

namespace velmora {

class RankTree {
 public:
  // A tree for positions 0 .. count - 1, exact over none of them.
  explicit RankTree(int32_t count);

  // Makes the tree exact over part.
  void Refresh(const uint32_t* ranks, SortRange part);

  // Keeps the tree exact over part after ranks[position] changed from `before`.
  // REQUIRES: position in part
  void Changed(const uint32_t* ranks, SortRange part, int32_t position, uint32_t before);

  // The first position from `from` on whose rank is not below v.
  // REQUIRES: the tree is exact over a part that holds from .. last, and such a rank stands there.
  int32_t FirstAtLeast(const uint32_t* ranks, int32_t from, int32_t last, uint32_t v) const;

  // The last position from `from` down whose rank is not above v.
  // REQUIRES: the tree is exact over a part that holds first .. from, and such a rank stands there.
  int32_t LastAtMost(const uint32_t* ranks, int32_t first, int32_t from, uint32_t v) const;

 private:
  template <class Lanes>
  friend struct RankTreeSteps;

  // Entry e of a level covers the entries e * 16 .. e * 16 + 15 of the level below; below the
  // first level lie the ranks themselves. The last level has at most sixteen entries.
  struct Level {
    int32_t size = 0;
    std::vector<uint32_t> largest;
    std::vector<uint32_t> smallest;
  };

  int32_t count_;
  std::vector<Level> levels_;
};

}  // namespace velmora
