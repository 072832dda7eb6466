// Files that are not the dictionary a run expects, or are one in an unusual shape: each ends in
// one of the two outcomes with the output and the log that the conversion defines, or is refused
// before anything is written (text after a 0x00 byte, which loading would leave out), never in a
// crash or a stray exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/run/converter.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {
namespace {

struct Conversion {
  std::optional<FileError> refused;  // the run's error; no file was written then
  bool stopped = false;
  std::optional<std::string> output;  // none when no output file was written
  std::vector<std::string> log;       // the log's lines without their CR LF
  int32_t errors = 0;
  int32_t written = 0;
};

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Converts input with every removal option checked.
Conversion Convert(const std::string& input) {
  TempDir dir;
  WriteFile(dir.File("dict.txt"), input);
  RecordingHost host;
  Converter converter;
  Conversion c;
  try {
    converter.Execute({dir.File("dict.txt"), "dicts.txt", RemovalOptions::All()}, host);
  } catch (const FileError& e) {
    EXPECT_FALSE(FileExists(dir.File("dicts.txt")));
    EXPECT_FALSE(FileExists(dir.File("dicts.LOG")));
    c.refused = e;
    return c;
  }
  c.stopped = converter.ErrorCount == Converter::kMaxErrors;
  if (FileExists(dir.File("dicts.txt"))) c.output = ReadFile(dir.File("dicts.txt"));
  c.log = SplitCrLf(ReadFile(dir.File("dicts.LOG")));
  c.errors = converter.ErrorCount;
  c.written = converter.WrittenCount;
  return c;
}

// utf8 in another encoding, by the system's iconv.
std::string Encode(const std::string& utf8, const char* encoding) {
  return Iconv(utf8, "UTF-8", encoding);
}

// n entries "■word<i> : 訳<i>" in UTF-8, CR LF after each.
std::string Utf8Entries(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "■word" + std::to_string(i) + " : 訳" + std::to_string(i) + "\r\n";
  return text;
}

TEST(BadInputTest, UnusualFilesEndInTheOutcomeTheirLinesCallFor) {
  struct Case {
    std::string name;
    std::string input;
    std::optional<std::string> output;  // none: stopped, no output file
    int32_t errors;
  };
  const std::string a = Cp932("■a : あ");
  const std::string b = Cp932("■b : い");
  const std::string utf16_text = Utf8Entries(150);
  const std::vector<Case> cases = {
      {"empty file", "", "", 0},
      {"one entry, no line end", b, b + "\r\n", 0},
      {"one line that is no entry", "hello", "", 1},
      {"CR only", b + "\r" + a + "\r", a + "\r\n" + b + "\r\n", 0},
      // LF CR is two line ends: the empty line between them is rejected.
      {"LF CR", b + "\n\r" + a, a + "\r\n" + b + "\r\n", 1},
      {"0x00 bytes padding the end", b + "\r\n" + a + std::string(3, '\0'), a + "\r\n" + b + "\r\n",
       0},
      // In UTF-8 no line begins with the code page 932 "■".
      {"UTF-8 without BOM", Utf8Entries(150), std::nullopt, 100},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + Utf8Entries(150), std::nullopt, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion run = Convert(c.input);
    ASSERT_FALSE(run.refused.has_value())
        << run.refused->Describe([](auto s) { return std::string(s); });
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.stopped, !c.output.has_value());
    // The rejected lines, an empty line when there were any, and the summary.
    size_t summary_lines = run.stopped ? 1 : (c.errors > 0 ? 3 : 2);
    EXPECT_EQ(run.log.size(),
              static_cast<size_t>(c.errors) + (c.errors > 0 ? 1 : 0) + summary_lines);
  }
}

