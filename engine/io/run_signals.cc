#include "engine/io/run_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <thread>

namespace velmora {
namespace {

constexpr int kRunEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kPathStorage = 4096;

// Who has the table: nobody, a holder, or a thread that is ending the process. Whoever moves it
// away from kFree has it alone, the signal handler included.
enum State : int { kFree, kHeld, kEnding };
std::atomic<int> state{kFree};
// A signal that came while the table was held; 0 for none.
std::atomic<int> held_back_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler cannot take a lock");

struct TemporaryFileTable {
  bool listed[kMaxTemporaryFiles];
  char paths[kMaxTemporaryFiles][kPathStorage];
};
TemporaryFileTable table;

thread_local bool holding = false;

// Only async-signal-safe calls from here on: it may run inside the handler.
[[noreturn]] void RemoveTemporaryFilesAndEnd(int signal_number) {
  for (int entry = 0; entry < kMaxTemporaryFiles; ++entry) {
    if (table.listed[entry]) ::unlink(table.paths[entry]);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal_number, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);  // only if the signal's own action did not end the process
}

// Ends the process now, or leaves the signal to the holder, or to a thread already ending it.
void EndOrHoldBack(int signal_number) {
  int found = kFree;
  if (state.compare_exchange_strong(found, kEnding)) RemoveTemporaryFilesAndEnd(signal_number);
  if (found == kHeld) held_back_signal.store(signal_number);
}

void OnRunEndingSignal(int signal_number) {
  int saved_errno = errno;
  EndOrHoldBack(signal_number);
  errno = saved_errno;
}

}  // namespace

void EndRunsCleanlyOnSignals() {
  struct sigaction handler {};
  handler.sa_handler = OnRunEndingSignal;
  handler.sa_flags = SA_RESTART;  // a signal held back must not fail the holder's system calls
  sigemptyset(&handler.sa_mask);
  for (int signal_number : kRunEndingSignals) sigaddset(&handler.sa_mask, signal_number);
  for (int signal_number : kRunEndingSignals) {
    struct sigaction before {};
    if (::sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &handler, nullptr);
  }
}

HeldSignals::HeldSignals() {
  assert(!holding);
  for (int found = kFree; !state.compare_exchange_weak(found, kHeld); found = kFree) {
    // A thread that ends the process takes this one with it: nothing may change meanwhile.
    if (found == kEnding) {
      for (;;) ::pause();
    }
    std::this_thread::yield();
  }
  holding = true;
}

HeldSignals::~HeldSignals() {
  holding = false;
  state.store(kFree);
  if (int signal_number = held_back_signal.exchange(0)) EndOrHoldBack(signal_number);
}

int ListTemporaryFile(const std::string& path) {
  assert(holding);
  if (path.size() >= kPathStorage) return -1;
  for (int entry = 0; entry < kMaxTemporaryFiles; ++entry) {
    if (table.listed[entry]) continue;
    std::memcpy(table.paths[entry], path.c_str(), path.size() + 1);
    table.listed[entry] = true;
    return entry;
  }
  return -1;
}

void UnlistTemporaryFile(int entry) {
  assert(holding);
  if (entry >= 0) table.listed[entry] = false;
}

}  // namespace velmora
