// What replacing a file takes on Windows: a target another program holds open, a file's identity
// without inodes, and files written as bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/io/file_error.h"
#include "engine/io/replacing_file.h"
#include "engine/run/converter.h"
#include "tests/robustness/folder_entries.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora {
namespace {

using testing::FolderEntries;
using testing::ReadFile;
using testing::RecordingHost;
using testing::TempDir;
using testing::WriteFile;

// Held open as programs that read a file commonly open it: sharing reading and writing, not
// deletion, so Windows refuses to replace or remove it meanwhile.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
  }
  ~HeldOpen() { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

struct Conversion {
  RunRequest request;
  RecordingHost host;
  Converter converter;
};

// Converts dic.txt in dir into dics.txt; the FileError it ends in, if any.
std::optional<FileError> Convert(const TempDir& dir) {
  Conversion run;
  run.request.source = dir.File("dic.txt");
  run.request.result = "dics.txt";
  try {
    run.converter.Execute(run.request, run.host);
  } catch (const FileError& e) {
    return e;
  }
  return std::nullopt;
}

const std::string kEntries =
    "\x81\xA1"
    "b : y\r\n"
    "\x81\xA1"
    "a : x\r\n";
const std::string kSorted =
    "\x81\xA1"
    "a : x\r\n"
    "\x81\xA1"
    "b : y\r\n";

// Windows' own words for one of its errors, as FormatMessage gives them, without the line end.
std::string WindowsWords(DWORD error) {
  char words[512] = {};
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              error, 0, words, sizeof words, nullptr);
  while (size > 0 && (words[size - 1] == '\n' || words[size - 1] == '\r' || words[size - 1] == ' '))
    --size;
  return std::string(words, size);
}

// A held output is refused at once: it cannot even get the hard link that would be its way back,
// for the sharing violation Windows reports, in its own words. A held log only after the output
// was renamed into place, so the output is put back from its hard link; there Windows only says
// "access denied", and the message says why. Either way every file is as it was.
TEST(ReplacingFileWindowsTest, TargetHeldOpenByAnotherProgramIsAClearErrorAndKeepsTheOldFiles) {
  const struct {
    const char* held;
    FileError::Kind kind;
    std::string reason;
  } cases[] = {
      {"dics.txt", FileError::Kind::kNoWayBack, WindowsWords(ERROR_SHARING_VIOLATION)},
      {"dics.LOG", FileError::Kind::kCreate, "the file is in use by another program"},
  };
  ASSERT_FALSE(cases[0].reason.empty());
  for (const auto& [held, kind, reason] : cases) {
    SCOPED_TRACE(held);
    TempDir dir;
    WriteFile(dir.File("dic.txt"), kEntries);
    WriteFile(dir.File("dics.txt"), "earlier output");
    WriteFile(dir.File("dics.LOG"), "earlier log");
    std::optional<FileError> error;
    {
      HeldOpen holder(dir.File(held));
      error = Convert(dir);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), kind);
    EXPECT_EQ(error->path(), dir.File(held));
    EXPECT_EQ(error->Reason(), reason);
    EXPECT_EQ(ReadFile(dir.File("dics.txt")), "earlier output");
    EXPECT_EQ(ReadFile(dir.File("dics.LOG")), "earlier log");
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::set<std::string>{"dic.txt", "dics.txt", "dics.LOG"}));
  }
}

// Windows gives every file the inode 0: a run onto files that exist (the second run) must not
// take its log for the dictionary; a run whose log is the dictionary under another spelling must.
TEST(ReplacingFileWindowsTest, SameFileIsTheVolumeAndFileIndexNotTheName) {
  TempDir dir;
  WriteFile(dir.File("dic.txt"), kEntries);
  for (int run = 0; run < 2; ++run) {
    EXPECT_FALSE(Convert(dir).has_value()) << "run " << run;
    EXPECT_EQ(ReadFile(dir.File("dics.txt")), kSorted);
  }
  WriteFile(dir.File("d.LOG"), kEntries);
  Conversion run;
  run.request.source = dir.File("d.LOG");
  run.request.result = "D.txt";  // its log, D.LOG, is d.LOG on a file system that ignores case
  try {
    run.converter.Execute(run.request, run.host);
    ADD_FAILURE() << "a log onto the dictionary was accepted";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::kLogIsSource);
  }
  FileInfo a, b, c;
  ASSERT_EQ(FileSystem::Host().Stat(dir.File("dic.txt").c_str(), &a), 0);
  ASSERT_EQ(FileSystem::Host().Stat(dir.File("DIC.TXT").c_str(), &b), 0);
  ASSERT_EQ(FileSystem::Host().Stat(dir.File("dics.txt").c_str(), &c), 0);
  EXPECT_TRUE(a.SameFileAs(b));
  EXPECT_FALSE(a.SameFileAs(c));
}

// Files opened in text mode would write the log's CR LF as CR CR LF.
TEST(ReplacingFileWindowsTest, OutputAndLogAreWrittenAsBytes) {
  TempDir dir;
  WriteFile(dir.File("dic.txt"), kEntries + "not an entry\r\n");
  ASSERT_FALSE(Convert(dir).has_value());
  EXPECT_EQ(ReadFile(dir.File("dics.txt")), kSorted);
  std::string log = ReadFile(dir.File("dics.LOG"));
  EXPECT_NE(log.find("not an entry\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("\r\r"), std::string::npos) << log;
}

}  // namespace
}  // namespace velmora
