// A run stopped while it writes its output: under the output's and the log's names stand the files
// that were there before, whole. A signal that asks the run to end (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) removes the run's temporary files and ends it as that signal would; a kill that leaves
// no chance (SIGKILL, the file size limit) leaves one temporary file, under a name that no later
// run or user confuses with the output.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/robustness/folder_entries.h"
#include "tests/robustness/generated_dictionary.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace velmora::testing {
namespace {

constexpr std::string_view kTemporaryPrefix = ".velmora-";

struct Folders {
  TempDir dir;
  std::string out = dir.File("out");
  Folders() {
    std::filesystem::create_directory(out);
    PutEarlierFiles();
  }
  void PutEarlierFiles() const {
    WriteFile(out + "/dicts.txt", "earlier output");
    WriteFile(out + "/dicts.LOG", "earlier log");
  }
  std::vector<std::string> Cli() const {
    return {VELMORA_CLI_PATH, dir.File("dict.txt"), out + "/dicts.txt"};
  }
};

void ExpectEarlierFilesAnd(const std::string& out, size_t temporary_files) {
  EXPECT_EQ(ReadFile(out + "/dicts.txt"), "earlier output");
  EXPECT_EQ(ReadFile(out + "/dicts.LOG"), "earlier log");
  std::set<std::string> names = FolderEntries(out);
  names.erase("dicts.txt");
  names.erase("dicts.LOG");
  EXPECT_EQ(names.size(), temporary_files);
  for (const std::string& name : names) {
    EXPECT_EQ(name.substr(0, kTemporaryPrefix.size()), kTemporaryPrefix);
  }
}

// 64 lines of a megabyte: the output takes long enough to write that a signal sent when its
// temporary file appears comes while most of it is still to be written.
void WriteLargeDictionary(const Folders& f) {
  std::string dictionary;
  for (int i = 0; i < 64; ++i) {
    dictionary += "\x81\xA1" + std::to_string(i) + " : " + std::string(1 << 20, 'x') + "\r\n";
  }
  WriteFile(f.dir.File("dict.txt"), dictionary);
}

// Runs velmora-cli and sends it signal_number as soon as the output's temporary file appears in its
// folder: the second file of the run's there, after the one that shows, before the dictionary is
// loaded, that a file can be made. *sent says whether it appeared.
ChildOutcome SignalWhenWriting(const Folders& f, int signal_number, ChildSetup setup, bool* sent) {
  *sent = false;
  int temporary_files = 0;
  int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, f.out.c_str(), IN_CREATE), 0);
  ChildProcess child(f.dir, f.Cli(), setup);
  alignas(inotify_event) char events[4096];
  pollfd ready{watch, POLLIN, 0};
  while (!*sent && poll(&ready, 1, 60000) == 1) {
    ssize_t got = read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      std::string_view name = event->len > 0 ? event->name : "";
      if (!*sent && name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix &&
          ++temporary_files == 2) {
        child.Signal(signal_number);
        *sent = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
  return child.Wait();
}

// The kernel kills a process whose file would grow past its size limit, at that very write: the
// run dies in the second megabyte of its output, every time.
TEST(InterruptedWriteTest, RunKilledByTheFileSizeLimitLeavesTheEarlierOutput) {
  Folders f;
  WriteFile(f.dir.File("dict.txt"), SortedEntries(100000));  // 2.1 MB of output
  ChildOutcome run = RunChild(f.dir, f.Cli(), ChildSetup{.file_size = 1536 * 1024});
  EXPECT_EQ(run.signal, SIGXFSZ) << run.err;
  ExpectEarlierFilesAnd(f.out, 1);
}

TEST(InterruptedWriteTest, RunKilledWhileWritingLeavesTheEarlierOutput) {
  Folders f;
  WriteLargeDictionary(f);
  bool sent = false;
  ChildOutcome run = SignalWhenWriting(f, SIGKILL, {}, &sent);
  ASSERT_TRUE(sent) << "no temporary file appeared: " << run.err;
  if (run.signal != SIGKILL) GTEST_SKIP() << "the run had finished before the kill reached it";
  ExpectEarlierFilesAnd(f.out, 1);
}

TEST(InterruptedWriteTest, SignalThatEndsARunRemovesItsTemporaryFiles) {
  Folders f;
  WriteLargeDictionary(f);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    f.PutEarlierFiles();
    bool sent = false;
    ChildOutcome run = SignalWhenWriting(f, signal_number, {}, &sent);
    ASSERT_TRUE(sent) << "no temporary file appeared: " << run.err;
    if (run.exit_status == 0) continue;  // finished before the signal reached it
    EXPECT_EQ(run.signal, signal_number) << run.err;
    ExpectEarlierFilesAnd(f.out, 0);
  }
}

// Under nohup a run goes on through a hang-up and replaces the files as usual.
TEST(InterruptedWriteTest, SignalIgnoredAtStartStaysIgnored) {
  Folders f;
  WriteLargeDictionary(f);
  bool sent = false;
  ChildOutcome run = SignalWhenWriting(f, SIGHUP, ChildSetup{.ignored_signal = SIGHUP}, &sent);
  ASSERT_TRUE(sent);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size(f.out + "/dicts.txt"),
            std::filesystem::file_size(f.dir.File("dict.txt")));
  EXPECT_EQ(FolderEntries(f.out), (std::set<std::string>{"dicts.txt", "dicts.LOG"}));
}

}  // namespace
}  // namespace velmora::testing
