// QuotedName: a file name as a message shows it, every byte visible and no line forged.
//
// A name may hold any byte but '/' and 0x00: a line end, an escape sequence that moves a terminal's
// cursor, bytes that are no text in the system's encoding. In a message such a name could pass for
// another name or add a line of its own. QuotedName sets the name between double quotes and
// writes, with a backslash, what would not read as itself:
//   - '"' and '\' as \" and \\ (on Windows, where '\' separates folders and no name holds '"' or
//     a control character, '\' stays as it is);
//   - tab, line feed and carriage return as \t, \n and \r, every other control character (the C0
//     and C1 ranges, DEL), the characters that break or reorder a line (U+2028, U+2029 and the
//     bidirectional controls) and every byte that is not part of a character as \xHH, byte by byte.
// Characters are read in the system's encoding of names: UTF-8 on POSIX; on Windows the ANSI code
// page, taken to be code page 932 as the engine's paths are.
//
//   QuotedName("/dic/main.txt")      -> "\"/dic/main.txt\""
//   QuotedName("a\nb\xFF")           -> "\"a\\nb\\xFF\""
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string QuotedName(std::string_view name);

}  // namespace velmora
