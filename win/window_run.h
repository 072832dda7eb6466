// A conversion run beside the window's message loop.
//
// The engine lets its host handle events only at its own cadence (every 16384 lines, every 20000
// comparisons, and not at all while it loads), so a run on the window's thread would leave a large
// dictionary's window deaf for seconds. ExecuteBesideLoop runs the conversion on a second thread
// (WithHelperThread, the one place where a second thread starts) while the window's thread keeps
// handling its messages. Every call the run makes on its host is carried to the window's thread by
// SendMessage, which the run's thread waits for, so what the window shows, and in which order, is
// exactly what the run reports, its closing message included. The run's pauses are its own
// thread's: the window goes on answering meanwhile. Where no second thread can be had, the run
// takes the window's thread, handling its messages at the engine's cadence.
//
//   case kRunHostCall: return HandleRunHostCall(l_param);       // in the window procedure
//   ExecuteBesideLoop(window, converter, request, form_model_host,
//                     [&](HANDLE done) { HandleMessagesUntil(done); });
#pragma once

#include <windows.h>

#include <functional>

#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "engine/run/run_request.h"

namespace velmora::win {

// The message that brings a run's host call to the window's thread; its window procedure answers
// it with HandleRunHostCall.
inline constexpr UINT kRunHostCall = WM_APP + 1;
LRESULT HandleRunHostCall(LPARAM call);

// Runs request on converter and returns when the run is over; its FileError, or what a host call
// threw, is thrown here. window_side is the window's host, called only on window's thread;
// handle_messages_until(done) handles the window's messages until the event done is set.
void ExecuteBesideLoop(HWND window, Converter& converter, const RunRequest& request,
                       RunHost& window_side,
                       const std::function<void(HANDLE done)>& handle_messages_until);

}  // namespace velmora::win
