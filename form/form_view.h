// FormView: what the form model (velmora_form_model.h) asks of the window it drives.
//
// Each window implements it on its toolkit's controls, named by the control table's ids
// (form_controls.h): Qt's widgets in ui/, Windows' own controls in win/; the model's tests
// implement it with plain fields. Texts are UTF-8. Every call comes on the window's thread. A
// window starts with its controls as the table has them, the start button disabled and panel 0
// empty; the model tells it every change from there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "engine/run/run_request.h"
#include "form/form_controls.h"
#include "form/form_texts.h"

namespace velmora::form {

class FormView {
 public:
  virtual ~FormView() = default;

  // The text of an edit field, or the caption of a button.
  virtual std::string Text(ControlId control) const = 0;
  // Sets an edit field's text, a button's caption, or the text of the status bar's panel 0.
  virtual void SetText(ControlId control, std::string_view text) = 0;
  virtual bool Checked(ControlId box) const = 0;
  virtual void SetChecked(ControlId box, bool checked) = 0;
  // The start button, which follows the start action's state, or the operating panel, whose
  // controls all follow it (a control disabled by itself stays so once the panel is enabled).
  virtual void SetEnabled(ControlId control, bool enabled) = 0;
  virtual void SetProgress(int percent) = 0;  // 0 .. 100
  virtual void ShowBusyCursor(bool busy) = 0;
  // The control of the form that has the keyboard focus, or kNone.
  virtual ControlId FocusedControl() const = 0;
  virtual void Focus(ControlId control) = 0;
  virtual void Close() = 0;

  // Handles what waits in the event queue, without waiting for more and without the idle-time
  // update (ExeCvActionUpdate).
  virtual void ProcessPendingEvents() = 0;
  virtual void Pause(int milliseconds) = 0;
  // Performs one run and returns when it is over, its closing message included; host is the
  // window's side of the run, whose calls must come on the window's thread. A window that keeps
  // its event loop going during the run (Win32) runs it on a second thread.
  virtual void ExecuteRun(Converter& converter, const RunRequest& request, RunHost& host) {
    converter.Execute(request, host);
  }

  // The open dialog: the full path the user confirmed, or nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(const OpenDialogSettings& settings) = 0;
  // A message with one OK button and no icon, modal to the window; returns once acknowledged.
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;
  // The error box: kApplicationTitle as its title, the error icon, one OK button.
  virtual void ShowError(std::string_view text) = 0;
};

}  // namespace velmora::form
