// A disk that fills up, or a file that cannot be finished or put in its place, while the output or
// the log is written: the run fails with an error that names the file, the output and the log that
// stood before stay as they were, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/io/file_error.h"
#include "engine/run/converter.h"
#include "tests/robustness/failing_run.h"
#include "tests/robustness/folder_entries.h"
#include "tests/robustness/generated_dictionary.h"
#include "tests/support/child_process.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {
namespace {

TEST(DiskFullTest, FailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
  // 2.1 MB of output: it fills the 1 MB write buffer twice.
  const std::string dictionary = SortedEntries(100000);
  const size_t output_size = dictionary.size();
  struct Case {
    std::string name;
    size_t write_budget;
    int close_errno;
    int fsync_errno;
    int rename_errno;
    FileError::Kind kind;
    std::string failed_file;
  };
  const size_t no_limit = FaultyFileSystem().write_budget;
  const std::vector<Case> cases = {
      {"disk full at the output's first byte", 0, 0, 0, 0, FileError::Kind::kWrite, "dicts.txt"},
      {"disk full in the output's second megabyte", 1536 * 1024, 0, 0, 0, FileError::Kind::kWrite,
       "dicts.txt"},
      {"disk full two bytes before the output's end", output_size - 2, 0, 0, 0,
       FileError::Kind::kWrite, "dicts.txt"},
      {"disk full in the log", output_size + 10, 0, 0, 0, FileError::Kind::kWrite, "dicts.LOG"},
      {"close reports a lost write", no_limit, EIO, 0, 0, FileError::Kind::kWrite, "dicts.txt"},
      {"flush to disk fails", no_limit, 0, EIO, 0, FileError::Kind::kWrite, "dicts.txt"},
      {"rename refused", no_limit, 0, 0, EACCES, FileError::Kind::kCreate, "dicts.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), dictionary);
    WriteFile(dir.File("dicts.txt"), "earlier output");
    WriteFile(dir.File("dicts.LOG"), "earlier log");
    FaultyFileSystem fs;
    fs.write_budget = c.write_budget;
    fs.close_errno = c.close_errno;
    fs.fsync_errno = c.fsync_errno;
    fs.rename_errno = c.rename_errno;
    RecordingHost host;
    if (std::optional<FileError> e = FailedRun(fs, dir, host)) {
      EXPECT_EQ(e->kind(), c.kind);
      EXPECT_EQ(e->path(), dir.File(c.failed_file));
    }
    EXPECT_EQ(host.calls.back(), "panel on");
    EXPECT_TRUE(host.CallsStartingWith("message").empty());
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::set<std::string>{"dict.txt", "dicts.txt", "dicts.LOG"}));
    EXPECT_EQ(ReadFile(dir.File("dicts.LOG")), "earlier log");
    EXPECT_EQ(ReadFile(dir.File("dicts.txt")), "earlier output");
  }
}

// A real, small file system mounted for the test: only root may mount one, so others skip.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& folder, const char* size) : folder_(folder) {
    std::filesystem::create_directory(folder_);
    if (geteuid() != 0) return;
    std::string options = std::string("size=") + size;
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) reason_ = std::strerror(errno);
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string reason_ = "not root";
};

TEST(DiskFullTest, FullTmpfsEndsTheCliWithAWriteErrorAndKeepsTheEarlierFiles) {
  struct Case {
    std::string name;
    std::string dictionary;
    std::string failed_file;
  };
  // 99 bad lines of 20 KB make a log of 2 MB beside an output of one line.
  std::string bad_lines =
      "\x81\xA1"
      "a : x\r\n";
  for (int i = 0; i < 99; ++i) bad_lines += std::string(20 * 1024, 'z') + "\r\n";
  const std::vector<Case> cases = {
      {"output larger than the disk", SortedEntries(100000), "dicts.txt"},
      {"log larger than the disk", bad_lines, "dicts.LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SmallTmpfs disk(dir.File("disk"), "1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.reason();
    WriteFile(dir.File("dict.txt"), c.dictionary);
    WriteFile(dir.File("disk/dicts.txt"), "earlier output");
    WriteFile(dir.File("disk/dicts.LOG"), "earlier log");
    ChildOutcome run =
        RunChild(dir, {VELMORA_CLI_PATH, dir.File("dict.txt"), dir.File("disk/dicts.txt")});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find(dir.File("disk/" + c.failed_file)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    EXPECT_EQ(FolderEntries(dir.File("disk")), (std::set<std::string>{"dicts.txt", "dicts.LOG"}));
    EXPECT_EQ(ReadFile(dir.File("disk/dicts.LOG")), "earlier log");
    EXPECT_EQ(ReadFile(dir.File("disk/dicts.txt")), "earlier output");
  }
}

}  // namespace
}  // namespace velmora::testing
