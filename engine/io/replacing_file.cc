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

// The system's links to a process's open files (/proc/self/fd/1) are not paths to a place.
bool LeadsToOpenFiles(std::string_view link) { return link.starts_with("/proc/"); }

// What a link in `folder` is allowed, by the rule the system follows links by where its
// protection is on (fs.protected_symlinks): anyone's link in a folder that is not both sticky and
// writable by everyone, and in such a folder only one of the process's user or of the folder's.
bool MayFollow(FileSystem& fs, const FileInfo& link, const std::string& folder) {
  constexpr uint32_t kStickyAndOpenToAll = 01002;
  if (link.owner == fs.ProcessUser()) return true;
  FileInfo parent;
  if (fs.Stat(folder.c_str(), &parent) != 0) return true;  // the system says why, later
  return (parent.mode & kStickyAndOpenToAll) != kStickyAndOpenToAll || parent.owner == link.owner;
}

// Follows the links of `named` one by one, as the system would, until a name that is no link.
// Returns the path reached; *to_open_files says whether a link led into the system's links to
// open files, where the chain stops. Throws FileError naming `named`, or the link it refuses.
std::string FollowLinks(FileSystem& fs, const std::string& named, bool* to_open_files) {
  std::string path = named;
  *to_open_files = false;
  for (int links = 0;; ++links) {
    FileInfo info;
    if (fs.Lstat(path.c_str(), &info) != 0 || info.kind != FileInfo::Kind::kLink) return path;
    if (links == kMaxLinks) throw FileError(FileError::Kind::kCreate, named, ELOOP);
    if (!MayFollow(fs, info, FolderOf(path))) {
      throw FileError(FileError::Kind::kUntrustedLink, path, EACCES);
    }
    char link[kLinkBuffer];
    ssize_t size = fs.ReadLink(path.c_str(), link, sizeof link);
    if (size < 0) throw FileError(FileError::Kind::kCreate, named, errno);
    if (static_cast<size_t>(size) == sizeof link) {
      throw FileError(FileError::Kind::kCreate, named, ENAMETOOLONG);
    }
    std::string next(link, static_cast<size_t>(size));
    if (LeadsToOpenFiles(next)) {
      *to_open_files = true;
      return path;
    }
    path = !next.empty() && next.front() == '/' ? next : PathFolder(path) + next;
  }
}

bool IsPipeOrDevice(FileSystem& fs, const std::string& path, FileInfo* info) {
  return fs.Stat(path.c_str(), info) == 0 && !info->regular() && !info->folder();
}

}  // namespace

bool IsStream(FileSystem& fs, const std::string& path) {
  FileInfo info;
  if (IsPipeOrDevice(fs, path, &info)) return true;
  bool to_open_files = false;
  try {
    FollowLinks(fs, path, &to_open_files);
  } catch (const FileError&) {
    // Names that lead nowhere are no streams; whoever opens them says why.
  }
  return to_open_files;
}

