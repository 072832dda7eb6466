/*
 * Checks that IsExistingFile is true only for a written file, and false for a folder (with or
 * without a trailing slash), a missing name and an empty path.
 */
#include "engine/io/file_system.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace velmora {
namespace {

TEST(IsExistingFileTest, OnlyFilesExist) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("a.txt"), "x");
  EXPECT_TRUE(IsExistingFile(dir.File("a.txt")));
  EXPECT_FALSE(IsExistingFile(dir.path()));
  EXPECT_FALSE(IsExistingFile(dir.path() + "/"));
  EXPECT_FALSE(IsExistingFile(dir.File("missing.txt")));
  EXPECT_FALSE(IsExistingFile(""));
}

}  // namespace
}  // namespace velmora
