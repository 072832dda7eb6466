/*
 * Builds one code page 932 entry line at a time from a headword and, for plain and capitalised
 * headwords, the Word it was spelled from. Every choice is drawn from the shared Random, so the
 * draws must stay in the same order for a seed to give the same lines. Compose writes the entry
 * mark, headword and separator, then records where the translation part begins. It then writes
 * either a line of word fields alone, or a sense (usage label, part of speech, translations)
 * optionally followed by word fields, a note and examples. Pronunciation, katakana,
 * syllabification and inflection are derived from the Word's syllables, stress and class.
 * Headwords without a Word get senses only.
 */
#include "tests/generator/entry_composer.h"

#include "tests/generator/markers.h"
#include "tests/generator/vocabulary.h"

namespace velmora::testing {
namespace {

namespace m = markers;

// How often each part appears; tuned so that lines average about 72 bytes.
constexpr double kFieldLineShare = 0.45;      // a word's first line holds only its fields
// This share scales every field chance when fields follow a sense. For example, pronunciation then
// appears with chance 0.65 × 0.35 ≈ 0.23.
constexpr double kFieldsOnSenseShare = 0.35;  // otherwise its first sense carries some
constexpr double kLevelShare = 0.35;
constexpr double kEntranceExamShare = 0.08;
constexpr double kPronunciationShare = 0.65;
constexpr double kCautionShare = 0.05;  // 【発音！】, a pronunciation that is easy to get wrong
constexpr double kKanaShare = 0.65;
constexpr double kKanaVariantShare = 0.10;
constexpr double kInflectionShare = 0.45;
constexpr double kSecondInflectionShare = 0.10;
constexpr double kSyllabificationShare = 0.55;
constexpr double kUsageShare = 0.08;
constexpr double kWordPartOfSpeechShare = 0.85;
constexpr double kPhrasePartOfSpeechShare = 0.35;
constexpr double kKanjiShare = 0.65;
constexpr double kReadingShare = 0.35;
constexpr double kNoteShare = 0.18;
constexpr double kExampleShare = 0.31;
constexpr double kSecondExampleShare = 0.30;
constexpr int kLevels = 12;

constexpr std::string_view kLongVowel = "\x81[";  // ー

// '%' stands for the headword.
constexpr std::string_view kExampleTemplates[] = {
    "I don't know what % means.",
    "The % was bigger than we thought.",
    "She gave me a %.",
    "They talked about % for hours.",
    "Is this % yours?",
    "We need a new %.",
    "He has never seen % before.",
    "Don't % in the house.",
    "Can you % it again?",
    "It was a very % day.",
    "The plan to % worked well.",
    "You should % more often.",
};

// The stress mark goes right after the first vowel letter of the stressed syllable's sound, so
// "bar" becomes "ba", the mark, then "r". A stressed sound with no a, e, i, o or u is written
// unmarked.
void AppendPronunciation(Random& random, const Word& word, std::string& line) {
  line += random.Chance(kCautionShare) ? m::kPronunciationCaution : m::kPronunciation;
  for (int k = 0; k < word.syllable_count; ++k) {
    std::string_view sound = Syllables()[word.syllables[k]].sound;
    size_t vowel = k == word.stress ? sound.find_first_of("aeiou") : std::string_view::npos;
    if (vowel == std::string_view::npos) {
      line += sound;
    } else {
      line += sound.substr(0, vowel + 1);
      line += m::kStress;
      line += sound.substr(vowel + 1);
    }
  }
}

// With long_stress, ー follows the stressed syllable's katakana, which gives the variant reading.
void AppendKatakana(const Word& word, bool long_stress, std::string& line) {
  for (int k = 0; k < word.syllable_count; ++k) {
    line += Syllables()[word.syllables[k]].katakana;
    if (long_stress && k == word.stress) line += kLongVowel;
  }
}

// The headword cut at its syllable boundaries: ap・ple.
void AppendSyllabification(std::string_view text, const Word& word, std::string& line) {
  line += m::kSyllabification;
  size_t at = 0;
  for (int k = 0; k < word.syllable_count; ++k) {
    if (k > 0) line += m::kSyllableDot;
    // The cut widths come from the syllables' spellings rather than from text. That way the
    // capitalised headword, whose length matches Spell(word), is cut at the same places.
    size_t length = Syllables()[word.syllables[k]].spelling.size();
    line += text.substr(at, length);
    at += length;
  }
}

// For a verb "walk", this writes the verb-forms mark and then "walks | walked | walking". Adverbs
// share the plural branch, but AppendWordFields never passes kAdverb.
void AppendInflection(std::string_view text, WordClass word_class, std::string& line) {
  line += m::kInflection;
  auto form = [&](std::string_view ending) {
    line += text;
    line += ending;
  };
  switch (word_class) {
    case WordClass::kVerb:
      line += m::kVerbForms;
      form("s | ");
      form("ed | ");
      form("ing");
      break;
    case WordClass::kAdjective:
      line += m::kAdjectiveForms;
      form("er | ");
      form("est");
      break;
    case WordClass::kNoun:
    case WordClass::kAdverb:
      line += m::kPlural;
      form("s");
      break;
  }
}

}  // namespace

std::string_view EntryComposer::ExampleMark(ExampleStyle style) {
  return style == ExampleStyle::kSlash ? m::kSlashExample : m::kBlockExample;
}

void EntryComposer::Compose(const Headword& headword, int sense, std::string& line) {
  line.assign(m::kEntryMark);
  line += headword.text;
  line += m::kSeparator;
  // This offset is set before any field is written. field() compares against it, so the first
  // field on a fields-only line gets no "、".
  translation_start_ = line.size();
  const Word* word = headword.word == Headword::kNoWord ? nullptr : &words_[headword.word];

  // Because of short-circuit evaluation, the chance is drawn only for a word's first sense.
  // Phrases and later senses consume no draw here.
  if (word != nullptr && sense == 0 && random_.Chance(kFieldLineShare)) {
    AppendWordFields(headword, *word, 1.0, line);
    return;
  }
  // A headword without a Word gets the lower part-of-speech chance.
  AppendSense(word != nullptr, line);
  if (word != nullptr && sense == 0) AppendWordFields(headword, *word, kFieldsOnSenseShare, line);
  if (random_.Chance(kNoteShare)) {
    line += m::kNote;
    line += random_.Pick(NoteTexts());
  }
  if (random_.Chance(kExampleShare)) {
    AppendExample(headword.text, line);
    if (random_.Chance(kSecondExampleShare)) AppendExample(headword.text, line);
  }
}

void EntryComposer::AppendWordFields(const Headword& headword, const Word& word, double share,
                                     std::string& line) {
  size_t before = line.size();
  // Every field after the first is set off by "、".
  auto field = [&]() -> std::string& {
    // On a sense line, the translations already lie past translation_start_, so every field there
    // gets a comma.
    if (line.size() > translation_start_) line += m::kComma;
    return line;
  };
  if (random_.Chance(kLevelShare * share)) {
    field() += m::kLevel;
    // Below(12) gives 0 to 11, so levels run from 1 to 12.
    line += std::to_string(1 + random_.Below(kLevels));
  }
  if (random_.Chance(kEntranceExamShare * share)) field() += m::kEntranceExam;
  if (random_.Chance(kPronunciationShare * share)) AppendPronunciation(random_, word, field());
  // A line of fields is never left empty: the katakana pronunciation is the commonest field.
  if (random_.Chance(kKanaShare * share) || line.size() == before) {
    field() += m::kKanaPronunciation;
    AppendKatakana(word, false, line);
    if (random_.Chance(kKanaVariantShare)) {
      // The variant is joined by "、" directly, because a field has just been written.
      line += m::kComma;
      AppendKatakana(word, true, line);
    }
  }
  // Adverbs get no inflection and, through short-circuit evaluation, draw nothing for it.
  if (word.word_class != WordClass::kAdverb && random_.Chance(kInflectionShare * share)) {
    AppendInflection(headword.text, word.word_class, field());
    // Verbs and adjectives may also get a plural form, as when the word doubles as a noun.
    if (word.word_class != WordClass::kNoun && random_.Chance(kSecondInflectionShare)) {
      AppendInflection(headword.text, WordClass::kNoun, field());
    }
  }
  if (random_.Chance(kSyllabificationShare * share))
    AppendSyllabification(headword.text, word, field());
}

void EntryComposer::AppendSense(bool of_word, std::string& line) {
  if (random_.Chance(kUsageShare)) {
    line += m::kUsageOpen;
    line += random_.Pick(UsageNames());
    line += m::kUsageClose;
  }
  if (random_.Chance(of_word ? kWordPartOfSpeechShare : kPhrasePartOfSpeechShare)) {
    line += m::kLabelOpen;
    line += random_.Pick(PartOfSpeechNames());
    line += m::kLabelClose;
  }
  size_t roll = random_.Below(10);
  // A roll of 0–2 gives 1 translation (30%), 3–6 gives 2 (40%), and 7–9 gives 3 (30%).
  int translations = roll < 3 ? 1 : roll < 7 ? 2 : 3;
  for (int k = 0; k < translations; ++k) {
    if (k > 0) line += m::kComma;
    AppendTranslation(line);
  }
}

void EntryComposer::AppendTranslation(std::string& line) {
  // 35% of translations are kana words. The rest are kanji, and a third of those are followed by
  // their reading.
  if (!random_.Chance(kKanjiShare)) {
    line += random_.Pick(KanaWords());
    return;
  }
  const KanjiWord& word = random_.Pick(KanjiWords());
  line += word.kanji;
  if (random_.Chance(kReadingShare)) {
    line += m::kReadingOpen;
    line += word.reading;
    line += m::kReadingClose;
  }
}

void EntryComposer::AppendExample(std::string_view headword, std::string& line) {
  line += example_mark_;
  // Each '%' in the template is replaced by the headword. The separator and a Japanese sentence
  // follow.
  for (char c : random_.Pick(kExampleTemplates)) {
    if (c == '%') {
      line += headword;
    } else {
      line += c;
    }
  }
  line += m::kSeparator;
  line += random_.Pick(JapaneseSentences());
}

}  // namespace velmora::testing
