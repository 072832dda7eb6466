#include "engine/io/line_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/conversion_run.h"
#include "tests/support/faulty_file_system.h"

namespace velmora {
namespace {

using testing::Content;
using testing::Cp932;
using testing::Lines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(LineListLoadTest, SplitsAtCrLfCrAndLfAndStopsAtZero) {
  const struct {
    const char* name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"final line end adds no line", "a\r\n", {"a"}},
      {"lone CR and lone LF", "a\rb\nc", {"a", "b", "c"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines kept", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
      {"0x00 ends the content", std::string("a\0b\r\nx", 6), {"a"}},
      {"0x00 at the start", std::string("\0a", 2), {}},
      {"no final line end", "x y", {"x y"}},
      {"empty file", "", {}},
      {"bytes kept as they are",
       "\xEF\xBB\xBF\x81\xA1"
       "a\t\x7F\xFF",
       {"\xEF\xBB\xBF\x81\xA1"
        "a\t\x7F\xFF"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("in.txt"), c.bytes);
    LineList list;
    list.Add("old");
    list.LoadFile(dir.File("in.txt"));
    EXPECT_EQ(Content(list), c.expected) << c.name;
  }
}

// A 0x00 ends what is loaded; where bytes other than 0x00 follow it, the list says on which line
// and at which byte it stands, so that no text is left out unseen.
TEST(LineListLoadTest, TellsWhereAZeroLeftTextOut) {
  const struct {
    const char* name;
    std::string bytes;
    int64_t line;  // 0: nothing left out
    int64_t position;
  } cases[] = {
      {"inside a line", std::string("a\0b\r\nx", 6), 1, 2},
      {"at the start", std::string("\0a", 2), 1, 1},
      {"at the start of a line", std::string("a\r\nb\n\0\0x", 9), 3, 6},
      {"after LF CR", std::string("a\n\r\0b", 5), 3, 4},
      {"a tail of zeros", std::string("a\r\n\0\0\0", 6), 0, 0},
      {"one zero at the end", std::string("a\0", 2), 0, 0},
      {"no zero", "a\r\nb", 0, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("in.txt"), c.bytes);
    LineList list;
    list.LoadFile(dir.File("in.txt"));
    const auto& left_out = list.TextLeftOut();
    ASSERT_EQ(left_out.has_value(), c.line > 0);
    if (!left_out) continue;
    EXPECT_EQ(left_out->line, c.line);
    EXPECT_EQ(left_out->position, c.position);
  }
}

// The lines a single scan from the front finds, written out as the loading rule reads.
Lines ReferenceSplit(const std::string& bytes) {
  Lines lines;
  size_t p = 0;
  while (p < bytes.size() && bytes[p] != '\0') {
    size_t end = bytes.find_first_of(std::string("\r\n\0", 3), p);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(p, end - p));
    p = end;
    if (p < bytes.size() && bytes[p] == '\r') ++p;
    if (p < bytes.size() && bytes[p] == '\n') ++p;
  }
  return lines;
}

// Large files are cut in two pieces scanned at once; wherever the middle falls, in a CR LF, an
// LF CR or a run of empty lines, and wherever a 0x00 stands, the lines are those of one scan.
TEST(LineListLoadTest, LargeFileSplitsAsASingleScanWould) {
  TempDir dir;
  const std::vector<std::string> ends = {"\r\n", "\r", "\n", "\n\r", "\r\n\r\n", "\r\r"};
  std::string base;
  for (int i = 0; base.size() < (size_t{3} << 20); ++i) {
    base += std::string(i % 97, 'a' + i % 26) + ends[i % ends.size()];
  }
  std::vector<std::string> files;
  // Dropping the front moves the middle over a dozen lines with every kind of end.
  for (size_t shift = 0; shift < 16 * 37; shift += 37) files.push_back(base.substr(shift));
  std::string zero_early = base;
  zero_early[base.size() / 3] = '\0';
  std::string zero_late = base;
  zero_late[base.size() * 3 / 4] = '\0';
  std::string zero_in_middle = base;
  zero_in_middle[base.size() / 2] = '\0';
  files.insert(files.end(), {zero_early, zero_late, zero_in_middle});
  for (size_t k = 0; k < files.size(); ++k) {
    WriteFile(dir.File("in.txt"), files[k]);
    LineList list;
    list.LoadFile(dir.File("in.txt"));
    Lines lines = ReferenceSplit(files[k]);
    ASSERT_EQ(Content(list), lines) << "file " << k;
    size_t zero = files[k].find('\0');
    ASSERT_EQ(list.TextLeftOut().has_value(), zero != std::string::npos) << "file " << k;
    if (zero == std::string::npos) continue;
    bool line_start = zero == 0 || files[k][zero - 1] == '\r' || files[k][zero - 1] == '\n';
    EXPECT_EQ(list.TextLeftOut()->line, static_cast<int64_t>(lines.size()) + line_start);
    EXPECT_EQ(list.TextLeftOut()->position, static_cast<int64_t>(zero) + 1);
  }
}

TEST(LineListLoadTest, KeepsTheOldContentWhenTheFileCannotBeOpened) {
  TempDir dir;
  LineList list;
  WriteFile(dir.File("in.txt"), "a\nb");
  list.LoadFile(dir.File("in.txt"));
  for (const std::string& bad : {dir.File("missing.txt"), dir.path()}) {
    try {
      list.LoadFile(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), FileError::Kind::kOpen);
      EXPECT_EQ(e.path(), bad);
      EXPECT_EQ(e.Template(), Cp932("ファイル %s は開けません"));
    }
    EXPECT_EQ(Content(list), (Lines{"a", "b"}));
  }
}

// Keeps where every read put its bytes and how many it got.
class ReadRecordingFileSystem : public FileSystem {
 public:
  struct Read {
    const char* buffer;
    ssize_t got;
  };
  std::vector<Read> reads;

  ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset) override {
    ssize_t got = FileSystem::ReadAt(fd, buffer, size, offset);
    reads.push_back({static_cast<const char*>(buffer), got});
    return got;
  }
};

TEST(LineListLoadTest, RegularFileEndsWithoutASecondLargerBuffer) {
  TempDir dir;
  for (size_t size : {size_t{0}, size_t{1}, size_t{300000}}) {
    WriteFile(dir.File("in.txt"), std::string(size, 'x'));
    ReadRecordingFileSystem fs;
    LineList list;
    list.LoadFile(dir.File("in.txt"), fs);
    // The file's size is known, so every read, the one that meets its end included, goes on
    // in the buffer that the first one began.
    ASSERT_FALSE(fs.reads.empty());
    const char* next = fs.reads[0].buffer;
    for (const auto& read : fs.reads) {
      EXPECT_EQ(read.buffer, next) << size;
      next += read.got;
    }
    EXPECT_EQ(list.Count(), size > 0 ? 1 : 0);
  }
}

// Reports a regular file of 2 GiB, one byte more than a byte position can reach.
class HugeFileSystem : public ReadRecordingFileSystem {
 public:
  int Fstat(int fd, FileInfo* info) override {
    int result = FileSystem::Fstat(fd, info);
    info->size = uint64_t{LineList::kMaxFileSize} + 1;
    return result;
  }
};

TEST(LineListLoadTest, RefusesAFileTooLargeBeforeReadingIt) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "a\nb");
  HugeFileSystem fs;
  LineList list;
  list.Add("old");
  try {
    list.LoadFile(dir.File("in.txt"), fs);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::kTooLarge);
  }
  EXPECT_TRUE(fs.reads.empty());
  EXPECT_EQ(Content(list), Lines{"old"});
}

