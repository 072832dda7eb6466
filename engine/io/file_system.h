// The thin layer through which the engine reaches the file system.
//
// Every system call that touches a dictionary, output or log file goes through one FileSystem,
// so tests can make any of them fail (a full disk, a short write, a failed flush or rename)
// without a real broken disk. FileSystem::Posix() is the real one; a test derives from it and
// overrides a call. Any thread may call; the calls keep no state of their own.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace velmora {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Each returns what the POSIX call of the same name returns and sets errno on failure.
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset);  // pread
  virtual ssize_t Write(int fd, const void* buffer, size_t size);
  virtual ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset);  // pwrite
  virtual int Close(int fd);
  virtual int Fstat(int fd, struct stat* info);
  virtual int Stat(const char* path, struct stat* info);
  virtual int Lstat(const char* path, struct stat* info);
  virtual ssize_t ReadLink(const char* path, char* buffer, size_t size);  // readlink
  virtual int Fsync(int fd);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Link(const char* existing, const char* new_name);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  // The process-wide real file system.
  static FileSystem& Posix();
};

}  // namespace velmora
