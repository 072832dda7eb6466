/*
 * Passes each FileSystem call straight to the POSIX function of the same name, returning its
 * result and leaving errno as that function set it. No call keeps state between calls, so a test
 * can override any one of them without affecting the others.
 */
#include "engine/io/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace velmora {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}
ssize_t FileSystem::ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}
ssize_t FileSystem::Write(int fd, const void* buffer, size_t size) {
  return ::write(fd, buffer, size);
}
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int FileSystem::Stat(const char* path, struct stat* info) { return ::stat(path, info); }
int FileSystem::Lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t FileSystem::ReadLink(const char* path, char* buffer, size_t size) {
  return ::readlink(path, buffer, size);
}
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::Link(const char* existing, const char* new_name) {
  return ::link(existing, new_name);
}
// std::rename replaces an existing target; on POSIX systems it behaves like rename(2).
int FileSystem::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystem::Unlink(const char* path) { return ::unlink(path); }

// A function-local static is built once, on the first call, and C++ makes that first build
// thread-safe; every caller then shares this one instance.
FileSystem& FileSystem::Posix() {
  static FileSystem posix;
  return posix;
}

}  // namespace velmora
