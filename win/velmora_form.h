// TVelmoraForm: the program's one window on Windows' own controls, where a dictionary conversion
// is set up and started.
//
// The window is drawing and Windows' messages over the form model (form/velmora_form_model.h),
// which holds every rule; the window is the model's view (velmora_form_view.cc). Its controls are
// built from the control table (form/form_controls.h) in tab order, each with its table id as its
// control id (plus kFirstControlId), placed and lettered at the monitor's dpi and placed again when
// the window moves to a monitor of another (per-monitor dpi awareness). The option group is drawn
// as Windows draws group boxes: a frame on the operating panel, with the options beside it on the
// panel, so that the panel is the one container a run locks and the one parent whose children
// the dialog manager takes Tab through.
//
// The message loop (RunMessageLoop) takes keys through IsDialogMessageW: Tab moves the focus, and
// Enter presses the button the model names, the focused push button or else the start button,
// since the window answers the dialog manager's DM_GETDEFID with it. Whenever the loop finds its
// queue empty, the model brings the start button and the guidance text up to date. A run goes to a
// second thread while the window's thread keeps handling its messages (window_run.h). Files
// dropped on the window (WM_DROPFILES) come in through DragQueryFileW.
//
// One thread, the one that made the window, calls it.
//
//   TVelmoraForm VelmoraForm;
//   VelmoraForm.Show(SW_SHOWNORMAL);
//   VelmoraForm.OpenFiles(CommandLineFiles());
//   VelmoraForm.RunMessageLoop();  // returns once the window is closed
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "form/form_view.h"
#include "form/velmora_form_model.h"
#include "win/gothic_font.h"
#include "win/win32_host_text.h"

namespace velmora::win {

class TVelmoraForm : private form::FormView {
 public:
  // Control ids: kFirstControlId + form::ControlId.
  static constexpr int kFirstControlId = 100;

  // Makes the window, hidden; fs is the file system the runs use and must outlive the form.
  explicit TVelmoraForm(FileSystem& fs = FileSystem::Host());
  ~TVelmoraForm() override;
  TVelmoraForm(const TVelmoraForm&) = delete;
  TVelmoraForm& operator=(const TVelmoraForm&) = delete;

  HWND Handle() const { return window_; }
  HWND ControlHandle(form::ControlId id) const { return controls_[static_cast<int>(id)]; }
  const form::FormModel& Model() const { return model_; }
  int Dpi() const { return dpi_; }

  // Centres the window on its monitor's work area and shows it.
  void Show(int show_command);
  // Full paths of the files named when the program was started, taken as a drop of them.
  void OpenFiles(const std::vector<std::wstring>& paths);
  // Handles messages, the idle-time update included, until the window is closed.
  void RunMessageLoop();
  // Handles what waits in the queue, then, the queue being empty, brings the start button and the
  // guidance text up to date, as the loop does before it waits; false once the window is closed.
  bool HandleMessagesThenIdle();
  // Handles what waits in the queue, through the dialog manager, without the idle-time update.
  void HandlePendingMessages();

 private:
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
  LRESULT WindowProcedure(UINT message, WPARAM w_param, LPARAM l_param);
  void BuildControls();
  void Layout(int dpi);
  void Command(int id, int notification);
  void DropFiles(HDROP drop);
  void ShowDefaultButton(form::ControlId focused);
  void HandleMessagesUntil(HANDLE done);
  void Dispatch(MSG& message);

  // The model's view, in velmora_form_view.cc.
  std::string Text(form::ControlId control) const override;
  void SetText(form::ControlId control, std::string_view text) override;
  bool Checked(form::ControlId box) const override;
  void SetChecked(form::ControlId box, bool checked) override;
  void SetEnabled(form::ControlId control, bool enabled) override;
  void SetProgress(int percent) override;
  void ShowBusyCursor(bool busy) override;
  form::ControlId FocusedControl() const override;
  void Focus(form::ControlId control) override;
  void Close() override;
  void ProcessPendingEvents() override;
  void Pause(int milliseconds) override;
  void ExecuteRun(Converter& converter, const RunRequest& request, RunHost& host) override;
  std::optional<std::string> ChooseFile(const form::OpenDialogSettings& settings) override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view text) override;

  Win32HostText host_text_;
  form::FormModel model_;
  HWND window_ = nullptr;
  // Every control, indexed by form::ControlId; the form itself at kVelmoraForm.
  std::array<HWND, form::kControlCount> controls_{};
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::array<GothicFont, form::kFontRoleCount> fonts_;  // indexed by form::FontRole
  bool start_enabled_ = false;  // the start action's state, which the start button shows
  bool panel_enabled_ = true;
  bool busy_cursor_ = false;
  form::ControlId focus_when_active_ = form::ControlId::kNone;  // gets the focus on activation
};

}  // namespace velmora::win
