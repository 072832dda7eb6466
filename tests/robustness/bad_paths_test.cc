// Paths a run cannot use, and unusual ones it can. A file that cannot be read or written ends the
// run with a message that names it and the reason, leaves nothing behind under any name, and
// returns the window or terminal to idle; a folder that takes no file is found before the
// dictionary is loaded. The source itself, a pipe or a device serve as output, by any name, and
// no file is made beside a pipe or a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/file_error.h"
#include "engine/run/converter.h"
#include "engine/text/paths.h"
#include "tests/robustness/failing_run.h"
#include "tests/robustness/folder_entries.h"
#include "tests/support/child_process.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {
namespace {

const std::string kDictionary =
    "\x81\xA1"
    "b : x\r\n\x81\xA1"
    "a : y\r\n";
const std::string kConverted =
    "\x81\xA1"
    "a : y\r\n\x81\xA1"
    "b : x\r\n";

ChildOutcome RunCli(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VELMORA_CLI_PATH);
  return RunChild(dir, std::move(args));
}

TEST(BadPathsTest, CliNamesTheFileItCannotUseAndWritesNothing) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string message;
  };
  TempDir dir;
  WriteFile(dir.File("dict.txt"), kDictionary);
  std::filesystem::create_directory(dir.File("folder.txt"));
  std::filesystem::create_directory(dir.File("taken.txt"));
  // Sparse: one byte more than a line list can address, with no blocks behind it.
  WriteFile(dir.File("huge.txt"), "");
  std::filesystem::resize_file(dir.File("huge.txt"), std::uintmax_t{1} << 31);
  std::vector<Case> cases = {
      {"source is a folder",
       {dir.File("folder.txt")},
       "ファイル \"" + dir.File("folder.txt") + "\" は開けません"},
      {"source too large",
       {dir.File("huge.txt")},
       "ファイル \"" + dir.File("huge.txt") + "\" は大きすぎて"},
      {"output is a folder",
       {dir.File("dict.txt"), dir.File("taken.txt")},
       "ファイル \"" + dir.File("taken.txt") + "\" を作成できません"},
  };
  // Root passes every permission check; FaultyFileSystem covers these for root below.
  if (geteuid() != 0) {
    WriteFile(dir.File("unreadable.txt"), kDictionary);
    chmod(dir.File("unreadable.txt").c_str(), 0);
    std::filesystem::create_directory(dir.File("locked"));
    chmod(dir.File("locked").c_str(), 0555);
    cases.push_back({"unreadable source",
                     {dir.File("unreadable.txt")},
                     "ファイル \"" + dir.File("unreadable.txt") + "\" は開けません"});
    cases.push_back({"read-only output folder",
                     {dir.File("dict.txt"), dir.File("locked/out.txt")},
                     "フォルダー \"" + dir.File("locked/") + "\" に一時ファイルを作成できません"});
  }
  std::set<std::string> before = FolderEntries(dir.path());
  before.insert({"stdout.txt", "stderr.txt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOutcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(FolderEntries(dir.path()), before);
  if (geteuid() != 0) {
    EXPECT_TRUE(FolderEntries(dir.File("locked")).empty());
  }
}

TEST(BadPathsTest, RunThatCannotOpenAFileReturnsToIdleWithTheFileAndReason) {
  struct Case {
    std::string name;
    std::string open_fails_for;
    int open_fails_after;
    int open_errno;
    FileError::Kind kind;
    std::string failed_file;
  };
  // A file made and removed at once shows, before the dictionary is loaded, that the folder takes
  // the run's files; then the output's temporary file is made, and the log's.
  const std::vector<Case> cases = {
      {"source not readable", "dict.txt", 0, EACCES, FileError::Kind::kOpen, "dict.txt"},
      {"output folder not writable", ".velmora-", 0, EACCES, FileError::Kind::kFolder, ""},
      {"output not writable", ".velmora-", 1, EROFS, FileError::Kind::kCreate, "dicts.txt"},
      {"log not writable", ".velmora-", 2, EROFS, FileError::Kind::kCreate, "dicts.LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), kDictionary);
    FaultyFileSystem fs;
    fs.open_fails_for = c.open_fails_for;
    fs.open_fails_after = c.open_fails_after;
    fs.open_errno = c.open_errno;
    RecordingHost host;
    if (std::optional<FileError> e = FailedRun(fs, dir, host)) {
      EXPECT_EQ(e->kind(), c.kind);
      EXPECT_EQ(e->path(), dir.File(c.failed_file));
      EXPECT_EQ(e->error_number(), c.open_errno);
    }
    EXPECT_EQ(host.calls.back(), "panel on");
    EXPECT_TRUE(host.CallsStartingWith("message").empty());
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"dict.txt"});
  }
}

