// What a run promises about the files it replaces: the output and the log reach the disk before
// either takes its place; they take their places together or not at all, a signal between the two
// renames included; and a new output and log are as private as the dictionary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "engine/io/run_signals.h"
#include "engine/run/converter.h"
#include "engine/text/errors.h"
#include "engine/text/paths.h"
#include "tests/robustness/failing_run.h"
#include "tests/robustness/folder_entries.h"
#include "tests/robustness/generated_dictionary.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {
namespace {

const std::string kDictionary = SortedEntries(3);
// A hundred lines that are no entries: the run stops and writes only its log.
const std::string kStoppingDictionary = std::string(100, '\n').replace(0, 0, "x\n");

void Convert(FileSystem& fs, const TempDir& dir) {
  RecordingHost host;
  Converter converter(fs);
  converter.Execute({dir.File("dict.txt"), "dicts.txt"}, host);
}

TEST(ReplacedFilesTest, EveryFileIsFlushedToDiskOnceBeforeAnyIsRenamed) {
  const struct {
    const char* name;
    std::string dictionary;
    std::vector<std::string> renamed;
  } cases[] = {
      {"converted", kDictionary, {"dicts.txt", "dicts.LOG"}},
      {"stopped", kStoppingDictionary, {"dicts.LOG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), c.dictionary);
    FaultyFileSystem fs;
    Convert(fs, dir);
    std::vector<std::string> journal(c.renamed.size(), "fsync");
    for (const std::string& name : c.renamed) journal.push_back("rename " + dir.File(name));
    EXPECT_EQ(fs.journal, journal);
  }
}

// The output is in its place when the log's rename fails: it is put back as it was, from a link
// to the earlier file made before its rename, or removed where there was none.
TEST(ReplacedFilesTest, FailureBetweenTheTwoRenamesPutsTheOutputBack) {
  const struct {
    const char* name;
    std::string result;
    bool earlier_files;
  } cases[] = {
      {"earlier output and log", "dicts.txt", true},
      {"no earlier files", "dicts.txt", false},
      {"output onto the dictionary", "dict.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), kDictionary);
    if (c.earlier_files) {
      WriteFile(dir.File("dicts.txt"), "earlier output");
      WriteFile(dir.File("dicts.LOG"), "earlier log");
    }
    std::set<std::string> before = FolderEntries(dir.path());
    FaultyFileSystem fs;
    fs.rename_fails_to = ".LOG";
    fs.rename_errno = ENOSPC;
    RecordingHost host;
    if (std::optional<FileError> e = FailedRun(fs, dir, host, c.result)) {
      EXPECT_EQ(e->kind(), FileError::Kind::kCreate);
      EXPECT_EQ(e->path(), ChangePathExt(dir.File(c.result), ".LOG"));
      EXPECT_EQ(e->error_number(), ENOSPC);
    }
    EXPECT_EQ(FolderEntries(dir.path()), before);
    EXPECT_EQ(ReadFile(dir.File("dict.txt")), kDictionary);
    if (c.earlier_files) {
      EXPECT_EQ(ReadFile(dir.File("dicts.txt")), "earlier output");
      EXPECT_EQ(ReadFile(dir.File("dicts.LOG")), "earlier log");
    }
  }
}

// Held back until both files are in place, the signal then ends the run as it would.
TEST(ReplacedFilesTest, SignalBetweenTheTwoRenamesEndsTheRunOnlyOnceBothAreInPlace) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), kDictionary);
  WriteFile(dir.File("dicts.txt"), "earlier output");
  WriteFile(dir.File("dicts.LOG"), "earlier log");
  EXPECT_EXIT(
      {
        EndRunsCleanlyOnSignals();
        FaultyFileSystem fs;  // as a user's kill could land
        fs.signal_after_first_rename = SIGTERM;
        Convert(fs, dir);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(ReadFile(dir.File("dicts.txt")), kDictionary);
  EXPECT_NE(ReadFile(dir.File("dicts.LOG")).find(Cp932("項目数 3")), std::string::npos);
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::set<std::string>{"dict.txt", "dicts.txt", "dicts.LOG"}));
}

// As cp makes a copy: the dictionary's permission bits, less the umask.
TEST(ReplacedFilesTest, NewOutputAndLogTakeTheDictionarysModeLessTheUmask) {
  const struct {
    mode_t dictionary, umask, expected;
  } cases[] = {
      {0600, 022, 0600},
      {0664, 027, 0640},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir.File("dict.txt"), kDictionary);
    chmod(dir.File("dict.txt").c_str(), c.dictionary);
    mode_t before = umask(c.umask);
    Convert(FileSystem::Host(), dir);
    umask(before);
    for (const char* name : {"dicts.txt", "dicts.LOG"}) {
      struct stat info {};
      ASSERT_EQ(stat(dir.File(name).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.expected)
          << name << " of a dictionary " << std::oct << c.dictionary;
    }
  }
}

}  // namespace
}  // namespace velmora::testing
