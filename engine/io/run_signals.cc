#include "engine/io/run_signals.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <thread>

#include "engine/io/run_signals_platform.h"

namespace velmora {
namespace {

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

// Only calls a signal handler may make from here on: it may run inside the handler.
[[noreturn]] void RemoveTemporaryFilesAndEnd(int signal_number) {
  for (int entry = 0; entry < kMaxTemporaryFiles; ++entry) {
    if (table.listed[entry]) signals_platform::RemoveFile(table.paths[entry]);
  }
  signals_platform::EndAs(signal_number);
}

// Ends the process now, or leaves the signal to the holder, or to a thread already ending it.
void EndOrHoldBack(int signal_number) {
  int found = kFree;
  if (state.compare_exchange_strong(found, kEnding)) RemoveTemporaryFilesAndEnd(signal_number);
  if (found == kHeld) held_back_signal.store(signal_number);
}

}  // namespace

void EndRunsCleanlyOnSignals() { signals_platform::CallOnRunEndingEvents(EndOrHoldBack); }

HeldSignals::HeldSignals() {
  assert(!holding);
  for (int found = kFree; !state.compare_exchange_weak(found, kHeld); found = kFree) {
    // A thread that ends the process takes this one with it: nothing may change meanwhile.
    if (found == kEnding) signals_platform::WaitForTheEnd();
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
