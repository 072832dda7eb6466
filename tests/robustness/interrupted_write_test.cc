// A run killed while it writes its output: under the output's name stands the file that was there
// before, whole. The only trace of the killed run is the temporary file it had no chance to remove,
// hidden under a name that no later run or user confuses with the output.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/robustness/folder_entries.h"
#include "tests/robustness/generated_dictionary.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace velmora::testing {
namespace {

constexpr std::string_view kTemporaryPrefix = ".dicts.txt.velmora-";

struct Folders {
  TempDir dir;
  std::string out = dir.File("out");
  Folders() { std::filesystem::create_directory(out); }
};

void ExpectEarlierFilesAndOneTemporaryFile(const std::string& out) {
  EXPECT_EQ(ReadFile(out + "/dicts.txt"), "earlier output");
  EXPECT_EQ(ReadFile(out + "/dicts.LOG"), "earlier log");
  std::set<std::string> names = FolderEntries(out);
  EXPECT_EQ(names.size(), 3u);
  names.erase("dicts.txt");
  names.erase("dicts.LOG");
  for (const std::string& name : names) EXPECT_EQ(name.substr(0, kTemporaryPrefix.size()), kTemporaryPrefix);
}

// The kernel kills a process whose file would grow past its size limit, at that very write: the
// run dies in the second megabyte of its output, every time.
TEST(InterruptedWriteTest, RunKilledByTheFileSizeLimitLeavesTheEarlierOutput) {
  Folders f;
  WriteFile(f.dir.File("dict.txt"), SortedEntries(100000));  // 2.1 MB of output
  WriteFile(f.out + "/dicts.txt", "earlier output");
  WriteFile(f.out + "/dicts.LOG", "earlier log");
  ChildOutcome run = RunChild(f.dir, {VELMORA_CLI_PATH, f.dir.File("dict.txt"), f.out + "/dicts.txt"},
                              ChildLimits{.file_size = 1536 * 1024});
  EXPECT_EQ(run.signal, SIGXFSZ) << run.err;
  ExpectEarlierFilesAndOneTemporaryFile(f.out);
}

// SIGKILL as soon as the temporary output file appears, while 64 MB are still to be written.
TEST(InterruptedWriteTest, RunKilledWhileWritingLeavesTheEarlierOutput) {
  Folders f;
  std::string dictionary;
  for (int i = 0; i < 64; ++i) {
    dictionary += "\x81\xA1" + std::to_string(i) + " : " + std::string(1 << 20, 'x') + "\r\n";
  }
  WriteFile(f.dir.File("dict.txt"), dictionary);
  WriteFile(f.out + "/dicts.txt", "earlier output");
  WriteFile(f.out + "/dicts.LOG", "earlier log");
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, f.out.c_str(), IN_CREATE), 0);

  ChildProcess child(f.dir, {VELMORA_CLI_PATH, f.dir.File("dict.txt"), f.out + "/dicts.txt"});
  bool killed = false;
  alignas(inotify_event) char events[4096];
  pollfd ready{watch, POLLIN, 0};
  while (!killed && poll(&ready, 1, 60000) == 1) {
    ssize_t got = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0 && std::string_view(event->name).substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix) {
        child.Signal(SIGKILL);
        killed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  ChildOutcome run = child.Wait();
  ASSERT_TRUE(killed) << "no temporary file appeared: " << run.err;
  if (run.signal != SIGKILL) GTEST_SKIP() << "the run had finished before the kill reached it";
  ExpectEarlierFilesAndOneTemporaryFile(f.out);
}

}  // namespace
}  // namespace velmora::testing
