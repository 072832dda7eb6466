#include "win/wide_text.h"

namespace velmora::win {

// WM_GETTEXT rather than GetWindowTextW, which reads no control of another process.
std::string WindowText(HWND window) {
  std::wstring text(static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return Utf8(text);
}

std::optional<std::string> AnsiBytes(std::wstring_view text) {
  bool lossy = false;
  std::string bytes = Narrow(text, CP_ACP, &lossy);
  if (lossy) return std::nullopt;
  return bytes;
}

}  // namespace velmora::win
