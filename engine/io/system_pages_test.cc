#include "engine/io/system_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A mapping of this process as /proc/self/smaps describes it.
struct Mapping {
  uintptr_t start = 0;
  uintptr_t end = 0;
  std::string flags;  // its VmFlags
};

std::vector<Mapping> Mappings() {
  std::vector<Mapping> mappings;
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) {
    unsigned long long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &start, &end) == 2) {
      mappings.push_back({static_cast<uintptr_t>(start), static_cast<uintptr_t>(end), ""});
    } else if (line.rfind("VmFlags:", 0) == 0 && !mappings.empty()) {
      mappings.back().flags = line.substr(8) + " ";
    }
  }
  return mappings;
}

// A block starts on a huge page, covers whole huge pages, is marked for huge pages, can be written
// to its last byte, and is given back whole, leaving nothing of it mapped.
TEST(SystemPagesTest, BlocksAreWholeHugePagesMarkedForThemAndGivenBackWhole) {
  if (!std::filesystem::exists("/proc/self/smaps"))
    GTEST_SKIP() << "no /proc/self/smaps to look at";
  for (size_t size : {size_t{1}, kHugePageBytes, kHugePageBytes + 1, 5 * kHugePageBytes - 4096}) {
    SCOPED_TRACE(size);
    char* block = static_cast<char*>(MapPages(size));
    ASSERT_NE(block, nullptr);
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t end = start + (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    EXPECT_EQ(start % kHugePageBytes, 0u);
    std::memset(block, 'x', end - start);
    bool found = false;
    for (const Mapping& mapping : Mappings()) {
      if (mapping.start > start || mapping.end < end) continue;
      found = true;
      EXPECT_NE(mapping.flags.find(" hg "), std::string::npos) << "VmFlags:" << mapping.flags;
    }
    EXPECT_TRUE(found);
    UnmapPages(block, size);
    for (const Mapping& mapping : Mappings()) {
      EXPECT_TRUE(mapping.end <= start || mapping.start >= end)
          << std::hex << mapping.start << "-" << mapping.end;
    }
  }
}

}  // namespace
}  // namespace velmora
