// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) and the temporary files they remove.
//
// On Windows the same is done for Ctrl-C, Ctrl-Break and the closing of the console
// (run_signals_windows.cc). A program that converts calls EndRunsCleanlyOnSignals() once, at start-up. From then on each
// of those signals removes every file in the table of temporary files and then ends the process
// as the signal would have without a handler, so whoever started it sees which signal it was
// (a shell reports 128 + the signal's number). A signal the program was started with ignored
// (nohup) stays ignored.
//
// The table holds kMaxTemporaryFiles paths in fixed storage, so the handler only reads memory and
// calls unlink. The table changes, and files are renamed into place, only while the signals are
// held back (HeldSignals): a signal that arrives meanwhile, on whichever thread, is noted and
// ends the process when the holder lets go. A mask would hold a signal back on the masking thread
// only, and the writing threads, or a window's own threads, could still take it.
//
//   {
//     HeldSignals held;
//     int fd = open(path, O_CREAT | O_EXCL ...);
//     int entry = ListTemporaryFile(path);   // now a signal removes it
//   }
//
// Thread safety: any thread may hold; a second thread that wants to waits for the first. Holds do
// not nest.
#pragma once

#include <string>

namespace velmora {

inline constexpr int kMaxTemporaryFiles = 4;

void EndRunsCleanlyOnSignals();

// While it lives, the run-ending signals are held back. Not copyable.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

// Puts path into the table and returns its entry, or -1 when the table is full or the path too
// long for its storage (that file is then left behind by a signal). REQUIRES: signals held.
int ListTemporaryFile(const std::string& path);

// Takes an entry out of the table; -1 does nothing. REQUIRES: signals held.
void UnlistTemporaryFile(int entry);

}  // namespace velmora
