#include "engine/line_sweep.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr int32_t kBlockLines = kLineProgressMask + 1;
// Below this many lines a second thread costs more than it saves.
constexpr int32_t kParallelMinLines = 4 * kBlockLines;

constexpr int32_t kPrefetchAhead = 12;

// Whether the rule is to see the line, by the markers it may hold; looks at the line's bytes only
// when its markers are stale, and keeps what it finds in the slot.
bool MayHold(LineList::Slot& slot, uint32_t needed) {
  if (needed == markers::kEveryLine) return true;
  if (slot.cached == LineList::kStale) slot.cached = markers::MarkersIn({slot.data, slot.size});
  return (slot.cached & needed) != 0;
}

void PrefetchLine(const LineList::Slot& slot, uint32_t needed) {
  if (needed != markers::kEveryLine && slot.cached != LineList::kStale && (slot.cached & needed) == 0) {
    return;
  }
  __builtin_prefetch(slot.data);
  if (slot.size > 64) __builtin_prefetch(slot.data + 64);
}

// A line the helper thread rewrote longer than it was: the line list's storage for it is
// allocated on the calling thread afterwards.
using GrownLines = std::vector<std::pair<int32_t, Bytes>>;

// Returns how many lines of the block the rule rewrote.
int32_t ApplyToBlock(Converter& run, const LineRule& rule, uint32_t needed, int32_t block,
                     Bytes& scratch, GrownLines* grown) {
  int32_t rewritten = 0;
  int32_t end = std::min(run.LineCount, (block + 1) * kBlockLines);
  LineList::Slot* slots = run.DicLines.Slots();
  for (int32_t i = block * kBlockLines; i < end; ++i) {
    // After the sort, neighbouring lines lie anywhere in memory: fetching the bytes of a line a
    // few steps ahead overlaps the waits for memory instead of taking them one by one.
    if (i + kPrefetchAhead < end) PrefetchLine(slots[i + kPrefetchAhead], needed);
    if (!MayHold(slots[i], needed)) continue;
    std::string_view line = run.DicLines.Get(i);
    if (!rule(line, scratch)) continue;
    ++rewritten;
    if (grown != nullptr && scratch.size() > line.size()) {
      grown->emplace_back(i, scratch);
    } else {
      run.DicLines.Put(i, scratch);
      // Named now, while its bytes are at hand, the line's markers are ready for the next pass.
      if (needed != markers::kEveryLine) slots[i].cached = markers::MarkersIn(scratch);
    }
  }
  return rewritten;
}

}  // namespace

int32_t ApplyLineRule(Converter& run, const LineRule& rule, uint32_t needed) {
  int32_t blocks = (run.LineCount + kBlockLines - 1) / kBlockLines;
  std::atomic<int32_t> next_block{0};
  GrownLines grown;
  int32_t helper_rewritten = 0;
  std::exception_ptr helper_failure;
  std::thread helper;
  if (run.LineCount >= kParallelMinLines) {
    try {
      helper = std::thread([&] {
        try {
          Bytes scratch;
          int32_t rewritten = 0;  // counted here: a counter that both threads' lines share slows both
          for (int32_t b; (b = next_block.fetch_add(1)) < blocks;) {
            rewritten += ApplyToBlock(run, rule, needed, b, scratch, &grown);
          }
          helper_rewritten = rewritten;
        } catch (...) {
          helper_failure = std::current_exception();
          next_block = blocks;
        }
      });
    } catch (const std::system_error&) {
      // No second thread to be had: this thread takes every block.
    }
  }
  int32_t announced = 0;
  int32_t rewritten = 0;
  Bytes scratch;
  try {
    for (int32_t b; (b = next_block.fetch_add(1)) < blocks;) {
      while (announced <= b) run.ShowLineProgress(announced++ * kBlockLines);
      rewritten += ApplyToBlock(run, rule, needed, b, scratch, nullptr);
    }
  } catch (...) {
    next_block = blocks;
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  if (helper_failure) std::rethrow_exception(helper_failure);
  while (announced < blocks) run.ShowLineProgress(announced++ * kBlockLines);
  for (auto& [i, line] : grown) run.DicLines.Put(i, line);
  return rewritten + helper_rewritten;
}

}  // namespace velmora
