#include "engine/run/headword_sort.h"

#include "engine/sort/key_ranks.h"
#include "engine/sort/ranked_sort.h"
#include "engine/text/texts.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

// REQUIRES: count >= 2
void SortLines(RunProgress& progress, Slot* slots, int32_t count,
               const FirstByteCounts* first_bytes, const BeforeMoving& before_moving) {
  // The ranks stand in an array of their own, which the partitioning passes read four bytes a line.
  LargeArray<uint32_t> ranks = RankHeadwordKeys(slots, count, first_bytes);
  if (before_moving) before_moving(ranks.data());
  SortRankedLines(RankedLines{ranks.data(), slots}, count,
                  [&progress](int64_t comparisons) { progress.CountComparisons(comparisons); });
}

}  // namespace

void SortHeadwords(LineList& DicLines, RunProgress& progress, const FirstByteCounts* first_bytes,
                   const BeforeMoving& before_moving) {
  progress.ShowPhase(texts::kPhaseSorting);
  progress.StartCountingComparisons();
  int32_t count = DicLines.Count();
  Slot* slots = DicLines.Slots();
  if (count >= 2) {
    SortLines(progress, slots, count, first_bytes, before_moving);
    return;
  }
  // Neither the key sizes of the entry check nor the ranks mean anything to the phases after.
  for (int32_t i = 0; i < count; ++i) slots[i].cached = LineList::kStale;
  if (before_moving) before_moving(nullptr);
}

}  // namespace velmora
