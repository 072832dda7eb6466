#include "engine/simd/scan_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velmora {
namespace {

TEST(ScanLevelTest, TakesTheNamedLevelOrSaysWhyNot) {
  struct Case {
    const char* requested;
    ScanLevel widest;
    ScanLevel level;
    std::string error;  // empty: none
  };
  const Case cases[] = {
      {nullptr, ScanLevel::kAvx512, ScanLevel::kAvx512, ""},
      {nullptr, ScanLevel::kSse2, ScanLevel::kSse2, ""},
      {"scalar", ScanLevel::kAvx512, ScanLevel::kScalar, ""},
      {"sse2", ScanLevel::kAvx512, ScanLevel::kSse2, ""},
      {"avx512", ScanLevel::kAvx512, ScanLevel::kAvx512, ""},
      {"avx512", ScanLevel::kSse2, ScanLevel::kSse2,
       "VELMORA_SCANS=avx512: this processor cannot run the avx512 scans (the widest it runs is "
       "sse2)"},
      {"sse2", ScanLevel::kScalar, ScanLevel::kScalar,
       "VELMORA_SCANS=sse2: this processor cannot run the sse2 scans (the widest it runs is "
       "scalar)"},
      {"AVX512", ScanLevel::kAvx512, ScanLevel::kAvx512,
       "VELMORA_SCANS=AVX512: no such scan level; use scalar, sse2 or avx512"},
      {"", ScanLevel::kAvx512, ScanLevel::kAvx512,
       "VELMORA_SCANS=: no such scan level; use scalar, sse2 or avx512"},
  };
  for (const Case& c : cases) {
    ScanLevelChoice choice = ChooseScanLevel(c.requested, c.widest);
    const char* shown = c.requested != nullptr ? c.requested : "(unset)";
    EXPECT_EQ(choice.error, c.error) << shown;
    if (c.error.empty()) {
      EXPECT_EQ(choice.level, c.level) << shown;
    }
  }
}

// The engine reports a level it cannot take as an error for the program to show; it neither
// prints nor ends the process, and the process keeps the level it had.
TEST(ScanLevelTest, ALevelThatCannotBeSetIsAnErrorAndChangesNothing) {
  const ScanLevel before = ActiveScanLevel();
  for (const char* requested : {"avx1024", "SSE2", ""}) {
    EXPECT_THROW(SetScanLevel(requested), ScanLevelError) << requested;
    EXPECT_EQ(ActiveScanLevel(), before) << requested;
  }
  if (WidestScanLevel() < ScanLevel::kAvx512) {
    EXPECT_THROW(SetScanLevel("avx512"), ScanLevelError);
    EXPECT_EQ(ActiveScanLevel(), before);
  }
  SetScanLevel(std::string(ScanLevelName(before)).c_str());
  EXPECT_EQ(ActiveScanLevel(), before);
}

// Run once per level by CTest: the process runs the level it was given, so each of those runs
// really tests that level's scans.
TEST(ScanLevelTest, TheProcessRunsTheLevelItWasGiven) {
  const char* requested = std::getenv("VELMORA_SCANS");
  if (requested != nullptr) {
    EXPECT_EQ(ScanLevelName(ActiveScanLevel()), requested);
  } else {
    EXPECT_EQ(ActiveScanLevel(), WidestScanLevel());
  }
}

}  // namespace
}  // namespace velmora
