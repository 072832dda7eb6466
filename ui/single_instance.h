// SingleInstanceLock: lets one copy of the program run at a time for each user.
//
// The first copy takes an exclusive flock on a file named "Velmora_is_running" in the user's
// runtime folder and keeps it for the life of the process; the system releases it when the process
// ends, however it ends. A copy that finds the lock taken must end at once. When the lock file
// cannot be opened at all the program runs without the protection rather than not at all.
//
//   SingleInstanceLock lock(SingleInstanceLockPath());
//   if (lock.OtherCopyRuns()) return -1;
#pragma once

#include <string>

namespace velmora::ui {

// $XDG_RUNTIME_DIR/Velmora_is_running, or the same name in the temporary folder without it.
std::string SingleInstanceLockPath();

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const std::string& path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  bool OtherCopyRuns() const { return other_copy_runs_; }

 private:
  int fd_ = -1;
  bool other_copy_runs_ = false;
};

}  // namespace velmora::ui
