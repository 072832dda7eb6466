// What a run promises about the files it replaces: the output and the log reach the disk before
// either takes its place; they take their places together or not at all, a signal between the two
// renames included, and the output replaces nothing it could not put back; a replaced file keeps
// its mode, setuid and setgid included, for any user; a link is followed only where the system
// would follow it; and a new output and log are as private as the dictionary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/file_error.h"
#include "engine/io/run_signals.h"
#include "engine/run/converter.h"
#include "engine/text/paths.h"
#include "tests/robustness/as_nobody.h"
#include "tests/robustness/failing_run.h"
#include "tests/robustness/folder_entries.h"
#include "tests/robustness/generated_dictionary.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/files.h"
#include "tests/support/quiet_host.h"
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

// The output must be able to go back while the log is still to come. Exchanged with the file it
// replaces, it keeps that file under its own temporary name, with no hard link (which the system
// refuses to make to another user's file); where it can be neither exchanged nor linked, nothing
// is replaced at all.
TEST(ReplacedFilesTest, OutputReplacesAFileOnlyWithAWayBackWhileTheLogIsToCome) {
  const struct {
    const char* name;
    int exchange_errno;  // EINVAL: the file system cannot exchange
    int link_errno;      // EPERM: as protected_hardlinks refuses another user's file
    FileError::Kind kind;
    const char* failed_file;
  } cases[] = {
      {"exchanged, no link needed", 0, EPERM, FileError::Kind::kCreate, "dicts.LOG"},
      {"linked where it cannot be exchanged", EINVAL, 0, FileError::Kind::kCreate, "dicts.LOG"},
      {"neither", EINVAL, EPERM, FileError::Kind::kNoWayBack, "dicts.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), kDictionary);
    WriteFile(dir.File("dicts.txt"), "earlier output");
    WriteFile(dir.File("dicts.LOG"), "earlier log");
    FaultyFileSystem fs;
    fs.exchange_errno = c.exchange_errno;
    fs.link_errno = c.link_errno;
    fs.rename_fails_to = ".LOG";
    fs.rename_errno = EACCES;
    RecordingHost host;
    if (std::optional<FileError> e = FailedRun(fs, dir, host)) {
      EXPECT_EQ(e->kind(), c.kind);
      EXPECT_EQ(e->path(), dir.File(c.failed_file));
    }
    EXPECT_EQ(ReadFile(dir.File("dicts.txt")), "earlier output");
    EXPECT_EQ(ReadFile(dir.File("dicts.LOG")), "earlier log");
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::set<std::string>{"dict.txt", "dicts.txt", "dicts.LOG"}));
  }
}

// Folders and files open to nobody: a folder everyone may write into, with a dictionary.
void OpenToNobody(const TempDir& dir) {
  chmod(dir.path().c_str(), 0777);
  WriteFile(dir.File("dict.txt"), kDictionary);
  chmod(dir.File("dict.txt").c_str(), 0644);
}

