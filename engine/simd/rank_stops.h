// Where the scans of a partitioning pass over ranks stop: the left scan at a rank not below the
// pivot, the right scan at one not above it. Each function notes the stops among n positions, in
// the order its scan meets them, into stops (room for n) and returns how many there are. Without
// a branch per position; sixty-four bytes of ranks at a time at the avx512 scan level
// (scan_level.h), one rank at a time below it.
#pragma once

#include <cstdint>

namespace velmora {

// The positions from .. from + n - 1 whose rank is not below pivot, ascending.
int32_t NoteLeftStops(const uint32_t* ranks, int32_t from, int32_t n, uint32_t pivot,
                      int32_t* stops);

// The positions from, from - 1, .. from - n + 1 whose rank is not above pivot, descending.
int32_t NoteRightStops(const uint32_t* ranks, int32_t from, int32_t n, uint32_t pivot,
                       int32_t* stops);

}  // namespace velmora
