#include "engine/run/note_example_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::Cp932;

// The separator of a search over every line.
std::string_view DetectExampleSeparator(const LineList& DicLines) {
  ExampleSeparatorSearch search;
  search.LookAt(DicLines, 0, DicLines.Count());
  return search.separator();
}

TEST(DetectExampleSeparator, FirstSeparatorHeldByMoreThanTenLines) {
  const struct {
    int slash_lines;
    int bullet_lines;
    int both_lines;  // after the others
    const char* separator;
  } cases[] = {
      {10, 0, 0, ""},                        // ten could be chance
      {11, 0, 0, " / "}, {0, 0, 11, " / "},  // a line with both counts as a " / " line only
      {0, 10, 1, ""},    {10, 11, 0, "■・"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.slash_lines << " / " << c.bullet_lines << " ■・ " << c.both_lines << " both");
    LineList DicLines;
    for (int k = 0; k < c.slash_lines; ++k) DicLines.Add(Cp932("■a : b / c"));
    for (int k = 0; k < c.bullet_lines; ++k) DicLines.Add(Cp932("■a : b■・c"));
    for (int k = 0; k < c.both_lines; ++k) DicLines.Add(Cp932("■a : b / c■・d"));
    DicLines.Add(Cp932("■a : b"));
    EXPECT_EQ(DetectExampleSeparator(DicLines), Cp932(c.separator));
  }
}

}  // namespace
}  // namespace velmora
