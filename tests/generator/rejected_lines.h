// Lines that the entry check rejects, of the kinds a hand-kept dictionary collects.
//
// A run stops at its 100th rejected line, so a generated dictionary holds only a counted few of
// these: a line without the leading "■" or with a space before it, an example sentence that
// slipped onto a line of its own, a headword and translation without the " : " between them, a
// headword with an underscore between two letters, and an empty line.
#pragma once

#include <string>
#include <string_view>

#include "tests/generator/random.h"

namespace velmora::testing {

// Replaces line by a rejected line built around headword (a plain word), without a line end.
void ComposeRejectedLine(Random& random, std::string_view headword, std::string& line);

}  // namespace velmora::testing
