// RecordedProgress: a RunProgress (run_progress.h) over a RecordingHost, with counters of its own,
// for a test that runs one phase, or the progress protocol itself, outside a whole run.
//
//   RecordedProgress recorded(DicLines.Count());
//   CheckEntries(DicLines, LogLines, ErrorCount, recorded.progress);
//   EXPECT_EQ(recorded.host.CallsStartingWith("progress"), ...);
#pragma once

#include <cstdint>

#include "engine/run/run_progress.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {

struct RecordedProgress {
  explicit RecordedProgress(int32_t line_count = 0) : LineCount(line_count) {}
  RecordedProgress(const RecordedProgress&) = delete;
  RecordedProgress& operator=(const RecordedProgress&) = delete;

  RecordingHost host;
  int32_t LineCount;
  int32_t CompareCount = 0;
  int32_t SortTicks = 0;
  int32_t SortTickEstimate = 0;
  RunProgress progress{host, LineCount, CompareCount, SortTicks, SortTickEstimate};
};

}  // namespace velmora::testing
