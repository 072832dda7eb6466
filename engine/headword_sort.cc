#include "engine/headword_sort.h"

#include <algorithm>
#include <utility>

#include "engine/bytes.h"
#include "engine/entry_check.h"
#include "engine/line_sweep.h"
#include "engine/quicksort.h"
#include "engine/texts.h"

namespace velmora {
namespace {

using Slot = LineList::Slot;

constexpr std::string_view kSeparator = " : ";
constexpr std::string_view kEntryMark = "\x81\xA1";  // ■
constexpr uint32_t kPrefixBytes = 8;

// Every comparison made by the sort goes through the key cache in the slots: the key's length and
// kPrefixBytes folded key bytes packed big-endian, so that one integer comparison decides most
// pairs. The cached bytes start after `skip` bytes that every non-empty key shares (the "■" of an
// entry line), which leaves the cache the bytes that differ. Short keys are padded with 0x00,
// which no loaded line holds, so a key that is a prefix of another still sorts first.
struct KeyCache {
  uint32_t skip = 0;

  static uint32_t SharedLeadingBytes(const Slot* slots, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      std::string_view key(slots[i].data, slots[i].sort_key_size);
      if (!key.empty() && key.substr(0, kEntryMark.size()) != kEntryMark) return 0;
    }
    return static_cast<uint32_t>(kEntryMark.size());
  }

  void Fill(Slot* slots, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      slots[i].sort_key_size =
          static_cast<uint32_t>(HeadwordKey(std::string_view(slots[i].data, slots[i].size)).size());
    }
    skip = SharedLeadingBytes(slots, count);
    for (int32_t i = 0; i < count; ++i) {
      Slot& slot = slots[i];
      uint64_t prefix = 0;
      for (uint32_t k = skip; k < skip + kPrefixBytes; ++k) {
        uint8_t b = k < slot.sort_key_size ? FoldByte(static_cast<uint8_t>(slot.data[k])) : 0;
        prefix = (prefix << 8) | b;
      }
      slot.sort_key_prefix = prefix;
    }
  }

  // The sign of CompareFolded on the two keys.
  int Compare(const Slot& a, const Slot& b) const {
    if (a.sort_key_prefix != b.sort_key_prefix) return a.sort_key_prefix < b.sort_key_prefix ? -1 : 1;
    uint32_t n = std::min(a.sort_key_size, b.sort_key_size);
    for (uint32_t k = skip + kPrefixBytes; k < n; ++k) {
      int x = FoldByte(static_cast<uint8_t>(a.data[k]));
      int y = FoldByte(static_cast<uint8_t>(b.data[k]));
      if (x != y) return x - y;
    }
    return a.sort_key_size < b.sort_key_size ? -1 : (a.sort_key_size > b.sort_key_size ? 1 : 0);
  }
};

void SortLines(Converter& run) {
  int32_t count = run.DicLines.Count();
  if (count < 2) return;
  Slot* slots = run.DicLines.Slots();
  KeyCache keys;
  keys.Fill(slots, count);
  QuickSort(
      SortRange{0, count - 1},
      [&](int32_t i, int32_t p) {
        run.CountComparison();
        return keys.Compare(slots[i], slots[p]);
      },
      [&](int32_t i, int32_t j) { std::swap(slots[i], slots[j]); });
}

// Turns the first 0x01 back into ':' and the first 0x02 into '=', wherever they stand.
bool RestoreProtected(std::string_view line, Bytes& scratch) {
  int32_t p = FindPos(line, std::string_view(&kProtectedColon, 1));
  int32_t q = FindPos(line, std::string_view(&kProtectedEquals, 1));
  if (p == 0 && q == 0) return false;
  scratch.assign(line);
  if (p > 0) SetByteAt(scratch, p, ':');
  if (q > 0) SetByteAt(scratch, q, '=');
  return true;
}

}  // namespace

std::string_view HeadwordKey(std::string_view line) {
  int32_t d = FindPos(line, kSeparator);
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
  run.ShowPhase(texts::kPhaseRestoring);
  ApplyLineRule(run, RestoreProtected);
  run.EndPhase();
}

}  // namespace velmora
