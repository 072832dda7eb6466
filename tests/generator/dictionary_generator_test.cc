// The generator's promises that benchmarks and the sample rely on: the same bytes for the same
// seed, valid code page 932 in CR LF lines, nearly sorted headwords, every marker present, and
// exactly the requested number of lines that a real conversion run rejects.
#include "tests/generator/dictionary_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/headword_key.h"
#include "engine/run/converter.h"
#include "engine/simd/byte_search.h"
#include "engine/text/bytes.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {
namespace {

std::vector<std::string> Lines(const GeneratorOptions& options) {
  std::vector<std::string> lines;
  GenerateDictionary(options, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

bool DecodesAsCp932(std::string_view bytes) {
  bool complete = false;
  velmora::testing::Iconv(bytes, "CP932", "UTF-8", &complete);
  return complete;
}

TEST(DictionaryGeneratorTest, SameSeedSameBytesOtherSeedOtherBytes) {
  GeneratorOptions options;
  options.lines = 3000;
  std::string first = GenerateDictionaryText(options);
  EXPECT_EQ(GenerateDictionaryText(options), first);
  options.seed = 2;
  EXPECT_NE(GenerateDictionaryText(options), first);
}

TEST(DictionaryGeneratorTest, WritesExactlyTheLinesAskedForAsValidCp932WithCrLf) {
  for (int64_t count : {0, 1, 7, 20000}) {
    GeneratorOptions options;
    options.lines = count;
    options.rejected_lines = count / 3;
    std::string text = GenerateDictionaryText(options);
    std::vector<std::string> lines = Lines(options);
    EXPECT_EQ(static_cast<int64_t>(lines.size()), count);
    for (const std::string& line : lines) {
      ASSERT_EQ(line.find_first_of(std::string_view("\r\n\0", 3)), std::string::npos) << line;
    }
    EXPECT_TRUE(DecodesAsCp932(text)) << "lines: " << count;
  }
}

TEST(DictionaryGeneratorTest, HeadwordsAreNearlyButNotExactlySorted) {
  GeneratorOptions options;
  options.lines = 20000;
  options.rejected_lines = 0;
  std::vector<std::string> lines = Lines(options);
  int out_of_order = 0;
  for (size_t k = 1; k < lines.size(); ++k) {
    if (CompareFolded(HeadwordKey(lines[k - 1]), HeadwordKey(lines[k])) > 0) ++out_of_order;
  }
  EXPECT_GT(out_of_order, 0);
  EXPECT_LT(out_of_order, static_cast<int>(lines.size() / 50));
}

TEST(DictionaryGeneratorTest, EveryMarkerAndExampleStyleAppears) {
  GeneratorOptions options;
  options.lines = 20000;
  std::string block = GenerateDictionaryText(options);
  for (const char* marker : {"｛", "【発音】", "【発音！】", "【＠】", "【分節】", "【変化】",
                             "【レベル】", "【大学入試】", "◆", "■・"}) {
    EXPECT_NE(FindPos(block, velmora::testing::Cp932(marker)), 0) << marker;
  }
  EXPECT_EQ(FindPos(block, " / "), 0);
  options.examples = ExampleStyle::kSlash;
  EXPECT_NE(FindPos(GenerateDictionaryText(options), " / "), 0);
}

// The count of rejected lines is what keeps a benchmark run from stopping at 100 bad lines, so it
// is checked against the real entry check rather than against the generator's own idea of it.
TEST(DictionaryGeneratorTest, AConversionRunRejectsExactlyTheRequestedLines) {
  for (int64_t rejected : {0, 13, 99}) {
    velmora::testing::TempDir dir;
    GeneratorOptions options;
    options.lines = 30000;
    options.rejected_lines = rejected;
    velmora::testing::WriteFile(dir.File("dict.txt"), GenerateDictionaryText(options));
    velmora::testing::RecordingHost host;
    Converter converter;
    converter.Execute({dir.File("dict.txt"), dir.File("out.txt")}, host);
    EXPECT_EQ(converter.ErrorCount, rejected);
    EXPECT_EQ(converter.WrittenCount + converter.EmptyCount, options.lines - rejected);
  }
}

TEST(DictionaryGeneratorTest, DefaultRejectionsStayFarBelowTheStop) {
  EXPECT_EQ(DefaultRejectedLines(1000), 0);
  EXPECT_EQ(DefaultRejectedLines(2'500'000), 62);
  EXPECT_LT(DefaultRejectedLines(100'000'000), Converter::kMaxErrors);
}

}  // namespace
}  // namespace velmora::testing
