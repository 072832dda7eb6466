/*
 * Sets kWideBlocks once, at startup: true only when the processor has AVX-512BW and
 * VELMORA_NO_WIDE_SCANS is unset.
 */
#include "engine/simd/wide_blocks.h"

#if defined(VELMORA_WIDE_BLOCKS)

#include <cstdlib>

namespace velmora {

const bool kWideBlocks = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw") != 0 && std::getenv("VELMORA_NO_WIDE_SCANS") == nullptr;
}();

}  // namespace velmora

#endif
