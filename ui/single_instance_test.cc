#include "ui/single_instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/files.h"

namespace velmora::ui {
namespace {

// flock locks belong to the open file, so two locks in one process meet as two copies would.
TEST(SingleInstanceLock, SecondHolderSeesTheFirstUntilItIsGone) {
  velmora::testing::TempDir dir;
  std::string path = dir.File("Velmora_is_running");
  auto first = std::make_unique<SingleInstanceLock>(path);
  EXPECT_FALSE(first->OtherCopyRuns());
  EXPECT_TRUE(SingleInstanceLock(path).OtherCopyRuns());
  first.reset();
  EXPECT_FALSE(SingleInstanceLock(path).OtherCopyRuns());
}

TEST(SingleInstanceLock, UnusableLockFolderLetsTheProgramRun) {
  velmora::testing::TempDir dir;
  EXPECT_FALSE(SingleInstanceLock(dir.File("missing/Velmora_is_running")).OtherCopyRuns());
}

}  // namespace
}  // namespace velmora::ui
