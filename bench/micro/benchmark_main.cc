// The main of micro_benchmarks: the scans run at the level VELMORA_SCANS names, so each level's
// forms can be timed (VELMORA_SCANS=sse2 micro_benchmarks), then every benchmark asked for.
#include <benchmark/benchmark.h>

#include "tests/support/scan_level_or_exit.h"

int main(int argc, char** argv) {
  velmora::testing::SetScanLevelOrExit();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
