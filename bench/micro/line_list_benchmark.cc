// LineList: loading and splitting a dictionary file, and the plain sort path, which finds both
// keys anew in every comparison (tests/support/plain_headword_sort.h; the run's own sort ranks
// the keys first; see conversion_phases_benchmark.cc).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/micro/bench_data.h"
#include "engine/io/line_list.h"
#include "tests/support/plain_headword_sort.h"

namespace velmora::bench {
namespace {

void BM_LoadFile(benchmark::State& state) {
  const std::string& path = DictionaryFile(state.range(0));
  for (auto _ : state) {
    LineList lines;
    lines.LoadFile(path);
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadFile)->ArgName("lines")->Arg(250'000)->Unit(benchmark::kMillisecond);

void BM_SortByCompareHeadwords(benchmark::State& state) {
  auto order = state.range(0) == 1 ? LineOrder::kShuffled : LineOrder::kNatural;
  const std::string& path = DictionaryFile(100'000, order);
  LineList lines;
  for (auto _ : state) {
    state.PauseTiming();
    lines.LoadFile(path);
    state.ResumeTiming();
    testing::SortByHeadwords(lines);
  }
  state.SetItemsProcessed(state.iterations() * lines.Count());
}
BENCHMARK(BM_SortByCompareHeadwords)
    ->ArgName("shuffled")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench
