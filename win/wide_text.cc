#include "win/wide_text.h"

namespace velmora::win {

std::wstring Wide(std::string_view bytes, UINT code_page) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr,
                                                            0, nullptr, nullptr)),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                      nullptr, nullptr);
  return bytes;
}

// WM_GETTEXT rather than GetWindowTextW, which reads no control of another process.
std::string WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return Utf8(text);
}

std::optional<std::string> AnsiBytes(std::wstring_view text) {
  if (text.empty()) return std::string();
  // A system whose ANSI code page is UTF-8 holds every name, and takes no flags for it.
  bool utf8 = GetACP() == CP_UTF8;
  DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* used_default = utf8 ? nullptr : &lossy;
  int size = static_cast<int>(text.size());
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_ACP, flags, text.data(), size,
                                                            nullptr, 0, nullptr, used_default)),
                    '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), size, bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, used_default);
  if (lossy) return std::nullopt;
  return bytes;
}

}  // namespace velmora::win