// Loading ends at the first 0x00: a file with text after it would lose that text, so it is
// refused, naming the line and the byte of the 0x00. UTF-16 puts one into the first character.
TEST(BadInputTest, TextAfterAZeroByteIsRefusedWithItsLineAndByte) {
  const std::string a = Cp932("■a : あ");
  const std::string b = Cp932("■b : い");
  const std::string utf16_text = Utf8Entries(150);
  const struct {
    std::string name;
    std::string input;
    int64_t line;
    int64_t position;
  } cases[] = {
      {"a 0x00 inside a line", b + "\r\nx" + '\0' + "y\r\n" + a + "\r\n", 2, std::ssize(b) + 4},
      {"a 0x00 line", b + "\r\n" + '\0' + "\r\n" + a + "\r\n", 2, std::ssize(b) + 3},
      {"UTF-16LE with BOM", Encode(utf16_text, "UTF-16"), 1, 6},
      {"UTF-16LE without BOM", Encode(utf16_text, "UTF-16LE"), 1, 4},
      {"UTF-16BE with BOM", "\xFE\xFF" + Encode(utf16_text, "UTF-16BE"), 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion run = Convert(c.input);
    ASSERT_TRUE(run.refused.has_value());
    EXPECT_EQ(run.refused->kind(), FileError::Kind::kTextAfterNul);
    EXPECT_EQ(run.refused->line(), c.line);
    EXPECT_EQ(run.refused->position(), c.position);
  }
}

TEST(BadInputTest, RandomBytesEndInAnOutcomeNotACrash) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    for (bool with_zeros : {true, false}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (with_zeros ? " with 0x00" : " without 0x00"));
      std::mt19937 random(seed);
      std::string bytes(256 * 1024, '\0');
      for (char& byte : bytes) {
        byte = static_cast<char>(random());
        if (!with_zeros && byte == '\0') byte = '\x81';
      }
      Conversion run = Convert(bytes);
      EXPECT_EQ(run.refused.has_value(), with_zeros);
      if (run.refused) continue;
      EXPECT_LE(run.errors, Converter::kMaxErrors);
      if (run.stopped) continue;
      ASSERT_TRUE(run.output.has_value());
      std::vector<std::string> lines = SplitCrLf(*run.output);
      EXPECT_EQ(lines.size(), static_cast<size_t>(run.written));
      for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 2), "\x81\xA1");
    }
  }
}

TEST(BadInputTest, FiftyMegabyteLineGoesThroughWhole) {
  const std::string entry = "\x81\xA1" + std::string(50 << 20, 'a') + " : x";
  Conversion kept = Convert(entry);
  EXPECT_EQ(kept.written, 1);
  EXPECT_TRUE(kept.output == entry + "\r\n");

  const std::string junk(50 << 20, 'z');
  Conversion rejected = Convert(junk);
  EXPECT_TRUE(rejected.output == "");
  ASSERT_EQ(rejected.log.size(), 5u);
  EXPECT_TRUE(rejected.log[0] == junk);
}

TEST(BadInputTest, MillionLinesWithOneHeadwordAreAllWritten) {
  constexpr int kLines = 1000000;
  std::string input;
  for (int i = 0; i < kLines; ++i) input += "\x81\xA1same : " + std::to_string(i) + "\r\n";
  Conversion run = Convert(input);
  ASSERT_EQ(run.written, kLines);
  std::vector<int> translations;
  for (const std::string& line : SplitCrLf(*run.output)) {
    ASSERT_EQ(line.substr(0, 9), "\x81\xA1same : ");
    translations.push_back(std::stoi(line.substr(9)));
  }
  std::sort(translations.begin(), translations.end());
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(translations[i], i);
}

// Orders that drive a partition-exchange sort to its deepest recursion or its longest scans.
TEST(BadInputTest, PresortedShapesComeOutSorted) {
  constexpr int kLines = 4000;
  auto headword = [](int k) {
    std::string digits = std::to_string(k);
    return "w" + std::string(6 - digits.size(), '0') + digits;
  };
  struct Shape {
    std::string name;
    std::vector<int> keys;
  };
  std::vector<Shape> shapes = {
      {"sorted", {}}, {"reverse-sorted", {}}, {"organ pipe", {}}, {"all equal", {}}};
  for (int i = 0; i < kLines; ++i) {
    shapes[0].keys.push_back(i);
    shapes[1].keys.push_back(kLines - 1 - i);
    shapes[2].keys.push_back(i < kLines / 2 ? i : kLines - 1 - i);
    shapes[3].keys.push_back(7);
  }
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::string input;
    std::vector<std::string> expected;
    for (int key : shape.keys) {
      expected.push_back("\x81\xA1" + headword(key) + " : x");
      input += expected.back() + "\n";
    }
    std::sort(expected.begin(), expected.end());
    Conversion run = Convert(input);
    ASSERT_TRUE(run.output.has_value());
    EXPECT_TRUE(SplitCrLf(*run.output) == expected);
  }
}

}  // namespace
}  // namespace velmora::testing
