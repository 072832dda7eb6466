// Text between the window's UTF-8, Windows' UTF-16 (the W calls) and the ANSI code page's bytes
// (the engine's file names, 932 on a Japanese system).
//
//   SetWindowTextW(window, Wide(utf8).c_str());
//   std::optional<std::string> name = AnsiBytes(L"C:\\辞書\\main.txt");  // code page 932 bytes
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/wide_text.h"

namespace velmora::win {

// UTF-16 as UTF-8.
inline std::string Utf8(std::wstring_view wide) { return Narrow(wide, CP_UTF8); }

// The text of a window (a control's, a dialog's title) as UTF-8, of this thread or another, of
// this process or another.
std::string WindowText(HWND window);

// text as the ANSI code page holds it; nothing when a character has no place there (Windows would
// put '?' or a look-alike in its place, a name no file has).
std::optional<std::string> AnsiBytes(std::wstring_view text);

}  // namespace velmora::win
