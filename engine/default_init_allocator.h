// An allocator for vectors of plain data that are sized before their elements are written: a
// resize leaves the new elements of a trivial type as they are instead of zeroing them, so that
// their memory is first touched by whatever writes them, on whichever thread.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace velmora {

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  using std::allocator<T>::allocator;

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace velmora
