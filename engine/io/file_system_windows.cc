// The Windows side of the file system layer, on the Win32 "A" calls: names are the ANSI code
// page's bytes. Where it differs from the POSIX side:
// - A file is opened sharing reading, writing and deleting with others, so that another program's
//   look at a dictionary does not stop a run, nor the run another program.
// - A failed call sets errno to the nearest POSIX value, which the engine's own decisions read, and
//   notes the Windows error behind it, whose own words (FormatMessage, in the user's language)
//   ErrorText gives to the FileError made of it: the user reads why Windows refused, not the
//   nearest POSIX text (most errors would otherwise read "I/O error").
// - Rename replaces the target with MoveFileEx and is written through. Where another program holds
//   the target open without letting others delete it, Windows says only "access denied": that is
//   EBUSY, which ErrorText words as the file being in use. Renaming onto a read-only file is
//   refused (EACCES).
// - FileInfo's identity is the volume serial number and file index; its mode is 0666, or 0444 for
//   a read-only file, 0777 for a folder; owner and group are 0. Open's mode, Fchown and Fchmod
//   change nothing: a new file gets the access rights its folder hands down, as any file made
//   there does, and is never read-only.
// - Symbolic links and junctions are followed by the system: Lstat is Stat and ReadLink fails.
// - A hard link (the way back of a rename) needs NTFS; on FAT Link fails, as on POSIX. Two files
//   cannot be exchanged at once: Exchange fails with ENOSYS.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/io/file_error.h"
#include "engine/io/file_system.h"

namespace velmora {
namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOSYS;
    default:
      return EIO;
  }
}

// The last failure of a call on this thread: the errno it set and the Windows error behind it (0
// where this side words the failure itself). A FileError is made right after the call that
// failed, on the same thread, and takes the words from here (ErrorText).
struct Failure {
  int error_number = 0;
  DWORD windows_error = 0;
};
thread_local Failure last_failure;

// Sets errno to error_number, notes the failure, and returns -1.
int FailedWith(int error_number, DWORD windows_error) {
  last_failure = {error_number, windows_error};
  errno = error_number;
  return -1;
}

// Fails with the thread's last Windows error.
int Failed() {
  const DWORD error = GetLastError();
  return FailedWith(ErrnoOf(error), error);
}

