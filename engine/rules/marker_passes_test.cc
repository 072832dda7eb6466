#include "engine/rules/marker_passes.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "engine/simd/byte_search.h"
#include "tests/support/byte_parts.h"
#include "tests/support/files.h"

namespace velmora {
namespace {

using testing::CopyPart;
using Rule = bool (*)(std::string_view, Bytes&);

// Lines are written in UTF-8 and encoded to code page 932 for the rule; after is nullptr when the
// rule must not find its marker.
struct RuleCase {
  Rule rule;
  const char* before;
  const char* after;
};

void ExpectRules(std::initializer_list<RuleCase> cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.before);
    Bytes out = "stale bytes of the line before";
    bool found = c.rule(testing::Cp932(c.before), out);
    if (c.after == nullptr) {
      EXPECT_FALSE(found);
    } else {
      EXPECT_TRUE(found);
      EXPECT_EQ(out, testing::Cp932(c.after));
    }
  }
}

TEST(MarkerRules, RemoveOneFieldKindEach) {
  ExpectRules({
      {RemoveReadingsRule, "■kanji : 漢字｛かんじ｝、感じ｛かんじ｝", "■kanji : 漢字、感じ"},
      {RemovePronunciationRule, "■apple : 【名】リンゴ、【発音】aepl、【＠】アップル",
       "■apple : 【名】リンゴ、【＠】アップル"},
      {RemoveKanaPronunciationRule, "■apple : 【名】リンゴ、【＠】アップル、【変化】《複》apples",
       "■apple : 【名】リンゴ、【変化】《複》apples"},
      {RemoveSyllabificationRule, "■apple : リンゴ、【分節】ap・ple、【レベル】1",
       "■apple : リンゴ、【レベル】1"},
      {RemoveInflectionsRule, "■go : 行く、【変化】《動》went/gone、【分節】go、【変化】《名》goes",
       "■go : 行く、【分節】go、"},
      {RemoveLevelMarksRule, "■apple : リンゴ、【レベル】1、【発音】aepl、【大学入試】",
       "■apple : リンゴ、【発音】aepl"},
  });
}

TEST(MarkerRules, LineWithoutMarkerIsNotFoundEvenWithStopSequences) {
  const char* line = "■x : 【名】リンゴ、◆注〕｝■・y";
  for (Rule rule : {RemoveReadingsRule, RemovePronunciationRule, RemoveKanaPronunciationRule,
                    RemoveSyllabificationRule, RemoveInflectionsRule, RemoveLevelMarksRule}) {
    ExpectRules({{rule, line, nullptr}, {rule, "", nullptr}});
  }
}

TEST(MarkerRules, MarkerOnSecondByteOfCharacterDoesNotCount) {
  // "メ" is 83 81; with "y" (79) and "発音" its second byte begins the bytes of "【発音".
  ExpectRules({{RemovePronunciationRule, "■x : メy発音ab、c", nullptr}});
}

TEST(RemoveReadingsRule, EndsEachReadingAtFirstCloseBraceBehindIt) {
  ExpectRules({
      {RemoveReadingsRule, "■x : 仮名｛かな", "■x : 仮名｛かな"},
      {RemoveReadingsRule, "■x : 上｛うえ｛か｝み｝", "■x : 上み｝"},
      // A stray "｝" in front of a reading is passed over, never looped on.
      {RemoveReadingsRule, "■x : 漢｛かん｝｝字｛じ｝", "■x : 漢｝字"},
      {RemoveReadingsRule, "■x : ｝漢｛かん｝", "■x : ｝漢"},
      {RemoveReadingsRule, "■x : 漢｝字｛じ", "■x : 漢｝字｛じ"},
  });
}

TEST(CutToComma, RemovesFieldThroughFirstCommaOrToEnd) {
  ExpectRules({
      {RemovePronunciationRule, "■apple : リンゴ、【発音】aepl", "■apple : リンゴ、"},
      {RemovePronunciationRule, "■x : 【発音】ab、【発音】cd", "■x : 【発音】cd"},
      {RemovePronunciationRule, "■x : リンゴ【発音", "■x : リンゴ"},
      {RemoveSyllabificationRule, "■x : 【分節】a・b、【分節】c", "■x : 【分節】c"},
      {RemoveInflectionsRule, "■x : 【変化】a", "■x : "},
      // Taking the field out brings the "【変" in front of it and the "化】" behind it together.
      {RemoveInflectionsRule, "■x : 【変【変化】a、化】b", "■x : "},
      // The second byte of "メ" (81) and "A" (41) read as "、".
      {RemovePronunciationRule, "■x : 【発音】メAB、y", "■x : B、y"},
  });
}

TEST(RemoveKanaPronunciationRule, StepsTwoBytesUpToAStop) {
  ExpectRules({
      {RemoveKanaPronunciationRule, "■apple : リンゴ、【＠】アップル◆注", "■apple : リンゴ、◆注"},
      {RemoveKanaPronunciationRule, "■apple : リンゴ、【＠】アップル〔米〕", "■apple : リンゴ、〕"},
      {RemoveKanaPronunciationRule, "■apple : リンゴ、【＠】アップル", "■apple : リンゴ、"},
      {RemoveKanaPronunciationRule, "■apple : リンゴ、【＠】アップルx", "■apple : リンゴ、x"},
      // The odd byte puts "【" at an odd distance from the marker, where it is not seen.
      {RemoveKanaPronunciationRule, "■apple : リンゴ、【＠】アップルx【分節】ap・ple",
       "■apple : リンゴ、"},
      {RemoveKanaPronunciationRule, "■a : 【＠】ア【＠】イ", "■a : 【＠】イ"},
  });
}

