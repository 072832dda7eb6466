/*
 * Builds the messages of the two out_of_range errors: RangeError names the rejected byte position,
 * and IndexError appends the index in parentheses to a fixed byte string.
 */
#include "engine/text/errors.h"

#include <string>

namespace velmora {

RangeError::RangeError(int32_t position)
    : std::out_of_range("byte position " + std::to_string(position) + " out of range") {}

// "リストのインデックスが範囲を超えています (%d)"
IndexError::IndexError(int32_t index)
    : std::out_of_range(
          "\x83\x8A\x83X\x83g\x82\xCC\x83"
          "C\x83\x93\x83"
          "f\x83"
          "b\x83N\x83X\x82\xAA\x94\xCD\x88\xCD"
          "\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
          std::to_string(index) + ")") {}

}  // namespace velmora