// A large file is read in pieces on two threads at once. When a piece past the middle cannot be
// read, or the file ends there though it was larger when it was opened (another program cut it
// short meanwhile), the load fails and the list stays.
TEST(LineListLoadTest, LargeFileReadOnTwoThreadsFailsWhenItBreaksOff) {
  TempDir dir;
  const std::string line(99, 'x');
  std::string bytes;
  for (int k = 0; k < 200000; ++k) bytes += line + "\n";  // 20 MB
  WriteFile(dir.File("big.txt"), bytes);
  const struct {
    int read_errno;
    FileError::Kind kind;
  } cases[] = {{EIO, FileError::Kind::kOpen}, {0, FileError::Kind::kChangedWhileRead}};
  for (const auto& c : cases) {
    testing::FaultyFileSystem fs;
    fs.read_ends_at = static_cast<int64_t>(bytes.size() / 2 + 1050);
    fs.read_errno = c.read_errno;
    LineList list;
    list.Add("old");
    try {
      list.LoadFile(dir.File("big.txt"), fs);
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.error_number(), c.read_errno);
      EXPECT_EQ(e.path(), dir.File("big.txt"));
    }
    EXPECT_EQ(Content(list), Lines{"old"});
  }
}

TEST(LineListSaveTest, WritesEveryLineWithCrLf) {
  const struct {
    Lines lines;
    std::string bytes;
  } cases[] = {
      {{"a", ""}, "a\r\n\r\n"},
      {{}, ""},
      {{""}, "\r\n"},
      {{"\x81\xA1x : y", "b"}, "\x81\xA1x : y\r\nb\r\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    LineList list;
    for (const std::string& line : c.lines) list.Add(line);
    WriteFile(dir.File("out.txt"), "old content that is longer");
    list.SaveFile(dir.File("out.txt"));
    EXPECT_EQ(ReadFile(dir.File("out.txt")), c.bytes);
    EXPECT_EQ(Content(list), c.lines);
  }
}

TEST(LineListSaveTest, UncreatableFileIsACreateError) {
  TempDir dir;
  LineList list;
  list.Add("a");
  const std::string path = dir.File("missing/out.txt");
  try {
    list.SaveFile(path);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::kCreate);
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.Template(), Cp932("ファイル %s を作成できません"));
  }
}

