// Whether the first `size` bytes of a line hold any of four byte values, whatever the character
// boundaries: one byte at a time, or sixteen bytes a step at the sse2 scan level and above
// (scan_level.h). The entry check asks it of every headword part.
//
//   HoldsAnyOf("ab:c", 4, {':', '=', '_', '~'})   // true
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

// REQUIRES: size <= line.size()
bool HoldsAnyOf(std::string_view line, size_t size, const std::array<char, 4>& bytes);

}  // namespace velmora
