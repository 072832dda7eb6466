// The POSIX side of terminal_text.h: UTF-8, decoded by the system's iconv.
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "cli/terminal_text.h"

namespace velmora {

// Converts code page 932 text to UTF-8 through one iconv descriptor opened on first use, writes
// bytes to a stdio stream and reports the errno of a failure, and tests for a terminal with
// isatty; the arguments pass through as given. The descriptor is static and shared by every call,
// so its shift state is reset before each conversion.
std::string TerminalText(std::string_view cp932) {
  static const iconv_t converter = [] {
    iconv_t opened = iconv_open("UTF-8", "CP932");
    if (opened == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("this system's iconv cannot convert from CP932");
    }
    return opened;
  }();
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
    // E2BIG only means the buffer filled, so the loop goes on; any other failure skips one byte
    // that cannot be decoded.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // U+FFFD for the byte that cannot be decoded
      ++in;
      --in_left;
    }
  }
  return out;
}

int WriteTerminalText(std::FILE* stream, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

std::vector<std::string> CommandLine(int argc, char** argv, std::vector<std::string>*) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace velmora
