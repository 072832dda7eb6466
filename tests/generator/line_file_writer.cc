/*
 * Buffers lines into a sibling ".partial" file and exposes them under the target name only when
 * Commit closes and renames it; every failure throws std::runtime_error with the saved errno's
 * text.
 */
#include "tests/generator/line_file_writer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace velmora::testing {
namespace {

// 1 << 20 = 1,048,576 bytes for the stdio buffer.
constexpr size_t kBufferBytes = 1 << 20;

}  // namespace

LineFileWriter::LineFileWriter(std::string path)
    : path_(std::move(path)), temp_path_(path_ + ".partial") {
  file_ = std::fopen(temp_path_.c_str(), "wb");
  if (file_ == nullptr) Fail("cannot create " + temp_path_, errno);
  std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
}

LineFileWriter::~LineFileWriter() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  std::remove(temp_path_.c_str());
}

void LineFileWriter::Write(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    Fail("cannot write " + temp_path_, errno);
  }
}

void LineFileWriter::Commit() {
  // Cleared first, so the destructor never closes the stream again, even when Commit throws.
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    // Saved before remove, which may overwrite errno.
    int error_number = errno;
    std::remove(temp_path_.c_str());
    Fail("cannot write " + temp_path_, error_number);
  }
  if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    int error_number = errno;
    std::remove(temp_path_.c_str());
    Fail("cannot rename " + temp_path_ + " to " + path_, error_number);
  }
}

void LineFileWriter::Fail(const std::string& what, int error_number) {
  throw std::runtime_error(what + ": " + std::strerror(error_number));
}

}  // namespace velmora::testing
