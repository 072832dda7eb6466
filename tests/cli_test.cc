// velmora-cli end to end: the real binary on small dictionaries in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/simd/scan_level.h"
#include "tests/cli_run.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace velmora::testing {
namespace {

// The output name defaults to the source name with "s" before the extension, so dict.txt gives
// dicts.txt and dicts.LOG. The middle line lacks the entry mark; it is the one line the message
// reports as deleted, and the two entries come out sorted.
TEST(CliTest, ConvertsIntoProposedNameAndPrintsTheMessageInUtf8) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), Dictionary({"■zebra : シマウマ", "no entry", "■apple : りんご"}));
  ChildOutcome run = RunCli(dir, {dir.File("dict.txt")});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.File("dicts.txt")), Dictionary({"■apple : りんご", "■zebra : シマウマ"}));
  EXPECT_TRUE(FileExists(dir.File("dicts.LOG")));
  EXPECT_EQ(run.out,
            "辞書のソートが完了しました\n1個のエラーになりそうなデータを削除しました\n項目数 "
            "2\n処理時間 0秒\n");
}

TEST(CliTest, BareOutputNameGoesIntoTheSourceFolder) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), Dictionary({"■a : b"}));
  // --quiet leaves standard output empty, and the log takes the output's name, so result.txt gives
  // result.LOG.
  ChildOutcome run = RunCli(dir, {"--quiet", dir.File("dict.txt"), "result.txt"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(dir.File("result.txt")), Dictionary({"■a : b"}));
  EXPECT_TRUE(FileExists(dir.File("result.LOG")));
}

TEST(CliTest, HundredBadLinesStopWithStatus3AndWriteOnlyTheLog) {
  TempDir dir;
  // The text is a line "x" followed by 100 empty lines.
  WriteFile(dir.File("dict.txt"), std::string(100, '\n').replace(0, 0, "x\n"));
  // A run that stops must leave an earlier output as it was and write only the log.
  WriteFile(dir.File("dicts.txt"), "earlier output");
  ChildOutcome run = RunCli(dir, {dir.File("dict.txt")});
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_EQ(run.out,
            "エラー多数により中断しました\n指定ファイルが間違っていないか確認してください\n");
  EXPECT_EQ(ReadFile(dir.File("dicts.txt")), "earlier output");
  EXPECT_TRUE(FileExists(dir.File("dicts.LOG")));
}

TEST(CliTest, FailuresNameTheFileAndExitWith1Or2ForARefusedName) {
  struct Case {
    std::vector<std::string> args;
    int exit_status;
    std::string expected_error;
  };
  TempDir dir;
  WriteFile(dir.File("dict.txt"), Dictionary({"■a : b"}));
  WriteFile(dir.File("dicts.LOG"), Dictionary({"■a : b"}));
  // In code page 932 "■" is two bytes, so the first line with CR LF takes bytes 0 to 8. The second
  // line starts at byte 9 with "■" (9, 10) and "c" (11). A NUL at index 12 is its 13th byte, which
  // the expected message reports.
  WriteFile(dir.File("zero.txt"), Dictionary({"■a : b", "■c : d"}).insert(12, 1, '\0'));
  // Names are quoted, every byte visible: no name can end the message's line or forge another.
  std::vector<Case> cases = {
      {{dir.File("missing.txt")}, 1, "ファイル \"" + dir.File("missing.txt") + "\" は開けません"},
      {{dir.File("dict.txt"), dir.File("no-such-folder/out.txt")},
       1,
       "ファイル \"" + dir.File("no-such-folder/out.txt") + "\" を作成できません"},
      {{dir.File("zero.txt")},
       1,
       "ファイル \"" + dir.File("zero.txt") + "\" の 2 行目 (先頭から 13 バイト目) に 0x00 があり"},
      {{dir.File("dict.txt"), dir.File("out.log")}, 2, dir.File("out.log")},
      {{dir.File("dicts.LOG"), dir.File("dicts.txt")}, 2, dir.File("dicts.LOG")},
  };
#ifndef _WIN32  // where a name may hold a line end, and bytes that are no UTF-8
  // The expected message escapes the line end as \n and the byte 0xFF as \xFF, so standard error
  // still holds one line.
  cases.push_back({{dir.File("new\nline\xFF.txt")},
                   1,
                   "ファイル \"" + dir.File("new\\nline\\xFF.txt") + "\" は開けません"});
#endif
  for (const Case& c : cases) {
    ChildOutcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status) << c.args.back();
    EXPECT_NE(run.err.find(c.expected_error), std::string::npos) << run.err;
    // Every failure is reported on exactly one line of standard error.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // No failed or refused run may leave files behind. zeros.txt and zeros.LOG are the default names
  // derived from zero.txt.
  EXPECT_FALSE(FileExists(dir.File("out.log")));
  EXPECT_FALSE(FileExists(dir.File("out.LOG")));
  EXPECT_FALSE(FileExists(dir.File("dicts.txt")));
  EXPECT_FALSE(FileExists(dir.File("zeros.txt")));
  EXPECT_FALSE(FileExists(dir.File("zeros.LOG")));
}

