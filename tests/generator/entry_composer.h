// EntryComposer: writes the entry lines of one headword, «■headword : translation...».
//
// A word's first line is often a line of fields alone (level, entrance-exam mark, pronunciation,
// katakana pronunciation, inflections, syllabification), which the removal options can empty
// whole; otherwise its first sense carries a few of them. Sense lines hold an optional usage
// label 〔…〕, a part of speech 【…】 and one to three translations, kanji often followed by their
// reading ｛…｝; some end in a note ◆… and some in example sentences, each opened by the example
// separator of the chosen style. All text is code page 932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/generator/headword_list.h"
#include "tests/generator/random.h"

namespace velmora::testing {

// How example sentences are set off from the translation: "■・" or " / ".
enum class ExampleStyle { kBlock, kSlash };

class EntryComposer {
 public:
  // words must outlive the composer; random is used by every call.
  EntryComposer(Random& random, ExampleStyle style, const std::vector<Word>& words)
      : random_(random), example_mark_(ExampleMark(style)), words_(words) {}
  EntryComposer(const EntryComposer&) = delete;
  EntryComposer& operator=(const EntryComposer&) = delete;

  // Replaces line by entry line number `sense` (from 0) of headword, without a line end.
  void Compose(const Headword& headword, int sense, std::string& line);

 private:
  static std::string_view ExampleMark(ExampleStyle style);

  // Adds the marked fields of a word, each with its usual chance scaled by share.
  void AppendWordFields(const Headword& headword, const Word& word, double share,
                        std::string& line);
  void AppendSense(bool of_word, std::string& line);
  void AppendTranslation(std::string& line);
  void AppendExample(std::string_view headword, std::string& line);

  Random& random_;
  std::string_view example_mark_;
  const std::vector<Word>& words_;
  size_t translation_start_ = 0;  // where the current line's translation part begins
};

}  // namespace velmora::testing
