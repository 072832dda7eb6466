#include "engine/run/headword_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <utility>

#include "engine/rules/headword_key.h"
#include "tests/generator/loaded_orders.h"
#include "tests/support/conversion_run.h"
#include "tests/support/plain_headword_sort.h"
#include "tests/support/plain_quicksort.h"

namespace velmora {
namespace {

using testing::ConversionRun;
using testing::Cp932;
using testing::Lines;

const std::string kMark = Cp932("■");
const std::string kSorting = Cp932("ソート中...");

// What the sort phase should leave: the checked lines sorted by the plain procedure, then the
// first 0x01 and 0x02 of each line turned back into ':' and '='.
Lines ExpectedAfterSort(const Lines& checked, int64_t* comparisons) {
  Lines lines = checked;
  std::vector<std::string> keys;
  for (const std::string& line : lines) keys.emplace_back(HeadwordKey(line));
  *comparisons = 0;
  auto compare = [&](int32_t i, int32_t j) {
    ++*comparisons;
    return CompareFolded(keys[i], keys[j]);
  };
  auto exchange = [&](int32_t i, int32_t j) {
    std::swap(lines[i], lines[j]);
    std::swap(keys[i], keys[j]);
  };
  if (lines.size() >= 2)
    testing::PlainQuickSort(0, static_cast<int32_t>(lines.size()) - 1, compare, exchange);
  for (std::string& line : lines) {
    if (size_t p = line.find('\x01'); p != std::string::npos) line[p] = ':';
    if (size_t q = line.find('\x02'); q != std::string::npos) line[q] = '=';
  }
  return lines;
}

// Runs the dictionary and checks the lines after the sort phase, and the number of comparisons
// it counted, against the plain procedure.
void ExpectSortedLikeThePlainProcedure(const Lines& dictionary, const std::string& name) {
  ConversionRun run;
  Lines checked;
  run.Capture(kSorting, &checked);
  run.Execute(dictionary);
  ASSERT_LT(run.converter.ErrorCount, 100) << name;
  int64_t comparisons = 0;
  EXPECT_EQ(run.DicLines(), ExpectedAfterSort(checked, &comparisons)) << name;
  EXPECT_EQ(int64_t{run.converter.SortTicks} * RunProgress::kComparisonsPerTick +
                run.converter.CompareCount,
            comparisons)
      << name;
}

// Entries with many equal keys: short headwords over a, A, b, B with some ':', '=' and spaces,
// long ones that agree in their first dozen letters up to case, identical lines, and lines that
// the check rejects (not entries, or an underscore between letters).
Lines RandomDictionary(uint32_t seed, int count, bool with_rejections) {
  std::mt19937 random(seed);
  const std::string letters = with_rejections ? "aAbB :=_" : "aAbB :=";
  Lines lines;
  for (int i = 0; i < count; ++i) {
    if (!lines.empty() && random() % 8 == 0) {
      lines.push_back(lines[random() % lines.size()]);
      continue;
    }
    if (with_rejections && random() % 20 == 0) {
      lines.push_back("not an entry " + std::to_string(i));
      continue;
    }
    std::string headword;
    if (random() % 3 == 0) {
      for (char c : std::string("longheadword"))
        headword += static_cast<char>(random() % 2 ? c : c - 0x20);
    }
    for (int k = random() % 4; k > 0; --k) headword += letters[random() % letters.size()];
    lines.push_back(kMark + headword + " : " + std::to_string(i));
  }
  return lines;
}

TEST(HeadwordSortTest, EqualKeysEndAsThePlainProcedureLeavesThem) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    ExpectSortedLikeThePlainProcedure(RandomDictionary(seed, 300, true),
                                      "seed " + std::to_string(seed));
  }
}

TEST(HeadwordSortTest, LargeDictionarySortedOnTwoThreadsEndsAsThePlainProcedureLeavesIt) {
  // Large enough for the sort, the check and the passes to share their work between two threads.
  ExpectSortedLikeThePlainProcedure(RandomDictionary(11, 120000, false), "two threads");
}

TEST(HeadwordSortTest, OrderedInputsEndAsThePlainProcedureLeavesThem) {
  // Line k gets the value keys[k]; equal values differ only in the case of the headword.
  auto dictionary = [](const std::vector<int>& keys) {
    Lines lines;
    for (size_t k = 0; k < keys.size(); ++k) {
      lines.push_back(kMark + (k % 2 ? "W" : "w") + std::to_string(100 + keys[k]) + " : " +
                      std::to_string(k));
    }
    return lines;
  };
  for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 13, 16, 31, 40}) {
    std::vector<int> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::vector<int> reversed(sorted.rbegin(), sorted.rend());
    std::vector<int> organ_pipe(n);
    for (int k = 0; k < n; ++k) organ_pipe[k] = std::min(k, n - 1 - k);
    std::vector<int> all_equal(n, 7);
    std::vector<int> two_values(n);
    for (int k = 0; k < n; ++k) two_values[k] = k % 3 == 0;
    const std::string size = " of " + std::to_string(n);
    ExpectSortedLikeThePlainProcedure(dictionary(sorted), "sorted" + size);
    ExpectSortedLikeThePlainProcedure(dictionary(reversed), "reversed" + size);
    ExpectSortedLikeThePlainProcedure(dictionary(organ_pipe), "organ pipe" + size);
    ExpectSortedLikeThePlainProcedure(dictionary(all_equal), "all equal" + size);
    ExpectSortedLikeThePlainProcedure(dictionary(two_values), "two values" + size);
  }
}