// As GNU tools do: the files are written, but a closing message that cannot be told is a failure.
TEST(CliTest, MessageThatCannotBeWrittenExitsWith1) {
  struct Case {
    const char* name;
    ChildSetup::Stdout stdout_kind;
    bool quiet;
    int exit_status;
  };
  // The quiet case writes nothing to standard output, so a full standard output cannot make it
  // fail.
  const Case cases[] = {
      {"standard output is /dev/full", ChildSetup::Stdout::kFull, false, 1},
      {"standard output is closed", ChildSetup::Stdout::kClosed, false, 1},
      {"nothing to write", ChildSetup::Stdout::kFull, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), Dictionary({"■a : b"}));
    std::vector<std::string> args = {VELMORA_CLI_PATH, dir.File("dict.txt")};
    if (c.quiet) args.push_back("-q");
    ChildOutcome run = RunChild(dir, args, ChildSetup{.stdout_kind = c.stdout_kind});
    EXPECT_EQ(run.exit_status, c.exit_status);
    size_t message = run.err.find("velmora-cli: cannot write to standard output (");
    // When not quiet, the message must open standard error at position 0.
    EXPECT_EQ(message, c.quiet ? std::string::npos : 0) << run.err;
    // The output file is written in every case, even when the exit status is 1.
    EXPECT_EQ(ReadFile(dir.File("dicts.txt")), Dictionary({"■a : b"}));
  }
}

TEST(CliTest, UsageErrorsExitWith2AndHelpWith0) {
  TempDir dir;
  // Running with no arguments, or with an unknown option, is a usage error.
  EXPECT_EQ(RunCli(dir, {}).exit_status, 2);
  EXPECT_EQ(RunCli(dir, {"--no-such-option", "x.txt"}).exit_status, 2);
  ChildOutcome help = RunCli(dir, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("--readings"), std::string::npos);
  EXPECT_NE(RunCli(dir, {"--version"}).out.find("0.80"), std::string::npos);
}

// The level a run uses is the one VELMORA_SCANS names, and --version says which; a level this
// processor lacks, or a name of none, ends the run with a message before it starts.
TEST(CliTest, RunsAtTheScanLevelItIsGiven) {
  TempDir dir;
  // --version reports the level in use after "scans: ".
  EXPECT_NE(RunCli(dir, {"--version"})
                .out.find("scans: " + std::string(ScanLevelName(ActiveScanLevel()))),
            std::string::npos);
  for (ScanLevel level : {ScanLevel::kScalar, ScanLevel::kSse2, ScanLevel::kAvx512}) {
    const std::string name(ScanLevelName(level));
    // env sets VELMORA_SCANS for the child alone, so the test's own process keeps its level.
    ChildOutcome run =
        RunChild(dir, {"/usr/bin/env", "VELMORA_SCANS=" + name, VELMORA_CLI_PATH, "--version"});
    // This relies on ScanLevel being ordered from narrow to wide. Levels up to the widest this
    // processor supports must run, and wider ones must end with status 2.
    if (level <= WidestScanLevel()) {
      EXPECT_EQ(run.exit_status, 0) << name;
      EXPECT_NE(run.out.find("scans: " + name), std::string::npos) << name << ": " << run.out;
    } else {
      EXPECT_EQ(run.exit_status, 2) << name;
      EXPECT_NE(run.err.find("cannot run the " + name + " scans"), std::string::npos) << run.err;
    }
  }
  // A name that is no level is refused with status 2 even for --version.
  ChildOutcome unknown =
      RunChild(dir, {"/usr/bin/env", "VELMORA_SCANS=avx1024", VELMORA_CLI_PATH, "--version"});
  EXPECT_EQ(unknown.exit_status, 2);
  EXPECT_NE(unknown.err.find("VELMORA_SCANS=avx1024: no such scan level"), std::string::npos)
      << unknown.err;
}

}  // namespace
}  // namespace velmora::testing