ReplacementTarget InspectTarget(FileSystem& fs, const std::string& named) {
  ReplacementTarget target;
  target.path = named;
  // A pipe or a device is opened by the name given, whatever links lead to it.
  if (IsPipeOrDevice(fs, named, &target.existing)) {
    target.exists = target.stream = true;
    return target;
  }
  bool to_open_files = false;
  target.path = FollowLinks(fs, named, &to_open_files);
  if (to_open_files) {
    target.path = named;
    target.stream = true;
    target.exists = fs.Stat(named.c_str(), &target.existing) == 0;
    if (!target.exists) throw FileError(FileError::Kind::kCreate, named, errno);
    return target;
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

void ProbeFolder(FileSystem& fs, const ReplacementTarget& target) {
  if (target.stream) return;
  HeldSignals held;  // the probe is gone again before a signal can end the process
  int fd = -1;
  std::string probe = MakeUnique(target.path, [&](const std::string& name) {
    fd = fs.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return fd >= 0;
  });
  if (probe.empty()) throw FileError(FileError::Kind::kFolder, FolderOf(target.path), errno);
  fs.Close(fd);
  fs.Unlink(probe.c_str());
}

ReplacingFile::ReplacingFile(FileSystem& fs, std::string target, uint32_t new_file_mode)
    : fs_(fs), target_(std::move(target)), buffer_(new char[kWriteBufferSize]) {
  place_ = InspectTarget(fs_, target_);
  if (place_.stream) {
    // A file reached through the links to a process's open files (a redirected standard output)
    // gets the bytes after what it holds, as a pipe would.
    int append = place_.existing.regular() ? O_APPEND : 0;
    fd_ = fs_.Open(place_.path.c_str(), O_WRONLY | append, 0);
    if (fd_ < 0) Fail(FileError::Kind::kCreate, errno);
    return;
  }
  // A file that takes another's place is private until it has the other's owner and mode.
  OpenTemporary(place_.exists ? 0600 : new_file_mode & 0777);
  if (place_.exists) KeepOwner();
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
// own. The mode follows in Finish.
void ReplacingFile::KeepOwner() {
  const FileInfo& was = place_.existing;
  if (fs_.Fchown(fd_, was.owner, was.group) != 0) fs_.Fchown(fd_, kKeepOwner, was.group);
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
//
// The mode comes after the last write: a change of owner or group, and a write by a process
// without the privilege to keep them, clear setuid and setgid.
void ReplacingFile::Finish() {
  Flush();
  if (!place_.stream && place_.exists) fs_.Fchmod(fd_, place_.existing.mode);
  if (!place_.stream && fs_.Fsync(fd_) != 0) Fail(FileError::Kind::kWrite, errno);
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

namespace {

// A file of a commit that has taken its place, and the name that holds the file it replaced ("" if
// none stood there).
struct Placed {
  const ReplacementTarget* place;
  std::string earlier;
};

// Puts back what stood before, in the reverse order. Never throws.
void Undo(FileSystem& fs, const std::vector<Placed>& placed) {
  for (auto undo = placed.rbegin(); undo != placed.rend(); ++undo) {
    if (!undo->earlier.empty()) {
      fs.Rename(undo->earlier.c_str(), undo->place->path.c_str());
    } else if (!undo->place->exists) {
      fs.Unlink(undo->place->path.c_str());
    }
  }
}

bool CannotExchange(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

}  // namespace

void CommitReplacements(FileSystem& fs, std::initializer_list<ReplacingFile*> files) {
  std::vector<Placed> placed;
  HeldSignals held;
  for (ReplacingFile* file : files) {
    assert(file->finished_);
    if (file->place_.stream) continue;
    const ReplacementTarget& place = file->place_;
    const char* temporary = file->temporary_.c_str();
    // The error is made right after the call that failed, while the system's reason is its own,
    // and only then is the earlier state put back.
    auto failed = [&](FileError::Kind kind) { return FileError(kind, file->target_, errno); };
    auto fail = [&](const FileError& error) {
      Undo(fs, placed);
      throw error;
    };
    // The last file needs no way back: nothing can fail after it. Any other keeps the file it
    // replaces: exchanged with it, the earlier file is left under the temporary name.
    if (place.exists && file != *(files.end() - 1)) {
      if (fs.Exchange(temporary, place.path.c_str()) == 0) {
        std::string earlier = file->temporary_;
        file->Placed();
        placed.push_back({&place, std::move(earlier)});
        continue;
      }
      if (!CannotExchange(errno)) fail(failed(FileError::Kind::kCreate));
      std::string earlier = MakeUnique(place.path, [&](const std::string& name) {
        return fs.Link(place.path.c_str(), name.c_str()) == 0;
      });
      if (earlier.empty()) fail(failed(FileError::Kind::kNoWayBack));
      if (fs.Rename(temporary, place.path.c_str()) != 0) {
        FileError error = failed(FileError::Kind::kCreate);
        fs.Unlink(earlier.c_str());
        fail(error);
      }
      file->Placed();
      placed.push_back({&place, std::move(earlier)});
      continue;
    }
    if (fs.Rename(temporary, place.path.c_str()) != 0) fail(failed(FileError::Kind::kCreate));
    file->Placed();
    placed.push_back({&place, ""});
  }
  for (const Placed& file : placed) {
    if (!file.earlier.empty()) fs.Unlink(file.earlier.c_str());
  }
}

}  // namespace velmora
