/*
 * Table tests for the note and example rules and LacksTranslation. Each line is encoded with Cp932
 * before the call, and ExpectResult checks the flag and, on a find, the new line.
 */
#include "engine/rules/note_example_rules.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::Cp932;

// after is nullptr when the rule must not find what it removes.
struct LineCase {
  const char* before;
  const char* after;
};

// On a miss, out is not compared: the rule leaves it as it was.
void ExpectResult(const LineCase& c, bool found, const Bytes& out) {
  if (c.after == nullptr) {
    EXPECT_FALSE(found);
  } else {
    EXPECT_TRUE(found);
    EXPECT_EQ(out, Cp932(c.after));
  }
}

// In the second case the last note runs to the end of the line, since no "■" follows it.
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
    // Seeded with leftover bytes, as a reused buffer would be, so a match shows the rule replaces
    // out rather than adding to it.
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
  // "■either / or" shows the cut falls at the first separator of the whole line, headword
  // included. The last case shows only the given separator is searched.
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
  // "■a : b : " does not lack one, as its first " : " ends early. "" does not either, since 0 + 2
  // differs from its length 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LacksTranslation(Cp932(c.line)), c.lacks);
  }
}

}  // namespace
}  // namespace velmora
