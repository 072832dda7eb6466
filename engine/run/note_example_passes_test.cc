#include "engine/run/note_example_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::Cp932;

// after is nullptr when the rule must not find what it removes.
struct LineCase {
  const char* before;
  const char* after;
};

void ExpectResult(const LineCase& c, bool found, const Bytes& out) {
  if (c.after == nullptr) {
    EXPECT_FALSE(found);
  } else {
    EXPECT_TRUE(found);
    EXPECT_EQ(out, Cp932(c.after));
  }
}

TEST(RemoveNotesRule, RemovesEveryNoteUpToTheNextBullet) {
  const LineCase cases[] = {
      {"■apple : リンゴ◆バラ科の果樹。■・An apple a day.◆諺", "■apple : リンゴ■・An apple a day."},
      {"■apple : リンゴ◆注1◆注2", "■apple : リンゴ"},
      // The second byte of "メ" (81) and "｡" (A1) read as "■".
      {"■apple : リンゴ◆メ｡x", "■apple : リンゴ■x"},
      {"■apple : リンゴ■・ex", nullptr},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.before);
    Bytes out = "stale";
    bool found = RemoveNotesRule(Cp932(c.before), out);
    ExpectResult(c, found, out);
  }
}

TEST(RemoveExamplesRule, CutsInFrontOfTheFirstSeparator) {
  const struct {
    const char* separator;
    LineCase line;
  } cases[] = {
      {" / ", {"■apple : リンゴ / An apple a day.", "■apple : リンゴ"}},
      {"■・", {"■apple : リンゴ■・An apple a day.", "■apple : リンゴ"}},
      {"■・", {"■・x : y", ""}},
      {" / ", {"■either / or : どちらか / Either way.", "■either"}},
      {" / ", {"■apple : リンゴ■・An apple a day.", nullptr}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.before);
    Bytes out = "stale";
    bool found = RemoveExamplesRule(Cp932(c.line.before), Cp932(c.separator), out);
    ExpectResult(c.line, found, out);
  }
}

TEST(LacksTranslation, OnlyTheFirstSeparatorAtTheEndOrALoneBullet) {
  const struct {
    const char* line;
    bool lacks;
  } cases[] = {
      {"■apple : ", true}, {"■", true},          {"■a", false},
      {"", false},         {"■a : b : ", false}, {"■apple : リンゴ", false},
      {"■either", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LacksTranslation(Cp932(c.line)), c.lacks);
  }
}

// The separator of a search over every line of the run.
std::string_view DetectExampleSeparator(const Converter& run) {
  ExampleSeparatorSearch search;
  search.LookAt(run.DicLines, 0, run.LineCount);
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
    Converter run;
    for (int k = 0; k < c.slash_lines; ++k) run.DicLines.Add(Cp932("■a : b / c"));
    for (int k = 0; k < c.bullet_lines; ++k) run.DicLines.Add(Cp932("■a : b■・c"));
    for (int k = 0; k < c.both_lines; ++k) run.DicLines.Add(Cp932("■a : b / c■・d"));
    run.DicLines.Add(Cp932("■a : b"));
    run.LineCount = run.DicLines.Count();
    EXPECT_EQ(DetectExampleSeparator(run), Cp932(c.separator));
  }
}

}  // namespace
}  // namespace velmora
