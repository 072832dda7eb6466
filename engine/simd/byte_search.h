// The searches in code page 932 text that every line's passes make: FindPos, which knows where
// double-byte characters begin, and FindRawPair, which looks at bytes alone. Each has a plain form
// and one in sixteen-byte steps (byte_blocks.h), of which the scan level (scan_level.h) picks one
// (byte_search.cc); both give the same answer.
//
//   int32_t s = FindPos("\x81\xA1" "apple : x", " : ");   // 8: "■apple : x"
//   FindPos("\x95\x5C", "\\");                           // 0: the second byte of "表"
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/text/bytes.h"

namespace velmora {

// FindPos for a pattern that holds no 0x00 byte.
int32_t FindPosOfWhole(std::string_view text, std::string_view pattern, const LeadByteSet& leads);

// 1-based position of the first occurrence of pattern in text that does not begin on a trail
// byte; 0 when there is none or either string is empty. A 0x00 byte ends either string. Inline,
// so that the end of a pattern fixed when compiling is found then.
inline int32_t FindPos(std::string_view text, std::string_view pattern,
                       const LeadByteSet& leads = kCp932LeadBytes) {
  return FindPosOfWhole(text, UpToNul(pattern), leads);
}

// A raw search, like std::string_view::find of a two-byte string: the first place (0-based) p at
// or after from, a whole number of steps (1 or 2 bytes) away from it, where the two bytes at p are
// one of pairs, wherever characters begin. std::string_view::npos when there is none.
// REQUIRES: each pair is two bytes, the second not 0x00; step is 1 or 2
size_t FindRawPair(std::string_view text, size_t from, std::span<const std::string_view> pairs,
                   size_t step = 1);

}  // namespace velmora
