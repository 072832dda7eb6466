// FindPos and CompareFolded on realistic lines: the operations every pass and every comparison
// of the sort repeat millions of times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/micro/bench_data.h"
#include "engine/rules/headword_key.h"
#include "engine/simd/byte_search.h"
#include "engine/text/bytes.h"
#include "tests/generator/random.h"

namespace velmora::bench {
namespace {

constexpr int64_t kLines = 100'000;

int64_t TotalBytes(const std::vector<std::string>& lines) {
  int64_t total = 0;
  for (const std::string& line : lines) total += static_cast<int64_t>(line.size());
  return total;
}

// One search over every line: the separator is found early in each line, the markers late or
// not at all, so most of them scan whole lines of mixed single- and double-byte text.
void BM_FindPos(benchmark::State& state, std::string_view pattern) {
  const std::vector<std::string>& lines = DictionaryLines(kLines);
  int64_t found = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) found += FindPos(line, pattern) > 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(lines));
  state.counters["lines_found"] =
      static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_FindPos, separator, " : ");
BENCHMARK_CAPTURE(BM_FindPos, pronunciation, "\x81y\x94\xAD\x89\xB9");  // 【発音
BENCHMARK_CAPTURE(BM_FindPos, reading_open, "\x81o");                   // ｛
BENCHMARK_CAPTURE(BM_FindPos, note, "\x81\x9F");                        // ◆
BENCHMARK_CAPTURE(BM_FindPos, block_example,
                  "\x81\xA1\x81"
                  "E");  // ■・
BENCHMARK_CAPTURE(BM_FindPos, slash_example, " / ");
BENCHMARK_CAPTURE(BM_FindPos, underscore, "_");  // also a trail byte of double-byte characters

// Pairs of headword keys as the sort meets them: neighbours in a nearly sorted file share long
// prefixes, random pairs usually differ in their first bytes.
std::vector<std::pair<std::string_view, std::string_view>> KeyPairs(bool neighbours) {
  const std::vector<std::string>& lines = DictionaryLines(kLines);
  testing::Random random(7);
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (size_t k = 1; k < lines.size(); ++k) {
    std::string_view other = neighbours ? lines[k - 1] : lines[random.Below(lines.size())];
    pairs.emplace_back(HeadwordKey(lines[k]), HeadwordKey(other));
  }
  return pairs;
}

void BM_CompareFolded(benchmark::State& state) {
  auto pairs = KeyPairs(state.range(0) == 1);
  int64_t sum = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : pairs) sum += CompareFolded(a, b) < 0;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_CompareFolded)->ArgName("neighbours")->Arg(1)->Arg(0);

}  // namespace
}  // namespace velmora::bench
