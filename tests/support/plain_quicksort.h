// The partition-exchange sort exactly as its steps read, recursion and all: the slow, plain
// reference that the engine's sort is held to. compare(x, p) compares the element at x with the
// pivot at p; exchange(x, y) swaps two elements.
#pragma once

#include <cstdint>

namespace velmora::testing {

template <class Compare, class Exchange>
void PlainQuickSort(int32_t l, int32_t r, Compare& compare, Exchange& exchange) {
  int32_t i;
  do {
    i = l;
    int32_t j = r;
    int32_t p = (l + r) / 2;
    do {
      while (compare(i, p) < 0) ++i;
      while (compare(j, p) > 0) --j;
      if (i <= j) {
        exchange(i, j);
        if (p == i) {
          p = j;
        } else if (p == j) {
          p = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) PlainQuickSort(l, j, compare, exchange);
    l = i;
  } while (i < r);
}

}  // namespace velmora::testing