// A log that cannot take its place once the output has taken the dictionary's: the run fails
// before it replaces anything, and the only copy of the dictionary stays whole.
TEST(BadPathsTest, RunOntoTheSourceWhoseLogCannotBeWrittenLeavesTheSourceWhole) {
  struct Case {
    std::string name;
    std::string source;  // also the output
    bool log_is_a_folder;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"log path is a folder", "dict.txt", true, std::strerror(EISDIR)},
      // The output's name fits the system's 255 bytes, the log's (the name and .LOG) does not.
      {"log name too long", std::string(252, 'd'), false, std::strerror(ENAMETOOLONG)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File(c.source), kDictionary);
    std::string log = ChangePathExt(dir.File(c.source), ".LOG");
    if (c.log_is_a_folder) std::filesystem::create_directory(log);
    std::set<std::string> before = FolderEntries(dir.path());
    before.insert({"stdout.txt", "stderr.txt"});
    ChildOutcome run = RunCli(dir, {"--all", dir.File(c.source), dir.File(c.source)});
    EXPECT_EQ(run.exit_status, 1);
    std::string message = "ファイル \"" + log + "\" を作成できません (" + c.reason + ")";
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(dir.File(c.source)), kDictionary);
    EXPECT_EQ(FolderEntries(dir.path()), before);
  }
}

// The whole dictionary is in memory before the output is written, and the output replaces its
// file only once complete, so converting a file onto itself is safe; the temporary files' names
// are short, so a name as long as the system allows converts in place too.
TEST(BadPathsTest, OutputOntoTheSourceReplacesItWithTheConvertedCopy) {
  for (const std::string& name : {std::string("dict.txt"), std::string(251, 'd') + ".txt"}) {
    TempDir dir;
    WriteFile(dir.File(name), kDictionary);
    ChildOutcome run = RunCli(dir, {"--all", dir.File(name), dir.File(name)});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir.File(name)), kConverted);
    EXPECT_TRUE(FileExists(ChangePathExt(dir.File(name), ".LOG")));
    EXPECT_EQ(FolderEntries(dir.path()).size(), 4u);  // and stdout.txt, stderr.txt
  }
}

// What a run that writes into a stream prints: its message, which says that no log was written.
const std::string kNoLogMessage =
    "出力先がパイプかデバイスのため、ログファイルは書き込んでいません";

// Reads what velmora-cli writes into the pipe `fifo`, named to it as `output`, until it closes its
// end; a run that never opens the pipe leaves it silent.
std::string ReceivedThrough(const TempDir& dir, const std::string& fifo, const std::string& output,
                            ChildOutcome* run) {
  ChildProcess writer(dir, {VELMORA_CLI_PATH, dir.File("dict.txt"), output});
  int pipe = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(pipe, 0);
  std::string received;
  char buffer[4096];
  pollfd ready{pipe, POLLIN, 0};
  while (poll(&ready, 1, 10000) > 0) {
    ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got <= 0) break;
    received.append(buffer, static_cast<size_t>(got));
  }
  close(pipe);
  *run = writer.Wait();
  return received;
}