TEST(LineListTest, PutInPlaceAndGrownLeavesOtherLinesAlone) {
  TempDir dir;
  WriteFile(dir.File("in.txt"), "abc\r\ndef\r\nghi");
  LineList list;
  list.LoadFile(dir.File("in.txt"));
  list.Put(1, "XY");  // shorter: in place
  list.Put(0, "longer line");
  list.Put(2, list.Get(2).substr(1));  // a view of the line itself
  EXPECT_EQ(Content(list), (Lines{"longer line", "XY", "hi"}));
  list.Put(1, "XYZ");  // longer than now, no longer than when loaded
  list.Put(2, "");
  list.Put(0, list.Get(1));  // a view of another line
  EXPECT_EQ(Content(list), (Lines{"XYZ", "XYZ", ""}));
  list.Put(1, "Q");
  EXPECT_EQ(Content(list), (Lines{"XYZ", "Q", ""}));
  list.Add(list.Get(0));
  list.Add("");
  EXPECT_EQ(Content(list), (Lines{"XYZ", "Q", "", "XYZ", ""}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(LineListTest, IndexOutsideTheListIsAnError) {
  LineList list;
  list.Add("a");
  for (int32_t bad : {-1, 1, INT32_MAX}) {
    try {
      list.Get(bad);
      ADD_FAILURE() << bad;
    } catch (const IndexError& e) {
      EXPECT_EQ(e.what(),
                Cp932("リストのインデックスが範囲を超えています (") + std::to_string(bad) + ")");
    }
    EXPECT_THROW(list.Put(bad, "x"), IndexError);
  }
  EXPECT_EQ(list.Get(0), "a");
  EXPECT_THROW(LineList().Get(0), IndexError);
}

}  // namespace
}  // namespace velmora
