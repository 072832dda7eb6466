// The phases of a real conversion run, each timed on its own: the entry check, the headword sort
// with its ranked keys, and the removal passes. Converter only runs a phase inside Execute, so each
// iteration runs a whole conversion and a host that notes when every phase text appears gives the
// time of the phase asked for (manual time); loading and writing are not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/micro/bench_data.h"
#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "engine/text/texts.h"
#include "tests/support/quiet_host.h"

namespace velmora::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kLines = 200'000;
constexpr int kRuns = 6;  // whole conversions per benchmark; each phase is a small part of one

// A host with nothing to show: it keeps the time at which each status text was set.
class PhaseClockHost : public testing::QuietHost {
 public:
  using QuietHost::QuietHost;

  void SetStatusText(std::string_view text) override { texts_.emplace_back(text, Clock::now()); }

  void Clear() { texts_.clear(); }

  // Index of the first status text equal to text; -1 when it never appeared.
  int IndexOf(std::string_view text) const {
    for (size_t k = 0; k < texts_.size(); ++k) {
      if (texts_[k].first == text) return static_cast<int>(k);
    }
    return -1;
  }

  // Seconds from status text `from` to status text `to`, counted by index.
  double Seconds(int from, int to) const {
    return std::chrono::duration<double>(texts_[to].second - texts_[from].second).count();
  }

 private:
  std::vector<std::pair<std::string, Clock::time_point>> texts_;
};

// Which part of the run a benchmark times, as a span of status texts: from `first` up to the text
// that follows the span (`until`, or simply the next text when until is empty).
struct PhaseSpan {
  std::string_view first;
  std::string_view until;
};

void RunPhase(benchmark::State& state, PhaseSpan span, LineOrder order, bool all_options) {
  const RunRequest request{DictionaryFile(kLines, order), ScratchPath("phase-output.txt"),
                           all_options ? RemovalOptions::All() : RemovalOptions()};
  PhaseClockHost host;
  Converter converter;
  for (auto _ : state) {
    host.Clear();
    converter.Execute(request, host);
    int from = host.IndexOf(span.first);
    int to = span.until.empty() ? (from < 0 ? -1 : from + 1) : host.IndexOf(span.until);
    if (from < 0 || to <= from) {
      state.SkipWithError("the run did not show the phase's status texts");
      break;
    }
    state.SetIterationTime(host.Seconds(from, to));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_EntryCheck(benchmark::State& state) {
  RunPhase(state, {texts::kPhaseChecking, {}}, LineOrder::kNatural, false);
}
BENCHMARK(BM_EntryCheck)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The sort alone, without the sweep that follows it.
void BM_SortHeadwords(benchmark::State& state) {
  auto order = state.range(0) == 1 ? LineOrder::kShuffled : LineOrder::kNatural;
  RunPhase(state, {texts::kPhaseSorting, {}}, order, false);
}
BENCHMARK(BM_SortHeadwords)
    ->ArgName("shuffled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

// With every option off only the removal of entries without translation runs.
void BM_EmptyEntryPass(benchmark::State& state) {
  RunPhase(state, {texts::kPhaseEmptyEntries, {}}, LineOrder::kNatural, false);
}
BENCHMARK(BM_EmptyEntryPass)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// Everything between the sort and the writing of the output with all eight options on: the sweep
// that restores and trims every line, the example pass and the removal of empty entries.
void BM_AllRemovalPasses(benchmark::State& state) {
  RunPhase(state, {texts::kPhaseRestoring, texts::kPhaseWriting}, LineOrder::kNatural, true);
}
BENCHMARK(BM_AllRemovalPasses)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
