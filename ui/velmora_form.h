// TVelmoraForm: the program's one window on Qt 6 Widgets, where a dictionary conversion is set up
// and started.
//
// The window is drawing and Qt's events over the form model (form/velmora_form_model.h), which
// holds every rule: what the fields, the buttons and a drop do, the start button's state and the
// guidance text at idle, the run and what it shows. The controls are built from the control
// table (form/form_controls.h), each carrying its name as its object name; the form is the
// model's view (velmora_form_view.cc). The run happens synchronously inside the press of the
// start button and handles queued events at its own cadence. Whenever the event loop is about to
// wait, the model brings the start button and the guidance text up to date.
//
//   QtDialogs dialogs;
//   TVelmoraForm VelmoraForm(dialogs);
//   VelmoraForm.show();
//   QApplication::exec();
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "form/form_view.h"
#include "form/velmora_form_model.h"
#include "ui/form_dialogs.h"
#include "ui/qt_host_text.h"

class QAction;
class QUrl;

namespace velmora::ui {

class TVelmoraForm : public QWidget, private form::FormView {
  Q_OBJECT

 public:
  // dialogs must outlive the form.
  explicit TVelmoraForm(FormDialogs& dialogs, QWidget* parent = nullptr);

  bool Busy() const { return model_.Busy(); }
  bool Finished() const { return model_.Finished(); }
  int32_t LineCount() const { return model_.LineCount(); }

  // The files named when the program was started (velmora FILE, or a file manager's "Open with"),
  // taken as a drop of them: exactly one names the dictionary. Relative paths are taken from the
  // current folder.
  void OpenFiles(const QStringList& paths);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildControl(const form::ControlRow& control, QWidget* parent);
  void SetTabOrder();
  void FormCreate();
  void FormShow();
  void DropFiles(const QList<QUrl>& urls);
  template <class W = QWidget>
  W* Widget(form::ControlId id) const {
    return static_cast<W*>(controls_[static_cast<int>(id)]);
  }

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
  std::optional<std::string> ChooseFile(const form::OpenDialogSettings& settings) override;
  void ShowMessage(std::string_view caption, std::string_view text) override;
  void ShowError(std::string_view text) override;

  FormDialogs& dialogs_;
  QtHostText host_text_;
  form::FormModel model_{*this, host_text_};
  // Every control, indexed by form::ControlId; the form itself at kVelmoraForm.
  std::array<QWidget*, form::kControlCount> controls_{};
  // The start action: the button keeps its own caption and follows the action's enabled state.
  QAction* ExeCvAction = nullptr;
};

}  // namespace velmora::ui
