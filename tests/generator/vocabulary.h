// The words the dictionary generator builds its entries from, Japanese ones as code page 932.
//
// English headwords are made of syllables; each syllable carries its katakana rendering and a
// rough sound, so a made-up word gets a matching katakana pronunciation and pronunciation field.
// The Japanese tables are fixed code page 932 byte literals (the source is UTF-8 and the
// generator must not depend on a converter), with the text beside each in a comment.
#pragma once

#include <span>
#include <string_view>

namespace velmora::testing {

struct Syllable {
  std::string_view spelling;  // ASCII, lower case
  std::string_view katakana;  // code page 932
  std::string_view sound;     // ASCII
};

struct KanjiWord {
  std::string_view kanji;    // code page 932
  std::string_view reading;  // its hiragana reading, code page 932
};

std::span<const Syllable> Syllables();
std::span<const KanjiWord> KanjiWords();
std::span<const std::string_view> KanaWords();          // translations without a reading
std::span<const std::string_view> PartOfSpeechNames();  // what stands between 【 and 】
std::span<const std::string_view> UsageNames();         // what stands between 〔 and 〕
std::span<const std::string_view> NoteTexts();          // what follows ◆
std::span<const std::string_view> JapaneseSentences();  // translations of example sentences

}  // namespace velmora::testing
