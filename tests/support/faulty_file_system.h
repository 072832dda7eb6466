// FaultyFileSystem: the real file system with the faults a test asks for.
//
// A disk that fills up: once write_budget bytes have been written in all, a write stores what still
// fits (the short write a full disk gives) and the next one fails with ENOSPC. A path that cannot be
// opened: every Open of a path that contains open_fails_for fails with open_errno, once
// open_fails_after such opens have worked; that is how a test run as root meets a file it may not
// read or a folder it may not write, since root passes every permission check. A close, a flush to
// disk or a rename that fails: close_errno, fsync_errno, rename_errno (for renames and exchanges
// onto a path that contains rename_fails_to). A system that cannot exchange two files at once, or
// make a hard link: exchange_errno, link_errno. A file that breaks off: positional reads past
// read_ends_at fail with read_errno, or find the file's end there when it is 0. A kill that lands
// between two renames: signal_after_first_rename is raised right after the first one. The journal
// lists the flushes, renames and exchanges in the order they came.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/file_system.h"

namespace velmora::testing {

class FaultyFileSystem : public FileSystem {
 public:
  size_t write_budget = std::numeric_limits<size_t>::max();
  std::string open_fails_for;  // empty: every open works
  int open_fails_after = 0;
  int open_errno = EACCES;
  int close_errno = 0;   // a close of a file that was written to fails with it (after closing)
  int fsync_errno = 0;   // every flush to disk fails with it
  int rename_errno = 0;  // the renames onto rename_fails_to fail with it
  std::string rename_fails_to;  // empty: every rename
  int64_t read_ends_at = std::numeric_limits<int64_t>::max();
  int read_errno = 0;
  int signal_after_first_rename = 0;  // 0: none
  int exchange_errno = 0;             // every exchange fails with it
  int link_errno = 0;                 // every hard link fails with it
  std::vector<std::string> journal;   // "fsync", "rename <to>", "exchange <to>"

  int Open(const char* path, int flags, uint32_t mode) override {
    if (!open_fails_for.empty() && std::string(path).find(open_fails_for) != std::string::npos &&
        open_fails_after-- <= 0) {
      errno = open_errno;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }

  ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset) override {
    if (offset < read_ends_at) {
      const auto before_end = static_cast<size_t>(read_ends_at - offset);
      return FileSystem::ReadAt(fd, buffer, std::min(size, before_end), offset);
    }
    if (read_errno == 0) return 0;
    errno = read_errno;
    return -1;
  }

  int Fsync(int fd) override {
    journal.push_back("fsync");
    if (fsync_errno != 0) {
      errno = fsync_errno;
      return -1;
    }
    return FileSystem::Fsync(fd);
  }

  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return Budgeted(fd, size,
                    [&](size_t allowed) { return FileSystem::Write(fd, buffer, allowed); });
  }
  ssize_t WriteAt(int fd, const void* buffer, size_t size, int64_t offset) override {
    return Budgeted(
        fd, size, [&](size_t allowed) { return FileSystem::WriteAt(fd, buffer, allowed, offset); });
  }

  int Close(int fd) override {
    int result = FileSystem::Close(fd);
    bool written = written_to_.erase(fd) > 0;
    if (close_errno != 0 && written) {
      errno = close_errno;
      return -1;
    }
    return result;
  }

  int Rename(const char* from, const char* to) override {
    journal.push_back(std::string("rename ") + to);
    if (RenameFails(to)) return -1;
    return AfterRename(FileSystem::Rename(from, to));
  }

  int Exchange(const char* a, const char* b) override {
    journal.push_back(std::string("exchange ") + b);
    if (exchange_errno != 0) {
      errno = exchange_errno;
      return -1;
    }
    if (RenameFails(b)) return -1;
    return AfterRename(FileSystem::Exchange(a, b));
  }

  int Link(const char* existing, const char* new_name) override {
    if (link_errno != 0) {
      errno = link_errno;
      return -1;
    }
    return FileSystem::Link(existing, new_name);
  }

 private:
  bool RenameFails(const char* to) {
    if (rename_errno == 0 || std::string(to).find(rename_fails_to) == std::string::npos) {
      return false;
    }
    errno = rename_errno;
    return true;
  }
  int AfterRename(int result) {
    if (signal_after_first_rename != 0 && renames_++ == 0) std::raise(signal_after_first_rename);
    return result;
  }

  // A write of at most what is left of write_budget; the two threads of a large output may write
  // at once.
  template <class Write>
  ssize_t Budgeted(int fd, size_t size, Write&& write) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (write_budget == 0) {
      errno = ENOSPC;
      return -1;
    }
    ssize_t wrote = write(size < write_budget ? size : write_budget);
    if (wrote > 0) write_budget -= static_cast<size_t>(wrote);
    written_to_.insert(fd);
    return wrote;
  }

  std::mutex mutex_;
  std::set<int> written_to_;
  int renames_ = 0;
};

}  // namespace velmora::testing