// Lines whose keys stand in a loaded order that drives the sort to its long passes; each line
// carries its number in front of fields that the removal passes take away.
Lines DictionaryInOrder(const std::vector<uint32_t>& keys) {
  Lines lines;
  for (size_t k = 0; k < keys.size(); ++k) {
    char headword[16];
    std::snprintf(headword, sizeof headword, "%c%07u", k % 2 ? 'W' : 'w', keys[k]);
    lines.push_back(kMark + headword + " : #" + std::to_string(k) + "#" +
                    Cp932("、【発音】x、【レベル】1◆注■・An example.") + " / x");
  }
  return lines;
}

// The numbers the lines carry, in the order they stand.
std::vector<int> LineNumbers(const Lines& lines) {
  std::vector<int> numbers;
  for (const std::string& line : lines) {
    if (size_t at = line.find('#'); at != std::string::npos)
      numbers.push_back(std::stoi(line.substr(at + 1)));
  }
  return numbers;
}

TEST(HeadwordSortTest, OrdersThatMakeLongPassesEndAsThePlainProcedureLeavesThem) {
  const int32_t n = 6000;  // the first passes take parts large enough for the rank tree
  std::vector<uint32_t> sorted(n);
  for (int32_t k = 0; k < n; ++k) sorted[k] = static_cast<uint32_t>(k / 2);  // pairs of equal keys
  auto by_order = [&](const std::vector<int32_t>& order) {
    std::vector<uint32_t> keys;
    for (int32_t place : order) keys.push_back(sorted[place]);
    return keys;
  };
  std::vector<uint32_t> twice(sorted.begin(), sorted.begin() + n / 2);
  twice.insert(twice.end(), twice.begin(), twice.end());
  std::vector<uint32_t> joined;
  for (int32_t k = 0; k < n; ++k)
    joined.push_back(static_cast<uint32_t>(k < n / 2 ? 2 * k : 2 * (k - n / 2) + 1));
  std::vector<uint32_t> few_moved = sorted;
  for (int32_t k = 0; k < 10; ++k) std::swap(few_moved[k * 577 % n], few_moved[(k * 1297 + 3) % n]);
  std::vector<uint32_t> adversary;
  for (int32_t place : testing::QuicksortAdversaryOrder(n))
    adversary.push_back(static_cast<uint32_t>(place));
  const std::pair<const char*, std::vector<uint32_t>> orders[] = {
      {"quicksort adversary", adversary},
      {"organ pipe", by_order(testing::OrganPipeOrder(n))},
      {"sorted twice", twice},
      {"two sorted files joined", joined},
      {"all keys equal", std::vector<uint32_t>(n, 5)},
      {"sorted, a few lines moved", few_moved},
  };
  for (const auto& [name, keys] : orders) {
    for (bool with_options : {false, true}) {
      const Lines dictionary = DictionaryInOrder(keys);
      ConversionRun run;
      if (with_options) run.request.options = RemovalOptions::All();
      Lines checked;
      run.Capture(kSorting, &checked);
      run.Execute(dictionary);
      int64_t comparisons = 0;
      const std::string label =
          std::string(name) + (with_options ? ", every option" : ", no option");
      EXPECT_EQ(LineNumbers(run.DicLines()), LineNumbers(ExpectedAfterSort(checked, &comparisons)))
          << label;
      EXPECT_EQ(int64_t{run.converter.SortTicks} * RunProgress::kComparisonsPerTick +
                    run.converter.CompareCount,
                comparisons)
          << label;
      if (with_options) {
        // The passes took every field after the number: the level field runs to the line's end.
        for (const std::string& line : run.DicLines())
          ASSERT_EQ(line.back(), '#') << label << ": " << line;
      }
    }
  }
}

TEST(HeadwordSortTest, PartitionPassesOnOneThreadRunTheSameProcedure) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const Lines lines = RandomDictionary(seed, 500, true);
    LineList list;
    for (const std::string& line : lines) list.Add(line);
    int64_t comparisons = 0;
    testing::SortLinesBy(list, [&](const LineList& sorted, int32_t i, int32_t j) {
      ++comparisons;
      return testing::CompareHeadwords(sorted, i, j);
    });
    int64_t plain_comparisons = 0;
    Lines plain = ExpectedAfterSort(lines, &plain_comparisons);
    EXPECT_EQ(testing::Content(list), plain) << seed;  // no protection bytes here to restore
    EXPECT_EQ(comparisons, plain_comparisons) << seed;
  }
}

