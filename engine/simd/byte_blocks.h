// Sixteen-byte steps over a byte string: the block of the sse2 scan level (scan_level.h).
//
// A ByteBlock is sixteen places of a string from `at`: the bytes there (here), the sixteen that
// start one byte later (next), and the places that the step is to look at (fresh), bit k for the
// place at + k. ByteBlock::ForEach hands visit(block) every block of a string in turn: a step
// never shows a place twice, and never one past the string. Past the string's end, next reads
// 0x00. Nothing is read outside the string: the last step of a string of sixteen bytes or more
// reads its last sixteen bytes again, a shorter string is read from a padded copy. visit returns
// false to stop.
//
// WideBlock (wide_blocks.h) has the same members at sixty-four bytes, so that a scan written once
// over either block (line_markers.cc, line_ends.h) runs at both levels.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora {

struct ByteBlock {
  using Mask = unsigned;
  static constexpr size_t kBytes = 16;

  __m128i here;
  __m128i next;
  size_t at;
  Mask fresh;

  // The fresh places that hold c.
  Mask Holding(char c) const {
    return static_cast<Mask>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, _mm_set1_epi8(c)))) & fresh;
  }
  // The places among `places` whose next byte is c.
  Mask NextHolding(Mask places, char c) const {
    return static_cast<Mask>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, _mm_set1_epi8(c)))) & places;
  }

  // The bytes from two places on in text, the string the block was read from, as far as a scan
  // asks about them: few places in a block open a marker, so they are looked at one at a time.
  struct TwoPlacesOn {
    std::string_view text;
    size_t at;

    // The bits of the entries of pairs ({first, second, bit}) whose two bytes stand at one of
    // `places` (0x00 past the string, which no entry holds); each place takes the first entry
    // that fits.
    template <class Pairs>
    uint32_t PairBits(Mask places, const Pairs& pairs) const {
      uint32_t bits = 0;
      for (; places != 0; places &= places - 1) {
        const size_t p = at + static_cast<size_t>(std::countr_zero(places));
        if (p + 2 > text.size()) continue;
        for (const auto& pair : pairs) {
          if (text[p] == pair.first && text[p + 1] == pair.second) {
            bits |= pair.bit;
            break;
          }
        }
      }
      return bits;
    }
  };
  TwoPlacesOn TwoOn(std::string_view text) const { return {text, at + 2}; }

  // The block of the sixteen bytes at p, all of which lie in the string; its next is not read.
  static ByteBlock Whole(const char* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128(), 0, 0xFFFFu};
  }

  template <class Visit>
  static void ForEach(std::string_view text, Visit&& visit) {
    const char* data = text.data();
    const size_t size = text.size();
    size_t at = 0;
    for (; at + 17 <= size; at += 16) {
      if (!visit(ByteBlock{_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1)), at,
                           0xFFFFu})) {
        return;
      }
    }
    if (at == size) return;
    if (size >= 16) {
      const size_t start = size - 16;
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
      visit(ByteBlock{here, _mm_srli_si128(here, 1), start, (0xFFFFu << (at - start)) & 0xFFFFu});
      return;
    }
    alignas(16) char padded[32] = {};
    std::memcpy(padded, data, size);
    visit(ByteBlock{_mm_load_si128(reinterpret_cast<const __m128i*>(padded)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + 1)), 0,
                    (1u << size) - 1});
  }
};

}  // namespace velmora

#endif
