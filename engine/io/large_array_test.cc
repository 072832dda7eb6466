#include "engine/io/large_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// Memory below a huge page comes from the heap and above it from the system: a vector that grows
// from one to the other keeps its elements, and each of its blocks is freed the way it was taken.
TEST(LargeArrayTest, VectorGrowingPastAHugePageKeepsItsElements) {
  std::vector<uint64_t, LargeArrayAllocator<uint64_t>> values;
  const uint64_t count = 3 * kHugePageBytes / sizeof(uint64_t);
  for (uint64_t k = 0; k < count; ++k) values.push_back(k * k);
  for (uint64_t k = 0; k < count; ++k) ASSERT_EQ(values[k], k * k);
  values.resize(5);
  values.shrink_to_fit();
  EXPECT_EQ(values[4], 16u);

  LargeArray<uint32_t> large(kHugePageBytes);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large.data()) % kHugePageBytes, 0u);
  large[kHugePageBytes - 1] = 7;
  LargeArray<uint32_t> moved = std::move(large);
  EXPECT_FALSE(large);
  EXPECT_EQ(moved[kHugePageBytes - 1], 7u);
}

}  // namespace
}  // namespace velmora
