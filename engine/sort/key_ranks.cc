#include "engine/sort/key_ranks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/large_array.h"
#include "engine/rules/headword_key.h"
#include "engine/text/bytes.h"
#include "engine/text/dictionary_marks.h"
#include "engine/threads/split_work.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

constexpr uint32_t kChunkBytes = 8;
// Below this many records a comparison sort beats a distribution over 256 buckets.
constexpr size_t kComparisonSortMax = 128;
// How far ahead the passes over records that jump between lines fetch what they need: the fill of
// the next chunks spends some nanoseconds on each line, the write of the ranks hardly any, and
// either must ask well before a fetch from memory could arrive. The fill fetches a line's slot
// first, and its bytes, which the slot points to, once the slot has come.
constexpr size_t kPrefetchAhead = 16;
constexpr size_t kSlotAhead = 4 * kPrefetchAhead;
constexpr size_t kRankWriteAhead = 64;
// The passes over the lines in list order fetch a key's first bytes this many lines ahead.
constexpr int32_t kLinesAhead = 16;

// One line in the radix sort: kChunkBytes folded bytes of its key at the depth being sorted (the
// key's first byte, its bucket in the first distribution, is in none of them), packed big-endian
// so that one integer comparison orders them, padded with 0x00 past the key's end. No key holds a
// 0x00 (the search for " : " ends at one), so a key that begins another still sorts first. Twelve
// bytes, three times a line number: records for every line at once would be the largest thing
// beside the file and its slots, so the first distribution orders the lines' numbers, and each
// thread makes the records of one bucket at a time. The key's size stays in the line's slot.
struct __attribute__((packed, aligned(4))) KeyRecord {
  uint64_t chunk;
  int32_t line;
};
static_assert(sizeof(KeyRecord) == 12);

// Whether a key ended within its chunk: the chunk's last byte is then 0x00, which no byte of a key
// folds to. A key that fills its chunk exactly looks unended; one chunk deeper, its chunk is all
// 0x00 and it ends there.
inline bool EndsWithin(uint64_t chunk) { return (chunk & 0xFF) == 0; }

inline unsigned Digit(const KeyRecord& record, int byte) {
  return static_cast<unsigned>(record.chunk >> (8 * byte)) & 0xFF;
}

// Sorts a[0..n) by byte `byte` of their chunks, in place, and sets count[d] to the number of
// records whose byte is d.
void Distribute(KeyRecord* a, size_t n, int byte, size_t count[256]) {
  std::memset(count, 0, 256 * sizeof count[0]);
  for (size_t k = 0; k < n; ++k) ++count[Digit(a[k], byte)];
  if (count[Digit(a[0], byte)] == n) return;
  size_t next[256];
  size_t end[256];
  size_t sum = 0;
  for (unsigned d = 0; d < 256; ++d) {
    next[d] = sum;
    sum += count[d];
    end[d] = sum;
  }
  // Each record is carried to the next free place of its bucket, taking the one found there
  // along, until one that belongs to the bucket being filled comes back.
  for (unsigned d = 0; d < 256; ++d) {
    while (next[d] < end[d]) {
      KeyRecord record = a[next[d]];
      for (unsigned home = Digit(record, byte); home != d; home = Digit(record, byte)) {
        std::swap(record, a[next[home]++]);
      }
      a[next[d]++] = record;
    }
  }
}

// Sorts a[0..n) by their chunks' bytes `byte` down to 0; the bytes above are equal. A range
// that fits in `spare` (room for spare_size records) is sorted through it, which reads and writes
// in order where the in-place Distribute jumps about; a larger one is distributed in place.
void SortByChunk(KeyRecord* a, size_t n, int byte, KeyRecord* spare, size_t spare_size) {
  if (n <= kComparisonSortMax) {
    std::sort(a, a + n, [](const KeyRecord& x, const KeyRecord& y) { return x.chunk < y.chunk; });
    return;
  }
  size_t count[256];
  if (n > spare_size) {
    Distribute(a, n, byte, count);
  } else {
    std::memset(count, 0, sizeof count);
    for (size_t k = 0; k < n; ++k) ++count[Digit(a[k], byte)];
    if (count[Digit(a[0], byte)] != n) {
      size_t next[256];
      for (size_t d = 0, sum = 0; d < 256; ++d) {
        next[d] = sum;
        sum += count[d];
      }
      for (size_t k = 0; k < n; ++k) spare[next[Digit(a[k], byte)]++] = a[k];
      std::memcpy(a, spare, n * sizeof a[0]);
    }
  }
  if (byte == 0) return;
  size_t start = 0;
  for (unsigned d = 0; d < 256; ++d) {
    if (count[d] > 1) SortByChunk(a + start, count[d], byte - 1, spare, spare_size);
    start += count[d];
  }
}

