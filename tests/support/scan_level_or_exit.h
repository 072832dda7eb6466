// The scan level (engine/simd/scan_level.h) for the programs of the tests, the fuzzer and the
// benchmarks: the one VELMORA_SCANS names, or, when there is none such on this processor, the
// reason on standard error and exit status 2, as velmora-cli ends. CTest's entries for a level
// this processor lacks look for that reason to report them as skipped (cmake/scan_levels.cmake).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/simd/scan_level.h"

namespace velmora::testing {

inline void SetScanLevelOrExit() {
  try {
    SetScanLevel(std::getenv("VELMORA_SCANS"));
  } catch (const ScanLevelError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::exit(2);
  }
}

}  // namespace velmora::testing
