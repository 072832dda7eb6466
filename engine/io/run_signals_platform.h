// What run_signals.cc needs from the system, one side for POSIX (run_signals_posix.cc) and one for
// Windows (run_signals_windows.cc). Each may be called from within the run-ending event's handler,
// so each makes only calls that are safe there.
#pragma once

namespace velmora::signals_platform {

// Has end(event) called, on whichever thread, when an event that ends a run comes; events the
// process was started to ignore stay ignored.
void CallOnRunEndingEvents(void (*end)(int event));

// Removes a file, as a handler may.
void RemoveFile(const char* path);

// Ends the process as the event would have without a handler.
[[noreturn]] void EndAs(int event);

// Never returns: the thread waits until another one ends the process.
[[noreturn]] void WaitForTheEnd();

}  // namespace velmora::signals_platform
