// The view side of TVelmoraForm: what the form model shows and asks, on Qt's widgets.
//
// Handling queued events never waits and never runs the idle-time update (processEvents does not
// announce aboutToBlock), so the window repaints and takes drops during a run while its operating
// panel stays locked. Qt's override cursor is a stack; the model pushes and pops it in pairs.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QThread>

#include "ui/velmora_form.h"

namespace velmora::ui {

using form::ControlId;

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string TVelmoraForm::Text(ControlId control) const {
  QWidget* widget = Widget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
  return {};
}

void TVelmoraForm::SetText(ControlId control, std::string_view text) {
  QString shown = FromUtf8(text);
  QWidget* widget = Widget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(shown);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(shown);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(shown);
  }
}

bool TVelmoraForm::Checked(ControlId box) const { return Widget<QCheckBox>(box)->isChecked(); }

void TVelmoraForm::SetChecked(ControlId box, bool checked) {
  Widget<QCheckBox>(box)->setChecked(checked);
}

void TVelmoraForm::SetEnabled(ControlId control, bool enabled) {
  if (control == ControlId::kStartButton) {
    ExeCvAction->setEnabled(enabled);
  } else {
    Widget(control)->setEnabled(enabled);
  }
}

void TVelmoraForm::SetProgress(int percent) {
  Widget<QProgressBar>(ControlId::kProgressBar)->setValue(percent);
}

void TVelmoraForm::ShowBusyCursor(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

ControlId TVelmoraForm::FocusedControl() const {
  QWidget* focused = focusWidget();
  for (int id = 0; id < form::kControlCount; ++id) {
    if (id != static_cast<int>(ControlId::kVelmoraForm) && controls_[id] == focused) {
      return static_cast<ControlId>(id);
    }
  }
  return ControlId::kNone;
}

void TVelmoraForm::Focus(ControlId control) { Widget(control)->setFocus(Qt::OtherFocusReason); }

void TVelmoraForm::Close() { close(); }

void TVelmoraForm::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void TVelmoraForm::Pause(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

std::optional<std::string> TVelmoraForm::ChooseFile(const form::OpenDialogSettings& settings) {
  std::optional<QString> chosen = dialogs_.ChooseFile(
      this, {FromUtf8(settings.title), FromUtf8(settings.filter_name),
             FromUtf8(settings.default_extension), FromUtf8(settings.file_name)});
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}

void TVelmoraForm::ShowMessage(std::string_view caption, std::string_view text) {
  dialogs_.ShowMessage(this, FromUtf8(caption), FromUtf8(text));
}

void TVelmoraForm::ShowError(std::string_view text) { dialogs_.ShowError(this, FromUtf8(text)); }

}  // namespace velmora::ui
