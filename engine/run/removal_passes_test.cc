#include "engine/run/removal_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/run/converter.h"
#include "engine/text/texts.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora {
namespace {

using testing::Cp932;

std::string Status(std::string_view text) { return "status " + std::string(text); }
const std::string kPause = "pause 100";

// The UTF-8 lines in code page 932, each followed by CR LF.
std::string Cp932Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Cp932(line) + "\r\n";
  return bytes;
}

std::vector<std::string> EntriesWithExample(const char* example, int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k)
    lines.push_back("■b" + std::to_string(10 + k) + " : b" + example);
  return lines;
}

class RemovalPassesRun : public ::testing::Test {
 protected:
  // Converts the lines with the options checked and returns the output file.
  std::string Convert(const std::vector<std::string>& lines,
                      const std::vector<RemovalOption>& checked) {
    testing::WriteFile(dir_.File("dic.txt"), Cp932Lines(lines));
    RunRequest request{dir_.File("dic.txt"), dir_.File("out.txt")};
    for (RemovalOption option : checked) request.options.Check(option);
    run_.Execute(request, host_);
    return testing::ReadFile(dir_.File("out.txt"));
  }

  // The status texts and pauses after the sort's up to the output phase's.
  std::vector<std::string> PassCalls() const {
    std::vector<std::string> calls;
    auto sorting = std::find(host_.calls.begin(), host_.calls.end(), Status(texts::kPhaseSorting));
    for (auto call = sorting; call != host_.calls.end(); ++call) {
      if (call == sorting) continue;
      if (call->starts_with("status ") || call->starts_with("pause ")) calls.push_back(*call);
      if (*call == Status(texts::kPhaseWriting)) break;
    }
    return calls;
  }

  testing::TempDir dir_;
  testing::RecordingHost host_;
  Converter run_;
};

TEST_F(RemovalPassesRun, CheckedPassesRunInTheirOrder) {
  std::vector<std::string> lines = {
      "■apple : "
      "リンゴ｛りんご｝、【発音】aepl、【＠】アップル【分節】ap・ple、【変化】apples、【レベル】1、"
      "◆注■・An "
      "apple a day."};
  std::vector<std::string> examples = EntriesWithExample("■・ex", 11);
  lines.insert(lines.end(), examples.begin(), examples.end());
  lines.push_back("■c : 【大学入試】");

  std::string output =
      Convert(lines, {RemovalOption::kReadings, RemovalOption::kPronunciation,
                      RemovalOption::kKanaPronunciation, RemovalOption::kSyllabification,
                      RemovalOption::kInflections, RemovalOption::kLevelMarks,
                      RemovalOption::kNotes, RemovalOption::kExamples});

  std::vector<std::string> expected_lines = {"■apple : リンゴ、"};
  std::vector<std::string> trimmed = EntriesWithExample("", 11);
  expected_lines.insert(expected_lines.end(), trimmed.begin(), trimmed.end());
  EXPECT_EQ(output, Cp932Lines(expected_lines));
  // clang-format off
  EXPECT_EQ(PassCalls(), std::vector<std::string>({
      Status(texts::kPhaseRestoring), kPause,
      Status(texts::kPhaseReadings), kPause,
      Status(texts::kPhasePronunciation), kPause,
      Status(texts::kPhaseKanaPronunciation), kPause,
      Status(texts::kPhaseSyllabification), kPause,
      Status(texts::kPhaseInflections), kPause,
      Status(texts::kPhaseLevelMarks), kPause,
      Status(texts::kPhaseNotes), kPause,
      Status(texts::kPhaseExamples), kPause,
      Status(texts::kPhaseEmptyEntries), Status(texts::kPhaseWriting),
  }));
  // clang-format on

  // "■c : " lost its whole translation to the level pass: emptied, counted and reported.
  EXPECT_EQ(run_.EmptyCount, 1);
  std::string empty_line = "1" + std::string(texts::kSummaryEmpty);
  std::string items_line = std::string(texts::kSummaryItems) + "12";
  std::string time_line =
      std::string(texts::kSummaryTime) + "0" + std::string(texts::kSummarySeconds);
  EXPECT_EQ(testing::ReadFile(dir_.File("out.LOG")),
            empty_line + "\r\n" + items_line + "\r\n" + time_line + "\r\n");
  EXPECT_EQ(host_.CallsStartingWith("message "),
            std::vector<std::string>{"message " + std::string(texts::kMessageDone) + "\n" +
                                     empty_line + "\n" + items_line + "\n" + time_line + "\n|" +
                                     std::string(texts::kCaptionDone)});
}

