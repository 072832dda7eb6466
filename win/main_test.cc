// Start-up, tested on the real program: copies of velmora.exe started side by side.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "velmora_version.h"
#include "win/program_window.h"
#include "win/wide_text.h"

namespace velmora::win {
namespace {

using velmora::testing::ChildOutcome;
using velmora::testing::ChildProcess;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;

TEST(StartUp, SecondCopyEndsAtOnceWith255AndTheFirstTakesItsFileAsADrop) {
  TempDir first_dir, second_dir, later_dir;
  std::string dictionary = first_dir.path() + "\\dict.txt";
  WriteFile(dictionary, "x");
  ChildProcess first(first_dir, {VELMORA_WINDOW_PATH, dictionary});
  HWND window = WaitForProgramWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ControlText(window, form::ControlId::kSourceEdit), Utf8(Wide(dictionary, CP_ACP)));

  // As "Open with" starts it: with a file to open.
  ChildOutcome second = velmora::testing::RunChild(second_dir, {VELMORA_WINDOW_PATH, dictionary});
  EXPECT_EQ(second.exit_status, 255);
  EXPECT_TRUE(IsWindow(window)) << "the first copy must go on";

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.Wait().exit_status, 0);

  ChildProcess later(later_dir, {VELMORA_WINDOW_PATH});
  HWND later_window = WaitForProgramWindow();
  EXPECT_NE(later_window, nullptr) << "a copy after the first starts";
  PostMessageW(later_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(later.Wait().exit_status, 0);
}

// The version resource carries the number every program shows (velmora-cli --version, the
// window's title), and the icon and the manifest are there.
TEST(Program, CarriesTheVersionTheIconAndTheManifest) {
  std::wstring program = Wide(VELMORA_WINDOW_PATH);
  DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  wchar_t* version = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\ProductVersion",
                             reinterpret_cast<void**>(&version), &length));
  EXPECT_EQ(Utf8(std::wstring(version, length - 1)), kVersionText);

  HMODULE resources = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(resources, nullptr);
  EXPECT_NE(FindResourceW(resources, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
  EXPECT_NE(FindResourceW(resources, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST), nullptr);
  FreeLibrary(resources);
}

}  // namespace
}  // namespace velmora::win
