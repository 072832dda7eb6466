#include "engine/io/replacing_file.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "engine/io/run_signals.h"
#include "engine/text/paths.h"

namespace velmora {
namespace {

constexpr size_t kWriteBufferSize = size_t{1} << 20;
// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
constexpr int kNameAttempts = 100;
constexpr size_t kLinkBuffer = 4096;

// Writes all of bytes through write(data, size, done), where done bytes went before, as often as
// it takes. Returns 0, or the errno of the write that failed (ENOSPC for one that wrote nothing).
template <class Write>
int WriteAll(std::string_view bytes, const Write& write) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = write(bytes.data() + done, bytes.size() - done, done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

// A name of fixed length in folder, unlikely to be taken: a target whose own name is as long as
// the system allows still gets one.
std::string UniqueNameIn(const std::string& folder) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  uint64_t bits = (uint64_t{device()} << 32) | device();
  std::string name = folder + ".velmora-";
  for (int k = 0; k < 6; ++k, bits /= kLetters.size()) name += kLetters[bits % kLetters.size()];
  return name;
}

// The folder a file lies in, as a path the system can look at.
std::string FolderOf(const std::string& path) {
  std::string folder = PathFolder(path);
  return folder.empty() ? "." : folder;
}

// Calls make(name) with new names in path's folder until one is not taken. Returns the name
// made, or "" with errno set when make failed otherwise.
template <class Make>
std::string MakeUnique(const std::string& path, const Make& make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = UniqueNameIn(PathFolder(path));
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  return "";
}

}  // namespace

ReplacementTarget InspectTarget(FileSystem& fs, const std::string& named) {
  ReplacementTarget target;
  target.path = named;
  for (int links = 0;; ++links) {
    FileInfo info;
    if (fs.Lstat(target.path.c_str(), &info) != 0 || info.kind != FileInfo::Kind::kLink) break;
    if (links == kMaxLinks) throw FileError(FileError::Kind::kCreate, named, ELOOP);
    char link[kLinkBuffer];
    ssize_t size = fs.ReadLink(target.path.c_str(), link, sizeof link);
    if (size < 0) throw FileError(FileError::Kind::kCreate, named, errno);
    if (static_cast<size_t>(size) == sizeof link) {
      throw FileError(FileError::Kind::kCreate, named, ENAMETOOLONG);
    }
    std::string next(link, static_cast<size_t>(size));
    target.path = !next.empty() && next.front() == '/' ? next : PathFolder(target.path) + next;
  }
  if (fs.Stat(target.path.c_str(), &target.existing) == 0) {
    if (target.existing.folder()) throw FileError(FileError::Kind::kCreate, named, EISDIR);
    target.exists = true;
    return target;
  }
  // Where nothing stands yet, the name must fit and the folder must be there.
  if (errno != ENOENT) throw FileError(FileError::Kind::kCreate, named, errno);
  FileInfo folder;
  if (fs.Stat(FolderOf(target.path).c_str(), &folder) != 0) {
    throw FileError(FileError::Kind::kCreate, named, errno);
  }
  if (!folder.folder()) throw FileError(FileError::Kind::kCreate, named, ENOTDIR);
  return target;
}

ReplacingFile::ReplacingFile(FileSystem& fs, std::string target, uint32_t new_file_mode)
    : fs_(fs), target_(std::move(target)), buffer_(new char[kWriteBufferSize]) {
  place_ = InspectTarget(fs_, target_);
  if (place_.stream()) {
    fd_ = fs_.Open(place_.path.c_str(), O_WRONLY, 0);
    if (fd_ < 0) Fail(FileError::Kind::kCreate, errno);
    return;
  }
  // A file that takes another's place is private until it has the other's owner and mode.
  OpenTemporary(place_.exists ? 0600 : new_file_mode & 0777);
  if (place_.exists) KeepOwnerAndMode();
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::OpenTemporary(uint32_t mode) {
  int error = 0;
  {
    HeldSignals held;  // the file and its entry in the table come into being together
    temporary_ = MakeUnique(place_.path, [&](const std::string& name) {
      fd_ = fs_.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
      return fd_ >= 0;
    });
    error = errno;
    if (!temporary_.empty()) listed_ = ListTemporaryFile(temporary_);
  }
  if (temporary_.empty()) Fail(FileError::Kind::kCreate, error);
}

// As `sed -i` does: the owner where the process may give the file away (root may), else the
// group alone where it is one of the process's groups; otherwise the file stays the process's
// own. The mode comes last, since a change of owner or group clears setuid and setgid.
void ReplacingFile::KeepOwnerAndMode() {
  const FileInfo& was = place_.existing;
  if (fs_.Fchown(fd_, was.owner, was.group) != 0) fs_.Fchown(fd_, kKeepOwner, was.group);
  fs_.Fchmod(fd_, was.mode);
}

void ReplacingFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (buffered_ == kWriteBufferSize) Flush();
    size_t take = std::min(bytes.size(), kWriteBufferSize - buffered_);
    std::memcpy(buffer_.get() + buffered_, bytes.data(), take);
    buffered_ += take;
    bytes.remove_prefix(take);
  }
}