TEST_F(RemovalPassesRun, UncheckedOptionsAndExamplesWithoutSeparatorLeaveNoTrace) {
  std::vector<std::string> lines = {
      "■apple : "
      "リンゴ｛りんご｝、【発音】aepl、【＠】アップル、【分節】ap・ple、【変化】apples、◆注■・An "
      "apple a day."};
  // Ten lines could hold " / " by chance: no separator, so the example option changes nothing.
  std::vector<std::string> examples = EntriesWithExample(" / ex", 10);
  lines.insert(lines.end(), examples.begin(), examples.end());

  std::string output =
      Convert(lines, {RemovalOption::kPronunciation, RemovalOption::kSyllabification,
                      RemovalOption::kLevelMarks, RemovalOption::kExamples});

  std::vector<std::string> expected_lines = {
      "■apple : リンゴ｛りんご｝、【＠】アップル、【変化】apples、◆注■・An apple a day."};
  expected_lines.insert(expected_lines.end(), examples.begin(), examples.end());
  EXPECT_EQ(output, Cp932Lines(expected_lines));
  // clang-format off
  EXPECT_EQ(PassCalls(), std::vector<std::string>({
      Status(texts::kPhaseRestoring), kPause,
      Status(texts::kPhasePronunciation), kPause,
      Status(texts::kPhaseSyllabification), kPause,
      Status(texts::kPhaseLevelMarks), kPause,
      Status(texts::kPhaseEmptyEntries), Status(texts::kPhaseWriting),
  }));
  // clang-format on
  EXPECT_EQ(run_.EmptyCount, 0);
  EXPECT_EQ(testing::ReadFile(dir_.File("out.LOG")).find(texts::kSummaryEmpty), std::string::npos);
}

TEST_F(RemovalPassesRun, ExampleSeparatorFoundEarlyOrLateInALargeDictionary) {
  // The first 16384 lines decide the separator when they hold it; otherwise the lines after them
  // must, and the example pass runs on its own. Either way every line is cut at it.
  constexpr int kLines = 2 * 16384 + 100;
  for (int first_example : {100, 20000}) {
    std::vector<std::string> lines;
    std::string expected;
    char headword[16];
    for (int i = 0; i < kLines; ++i) {
      std::snprintf(headword, sizeof headword, "w%06d", i);
      std::string entry = "■" + std::string(headword) + " : ";
      if (i == 3) {
        lines.push_back(entry + "■・only an example");  // nothing is left of it
        continue;
      }
      bool example = i >= first_example && i < first_example + 20;
      lines.push_back(entry + "t" + (example ? "■・ex" : ""));
      expected += Cp932(entry + "t") + "\r\n";
    }
    host_ = testing::RecordingHost();

    // Compared whole: a printed difference of two 600 KB outputs would take long.
    EXPECT_TRUE(Convert(lines, {RemovalOption::kExamples}) == expected) << first_example;

    EXPECT_EQ(run_.ExampleSeparator, Cp932("■・")) << first_example;
    EXPECT_EQ(run_.EmptyCount, 1) << first_example;
    std::vector<std::string> statuses;
    for (const std::string& call : PassCalls()) {
      if (call.starts_with("status ")) statuses.push_back(call);
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{
                            Status(texts::kPhaseRestoring), Status(texts::kPhaseExamples),
                            Status(texts::kPhaseEmptyEntries), Status(texts::kPhaseWriting)}))
        << first_example;

    // While the sort's bar waits for the passes before it (from the sort's phase text, its bar at
    // 0 and its events, to the sort's first progress), the host handles its events after each
    // block but the first.
    auto sweep = std::find(host_.calls.begin(), host_.calls.end(), Status(texts::kPhaseSorting));
    ASSERT_GE(std::distance(sweep, host_.calls.end()), 3);
    sweep += 3;
    auto sort_progress = std::find_if(sweep, host_.calls.end(), [](const std::string& call) {
      return call.starts_with("progress ");
    });
    EXPECT_EQ(std::count(sweep, sort_progress, "events"), 2) << first_example;
  }
}

