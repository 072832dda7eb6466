// The scan level: which form of the byte and rank scans this process runs.
//
// Every scan in engine/simd has a plain form that runs anywhere (scalar) and, where it pays, forms
// for sixteen-byte steps (sse2) and sixty-four-byte steps (avx512, x86-64 processors with
// AVX-512BW). All forms of a scan give the same answers; only their speed differs. The level is
// chosen once, as the process starts: the widest this processor runs, unless the environment
// variable VELMORA_SCANS names one (scalar, sse2 or avx512). A value that names no level, or one
// this processor cannot run, ends the process with a message on stderr and exit status 2 before
// anything else runs: a run never silently falls back to another level. The tests run at every
// level the machine has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_AVX512 1
// A function that uses AVX-512BW is compiled for it, and runs only at ScanLevel::kAvx512.
#define VELMORA_AVX512_TARGET __attribute__((target("avx512bw")))
#endif

namespace velmora {

enum class ScanLevel : uint8_t { kScalar, kSse2, kAvx512 };

// The level of this process; fixed before main runs.
extern const ScanLevel kScanLevel;
inline ScanLevel ActiveScanLevel() { return kScanLevel; }

// "scalar", "sse2" or "avx512".
std::string_view ScanLevelName(ScanLevel level);

// The widest level this build runs on this processor.
ScanLevel WidestScanLevel();

// The level that the value of VELMORA_SCANS asks for (null: unset), on a processor whose widest
// level is `widest`; when the value names no level or one above widest, `error` says so.
struct ScanLevelChoice {
  ScanLevel level = ScanLevel::kScalar;
  std::string error;
};
ScanLevelChoice ChooseScanLevel(const char* requested, ScanLevel widest);

}  // namespace velmora