// For nobody, in a folder open to all, root's output cannot get a hard link and root's log, in a
// folder that keeps others' files, cannot be replaced: the run fails, and root's files stay.
TEST(ReplacedFilesTest, UnprivilegedRunThatCannotPlaceItsLogLeavesOthersFilesAsTheyWere) {
  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root, to become another user";
  TempDir dir;
  OpenToNobody(dir);
  WriteFile(dir.File("out.txt"), "earlier output");
  std::filesystem::create_directory(dir.File("shared"));
  chmod(dir.File("shared").c_str(), 01777);
  WriteFile(dir.File("shared/out.LOG"), "earlier log");
  std::filesystem::create_symlink("shared/out.LOG", dir.File("out.LOG"));
  ASSERT_EQ(lchown(dir.File("out.LOG").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);

  int failed_on_the_log = AsNobody([&] {
    try {
      QuietHost host;
      Converter().Execute({dir.File("dict.txt"), "out.txt"}, host);
    } catch (const FileError& e) {
      return e.kind() == FileError::Kind::kCreate && e.path() == dir.File("out.LOG") ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(failed_on_the_log, 0);
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "earlier output");
  EXPECT_EQ(ReadFile(dir.File("shared/out.LOG")), "earlier log");
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::set<std::string>{"dict.txt", "out.txt", "out.LOG", "shared"}));
  EXPECT_EQ(FolderEntries(dir.File("shared")), std::set<std::string>{"out.LOG"});
}

// A write by a user without the privilege clears setuid and setgid; the mode is set after the
// last one, so the replaced file keeps them for every user, as for root.
TEST(ReplacedFilesTest, ReplacedFileKeepsSetuidAndSetgidForAnUnprivilegedUser) {
  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root, to become another user";
  for (mode_t mode : {02754, 04754, 06750}) {
    SCOPED_TRACE(std::to_string(mode));
    TempDir dir;
    OpenToNobody(dir);
    WriteFile(dir.File("out.txt"), "earlier output");
    ASSERT_EQ(chown(dir.File("out.txt").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
    ASSERT_EQ(chmod(dir.File("out.txt").c_str(), mode), 0);
    int converted = AsNobody([&] {
      QuietHost host;
      Converter().Execute({dir.File("dict.txt"), "out.txt"}, host);
      return 0;
    });
    ASSERT_EQ(converted, 0);
    struct stat info {};
    ASSERT_EQ(stat(dir.File("out.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(info.st_uid, Nobody()->pw_uid);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), kDictionary);
  }
}

// In a folder that everyone may write into and that keeps others' files (/tmp), a link planted by
// another user is not followed, as the system itself follows none there (protected_symlinks): a
// root run would otherwise replace whatever file the link names. The run is refused before the
// dictionary is loaded, naming the link. Links of the run's user, or of the folder's owner, and
// links in other folders are followed.
TEST(ReplacedFilesTest, LinkPlantedInASharedFolderIsNotFollowed) {
  if (!CanBecomeNobody()) GTEST_SKIP() << "needs root, to plant another user's link";
  const uid_t nobody = Nobody()->pw_uid;
  const struct {
    const char* name;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"another user's link in a shared folder", 01777, 0, nobody, false},
      {"the run's user's link in a shared folder", 01777, 0, 0, true},
      {"the folder owner's link in a shared folder", 01777, nobody, nobody, true},
      {"another user's link in a folder without the sticky bit", 0777, 0, nobody, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("dict.txt"), kDictionary);
    std::filesystem::create_directory(dir.File("private"));
    WriteFile(dir.File("private/secret"), "secret");
    std::filesystem::create_directory(dir.File("shared"));
    ASSERT_EQ(chown(dir.File("shared").c_str(), c.folder_owner, 0), 0);
    ASSERT_EQ(chmod(dir.File("shared").c_str(), c.folder_mode), 0);
    std::filesystem::create_symlink(dir.File("private/secret"), dir.File("shared/out.LOG"));
    ASSERT_EQ(lchown(dir.File("shared/out.LOG").c_str(), c.link_owner, 0), 0);

    RecordingHost host;
    Converter converter;
    try {
      converter.Execute({dir.File("dict.txt"), dir.File("shared/out.txt")}, host);
      EXPECT_TRUE(c.followed);
      EXPECT_NE(ReadFile(dir.File("private/secret")).find(Cp932("項目数 3")), std::string::npos);
    } catch (const FileError& e) {
      EXPECT_FALSE(c.followed);
      EXPECT_EQ(e.kind(), FileError::Kind::kUntrustedLink);
      EXPECT_EQ(e.path(), dir.File("shared/out.LOG"));
      EXPECT_TRUE(host.CallsStartingWith("status").empty());
      EXPECT_EQ(ReadFile(dir.File("private/secret")), "secret");
      EXPECT_EQ(FolderEntries(dir.File("shared")), std::set<std::string>{"out.LOG"});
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
