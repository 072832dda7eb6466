/*
 * Tests the path operations under each PathSyntax: kDriveLetterPaths through tables of paths and
 * expected results, kWindowsPaths with '/' mixed in, and the default kHostPaths. Many cases put 表
 * where a backslash byte would sit, checking that the scan from the end takes its 5C as part of
 * the character.
 */
#include "engine/text/paths.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::Cp932;

// 表 is 95 5C: a file name that ends in it ends in a backslash byte.
const std::string kHyo = Cp932("表");

struct PathCase {
  std::string path;
  std::string expected;
};

// For kHyo after "C:\\data\\", the last byte 5C has one lead byte, 95, before it, so it is a
// trail. The scan skips both bytes and stops at the backslash before them.
TEST(DriveLetterPathsTest, PathFolder) {
  const PathCase cases[] = {
      {"C:\\data\\words.txt", "C:\\data\\"},
      {"words.txt", ""},
      {"", ""},
      {"C:words", "C:"},
      {"C:\\", "C:\\"},
      {"\\\\server\\share\\x.txt", "\\\\server\\share\\"},
      {"C:\\data\\" + kHyo, "C:\\data\\"},
      {"C:\\" + kHyo + "\\x", "C:\\" + kHyo + "\\"},
      {kHyo, ""},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(PathFolder(c.path, kDriveLetterPaths), c.expected) << c.path;
}

// In "words." the last delimiter is the dot itself, so the extension is ".". In
// "C:\\old.dic\\words" the last delimiter is a backslash, so there is no extension.
TEST(DriveLetterPathsTest, PathExt) {
  const PathCase cases[] = {
      {"C:\\data\\words.txt", ".txt"},
      {"C:\\old.dic\\words", ""},
      {"a.b.txt", ".txt"},
      {"words", ""},
      {"words.", "."},
      {"C:.x", ".x"},
      {"C:\\a.b" + kHyo, ".b" + kHyo},  // the trailing 5C is no separator
      {"ab\x81.txt", ""},               // a full stop after a lead byte is its second byte
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(PathExt(c.path, kDriveLetterPaths), c.expected) << c.path;
}

// The last case keeps no part of 表, because the extension runs from the dot to the end and ".b"
// with both its bytes is replaced.
TEST(DriveLetterPathsTest, ChangePathExt) {
  const struct {
    std::string path, ext, expected;
  } cases[] = {
      {"D:\\dic\\mains.TXT", ".LOG", "D:\\dic\\mains.LOG"},
      {"D:\\dic\\result", ".LOG", "D:\\dic\\result.LOG"},
      {"C:\\old.dic\\words", ".txt", "C:\\old.dic\\words.txt"},
      {"a.b.txt", "", "a.b"},
      {"C:\\data\\" + kHyo, ".LOG", "C:\\data\\" + kHyo + ".LOG"},
      {"C:\\a.b" + kHyo, ".LOG", "C:\\a.LOG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangePathExt(c.path, c.ext, kDriveLetterPaths), c.expected) << c.path;
  }
}

// The result is ChangePathExt(source, "") + "s" + PathExt(source), so "a.b.txt" gives "a.b", then
// "s", then ".txt".
TEST(DriveLetterPathsTest, ProposeOutputPathPutsSBeforeTheExtension) {
  const PathCase cases[] = {
      {"D:\\dic\\main.TXT", "D:\\dic\\mains.TXT"},
      {"C:\\data\\words", "C:\\data\\wordss"},
      {"C:\\old.dic\\words", "C:\\old.dic\\wordss"},
      {"a.b.txt", "a.bs.txt"},
      {"C:\\data\\" + kHyo + ".TXT", "C:\\data\\" + kHyo + "s.TXT"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ProposeOutputPath(c.path, kDriveLetterPaths), c.expected) << c.path;
  }
}

// Only the backslash, kDriveLetterPaths' folder separator, makes an output keep its own folder, so
// a relative name holding one is used as typed.
TEST(DriveLetterPathsTest, ResolveOutputPathPutsABareNameInTheSourceFolder) {
  const std::string source = "D:\\dic\\main.TXT";
  const PathCase cases[] = {
      {"mains.TXT", "D:\\dic\\mains.TXT"},
      {"out\\mains.TXT", "out\\mains.TXT"},  // relative, used as typed
      {"E:\\x\\y.txt", "E:\\x\\y.txt"},
      {kHyo + ".TXT", "D:\\dic\\" + kHyo + ".TXT"},  // its 5C is no backslash
      {"result", "D:\\dic\\result"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ResolveOutputPath(source, c.path, kDriveLetterPaths), c.expected) << c.path;
  }
  // A source without a folder has an empty PathFolder, so a bare name stays bare.
  EXPECT_EQ(ResolveOutputPath("main.TXT", "x.TXT", kDriveLetterPaths), "x.TXT");
}

// The Windows build's own form: '/' separates as '\\' does, and 表's 5C is still no separator.
TEST(WindowsPathsTest, BothSlashesSeparateAndLeadBytesAreSkipped) {
  const std::string folder = "C:\\" + kHyo + "/dic\\";
  EXPECT_EQ(PathFolder(folder + "main.txt", kWindowsPaths), folder);
  EXPECT_EQ(PathFolder("C:main.txt", kWindowsPaths), "C:");
  // The 5C of 表 is skipped, which leaves '/' as the last separator.
  EXPECT_EQ(PathFolder("C:/" + kHyo, kWindowsPaths), "C:/");
  EXPECT_EQ(PathExt("C:/old.dic/words", kWindowsPaths), "");
  EXPECT_EQ(ChangePathExt("C:/dic/" + kHyo + ".txt", ".LOG", kWindowsPaths),
            "C:/dic/" + kHyo + ".LOG");
  EXPECT_EQ(ProposeOutputPath(folder + "main.txt", kWindowsPaths), folder + "mains.txt");
  const PathCase resolved[] = {
      {"mains.txt", folder + "mains.txt"},
      {"out/mains.txt", "out/mains.txt"},
      {"out\\mains.txt", "out\\mains.txt"},
      {kHyo + ".txt", folder + kHyo + ".txt"},
  };
  for (const PathCase& c : resolved) {
    EXPECT_EQ(ResolveOutputPath(folder + "main.txt", c.path, kWindowsPaths), c.expected) << c.path;
  }
}

// Uses the default kHostPaths. These expectations are those of the '/'-only form with no lead
// bytes, where the 5C inside 表 is a plain byte.
TEST(HostPathsTest, SlashSeparatesAndNoByteIsALeadByte) {
  EXPECT_EQ(PathFolder("/dic/main.txt"), "/dic/");
  EXPECT_EQ(PathFolder("main.txt"), "");
  EXPECT_EQ(PathFolder("C:main.txt"), "");      // a colon is an ordinary byte here
  EXPECT_EQ(PathFolder("/dic/a\\b"), "/dic/");  // and so is a backslash
  EXPECT_EQ(PathFolder("/d/" + kHyo + "/x"), "/d/" + kHyo + "/");
  EXPECT_EQ(PathExt("/dic/main.txt"), ".txt");
  EXPECT_EQ(PathExt("/old.dic/words"), "");
  EXPECT_EQ(PathExt("/dic/辞書.テキスト"), ".テキスト");
  EXPECT_EQ(ChangePathExt("/dic/mains.txt", ".LOG"), "/dic/mains.LOG");
  EXPECT_EQ(ChangePathExt("/old.dic/words", ".LOG"), "/old.dic/words.LOG");
  EXPECT_EQ(ProposeOutputPath("/dic/main.txt"), "/dic/mains.txt");
  EXPECT_EQ(ProposeOutputPath("/old.dic/words"), "/old.dic/wordss");
  EXPECT_EQ(ResolveOutputPath("/dic/main.txt", "mains.txt"), "/dic/mains.txt");
  EXPECT_EQ(ResolveOutputPath("/dic/main.txt", "out/mains.txt"), "out/mains.txt");
  // A backslash is no folder separator in this form, so the name goes into the source's folder.
  EXPECT_EQ(ResolveOutputPath("/dic/main.txt", "a\\b.txt"), "/dic/a\\b.txt");
  EXPECT_EQ(ResolveOutputPath("main.txt", "x.txt"), "x.txt");
}

}  // namespace
}  // namespace velmora
