// The POSIX side of the file system layer.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/io/file_error.h"
#include "engine/io/file_system.h"

namespace velmora {
namespace {

// When the stat call failed, its result comes back unchanged, info is left untouched and errno
// stays as the call set it. On success, the st_mode type bits pick the Kind.
int Described(int result, const struct stat& from, FileInfo* info) {
  if (result != 0) return result;
  if (S_ISREG(from.st_mode)) {
    info->kind = FileInfo::Kind::kRegular;
  } else if (S_ISDIR(from.st_mode)) {
    info->kind = FileInfo::Kind::kFolder;
  } else if (S_ISLNK(from.st_mode)) {
    // stat and fstat follow symbolic links, so only Lstat can report kLink.
    info->kind = FileInfo::Kind::kLink;
  } else {
    info->kind = FileInfo::Kind::kOther;
  }
  info->size = static_cast<uint64_t>(from.st_size);
  // Drops the file-type bits and keeps the permission, setuid, setgid and sticky bits.
  info->mode = from.st_mode & 07777;
  info->owner = from.st_uid;
  info->group = from.st_gid;
  info->volume = from.st_dev;
  info->file = from.st_ino;
  // Example: 2 seconds and 500 nanoseconds gives 2 * 1000000000 + 500 = 2000000500.
  info->modified = int64_t{from.st_mtim.tv_sec} * 1000000000 + from.st_mtim.tv_nsec;
  return 0;
}

}  // namespace

int FileSystem::Open(const char* path, int flags, uint32_t mode) {
  // O_CLOEXEC is always added, so the descriptor is not passed on to programs the process starts.
  // Callers need not ask for it.
  return ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
}
ssize_t FileSystem::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::ReadAt(int fd, void* buffer, size_t size, int64_t offset) {
  return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}
ssize_t FileSystem::Write(int fd, const void* buffer, size_t size) {
  return ::write(fd, buffer, size);
}
ssize_t FileSystem::WriteAt(int fd, const void* buffer, size_t size, int64_t offset) {
  return ::pwrite(fd, buffer, size, static_cast<off_t>(offset));
}
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Fstat(int fd, FileInfo* info) {
  struct stat from {};
  return Described(::fstat(fd, &from), from, info);
}
int FileSystem::Stat(const char* path, FileInfo* info) {
  struct stat from {};
  return Described(::stat(path, &from), from, info);
}
int FileSystem::Lstat(const char* path, FileInfo* info) {
  struct stat from {};
  return Described(::lstat(path, &from), from, info);
}
ssize_t FileSystem::ReadLink(const char* path, char* buffer, size_t size) {
  return ::readlink(path, buffer, size);
}
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Fchown(int fd, uint32_t owner, uint32_t group) {
  return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}
int FileSystem::Fchmod(int fd, uint32_t mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }
int FileSystem::Link(const char* existing, const char* new_name) {
  return ::link(existing, new_name);
}
int FileSystem::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystem::Exchange(const char* a, const char* b) {
#ifdef RENAME_EXCHANGE
  // Swaps both names in one step; a file system that cannot do this fails the call, and errno
  // tells why.
  return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
#else
  (void)a;
  (void)b;
  // Without RENAME_EXCHANGE at build time, the call fails with ENOSYS. Callers then take the same
  // path as on a system that lacks the call.
  errno = ENOSYS;
  return -1;
#endif
}
int FileSystem::Unlink(const char* path) { return ::unlink(path); }
// Uses the effective user, not the real one, because permission checks go by the effective user.
uint32_t FileSystem::ProcessUser() { return ::geteuid(); }

FileSystem& FileSystem::Host() {
  static FileSystem host;
  return host;
}

// strerror's text is copied into the returned string.
std::string ErrorText(int error_number) { return std::strerror(error_number); }

}  // namespace velmora
