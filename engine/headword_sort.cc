#include "engine/headword_sort.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <thread>
#include <utility>

#include "engine/bytes.h"
#include "engine/dictionary_marks.h"
#include "engine/entry_check.h"
#include "engine/line_sweep.h"
#include "engine/parallel_quicksort.h"
#include "engine/quicksort.h"
#include "engine/split_work.h"
#include "engine/texts.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

constexpr uint32_t kPrefixBytes = 8;

// Every comparison made by the sort goes through the key cache in the slots: the key's length
// (in `cached`) and kPrefixBytes folded key bytes packed big-endian (in `cached_wide`), so that
// one integer comparison decides most pairs. The cached bytes start after `skip` bytes that every non-empty key shares (the "■" of an
// entry line), which leaves the cache the bytes that differ. Short keys are padded with 0x00,
// which no loaded line holds, so a key that is a prefix of another still sorts first.
struct KeyCache {
  uint32_t skip = 0;

  void Fill(Slot* slots, int32_t count) {
    std::atomic<bool> all_entries{true};
    SplitWork(count, [&](int32_t begin, int32_t end) {
      bool entries = true;
      for (int32_t i = begin; i < end; ++i) {
        std::string_view key = HeadwordKey(std::string_view(slots[i].data, slots[i].size));
        slots[i].cached = static_cast<uint32_t>(key.size());
        entries = entries && (key.empty() || key.substr(0, marks::kEntry.size()) == marks::kEntry);
      }
      if (!entries) all_entries = false;
    });
    skip = all_entries ? static_cast<uint32_t>(marks::kEntry.size()) : 0;
    SplitWork(count, [&](int32_t begin, int32_t end) {
      for (int32_t i = begin; i < end; ++i) {
        Slot& slot = slots[i];
        uint64_t prefix = 0;
        for (uint32_t k = skip; k < skip + kPrefixBytes; ++k) {
          uint8_t b = k < slot.cached ? FoldByte(static_cast<uint8_t>(slot.data[k])) : 0;
          prefix = (prefix << 8) | b;
        }
        slot.cached_wide = prefix;
      }
    });
  }

  // The partition scans lines in order from both ends, so the bytes of the lines a few steps
  // ahead are fetched early: a comparison the cached prefix cannot decide then finds them in the
  // cache.
  void LookAhead(const Slot& slot) const { __builtin_prefetch(slot.data + skip + kPrefixBytes); }

  // The sign of CompareFolded on the two keys.
  int Compare(const Slot& a, const Slot& b) const {
    if (a.cached_wide != b.cached_wide) return a.cached_wide < b.cached_wide ? -1 : 1;
    uint32_t n = std::min(a.cached, b.cached);
    uint32_t k = skip + kPrefixBytes;
    // Long shared stretches are mostly identical bytes: skip them eight at a time.
    while (k + 8 <= n && std::memcmp(a.data + k, b.data + k, 8) == 0) k += 8;
    for (; k < n; ++k) {
      int x = FoldByte(static_cast<uint8_t>(a.data[k]));
      int y = FoldByte(static_cast<uint8_t>(b.data[k]));
      if (x != y) return x - y;
    }
    return a.cached < b.cached ? -1 : (a.cached > b.cached ? 1 : 0);
  }
};

// Below this many lines a second thread costs more than it saves.
constexpr int32_t kParallelSortMinLines = 1 << 16;
constexpr int32_t kMinSharedPart = 1 << 13;
constexpr int32_t kHelperCountBatch = 4096;

void SortLines(Converter& run) {
  int32_t count = run.DicLines.Count();
  if (count < 2) return;
  Slot* slots = run.DicLines.Slots();
  KeyCache keys;
  keys.Fill(slots, count);
  SortRange all{0, count - 1};
  auto exchange = [slots](int32_t i, int32_t j) { std::swap(slots[i], slots[j]); };
  auto look_ahead = [&](int32_t k) { keys.LookAhead(slots[k]); };

  // Every comparison is counted on the calling thread, which alone drives the progress: the
  // helper's comparisons arrive in batches through `helper_counted` and are added as they come.
  // Each thread's own counter sits on a cache line of its own: counters that share one make the
  // two threads wait for each other at every comparison.
  struct alignas(64) Counter {
    int32_t value = 0;
  };
  alignas(64) std::atomic<int32_t> helper_counted{0};
  Counter main_since_drain;
  auto drain = [&] { run.CountComparisons(helper_counted.exchange(0)); };
  auto main_compare = [&](int32_t i, int32_t p) {
    run.CountComparison();
    if (++main_since_drain.value == kHelperCountBatch) {
      main_since_drain.value = 0;
      drain();
    }
    return keys.Compare(slots[i], slots[p]);
  };
  if (count < kParallelSortMinLines || std::thread::hardware_concurrency() < 2) {
    QuickSort(all, main_compare, exchange, [](SortRange) { return false; }, look_ahead);
  } else {
    Counter helper_uncounted;
    auto helper_compare = [&](int32_t i, int32_t p) {
      if (++helper_uncounted.value == kHelperCountBatch) {
        helper_counted.fetch_add(helper_uncounted.value);
        helper_uncounted.value = 0;
      }
      return keys.Compare(slots[i], slots[p]);
    };
    ParallelQuickSort(all, main_compare, helper_compare, exchange, look_ahead, drain,
                      [&] { helper_counted.fetch_add(helper_uncounted.value); }, kMinSharedPart);
  }
  // The key cache means nothing to the phases after the sort.
  SplitWork(count, [slots](int32_t begin, int32_t end) {
    for (int32_t i = begin; i < end; ++i) slots[i].cached = LineList::kStale;
  });
}

}  // namespace

std::string_view HeadwordKey(std::string_view line) {
  int32_t d = FindPos(line, marks::kHeadwordSeparator);
  return d > 0 ? line.substr(0, d) : std::string_view();
}

int CompareHeadwords(const LineList& list, int32_t i, int32_t j) {
  return CompareFolded(HeadwordKey(list.Get(i)), HeadwordKey(list.Get(j)));
}

void SortHeadwords(Converter& run) {
  run.ShowPhase(texts::kPhaseSorting);
  run.SortTicks = 0;
  run.CompareCount = 0;
  SortLines(run);
}

}  // namespace velmora
