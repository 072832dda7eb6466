// Start-up, tested on the real program: copies of velmora started side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/files.h"

namespace {

using namespace std::chrono_literals;
using velmora::testing::ReadFile;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;

// A copy of the program with its own runtime folder, on the offscreen platform, given the file
// named by file_argument when that is not empty; what it prints goes to output_path.
pid_t StartVelmora(const std::string& runtime_folder, const std::string& output_path,
                   std::string file_argument = "") {
  std::string runtime = "XDG_RUNTIME_DIR=" + runtime_folder;
  char platform[] = "QT_QPA_PLATFORM=offscreen";
  char* env[] = {runtime.data(), platform, nullptr};
  char* argv[] = {const_cast<char*>(VELMORA_BINARY),
                  file_argument.empty() ? nullptr : file_argument.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  int failed = posix_spawn(&pid, VELMORA_BINARY, &actions, nullptr, argv, env);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// Whether process pid holds an exclusive flock, as /proc/locks tells.
bool HoldsExclusiveLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, owner;
    fields >> number >> kind >> mode >> access >> owner;
    if (kind == "FLOCK" && access == "WRITE" && owner == std::to_string(pid)) return true;
  }
  return false;
}

template <class Condition>
bool WaitFor(Condition condition) {
  for (auto until = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < until;) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The wait status once pid has ended, or nothing while it still runs after the wait.
std::optional<int> WaitForExit(pid_t pid) {
  int status = 0;
  if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; })) return std::nullopt;
  return status;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

TEST(StartUp, SecondCopyEndsAtOnceWithStatus255AndShowsNothing) {
  TempDir dir;
  pid_t first = StartVelmora(dir.path(), dir.File("first.out"));
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor([&] { return HoldsExclusiveLock(first); }));

  // As a file manager's "Open with" starts it: with a file to open.
  WriteFile(dir.File("dict.txt"), "x");
  pid_t second = StartVelmora(dir.path(), dir.File("second.out"), dir.File("dict.txt"));
  ASSERT_GT(second, 0);
  std::optional<int> status = WaitForExit(second);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 255);
  EXPECT_EQ(ReadFile(dir.File("second.out")), "");
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first copy must go on";
  Stop(first);

  pid_t later = StartVelmora(dir.path(), dir.File("later.out"));
  ASSERT_GT(later, 0);
  EXPECT_TRUE(WaitFor([&] { return HoldsExclusiveLock(later); }))
      << "a copy after the first starts";
  Stop(later);
}

// The signals a user ends a program with reach the handler that removes a run's temporary files
// (tested end to end with velmora-cli), which then ends the program as the signal would.
TEST(StartUp, RunEndingSignalsAreCaughtAndStillEndTheProgram) {
  TempDir dir;
  pid_t velmora = StartVelmora(dir.path(), dir.File("velmora.out"));
  ASSERT_GT(velmora, 0);
  auto caught = [velmora] {
    std::ifstream status("/proc/" + std::to_string(velmora) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0ull;
  };
  unsigned long long wanted = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    wanted |= 1ull << (signal_number - 1);
  EXPECT_TRUE(WaitFor([&] { return (caught() & wanted) == wanted; })) << std::hex << caught();
  kill(velmora, SIGTERM);
  std::optional<int> status = WaitForExit(velmora);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
}

}  // namespace
