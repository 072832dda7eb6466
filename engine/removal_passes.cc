#include "engine/removal_passes.h"

#include "engine/bytes.h"
#include "engine/line_sweep.h"
#include "engine/texts.h"

namespace velmora {

void RunRemovalPasses(Converter& run) {
  run.ShowPhase(texts::kPhaseEmptyEntries);
  SweepLines(run, [&](int32_t i) {
    std::string_view line = run.DicLines.Get(i);
    if (FindPos(line, " : ") + 2 == static_cast<int32_t>(line.size())) {
      run.DicLines.Put(i, "");
      ++run.EmptyCount;
    }
  });
}

}  // namespace velmora