// The most records a thread sorts through: 64 K of them, 768 KB.
constexpr size_t kSpareRecords = size_t{1} << 16;

class Ranker {
 public:
  // most_records: the size of the largest bucket this ranker may be given, so that its records
  // and spare are made once and a small list gets small ones.
  Ranker(Slot* slots, uint32_t skip, size_t most_records = 0)
      : slots_(slots),
        skip_(skip),
        most_records_(most_records),
        spare_size_(std::min(kSpareRecords, most_records)) {}

  // The first byte of a key's chunk at depth 0: its bucket in the first distribution.
  unsigned FirstDigit(const Slot& slot) const {
    return skip_ < slot.cached ? FoldByte(static_cast<uint8_t>(slot.data[skip_])) : 0;
  }

  // The chunk of a line's key at depth: its bytes skip + 1 + depth * kChunkBytes onwards, behind
  // the byte FirstDigit reads. The key's size is the `cached` of its slot, which holds it until
  // the rank replaces it.
  uint64_t ChunkAt(int32_t line, uint32_t depth) const {
    const Slot& slot = slots_[line];
    const char* key = slot.data;
    const uint32_t key_size = slot.cached;
    const uint64_t from = skip_ + 1 + uint64_t{depth} * kChunkBytes;
    if (from >= key_size) return 0;
    if (from + kChunkBytes <= slot.size) {
      // The line holds all eight bytes (the key is the front of it): they are read and folded at
      // once, and those past the key's end dropped.
      uint64_t bytes;
      std::memcpy(&bytes, key + from, kChunkBytes);
      if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
      uint64_t chunk = FoldEightBytes(bytes);
      uint64_t in_key = key_size - from;
      return in_key >= kChunkBytes ? chunk : chunk & ~(~uint64_t{0} >> (8 * in_key));
    }
    uint64_t chunk = 0;
    for (uint64_t k = from; k < from + kChunkBytes; ++k) {
      chunk = (chunk << 8) | (k < key_size ? FoldByte(static_cast<uint8_t>(key[k])) : 0);
    }
    return chunk;
  }

  // Ranks the lines of a bucket of the first distribution, lines[0..n), sorting them by their
  // first chunks and deeper; `first` is the place of lines[0] in the whole order.
  //
  // The lines lie anywhere in memory, so their bytes and slots are fetched ahead: the bucket's
  // records are made in one pass over its lines, the groups that need a second chunk (mostly the
  // several entries of one long headword) get it in one pass over all of them, and the ranks go
  // back to the slots in one pass at the end.
  // REQUIRES: n <= most_records
  void RankBucket(const uint32_t* lines, size_t n, uint32_t first) {
    assert(n <= most_records_);
    if (!work_) work_ = LargeArray<KeyRecord>(spare_size_ + most_records_);
    KeyRecord* spare = work_.data();
    KeyRecord* a = spare + spare_size_;
    for (size_t k = 0; k < n; ++k) {
      if (k + kSlotAhead < n) __builtin_prefetch(&slots_[lines[k + kSlotAhead]]);
      if (k + kPrefetchAhead < n)
        __builtin_prefetch(slots_[lines[k + kPrefetchAhead]].data + skip_ + 1);
      a[k] = KeyRecord{ChunkAt(static_cast<int32_t>(lines[k]), 0), static_cast<int32_t>(lines[k])};
    }
    SortByChunk(a, n, 7, spare, spare_size_);
    std::vector<Group>& deeper = deeper_;
    deeper.clear();
    RankRuns(Group{a, n, 0, first}, deeper);
    if (!deeper.empty()) {
      GroupWalk fill(deeper);
      GroupWalk fetch_bytes(deeper);
      GroupWalk fetch_slot(deeper);
      for (size_t k = 0; k < kSlotAhead; ++k) {
        if (k < kPrefetchAhead) fetch_bytes.Next();
        fetch_slot.Next();
      }
      for (; KeyRecord* record = fill.get(); fill.Next()) {
        if (const KeyRecord* ahead = fetch_slot.get()) {
          __builtin_prefetch(&slots_[ahead->line]);
          fetch_slot.Next();
        }
        if (const KeyRecord* ahead = fetch_bytes.get()) {
          __builtin_prefetch(slots_[ahead->line].data + skip_ + 1 + kChunkBytes);
          fetch_bytes.Next();
        }
        record->chunk = ChunkAt(record->line, 1);
      }
      for (const Group& group : deeper) {
        SortByChunk(group.records, group.size, 7, spare, spare_size_);
        RankSorted(group);
      }
    }
    for (size_t k = 0; k < n; ++k) {
      if (k + kRankWriteAhead < n) __builtin_prefetch(&slots_[a[k + kRankWriteAhead].line], 1);
      slots_[a[k].line].cached = static_cast<uint32_t>(a[k].chunk);
    }
  }

