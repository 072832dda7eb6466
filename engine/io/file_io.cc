#include "engine/io/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "engine/threads/split_work.h"

namespace velmora {
namespace {

class Descriptor {
 public:
  Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) fs_.Close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  FileSystem& fs_;
  int fd_;
};

// Reads bytes begin .. end - 1 of a regular file into buffer (which stands for byte begin).
// Returns how many it got before the file ended; a failed read leaves its errno in *error.
size_t ReadRange(FileSystem& fs, int fd, char* buffer, size_t begin, size_t end, int* error) {
  size_t done = 0;
  while (begin + done < end) {
    ssize_t got =
        fs.ReadAt(fd, buffer + done, end - begin - done, static_cast<int64_t>(begin + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = errno;
      break;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// Reads the first size bytes of a regular file into buffer, a piece of kReadPiece bytes at a
// time, the calling thread and a helper thread taking the pieces in turn (split_work.h): copying
// from the system's cache goes at the speed of the core that copies, and pieces keep either thread
// from finishing long before the other. Returns how many bytes in a row from the start it got:
// fewer when the file shrank meanwhile.
size_t ReadOnTwoThreads(FileSystem& fs, int fd, char* buffer, size_t size,
                        const std::string& path) {
  constexpr size_t kReadPiece = size_t{4} << 20;
  const size_t pieces = (size + kReadPiece - 1) / kReadPiece;
  std::vector<size_t> got(pieces, 0);
  std::vector<int> errors(pieces, 0);
  auto piece_end = [&](size_t k) { return std::min(size, (k + 1) * kReadPiece); };
  TakeInTurns(static_cast<int32_t>(pieces), [&](int32_t k, int) {
    size_t begin = static_cast<size_t>(k) * kReadPiece;
    got[k] = ReadRange(fs, fd, buffer + begin, begin, piece_end(k), &errors[k]);
  });
  for (int error : errors) {
    if (error != 0) throw FileError(FileError::Kind::kOpen, path, error);
  }
  size_t in_a_row = 0;
  for (size_t k = 0; k < pieces; ++k) {
    in_a_row += got[k];
    if (got[k] < piece_end(k) - k * kReadPiece) break;
  }
  return in_a_row;
}

constexpr size_t kReadOnTwoThreadsFrom = size_t{16} << 20;

}  // namespace

FileContent ReadWholeFile(FileSystem& fs, const std::string& path, size_t max_size) {
  Descriptor file(fs, fs.Open(path.c_str(), O_RDONLY, 0));
  if (file.get() < 0) throw FileError(FileError::Kind::kOpen, path, errno);
  FileInfo info;
  if (fs.Fstat(file.get(), &info) != 0) throw FileError(FileError::Kind::kOpen, path, errno);
  if (info.folder()) throw FileError(FileError::Kind::kOpen, path, EISDIR);

  // A regular file's size is known, and one byte more lets the read that meets its end return 0
  // in the same buffer; anything else (a pipe, a file that grows) grows the buffer as it reads.
  bool regular = info.regular();
  if (regular && info.size > max_size) {
    throw FileError(FileError::Kind::kTooLarge, path, EFBIG);
  }
  size_t capacity = regular ? static_cast<size_t>(info.size) + 1 : 0;
  FileContent content;
  try {
    if (regular && capacity > kReadOnTwoThreadsFrom) {
      content.bytes = LargeArray<char>(capacity + 1);
      content.size = ReadOnTwoThreads(fs, file.get(), content.bytes.data(), capacity - 1, path);
    }
    for (;;) {
      if (content.size == capacity || !content.bytes) {
        size_t grown = content.size == capacity ? capacity + capacity / 2 + 65536 : capacity;
        if (content.bytes && content.size >= max_size) {
          throw FileError(FileError::Kind::kTooLarge, path, EFBIG);
        }
        LargeArray<char> bigger(grown + 1);
        if (content.size > 0) std::memcpy(bigger.data(), content.bytes.data(), content.size);
        content.bytes = std::move(bigger);
        capacity = grown;
      }
      // What a regular file holds past the bytes read so far (more, if it grew), or the rest of a
      // stream.
      char* free_space = content.bytes.data() + content.size;
      ssize_t got = regular ? fs.ReadAt(file.get(), free_space, capacity - content.size,
                                        static_cast<int64_t>(content.size))
                            : fs.Read(file.get(), free_space, capacity - content.size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw FileError(FileError::Kind::kOpen, path, errno);
      if (got == 0) break;
      content.size += static_cast<size_t>(got);
      if (content.size > max_size) throw FileError(FileError::Kind::kTooLarge, path, EFBIG);
    }
  } catch (const std::bad_alloc&) {
    throw FileError(FileError::Kind::kTooLarge, path, ENOMEM);
  }
  // What was read must be the file as it was opened: a run would otherwise convert a dictionary
  // cut short by another program as if it were whole. (The system's own files of generated text
  // say they are empty and are read as they come.)
  if (regular && info.size > 0) {
    FileInfo after;
    if (fs.Fstat(file.get(), &after) != 0) throw FileError(FileError::Kind::kOpen, path, errno);
    if (content.size != info.size || after.size != info.size || after.modified != info.modified) {
      throw FileError(FileError::Kind::kChangedWhileRead, path, 0);
    }
  }
  content.bytes[content.size] = '\0';
  return content;
}

}  // namespace velmora
