/*
 * Starts a test's child with fork and execve, its standard output and error redirected into
 * stdout.txt and stderr.txt of the test's folder, and reaps it with waitpid. The constructor opens
 * both files and builds the argument array before forking, so the child branch only calls
 * setrlimit, signal, close, dup2 and execve. pid_ is the state the methods share: Wait sets it to
 * -1 once it has reaped the child, so the destructor then does nothing, and Wait reads the two
 * files back afterwards.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora::testing {

ChildProcess::ChildProcess(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup)
    : out_path_(dir.File("stdout.txt")), err_path_(dir.File("stderr.txt")) {
  // The pointers point into argv's strings, which stay alive until the constructor returns, long
  // after execve in the child.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  // Opened before the fork: between fork and exec the child may only make plain system calls.
  if (setup.stdout_kind != ChildSetup::Stdout::kCaught) out_path_.clear();
  // When standard output is not caught, clearing out_path_ stops Wait from reading it back;
  // /dev/full is still opened, and a kClosed child closes descriptor 1 instead of using it.
  const char* out_path = out_path_.empty() ? "/dev/full" : out_path_.c_str();
  // O_CLOEXEC closes the originals at execve, so the child keeps only the dup2 copies on
  // descriptors 1 and 2.
  int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // If either open failed there is no fork; pid_ stays -1, so Wait returns the default outcome and
  // the destructor does nothing.
  pid_ = (out >= 0 && err >= 0) ? fork() : -1;
  if (pid_ == 0) {
    // A child that a test kills on purpose leaves no core file.
    rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (setup.file_size > 0) {
      rlim_t size = static_cast<rlim_t>(setup.file_size);
      rlimit limit = {size, size};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // An ignored disposition survives execve, so the program starts with the signal ignored.
    if (setup.ignored_signal != 0) signal(setup.ignored_signal, SIG_IGN);
    if (setup.stdout_kind == ChildSetup::Stdout::kClosed) {
      close(STDOUT_FILENO);
    } else {
      dup2(out, STDOUT_FILENO);
    }
    dup2(err, STDERR_FILENO);
    execve(args[0], args.data(), environ);
    // Reached only when execve fails; Wait then sees exit status 127.
    _exit(127);
  }
  if (out >= 0) close(out);
  if (err >= 0) close(err);
  // ADD_FAILURE marks the test failed but lets it go on.
  if (pid_ < 0) ADD_FAILURE() << "cannot start " << argv[0];
}

ChildProcess::~ChildProcess() {
  // Covers both a fork that never happened and a child that Wait has already reaped.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void ChildProcess::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

ChildOutcome ChildProcess::Wait() {
  ChildOutcome outcome;
  if (pid_ <= 0) return outcome;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
  pid_ = -1;
  // Only one of these holds for an ended child; the other field keeps its default, -1 or 0.
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  if (!out_path_.empty()) outcome.out = ReadFile(out_path_);
  outcome.err = ReadFile(err_path_);
  return outcome;
}

ChildOutcome RunChild(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup) {
  // The temporary's destructor runs after Wait has set pid_ to -1, so it kills nothing.
  return ChildProcess(dir, std::move(argv), setup).Wait();
}

}  // namespace velmora::testing
