#include "engine/io/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/robustness/folder_entries.h"
#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::FolderEntries;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

void Replace(const std::string& path, std::string_view bytes) {
  ReplacingFile file(FileSystem::Host(), path, 0666);
  file.Append(bytes);
  file.Finish();
  CommitReplacements(FileSystem::Host(), {&file});
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// Only root may give a file to another owner; a test run by anyone else keeps its own.
TEST(ReplacingFileTest, ReplacedFileKeepsItsOwnerGroupAndMode) {
  const bool root = geteuid() == 0;
  const struct {
    const char* name;
    mode_t mode;
    uid_t owner;
    gid_t group;
  } cases[] = {
      {"private", 0600, geteuid(), getegid()},
      {"read-only", 0444, geteuid(), getegid()},
      // A change of owner clears setgid; the mode must come back after it.
      {"another's, setgid", 02750, root ? 4242u : geteuid(), root ? 4343u : getegid()},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("out.txt");
    WriteFile(path, "earlier");
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    Replace(path, "new");
    struct stat info = StatOf(path);
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"out.txt"});
  }
}

// The link stays as it was; the file at the end of its chain is replaced, or made where the chain
// ends in nothing, and the temporary file was made beside that file.
TEST(ReplacingFileTest, SymbolicLinkStaysAndTheFileItLeadsToIsReplaced) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name -> what it holds
    std::string final_file;                                  // where the bytes end up
    bool final_file_exists;
  } cases[] = {
      {"link into another folder", {{"out.txt", "@/data/dict.txt"}}, "data/dict.txt", true},
      {"relative chain",
       {{"out.txt", "data/link.txt"}, {"data/link.txt", "dict.txt"}},
       "data/dict.txt",
       true},
      {"dangling link", {{"out.txt", "data/missing.txt"}}, "data/missing.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::create_directory(dir.File("data"));
    WriteFile(dir.File("data/dict.txt"), "earlier");
    for (const auto& [name, holds] : c.links) {
      std::string to = holds[0] == '@' ? dir.path() + holds.substr(1) : holds;
      std::filesystem::create_symlink(to, dir.File(name));
    }
    Replace(dir.File("out.txt"), "new");
    EXPECT_EQ(ReadFile(dir.File(c.final_file)), "new");
    for (const auto& [name, holds] : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name))) << name;
    }
    std::set<std::string> data = {"dict.txt"};
    if (c.links.size() > 1) data.insert("link.txt");
    if (!c.final_file_exists) data.insert("missing.txt");
    EXPECT_EQ(FolderEntries(dir.File("data")), data);
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"data", "out.txt"}));
  }
}

// Checked before anything is written: the error names the path as it was given.
TEST(ReplacingFileTest, PlaceWhereNoFileCanBePutIsACreateError) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  WriteFile(dir.File("file"), "");
  std::filesystem::create_symlink("loop", dir.File("loop"));
  const struct {
    std::string name;
    int error_number;
  } cases[] = {
      {"folder", EISDIR},        {"missing/out.txt", ENOENT},
      {"file/out.txt", ENOTDIR}, {std::string(256, 'x'), ENAMETOOLONG},
      {"loop", ELOOP},
  };
  for (const auto& c : cases) {
    try {
      InspectTarget(FileSystem::Host(), dir.File(c.name));
      ADD_FAILURE() << c.name << " accepted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), FileError::Kind::kCreate) << c.name;
      EXPECT_EQ(e.path(), dir.File(c.name));
      EXPECT_EQ(e.error_number(), c.error_number) << c.name;
    }
  }
  EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"file", "folder", "loop"}));
}

}  // namespace
}  // namespace velmora
