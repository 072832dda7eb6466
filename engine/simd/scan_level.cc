/*
 * Names the three scan levels, finds the widest one that this build and processor can run, and
 * turns the value of VELMORA_SCANS into a level or an error message. ChooseScanLevel matches the
 * requested name against each level's name and refuses a level above the widest. SetScanLevel
 * applies that choice to the process-wide active level, which starts at the widest.
 */
#include "engine/simd/scan_level.h"

namespace velmora {
namespace {

constexpr ScanLevel kLevels[] = {ScanLevel::kScalar, ScanLevel::kSse2, ScanLevel::kAvx512};

}  // namespace

std::string_view ScanLevelName(ScanLevel level) {
  switch (level) {
    case ScanLevel::kScalar:
      return "scalar";
    case ScanLevel::kSse2:
      return "sse2";
    case ScanLevel::kAvx512:
      return "avx512";
  }
  return "scalar";
}

ScanLevel WidestScanLevel() {
#if defined(VELMORA_AVX512)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return ScanLevel::kAvx512;
#endif
#if defined(__SSE2__)
  return ScanLevel::kSse2;
#else
  return ScanLevel::kScalar;
#endif
}

ScanLevelChoice ChooseScanLevel(const char* requested, ScanLevel widest) {
  if (requested == nullptr) return {widest, {}};
  const std::string name(requested);
  for (ScanLevel level : kLevels) {
    if (name != ScanLevelName(level)) continue;
    // Levels compare in enumerator order, scalar < sse2 < avx512, so sse2 asked for on a
    // scalar-only processor is refused.
    if (level > widest) {
      return {widest, "VELMORA_SCANS=" + name + ": this processor cannot run the " + name +
                          " scans (the widest it runs is " + std::string(ScanLevelName(widest)) +
                          ")"};
    }
    return {level, {}};
  }
  return {widest, "VELMORA_SCANS=" + name + ": no such scan level; use scalar, sse2 or avx512"};
}

ScanLevel scan_level_internal::active = WidestScanLevel();

void SetScanLevel(const char* requested) {
  ScanLevelChoice choice = ChooseScanLevel(requested, WidestScanLevel());
  // The throw comes before the write, so a refused request leaves the earlier level in place.
  if (!choice.error.empty()) throw ScanLevelError(choice.error);
  scan_level_internal::active = choice.level;
}

}  // namespace velmora
