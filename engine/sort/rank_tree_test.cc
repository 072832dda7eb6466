#include "engine/sort/rank_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

int32_t PlainFirstAtLeast(const std::vector<uint32_t>& ranks, int32_t from, uint32_t v) {
  while (ranks[from] < v) ++from;
  return from;
}

int32_t PlainLastAtMost(const std::vector<uint32_t>& ranks, int32_t from, uint32_t v) {
  while (ranks[from] > v) --from;
  return from;
}

// Asks the tree for stops from many places in part, each for a value that some rank ahead of
// the place (or behind it) reaches, as a partitioning pass does, and checks the answers.
void ExpectStopsFound(const RankTree& tree, const std::vector<uint32_t>& ranks, SortRange part,
                      std::mt19937& random, const std::string& name) {
  std::uniform_int_distribution<int32_t> place(part.left, part.right);
  for (int query = 0; query < 300; ++query) {
    const int32_t from = place(random);
    const uint32_t ahead = ranks[std::uniform_int_distribution<int32_t>(from, part.right)(random)];
    ASSERT_EQ(tree.FirstAtLeast(ranks.data(), from, part.right, ahead),
              PlainFirstAtLeast(ranks, from, ahead))
        << name << ", from " << from << " for " << ahead;
    const uint32_t behind = ranks[std::uniform_int_distribution<int32_t>(part.left, from)(random)];
    ASSERT_EQ(tree.LastAtMost(ranks.data(), part.left, from, behind),
              PlainLastAtMost(ranks, from, behind))
        << name << ", down from " << from << " for " << behind;
  }
}

// Sizes about the edges of one, two and three levels; parts that fill the positions or lie
// inside them at places that do not begin or end a group; ranks few and many.
TEST(RankTreeTest, FindsEveryStopOfAPartWhatEverChangesBesideIt) {
  std::mt19937 random(7);
  for (int32_t size : {2, 15, 16, 17, 255, 256, 257, 4095, 4097, 70000}) {
    for (uint32_t distinct : {2u, 100u, 1u << 30}) {
      std::vector<uint32_t> ranks(size);
      for (uint32_t& rank : ranks) rank = random() % distinct;
      const std::string name = std::to_string(size) + " ranks of " + std::to_string(distinct);
      RankTree tree(size);
      const SortRange whole{0, size - 1};
      tree.Refresh(ranks.data(), whole);
      ExpectStopsFound(tree, ranks, whole, random, name + ", whole");
      if (size < 4) continue;

      // A pass's exchanges inside a part keep the tree exact over it, while the positions
      // beside it change unseen, as another thread or another part would change them.
      const SortRange part{size / 5 + 3, size - size / 7 - 2};
      tree.Refresh(ranks.data(), part);
      std::uniform_int_distribution<int32_t> inside(part.left, part.right);
      for (int exchange = 0; exchange < 200; ++exchange) {
        const int32_t a = inside(random);
        const int32_t b = inside(random);
        const uint32_t at_a = ranks[a];
        const uint32_t at_b = ranks[b];
        std::swap(ranks[a], ranks[b]);
        tree.Changed(ranks.data(), part, a, at_a);
        tree.Changed(ranks.data(), part, b, at_b);
        ranks[random() % part.left] = random() % distinct;
        ranks[part.right + 1 + random() % (size - 1 - part.right)] = random() % distinct;
      }
      ExpectStopsFound(tree, ranks, part, random, name + ", inner part");

      // Its two parts after a pass stay exact, however the other one changes.
      const SortRange kept{part.left, part.left + (part.right - part.left) / 3};
      for (int32_t k = kept.right + 1; k <= part.right; ++k) ranks[k] = random() % distinct;
      ExpectStopsFound(tree, ranks, kept, random, name + ", left part");
    }
  }
}

}  // namespace
}  // namespace velmora
