// The Windows side of terminal_text.h: the ANSI code page for files and pipes, UTF-16 for a console.
#include <io.h>
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include <cerrno>

#include "cli/terminal_text.h"
#include "engine/io/wide_text.h"

namespace velmora {
namespace {

// Converts code page 932 text to the ANSI code page through UTF-16, unless the ANSI code page is
// already 932. Files and pipes get the bytes; a console gets UTF-16 through WriteConsoleW. The
// arguments are rebuilt from the wide command line and narrowed to the ANSI code page. A stream
// counts as a console when GetConsoleMode accepts its handle.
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
  // WriteConsoleW may write fewer characters than asked, so the loop goes on from where it
  // stopped.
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
  // When the wide command line cannot be split, the argv the runtime gave is used and nothing goes
  // into unfit.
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
