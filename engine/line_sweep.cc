#include "engine/line_sweep.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "engine/split_work.h"

namespace velmora {
namespace {

// Below this many lines a second thread costs more than it saves.
constexpr int32_t kParallelMinLines = 4 * kSweepBlockLines;

// MemoryOrder takes the loaded bytes in regions of 64 KB, and judges list order by this many
// pairs of neighbours.
constexpr int kMemoryRegionShift = 16;
constexpr int32_t kMemoryOrderSamples = 4096;

// Whether the rule is to see the line, by the markers it may hold; looks at the line's bytes only
// when its markers are stale, and keeps what it finds in the slot.
bool MayHold(LineList::Slot& slot, uint32_t needed) {
  if (needed == markers::kEveryLine) return true;
  if (slot.cached == LineList::kStale) slot.cached = markers::MarkersIn({slot.data, slot.size});
  return (slot.cached & needed) != 0;
}

// Fetches ahead the bytes of a line that the rule may see.
void PrefetchLine(const LineList::Slot& slot, uint32_t needed) {
  if (needed != markers::kEveryLine && slot.cached != LineList::kStale && (slot.cached & needed) == 0) {
    return;
  }
  PrefetchLineBytes(slot);
}

// Returns how many lines of the block the rule rewrote.
int32_t ApplyToLines(LineList& lines, const LineRule& rule, uint32_t needed, int32_t begin, int32_t end,
                     SweepThread& thread) {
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
    grown->emplace_back(i, Bytes(bytes));
    return false;
  }
  lines.Put(i, bytes);
  return true;
}

int32_t SweepBlocks(Converter& run, const std::function<void(int32_t block)>& announce,
                    const BlockWork& work, int32_t first_block) {
  int32_t blocks = (run.LineCount + kSweepBlockLines - 1) / kSweepBlockLines;
  auto work_on = [&](int32_t block, SweepThread& thread) {
    return work(block * kSweepBlockLines, std::min(run.LineCount, (block + 1) * kSweepBlockLines), thread);
  };
  std::atomic<int32_t> next_block{first_block};
  std::vector<std::pair<int32_t, Bytes>> grown;
  int32_t helper_total = 0;
  std::exception_ptr helper_failure;
  std::thread helper;
  if (run.LineCount - first_block * kSweepBlockLines >= kParallelMinLines) {
    try {
      helper = std::thread([&] {
        try {
          SweepThread thread;
          thread.grown = &grown;
          int32_t total = 0;  // summed here: a sum that both threads share slows both
          for (int32_t b; (b = next_block.fetch_add(1)) < blocks;) total += work_on(b, thread);
          helper_total = total;
        } catch (...) {
          helper_failure = std::current_exception();
          next_block = blocks;
        }
      });
    } catch (const std::system_error&) {
      // No second thread to be had: this thread takes every block.
    }
  }
  int32_t announced = first_block;
  int32_t total = 0;
  SweepThread thread;
  try {
    for (int32_t b; (b = next_block.fetch_add(1)) < blocks;) {
      while (announced <= b) announce(announced++);
      total += work_on(b, thread);
    }
  } catch (...) {
    next_block = blocks;
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  if (helper_failure) std::rethrow_exception(helper_failure);
  while (announced < blocks) announce(announced++);
  for (auto& [i, line] : grown) run.DicLines.Put(i, line);
  return total + helper_total;
}

std::vector<int32_t> MemoryOrder(const LineList& lines, int32_t from) {
  const LineList::Slot* slots = lines.Slots();
  const int32_t count = lines.Count();
  if (count - from < 2) return {};
  const auto base = reinterpret_cast<uintptr_t>(lines.LoadedBegin());
  const size_t size = lines.LoadedSize();
  const size_t elsewhere = (size >> kMemoryRegionShift) + 1;
  auto region_of = [&](int32_t i) {
    uintptr_t offset = reinterpret_cast<uintptr_t>(slots[i].data) - base;
    return offset < size ? offset >> kMemoryRegionShift : elsewhere;
  };

  // Evenly spread neighbours in the list tell whether list order already runs through memory.
  const int32_t step = std::max<int32_t>(1, (count - from) / kMemoryOrderSamples);
  int32_t samples = 0;
  int32_t near = 0;
  for (int32_t i = from + 1; i < count; i += step) {
    ++samples;
    near += region_of(i) - region_of(i - 1) <= 1;
  }
  if (near * 2 >= samples) return {};

  // Counted and placed by both threads, each for its own half of the positions; within a region
  // the first half's positions come first, so each region keeps list order.
  std::vector<int32_t> sizes[2] = {std::vector<int32_t>(elsewhere + 1), std::vector<int32_t>(elsewhere + 1)};
  auto for_each_half = [&](auto&& visit) {
    SplitWork(count - from, [&](int32_t begin, int32_t end) {
      visit(begin == 0 ? 0 : 1, from + begin, from + end);
    });
  };
  for_each_half([&](int half, int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) ++sizes[half][region_of(i)];
  });
  std::vector<int32_t> next[2] = {std::vector<int32_t>(elsewhere + 1), std::vector<int32_t>(elsewhere + 1)};
  for (size_t r = 0, placed = 0; r <= elsewhere; ++r) {
    next[0][r] = static_cast<int32_t>(placed);
    next[1][r] = static_cast<int32_t>(placed) + sizes[0][r];
    placed += static_cast<size_t>(sizes[0][r]) + sizes[1][r];
  }
  std::vector<int32_t> order(static_cast<size_t>(count - from));
  for_each_half([&](int half, int32_t begin, int32_t end) {
    std::vector<int32_t>& places = next[half];
    for (int32_t i = begin; i < end; ++i) order[places[region_of(i)]++] = i;
  });
  return order;
}

int32_t ApplyLineRule(Converter& run, const LineRule& rule, uint32_t needed) {
  return SweepBlocks(
      run, [&run](int32_t block) { run.ShowLineProgress(block * kSweepBlockLines); },
      [&](int32_t begin, int32_t end, SweepThread& thread) {
        return ApplyToLines(run.DicLines, rule, needed, begin, end, thread);
      });
}

}  // namespace velmora
