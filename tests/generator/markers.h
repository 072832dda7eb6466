// The code page 932 markers that the generator writes into dictionary lines.
//
// These are the generator's own spelling of the dictionary format, kept apart from the engine's
// constants on purpose: benchmark data must not inherit a mistake in the code it measures.
#pragma once

#include <string_view>

namespace velmora::testing::markers {

inline constexpr std::string_view kEntryMark = "\x81\xA1";  // ■
inline constexpr std::string_view kSeparator = " : ";
inline constexpr std::string_view kBlockExample =
    "\x81\xA1\x81"
    "E";  // ■・
inline constexpr std::string_view kSlashExample = " / ";
inline constexpr std::string_view kNote = "\x81\x9F";  // ◆
inline constexpr std::string_view kComma =
    "\x81"
    "A";                                                    // 、
inline constexpr std::string_view kReadingOpen = "\x81o";   // ｛
inline constexpr std::string_view kReadingClose = "\x81p";  // ｝

// Fields that the removal options strip.
inline constexpr std::string_view kPronunciation = "\x81y\x94\xAD\x89\xB9\x81z";  // 【発音】
inline constexpr std::string_view kPronunciationCaution =
    "\x81y\x94\xAD\x89\xB9\x81I\x81z";                                        // 【発音！】
inline constexpr std::string_view kKanaPronunciation = "\x81y\x81\x97\x81z";  // 【＠】
inline constexpr std::string_view kSyllabification = "\x81y\x95\xAA\x90\xDF\x81z";  // 【分節】
inline constexpr std::string_view kInflection = "\x81y\x95\xCF\x89\xBB\x81z";       // 【変化】
inline constexpr std::string_view kLevel = "\x81y\x83\x8C\x83x\x83\x8B\x81z";  // 【レベル】
inline constexpr std::string_view kEntranceExam =
    "\x81y\x91\xE5\x8Aw\x93\xFC\x8E\x8E\x81z";  // 【大学入試】

// Punctuation inside fields.
inline constexpr std::string_view kLabelOpen = "\x81y";   // 【
inline constexpr std::string_view kLabelClose = "\x81z";  // 】
inline constexpr std::string_view kUsageOpen = "\x81k";   // 〔
inline constexpr std::string_view kUsageClose = "\x81l";  // 〕
inline constexpr std::string_view kSyllableDot =
    "\x81"
    "E";                                                                // ・
inline constexpr std::string_view kStress = "\x81L";                    // ´
inline constexpr std::string_view kPlural = "\x81s\x95\xA1\x81t";       // 《複》
inline constexpr std::string_view kVerbForms = "\x81s\x93\xAE\x81t";    // 《動》
inline constexpr std::string_view kAdjectiveForms = "\x81s\x8C`\x81t";  // 《形》

}  // namespace velmora::testing::markers
