#include "engine/sort/key_ranks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/rules/headword_key.h"
#include "engine/text/bytes.h"

namespace velmora {
namespace {

int Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Ranks the lines and checks, for the pairs that `pairs` picks, that comparing ranks answers as
// comparing keys does.
void ExpectRanksOrderLikeKeys(const std::vector<std::string>& lines, bool keys_known,
                              const std::vector<std::pair<size_t, size_t>>& pairs,
                              const FirstByteCounts* counts = nullptr) {
  LineList list;
  for (const std::string& line : lines) list.Add(line);
  LineList::Slot* slots = list.Slots();
  if (keys_known) {
    for (size_t i = 0; i < lines.size(); ++i)
      slots[i].cached = static_cast<uint32_t>(HeadwordKey(lines[i]).size());
  }
  LargeArray<uint32_t> ranks = RankHeadwordKeys(slots, list.Count(), counts);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(slots[i].cached, LineList::kStale);
  for (auto [i, j] : pairs) {
    ASSERT_EQ(Sign(int64_t{ranks[i]} - int64_t{ranks[j]}),
              Sign(CompareFolded(HeadwordKey(lines[i]), HeadwordKey(lines[j]))))
        << ::testing::PrintToString(lines[i]) << " and " << ::testing::PrintToString(lines[j]);
  }
}

std::vector<std::pair<size_t, size_t>> AllPairs(size_t n) {
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) pairs.emplace_back(i, j);
  }
  return pairs;
}

TEST(KeyRanksTest, OrderEqualKeysAndPrefixesLikeTheKeys) {
  const std::string mark = "\x81\xA1";
  std::string long_key(3000, 'q');
  std::vector<std::string> lines = {
      "",  // no key at all
      mark + " : empty headword",
      mark + "a : 1",
      mark + "A : 2",
      mark + "a b : 3",
      mark + "ab : 4",
      mark + "abcdefgh : 5",
      mark + "ABCDEFGH : 6",
      mark + "abcdefghi : 7",  // a first byte and a chunk, and one more
      mark + "abcdefgh ij : 8",
      mark + "abcdefghij : 9",
      mark + "abcdefg : 9a",
      mark + "ABCDEFG : 9b",  // keys one byte short of filling chunks
      mark + "abcdefghijklmno : 9c",
      mark + "ABCDEFGHIJKLMNO : 9d",
      mark + "abcdefghijklmno  : 9e",
      mark + "abcdefghabcdefghX : 10",
      mark + "abcdefghabcdefghx : 11",  // equal to the third chunk
      mark + "abcdefghabcdefgh : 12",
      mark + "ijklmnop1 : 12a",
      mark + "IJKLMNOP2 : 12b",  // a pair
      mark + long_key + " : 13",
      mark + long_key + " : 14",
      mark + long_key + "r : 15",  // many rounds
      mark +
          "a\x01"
          "b : 16",
      mark + "a_b : 17",
      mark + "\x88\x9F : 18",
      mark + "\xE0\x40 : 19",
      // Bytes above 0x80 whose low seven bits are letters do not fold; '@', '[', '`' and '{' sit
      // beside the letters.
      mark + "abcdefgh\xE1\xFA\xC1\xDA : 19a",
      mark + "ABCDEFGHabcdefgh : 19b",
      mark + "@[`{azAZ@[`{azAZ : 19c",
      mark + "@[`{AZaz@[`{AZaz : 19d",
      mark + "\x9F\xE1\xFAqrstuv : 19e",
      "no separator",
      mark + "z : 20",
  };
  for (bool keys_known : {false, true})
    ExpectRanksOrderLikeKeys(lines, keys_known, AllPairs(lines.size()));
  // A key that does not begin with the entry mark compares from its first byte.
  lines.push_back(" : 21");
  lines.push_back("b : 22");
  ExpectRanksOrderLikeKeys(lines, false, AllPairs(lines.size()));
}

// Counts of the keys' first bytes spare the ranking a look at them; counts that are wrong, in a
// bucket or in all, are not used.
TEST(KeyRanksTest, FirstByteCountsRightOrWrong) {
  const std::string mark = "\x81\xA1";
  const std::vector<std::string> lines = {mark + "b : 1",     "",
                                          mark + "a : 2",     mark + "A : 3",
                                          mark + "\x01x : 4", mark + "ab : 5",
                                          mark + " : 6",      mark + "b : 7"};
  FirstByteCounts right{3, {{}, {}, {}}};
  for (size_t i = 0; i < lines.size(); ++i) {
    ++right.blocks[i / 3][lines[i].empty() ? 0 : FoldByte(static_cast<uint8_t>(lines[i][2]))];
  }
  FirstByteCounts wrong_bucket = right;
  --wrong_bucket.blocks[0]['B'];
  ++wrong_bucket.blocks[0]['A'];
  FirstByteCounts wrong_total = right;
  ++wrong_total.blocks[2][0];
  FirstByteCounts wrong_blocks{4, right.blocks};
  FirstByteCounts negative = right;  // the right total, from a count below zero
  negative.blocks[1][0] -= 5;
  negative.blocks[1]['A'] += 5;
  for (const FirstByteCounts* counts :
       {&right, &wrong_bucket, &wrong_total, &wrong_blocks, &negative}) {
    ExpectRanksOrderLikeKeys(lines, true, AllPairs(lines.size()), counts);
  }
}

TEST(KeyRanksTest, RandomKeysOnTwoThreadsAndLargeBuckets) {
  // Keys over a small alphabet, so that many are equal or share long beginnings, and most begin
  // with the same letter, so that one bucket holds far more than a thread sorts through its spare.
  std::mt19937 random(7);
  const std::string alphabet = "aAbB c";
  std::vector<std::string> lines;
  for (int k = 0; k < 150000; ++k) {
    std::string headword(random() % 4 == 0 ? "b" : "a");
    size_t length = random() % 20;
    for (size_t n = 0; n < length; ++n) headword += alphabet[random() % alphabet.size()];
    lines.push_back("\x81\xA1" + headword + " : x");
  }
  // Every pair of neighbours in key order, where a rank that is one off shows, and random pairs.
  std::vector<size_t> order(lines.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return CompareFolded(HeadwordKey(lines[a]), HeadwordKey(lines[b])) < 0;
  });
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t k = 1; k < order.size(); ++k) pairs.emplace_back(order[k - 1], order[k]);
  for (int k = 0; k < 100000; ++k)
    pairs.emplace_back(random() % lines.size(), random() % lines.size());
  ExpectRanksOrderLikeKeys(lines, true, pairs);
}

}  // namespace
}  // namespace velmora
