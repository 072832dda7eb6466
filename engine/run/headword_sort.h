// The headword sort: entries ordered by their headword part, ASCII letters without regard to case.
//
// A line's key is HeadwordKey (headword_key.h), compared with CompareFolded. The order of lines with equal keys is the one the
// partition-exchange procedure of quicksort.h leaves, so SortHeadwords runs exactly that procedure;
// it only makes each comparison cheap: it ranks the keys first (key_ranks.h) and compares ranks,
// a block of lines at a time (rank_partition.h).
// The protection bytes of the entry check stay in the keys while they are ranked: the restore of
// removal_passes.h turns them back once the ranks are known.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/io/line_list.h"
#include "engine/run/run_progress.h"
#include "engine/sort/key_ranks.h"

namespace velmora {

// The sort phase of a run: shows its phase text and sorts DicLines, moving whole slots; counts
// every comparison through progress.CountComparisons, a few hundred at a time, from 0 (so it
// changes the run's CompareCount and SortTicks). Takes the key sizes that CheckEntries
// leaves in the slots' `cached` (finding the others itself). Once the keys are ranked, and before
// any line moves, calls before_moving (when given) with the ranks of the lines' keys (key_ranks.h;
// null for a list of fewer than two lines): a change it makes to a line no longer changes the
// order, and what it leaves in `cached` moves with the line; without it, every `cached` is left
// stale.
// first_bytes: what CheckEntries returned, when it ran on the lines as they stand.
using BeforeMoving = std::function<void(const uint32_t* ranks)>;
void SortHeadwords(LineList& DicLines, RunProgress& progress,
                   const FirstByteCounts* first_bytes = nullptr,
                   const BeforeMoving& before_moving = {});

}  // namespace velmora
