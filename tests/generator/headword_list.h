// The headwords of a generated dictionary, in the nearly sorted order of a hand-kept file.
//
// Most headwords are made-up English words built from syllables (so that their pronunciation,
// katakana and syllabification fields can be derived from them); the rest are capitalised
// variants of a word just made (Apple beside apple), phrases ("take a look", "bar out"), and
// headwords holding ':', '=', '~' or '_' in the forms the entry check lets through. The list is
// sorted with a-z folded to A-Z, then a few headwords are moved out of place. Each headword says
// how many entry lines it gets, so one headword stands on several lines with different senses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/generator/random.h"

namespace velmora::testing {

enum class WordClass : uint8_t { kNoun, kVerb, kAdjective, kAdverb };

struct Word {
  static constexpr int kMaxSyllables = 4;
  uint8_t syllables[kMaxSyllables];  // indexes into Syllables()
  uint8_t syllable_count;
  uint8_t stress;  // index of the stressed syllable
  WordClass word_class;
};

struct Headword {
  static constexpr int32_t kNoWord = -1;
  std::string text;
  int32_t word;     // the Word whose syllables spell text (in any case), or kNoWord
  uint8_t entries;  // entry lines it gets, at least 1
};

struct HeadwordList {
  std::vector<Word> words;
  std::vector<Headword> headwords;
};

// Enough headwords for at least entry_lines entry lines.
HeadwordList MakeHeadwords(Random& random, int64_t entry_lines);

}  // namespace velmora::testing
