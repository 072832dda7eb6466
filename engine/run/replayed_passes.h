// The host calls of a row of line passes, made in step with one sweep that does the work of all of
// them.
//
// Each pass makes the calls of RunLinePass: ShowPhase(status_text), ShowLineProgress before every
// 16384th line, and EndPhase when the pass ends its phase. When the sweep takes up block b of its
// blocks, ReachBlock(b) brings the calls forward to the share of all the calls that the blocks up
// to b stand for, so the host hears from the run at least once a block, as often as from a single
// pass, and sees the same calls in the same order as from the passes one after the other.
//
//   ReplayedPasses replay(progress, DicLines.Count(),
//                         {{texts::kPhaseReadings, true}, {texts::kPhaseNotes, true}});
//   SweepBlocks(DicLines.Count(), [&](int32_t b) { replay.ReachBlock(b); }, work);
//   replay.Finish();
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/run/run_progress.h"

namespace velmora {

class ReplayedPasses {
 public:
  struct Pass {
    std::string_view status_text;
    bool ends_phase;
  };

  // line_count: the number of lines the sweep visits, which the line progress is shown of.
  ReplayedPasses(RunProgress& progress, int32_t line_count, std::vector<Pass> passes);
  ReplayedPasses(const ReplayedPasses&) = delete;
  ReplayedPasses& operator=(const ReplayedPasses&) = delete;

  void ReachBlock(int32_t block);
  // Makes every call not made yet.
  void Finish();

 private:
  void MakeNextCall();

  RunProgress& progress_;
  std::vector<Pass> passes_;
  int32_t blocks_;
  int64_t calls_;
  int64_t made_ = 0;
  size_t pass_ = 0;
  // Of the current pass: 0 its status text, 1 .. blocks_ its progress, then its end.
  int32_t step_ = 0;
};

}  // namespace velmora
