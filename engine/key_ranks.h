// The ranks of the headword keys of a list's lines: numbers that order the keys as CompareFolded
// orders them, equal exactly for equal keys.
//
// The headword sort compares ranks instead of keys, so that each of its comparisons is one integer
// comparison and gives the answer the keys would give. The ranks come from a radix sort of the
// keys, eight folded bytes at a time: the lines whose keys agree on the bytes so far are sorted
// again by their next eight, until every group either holds one line or keys that have all ended.
// A key's rank is the position, in that order, of the first key equal to it.
#pragma once

#include <cstdint>

#include "engine/line_list.h"

namespace velmora {

// Sets the `cached` of each of the count slots to the rank of its line's key (headword_sort.h).
// On entry a slot's `cached` is the size of its key, as the entry check leaves it, or kStale.
void RankHeadwordKeys(LineList::Slot* slots, int32_t count);

}  // namespace velmora
