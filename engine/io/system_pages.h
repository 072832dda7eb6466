// Memory straight from the system for the large arrays of a run (large_array.h builds on it): the
// one place that knows how to ask for it (system_pages_posix.cc, system_pages_windows.cc).
//
// A block starts on a huge-page boundary (2 MB), and the system is asked to back it with huge
// pages, so that the first touch of each 2 MB of it costs one page fault instead of 512. Where the
// system keeps huge pages off, or has none free, the block is backed by ordinary pages and behaves
// the same. A block goes back to the system whole, as soon as it is unmapped. Any thread may call.
//
//   void* block = MapPages(size);   // nullptr when the system has no memory to give
//   ...
//   UnmapPages(block, size);
#pragma once

#include <cstddef>

namespace velmora {

inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// bytes (a size or an address) rounded up to a whole number of huge pages.
inline constexpr size_t RoundUpToHugePages(size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// A block of size bytes aligned to kHugePageBytes, or nullptr.
// REQUIRES: size > 0
void* MapPages(size_t size);

// Gives back a block that MapPages(size) returned.
void UnmapPages(void* block, size_t size) noexcept;

}  // namespace velmora