// The example separator as the lines of an output show it, read one after the other: " / " once
// more than ten lines hold it, else "■・" once more than ten other lines hold that.
std::string SeparatorShownBy(const std::string& output) {
  const std::string slash = Cp932(" / ");
  const std::string bullet = Cp932("■・");
  int slash_lines = 0;
  int bullet_lines = 0;
  for (size_t begin = 0, end; (end = output.find("\r\n", begin)) != std::string::npos;
       begin = end + 2) {
    std::string line = output.substr(begin, end - begin);
    if (line.find(slash) != std::string::npos) {
      if (++slash_lines > 10) return slash;
    } else if (line.find(bullet) != std::string::npos) {
      if (++bullet_lines > 10) return bullet;
    }
  }
  return "";
}

TEST_F(RemovalPassesRun, ExampleSeparatorIsTheOneTheSortedLinesShowAfterThePassesBeforeIt) {
  // The separator is settled by the lines that sort first, as the passes before the example pass
  // leave them. Lines with one key (here "b" and "B") may end in any order among themselves, which
  // the sort alone fixes: when both counts pass ten among them, that order decides.
  auto lines_with = [](const std::string& headword, int count, const std::string& translation) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k)
      lines.push_back("■" + headword + std::to_string(k) + " : " + translation);
    return lines;
  };
  auto joined = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
  };
  std::vector<std::string> one_key;  // six lines of each separator under one key
  for (int k = 0; k < 6; ++k) {
    one_key.push_back("■b : t" + std::to_string(k) + " / ex");
    one_key.push_back("■B : t" + std::to_string(k) + "■・ex");
  }
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<RemovalOption> before_examples;
  };
  const Case cases[] = {
      {"both counts pass ten under one key",
       joined({lines_with("a", 5, "t / ex"), lines_with("a5", 5, "t■・ex"), one_key,
               lines_with("c", 20, "t■・ex")}),
       {}},
      {"only one count passes ten under one key",
       joined({lines_with("a", 2, "t / ex"), lines_with("a5", 5, "t■・ex"), one_key,
               lines_with("c", 20, "t / ex")}),
       {}},
      {"the note pass takes the first lines' separator with their notes",
       joined({lines_with("a", 15, "t◆note / ex"), lines_with("c", 15, "t■・ex"),
               lines_with("d", 15, "t / ex")}),
       {RemovalOption::kNotes}},
  };
  for (const Case& c : cases) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
      std::vector<std::string> lines = c.lines;
      std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
      host_ = testing::RecordingHost();
      std::string before_examples = Convert(lines, c.before_examples);
      host_ = testing::RecordingHost();
      std::vector<RemovalOption> checked = c.before_examples;
      checked.push_back(RemovalOption::kExamples);
      Convert(lines, checked);
      EXPECT_EQ(run_.ExampleSeparator, SeparatorShownBy(before_examples))
          << c.name << ", seed " << seed;
    }
  }
}

TEST_F(RemovalPassesRun, ShuffledDictionaryEndsAsTheSameDictionaryInOrder) {
  // From a shuffled file the passes before the sort meet the lines in another order, and those
  // after it find them all over memory. The keys all differ, so both files sort alike; every
  // option is checked and each line holds a different mix of markers.
  const std::vector<std::string> fields = {
      "｛よみ｝",      "【発音】ab、", "【＠】アブ", "【分節】a・b、", "【変化】as | ed、",
      "【レベル】3、", "【大学入試】", "◆注意",      "■・an example",
  };
  std::vector<std::string> lines;
  char headword[16];
  for (int i = 0; i < 3 * 16384 + 77; ++i) {
    std::snprintf(headword, sizeof headword, "w%06d", i);
    std::string line = "■" + std::string(headword) + " : 訳";
    for (size_t f = 0; f < fields.size(); ++f) {
      if ((i >> f) % 3 == 0) line += fields[f];
    }
    lines.push_back(i % 97 == 0 ? "■" + std::string(headword) + " : " : line);
  }
  const std::initializer_list<RemovalOption> every_option = {RemovalOption::kReadings,
                                                             RemovalOption::kPronunciation,
                                                             RemovalOption::kKanaPronunciation,
                                                             RemovalOption::kSyllabification,
                                                             RemovalOption::kInflections,
                                                             RemovalOption::kLevelMarks,
                                                             RemovalOption::kNotes,
                                                             RemovalOption::kExamples};
  const std::string in_order = Convert(lines, every_option);
  const int32_t in_order_empty = run_.EmptyCount;
  std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
  host_ = testing::RecordingHost();
  EXPECT_TRUE(Convert(lines, every_option) == in_order);
  EXPECT_EQ(run_.EmptyCount, in_order_empty);
  EXPECT_GT(in_order_empty, 0);
}

}  // namespace
}  // namespace velmora
