/*
 * Converts between code-page bytes and UTF-16 in two calls each: the first, given no output
 * buffer, returns the length the result needs; a string of that length is made; the second call
 * fills it.
 */
#include "engine/io/wide_text.h"

namespace velmora {

std::wstring Wide(std::string_view bytes, UINT code_page) {
  // Empty input returns at once, since the conversion calls fail on a length of zero rather than
  // report an empty result.
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Narrow(std::wstring_view wide, UINT code_page, bool* lossy) {
  if (lossy != nullptr) *lossy = false;
  if (wide.empty()) return {};
  // UTF-8 takes neither the flag nor the question, which Windows refuses for it.
  bool utf8 = code_page == CP_UTF8 || (code_page == CP_ACP && GetACP() == CP_UTF8);
  DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used = utf8 ? nullptr : &used_default;
  int size = static_cast<int>(wide.size());
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(code_page, flags, wide.data(), size,
                                                            nullptr, 0, nullptr, used)),
                    '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, used);
  // For UTF-8 no pointer was passed, so used_default stays FALSE and lossy always comes back
  // false.
  if (lossy != nullptr) *lossy = used_default != FALSE;
  return bytes;
}

}  // namespace velmora
