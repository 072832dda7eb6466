// The Windows side of files.h: a folder of a random name under the temporary folder, and the
// conversions of the encodings the tests use by the system's code pages.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <random>

#include "tests/support/files.h"

namespace velmora::testing {
namespace {

// Only these two names are known; 0 stands for any other and makes Iconv fail, except for UTF-16
// targets, which are handled apart.
UINT CodePage(std::string_view name) {
  if (name == "UTF-8") return CP_UTF8;
  if (name == "CP932") return 932;
  return 0;
}

}  // namespace

TempDir::TempDir() {
  std::random_device device;
  // A name already taken makes create_directory return false, so another random name is tried, up
  // to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "velmora-test-" + std::to_string(device() % 1000000);
    std::filesystem::path made = std::filesystem::temp_directory_path() / name;
    std::error_code error;
    if (std::filesystem::create_directory(made, error)) {
      path_ = made.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

// From UTF-8 or CP932, to those and to UTF-16 (with a byte-order mark), UTF-16LE and UTF-16BE.
std::string Iconv(std::string_view text, const char* from, const char* to, bool* complete) {
  // Set false first so every early return reports an incomplete conversion.
  if (complete != nullptr) *complete = false;
  UINT from_page = CodePage(from);
  if (from_page == 0) {
    ADD_FAILURE() << "no conversion from " << from;
    return {};
  }
  int size = static_cast<int>(text.size());
  // The first call only measures the UTF-16 units needed; with MB_ERR_INVALID_CHARS any invalid
  // byte makes it return 0, leaving wide empty.
  std::wstring wide(static_cast<size_t>(MultiByteToWideChar(from_page, MB_ERR_INVALID_CHARS,
                                                            text.data(), size, nullptr, 0)),
                    L'\0');
  // An empty result from non-empty text means the text did not decode; empty text converts whole
  // to empty.
  bool whole = text.empty() || !wide.empty();
  MultiByteToWideChar(from_page, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                      static_cast<int>(wide.size()));
  std::string_view target(to);
  std::string out;
  // Matches UTF-16, UTF-16LE and UTF-16BE; only plain UTF-16 gets the mark FF FE and little-endian
  // order. Example: U+3042 gives 42 30 in little-endian and 30 42 in big-endian.
  if (target.substr(0, 6) == "UTF-16") {
    bool big_endian = target == "UTF-16BE";
    if (target == "UTF-16") out = "\xFF\xFE";
    for (wchar_t c : wide) {
      char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
      out += big_endian ? high : low;
      out += big_endian ? low : high;
    }
  } else if (UINT to_page = CodePage(target)) {
    BOOL used_default = FALSE;
    // UTF-8 takes neither a used-default flag nor WC_NO_BEST_FIT_CHARS; for other pages that flag
    // turns a character with no exact mapping into the default character, which sets used_default.
    BOOL* used = to_page == CP_UTF8 ? nullptr : &used_default;
    DWORD flags = to_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int wide_size = static_cast<int>(wide.size());
    // Measured first, then filled in by the second call.
    out.resize(static_cast<size_t>(
        WideCharToMultiByte(to_page, flags, wide.data(), wide_size, nullptr, 0, nullptr, used)));
    WideCharToMultiByte(to_page, flags, wide.data(), wide_size, out.data(),
                        static_cast<int>(out.size()), nullptr, used);
    // Whole only when the text decoded and no character fell back to the default.
    whole = whole && !used_default;
  } else {
    ADD_FAILURE() << "no conversion to " << to;
    return {};
  }
  if (complete != nullptr) *complete = whole;
  return out;
}

}  // namespace velmora::testing
