#include "engine/run/run_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/recorded_progress.h"

namespace velmora {
namespace {

using Calls = std::vector<std::string>;

TEST(RunProgressTest, LineProgressIsIndexTimes100OverLastIndex) {
  const struct {
    int32_t line_count;
    int32_t index;
    int percent;
  } cases[] = {
      {101, 0, 0}, {101, 50, 50}, {101, 100, 100},
      {3, 1, 50},  {1, 0, 0},  // one line is both the first and the last: the bar stays at its start
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    testing::RecordedProgress recorded(c.line_count);
    recorded.progress.ShowLineProgress(c.index);
    EXPECT_EQ(recorded.host.calls, (Calls{"progress " + std::to_string(c.percent), "events"}))
        << c.index << " of " << c.line_count;
  }
}

// A pass through the rank tree counts the comparisons of a long scan at once: the ticks they pass
// come to the same count as one at a time, the bar shows the last of them once, and a sort far
// past its estimate never makes a counter wrap.
TEST(RunProgressTest, ComparisonsCountedAtOnceTickAsOneAtATimeAndNeverWrap) {
  testing::RecordedProgress recorded;
  RunProgress& progress = recorded.progress;
  recorded.SortTickEstimate = 3;
  progress.CountComparisons(45000);
  EXPECT_EQ(recorded.SortTicks, 2);
  EXPECT_EQ(recorded.CompareCount, 5000);
  EXPECT_EQ(recorded.host.calls, (Calls{"progress 66", "events"}));
  for (int k = 0; k < 15000; ++k) progress.CountComparisons(1);
  EXPECT_EQ(recorded.SortTicks, 3);
  EXPECT_EQ(recorded.CompareCount, 0);

  recorded.SortTicks = INT32_MAX - 1;
  progress.CountComparisons(int64_t{1} << 50);
  progress.CountComparisons(RunProgress::kComparisonsPerTick);
  EXPECT_EQ(recorded.SortTicks, INT32_MAX);
  EXPECT_EQ(recorded.CompareCount, (int64_t{1} << 50) % RunProgress::kComparisonsPerTick);
  const Calls& calls = recorded.host.calls;
  EXPECT_EQ(calls.back(), "events");
  EXPECT_EQ(calls[calls.size() - 2], "progress 100");

  progress.StartCountingComparisons();
  EXPECT_EQ(recorded.SortTicks, 0);
  EXPECT_EQ(recorded.CompareCount, 0);
}

}  // namespace
}  // namespace velmora
