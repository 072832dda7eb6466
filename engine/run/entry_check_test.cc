#include "engine/run/entry_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/conversion_run.h"
#include "tests/support/recorded_progress.h"

namespace velmora {
namespace {

using testing::ConversionRun;
using testing::Cp932;
using testing::Lines;

const std::string kMark = Cp932("■");

struct LineCase {
  std::string line;
  bool rejected;
  std::string after;  // the line left in the dictionary, or the line logged when rejected
};

TEST(EntryCheckTest, RejectsNonEntriesAndPreparesHeadwords) {
  const std::string apple = Cp932("りんご");
  const LineCase cases[] = {
      {kMark + "apple : " + apple, false, kMark + "apple : " + apple},
      {"apple : " + apple, true, "apple : " + apple},
      {" " + kMark + "apple : " + apple, true, " " + kMark + "apple : " + apple},
      {"x" + kMark + "a : b", true, "x" + kMark + "a : b"},
      {kMark + "apple:" + apple, true, kMark + "apple:" + apple},
      {kMark + "apple", true, kMark + "apple"},
      {"", true, ""},
      {kMark + " : " + apple, false, kMark + " : " + apple},
      {kMark + "a : b : c", false, kMark + "a : b : c"},
      // ':' and '=' of the headword part are protected, the first of each only.
      {kMark + "a:b : x", false,
       kMark + "a\x01"
               "b : x"},
      {kMark + ":a : x", false,
       kMark + "\x01"
               "a : x"},
      {kMark + "a=b=c : x", false,
       kMark + "a\x02"
               "b=c : x"},
      {kMark + "a:b=c:d : x", false,
       kMark + "a\x01"
               "b\x02"
               "c:d : x"},
      {kMark + "a : b:c=d", false, kMark + "a : b:c=d"},
      // The first underscore rejects when a letter or digit stands on both sides of it.
      {kMark + "x_y : x", true, kMark + "x_y : x"},
      {kMark + "9_0 : x", true, kMark + "9_0 : x"},
      {kMark + "_xy : x", false, kMark + "_xy : x"},
      {kMark + "x_ : x", false, kMark + "x_ : x"},
      {kMark + "x-_y : x", false, kMark + "x-_y : x"},
      {kMark + "x-_y_z : x", false, kMark + "x-_y_z : x"},
      {kMark + "a : x_y", false, kMark + "a : x_y"},
      {kMark + "a:b_c : x", true,
       kMark + "a\x01"
               "b_c : x"},
      {kMark + "a=b:c_d : x", true,
       kMark + "a\x02"
               "b\x01"
               "c_d : x"},
      {kMark + "a~b_c : x", true, kMark + "a~b_c : x"},  // logged before the tilde rule
      {kMark + Cp932("ｱ_ｲ") + " : x", true, kMark + Cp932("ｱ_ｲ") + " : x"},
      {kMark + Cp932("ア") + "_b : x", true, kMark + Cp932("ア") + "_b : x"},   // 83 41: 'A'
      {kMark + Cp932("ァ") + "_b : x", false, kMark + Cp932("ァ") + "_b : x"},  // 83 40: '@'
      {kMark + "a" + Cp932("ダ") + "b : x", false, kMark + "a" + Cp932("ダ") + "b : x"},  // 83 5F
      // A space goes before the first tilde of the headword unless one is there.
      {kMark + "x~y : x", false, kMark + "x ~y : x"},
      {kMark + "x ~y : x", false, kMark + "x ~y : x"},
      {kMark + "~x : x", false, kMark + "~x : x"},
      {kMark + "a~b~c : x", false, kMark + "a ~b~c : x"},
      {kMark + "a:b~c : x", false,
       kMark + "a\x01"
               "b ~c : x"},
      {kMark + "a : b~c", false, kMark + "a : b~c"},
      {kMark + "a" + Cp932("ミ") + "b : x", false, kMark + "a" + Cp932("ミ") + "b : x"},  // 83 7E
      // Lines of sixteen bytes and more are looked at sixteen at a time: a character counts in
      // any of them up to the headword part's end, and not from the separator's ':' on.
      {kMark + "abcdefghijklm:n : " + apple, false,
       kMark +
           "abcdefghijklm\x01"
           "n : " +
           apple},
      {kMark + "abcdefghijklmnopqrstu~v : ", false, kMark + "abcdefghijklmnopqrstu ~v : "},
      {kMark + "abcdefghijk : a_b:c=d~e" + apple, false, kMark + "abcdefghijk : a_b:c=d~e" + apple},
      {kMark + "abcdefghijklmnopqrstuvwxy : ", false, kMark + "abcdefghijklmnopqrstuvwxy : "},
  };
  Lines dictionary;
  Lines expected_log;
  for (const LineCase& c : cases) {
    dictionary.push_back(c.line);
    if (c.rejected) expected_log.push_back(c.after);
  }
  ConversionRun run;
  Lines checked;
  run.Capture(Cp932("ソート中..."), &checked);
  run.Execute(dictionary);

  ASSERT_EQ(checked.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(checked[i], cases[i].rejected ? "" : cases[i].after)
        << i << ": " << ::testing::PrintToString(cases[i].line);
  }
  Lines log = run.LogLines();
  ASSERT_GT(log.size(), expected_log.size());
  EXPECT_EQ(Lines(log.begin(), log.begin() + expected_log.size()), expected_log);
  EXPECT_EQ(log[expected_log.size()], "");
  EXPECT_EQ(run.converter.ErrorCount, static_cast<int32_t>(expected_log.size()));
}

// What the check tells the sort of the keys' first bytes is what the lines hold once checked:
// rejected lines are empty, and a ':' or '=' that opens a headword is protected.
TEST(EntryCheckTest, CountsTheFirstByteOfEveryCheckedKey) {
  const std::vector<std::string> openings = {"a", "A", "z", ":",        "=",       "~",
                                             "_", " ", "9", "\x83\x41", "\xE0\x40"};
  Lines dictionary;
  for (int i = 0; i < 4 * 20000 + 123; ++i) {  // enough blocks for both threads
    if (i % 2000 == 7) {
      dictionary.push_back("not an entry " + std::to_string(i));
    } else if (i % 3001 == 5) {
      dictionary.push_back(kMark + "x_y : rejected");
    } else {
      std::string rest = i % 5 == 0 ? "b:c=d~e" : "word";
      dictionary.push_back(kMark + openings[i % openings.size()] + rest + " : " +
                           std::to_string(i));
    }
  }
  LineList DicLines, LogLines;
  for (const std::string& line : dictionary) DicLines.Add(line);
  int32_t ErrorCount = 0;
  testing::RecordedProgress recorded(DicLines.Count());
  FirstByteCounts counts = CheckEntries(DicLines, LogLines, ErrorCount, recorded.progress);
  ASSERT_LT(ErrorCount, kMaxErrors);

  std::vector<std::array<int32_t, 256>> expected((DicLines.Count() + 19999) / 20000);
  for (int32_t i = 0; i < DicLines.Count(); ++i) {
    std::string_view line = DicLines.Get(i);
    ++expected[i / 20000][line.empty() ? 0 : FoldByte(static_cast<uint8_t>(line[2]))];
  }
  EXPECT_EQ(counts.block_lines, 20000);
  EXPECT_TRUE(counts.blocks == expected);
}

// Lines whose index i has i % period == bad_at are not entries ("bad i"); the others are entries
// whose colon the check protects.
Lines BadLinesAmongEntries(int count, int period, int bad_at) {
  Lines lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back(i % period == bad_at ? "bad " + std::to_string(i)
                                         : kMark + "a:" + std::to_string(i) + " : x");
  }
  return lines;
}

// Lines 0, 2, 4, ... are not entries.
Lines AlternatingBadAndGood(int count) { return BadLinesAmongEntries(count, 2, 0); }

TEST(EntryCheckTest, StopsAtTheHundredthRejectionLeavingLaterLinesAsLoaded) {
  const Lines dictionary = AlternatingBadAndGood(250);  // the 100th bad line is line 198
  ConversionRun run;
  run.Execute(dictionary);

  EXPECT_EQ(run.converter.ErrorCount, 100);
  Lines lines = run.DicLines();
  ASSERT_EQ(lines.size(), dictionary.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string expected = i > 198      ? dictionary[i]
                           : i % 2 == 0 ? ""
                                        : kMark + "a\x01" + std::to_string(i) + " : x";
    EXPECT_EQ(lines[i], expected) << i;
  }
  Lines log = run.LogLines();
  ASSERT_EQ(log.size(), 102u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(log[k], "bad " + std::to_string(2 * k));
  // The phase still closes with a full bar and its pause before the run ends.
  std::vector<int> progress = run.ProgressDuring(Cp932("データチェック中..."));
  EXPECT_EQ(progress, (std::vector<int>{0, 0, 100}));
  EXPECT_TRUE(run.host.CallsStartingWith("status " + Cp932("ソート中...")).empty());
}

TEST(EntryCheckTest, NinetyNineRejectionsGoOnToTheSort) {
  ConversionRun run;
  run.Execute(AlternatingBadAndGood(198));  // 99 bad, 99 good
  EXPECT_EQ(run.converter.ErrorCount, 99);
  EXPECT_EQ(run.host.CallsStartingWith("status " + Cp932("ソート中...")).size(), 1u);
  Lines log = run.LogLines();
  ASSERT_EQ(log.size(), 99u + 4u);  // rejected, empty, errors, items, time
  EXPECT_EQ(log[99], "");
  EXPECT_EQ(log[100], "99" + Cp932("個のエラーになりそうなデータを削除しました"));
  EXPECT_EQ(run.converter.WrittenCount, 99);
}

// Enough lines that they are examined in blocks on two threads; one bad line in every thousand.
Lines SparseBadLines(int count) { return BadLinesAmongEntries(count, 1000, 500); }

TEST(EntryCheckTest, LargeDictionaryStopsAtTheHundredthRejectionAsOneSweepWould) {
  const int count = 150000;
  const Lines dictionary = SparseBadLines(count);  // the 100th bad line is line 99500
  ConversionRun run;
  run.Execute(dictionary);

  EXPECT_EQ(run.converter.ErrorCount, 100);
  Lines lines = run.DicLines();
  ASSERT_EQ(lines.size(), dictionary.size());
  for (int i = 0; i < count; ++i) {
    std::string expected = i > 99500         ? dictionary[i]
                           : i % 1000 == 500 ? ""
                                             : kMark + "a\x01" + std::to_string(i) + " : x";
    ASSERT_EQ(lines[i], expected) << i;
  }
  Lines log = run.LogLines();
  ASSERT_EQ(log.size(), 102u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(log[k], "bad " + std::to_string(1000 * k + 500));
  // Progress only up to the block that holds the 100th rejection, as a single sweep shows it.
  std::vector<int> expected_progress{0};
  for (int i = 0; i <= 99500; i += 20000)
    expected_progress.push_back(int(int64_t{i} * 100 / (count - 1)));
  expected_progress.push_back(100);
  EXPECT_EQ(run.ProgressDuring(Cp932("データチェック中...")), expected_progress);
}

TEST(EntryCheckTest, LargeDictionaryWithNinetyNineRejectionsIsCheckedToTheEnd) {
  const int count = 99000;  // bad lines 500, 1500, ..., 98500
  ConversionRun run;
  Lines checked;
  run.Capture(Cp932("ソート中..."), &checked);
  run.Execute(SparseBadLines(count));
  EXPECT_EQ(run.converter.ErrorCount, 99);
  ASSERT_EQ(checked.size(), size_t{count});
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(checked[i], i % 1000 == 500 ? "" : kMark + "a\x01" + std::to_string(i) + " : x") << i;
  }
}

}  // namespace
}  // namespace velmora
