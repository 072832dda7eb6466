#include "engine/run/headword_sort.h"

#include "engine/sort/key_ranks.h"
#include "engine/sort/ranked_sort.h"
#include "engine/text/texts.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

// REQUIRES: count >= 2
void SortLines(Converter& run, Slot* slots, int32_t count, const FirstByteCounts* first_bytes,
               const BeforeMoving& before_moving) {
  // The ranks stand in an array of their own, which the partitioning passes read four bytes a line.
  LargeArray<uint32_t> ranks = RankHeadwordKeys(slots, count, first_bytes);
  if (before_moving) before_moving(ranks.data());
  SortRankedLines(RankedLines{ranks.data(), slots}, count,
                  [&run](int64_t comparisons) { run.CountComparisons(comparisons); });
}

}  // namespace

void SortHeadwords(Converter& run, const FirstByteCounts* first_bytes,
                   const BeforeMoving& before_moving) {
  run.ShowPhase(texts::kPhaseSorting);
  run.SortTicks = 0;
  run.CompareCount = 0;
  int32_t count = run.DicLines.Count();
  Slot* slots = run.DicLines.Slots();
  if (count >= 2) {
    SortLines(run, slots, count, first_bytes, before_moving);
    return;
  }
  // Neither the key sizes of the entry check nor the ranks mean anything to the phases after.
  for (int32_t i = 0; i < count; ++i) slots[i].cached = LineList::kStale;
  if (before_moving) before_moving(nullptr);
}

}  // namespace velmora