 private:
  // Records that share every chunk before `depth`; `first` is the place of records[0] in the
  // whole order.
  struct Group {
    KeyRecord* records;
    size_t size;
    uint32_t depth;
    uint32_t first;
  };

  // Walks the records of a list of groups, one after the other.
  class GroupWalk {
   public:
    explicit GroupWalk(const std::vector<Group>& groups) : groups_(groups) {}
    // The record the walk stands at; null once past the last.
    KeyRecord* get() const {
      return group_ < groups_.size() ? groups_[group_].records + offset_ : nullptr;
    }
    void Next() {
      if (group_ == groups_.size()) return;
      if (++offset_ == groups_[group_].size) {
        ++group_;
        offset_ = 0;
      }
    }

   private:
    const std::vector<Group>& groups_;
    size_t group_ = 0;
    size_t offset_ = 0;
  };

  // For a group sorted by its chunks at its depth: gives each run of equal chunks that holds one
  // line, or keys that all end within the chunk, its rank (in place of the chunk, which is done
  // with), and adds the other runs to `deeper`, one depth further.
  void RankRuns(const Group& group, std::vector<Group>& deeper) {
    for (size_t s = 0; s < group.size;) {
      size_t e = s + 1;
      bool all_ended = EndsWithin(group.records[s].chunk);
      for (; e < group.size && group.records[e].chunk == group.records[s].chunk; ++e) {
        all_ended = all_ended && EndsWithin(group.records[e].chunk);
      }
      uint32_t rank = group.first + static_cast<uint32_t>(s);
      if (e - s == 1 || all_ended) {
        for (size_t k = s; k < e; ++k) group.records[k].chunk = rank;
      } else {
        deeper.push_back(Group{group.records + s, e - s, group.depth + 1, rank});
      }
      s = e;
    }
  }

  // Ranks a group that is sorted by its chunks at its depth. A run that needs a deeper look waits
  // on a list rather than the call stack: two long equal keys can take many rounds.
  void RankSorted(const Group& sorted) {
    std::vector<Group>& waiting = waiting_;
    RankRuns(sorted, waiting);
    while (!waiting.empty()) {
      Group group = waiting.back();
      waiting.pop_back();
      for (size_t k = 0; k < group.size; ++k) {
        KeyRecord& record = group.records[k];
        record.chunk = ChunkAt(record.line, group.depth);
      }
      SortByChunk(group.records, group.size, 7, work_.data(), spare_size_);
      RankRuns(group, waiting);
    }
  }

  Slot* slots_;
  uint32_t skip_;
  size_t most_records_;
  size_t spare_size_;
  LargeArray<KeyRecord> work_;  // the spare, then room for the records of a bucket
  // The groups RankBucket and RankSorted have yet to rank, kept from one bucket to the next so
  // that their memory is not taken afresh for each.
  std::vector<Group> deeper_;
  std::vector<Group> waiting_;
};

// The key size a line's slot holds for the ranking, found again when a change made it stale.
uint32_t KeySize(Slot& slot) {
  if (slot.cached == LineList::kStale) {
    slot.cached = static_cast<uint32_t>(HeadwordKey(std::string_view(slot.data, slot.size)).size());
  }
  return slot.cached;
}

// The lines of block b of counts, among count lines.
std::pair<int32_t, int32_t> BlockLines(const FirstByteCounts& counts, int32_t b, int32_t count) {
  return {static_cast<int32_t>(int64_t{b} * counts.block_lines),
          static_cast<int32_t>(std::min<int64_t>(count, int64_t{b + 1} * counts.block_lines))};
}

// How many blocks SplitWork needs before it shares them between two threads: two, for enough
// lines to pay for the second thread.
int32_t BlocksToShare(int32_t count) {
  return count >= kSplitMinCount ? 2 : std::numeric_limits<int32_t>::max();
}

// Counts the first bytes of the keys (behind skip bytes) in two blocks of lines, one on each
// thread; clears *all_entries when a key that is not empty lacks the entry mark.
FirstByteCounts CountFirstBytes(Slot* slots, int32_t count, uint32_t skip, bool* all_entries) {
  FirstByteCounts counts;
  counts.block_lines = (count + 1) / 2;
  counts.blocks.assign(2, {});
  std::atomic<bool> entries_only{true};
  Ranker ranker(slots, skip);
  SplitWork(
      2,
      [&](int32_t first, int32_t last, int) {
        for (int32_t b = first; b < last; ++b) {
          std::array<int32_t, 256>& sizes = counts.blocks[b];
          bool entries = true;
          auto [begin, end] = BlockLines(counts, b, count);
          for (int32_t i = begin; i < end; ++i) {
            if (i + kLinesAhead < end) __builtin_prefetch(slots[i + kLinesAhead].data);
            uint32_t key_size = KeySize(slots[i]);
            entries =
                entries && (key_size == 0 ||
                            std::string_view(slots[i].data, marks::kEntry.size()) == marks::kEntry);
            ++sizes[ranker.FirstDigit(slots[i])];
          }
          if (!entries) entries_only = false;
        }
      },
      BlocksToShare(count));
  *all_entries = entries_only;
  return counts;
}

