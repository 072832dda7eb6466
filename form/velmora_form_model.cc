#include "form/velmora_form_model.h"

#include "form/error_text.h"
#include "form/form_texts.h"

namespace velmora::form {

FormModel::FormModel(FormView& view, const HostText& text, FileSystem& fs)
    : view_(view), text_(text), converter_(fs) {}

template <class Body>
void FormModel::Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    ShowError(std::current_exception());
  }
}

void FormModel::ShowError(std::exception_ptr error) {
  try {
    view_.ShowError(DescribeException(error, text_));
  } catch (...) {
    // An error box that cannot be shown leaves nothing else to tell the user with.
  }
}

// The run in progress, if any, has read its paths already.
void FormModel::FilesDropped(const std::vector<std::string>& paths) noexcept {
  Guarded([&] {
    if (paths.size() == 1 && !paths.front().empty()) TakeDictionary(paths.front());
  });
}

void FormModel::RefSrcBtnClick() noexcept {
  Guarded([&] {
    if (std::optional<std::string> chosen = view_.ChooseFile(kOpenDialog)) TakeDictionary(*chosen);
  });
}

// A newly named dictionary gets an output name proposed, and the last run's outcome gives way to
// the guidance texts again. During a run, Finished is the run's to set at its end.
void FormModel::TakeDictionary(const std::string& path) {
  view_.SetText(ControlId::kSourceEdit, path);
  view_.SetText(ControlId::kResultEdit, ProposeOutputPath(path, kFieldPaths));
  if (!executing_) converter_.Finished = false;
}

// Decided by the caption alone: boxes ticked by hand do not change what the button does next.
void FormModel::AllChkButtonClick() noexcept {
  Guarded([&] {
    bool check = view_.Text(ControlId::kAllChkButton) == kCheckAllCaption;
    for (ControlId box : OptionBoxes()) view_.SetChecked(box, check);
    view_.SetText(ControlId::kAllChkButton, check ? kClearAllCaption : kCheckAllCaption);
  });
}

void FormModel::ExeCvActionUpdate() noexcept {
  if (executing_) return;
  Guarded([&] {
    std::string source = view_.Text(ControlId::kSourceEdit);
    std::string result = view_.Text(ControlId::kResultEdit);
    SetActionEnabled(!Busy() && text_.IsExistingFile(source) && !result.empty());
    if (Finished()) return;
    if (source.empty()) {
      SetStatus(kGuideSource);
    } else if (result.empty()) {
      SetStatus(kGuideResult);
    } else if (!Busy()) {
      SetStatus(kGuideStart);
    }
  });
}

// A failed run has already put the window back to idle; it leaves no outcome for the status bar
// to keep, so the guidance texts return before its error box comes up.
void FormModel::ExeCvActionExecute() noexcept {
  if (executing_ || !action_enabled_) return;
  std::optional<RunRequest> request;
  Guarded([&] { request = Request(); });
  if (!request) return;
  executing_ = true;
  std::exception_ptr failure;
  try {
    view_.ExecuteRun(converter_, *request, *this);
  } catch (...) {
    failure = std::current_exception();
  }
  executing_ = false;
  if (failure) {
    converter_.Finished = false;
    ExeCvActionUpdate();
    ShowError(failure);
  }
  if (close_requested_) Guarded([&] { view_.Close(); });
}

bool FormModel::CloseQuery() noexcept {
  if (!executing_) return true;
  close_requested_ = true;
  return false;
}

ControlId FormModel::EnterTarget(ControlId control) {
  return Control(control == ControlId::kNone ? ControlId::kSourceEdit : control).kind ==
                 ControlKind::kTButton
             ? control
             : ControlId::kStartButton;
}

std::optional<RunRequest> FormModel::Request() {
  RunRequest request;
  for (auto [field, path] : {std::pair{ControlId::kSourceEdit, &request.source},
                             std::pair{ControlId::kResultEdit, &request.result}}) {
    std::string text = view_.Text(field);
    std::optional<std::string> bytes = text_.PathBytes(text);
    if (!bytes) {
      std::string message(kUnfitName);
      // No name Windows takes holds a '"' or a control character: the quotes alone mark it off.
      message.replace(message.find("%s"), 2, "\"" + text + "\"");
      view_.ShowError(message);
      return std::nullopt;
    }
    *path = std::move(*bytes);
  }
  for (int option = 0; option < kRemovalOptionCount; ++option) {
    auto removal = static_cast<RemovalOption>(option);
    request.options.Check(removal, view_.Checked(OptionBox(removal)));
  }
  return request;
}

void FormModel::SetStatus(std::string_view text) {
  if (status_ == text) return;
  status_ = text;
  view_.SetText(ControlId::kStatusPanel0, text);
}

void FormModel::SetActionEnabled(bool enabled) {
  if (action_enabled_ == enabled) return;
  action_enabled_ = enabled;
  view_.SetEnabled(ControlId::kStartButton, enabled);
}

// A failed run may say "default" twice; the cursor is set back only once.
void FormModel::ShowBusyCursor(bool busy) {
  if (busy == cursor_busy_) return;
  cursor_busy_ = busy;
  view_.ShowBusyCursor(busy);
}

// Locking the panel takes the focus from the control that has it; unlocking gives it back.
void FormModel::EnableOperatingPanel(bool enabled) {
  bool was_locked = !panel_enabled_;
  if (!enabled && !was_locked) focus_before_run_ = view_.FocusedControl();
  panel_enabled_ = enabled;
  view_.SetEnabled(ControlId::kOpePanel, enabled);
  if (enabled && was_locked && focus_before_run_ != ControlId::kNone) {
    view_.Focus(focus_before_run_);
  }
}

void FormModel::SetStatusText(std::string_view cp932_text) {
  SetStatus(text_.FromCp932(cp932_text));
}

void FormModel::SetProgress(int percent) { view_.SetProgress(percent); }

void FormModel::ProcessPendingEvents() { view_.ProcessPendingEvents(); }

void FormModel::Pause(int milliseconds) { view_.Pause(milliseconds); }

void FormModel::ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) {
  view_.ShowMessage(text_.FromCp932(cp932_caption), text_.FromCp932(cp932_text));
}

}  // namespace velmora::form
