// The POSIX side of run_signals_platform.h: SIGINT, SIGTERM, SIGHUP and SIGQUIT, and an end that a
// shell reports as 128 + the signal's number.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "engine/io/run_signals_platform.h"

namespace velmora::signals_platform {
namespace {

constexpr int kRunEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*end_run)(int) = nullptr;

void OnRunEndingSignal(int signal_number) {
  int saved_errno = errno;
  end_run(signal_number);
  errno = saved_errno;
}

}  // namespace

void CallOnRunEndingEvents(void (*end)(int event)) {
  end_run = end;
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

void RemoveFile(const char* path) { ::unlink(path); }

void EndAs(int signal_number) {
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

void WaitForTheEnd() {
  for (;;) ::pause();
}

}  // namespace velmora::signals_platform
