// The Windows side of system_pages.h: VirtualAlloc. Large pages are not asked for: Windows gives
// them only to an account holding the "Lock pages in memory" privilege, and never lets them be
// paged out, so a block gets ordinary pages, committed as it is reserved.
#include <windows.h>

#include <cassert>
#include <cstdint>

#include "engine/io/system_pages.h"

namespace velmora {
namespace {

constexpr int kPlacingAttempts = 16;

}  // namespace

// Windows places a block on a 64 KB boundary only. So a stretch one huge page longer is reserved
// to learn where one fits, given back, and the block is asked for at the boundary inside it;
// another thread may take that place meanwhile, and then the next attempt looks again.
void* MapPages(size_t size) {
  assert(size > 0);
  if (size > SIZE_MAX - 2 * kHugePageBytes) return nullptr;
  const size_t mapped_size = RoundUpToHugePages(size);
  for (int attempt = 0; attempt < kPlacingAttempts; ++attempt) {
    void* stretch = VirtualAlloc(nullptr, mapped_size + kHugePageBytes, MEM_RESERVE, PAGE_NOACCESS);
    if (stretch == nullptr) return nullptr;
    void* aligned =
        reinterpret_cast<void*>(RoundUpToHugePages(reinterpret_cast<uintptr_t>(stretch)));
    VirtualFree(stretch, 0, MEM_RELEASE);
    void* block = VirtualAlloc(aligned, mapped_size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block != nullptr) return block;
  }
  return nullptr;
}

void UnmapPages(void* block, size_t) noexcept { VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace velmora
