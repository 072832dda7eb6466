// The ranks of the headword keys of a list's lines: numbers that order the keys as CompareFolded
// orders them, equal exactly for equal keys.
//
// The headword sort compares ranks instead of keys, so that each of its comparisons is one integer
// comparison and gives the answer the keys would give. The ranks come from a radix sort of the
// keys: by their first folded byte, then eight at a time; the lines whose keys agree on the bytes
// so far are sorted again by their next eight, until every group either holds one line or keys
// that have all ended.
// A key's rank is the position, in that order, of the first key equal to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/io/large_array.h"
#include "engine/io/line_list.h"

namespace velmora {

// How many keys of each block of lines begin, behind the entry mark, with each folded byte (an
// empty key counts under 0): what the entry check learns on its way through the lines, so that
// the ranking need not read every key's first byte again. Block b holds the lines
// b * block_lines .. (b + 1) * block_lines - 1.
struct FirstByteCounts {
  int32_t block_lines = 0;
  std::vector<std::array<int32_t, 256>> blocks;
};

// The ranks of the keys of the count lines (headword_sort.h), by line; every slot's `cached` is
// left stale. On entry a slot's `cached` is the size of its key, as the entry check leaves it, or
// kStale. counts, when given, are those of the lines as they stand, every key of which that is
// not empty begins with the entry mark; counts that do not match the lines are not used.
// Throws std::bad_alloc when the memory for the work cannot be had.
LargeArray<uint32_t> RankHeadwordKeys(LineList::Slot* slots, int32_t count,
                                      const FirstByteCounts* counts = nullptr);

}  // namespace velmora
