// The setup program, as a user meets it: installed for the user alone, velmora.exe started with a
// text file the way "Open with" starts it, a run made in its window, then uninstalled, after which
// nothing of it is left: no file, no Start-menu entry, no registry key.
#include <windows.h>

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "win/program_window.h"
#include "win/wide_text.h"

namespace velmora::win {
namespace {

using velmora::testing::Cp932;
using velmora::testing::FileExists;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";
const wchar_t kOpenWithKey[] =
    L"Software\\Classes\\Applications\\velmora.exe\\shell\\open\\command";
const wchar_t kTextOpenWithKey[] = L"Software\\Classes\\.txt\\OpenWithList\\velmora.exe";

std::filesystem::path KnownFolder(REFKNOWNFOLDERID folder) {
  PWSTR path = nullptr;
  SHGetKnownFolderPath(folder, 0, nullptr, &path);
  std::filesystem::path known(path);
  CoTaskMemFree(path);
  return known;
}

// The default value of a key of the user's, or nothing when the key is not there.
std::optional<std::wstring> UserValue(const wchar_t* key, const wchar_t* name = nullptr) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool UserKeyExists(const wchar_t* key) {
  HKEY opened;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// A program started as Explorer starts one: program, when given, is the file to run (a path of
// the build, which Wine takes there though not in a command line). Ended at once should a test
// leave it running, so that it holds no test's output open.
class Started {
 public:
  explicit Started(std::wstring command, const std::wstring& program = L"") {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), command.data(), nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
      ADD_FAILURE() << "cannot start " << Utf8(command) << " (error " << GetLastError() << ")";
      return;
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
  }
  ~Started() {
    if (process_ == nullptr) return;
    TerminateProcess(process_, 1);
    CloseHandle(process_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // Its exit code once it has ended.
  DWORD Wait() {
    DWORD code = ~DWORD{0};
    if (process_ == nullptr) return code;
    WaitForSingleObject(process_, INFINITE);
    GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HANDLE process_ = nullptr;
};

std::filesystem::path InstallFolder() {
  return KnownFolder(FOLDERID_LocalAppData) / L"Programs" / L"Velmora";
}

// The uninstaller runs from a copy of itself, so that it can take its own file away too: it is
// done once the folder and, the last thing it removes, its entry among the installed programs are
// gone.
bool Uninstall() {
  Started(L"\"" + (InstallFolder() / L"uninstall.exe").wstring() + L"\" /S").Wait();
  return WaitUntil(
      [] { return !std::filesystem::exists(InstallFolder()) && !UserKeyExists(kUninstallKey); });
}

TEST(Setup, InstallsForTheUserOpensATextFileRunsAndUninstallsWithoutATrace) {
  std::filesystem::path folder = InstallFolder();
  std::filesystem::path shortcut = KnownFolder(FOLDERID_Programs) / L"Velmora.lnk";
  if (std::filesystem::exists(folder)) {
    ASSERT_TRUE(Uninstall()) << "left by an earlier test";
  }

  EXPECT_EQ(Started(L"setup /S", Wide(VELMORA_SETUP_PATH)).Wait(), 0u);
  for (const wchar_t* file :
       {L"velmora.exe", L"velmora-cli.exe", L"README.txt", L"uninstall.exe"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / file)) << Utf8(file);
  }
  EXPECT_TRUE(std::filesystem::exists(shortcut));
  EXPECT_EQ(UserValue(kUninstallKey, L"DisplayVersion"), L"0.80");
  EXPECT_TRUE(UserKeyExists(kTextOpenWithKey));
  std::optional<std::wstring> open_with = UserValue(kOpenWithKey);
  ASSERT_TRUE(open_with.has_value());
  EXPECT_EQ(*open_with, L"\"" + (folder / L"velmora.exe").wstring() + L"\" \"%1\"");

  // Opened with a dictionary, the window names it, runs on it and reports.
  TempDir dir;
  std::string dictionary = dir.path() + "\\dict.txt";
  WriteFile(dictionary, Cp932("■zebra : シマウマ\r\n■apple : りんご\r\n"));
  std::wstring command = *open_with;
  command.replace(command.find(L"%1"), 2, Wide(dictionary, CP_ACP));
  Started velmora(command);
  HWND window = WaitForProgramWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ControlText(window, form::ControlId::kSourceEdit), Utf8(Wide(dictionary, CP_ACP)));
  HWND start = ControlOf(window, form::ControlId::kStartButton);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(start) != FALSE; }));
  PostMessageW(start, BM_CLICK, 0, 0);
  HWND message = WaitForDialog(L"ソート完了");
  ASSERT_NE(message, nullptr);
  PostMessageW(message, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitUntil([&] { return FileExists(dir.path() + "\\dicts.LOG"); }));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(velmora.Wait(), 0u);

  EXPECT_TRUE(Uninstall());
  EXPECT_FALSE(std::filesystem::exists(shortcut));
  EXPECT_FALSE(UserKeyExists(L"Software\\Classes\\Applications\\velmora.exe"));
  EXPECT_FALSE(UserKeyExists(kTextOpenWithKey));
}

}  // namespace
}  // namespace velmora::win
