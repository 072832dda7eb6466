// RunProgress: the progress protocol through which a run and each of its phases show themselves.
//
// A phase shows its status text (ShowPhase), how far it is through the lines (ShowLineProgress),
// the full bar and a pause when it is done (EndPhase), and lets the program handle its events in
// between (ProcessEvents); the headword sort moves the bar by the comparisons it makes
// (CountComparisons). Every call reaches the run's host (run_host.h) at once, on the calling
// thread: a phase that shares its work with a second thread calls it from the thread that
// called the phase.
//
// The counters are the run's own (Converter keeps them from one run to the next): the progress
// reads LineCount and SortTickEstimate when it shows them, and counts the sort's comparisons in
// CompareCount and SortTicks. Not copyable; it refers to the host and the counters, which
// outlive it.
//
//   RunProgress progress(host, LineCount, CompareCount, SortTicks, SortTickEstimate);
//   progress.ShowPhase(texts::kPhaseChecking);   // status text, bar at 0
//   progress.ShowLineProgress(i);                // bar at i * 100 / (LineCount - 1)
//   progress.EndPhase();                         // bar at 100, then a pause
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/run/run_host.h"

namespace velmora {

class RunProgress {
 public:
  static constexpr int32_t kComparisonsPerTick = 20000;

  RunProgress(RunHost& host, const int32_t& LineCount, int32_t& CompareCount, int32_t& SortTicks,
              const int32_t& SortTickEstimate)
      : host_(host),
        line_count_(LineCount),
        compare_count_(CompareCount),
        sort_ticks_(SortTicks),
        sort_tick_estimate_(SortTickEstimate) {}
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // The status text, the bar at 0, and the host's events: the phase has not begun.
  void ShowPhase(std::string_view cp932_text);
  // The bar at index * 100 / (LineCount - 1), for the line of that index.
  void ShowLineProgress(int32_t index);
  // The full bar, the host's events and the pause that ends a phase.
  void EndPhase();
  // Lets the host handle what came in meanwhile; the bar stays as it is.
  void ProcessEvents();

  // CompareCount and SortTicks start again from 0, as a sort begins.
  void StartCountingComparisons();
  // Counts `comparisons` comparisons of the sort, made elsewhere, at once; the bar moves at every
  // kComparisonsPerTick-th, to SortTicks * 100 / SortTickEstimate at most 100, and the ticks they
  // pass are shown once, at the last one's value.
  void CountComparisons(int64_t comparisons);

 private:
  RunHost& host_;
  const int32_t& line_count_;          // LineCount
  int32_t& compare_count_;             // CompareCount
  int32_t& sort_ticks_;                // SortTicks
  const int32_t& sort_tick_estimate_;  // SortTickEstimate
};

}  // namespace velmora