// Windows' own words for an error, in the ANSI code page as the rest of a message; empty when it
// has none.
std::string WindowsText(DWORD error) {
  char* text = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words(text != nullptr ? text : "", size);
  LocalFree(text);
  // It ends in a line end, which would break the parentheses a message puts it in.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) {
    words.pop_back();
  }
  return words;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int Describe(HANDLE handle, FileInfo* info) {
  *info = FileInfo{};
  if (GetFileType(handle) != FILE_TYPE_DISK) return 0;  // a pipe, a console, NUL
  BY_HANDLE_FILE_INFORMATION from{};
  if (!GetFileInformationByHandle(handle, &from)) return Failed();
  bool folder = (from.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info->kind = folder ? FileInfo::Kind::kFolder : FileInfo::Kind::kRegular;
  info->size = (uint64_t{from.nFileSizeHigh} << 32) | from.nFileSizeLow;
  info->mode = folder ? 0777 : (from.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  info->volume = from.dwVolumeSerialNumber;
  info->file = (uint64_t{from.nFileIndexHigh} << 32) | from.nFileIndexLow;
  // 100-nanosecond steps since 1601.
  constexpr int64_t kFrom1601To1970 = 116444736000000000;
  const int64_t written = static_cast<int64_t>(
      (uint64_t{from.ftLastWriteTime.dwHighDateTime} << 32) | from.ftLastWriteTime.dwLowDateTime);
  info->modified = (written - kFrom1601To1970) * 100;
  return 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

OVERLAPPED At(int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

// One call moves at most this much; the callers repeat a short read or write.
DWORD Chunk(size_t size) {
  return static_cast<DWORD>(size < (DWORD{1} << 30) ? size : DWORD{1} << 30);
}

}  // namespace

int FileSystem::Open(const char* path, int flags, uint32_t) {
  DWORD access = (flags & O_WRONLY) ? GENERIC_WRITE
                 : (flags & O_RDWR) ? GENERIC_READ | GENERIC_WRITE
                                    : GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if ((flags & O_CREAT) && (flags & O_EXCL)) {
    disposition = CREATE_NEW;
  } else if ((flags & O_CREAT) && (flags & O_TRUNC)) {
    disposition = CREATE_ALWAYS;
  } else if (flags & O_CREAT) {
    disposition = OPEN_ALWAYS;
  } else if (flags & O_TRUNC) {
    disposition = TRUNCATE_EXISTING;
  }
  HANDLE handle =
      CreateFileA(path, access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    CloseHandle(handle);
    return FailedWith(EMFILE, 0);
  }
  return fd;
}

ssize_t FileSystem::Read(int fd, void* buffer, size_t size) {
  DWORD got = 0;
  if (!ReadFile(HandleOf(fd), buffer, Chunk(size), &got, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : Failed();
  }
  return got;
}

ssize_t FileSystem::ReadAt(int fd, void* buffer, size_t size, int64_t offset) {
  OVERLAPPED at = At(offset);
  DWORD got = 0;
  if (!ReadFile(HandleOf(fd), buffer, Chunk(size), &got, &at)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : Failed();
  }
  return got;
}

ssize_t FileSystem::Write(int fd, const void* buffer, size_t size) {
  DWORD wrote = 0;
  if (!WriteFile(HandleOf(fd), buffer, Chunk(size), &wrote, nullptr)) return Failed();
  return wrote;
}

ssize_t FileSystem::WriteAt(int fd, const void* buffer, size_t size, int64_t offset) {
  OVERLAPPED at = At(offset);
  DWORD wrote = 0;
  if (!WriteFile(HandleOf(fd), buffer, Chunk(size), &wrote, &at)) return Failed();
  return wrote;
}

int FileSystem::Close(int fd) { return _close(fd); }

int FileSystem::Fstat(int fd, FileInfo* info) { return Describe(HandleOf(fd), info); }

int FileSystem::Stat(const char* path, FileInfo* info) {
  // No access asked for, so a file another program holds open can still be looked at; backup
  // semantics let the call open a folder.
  HANDLE handle =
      CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  int result = Describe(handle, info);
  CloseHandle(handle);
  return result;
}

int FileSystem::Lstat(const char* path, FileInfo* info) { return Stat(path, info); }

ssize_t FileSystem::ReadLink(const char*, char*, size_t) { return FailedWith(EINVAL, 0); }

int FileSystem::Fsync(int fd) { return FlushFileBuffers(HandleOf(fd)) ? 0 : Failed(); }

int FileSystem::Fchown(int, uint32_t, uint32_t) { return 0; }

int FileSystem::Fchmod(int, uint32_t) { return 0; }

// A file another program holds open without sharing deletion cannot be replaced, and a hard link
// to it could not be removed again either: such a file gets no link (EBUSY), and its replacement
// then fails as a whole, with nothing left behind.
int FileSystem::Link(const char* existing, const char* new_name) {
  HANDLE probe = CreateFileA(existing, DELETE, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return Failed();
  CloseHandle(probe);
  return CreateHardLinkA(new_name, existing, nullptr) ? 0 : Failed();
}

int FileSystem::Rename(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  DWORD error = GetLastError();
  // Windows says "access denied" both for a read-only target and for one another program holds.
  if (error == ERROR_ACCESS_DENIED) {
    DWORD attributes = GetFileAttributesA(to);
    bool read_only =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    return read_only ? FailedWith(EACCES, error) : FailedWith(EBUSY, 0);
  }
  SetLastError(error);
  return Failed();
}

int FileSystem::Exchange(const char*, const char*) { return FailedWith(ENOSYS, 0); }

int FileSystem::Unlink(const char* path) { return DeleteFileA(path) ? 0 : Failed(); }

uint32_t FileSystem::ProcessUser() { return 0; }

FileSystem& FileSystem::Host() {
  static FileSystem host;
  return host;
}

std::string ErrorText(int error_number) {
  if (last_failure.error_number == error_number && last_failure.windows_error != 0) {
    std::string words = WindowsText(last_failure.windows_error);
    if (!words.empty()) return words;
  }
  // The C runtime words EBUSY for devices only.
  if (error_number == EBUSY) return "the file is in use by another program";
  return std::strerror(error_number);
}

}  // namespace velmora
