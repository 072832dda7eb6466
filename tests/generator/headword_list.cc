/*
 * Creates made-up words and headwords until the headwords' entry counts reach entry_lines, then
 * sorts the headwords with a-z folded to A-Z and swaps a few out of place. Plain headwords add a
 * Word to words and refer to it by index. A capitalised headword reuses the index of the latest
 * word. Phrases and special forms are spelled from random earlier words and carry kNoWord. All
 * draws come from the one Random, so the list depends only on its state and entry_lines. The total
 * may exceed entry_lines by up to four, because the last headword's count is not cut.
 */
#include "tests/generator/headword_list.h"

#include <algorithm>
#include <string_view>

#include "tests/generator/vocabulary.h"

namespace velmora::testing {
namespace {

// Shares of the kinds of headword; the rest are plain words.
constexpr double kCapitalizedShare = 0.04;
constexpr double kPhraseShare = 0.20;
constexpr double kSpecialShare = 0.03;

// One headword in this many is moved: most a short way, some anywhere in the file.
constexpr size_t kOutOfPlaceOneIn = 400;
constexpr double kMovedFarShare = 0.25;
constexpr size_t kNearDistance = 64;

// '%' stands for a word, '#' for a second one.
constexpr std::string_view kPhrasePatterns[] = {
    "take a %", "% up",   "% out", "% off",  "in %",  "a % of", "% and #", "the %",
    "make %",   "% away", "by %",  "% in #", "get %", "% or #", "as % as", "not % at all",
};
// Every form here passes the entry check: its ':' and '=' are protected, its '~' gets a space
// when it lacks one, and its '_' never stands between two letters or digits.
constexpr std::string_view kSpecialPatterns[] = {
    "%:#",   "% 2:1", "%: a #", "%=#",   "%=1",   "~%",
    "% ~ #", "%~#",   "% of~",  "___ %", "% ___", "__%__",
};

Word MakeWord(Random& random) {
  Word word{};
  size_t length_roll = random.Below(100);
  // The syllable counts are 1 (15%), 2 (40%), 3 (30%) or 4 (15%).
  word.syllable_count = length_roll < 15 ? 1 : length_roll < 55 ? 2 : length_roll < 85 ? 3 : 4;
  for (int k = 0; k < word.syllable_count; ++k) {
    word.syllables[k] = static_cast<uint8_t>(random.Below(Syllables().size()));
  }
  word.stress = static_cast<uint8_t>(random.Below(word.syllable_count));
  size_t class_roll = random.Below(100);
  word.word_class = class_roll < 50   ? WordClass::kNoun
                    : class_roll < 75 ? WordClass::kVerb
                    : class_roll < 90 ? WordClass::kAdjective
                                      : WordClass::kAdverb;
  return word;
}

std::string Spell(const Word& word) {
  std::string text;
  for (int k = 0; k < word.syllable_count; ++k) text += Syllables()[word.syllables[k]].spelling;
  return text;
}

uint8_t EntryCount(Random& random) {
  size_t roll = random.Below(100);
  // The entry counts are 1 (45%), 2 (28%), 3 (15%), 4 (8%) or 5 (4%).
  return roll < 45 ? 1 : roll < 73 ? 2 : roll < 88 ? 3 : roll < 96 ? 4 : 5;
}

std::string Expand(std::string_view pattern, Random& random, const std::vector<Word>& words) {
  std::string text;
  for (char c : pattern) {
    if (c == '%' || c == '#') {
      // '%' and '#' each draw independently, so both may pick the same word.
      text += Spell(words[random.Below(words.size())]);
    } else {
      text += c;
    }
  }
  return text;
}

// Only a-z are folded, and bytes compare unsigned. Thus "apple" and "Apple" are equal, while '_'
// (0x5F) and '~' (0x7E) sort after every letter.
bool FoldedLess(const Headword& a, const Headword& b) {
  auto fold = [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte;
  };
  return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                      [&](char x, char y) { return fold(x) < fold(y); });
}

void MoveSomeOutOfPlace(Random& random, std::vector<Headword>& headwords) {
  size_t n = headwords.size();
  for (size_t i = 0; i < n; ++i) {
    if (random.Below(kOutOfPlaceOneIn) != 0) continue;
    size_t j;
    if (random.Chance(kMovedFarShare)) {
      j = random.Below(n);
    } else {
      // i - kNearDistance .. i + kNearDistance, kept inside the list without going below 0.
      size_t offset = random.Below(2 * kNearDistance + 1);
      // offset runs from 0 to 128, so i + offset − 64 spans i − 64 to i + 64. The clamp keeps the
      // result within 0 to n − 1. For example, i = 10 with offset 0 gives 0, and i = 90 in n = 100
      // with offset 128 gives 99.
      j = std::clamp(i + offset, kNearDistance, n - 1 + kNearDistance) - kNearDistance;
    }
    // j may equal i, which leaves the headword in place, and a headword moved earlier can be moved
    // again.
    std::swap(headwords[i], headwords[j]);
  }
}

}  // namespace

HeadwordList MakeHeadwords(Random& random, int64_t entry_lines) {
  HeadwordList list;
  int64_t planned = 0;
  while (planned < entry_lines) {
    double roll = random.Unit();
    Headword headword{{}, Headword::kNoWord, EntryCount(random)};
    // The first headword is always a plain word, so the capitalised and pattern kinds always have
    // a word to use. The roll is drawn even then.
    if (list.words.empty() || roll >= kCapitalizedShare + kPhraseShare + kSpecialShare) {
      list.words.push_back(MakeWord(random));
      headword.word = static_cast<int32_t>(list.words.size() - 1);
      headword.text = Spell(list.words.back());
    } else if (roll < kCapitalizedShare) {
      headword.word = static_cast<int32_t>(list.words.size() - 1);
      headword.text = Spell(list.words.back());
      // Subtracting 0x20 turns a lowercase ASCII letter into its capital.
      headword.text[0] = static_cast<char>(headword.text[0] - 0x20);
      // The entry count is overwritten after EntryCount has drawn, so the number of draws stays
      // the same.
      headword.entries = 1;
    } else if (roll < kCapitalizedShare + kPhraseShare) {
      headword.text = Expand(random.Pick(kPhrasePatterns), random, list.words);
    } else {
      headword.text = Expand(random.Pick(kSpecialPatterns), random, list.words);
      headword.entries = 1;
    }
    planned += headword.entries;
    list.headwords.push_back(std::move(headword));
  }
  // stable_sort keeps equal folded texts in the order they were made, so a plain word stays ahead
  // of its capitalised form.
  std::stable_sort(list.headwords.begin(), list.headwords.end(), FoldedLess);
  MoveSomeOutOfPlace(random, list.headwords);
  return list;
}

}  // namespace velmora::testing
