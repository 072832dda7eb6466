// The scan level: which form of the byte and rank scans this process runs.
//
// Every scan in engine/simd has a plain form that runs anywhere (scalar) and, where it pays, forms
// for sixteen-byte steps (sse2) and sixty-four-byte steps (avx512, x86-64 processors with
// AVX-512BW). All forms of a scan give the same answers; only their speed differs. The level is
// chosen once, as the program starts (SetScanLevel): the widest this processor runs, unless the
// environment variable VELMORA_SCANS names one (scalar, sse2 or avx512). A value that names no
// level, or one this processor cannot run, is a ScanLevelError, which the program reports before
// anything else runs: a run never silently falls back to another level. The tests run at every
// level the machine has.
//
//   int main() {
//     try {
//       SetScanLevel(std::getenv("VELMORA_SCANS"));
//     } catch (const ScanLevelError& e) { /* report e.what() */ return 2; }
//     ...
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_AVX512 1
// A function that uses AVX-512BW is compiled for it, and runs only at ScanLevel::kAvx512.
#define VELMORA_AVX512_TARGET __attribute__((target("avx512bw")))
#endif

namespace velmora {

enum class ScanLevel : uint8_t { kScalar, kSse2, kAvx512 };

namespace scan_level_internal {
// Written once, by SetScanLevel; read by every scan.
extern ScanLevel active;
}  // namespace scan_level_internal

// The level of this process: the widest this processor runs until the program sets it.
inline ScanLevel ActiveScanLevel() { return scan_level_internal::active; }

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

// VELMORA_SCANS names no level, or one this processor cannot run; what() says which (as
// ScanLevelChoice's error does).
class ScanLevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets the level of this process to the one that requested, the value of VELMORA_SCANS (null:
// unset), asks for on this processor (ChooseScanLevel). Throws ScanLevelError, leaving the level
// as it was, when it cannot. A program calls it once, as it starts, before any scan runs and
// before a second thread starts.
void SetScanLevel(const char* requested);

}  // namespace velmora
