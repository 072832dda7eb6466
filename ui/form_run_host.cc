// The RunHost side of TVelmoraForm: how a conversion run drives the window.
//
// Paths go to the engine as the host's file-name bytes, texts come back as code page 932 and are
// decoded for display. Handling queued events never waits and never runs the idle-time update
// (processEvents does not announce aboutToBlock), so the window repaints and takes drops during a
// run while its operating panel stays locked.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QThread>

#include "ui/cp932_text.h"
#include "ui/velmora_form.h"

namespace velmora::ui {

std::string TVelmoraForm::HostPath(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

RunRequest TVelmoraForm::Request() const {
  RunRequest request{HostPath(SourceEdit->text()), HostPath(ResultEdit->text())};
  for (int option = 0; option < kRemovalOptionCount; ++option) {
    request.options.Check(static_cast<RemovalOption>(option), OptionBoxes[option]->isChecked());
  }
  return request;
}

// A failed run may say "default" twice; the override cursor is a stack, so only what was pushed is
// popped.
void TVelmoraForm::ShowBusyCursor(bool busy) {
  if (busy == cursor_busy_) return;
  cursor_busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

// Locking the panel takes the focus from the control that has it; unlocking gives it back.
void TVelmoraForm::EnableOperatingPanel(bool enabled) {
  if (!enabled && OpePanel->isEnabled()) focus_before_run_ = focusWidget();
  OpePanel->setEnabled(enabled);
  if (enabled && focus_before_run_) focus_before_run_->setFocus(Qt::OtherFocusReason);
}

void TVelmoraForm::SetStatusText(std::string_view cp932_text) {
  SetStatusPanelText(DecodeCp932(cp932_text));
}

void TVelmoraForm::SetProgress(int percent) { ProgressBar->setValue(percent); }

void TVelmoraForm::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void TVelmoraForm::Pause(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TVelmoraForm::ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) {
  dialogs_.ShowMessage(this, DecodeCp932(cp932_caption), DecodeCp932(cp932_text));
}

}  // namespace velmora::ui
