#include "engine/sort/rank_tree.h"

#include <algorithm>
#include <cassert>

#include "engine/simd/rank_lanes.h"

namespace velmora {
namespace {

constexpr int kShift = 4;  // sixteen entries a group
constexpr int32_t kLanes = kRankLanes;

// The lanes of the group that begins at `base` whose places lie in first .. last.
uint32_t LanesWithin(int32_t base, int32_t first, int32_t last) {
  return LanesFromTo(std::max(first - base, 0), std::min(last - base, kLanes - 1));
}

// The lanes of the group below entry e that exist, count_below entries lying below.
uint32_t LanesBelow(int32_t e, int32_t count_below) {
  return LanesWithin(e * kLanes, 0, count_below - 1);
}

size_t RoundedUp(int32_t size) {
  return static_cast<size_t>((size + kLanes - 1) / kLanes * kLanes);
}

}  // namespace

// The tree's work, written once over the steps of either form of rank_lanes.h.
template <class Lanes>
struct RankTreeSteps {
  using Level = RankTree::Level;

  // The entries below entry e of level k: ranks, or the level below's largest or smallest.
  static const uint32_t* Below(const RankTree& tree, const uint32_t* ranks, int k, int32_t e,
                               bool largest) {
    if (k == 0) return ranks + e * kLanes;
    const Level& below = tree.levels_[k - 1];
    return (largest ? below.largest : below.smallest).data() + e * kLanes;
  }

  static void Refresh(RankTree& tree, const uint32_t* ranks, SortRange part) {
    int32_t first = part.left >> kShift;
    int32_t last = part.right >> kShift;
    for (int k = 0; k < static_cast<int>(tree.levels_.size()); ++k) {
      Level& level = tree.levels_[k];
      for (int32_t e = first; e <= last; ++e) {
        const uint32_t lanes = k == 0 ? LanesWithin(e * kLanes, part.left, part.right)
                                      : LanesBelow(e, tree.levels_[k - 1].size);
        level.largest[e] = Lanes::Largest(Below(tree, ranks, k, e, true), lanes);
        level.smallest[e] = Lanes::Smallest(Below(tree, ranks, k, e, false), lanes);
      }
      first >>= kShift;
      last >>= kShift;
    }
  }

  // Carries a change below from `before` to `now` up through the largest (or the smallest)
  // entries, as far as it changes them.
  template <bool kLargest>
  static void Follow(RankTree& tree, const uint32_t* ranks, SortRange part, int32_t position,
                     uint32_t before, uint32_t now) {
    int32_t e = position >> kShift;
    for (int k = 0; k < static_cast<int>(tree.levels_.size()); ++k) {
      std::vector<uint32_t>& entries =
          kLargest ? tree.levels_[k].largest : tree.levels_[k].smallest;
      const uint32_t held = entries[e];
      uint32_t next;
      if (kLargest ? now >= held : now <= held) {
        next = now;  // the new value is the entry's, or ties it
      } else if (before == held) {
        // What held the entry's value has given it up: the others below tell what is left.
        const uint32_t lanes = k == 0 ? LanesWithin(e * kLanes, part.left, part.right)
                                      : LanesBelow(e, tree.levels_[k - 1].size);
        const uint32_t* below = Below(tree, ranks, k, e, kLargest);
        next = kLargest ? Lanes::Largest(below, lanes) : Lanes::Smallest(below, lanes);
      } else {
        return;  // the entry's value stands elsewhere below it
      }
      if (next == held) return;
      entries[e] = next;
      before = held;
      now = next;
      e >>= kShift;
    }
  }

  static void Changed(RankTree& tree, const uint32_t* ranks, SortRange part, int32_t position,
                      uint32_t before) {
    Follow<true>(tree, ranks, part, position, before, ranks[position]);
    Follow<false>(tree, ranks, part, position, before, ranks[position]);
  }

  // A search for the first stop climbs through the entries after its place's, level by level,
  // until one holds a rank not below v, then descends into it. The first entry below that holds
  // one is the one that holds the first stop: every entry before it lies between `from` and that
  // stop, inside the part, and is exact.
  static int32_t FirstAtLeast(const RankTree& tree, const uint32_t* ranks, int32_t from,
                              int32_t last, uint32_t v) {
    int32_t e = from >> kShift;
    int lane = Lanes::FirstAtLeast(ranks + e * kLanes, LanesWithin(e * kLanes, from, last), v);
    if (lane >= 0) return e * kLanes + lane;
    int k = 0;
    for (;; ++k) {
      assert(k < static_cast<int>(tree.levels_.size()) && "no stop where one must be");
      const Level& level = tree.levels_[k];
      const int32_t group = e >> kShift;
      const uint32_t later = LanesWithin(group * kLanes, e + 1, level.size - 1);
      e = group;
      if (later == 0) continue;
      lane = Lanes::FirstAtLeast(level.largest.data() + group * kLanes, later, v);
      if (lane >= 0) break;
    }
    e = e * kLanes + lane;
    for (; k > 0; --k) {
      const Level& below = tree.levels_[k - 1];
      lane = Lanes::FirstAtLeast(below.largest.data() + e * kLanes, LanesBelow(e, below.size), v);
      assert(lane >= 0);
      e = e * kLanes + lane;
    }
    lane = Lanes::FirstAtLeast(ranks + e * kLanes, LanesWithin(e * kLanes, e * kLanes, last), v);
    assert(lane >= 0);
    return e * kLanes + lane;
  }

