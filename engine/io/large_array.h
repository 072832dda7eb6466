// LargeArray: an array of plain data of a size fixed when it is made, for the large arrays of a
// run (the loaded file, the line slots, the ranking's work, the output's gathering buffers); and
// LargeArrayAllocator, the same memory for a vector that grows.
//
// An array of kHugePageBytes or more is mapped straight from the system (system_pages.h), in huge
// pages where the system gives them, and goes back to the system as soon as it is freed; a smaller
// one comes from the heap. Elements are left unwritten when an array is made or a vector resized,
// so that their memory is first touched by whatever writes them, on whichever thread.
// A LargeArray owns its elements and is move-only; which threads may use them is up to its owner.
//
//   LargeArray<uint32_t> ranks(count);   // throws std::bad_alloc when the memory cannot be had
//   ranks[0] = 7;
//   std::vector<Slot, LargeArrayAllocator<Slot>> slots;
#pragma once

#include <cassert>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/io/system_pages.h"

namespace velmora {

// bytes of memory for an array, from the system or the heap by its size. Throws std::bad_alloc.
void* AllocateArrayBytes(size_t bytes);
// Frees what AllocateArrayBytes(bytes) returned.
void FreeArrayBytes(void* memory, size_t bytes) noexcept;

template <class T>
class LargeArrayAllocator {
 public:
  using value_type = T;

  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateArrayBytes(count * sizeof(T)));
  }
  void deallocate(T* memory, size_t count) noexcept { FreeArrayBytes(memory, count * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) { return true; }
};

template <class T>
class LargeArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

 public:
  LargeArray() = default;
  explicit LargeArray(size_t count)
      : data_(LargeArrayAllocator<T>().allocate(count)), size_(count) {}
  ~LargeArray() { Release(); }
  LargeArray(LargeArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  LargeArray& operator=(LargeArray&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  LargeArray(const LargeArray&) = delete;
  LargeArray& operator=(const LargeArray&) = delete;

  T* data() const { return data_; }
  size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }
  // REQUIRES: i < size()
  T& operator[](size_t i) const {
    assert(i < size_);
    return data_[i];
  }

 private:
  void Release() noexcept {
    if (data_ != nullptr) LargeArrayAllocator<T>().deallocate(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace velmora