TEST(RemoveLevelMarksRule, TrimsOneFinalCommaOnlyWhenAMarkWasFound) {
  ExpectRules({
      {RemoveLevelMarksRule, "■apple : リンゴ、【大学入試】、【レベル】1", "■apple : リンゴ、"},
      {RemoveLevelMarksRule, "■apple : リンゴ、【大学入試】", "■apple : リンゴ"},
      {RemoveLevelMarksRule, "■apple : 【大学入試】リンゴ", "■apple : リンゴ"},
      {RemoveLevelMarksRule, "■x : 【レベル】1", "■x : "},
      {RemoveLevelMarksRule, "■x : 【レベル】1、【レベル】2", "■x : 【レベル】2"},
      {RemoveLevelMarksRule, "■x : リンゴ、", nullptr},
  });
}

// The rules as first written: one byte or one pair deleted at a time, every search from the start.
// nullopt when the marker is not found; readings with a "｝" in front of the "｛" are left out.
namespace by_bytes {

using testing::Cp932;

// Encoded once: the rules run on many lines.
const Bytes kOpen = Cp932("｛"), kClose = Cp932("｝"), kKana = Cp932("【＠】"),
            kInflection = Cp932("【変化】"), kLevel = Cp932("【レベル】"),
            kExam = Cp932("【大学入試】"), kComma = Cp932("、"),
            kStops[] = {Cp932("【"), Cp932("◆"), Cp932("〕")};

void CutToComma(Bytes& s, int32_t p, int32_t n) {
  CutPart(s, p, n);
  while (p <= static_cast<int32_t>(s.size())) {
    if (CopyPart(s, p, 2) == kComma) {
      CutPart(s, p, 2);
      return;
    }
    CutPart(s, p, 1);
  }
}

std::optional<Bytes> Readings(Bytes s) {
  int32_t p = FindPos(s, kOpen);
  if (p == 0) return std::nullopt;
  for (int32_t q; p > 0 && (q = FindPos(s, kClose)) > 0; p = FindPos(s, kOpen)) {
    if (q < p) return std::nullopt;
    CutPart(s, p, q - p + 2);
  }
  return s;
}

std::optional<Bytes> CutFirst(Bytes s, const Bytes& marker) {
  int32_t p = FindPos(s, marker);
  if (p == 0) return std::nullopt;
  CutToComma(s, p, static_cast<int32_t>(marker.size()));
  return s;
}

std::optional<Bytes> Kana(Bytes s) {
  int32_t p = FindPos(s, kKana);
  if (p == 0) return std::nullopt;
  CutPart(s, p, 6);
  while (p < static_cast<int32_t>(s.size())) {
    Bytes pair = CopyPart(s, p, 2);
    if (pair == kStops[0] || pair == kStops[1] || pair == kStops[2]) break;
    CutPart(s, p, 2);
  }
  return s;
}

std::optional<Bytes> Inflections(Bytes s) {
  int32_t p = FindPos(s, kInflection);
  if (p == 0) return std::nullopt;
  for (; p > 0; p = FindPos(s, kInflection)) CutToComma(s, p, 8);
  return s;
}

std::optional<Bytes> Levels(Bytes s) {
  int32_t p = FindPos(s, kLevel);
  if (p > 0) CutToComma(s, p, 10);
  int32_t q = FindPos(s, kExam);
  if (q > 0) CutPart(s, q, 12);
  if (p == 0 && q == 0) return std::nullopt;
  int32_t l = static_cast<int32_t>(s.size());
  if (CopyPart(s, l - 1, 2) == kComma) CutPart(s, l - 1, 2);
  return s;
}

}  // namespace by_bytes

TEST(MarkerRules, MatchTheByteAtATimeRulesOnRandomLines) {
  std::vector<Bytes> pieces;
  for (const char* text :
       {"｛", "｝", "【発音", "】", "【＠】", "【分節】", "【変化】", "【レベル】", "【大学入試】",
        "、", "【", "◆", "〕", "メ", "ア", "漢", "A", "x", " : "}) {
    pieces.push_back(testing::Cp932(text));
  }
  pieces.push_back("\x81");  // a lone lead byte shifts the character boundaries after it
  const struct {
    Rule rule;
    std::optional<Bytes> (*by_bytes)(Bytes);
  } rules[] = {
      {RemoveReadingsRule, by_bytes::Readings},
      {RemovePronunciationRule,
       [](Bytes s) { return by_bytes::CutFirst(std::move(s), testing::Cp932("【発音")); }},
      {RemoveKanaPronunciationRule, by_bytes::Kana},
      {RemoveSyllabificationRule,
       [](Bytes s) { return by_bytes::CutFirst(std::move(s), testing::Cp932("【分節】")); }},
      {RemoveInflectionsRule, by_bytes::Inflections},
      {RemoveLevelMarksRule, by_bytes::Levels},
  };
  std::mt19937 random(932);
  Bytes out;
  for (int n = 0; n < 20000; ++n) {
    Bytes line = testing::Cp932("■x : ");
    for (int k = std::uniform_int_distribution<int>(0, 12)(random); k > 0; --k) {
      line += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
    for (const auto& [rule, reference] : rules) {
      std::optional<Bytes> expected = reference(line);
      if (!expected && rule == RemoveReadingsRule && FindPos(line, by_bytes::kOpen) > 0) continue;
      bool found = rule(line, out);
      ASSERT_EQ(found, expected.has_value()) << ::testing::PrintToString(line);
      if (found) {
        ASSERT_EQ(out, *expected) << ::testing::PrintToString(line);
      }
    }
  }
}

}  // namespace
}  // namespace velmora
