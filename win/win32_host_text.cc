#include "win/win32_host_text.h"

#include <windows.h>

#include "win/wide_text.h"

namespace velmora::win {

std::string Win32HostText::FromCp932(std::string_view cp932) const {
  return Utf8(Wide(cp932, 932));
}

std::optional<std::string> Win32HostText::PathBytes(std::string_view path) const {
  return AnsiBytes(Wide(path));
}

bool Win32HostText::IsExistingFile(std::string_view path) const {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file's name and the system's reason are ANSI code page bytes, and that code page is taken
// to be 932, as the engine's paths take it (engine/text/paths.h): the message is put together in
// it as it stands, then read from it.
std::string Win32HostText::Describe(const FileError& error) const {
  std::string ansi = error.Describe([](std::string_view cp932) { return std::string(cp932); });
  return Utf8(Wide(ansi, CP_ACP));
}

}  // namespace velmora::win
