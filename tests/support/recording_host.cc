/*
 * Records each RunHost call as one line of text in calls, in order, so a test can compare them as
 * strings. ProcessPendingEvents also runs on_events after recording, which lets a test act at that
 * moment of a run. TickCount gives a made-up clock that moves one step per reading.
 */
#include "tests/support/recording_host.h"

namespace velmora::testing {

void RecordingHost::ShowBusyCursor(bool busy) {
  calls.push_back(busy ? "cursor busy" : "cursor default");
}

void RecordingHost::EnableOperatingPanel(bool enabled) {
  calls.push_back(enabled ? "panel on" : "panel off");
}

void RecordingHost::SetStatusText(std::string_view cp932_text) {
  calls.push_back("status " + std::string(cp932_text));
}

void RecordingHost::SetProgress(int percent) {
  calls.push_back("progress " + std::to_string(percent));
}

void RecordingHost::ProcessPendingEvents() {
  calls.push_back("events");
  // on_events sees calls already ending in "events".
  if (on_events) on_events();
}

void RecordingHost::Pause(int milliseconds) {
  calls.push_back("pause " + std::to_string(milliseconds));
}

void RecordingHost::ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) {
  calls.push_back("message " + std::string(cp932_text) + "|" + std::string(cp932_caption));
}

// Reading n, counted from 0, gives clock_start + n * clock_step; start 1000 and step 16 give 1000,
// 1016, 1032.
uint32_t RecordingHost::TickCount() { return clock_start + clock_step * clock_readings_++; }

std::vector<std::string> RecordingHost::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    // An empty prefix matches every call.
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  }
  return found;
}

}  // namespace velmora::testing
