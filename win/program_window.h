// For tests: the window of a velmora.exe running in another process, found and worked from
// outside, as a user's tools (or Windows itself) would: by its class, its controls' ids and its
// dialogs' titles. Each wait gives up after 30 seconds and returns nullptr then.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "form/form_controls.h"

namespace velmora::win {

// The main window of a copy of velmora.exe, once one is shown.
HWND WaitForProgramWindow();

// A control of that window, by its id in the control table.
HWND ControlOf(HWND form, form::ControlId id);
std::string ControlText(HWND form, form::ControlId id);

// The dialog (#32770) of title, once it is up.
HWND WaitForDialog(std::wstring_view title);

// Waits until condition() holds; false when it does not within the time.
template <class Condition>
bool WaitUntil(const Condition& condition) {
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
    if (condition()) return true;
  }
  return false;
}

}  // namespace velmora::win
