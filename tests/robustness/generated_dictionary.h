// Dictionaries made up for the robustness tests, large enough that writing them takes several
// buffers' worth of system calls.
#pragma once

#include <cstdio>
#include <string>

namespace velmora::testing {

// count entries "■word<i> : x" in sorted order, 21 bytes each with its CR LF.
inline std::string SortedEntries(int count) {
  std::string text;
  char line[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "\x81\xA1word%09d : x\r\n", i);
    text += line;
  }
  return text;
}

}  // namespace velmora::testing
