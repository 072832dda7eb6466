// The failures of the text and line operations, as exception types: a position or an index
// outside what it addresses. A run throws them and catches none of them; the host shows the
// message. A file's failures are FileError (io/file_error.h).
#pragma once

#include <cstdint>
#include <stdexcept>

namespace velmora {

// A position outside a byte string.
class RangeError : public std::out_of_range {
 public:
  explicit RangeError(int32_t position);
};

// An index outside a line list.
class IndexError : public std::out_of_range {
 public:
  explicit IndexError(int32_t index);
};

}  // namespace velmora
