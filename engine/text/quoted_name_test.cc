#include "engine/text/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(QuotedNameTest, EveryByteVisibleAndNoLineForged) {
  const struct {
    std::string name;
    std::string quoted;
  } cases[] = {
      {"/dic/main.txt", "\"/dic/main.txt\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {"bell\x07"
       "del\x7F"
       "esc\x1B[2J",
       "\"bell\\x07del\\x7Fesc\\x1B[2J\""},
#ifdef _WIN32
      {"C:\\dic\\a.txt", "\"C:\\dic\\a.txt\""},  // the folders' separator stays
      // Code page 932: a whole character stays, a lead byte without its trail and bytes the code
      // page leaves undefined do not.
      {"\x8E\xAB\x8F\x91.txt", "\"\x8E\xAB\x8F\x91.txt\""},
      {"\x95\x5C", "\"\x95\x5C\""},  // 表: its second byte is '\' and stays
      {"a\x81", "\"a\\x81\""},
      {"\xA0\xFD", "\"\\xA0\\xFD\""},
      {"\xB1\xB2", "\"\xB1\xB2\""},  // half-width katakana
#else
      {"a\\b", "\"a\\\\b\""},
      {"辞書.txt", "\"辞書.txt\""},
      // Bytes that are no UTF-8: stray, cut short, overlong, surrogates.
      {"a\xFF"
       "b",
       "\"a\\xFFb\""},
      {"\xE8\xBE", "\"\\xE8\\xBE\""},
      {"\xC0\xAF", "\"\\xC0\\xAF\""},
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
      // Characters that end or reorder a line where a terminal shows them.
      {"a\xC2\x85"
       "b",
       "\"a\\xC2\\x85b\""},  // NEL
      {"a\xE2\x80\xA8"
       "b",
       "\"a\\xE2\\x80\\xA8b\""},  // LINE SEPARATOR
      {"txt.\xE2\x80\xAE"
       "exe",
       "\"txt.\\xE2\\x80\\xAEexe\""},  // RIGHT-TO-LEFT OVERRIDE
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace velmora
