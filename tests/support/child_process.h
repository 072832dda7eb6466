// A program run as a child process, its standard output and standard error caught in files of a
// test's temporary folder, so a test can read what it printed as text and see how it ended.
//
//   ChildOutcome run = RunChild(dir, {VELMORA_CLI_PATH, "dict.txt"});
//   EXPECT_EQ(run.exit_status, 0) << run.err;
//
// ChildProcess lets a test act while the child runs (send it a signal) before it waits for it.
// On Windows (child_process_windows.cc) a child starts with its standard output caught, and gets
// no signals.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/files.h"

namespace velmora::testing {

struct ChildOutcome {
  int exit_status = -1;  // the status it exited with, -1 when a signal ended it
  int signal = 0;        // the signal that ended it, 0 when it exited
  std::string out;       // empty unless standard output was caught
  std::string err;
};

// How the child starts, where it differs from the test itself.
struct ChildSetup {
  off_t file_size = 0;  // RLIMIT_FSIZE in bytes: a longer write kills it with SIGXFSZ; 0 for none
  int ignored_signal = 0;  // a signal it starts with ignored, as under nohup; 0 for none
  enum class Stdout { kCaught, kFull, kClosed };
  Stdout stdout_kind = Stdout::kCaught;  // kFull: /dev/full, where every write fails
};

// Not copyable. The destructor kills and reaps a child that is still running.
class ChildProcess {
 public:
  // Starts argv[0] with arguments argv; fails the calling test when it cannot.
  ChildProcess(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal_number);
  // Waits for the child to end and collects what it printed.
  ChildOutcome Wait();

 private:
  std::string out_path_;  // empty when standard output is not caught
  std::string err_path_;
#ifdef _WIN32
  void* process_ = nullptr;  // its handle
#else
  pid_t pid_ = -1;
#endif
};

ChildOutcome RunChild(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup = {});

}  // namespace velmora::testing
