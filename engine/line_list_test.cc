/*
 * Exercises LineList against temporary files written as raw bytes, so line ends, 0x00 and
 * code-page bytes reach it untouched. Loads start from a list that already holds a line, which
 * lets each case show whether the old content was replaced or kept.
 */
#include "engine/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::Cp932;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

// Copies every line out as strings, so whole lists can be compared with a single EXPECT_EQ.
Lines Content(const LineList& list) {
  Lines lines;
  for (int32_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Get(i));
  return lines;
}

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
      {"bytes kept as they are", "\xEF\xBB\xBF\x81\xA1" "a\t\x7F\xFF", {"\xEF\xBB\xBF\x81\xA1" "a\t\x7F\xFF"}},
  };
  TempDir dir;
  // Each case overwrites in.txt and loads it into a fresh list holding "old"; no expected result
  // contains "old", so it must have been replaced.
  for (const auto& c : cases) {
    WriteFile(dir.File("in.txt"), c.bytes);
    LineList list;
    list.Add("old");
    list.LoadFile(dir.File("in.txt"));
    EXPECT_EQ(Content(list), c.expected) << c.name;
  }
}

TEST(LineListLoadTest, KeepsTheOldContentWhenTheFileCannotBeOpened) {
  TempDir dir;
  LineList list;
  WriteFile(dir.File("in.txt"), "a\nb");
  list.LoadFile(dir.File("in.txt"));
  // Both a missing file and a directory must fail at the open as kOpen, and the list must still
  // hold what it loaded before.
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
    // The file first holds longer content, so an exact match shows that saving replaces the file
    // rather than writing over its start.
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
  list.Put(1, "XY");        // shorter: in place
  list.Put(0, "longer line");
  // Puts a view of the line's own bytes; the shorter result is moved within the same storage,
  // where the source and target ranges overlap.
  list.Put(2, list.Get(2).substr(1));  // a view of the line itself
  EXPECT_EQ(Content(list), (Lines{"longer line", "XY", "hi"}));
  list.Put(1, "XYZ");       // longer than now, no longer than when loaded
  list.Put(2, "");
  list.Put(0, list.Get(1));  // a view of another line
  EXPECT_EQ(Content(list), (Lines{"XYZ", "XYZ", ""}));
  list.Put(1, "Q");
  EXPECT_EQ(Content(list), (Lines{"XYZ", "Q", ""}));
  // Adds a view of a line already in the list; its bytes are copied into new storage before the
  // slot is added.
  list.Add(list.Get(0));
  list.Add("");
  EXPECT_EQ(Content(list), (Lines{"XYZ", "Q", "", "XYZ", ""}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(LineListTest, IndexOutsideTheListIsAnError) {
  LineList list;
  list.Add("a");
  // The cases are below zero, exactly Count, and the largest index.
  for (int32_t bad : {-1, 1, INT32_MAX}) {
    try {
      list.Get(bad);
      ADD_FAILURE() << bad;
    } catch (const IndexError& e) {
      EXPECT_EQ(e.what(), Cp932("リストのインデックスが範囲を超えています (") + std::to_string(bad) + ")");
    }
    EXPECT_THROW(list.Put(bad, "x"), IndexError);
  }
  EXPECT_EQ(list.Get(0), "a");
  // An empty list has no valid index, not even 0.
  EXPECT_THROW(LineList().Get(0), IndexError);
}

}  // namespace
}  // namespace velmora
