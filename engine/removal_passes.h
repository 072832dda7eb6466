// The removal passes that follow the sort: the selected marker, note and example passes, in their
// fixed order, then the removal of entries left without a translation, which always runs.
#pragma once

#include "engine/converter.h"

namespace velmora {

// Reads each option right before its pass; counts emptied entries in run.EmptyCount.
void RunRemovalPasses(Converter& run);

}  // namespace velmora
