/*
 * Picks memory by size: under kHugePageBytes from the heap, where a zero request gets one byte,
 * and otherwise from mapped pages, throwing std::bad_alloc on failure. Freeing must be given the
 * same size so that it takes the matching path.
 */
#include "engine/io/large_array.h"

namespace velmora {

void* AllocateArrayBytes(size_t bytes) {
  if (bytes < kHugePageBytes) return ::operator new(bytes == 0 ? 1 : bytes);
  void* block = MapPages(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreeArrayBytes(void* memory, size_t bytes) noexcept {
  if (bytes < kHugePageBytes) {
    ::operator delete(memory);
  } else {
    UnmapPages(memory, bytes);
  }
}

}  // namespace velmora
