/*
 * Allocates a dictionary-sized byte block. Where anonymous mappings exist, a block of 4 MB or more
 * is mapped from the system; anything smaller comes from new[]. mapped_ records which was used, so
 * Release frees the block with the matching call. A move hands all three fields over and leaves
 * the source empty, so the source's destructor frees nothing.
 */
#include "engine/large_buffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace velmora {
namespace {

constexpr size_t kMapAtLeast = size_t{4} << 20;

}  // namespace

LargeBuffer::LargeBuffer(size_t size) : size_(size) {
#if defined(MAP_ANONYMOUS)
  if (size >= kMapAtLeast) {
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(mapped);
    mapped_ = true;
    return;
  }
#endif
  // A zero size still gets one byte, so data_ is non-null and the buffer tests true.
  data_ = new char[size == 0 ? 1 : size];
}

LargeBuffer::~LargeBuffer() { Release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void LargeBuffer::Release() noexcept {
  if (data_ == nullptr) return;
  if (mapped_) {
    munmap(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
}

}  // namespace velmora
