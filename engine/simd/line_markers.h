// Which markers a line may hold, as bits, from one look at its bytes.
//
// A bit is set when the marker's bytes occur anywhere in the line, whatever the character
// boundaries. FindPos, which passes over an occurrence that begins on the second byte of a
// double-byte character, can only find less, so a pass may leave alone every line whose bits lack
// its marker without reading it. The passes after the sort keep these bits in each line's slot;
// a change to a line marks them stale, and the next pass that needs them looks again.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::markers {

inline constexpr uint32_t kReading = 1u << 0;             // ｛
inline constexpr uint32_t kPronunciation = 1u << 1;       // 【発音
inline constexpr uint32_t kKana = 1u << 2;                // 【＠】
inline constexpr uint32_t kSyllables = 1u << 3;           // 【分節】
inline constexpr uint32_t kInflection = 1u << 4;          // 【変化】
inline constexpr uint32_t kLevel = 1u << 5;               // 【レベル】
inline constexpr uint32_t kEntranceExam = 1u << 6;        // 【大学入試】
inline constexpr uint32_t kNote = 1u << 7;                // ◆
inline constexpr uint32_t kSlashExample = 1u << 8;        // " / "
inline constexpr uint32_t kBulletExample = 1u << 9;       // ■・
inline constexpr uint32_t kProtected = 1u << 10;          // the bytes 0x01 or 0x02
inline constexpr uint32_t kMaybeUntranslated = 1u << 11;  // ends in " : ", or is two bytes long

// Every line, whatever its markers.
inline constexpr uint32_t kEveryLine = 0;

// The bits of the markers that line may hold: one byte at a time, or a block of the scan level
// (scan_level.h) at a time, since every line passes through it.
uint32_t MarkersIn(std::string_view line);

}  // namespace velmora::markers
