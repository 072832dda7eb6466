// The thin layer through which the engine reaches the file system, and the one place that knows
// which system it is: file_system_posix.cc and file_system_windows.cc are its two sides, and the
// build takes one.
//
// Every system call that touches a dictionary, output or log file goes through one FileSystem,
// so tests can make any of them fail (a full disk, a short write, a failed flush or rename)
// without a real broken disk. FileSystem::Host() is the real one; a test derives from it and
// overrides a call. Any thread may call; the calls keep no state of their own.
//
// The calls are shaped as the POSIX calls of the same names (they return what those return and
// set errno on failure) with sizes and offsets of 64 bits on either system. Every file is opened
// as bytes (no line-end translation) and is not inherited by programs the process starts.
// On Windows names are the bytes of the ANSI code page (932 on a Japanese system), as the "A"
// calls take them; the differences of that side are listed in file_system_windows.cc.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// What a file is, as far as the engine asks.
struct FileInfo {
  enum class Kind { kRegular, kFolder, kLink, kOther };  // kOther: a pipe or a device
  Kind kind = Kind::kOther;
  uint64_t size = 0;
  uint32_t mode = 0;  // permission bits, setuid, setgid and sticky (07777)
  uint32_t owner = 0;
  uint32_t group = 0;
  // Two names lead to one file exactly when these are equal: the device and inode on POSIX, the
  // volume serial number and file index on Windows.
  uint64_t volume = 0;
  uint64_t file = 0;
  int64_t modified = 0;  // the last change of its content, in nanoseconds since 1970

  bool regular() const { return kind == Kind::kRegular; }
  bool folder() const { return kind == Kind::kFolder; }
  bool SameFileAs(const FileInfo& other) const {
    return volume == other.volume && file == other.file;
  }
};

// For Fchown: leaves the owner or the group as it is.
inline constexpr uint32_t kKeepOwner = UINT32_MAX;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // flags: O_RDONLY, O_WRONLY, O_CREAT, O_EXCL, O_TRUNC; mode: permission bits for a new file.
  virtual int Open(const char* path, int flags, uint32_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  // pread and pwrite. On Windows they move the file's position: a file is read or written either
  // at known places or in order, never both.
  virtual ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset);
  virtual ssize_t Write(int fd, const void* buffer, size_t size);
  virtual ssize_t WriteAt(int fd, const void* buffer, size_t size, int64_t offset);
  virtual int Close(int fd);
  virtual int Fstat(int fd, FileInfo* info);
  virtual int Stat(const char* path, FileInfo* info);
  virtual int Lstat(const char* path, FileInfo* info);
  virtual ssize_t ReadLink(const char* path, char* buffer, size_t size);  // readlink
  virtual int Fsync(int fd);
  virtual int Fchown(int fd, uint32_t owner, uint32_t group);
  virtual int Fchmod(int fd, uint32_t mode);
  virtual int Link(const char* existing, const char* new_name);
  // Replaces whatever stands at `to`.
  virtual int Rename(const char* from, const char* to);
  // Swaps the files that the two names lead to, at once, as renameat2's RENAME_EXCHANGE does.
  // Fails with EINVAL or ENOSYS where the file system or the system cannot.
  virtual int Exchange(const char* a, const char* b);
  virtual int Unlink(const char* path);

  // The user the process acts as towards the file system (its effective user); 0 on Windows,
  // where no file reports an owner.
  virtual uint32_t ProcessUser();

  // The process-wide real file system.
  static FileSystem& Host();
};

// True when path names an existing file that is not a folder.
inline bool IsExistingFile(const std::string& path, FileSystem& fs = FileSystem::Host()) {
  FileInfo info;
  return !path.empty() && fs.Stat(path.c_str(), &info) == 0 && !info.folder();
}

}  // namespace velmora
