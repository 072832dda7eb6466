/*
 * The key is the first d bytes, d being the separator's 1-based position, so it ends with the
 * separator's first byte; no separator gives an empty view.
 */
#include "engine/rules/headword_key.h"

#include "engine/simd/byte_search.h"
#include "engine/text/bytes.h"
#include "engine/text/dictionary_marks.h"

namespace velmora {

std::string_view HeadwordKey(std::string_view line) {
  int32_t d = FindPos(line, marks::kHeadwordSeparator);
  return d > 0 ? line.substr(0, d) : std::string_view();
}

}  // namespace velmora
