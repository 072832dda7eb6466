/*
 * Turns several line passes into one ordered list of host calls and spreads them over the sweep's
 * blocks. The constructor counts the calls; ReachBlock and Finish move made_ up to a target
 * through MakeNextCall, which tracks the current pass and step.
 */
#include "engine/run/replayed_passes.h"

#include <utility>

#include "engine/run/line_sweep.h"

namespace velmora {

ReplayedPasses::ReplayedPasses(RunProgress& progress, int32_t line_count, std::vector<Pass> passes)
    : progress_(progress),
      passes_(std::move(passes)),
      blocks_((line_count + kSweepBlockLines - 1) / kSweepBlockLines),
      calls_(0) {
  for (const Pass& pass : passes_) calls_ += 1 + blocks_ + (pass.ends_phase ? 1 : 0);
}

void ReplayedPasses::ReachBlock(int32_t block) {
  // Six blocks and passes of 8 and 7 calls give calls_ 15: block 0 is due 2 calls, and the last
  // block is due all 15.
  int64_t due = calls_ * (int64_t{block} + 1) / blocks_;
  while (made_ < due) MakeNextCall();
}

void ReplayedPasses::Finish() {
  while (made_ < calls_) MakeNextCall();
}

void ReplayedPasses::MakeNextCall() {
  const Pass& pass = passes_[pass_];
  if (step_ == 0) {
    progress_.ShowPhase(pass.status_text);
  } else if (step_ <= blocks_) {
    progress_.ShowLineProgress((step_ - 1) * kSweepBlockLines);
  } else {
    progress_.EndPhase();
  }
  ++made_;
  if (++step_ == 1 + blocks_ + (pass.ends_phase ? 1 : 0)) {
    ++pass_;
    step_ = 0;
  }
}

}  // namespace velmora