// Renaming a finished file over the output path would put a plain file in place of a pipe or of a
// device such as /dev/null; they are written into instead, whatever links lead to them, and get
// no log: a file beside a device would be a file among the system's devices.
TEST(BadPathsTest, OutputPathThatIsAPipeOrADeviceIsWrittenIntoNotReplaced) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), kDictionary);
  ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0644), 0);
  std::filesystem::create_symlink("pipe.txt", dir.File("link.txt"));
  for (const char* name : {"pipe.txt", "link.txt"}) {
    SCOPED_TRACE(name);
    ChildOutcome run;
    EXPECT_EQ(ReceivedThrough(dir, dir.File("pipe.txt"), dir.File(name), &run), kConverted);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find(kNoLogMessage), std::string::npos) << run.out;
  }
  struct stat info {};
  ASSERT_EQ(stat(dir.File("pipe.txt").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));

  // Standard output by its name in /dev, here a file: the dictionary goes into it, and the closing
  // message to standard error, so that the two never mix.
  ChildOutcome run = RunCli(dir, {dir.File("dict.txt"), "/dev/stdout"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, kConverted);
  EXPECT_NE(run.err.find(kNoLogMessage), std::string::npos) << run.err;
  EXPECT_FALSE(FileExists("/dev/stdout.LOG"));

  run = RunCli(dir, {dir.File("dict.txt"), "/dev/null"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_FALSE(FileExists("/dev/null.LOG"));
  EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"dict.txt", "pipe.txt", "link.txt",
                                                              "stdout.txt", "stderr.txt"}));

  // Only root may make a device node: the null device's numbers, under a name of the test's own.
  if (mknod(dir.File("null.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node";
  }
  run = RunCli(dir, {dir.File("dict.txt"), dir.File("null.txt")});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  ASSERT_EQ(stat(dir.File("null.txt").c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_FALSE(FileExists(dir.File("null.LOG")));
}

// A dictionary read from a pipe or a device has no folder of its own: no output name is made up
// beside it, which would put a file among the devices.
TEST(BadPathsTest, DictionaryThatIsAStreamGetsNoOutputNameBesideIt) {
  TempDir dir;
  ChildOutcome run = RunCli(dir, {"/dev/stdin"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("\"/dev/stdin\" is a pipe or a device"), std::string::npos) << run.err;
  EXPECT_FALSE(FileExists("/dev/stdins"));
}

// A folder where the run cannot make its files is found before the dictionary is loaded, and named:
// one the user may not write into, or one whose path leaves no room for a temporary file's name
// within the system's limit on a path, though the output's own name fits.
TEST(BadPathsTest, FolderThatTakesNoFileIsRefusedBeforeTheDictionaryIsLoaded) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), kDictionary);
  std::string deep = dir.path();
  const std::string level(200, 'd');
  while (deep.size() + 1 + level.size() < PATH_MAX - 15) deep += "/" + level;
  // A folder whose path takes PATH_MAX - 16 bytes: its file o.txt fits, a temporary name of 15
  // bytes does not.
  deep += "/" + std::string(PATH_MAX - 15 - deep.size() - 2, 'e');
  std::filesystem::create_directories(deep);
  const struct {
    const char* name;
    std::string output;
    std::string open_fails_for;
    std::string folder;
    int error_number;
  } cases[] = {
      {"folder not writable", "dicts.txt", ".velmora-", dir.File(""), EACCES},
      {"path too long for a temporary name", deep + "/o.txt", "", deep + "/", ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyFileSystem fs;
    fs.open_fails_for = c.open_fails_for;
    RecordingHost host;
    if (std::optional<FileError> e = FailedRun(fs, dir, host, c.output)) {
      EXPECT_EQ(e->kind(), FileError::Kind::kFolder);
      EXPECT_EQ(e->path(), c.folder);
      EXPECT_EQ(e->error_number(), c.error_number);
    }
    EXPECT_TRUE(host.CallsStartingWith("status").empty());
    EXPECT_TRUE(std::filesystem::is_empty(deep));
  }
}

}  // namespace
}  // namespace velmora::testing
