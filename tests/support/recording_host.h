// RecordingHost: a RunHost for tests that keeps every call as one line of text.
//
// Calls are recorded in order as "status <text>", "progress <n>", "events", "pause <ms>",
// "cursor busy|default", "panel on|off", "message <text>|<caption>", with texts
// as the raw code page 932 bytes. The clock returns clock_start and advances by clock_step on
// every reading, so tests control the elapsed time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/run/run_host.h"

namespace velmora::testing {

class RecordingHost : public RunHost {
 public:
  uint32_t clock_start = 1000;
  uint32_t clock_step = 0;
  std::vector<std::string> calls;
  // Runs inside ProcessPendingEvents, as a window's queued events would.
  std::function<void()> on_events;

  void ShowBusyCursor(bool busy) override;
  void EnableOperatingPanel(bool enabled) override;
  void SetStatusText(std::string_view cp932_text) override;
  void SetProgress(int percent) override;
  void ProcessPendingEvents() override;
  void Pause(int milliseconds) override;
  void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) override;
  uint32_t TickCount() override;

  // The recorded calls that begin with prefix, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

 private:
  uint32_t clock_readings_ = 0;
};

}  // namespace velmora::testing
