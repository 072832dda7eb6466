#include "engine/run/line_sweep.h"

#include <algorithm>

#include "engine/threads/split_work.h"

namespace velmora {
namespace {

// Below this many lines a second thread costs more than it saves.
constexpr int32_t kParallelMinLines = 4 * kSweepBlockLines;

// Whether the rule is to see the line, by the markers it may hold; looks at the line's bytes only
// when its markers are stale, and keeps what it finds in the slot.
bool MayHold(LineList::Slot& slot, uint32_t needed) {
  if (needed == markers::kEveryLine) return true;
  if (slot.cached == LineList::kStale) slot.cached = markers::MarkersIn({slot.data, slot.size});
  return (slot.cached & needed) != 0;
}

// Fetches ahead the bytes of a line that the rule may see.
void PrefetchLine(const LineList::Slot& slot, uint32_t needed) {
  if (needed != markers::kEveryLine && slot.cached != LineList::kStale &&
      (slot.cached & needed) == 0) {
    return;
  }
  PrefetchLineBytes(slot);
}

// Returns how many lines of the block the rule rewrote.
int32_t ApplyToLines(LineList& lines, const LineRule& rule, uint32_t needed, int32_t begin,
                     int32_t end, SweepThread& thread) {
  int32_t rewritten = 0;
  LineList::Slot* slots = lines.Slots();
  for (int32_t i = begin; i < end; ++i) {
    if (i + kPrefetchLinesAhead < end) PrefetchLine(slots[i + kPrefetchLinesAhead], needed);
    if (!MayHold(slots[i], needed)) continue;
    if (!rule(lines.Get(i), thread.scratch)) continue;
    ++rewritten;
    // Named now, while its bytes are at hand, the line's markers are ready for the next pass.
    if (thread.Store(lines, i, thread.scratch) && needed != markers::kEveryLine) {
      slots[i].cached = markers::MarkersIn(thread.scratch);
    }
  }
  return rewritten;
}

}  // namespace

bool SweepThread::Store(LineList& lines, int32_t i, std::string_view bytes) {
  if (grown != nullptr && bytes.size() > lines.Get(i).size()) {
    grown->push_back({&lines, i, Bytes(bytes)});
    return false;
  }
  lines.Put(i, bytes);
  return true;
}

int32_t SweepBlocks(int32_t line_count, const std::function<void(int32_t block)>& announce,
                    const BlockWork& work, int32_t first_block) {
  int32_t blocks = (line_count + kSweepBlockLines - 1) / kSweepBlockLines;
  std::vector<GrownLine> grown;
  // Each thread's own scratch strings and sum, on cache lines of their own: a sum that both
  // threads share slows both.
  struct alignas(64) Own {
    SweepThread thread;
    int32_t total = 0;
  };
  Own own[2];
  own[1].thread.index = 1;
  own[1].thread.grown = &grown;
  int32_t announced = first_block;
  TakeInTurns(
      std::max(0, blocks - first_block),
      [&](int32_t k, int t) {
        int32_t b = first_block + k;
        if (t == 0) {
          while (announced <= b) announce(announced++);
        }
        own[t].total += work(b * kSweepBlockLines, std::min(line_count, (b + 1) * kSweepBlockLines),
                             own[t].thread);
      },
      line_count - first_block * kSweepBlockLines >= kParallelMinLines);
  while (announced < blocks) announce(announced++);
  for (GrownLine& line : grown) line.lines->Put(line.index, line.bytes);
  return own[0].total + own[1].total;
}

int32_t ApplyLineRule(LineList& DicLines, RunProgress& progress, const LineRule& rule,
                      uint32_t needed) {
  return SweepBlocks(
      DicLines.Count(),
      [&progress](int32_t block) { progress.ShowLineProgress(block * kSweepBlockLines); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return ApplyToLines(DicLines, rule, needed, begin, end, thread);
      });
}

}  // namespace velmora
