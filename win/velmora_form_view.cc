// The view side of TVelmoraForm: what the form model shows and asks, on Windows' controls.
//
// Panel 0 of the status bar is a part of the status bar control, not a window of its own. The
// operating panel's controls are disabled with it, so that they look locked as well as being so;
// the start button then stays as the start action leaves it.
#include "win/velmora_form.h"

#include <commctrl.h>  // after windows.h, which it needs

#include "form/form_texts.h"
#include "win/wide_text.h"
#include "win/win32_dialogs.h"
#include "win/window_run.h"

namespace velmora::win {

using form::ControlId;

std::string TVelmoraForm::Text(ControlId control) const {
  if (control == ControlId::kStatusPanel0) {
    HWND status = ControlHandle(ControlId::kStatusBar1);
    std::wstring text(LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)) + 1, L'\0');
    text.resize(
        LOWORD(SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()))));
    return Utf8(text);
  }
  return WindowText(ControlHandle(control));
}

void TVelmoraForm::SetText(ControlId control, std::string_view text) {
  std::wstring wide = Wide(text);
  if (control == ControlId::kStatusPanel0) {
    SendMessageW(ControlHandle(ControlId::kStatusBar1), SB_SETTEXTW, 0,
                 reinterpret_cast<LPARAM>(wide.c_str()));
  } else {
    SetWindowTextW(ControlHandle(control), wide.c_str());
  }
}

bool TVelmoraForm::Checked(ControlId box) const {
  return SendMessageW(ControlHandle(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TVelmoraForm::SetChecked(ControlId box, bool checked) {
  SendMessageW(ControlHandle(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TVelmoraForm::SetEnabled(ControlId control, bool enabled) {
  if (control == ControlId::kStartButton) {
    start_enabled_ = enabled;
    EnableWindow(ControlHandle(control), enabled && panel_enabled_);
    return;
  }
  // The operating panel. Locked, it holds no focus: keys go to the window, where they do nothing.
  panel_enabled_ = enabled;
  HWND panel = ControlHandle(ControlId::kOpePanel);
  if (!enabled && IsChild(panel, GetFocus())) SetFocus(window_);
  for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    bool own = child != ControlHandle(ControlId::kStartButton) || start_enabled_;
    EnableWindow(child, enabled && own);
  }
  EnableWindow(panel, enabled);
}

void TVelmoraForm::SetProgress(int percent) {
  SendMessageW(ControlHandle(ControlId::kProgressBar), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

void TVelmoraForm::ShowBusyCursor(bool busy) {
  busy_cursor_ = busy;
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

ControlId TVelmoraForm::FocusedControl() const {
  HWND focused = GetFocus();
  for (int id = 0; id < form::kControlCount; ++id) {
    if (focused != nullptr && focused != window_ && controls_[id] == focused) {
      return static_cast<ControlId>(id);
    }
  }
  return ControlId::kNone;
}

void TVelmoraForm::Focus(ControlId control) {
  SetFocus(ControlHandle(control));
  ShowDefaultButton(control);
}

void TVelmoraForm::Close() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void TVelmoraForm::ProcessPendingEvents() { HandlePendingMessages(); }

void TVelmoraForm::Pause(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

void TVelmoraForm::ExecuteRun(Converter& converter, const RunRequest& request, RunHost& host) {
  ExecuteBesideLoop(window_, converter, request, host,
                    [this](HANDLE done) { HandleMessagesUntil(done); });
}

std::optional<std::string> TVelmoraForm::ChooseFile(const form::OpenDialogSettings& settings) {
  std::optional<std::wstring> chosen = win::ChooseFile(window_, settings);
  if (!chosen) return std::nullopt;
  return Utf8(*chosen);
}

void TVelmoraForm::ShowMessage(std::string_view caption, std::string_view text) {
  ShowMessageBox(window_, caption, text, 0);
}

void TVelmoraForm::ShowError(std::string_view text) {
  ShowMessageBox(window_, form::kApplicationTitle, text, MB_ICONERROR);
}

}  // namespace velmora::win
