/*
 * Runs a conversion on a helper thread while the window's thread keeps handling messages, and
 * carries each host call back to that thread. WindowThreadHost wraps the window's host: each
 * showing call packs its body into a RunHostCall and sends kRunHostCall to the window, whose
 * procedure runs it through HandleRunHostCall and stores any exception for the sender to rethrow.
 * ExecuteBesideLoop creates a manual-reset event that is set when the helper's run ends, and the
 * window's thread handles messages until then. Without a helper, the run executes directly on the
 * calling thread.
 */
#include "win/window_run.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/threads/split_work.h"

namespace velmora::win {
namespace {

struct RunHostCall {
  const std::function<void()>* body;
  std::exception_ptr failure;  // what body threw, for the run's thread to throw on
};

// The run's host on the run's thread: each call that shows something is made on the window's
// thread.
class WindowThreadHost : public RunHost {
 public:
  WindowThreadHost(HWND window, RunHost& window_side)
      : window_(window),
        window_side_(window_side),
        window_thread_(GetWindowThreadProcessId(window, nullptr)) {}

  void ShowBusyCursor(bool busy) override {
    OnWindowThread([&] { window_side_.ShowBusyCursor(busy); });
  }
  void EnableOperatingPanel(bool enabled) override {
    OnWindowThread([&] { window_side_.EnableOperatingPanel(enabled); });
  }
  void SetStatusText(std::string_view cp932_text) override {
    OnWindowThread([&] { window_side_.SetStatusText(cp932_text); });
  }
  void SetProgress(int percent) override {
    OnWindowThread([&] { window_side_.SetProgress(percent); });
  }
  void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) override {
    OnWindowThread([&] { window_side_.ShowMessage(cp932_text, cp932_caption); });
  }
  // Beside the loop there is nothing to do: the window's thread handles its messages all along.
  void ProcessPendingEvents() override {
    if (GetCurrentThreadId() == window_thread_) window_side_.ProcessPendingEvents();
  }
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  uint32_t TickCount() override { return GetTickCount(); }

 private:
  // SendMessageW blocks until the window procedure returns, so body and call, both on this stack,
  // outlive their use; called from the window's own thread, it runs the procedure directly.
  void OnWindowThread(const std::function<void()>& body) {
    RunHostCall call{&body, nullptr};
    SendMessageW(window_, kRunHostCall, 0, reinterpret_cast<LPARAM>(&call));
    if (call.failure) std::rethrow_exception(call.failure);
  }

  HWND window_;
  RunHost& window_side_;
  DWORD window_thread_;
};

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

}  // namespace

LRESULT HandleRunHostCall(LPARAM l_param) {
  auto* call = reinterpret_cast<RunHostCall*>(l_param);
  try {
    (*call->body)();
  } catch (...) {
    call->failure = std::current_exception();
  }
  return 0;
}

void ExecuteBesideLoop(HWND window, Converter& converter, const RunRequest& request,
                       RunHost& window_side,
                       const std::function<void(HANDLE done)>& handle_messages_until) {
  // Manual reset and initially unset: once set, it stays set for the wait.
  std::unique_ptr<void, HandleCloser> done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done) throw std::runtime_error("no event to wait for the run with");
  WindowThreadHost host(window, window_side);
  WithHelperThread(
      true,
      [&] {
        // The destructor sets the event even when Execute throws, so the window's thread stops
        // waiting either way.
        struct SetWhenDone {
          HANDLE event;
          ~SetWhenDone() { SetEvent(event); }
        } set_when_done{done.get()};
        converter.Execute(request, host);
      },
      [&](bool helped) {
        if (helped) {
          handle_messages_until(done.get());
        } else {
          converter.Execute(request, host);
        }
      });
}

}  // namespace velmora::win
