// RunHost: how a conversion run shows itself in the program that starts it.
//
// The run takes its paths and options from its request (run_request.h); through the host it only
// shows that it is busy, its phases and progress, and its outcome, and lets the program handle its
// events. The window implements it on its controls, velmora-cli on the terminal, tests with a
// recorder. Texts reach the host as code page 932 bytes. A run calls the host only from the thread
// that called Converter::Execute.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual void ShowBusyCursor(bool busy) = 0;
  virtual void EnableOperatingPanel(bool enabled) = 0;
  virtual void SetStatusText(std::string_view cp932_text) = 0;
  virtual void SetProgress(int percent) = 0;  // 0 .. 100

  // Handles what is already waiting in the event queue; never waits for more.
  virtual void ProcessPendingEvents() = 0;
  virtual void Pause(int milliseconds) = 0;

  // The closing message; returns when the user has acknowledged it.
  virtual void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) = 0;

  // A monotonic millisecond clock; only differences between two readings count.
  virtual uint32_t TickCount();
};

}  // namespace velmora
