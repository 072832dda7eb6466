// The plain way to sort lines by headword: the engine's partition-exchange passes (quicksort.h) on
// one thread, with both keys found anew in every comparison. The run ranks the keys first
// (key_ranks.h) and must leave the lines in exactly this order; the benchmarks time it beside the
// run's own sort.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/io/line_list.h"
#include "engine/rules/headword_key.h"
#include "engine/sort/quicksort.h"
#include "engine/text/bytes.h"

namespace velmora::testing {

inline int CompareHeadwords(const LineList& list, int32_t i, int32_t j) {
  return CompareFolded(HeadwordKey(list.Get(i)), HeadwordKey(list.Get(j)));
}

// Sorts with compare(list, i, j) by the partition-exchange passes, on this thread.
template <class Compare>
void SortLinesBy(LineList& list, Compare&& compare) {
  LineList::Slot* slots = list.Slots();
  auto by_index = [&](int32_t i, int32_t j) { return compare(list, i, j); };
  auto exchange = [&](int32_t i, int32_t j) { std::swap(slots[i], slots[j]); };
  auto partition = [&](SortRange part) { return Partition(part, by_index, exchange); };
  SortParts(SortRange{0, list.Count() - 1}, partition, [](SortRange) { return false; });
}

inline void SortByHeadwords(LineList& list) { SortLinesBy(list, CompareHeadwords); }

}  // namespace velmora::testing