  // The same, downwards, through the smallest entries.
  static int32_t LastAtMost(const RankTree& tree, const uint32_t* ranks, int32_t first,
                            int32_t from, uint32_t v) {
    int32_t e = from >> kShift;
    int lane = Lanes::LastAtMost(ranks + e * kLanes, LanesWithin(e * kLanes, first, from), v);
    if (lane >= 0) return e * kLanes + lane;
    int k = 0;
    for (;; ++k) {
      assert(k < static_cast<int>(tree.levels_.size()) && "no stop where one must be");
      const Level& level = tree.levels_[k];
      const int32_t group = e >> kShift;
      const uint32_t earlier = LanesWithin(group * kLanes, group * kLanes, e - 1);
      e = group;
      if (earlier == 0) continue;
      lane = Lanes::LastAtMost(level.smallest.data() + group * kLanes, earlier, v);
      if (lane >= 0) break;
    }
    e = e * kLanes + lane;
    for (; k > 0; --k) {
      const Level& below = tree.levels_[k - 1];
      lane = Lanes::LastAtMost(below.smallest.data() + e * kLanes, LanesBelow(e, below.size), v);
      assert(lane >= 0);
      e = e * kLanes + lane;
    }
    lane = Lanes::LastAtMost(ranks + e * kLanes,
                             LanesWithin(e * kLanes, first, e * kLanes + kLanes - 1), v);
    assert(lane >= 0);
    return e * kLanes + lane;
  }
};

namespace {

#if defined(VELMORA_AVX512)
// The wide form's steps are inlined into these, compiled for the processor that has them.
using Wide = RankTreeSteps<WideRankLanes>;
VELMORA_AVX512_TARGET __attribute__((flatten)) void WideRefresh(RankTree& tree,
                                                                const uint32_t* ranks,
                                                                SortRange part) {
  Wide::Refresh(tree, ranks, part);
}
VELMORA_AVX512_TARGET __attribute__((flatten)) void WideChanged(RankTree& tree,
                                                                const uint32_t* ranks,
                                                                SortRange part, int32_t position,
                                                                uint32_t before) {
  Wide::Changed(tree, ranks, part, position, before);
}
VELMORA_AVX512_TARGET __attribute__((flatten)) int32_t WideFirstAtLeast(const RankTree& tree,
                                                                        const uint32_t* ranks,
                                                                        int32_t from, int32_t last,
                                                                        uint32_t v) {
  return Wide::FirstAtLeast(tree, ranks, from, last, v);
}
VELMORA_AVX512_TARGET __attribute__((flatten)) int32_t WideLastAtMost(const RankTree& tree,
                                                                      const uint32_t* ranks,
                                                                      int32_t first, int32_t from,
                                                                      uint32_t v) {
  return Wide::LastAtMost(tree, ranks, first, from, v);
}
#endif

using Plain = RankTreeSteps<PlainRankLanes>;

}  // namespace

RankTree::RankTree(int32_t count) : count_(count) {
  int32_t size = (count + kLanes - 1) / kLanes;
  for (;;) {
    // Entries no Refresh has reached claim nothing: no rank above 0, none below the largest.
    levels_.push_back(Level{size, std::vector<uint32_t>(RoundedUp(size), 0),
                            std::vector<uint32_t>(RoundedUp(size), 0xFFFFFFFF)});
    if (size <= kLanes) break;
    size = (size + kLanes - 1) / kLanes;
  }
}

void RankTree::Refresh(const uint32_t* ranks, SortRange part) {
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512) return WideRefresh(*this, ranks, part);
#endif
  Plain::Refresh(*this, ranks, part);
}

void RankTree::Changed(const uint32_t* ranks, SortRange part, int32_t position, uint32_t before) {
  assert(part.left <= position && position <= part.right);
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512)
    return WideChanged(*this, ranks, part, position, before);
#endif
  Plain::Changed(*this, ranks, part, position, before);
}

int32_t RankTree::FirstAtLeast(const uint32_t* ranks, int32_t from, int32_t last,
                               uint32_t v) const {
  assert(0 <= from && from <= last && last < count_);
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512) return WideFirstAtLeast(*this, ranks, from, last, v);
#endif
  return Plain::FirstAtLeast(*this, ranks, from, last, v);
}

int32_t RankTree::LastAtMost(const uint32_t* ranks, int32_t first, int32_t from, uint32_t v) const {
  assert(0 <= first && first <= from && from < count_);
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512) return WideLastAtMost(*this, ranks, first, from, v);
#endif
  return Plain::LastAtMost(*this, ranks, first, from, v);
}

}  // namespace velmora
