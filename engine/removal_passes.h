// Everything between the sort and the output: the restore of the characters the entry check
// protected, the selected marker and note passes in their fixed order, the example pass, and the
// removal of entries left without a translation, which always runs.
//
// The options are read once, in the passes' order, before any of them runs: the window keeps them
// from changing while a run works. All the passes are then done in one sweep over the lines, each
// line passing through them in turn while its bytes are at hand; the host sees the calls of each
// pass on its own (ReplayedPasses), made as the sweep advances. Only a dictionary whose first
// 16384 lines leave the example separator open gets the example and empty-entry passes after the
// sweep, on their own.
#pragma once

#include "engine/converter.h"

namespace velmora {

// Counts emptied entries in run.EmptyCount.
void RunRemovalPasses(Converter& run);

}  // namespace velmora
