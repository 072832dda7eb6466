/*
 * RankTree summarises an array of ranks, which each call passes in, by levels of per-group largest
 * and smallest values. Level 0 holds one entry per sixteen ranks, and each higher level holds one
 * entry per sixteen entries of the level below, up to a level of at most sixteen. Refresh
 * recomputes the summaries over a part from the bottom up, and Changed updates them after one
 * position changes, stopping at the first level that stays the same. FirstAtLeast and LastAtMost
 * check the starting group and then climb through later or earlier groups. Once a summary shows a
 * match, they descend to the exact position.
 */
#include "engine/rank_tree.h"

#include <algorithm>
#include <cassert>

#include "engine/rank_lanes.h"

namespace velmora {
namespace {

// Shifting a position right by 4 gives its group index.
constexpr int kShift = 4;  // sixteen entries a group
constexpr int32_t kLanes = kRankLanes;

// The lanes of the group that begins at `base` whose places lie in first .. last.
uint32_t LanesWithin(int32_t base, int32_t first, int32_t last) {
  // For the group based at 32, places 40 .. 100 give lanes 8 .. 15, and 20 .. 35 give lanes 0 ..
  // 3.
  return LanesFromTo(static_cast<int>(std::max(first - base, 0)), static_cast<int>(std::min(last - base, kLanes - 1)));
}

// Padding to a multiple of 16 means a group read at e * 16 stays inside the vector; a size of 5
// rounds up to 16.
size_t RoundedUp(int32_t size) { return static_cast<size_t>((size + kLanes - 1) / kLanes * kLanes); }

}  // namespace

RankTree::RankTree(int32_t count) : count_(count) {
  // For 1000 ranks, level 0 gets 63 entries and level 1 gets 4, and the loop stops there.
  int32_t size = (count + kLanes - 1) / kLanes;
  for (;;) {
    // Entries no Refresh has reached claim nothing: no rank above 0, none below the largest.
    levels_.push_back(Level{size, std::vector<uint32_t>(RoundedUp(size), 0),
                            std::vector<uint32_t>(RoundedUp(size), 0xFFFFFFFF)});
    if (size <= kLanes) break;
    size = (size + kLanes - 1) / kLanes;
  }
}

uint32_t RankTree::LanesBelow(int32_t e, int32_t count_below) {
  // These are the lanes of group e that exist in a level of count_below entries: with 63 entries,
  // group 3 covers lanes 0 .. 14.
  return LanesWithin(e * kLanes, 0, count_below - 1);
}

// Recount returns whether entry e changed, and callers stop climbing when it did not.
bool RankTree::Recount(const uint32_t* ranks, int k, int32_t e, uint32_t lanes) {
  const uint32_t* largest_below = k == 0 ? ranks + e * kLanes : levels_[k - 1].largest.data() + e * kLanes;
  const uint32_t* smallest_below = k == 0 ? ranks + e * kLanes : levels_[k - 1].smallest.data() + e * kLanes;
  const uint32_t largest = LaneMax(largest_below, lanes);
  const uint32_t smallest = LaneMin(smallest_below, lanes);
  Level& level = levels_[k];
  if (level.largest[e] == largest && level.smallest[e] == smallest) return false;
  level.largest[e] = largest;
  level.smallest[e] = smallest;
  return true;
}

void RankTree::Refresh(const uint32_t* ranks, SortRange part) {
  int32_t first = part.left >> kShift;
  int32_t last = part.right >> kShift;
  // Level 0 counts only ranks inside the part. Higher levels take every existing entry of the
  // groups the part spans, so part 20 .. 40 touches level-0 entries 1 .. 2 and then level-1 entry
  // 0.
  for (int32_t e = first; e <= last; ++e) Recount(ranks, 0, e, LanesWithin(e * kLanes, part.left, part.right));
  for (int k = 1; k < static_cast<int>(levels_.size()); ++k) {
    first >>= kShift;
    last >>= kShift;
    for (int32_t e = first; e <= last; ++e) Recount(ranks, k, e, LanesBelow(e, levels_[k - 1].size));
  }
}

void RankTree::Changed(const uint32_t* ranks, SortRange part, int32_t position) {
  assert(part.left <= position && position <= part.right);
  int32_t e = position >> kShift;
  if (!Recount(ranks, 0, e, LanesWithin(e * kLanes, part.left, part.right))) return;
  for (int k = 1; k < static_cast<int>(levels_.size()); ++k) {
    e >>= kShift;
    if (!Recount(ranks, k, e, LanesBelow(e, levels_[k - 1].size))) return;
  }
}

// The result is the first position in from .. last whose rank is at least v. The asserts require
// such a position; the climb itself is not bounded by last.
int32_t RankTree::FirstAtLeast(const uint32_t* ranks, int32_t from, int32_t last, uint32_t v) const {
  assert(0 <= from && from <= last && last < count_);
  int32_t e = from >> kShift;
  int lane = FirstLaneAtLeast(ranks + e * kLanes, LanesWithin(e * kLanes, from, last), v);
  if (lane >= 0) return e * kLanes + lane;
  // Climb: the entries after e in its group, then after its group in the group above, ...
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
    const Level& level = levels_[k];
    const int32_t group = e >> kShift;
    // These are the entries after e within its group at this level; when e is the group's last,
    // the result is 0 and the search climbs.
    const uint32_t later = LanesWithin(group * kLanes, e + 1, level.size - 1);
    if (later != 0) {
      lane = FirstLaneAtLeast(level.largest.data() + group * kLanes, later, v);
      if (lane >= 0) return Descend(ranks, k, group * kLanes + lane, last, v);
    }
    // The group's index is its entry's index one level up.
    e = group;
  }
  assert(false && "no stop where one must be");
  return last;
}

