// Plain reference helpers over the engine's 1-based byte positions (bytes.h), for tests that
// state a rule step by step.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/bytes.h"

namespace velmora::testing {

// The min(n, length - i + 1) bytes from position i; empty when i < 1, i > length or n < 0.
inline Bytes CopyPart(std::string_view s, int32_t i, int32_t n) {
  auto length = static_cast<int64_t>(s.size());
  if (i < 1 || i > length || n < 0) return Bytes();
  return Bytes(s.substr(i - 1, n));
}

}  // namespace velmora::testing
