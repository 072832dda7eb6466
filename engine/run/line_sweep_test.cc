/*
 * Runs ApplyLineRule over 82043 lines and checks two things: each line holds what its rule gave,
 * or stays as it was, and progress is reported once per block of 16384 lines, in order, with one
 * events call per block.
 */
#include "engine/run/line_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recorded_progress.h"

namespace velmora {
namespace {

// Enough lines that the rule runs on two threads.
constexpr int32_t kLines = 5 * 16384 + 123;

TEST(ApplyLineRuleTest, TwoThreadsGiveEveryLineItsRuleAndReportEveryBlockInOrder) {
  LineList DicLines;
  for (int32_t i = 0; i < kLines; ++i) DicLines.Add("line " + std::to_string(i));
  testing::RecordedProgress recorded(DicLines.Count());

  // Every third line shrinks in place, every fifth grows past its storage, the rest stay.
  ApplyLineRule(DicLines, recorded.progress, [](std::string_view line, Bytes& out) {
    // The index follows the five bytes of "line ".
    int32_t n = std::stoi(std::string(line.substr(5)));
    if (n % 3 == 0) {
      out = std::to_string(n);
    } else if (n % 5 == 0) {
      out = std::string(line) + " grown to a longer line";
    } else {
      return false;
    }
    return true;
  });

  for (int32_t i = 0; i < kLines; ++i) {
    std::string expected = "line " + std::to_string(i);
    if (i % 3 == 0) {
      expected = std::to_string(i);
    } else if (i % 5 == 0) {
      expected += " grown to a longer line";
    }
    ASSERT_EQ(DicLines.Get(i), expected) << i;
  }
  std::vector<std::string> progress = recorded.host.CallsStartingWith("progress");
  std::vector<std::string> expected_progress;
  for (int32_t i = 0; i < kLines; i += 16384) {
    // Each report gives the block's first line as a percent of the last index. Block 1 gives 16384
    // * 100 / 82042 = 19, and blocks start at 0, 16384 … 81920, so there are six reports.
    expected_progress.push_back("progress " + std::to_string(int64_t{i} * 100 / (kLines - 1)));
  }
  EXPECT_EQ(progress, expected_progress);
  EXPECT_EQ(recorded.host.CallsStartingWith("events").size(), expected_progress.size());
}

}  // namespace
}  // namespace velmora
