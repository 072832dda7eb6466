// What the command-line tests share: running velmora-cli in a folder, and a dictionary's bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace velmora::testing {

// velmora-cli run in dir with args, to its end.
inline ChildOutcome RunCli(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VELMORA_CLI_PATH);
  return RunChild(dir, std::move(args));
}

// Lines in code page 932, each with CR LF.
inline std::string Dictionary(const std::vector<std::string>& utf8_lines) {
  std::string bytes;
  for (const std::string& line : utf8_lines) bytes += Cp932(line) + "\r\n";
  return bytes;
}

}  // namespace velmora::testing
