// Whole-file reading and all-or-nothing file replacement.
//
// ReadWholeFile reads a file with one pass of large reads into one buffer. ReplacingFile writes a
// new file beside its target and renames it over the target only on Commit(), so a failure at any
// point (a full disk, a killed process) leaves whatever file stood at the target as it was. A target
// that is a pipe or a device is written into directly, since there is no file to keep.
//
//   ReplacingFile out(fs, "/dic/mains.txt");   // throws FileError(kCreate) when it cannot
//   out.Append(line); out.Append("\r\n");       // buffered: one system call per megabyte
//   out.Commit();                               // throws FileError(kWrite) on a short write
//
// A new regular file can also be written in pieces at known places, from several threads at once
// (WriteAt), when positional() says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/file_system.h"
#include "engine/large_array.h"

namespace velmora {

struct FileContent {
  LargeArray<char> bytes;  // size + 1 bytes, the last one 0x00
  size_t size = 0;
};

// Reads the whole file. Throws FileError: kOpen when it cannot be opened or read (a folder
// included), kTooLarge when it holds more than max_size bytes or memory runs out.
FileContent ReadWholeFile(FileSystem& fs, const std::string& path, size_t max_size);

// A new file for a target path, made under a temporary name in the target's folder (or the
// target itself when it is a pipe or a device). Move-only. The destructor removes the temporary
// file unless Commit() succeeded; it never throws.
class ReplacingFile {
 public:
  ReplacingFile(FileSystem& fs, std::string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Append(std::string_view bytes);

  // Whether WriteAt may be used: the file is a new regular file, not a pipe or a device.
  bool positional() const { return !temporary_.empty(); }
  // Writes bytes at offset, past what Append buffers; may be called from several threads at once
  // for places that do not overlap. Throws FileError(kWrite); the file is then discarded when
  // this object goes, without Commit. REQUIRES: positional()
  void WriteAt(uint64_t offset, std::string_view bytes);

  // Writes what is buffered, closes the file and renames it over the target.
  void Commit();

  const std::string& target() const { return target_; }

 private:
  void Flush();
  [[noreturn]] void Fail(FileError::Kind kind, int error_number);
  void Discard() noexcept;

  FileSystem& fs_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  bool committed_ = false;
};

}  // namespace velmora
