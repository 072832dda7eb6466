// velmora-cli.exe on Windows: names in the ANSI code page, drive letters and both slashes, and the
// closing message in the ANSI code page, with CR LF as Windows programs write text, when it is
// redirected. Needs code page 932 as the ANSI code
// page (under Wine, a ja_JP.UTF-8 locale; scripts/windows sets it up).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli_run.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace velmora::testing {
namespace {

class WindowsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
  }
};

// A message written to a file is lines in code page 932 with CR LF, as a dictionary is.
const auto Message = Dictionary;

// The folder's 表 ends in the byte of '\': a path that treated it as a separator would miss it.
TEST_F(WindowsCliTest, ConvertsInAFolderWithADriveLetterAndKanjiAndPrintsCodePage932) {
  TempDir dir;
  ASSERT_EQ(dir.path().substr(1, 2), ":\\");
  const std::string folder = dir.path() + "\\" + Cp932("辞書表");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string source = folder + "\\dict.txt";
  WriteFile(source, Dictionary({"■zebra : シマウマ", "no entry", "■apple : りんご"}));
  const std::string sorted = Dictionary({"■apple : りんご", "■zebra : シマウマ"});
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{source}, folder + "\\dicts.txt"},
      {{source, "bare.txt"}, folder + "\\bare.txt"},
      {{dir.path() + "/" + Cp932("辞書表") + "/dict.txt", folder + "/slashed.txt"},
       folder + "\\slashed.txt"},
      {{source}, folder + "\\dicts.txt"},  // again, onto the output and log of the first run
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    ChildOutcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out,
              Message({"辞書のソートが完了しました", "1個のエラーになりそうなデータを削除しました",
                       "項目数 2", "処理時間 0秒"}));
    EXPECT_EQ(ReadFile(c.output), sorted);
    std::string log = ReadFile(c.output.substr(0, c.output.size() - 4) + ".LOG");
    EXPECT_NE(log.find("no entry\r\n"), std::string::npos);
    EXPECT_EQ(log.find("\r\r"), std::string::npos);
  }
}

TEST_F(WindowsCliTest, FailuresNameTheFileInCodePage932AndExitAsOnLinux) {
  struct Case {
    std::vector<std::string> args;
    int exit_status;
    std::string expected_error;
  };
  TempDir dir;
  WriteFile(dir.File("dict.txt"), Dictionary({"■a : b"}));
  WriteFile(dir.File("dicts.LOG"), Dictionary({"■a : b"}));
  WriteFile(dir.File("bad.txt"), std::string(100, '\n').replace(0, 0, "x\n"));
  const std::vector<Case> cases = {
      {{dir.File("missing.txt")},
       1,
       Cp932("ファイル \"") + dir.File("missing.txt") + Cp932("\" は開けません")},
      {{dir.File("dict.txt"), dir.File("no-such-folder/out.txt")},
       1,
       Cp932("ファイル \"") + dir.File("no-such-folder/out.txt") + Cp932("\" を作成できません")},
      {{dir.File("dict.txt"), dir.File("out.log")}, 2, dir.File("out.log")},
      {{dir.File("dicts.LOG"), dir.File("dicts.txt")}, 2, dir.File("dicts.LOG")},
  };
  for (const Case& c : cases) {
    ChildOutcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status) << c.args.back();
    EXPECT_NE(run.err.find(c.expected_error), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  ChildOutcome stopped = RunCli(dir, {dir.File("bad.txt")});
  EXPECT_EQ(stopped.exit_status, 3);
  EXPECT_EQ(stopped.out, Message({"エラー多数により中断しました",
                                  "指定ファイルが間違っていないか確認してください"}));
}

// Windows hands a program a name outside its ANSI code page with '?' for what it lacks: no file
// has that name, so it is refused as a wrong command line, before anything is read or written.
TEST_F(WindowsCliTest, NameOutsideTheAnsiCodePageIsRefusedWithStatus2) {
  TempDir dir;
  std::wstring command = L"\"" VELMORA_CLI_WIDE_PATH L"\" \"caf\u00E9.txt\"";
  const std::string err_path = dir.File("stderr.txt");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE err = CreateFileA(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = err;
  startup.hStdError = err;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &started));
  CloseHandle(err);
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
  EXPECT_EQ(code, 2u);
  EXPECT_NE(
      ReadFile(err_path).find("\"caf?.txt\" holds characters this system's code page cannot hold"),
      std::string::npos)
      << ReadFile(err_path);
}

}  // namespace
}  // namespace velmora::testing
