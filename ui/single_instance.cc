/*
 * Builds the per-user lock file path and takes a non-blocking exclusive flock on it, so that a
 * second holder can learn that the first still runs.
 */
#include "ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>

namespace velmora::ui {

std::string SingleInstanceLockPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or empty XDG_RUNTIME_DIR falls back to Qt's temporary folder, encoded the way the
  // file system expects.
  std::string folder = runtime != nullptr && *runtime != '\0'
                           ? std::string(runtime)
                           : QFile::encodeName(QDir::tempPath()).toStdString();
  return folder + "/Velmora_is_running";
}

SingleInstanceLock::SingleInstanceLock(const std::string& path) {
  // 0600: another user's copy neither blocks this one nor can be blocked by it.
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A failed open leaves other_copy_runs_ false, so the program runs without the lock.
  if (fd_ < 0) return;
  int locked;
  // A signal that interrupts flock is no answer, so the call is retried until it succeeds or fails
  // for another reason.
  do {
    locked = flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // Only EWOULDBLOCK means another holder has the lock; any other flock failure is treated like a
  // failed open.
  other_copy_runs_ = locked != 0 && errno == EWOULDBLOCK;
}

SingleInstanceLock::~SingleInstanceLock() {
  // Closing the descriptor releases the flock held through this open file, so a later copy can
  // take it.
  if (fd_ >= 0) close(fd_);
}

}  // namespace velmora::ui
