// FailedRun: a conversion of dict.txt into dicts.txt (or another name) in a test folder that is
// expected to fail.
//
// Runs the conversion on the given file system with a recording host and hands back the FileError
// it ended in; a run that does not fail fails the calling test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/io/file_error.h"
#include "engine/run/converter.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {

inline std::optional<FileError> FailedRun(FileSystem& fs, const TempDir& dir, RecordingHost& host,
                                          const std::string& result = "dicts.txt") {
  Converter converter(fs);
  try {
    converter.Execute({dir.File("dict.txt"), result}, host);
  } catch (const FileError& e) {
    EXPECT_FALSE(converter.Busy);
    return e;
  }
  ADD_FAILURE() << "the run did not fail";
  return std::nullopt;
}

}  // namespace velmora::testing
