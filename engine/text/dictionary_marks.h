// The marks a dictionary line is written with, as code page 932 bytes.
//
// An entry line is «■headword : translation»; its translation holds the marked fields that the
// removal passes act on. Every pass, the entry check, the sort and the marker bits name the marks
// from here, so each byte sequence is spelt once.
#pragma once

#include <string_view>

namespace velmora::marks {

inline constexpr std::string_view kEntry = "\x81\xA1";         // ■ opens an entry
inline constexpr std::string_view kHeadwordSeparator = " : ";  // ends the headword

inline constexpr std::string_view kReadingOpen = "\x81\x6F";                        // ｛
inline constexpr std::string_view kReadingClose = "\x81\x70";                       // ｝
inline constexpr std::string_view kBracket = "\x81\x79";                            // 【
inline constexpr std::string_view kPronunciation = "\x81\x79\x94\xAD\x89\xB9";      // 【発音
inline constexpr std::string_view kKanaPronunciation = "\x81\x79\x81\x97\x81\x7A";  // 【＠】
inline constexpr std::string_view kSyllabification =
    "\x81\x79\x95\xAA\x90\xDF\x81\x7A";                                              // 【分節】
inline constexpr std::string_view kInflection = "\x81\x79\x95\xCF\x89\xBB\x81\x7A";  // 【変化】
inline constexpr std::string_view kLevel =
    "\x81\x79\x83\x8C\x83\x78\x83\x8B\x81\x7A";  // 【レベル】
inline constexpr std::string_view kEntranceExam =
    "\x81\x79\x91\xE5\x8A\x77\x93\xFC\x8E\x8E\x81\x7A";      // 【大学入試】
inline constexpr std::string_view kComma = "\x81\x41";       // 、
inline constexpr std::string_view kNote = "\x81\x9F";        // ◆
inline constexpr std::string_view kUsageClose = "\x81\x6C";  // 〕
inline constexpr std::string_view kSlashExample = " / ";
inline constexpr std::string_view kBulletExample = "\x81\xA1\x81\x45";  // ■・

}  // namespace velmora::marks
