/*
 * Checks that replaying two passes block by block gives each block at least one host event. It
 * also checks that the replay makes exactly the calls the two passes would make one after the
 * other, recorded by SeparatePassCalls.
 */
#include "engine/run/replayed_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/line_sweep.h"
#include "tests/support/recorded_progress.h"

namespace velmora {
namespace {

// The calls two passes make one after the other, the first ending its phase, the second not.
std::vector<std::string> SeparatePassCalls(int32_t line_count) {
  testing::RecordedProgress recorded(line_count);
  for (bool ends_phase : {true, false}) {
    recorded.progress.ShowPhase(ends_phase ? "first" : "second");
    // One line-progress call per block, at the block's first line, as the replay makes them.
    for (int32_t i = 0; i < line_count; i += kSweepBlockLines) {
      recorded.progress.ShowLineProgress(i);
    }
    if (ends_phase) recorded.progress.EndPhase();
  }
  return recorded.host.calls;
}

TEST(ReplayedPassesTest, MakesTheCallsOfThePassesInStepWithTheBlocks) {
  // With 0 lines there are no blocks, so Finish alone makes every call; 5 blocks plus 123 lines
  // makes 6 blocks.
  for (int32_t line_count : {0, 1, kSweepBlockLines, 5 * kSweepBlockLines + 123}) {
    testing::RecordedProgress recorded(line_count);
    const testing::RecordingHost& host = recorded.host;
    ReplayedPasses replay(recorded.progress, line_count, {{"first", true}, {"second", false}});
    int32_t blocks = (line_count + kSweepBlockLines - 1) / kSweepBlockLines;
    for (int32_t b = 0; b < blocks; ++b) {
      size_t before = host.CallsStartingWith("events").size();
      replay.ReachBlock(b);
      EXPECT_GT(host.CallsStartingWith("events").size(), before)
          << "block " << b << " of " << line_count;
    }
    size_t made_by_blocks = host.calls.size();
    replay.Finish();
    // Once the last block has been reached, every call is already made, so Finish adds none.
    if (blocks > 0) {
      EXPECT_EQ(host.calls.size(), made_by_blocks) << line_count;
    }
    EXPECT_EQ(host.calls, SeparatePassCalls(line_count)) << line_count;
  }
}

}  // namespace
}  // namespace velmora
