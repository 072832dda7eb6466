// The Windows side of run_signals_platform.h. Windows has no signals: Ctrl-C, Ctrl-Break and the
// closing of the console (or the user's logoff, the system's shutdown) reach a console control
// handler, which Windows runs on a thread of its own. Each ends a run with the status Windows
// gives a program that Ctrl-C ended, STATUS_CONTROL_C_EXIT (0xC000013A). The handler returns
// only once the process is ending, since Windows ends a process whose handler returns from a
// close event, and one whose handler declines a Ctrl-C, at once.
// A program started with Ctrl-C turned off (CREATE_NEW_PROCESS_GROUP) gets no Ctrl-C; Ctrl-Break
// still comes.
#include <windows.h>

#include <csignal>

#include "engine/io/run_signals_platform.h"

namespace velmora::signals_platform {
namespace {

void (*end_run)(int) = nullptr;

// The events by the numbers of the signals they stand for: 0 means "none" to run_signals.cc.
int EventNumber(DWORD control) {
  switch (control) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    default:
      return SIGTERM;
  }
}

BOOL WINAPI OnControl(DWORD control) {
  end_run(EventNumber(control));
  WaitForTheEnd();  // the event was held back: the holder ends the process as it lets go
}

}  // namespace

void CallOnRunEndingEvents(void (*end)(int event)) {
  end_run = end;
  SetConsoleCtrlHandler(OnControl, TRUE);
}

void RemoveFile(const char* path) { DeleteFileA(path); }

void EndAs(int) { ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT)); }

void WaitForTheEnd() {
  for (;;) Sleep(INFINITE);
}

}  // namespace velmora::signals_platform