void ReplacingFile::Flush() {
  int error = WriteAll({buffer_.get(), buffered_}, [this](const char* data, size_t size, size_t) {
    return fs_.Write(fd_, data, size);
  });
  if (error != 0) Fail(FileError::Kind::kWrite, error);
  buffered_ = 0;
}

void ReplacingFile::WriteAt(uint64_t offset, std::string_view bytes) {
  assert(positional());
  int error = WriteAll(bytes, [this, offset](const char* data, size_t size, size_t done) {
    return fs_.WriteAt(fd_, data, size, static_cast<int64_t>(offset + done));
  });
  // Not Fail(): another thread may still be writing into the file, so it is discarded later.
  if (error != 0) throw FileError(FileError::Kind::kWrite, target_, error);
}

// Once renamed, a file whose bytes are still in the system's cache could be lost in a crash with
// its old content already gone; flushed first, either name holds a whole file.
void ReplacingFile::Finish() {
  Flush();
  if (!place_.stream() && fs_.Fsync(fd_) != 0) Fail(FileError::Kind::kWrite, errno);
  int fd = fd_;
  fd_ = -1;
  if (fs_.Close(fd) != 0) Fail(FileError::Kind::kWrite, errno);
  finished_ = true;
}

void ReplacingFile::Fail(FileError::Kind kind, int error_number) {
  Discard();
  throw FileError(kind, target_, error_number);
}

void ReplacingFile::Discard() noexcept {
  if (fd_ >= 0) fs_.Close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  HeldSignals held;
  fs_.Unlink(temporary_.c_str());
  UnlistTemporaryFile(listed_);
  listed_ = -1;
  temporary_.clear();
}

void ReplacingFile::Placed() {
  UnlistTemporaryFile(listed_);
  listed_ = -1;
  temporary_.clear();
}

void CommitReplacements(FileSystem& fs, std::initializer_list<ReplacingFile*> files) {
  struct Done {
    const ReplacementTarget* place;
    std::string earlier;  // a hard link to the file it replaced; "" when none could be made
  };
  std::vector<Done> done;
  HeldSignals held;
  for (ReplacingFile* file : files) {
    assert(file->finished_);
    if (file->place_.stream()) continue;
    const ReplacementTarget& place = file->place_;
    // The last file needs no way back: nothing can fail after it.
    std::string earlier;
    if (place.exists && file != *(files.end() - 1)) {
      earlier = MakeUnique(place.path, [&](const std::string& name) {
        return fs.Link(place.path.c_str(), name.c_str()) == 0;
      });
    }
    if (fs.Rename(file->temporary_.c_str(), place.path.c_str()) != 0) {
      int error = errno;
      if (!earlier.empty()) fs.Unlink(earlier.c_str());
      for (auto undo = done.rbegin(); undo != done.rend(); ++undo) {
        if (!undo->earlier.empty()) {
          fs.Rename(undo->earlier.c_str(), undo->place->path.c_str());
        } else if (!undo->place->exists) {
          fs.Unlink(undo->place->path.c_str());
        }
      }
      throw FileError(FileError::Kind::kCreate, file->target_, error);
    }
    file->Placed();
    done.push_back({&place, std::move(earlier)});
  }
  for (const Done& placed : done) {
    if (!placed.earlier.empty()) fs.Unlink(placed.earlier.c_str());
  }
}

}  // namespace velmora
