// The names in a folder, so a test can tell that a failed or killed run left no file behind.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace velmora::testing {

inline std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace velmora::testing