// Whether counts are of count lines in whole blocks.
bool CountsAllLines(const FirstByteCounts& counts, int32_t count) {
  if (counts.block_lines <= 0) return false;
  int64_t blocks = (int64_t{count} + counts.block_lines - 1) / counts.block_lines;
  if (static_cast<int64_t>(counts.blocks.size()) != blocks) return false;
  int64_t total = 0;
  for (const auto& block : counts.blocks) {
    for (int32_t n : block) {
      if (n < 0) return false;
      total += n;
    }
  }
  return total == count;
}

// The first distribution: the numbers of the lines, in order by the first bytes of their keys.
// Each block of lines places its lines from its own places in their buckets on, so the blocks can
// be taken in any order. bucket_starts receives where each bucket begins. Returns false, leaving
// the order unfinished, when a line's first byte is not one its block counted.
bool DistributeByFirstByte(Slot* slots, int32_t count, const FirstByteCounts& counts, uint32_t skip,
                           uint32_t* order, size_t bucket_starts[256]) {
  const size_t blocks = counts.blocks.size();
  std::vector<std::array<size_t, 256>> next(blocks);
  std::vector<std::array<size_t, 256>> ends(blocks);
  for (size_t d = 0, placed = 0; d < 256; ++d) {
    bucket_starts[d] = placed;
    for (size_t b = 0; b < blocks; ++b) {
      next[b][d] = placed;
      placed += static_cast<size_t>(counts.blocks[b][d]);
      ends[b][d] = placed;
    }
  }
  std::atomic<bool> as_counted{true};
  Ranker ranker(slots, skip);
  SplitWork(
      static_cast<int32_t>(blocks),
      [&](int32_t first, int32_t last, int) {
        for (int32_t b = first; b < last; ++b) {
          std::array<size_t, 256>& places = next[b];
          auto [begin, end] = BlockLines(counts, b, count);
          for (int32_t i = begin; i < end; ++i) {
            if (i + kLinesAhead < end) __builtin_prefetch(slots[i + kLinesAhead].data);
            KeySize(slots[i]);  // FirstDigit and ChunkAt read it from the slot
            unsigned d = ranker.FirstDigit(slots[i]);
            if (places[d] == ends[b][d]) {
              as_counted = false;
              return;
            }
            order[places[d]++] = static_cast<uint32_t>(i);
          }
        }
      },
      BlocksToShare(count));
  return as_counted;
}

}  // namespace

LargeArray<uint32_t> RankHeadwordKeys(Slot* slots, int32_t count, const FirstByteCounts* counts) {
  if (count <= 0) return {};
  // Every key that is not empty begins with "■" after the entry check: the chunks then start
  // behind it, where keys differ.
  uint32_t skip = static_cast<uint32_t>(marks::kEntry.size());
  // The lines in the order of the first distribution; the ranks once they are known.
  LargeArray<uint32_t> order(static_cast<size_t>(count));
  size_t starts[257];
  if (counts == nullptr || !CountsAllLines(*counts, count) ||
      !DistributeByFirstByte(slots, count, *counts, skip, order.data(), starts)) {
    bool all_entries = true;
    FirstByteCounts own = CountFirstBytes(slots, count, skip, &all_entries);
    if (!all_entries) {
      skip = 0;
      own = CountFirstBytes(slots, count, skip, &all_entries);
    }
    DistributeByFirstByte(slots, count, own, skip, order.data(), starts);
  }
  starts[256] = static_cast<size_t>(count);
  size_t largest = 0;
  for (unsigned d = 0; d < 256; ++d) largest = std::max(largest, starts[d + 1] - starts[d]);
  // The buckets differ much in size: each thread takes the next as it becomes free. A bucket's
  // ranks go to the slots for now: the order still holds the lines of the buckets not yet ranked.
  Ranker rankers[kMaxWorkThreads] = {Ranker(slots, skip, largest), Ranker(slots, skip, largest)};
  TakeInTurns(
      256,
      [&](int32_t d, int thread) {
        size_t size = starts[d + 1] - starts[d];
        if (size > 0)
          rankers[thread].RankBucket(order.data() + starts[d], size,
                                     static_cast<uint32_t>(starts[d]));
      },
      count >= kSplitMinCount);
  SplitWork(count, [&](int32_t begin, int32_t end, int) {
    for (int32_t i = begin; i < end; ++i) {
      order[i] = slots[i].cached;
      slots[i].cached = LineList::kStale;
    }
  });
  return order;
}

}  // namespace velmora
