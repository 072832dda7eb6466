// The POSIX side of system_pages.h: anonymous mappings, advised into huge pages.
#include <sys/mman.h>

#include <cassert>
#include <cstdint>

#include "engine/io/system_pages.h"

namespace velmora {
namespace {}  // namespace

// A block is mapped in whole huge pages: a tail of less would get small pages, and a fault for
// each 4 KB of it. The system aligns a mapping to its small pages only, so one huge page more is
// mapped, and what lies before the first huge-page boundary and after the block is given back.
void* MapPages(size_t size) {
  assert(size > 0);
  if (size > SIZE_MAX - 2 * kHugePageBytes) return nullptr;
  const size_t mapped_size = RoundUpToHugePages(size);
  const size_t reserved = mapped_size + kHugePageBytes;
  void* reservation =
      mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (reservation == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(reservation);
  const uintptr_t aligned = RoundUpToHugePages(start);
  if (aligned > start) munmap(reservation, aligned - start);
  const uintptr_t end = aligned + mapped_size;
  if (start + reserved > end) munmap(reinterpret_cast<void*>(end), start + reserved - end);
  void* block = reinterpret_cast<void*>(aligned);
  // A system without huge pages refuses the advice; the block is as good without it.
  madvise(block, mapped_size, MADV_HUGEPAGE);
  return block;
}

void UnmapPages(void* block, size_t size) noexcept { munmap(block, RoundUpToHugePages(size)); }

}  // namespace velmora
