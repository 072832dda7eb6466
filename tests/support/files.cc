/*
 * Whole-file reading and writing for tests, removal of a test's temporary folder, and the CP932
 * check over Iconv; making the folder and Iconv itself live in the platform files. WriteFile and
 * ReadFile throw std::runtime_error instead of failing the test, so a file error ends the test at
 * once.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velmora::testing {

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them writable so they can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // remove_all cannot delete what sits in a folder without owner write and search rights; every
    // error is ignored so the destructor does not throw.
    if (it->is_directory(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  // The root itself, which the iterator does not yield.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or a failed write both leave the stream failed, so one check covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Binary mode keeps CR LF bytes as they are.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  struct stat info {};
  // True for folders too, not only for plain files.
  return stat(path.c_str(), &info) == 0;
}

std::string Cp932(std::string_view utf8) {
  bool complete = false;
  std::string out = Iconv(utf8, "UTF-8", "CP932", &complete);
  // The partial output is still returned after the failure is reported.
  if (!complete) ADD_FAILURE() << "not encodable in CP932: " << utf8;
  return out;
}

}  // namespace velmora::testing
