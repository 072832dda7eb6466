// The line ends of a file's content: every CR, LF and 0x00, in order, one byte at a time or, as
// the scan level (scan_level.h) allows, a block of sixteen bytes (byte_blocks.h) or sixty-four
// (wide_blocks.h) a step, written once over either block. Each form hands the places to the same
// visit, so all of them find the same lines; line_list_benchmark.cc times the loading they serve.
//
// ForEachLineEnd calls at_end(p) for each CR, LF or 0x00 at p in [from, limit) until at_end
// returns false; it returns whether it reached limit. FindLineEnd gives the first of them at or
// after p, of which the caller knows there is one before limit.
#pragma once

#include <bit>
#include <cstddef>

#include "engine/simd/byte_blocks.h"
#include "engine/simd/scan_level.h"
#include "engine/simd/wide_blocks.h"

namespace velmora {
namespace line_ends {

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// The places of a block that hold a CR, an LF or a 0x00.
template <class Block>
auto In(const Block& block) {
  return block.Holding('\r') | block.Holding('\n') | block.Holding('\0');
}

// Moves `block` on a whole block of the level a step while the bytes lie before limit; false when
// at_end stopped.
template <class Block, class AtEnd>
bool Steps(const char*& block, const char* limit, AtEnd& at_end) {
  for (; limit - block >= static_cast<ptrdiff_t>(Block::kBytes); block += Block::kBytes) {
    for (auto ends = In(Block::Whole(block)); ends != 0; ends &= ends - 1) {
      if (!at_end(block + std::countr_zero(ends))) return false;
    }
  }
  return true;
}

#if defined(VELMORA_AVX512)
template <class AtEnd>
VELMORA_AVX512_TARGET __attribute__((flatten)) bool WideSteps(const char*& block, const char* limit,
                                                              AtEnd& at_end) {
  return Steps<WideBlock>(block, limit, at_end);
}
#endif

}  // namespace line_ends

template <class AtEnd>
bool ForEachLineEnd(const char* from, const char* limit, AtEnd&& at_end) {
  const char* block = from;
  // A wider form takes the whole steps it can and leaves the rest to the narrower ones.
#if defined(VELMORA_AVX512)
  if (ActiveScanLevel() == ScanLevel::kAvx512 && !line_ends::WideSteps(block, limit, at_end))
    return false;
#endif
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2 && !line_ends::Steps<ByteBlock>(block, limit, at_end))
    return false;
#endif
  for (; block < limit; ++block) {
    if (line_ends::IsLineEnd(*block) && !at_end(block)) return false;
  }
  return true;
}

inline const char* FindLineEnd(const char* p, const char* limit) {
#if defined(__SSE2__)
  if (ActiveScanLevel() >= ScanLevel::kSse2) {
    for (; limit - p >= static_cast<ptrdiff_t>(ByteBlock::kBytes); p += ByteBlock::kBytes) {
      if (unsigned ends = line_ends::In(ByteBlock::Whole(p)); ends != 0) {
        return p + std::countr_zero(ends);
      }
    }
  }
#endif
  while (!line_ends::IsLineEnd(*p)) ++p;
  return p;
}

}  // namespace velmora
