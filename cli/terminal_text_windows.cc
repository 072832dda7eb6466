// The Windows side of terminal_text.h: the ANSI code page for files and pipes, UTF-16 for a console.
#include <io.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include <cerrno>

#include "cli/terminal_text.h"

namespace velmora {
namespace {

std::wstring Wide(std::string_view bytes, UINT code_page) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// The bytes of wide in code_page; *lossy, when given, says whether a character had no place there.
std::string Narrow(std::wstring_view wide, UINT code_page, bool* lossy = nullptr) {
  if (wide.empty()) return {};
  int size = static_cast<int>(wide.size());
  DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used = code_page == CP_UTF8 ? nullptr : &used_default;
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(code_page, flags, wide.data(), size,
                                                            nullptr, 0, nullptr, used)),
                    '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), size, bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, used);
  if (lossy != nullptr) *lossy = used_default != FALSE;
  return bytes;
}

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

}  // namespace

std::string TerminalText(std::string_view cp932) {
  if (GetACP() == 932) return std::string(cp932);
  return Narrow(Wide(cp932, 932), CP_ACP);
}

int WriteTerminalText(std::FILE* stream, std::string_view text) {
  if (!IsTerminal(stream)) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
        std::fflush(stream) != 0) {
      return errno != 0 ? errno : EIO;
    }
    return 0;
  }
  std::fflush(stream);
  std::wstring wide = Wide(text, CP_ACP);
  DWORD wrote = 0;
  for (size_t done = 0; done < wide.size(); done += wrote) {
    if (!WriteConsoleW(HandleOf(stream), wide.data() + done, static_cast<DWORD>(wide.size() - done),
                       &wrote, nullptr)) {
      return EIO;
    }
  }
  return 0;
}

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

std::vector<std::string> CommandLine(int argc, char** argv, std::vector<std::string>* unfit) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int k = 0; k < count; ++k) {
    bool lossy = false;
    args.push_back(Narrow(wide[k], CP_ACP, &lossy));
    if (lossy) unfit->push_back(args.back());
  }
  LocalFree(wide);
  return args;
}

}  // namespace velmora
