// The main of every GoogleTest program of the project: the tests run at the scan level that
// VELMORA_SCANS names (scan_level_or_exit.h), so CTest runs them once at each level.
#include <gtest/gtest.h>

#include "tests/support/scan_level_or_exit.h"

int main(int argc, char** argv) {
  velmora::testing::SetScanLevelOrExit();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
