/*
 * TickCount reads the steady clock in milliseconds, cut to 32 bits; readings wrap, but their
 * differences stay correct.
 */
#include "engine/run/run_host.h"

#include <chrono>

namespace velmora {

uint32_t RunHost::TickCount() {
  auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

}  // namespace velmora
