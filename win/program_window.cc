/*
 * Finds a running velmora.exe window from outside by polling. It matches the form's window class,
 * a control's id offset by kFirstControlId, or a dialog's title, and hands back nullptr when
 * WaitUntil times out.
 */
#include "win/program_window.h"

#include "win/velmora_form.h"
#include "win/wide_text.h"

namespace velmora::win {

HWND WaitForProgramWindow() {
  HWND window = nullptr;
  WaitUntil([&] {
    window = FindWindowW(L"VelmoraForm", nullptr);
    return window != nullptr && IsWindowVisible(window);
  });
  return window;
}

HWND ControlOf(HWND form, form::ControlId id) {
  struct Search {
    int id;
    HWND found;
  } search{TVelmoraForm::kFirstControlId + static_cast<int>(id), nullptr};
  EnumChildWindows(
      form,
      [](HWND child, LPARAM searching) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(searching);
        if (GetDlgCtrlID(child) == wanted->id) wanted->found = child;
        // Returning FALSE once a match is stored stops EnumChildWindows, which walks every
        // descendant, panel children included, so the first match wins.
        return wanted->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ControlText(HWND form, form::ControlId id) { return WindowText(ControlOf(form, id)); }

HWND WaitForDialog(std::wstring_view title) {
  std::wstring wanted(title);
  HWND dialog = nullptr;
  WaitUntil([&] { return (dialog = FindWindowW(L"#32770", wanted.c_str())) != nullptr; });
  return dialog;
}

}  // namespace velmora::win
