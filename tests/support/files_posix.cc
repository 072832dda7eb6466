// The POSIX side of files.h: mkdtemp and the system's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/files.h"

namespace velmora::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = made;
}

std::string Iconv(std::string_view text, const char* from, const char* to, bool* complete) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to;
    if (complete != nullptr) *complete = false;
    return {};
  }
  // Four bytes out for every byte in hold any of the encodings the tests use, and a byte-order mark.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* next = out.data();
  size_t out_left = out.size();
  size_t done = iconv(converter, &in, &in_left, &next, &out_left);
  iconv_close(converter);
  if (complete != nullptr) *complete = done != static_cast<size_t>(-1) && in_left == 0;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace velmora::testing