// At each level this takes the first child whose largest rank reaches v, ending at a level-0 entry
// whose ranks are scanned no further than last.
int32_t RankTree::Descend(const uint32_t* ranks, int k, int32_t e, int32_t last, uint32_t v) const {
  // The first entry below that holds such a rank is the one that holds the first: every entry
  // before it lies between `from` and the first stop, inside the part, and is exact.
  for (; k > 0; --k) {
    const Level& below = levels_[k - 1];
    const int lane = FirstLaneAtLeast(below.largest.data() + e * kLanes, LanesBelow(e, below.size), v);
    assert(lane >= 0);
    e = e * kLanes + lane;
  }
  assert(e * kLanes <= last);
  const int lane = FirstLaneAtLeast(ranks + e * kLanes, LanesWithin(e * kLanes, e * kLanes, last), v);
  assert(lane >= 0);
  return e * kLanes + lane;
}

// This mirrors FirstAtLeast, using the smallest values and moving toward earlier positions: the
// result is the last position in first .. from with a rank of at most v.
int32_t RankTree::LastAtMost(const uint32_t* ranks, int32_t first, int32_t from, uint32_t v) const {
  assert(0 <= first && first <= from && from < count_);
  int32_t e = from >> kShift;
  int lane = LastLaneAtMost(ranks + e * kLanes, LanesWithin(e * kLanes, first, from), v);
  if (lane >= 0) return e * kLanes + lane;
  for (int k = 0; k < static_cast<int>(levels_.size()); ++k) {
    const Level& level = levels_[k];
    const int32_t group = e >> kShift;
    // When e is the first entry of its group, e - 1 lies below the base and no lanes are chosen.
    const uint32_t earlier = LanesWithin(group * kLanes, group * kLanes, e - 1);
    if (earlier != 0) {
      lane = LastLaneAtMost(level.smallest.data() + group * kLanes, earlier, v);
      if (lane >= 0) return DescendDown(ranks, k, group * kLanes + lane, first, v);
    }
    e = group;
  }
  assert(false && "no stop where one must be");
  return first;
}

int32_t RankTree::DescendDown(const uint32_t* ranks, int k, int32_t e, int32_t first, uint32_t v) const {
  for (; k > 0; --k) {
    const Level& below = levels_[k - 1];
    const int lane = LastLaneAtMost(below.smallest.data() + e * kLanes, LanesBelow(e, below.size), v);
    assert(lane >= 0);
    e = e * kLanes + lane;
  }
  // The final scan runs from first, or from the group's start, to the group's end.
  const int lane = LastLaneAtMost(ranks + e * kLanes, LanesWithin(e * kLanes, first, e * kLanes + kLanes - 1), v);
  assert(lane >= 0);
  return e * kLanes + lane;
}

}  // namespace velmora
