// Replacing files all or nothing: the output and the log of a run, or one file alone.
//
// A ReplacingFile writes a new file under a temporary name of its own (".velmora-" and six
// random characters, whatever the length of the target's name) in the folder of the file it is
// to replace; Finish() flushes it to disk. CommitReplacements then renames finished files into
// place in the order given, with the run-ending signals held back (run_signals.h), so either
// every file takes its place or, when a rename fails, each file stands as it stood before: a file
// that others follow keeps the one it replaces until the last has taken its place, and is not
// replaced where it cannot. Until then a temporary file is in the signals' table, and a file that
// is not committed is removed.
//
//   ReplacingFile output(fs, "/dic/mains.txt", 0644);  // throws FileError(kCreate)
//   output.Append(line);                              // buffered: one system call per megabyte
//   output.Finish();                                  // throws FileError(kWrite)
//   ... the log alike ...
//   CommitReplacements(fs, {&output, &log});          // throws FileError(kCreate)
//
// What a replaced file was is kept: its owner and group where the process may set them, its
// mode bits, setuid and setgid included (set after the last write, which would clear them); a
// symbolic link stays, and the file at the end of its links is replaced (or created, where the
// link dangles), but a link is followed only where the system itself would follow it. A file
// where none stood gets the mode asked for, less the umask, as the system gives any new file. A
// stream (a pipe or a device, by whatever name) is written into, since there is no file to keep,
// and commits as it is.
//
// A new regular file can also be written in pieces at known places, from several threads at once
// (WriteAt), when positional() says so. Otherwise one thread uses a ReplacingFile at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"
#include "engine/io/file_system.h"

namespace velmora {

// Where a write to a path lands, and what stands there now.
struct ReplacementTarget {
  std::string path;  // the end of the path's chain of symbolic links; a stream's name as given
  bool exists = false;
  bool stream = false;  // written into, not replaced (IsStream)
  FileInfo existing;    // when it exists
};

// Whether path leads, through any links, to a pipe or a device, or through the system's links to
// the files a process holds open (/dev/stdout is /proc/self/fd/1): a stream, read or written as
// it comes, never replaced, and no place for the files a run makes beside it.
bool IsStream(FileSystem& fs, const std::string& path);

// Looks at the place a file named `named` would take. Throws FileError naming `named`: kCreate
// when no file can be put there (a folder stands there, its folder does not exist, a name is too
// long, the links loop); kUntrustedLink, naming the link, for a link the system itself would not
// follow: one in a folder that everyone may write into and that keeps others' files (the sticky
// bit), owned neither by the process's user nor by the folder's owner.
ReplacementTarget InspectTarget(FileSystem& fs, const std::string& named);

// Makes sure a file can be made where target's goes, before a long run ends in failing to: makes a
// temporary file in its folder and removes it again. Throws FileError(kFolder) naming the folder.
// Nothing for a stream.
void ProbeFolder(FileSystem& fs, const ReplacementTarget& target);

class ReplacingFile {
 public:
  // new_file_mode: the permission bits for a file where none stood, before the umask.
  ReplacingFile(FileSystem& fs, std::string target, uint32_t new_file_mode);
  // Removes the temporary file unless it was committed; never throws.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Append(std::string_view bytes);

  // Whether WriteAt may be used: the file is a new regular file, not a stream.
  bool positional() const { return !temporary_.empty(); }
  // Writes bytes at offset, past what Append buffers; may be called from several threads at once
  // for places that do not overlap. Throws FileError(kWrite); the file is then discarded when
  // this object goes. REQUIRES: positional()
  void WriteAt(uint64_t offset, std::string_view bytes);

  // Writes what is buffered, gives a file that replaces another that one's mode, flushes the file
  // to disk and closes it. Throws FileError(kWrite).
  void Finish();

  const std::string& target() const { return target_; }

 private:
  friend void CommitReplacements(FileSystem& fs, std::initializer_list<ReplacingFile*> files);

  void OpenTemporary(uint32_t mode);
  void KeepOwner();
  void Flush();
  [[noreturn]] void Fail(FileError::Kind kind, int error_number);
  void Discard() noexcept;
  // The temporary file now stands under the target's name. REQUIRES: signals held
  void Placed();

  FileSystem& fs_;
  std::string target_;  // as named, for messages
  ReplacementTarget place_;
  std::string temporary_;
  int listed_ = -1;  // its entry in the signals' table
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  bool finished_ = false;
};

// Renames finished files over their targets, in the order given, the signals held back. Every file
// but the last keeps the one it replaces until the last is in place: exchanged with it at once
// where the system can (renameat2), else through a hard link made before its rename. When neither
// can be had, nothing is renamed and FileError(kNoWayBack) names the file. When a rename fails,
// the files renamed before it are put back as they were and FileError(kCreate) names the file that
// failed. REQUIRES: each file Finish()ed
void CommitReplacements(FileSystem& fs, std::initializer_list<ReplacingFile*> files);

}  // namespace velmora
