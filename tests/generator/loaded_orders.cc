#include "tests/generator/loaded_orders.h"

#include <cstddef>
#include <numeric>
#include <utility>

namespace velmora::testing {

std::vector<int32_t> OrganPipeOrder(int32_t n) {
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; k += 2) order.push_back(k);
  for (int32_t k = n - 1 - n % 2; k > 0; k -= 2) order.push_back(k);
  return order;
}

std::vector<int32_t> QuicksortAdversaryOrder(int32_t n) {
  // line_at[p]: which starting position's line stands at p as the sort runs. A pass over
  // left .. n - 1 whose pivot (at the middle) is the smallest key stops its left scan at `left`
  // and its right scan at the pivot, exchanges the two, and leaves left + 1 .. n - 1 to the next.
  std::vector<int32_t> line_at(static_cast<size_t>(n));
  std::iota(line_at.begin(), line_at.end(), 0);
  std::vector<int32_t> order(static_cast<size_t>(n), n - 1);
  for (int32_t left = 0; left + 1 < n; ++left) {
    const int32_t pivot = left + (n - 1 - left) / 2;
    order[line_at[pivot]] = left;
    std::swap(line_at[left], line_at[pivot]);
  }
  return order;
}

}  // namespace velmora::testing
