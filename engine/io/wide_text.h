// Windows' UTF-16 and the bytes of a code page, both ways, for the programs' W calls: the window's
// texts and names, the command line's arguments, the console. Windows only.
//
//   std::wstring shown = Wide(cp932_text, 932);
//   bool lossy = false;
//   std::string name = Narrow(argument, CP_ACP, &lossy);  // lossy: a character had no place
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace velmora {

// bytes of code_page (UTF-8 by default) as UTF-16.
std::wstring Wide(std::string_view bytes, UINT code_page = CP_UTF8);

// The bytes of wide in code_page. A character the code page lacks gets its default character,
// never a look-alike, and *lossy, when given, says whether one did; UTF-8 (also as the ANSI code
// page) holds every character.
std::string Narrow(std::wstring_view wide, UINT code_page, bool* lossy = nullptr);

}  // namespace velmora
