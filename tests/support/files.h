// Files for tests: a temporary folder that removes itself, whole-file helpers, and the code page
// 932 encoding of UTF-8 text by the system's iconv, independent of the engine's own literals.
#pragma once

#include <string>
#include <string_view>

namespace velmora::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// text converted by the system's iconv from one encoding to another. *complete, when given, says
// whether all of it converted; what follows the first byte that does not convert is dropped.
std::string Iconv(std::string_view text, const char* from, const char* to,
                  bool* complete = nullptr);

// The code page 932 bytes of UTF-8 text; fails the calling test on text cp932 cannot hold.
std::string Cp932(std::string_view utf8);

}  // namespace velmora::testing
