// FormModel: every rule of the main window that is not drawing, for the Qt window (ui/) and the
// Win32 window (win/) alike.
//
// A window builds its controls from the control table (form_controls.h), implements FormView
// on them, and hands its events to the model's handlers; the model decides and tells the view
// what to show. It owns the Converter whose state (DicLines, LogLines, Busy, Finished, the
// counters) lives from run to run, and it is the window's side of a run (RunHost): status texts
// decoded from code page 932, progress, busy cursor, the operating panel locked with the focus
// given back afterwards, the closing message. The rules:
//
// - ExeCvActionUpdate, at idle: the start action is enabled while no run is busy, the dictionary
//   field names an existing file and the output field is not empty; the status bar shows the
//   first guidance text that applies, unless the last run's outcome is still shown (Finished).
// - A dictionary taken from a drop of exactly one item, from the command line or from the open
//   dialog gets its output name proposed (main.txt -> mains.txt) and ends the outcome's display.
// - The check-all button checks all eight options or clears them, decided by its caption alone.
// - Enter presses the focused push button, and from any other control the start button.
// - A run starts only from an enabled action; names the system's code page cannot hold are
//   refused before it. A failed run leaves the window idle, guidance back, then shows its error.
// - A close asked for during a run waits for the run's end, its message included.
//
// Every handler catches what escapes it and shows it in the error box, so no exception reaches
// the toolkit's event loop. One thread: the window's.
//
//   FormModel model(view, host_text);
//   model.FilesDropped({"/dic/main.txt"});  // SourceEdit "/dic/main.txt", ResultEdit "/dic/mains.txt"
//   model.ExeCvActionUpdate();             // StartButton enabled, "オプションを指定し、..."
//   model.ExeCvActionExecute();            // the whole run, then back to idle
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "engine/run/run_request.h"
#include "engine/text/paths.h"
#include "form/form_controls.h"
#include "form/form_view.h"
#include "form/host_text.h"

namespace velmora::form {

// The paths in the window's fields, as UTF-8 text: the host's separators, and no byte of UTF-8
// is a lead byte.
#ifdef _WIN32
inline constexpr PathSyntax kFieldPaths{"\\/", "\\/:", LeadByteSet::Empty()};
#else
inline constexpr PathSyntax kFieldPaths{"/", "/", LeadByteSet::Empty()};
#endif

class FormModel : private RunHost {
 public:
  // view, text and fs must outlive the model.
  FormModel(FormView& view, const HostText& text, FileSystem& fs = FileSystem::Host());
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  bool Busy() const { return converter_.Busy; }
  bool Finished() const { return converter_.Finished; }
  int32_t LineCount() const { return converter_.LineCount; }
  // Inside a run, its closing message included.
  bool Executing() const { return executing_; }
  bool StartEnabled() const { return action_enabled_; }

  // Handlers, for the window's events.
  //
  // Items dropped on the window, or named on the command line, as full paths; an item that is no
  // local file (a web address) is an empty path. Only exactly one item names the dictionary.
  void FilesDropped(const std::vector<std::string>& paths) noexcept;
  void RefSrcBtnClick() noexcept;
  void AllChkButtonClick() noexcept;
  // Whenever the event loop is about to wait; never inside a run. It tells the view only what
  // changed: every change makes work for the loop, which would wake it and bring it back here.
  void ExeCvActionUpdate() noexcept;
  void ExeCvActionExecute() noexcept;
  // Whether the window may close now. During a run it may not: it closes once the run is over.
  bool CloseQuery() noexcept;

  // The button Enter presses when control has the focus.
  static ControlId EnterTarget(ControlId control);

  // The run's request: the two paths and the eight options as the window shows them; nothing,
  // and the error box, when the code page cannot hold a path.
  std::optional<RunRequest> Request();

 private:
  template <class Body>
  void Guarded(Body&& body) noexcept;
  void TakeDictionary(const std::string& path);
  void SetStatus(std::string_view text);
  void SetActionEnabled(bool enabled);
  void ShowError(std::exception_ptr error);

  // The window's side of a run.
  void ShowBusyCursor(bool busy) override;
  void EnableOperatingPanel(bool enabled) override;
  void SetStatusText(std::string_view cp932_text) override;
  void SetProgress(int percent) override;
  void ProcessPendingEvents() override;
  void Pause(int milliseconds) override;
  void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) override;

  FormView& view_;
  const HostText& text_;
  Converter converter_;
  bool action_enabled_ = false;  // ExeCvAction's Enabled, which the start button follows
  std::string status_;           // what panel 0 shows
  bool executing_ = false;
  bool close_requested_ = false;
  bool cursor_busy_ = false;
  bool panel_enabled_ = true;
  ControlId focus_before_run_ = ControlId::kNone;
};

}  // namespace velmora::form
