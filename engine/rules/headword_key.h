// The sort key of a dictionary line: its bytes up to and including the space before its first
// " : ", or nothing when it has none. Lines are ordered by their keys compared with CompareFolded.
//
//   HeadwordKey("\x81\xA1" "Apple : x")   // "■Apple "
#pragma once

#include <string_view>

namespace velmora {

std::string_view HeadwordKey(std::string_view line);

}  // namespace velmora
