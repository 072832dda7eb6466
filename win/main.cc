// velmora.exe: the program a Windows user starts: from its icon or the Start menu, or with a
// dictionary dropped on its icon or opened with it ("Open with").
//
//   velmora.exe [FILE]    FILE, when given, names the dictionary, as a drop of it on the window does
//
// Exit code: 0 once the window has been closed (also after an error at start-up was shown), 255 at
// once, with nothing shown, while another copy runs: the first copy holds the named mutex
// "Velmora_is_running" for as long as it lives, and the system lets it go when the copy ends,
// however it ends. 2 once the error box has said that VELMORA_SCANS names a scan level this
// processor cannot run (scan_level.h), as velmora-cli.exe ends.
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/simd/scan_level.h"
#include "form/error_text.h"
#include "form/form_texts.h"
#include "win/velmora_form.h"
#include "win/win32_dialogs.h"
#include "win/win32_host_text.h"

namespace {

constexpr int kExitOtherCopyRuns = 255;
constexpr int kExitNoSuchScanLevel = 2;

// The arguments after the program's name, as Windows hands them over: UTF-16, whole.
std::vector<std::wstring> CommandLineFiles() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr) return {};
  std::vector<std::wstring> files(args + (count > 0 ? 1 : 0), args + count);
  LocalFree(args);
  return files;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
  // Kept open for the life of the process. A mutex that cannot be made at all leaves this copy
  // running without the protection rather than not at all.
  HANDLE running = CreateMutexW(nullptr, FALSE, L"Velmora_is_running");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(running);
    return kExitOtherCopyRuns;
  }
  // Inside a catch: the error box for the exception being handled.
  auto show_error = [] {
    velmora::win::ShowMessageBox(
        nullptr, velmora::form::kApplicationTitle,
        velmora::form::DescribeException(std::current_exception(), velmora::win::Win32HostText()),
        MB_ICONERROR);
  };
  try {
    velmora::SetScanLevel(std::getenv("VELMORA_SCANS"));
  } catch (const velmora::ScanLevelError&) {
    show_error();
    return kExitNoSuchScanLevel;
  }
  try {
    velmora::win::TVelmoraForm VelmoraForm;
    VelmoraForm.OpenFiles(CommandLineFiles());
    VelmoraForm.Show(show_command);
    VelmoraForm.RunMessageLoop();
  } catch (...) {
    show_error();
  }
  return 0;
}
