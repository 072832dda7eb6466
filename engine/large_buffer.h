// LargeBuffer: a block of bytes for a whole dictionary. Move-only.
//
// A large block is mapped straight from the system, so that it goes back to the system as soon as
// it is released. A small block, or one on a system without such mappings, comes from the
// ordinary heap. (Huge pages would save page faults, but getting them fresh can cost the system
// far more time in compaction than they save.)
#pragma once

#include <cstddef>

namespace velmora {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit LargeBuffer(size_t size);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  char* get() const { return data_; }
  size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }
  char& operator[](size_t i) const { return data_[i]; }

 private:
  void Release() noexcept;

  char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;  // mapped from the system rather than taken from the heap
};

}  // namespace velmora
