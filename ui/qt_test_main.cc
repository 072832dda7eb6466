// The window's tests run inside one QApplication, on the offscreen platform unless told otherwise,
// so they need no display, at the scan level VELMORA_SCANS names (scan_level_or_exit.h).
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/scan_level_or_exit.h"

int main(int argc, char** argv) {
  velmora::testing::SetScanLevelOrExit();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
