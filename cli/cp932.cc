/*
 * Decodes code page 932 bytes to UTF-8 through a single iconv converter that is opened on first
 * use and kept for the process.
 */
#include "cli/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace velmora {

std::string DecodeCp932(std::string_view cp932) {
  static const iconv_t converter = [] {
    iconv_t opened = iconv_open("UTF-8", "CP932");
    if (opened == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("this system's iconv cannot convert from CP932");
    }
    return opened;
  }();
  // Resets the converter's state left by an earlier call.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(cp932.data());
  size_t in_left = cp932.size();
  while (in_left > 0) {
    char* to = buffer;
    size_t to_left = sizeof buffer;
    size_t done = iconv(converter, &in, &in_left, &to, &to_left);
    out.append(buffer, to - buffer);
    // E2BIG only means the buffer filled, so the loop continues; any other error emits U+FFFD and
    // skips one byte.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // U+FFFD for the byte that cannot be decoded
      ++in;
      --in_left;
    }
  }
  return out;
}

}  // namespace velmora