TEST(HeadwordSortTest, KeysComeOutInOrderAndEveryEntryExactlyOnce) {
  const Lines dictionary = RandomDictionary(42, 20000, false);
  ConversionRun run;
  run.Execute(dictionary);
  ASSERT_EQ(run.converter.ErrorCount, 0);
  Lines written;
  std::string output = run.Output();
  for (size_t at = 0; at < output.size();) {
    size_t end = output.find("\r\n", at);
    written.push_back(output.substr(at, end - at));
    at = end + 2;
  }
  // The order is that of the keys as the check left them, with ':' and '=' protected.
  auto protected_key = [](const std::string& line) {
    std::string key(HeadwordKey(line));
    if (size_t p = key.find(':'); p != std::string::npos) key[p] = '\x01';
    if (size_t q = key.find('='); q != std::string::npos) key[q] = '\x02';
    return key;
  };
  for (size_t k = 1; k < written.size(); ++k) {
    ASSERT_LE(CompareFolded(protected_key(written[k - 1]), protected_key(written[k])), 0)
        << ::testing::PrintToString(written[k - 1]) << " before "
        << ::testing::PrintToString(written[k]);
  }
  Lines expected = dictionary;
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
}

TEST(HeadwordSortTest, KeyOrderAndRestoredCharacters) {
  ConversionRun run;
  run.Execute({
      kMark + "b : 1",
      kMark + "a_ : 2",
      kMark + "az : 3",
      kMark + "a b : 4",
      kMark + "a:b : 5",
      kMark + "a=b : 6",
      kMark + "apple pie : 7",
      kMark + "apple : 8",
      "not an entry",
      kMark + "Ab : 9",
      kMark + "a : 10",
      kMark + " : 11",
      kMark + "c : x\x01\x02\x01\x02",
  });
  EXPECT_EQ(run.DicLines(), (Lines{
                                "",                 // emptied lines first
                                kMark + " : 11",    // the empty headword
                                kMark + "a:b : 5",  // 0x01 and 0x02 sort below the space
                                kMark + "a=b : 6", kMark + "a : 10",
                                kMark + "a b : 4",  // the space below every letter
                                kMark + "Ab : 9",
                                kMark + "apple : 8",  // a key that begins another sorts first
                                kMark + "apple pie : 7", kMark + "az : 3",
                                kMark + "a_ : 2",  // the underscore after every letter
                                kMark + "b : 1",
                                kMark + "c : x:=\x01\x02",  // only the first of each is restored
                            }));
}

TEST(HeadwordSortTest, NoComparisonForFewerThanTwoLines) {
  ConversionRun run;
  run.Execute({kMark + "b : 1", kMark + "a : 2", kMark + "c : 3"});
  ASSERT_GT(run.converter.CompareCount, 0);
  for (const Lines& dictionary : {Lines{}, Lines{kMark + "b : 1"}}) {
    run.Execute(dictionary);
    EXPECT_EQ(run.converter.CompareCount, 0) << dictionary.size();
    EXPECT_EQ(run.converter.SortTicks, 0) << dictionary.size();
    EXPECT_EQ(run.DicLines(), dictionary);
  }
}

TEST(HeadwordSortTest, TickEstimate) {
  const struct {
    int32_t lines, ticks;
  } cases[] = {{0, 0},    {1, 0},      {2, 0},        {1002, 0},
               {1003, 1}, {10000, 13}, {100000, 166}, {1000000, 1993}};
  for (const auto& c : cases) EXPECT_EQ(EstimateSortTicks(c.lines), c.ticks) << c.lines;
}

// 3000 lines give an estimate of 3 ticks. Each partitioning pass of this input finds the largest
// value of its part at the pivot, so the sort needs about n * n / 2 comparisons, far beyond it.
TEST(HeadwordSortTest, BarStopsAtFullWhenTheSortOutrunsItsEstimate) {
  const int n = 3000;
  std::vector<int> value(n);
  std::vector<int> line_at(n);
  std::iota(line_at.begin(), line_at.end(), 0);
  for (int right = n - 1; right >= 1; --right) {
    value[line_at[right / 2]] = right;
    std::swap(line_at[right / 2], line_at[right]);
  }
  value[line_at[0]] = 0;
  Lines dictionary;
  for (int v : value) dictionary.push_back(kMark + std::to_string(10000 + v) + " : x");

  ConversionRun run;
  run.Execute(dictionary);
  ASSERT_EQ(run.converter.SortTickEstimate, 3);
  ASSERT_GT(run.converter.SortTicks, 100);
  // Ticks counted together show once, at the last one's value.
  const std::vector<int> shown = run.ProgressDuring(kSorting);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 0);  // from the phase text
  EXPECT_EQ(shown.back(), 100);
  for (size_t k = 1; k < shown.size(); ++k) {
    EXPECT_TRUE(shown[k] == 33 || shown[k] == 66 || shown[k] == 100) << shown[k];
    EXPECT_GE(shown[k], shown[k - 1]);
  }
  Lines sorted = dictionary;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(run.DicLines(), sorted);
}

}  // namespace
}  // namespace velmora
