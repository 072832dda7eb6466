#include "engine/run/run_progress.h"

#include <algorithm>
#include <climits>

namespace velmora {
namespace {

constexpr int kEndPhasePauseMs = 100;

}  // namespace

void RunProgress::ShowPhase(std::string_view cp932_text) {
  host_.SetStatusText(cp932_text);
  host_.SetProgress(0);
  host_.ProcessPendingEvents();
}

void RunProgress::ShowLineProgress(int32_t index) {
  // One line is both the first and the last: the bar stays at its start.
  int64_t last = static_cast<int64_t>(line_count_) - 1;
  host_.SetProgress(last > 0 ? static_cast<int>(int64_t{index} * 100 / last) : 0);
  host_.ProcessPendingEvents();
}

void RunProgress::EndPhase() {
  host_.SetProgress(100);
  host_.ProcessPendingEvents();
  host_.Pause(kEndPhasePauseMs);
}

void RunProgress::ProcessEvents() { host_.ProcessPendingEvents(); }

void RunProgress::StartCountingComparisons() {
  sort_ticks_ = 0;
  compare_count_ = 0;
}

void RunProgress::CountComparisons(int64_t comparisons) {
  const int64_t uncounted = compare_count_ + comparisons;
  compare_count_ = static_cast<int32_t>(uncounted % kComparisonsPerTick);
  if (uncounted < kComparisonsPerTick) return;
  // A sort far past its estimate may tick more often than the counter holds: it stays at its
  // largest, and the bar at 100.
  sort_ticks_ = static_cast<int32_t>(
      std::min<int64_t>(int64_t{sort_ticks_} + uncounted / kComparisonsPerTick, INT32_MAX));
  // Below 1003 lines the estimate is 0 ticks: a sort that still ticks is past any estimate.
  int64_t percent =
      sort_tick_estimate_ > 0 ? int64_t{sort_ticks_} * 100 / sort_tick_estimate_ : 100;
  host_.SetProgress(static_cast<int>(std::min<int64_t>(percent, 100)));
  host_.ProcessPendingEvents();
}

}  // namespace velmora
