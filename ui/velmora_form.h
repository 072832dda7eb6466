// TVelmoraForm: the program's one window, where a dictionary conversion is set up and started.
//
// The user names the dictionary (typing it, with the browse button, or by dropping one file or
// folder on the window), accepts or edits the proposed output name, ticks removal options and
// presses the start button. The conversion then runs synchronously inside that press and drives the
// window through the form's RunHost side (form_run_host.cc): phase text and progress bar in the
// status bar, busy cursor, the operating panel locked, queued events handled at the run's own
// cadence, and the closing message. Whenever the event loop is about to wait, the start button's
// state and the guidance text in the status bar are brought up to date (ExeCvActionUpdate).
//
// Enter presses the focused push button; from any other control it presses the start button, the
// window's default. A run leaves the focus where it found it.
//
// The run's state (DicLines, LogLines, Busy, Finished, the counters) lives in the form's
// Converter from run to run. Every control carries its name as its object name. Every handler
// catches what escapes it and shows it in the error box, so no exception crosses Qt's event loop.
//
//   QtDialogs dialogs;
//   TVelmoraForm VelmoraForm(dialogs);
//   VelmoraForm.show();
//   QApplication::exec();
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "ui/form_dialogs.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QUrl;

namespace velmora::ui {

class TVelmoraForm : public QWidget, private RunHost {
  Q_OBJECT

 public:
  // dialogs must outlive the form.
  explicit TVelmoraForm(FormDialogs& dialogs, QWidget* parent = nullptr);

  bool Busy() const { return converter_.Busy; }
  bool Finished() const { return converter_.Finished; }
  int32_t LineCount() const { return converter_.LineCount; }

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
  // Building the window.
  void BuildControls();
  void BuildOptionGroup();
  void SetTabOrder();
  void FormCreate();
  template <class Sender, class Signal>
  void BindHandler(Sender* sender, Signal signal, void (TVelmoraForm::*handler)());

  // Handlers.
  void FormShow();
  void DropFiles(const QList<QUrl>& urls);
  void RefSrcBtnClick();
  void AllChkButtonClick();
  void ExeCvActionUpdate();
  void ExeCvActionExecute();

  // Runs body; what escapes it is shown in the error box.
  template <class Body>
  void Guarded(Body&& body) noexcept;
  void TakeDictionary(const QString& path);
  void SetStatusPanelText(const QString& text);

  // The RunHost side, in form_run_host.cc.
  static std::string HostPath(const QString& text);  // the file-name bytes the engine opens
  // What the run is asked to do: the two paths as typed and the options as ticked.
  RunRequest Request() const;
  void ShowBusyCursor(bool busy) override;
  void EnableOperatingPanel(bool enabled) override;
  void SetStatusText(std::string_view cp932_text) override;
  void SetProgress(int percent) override;
  void ProcessPendingEvents() override;
  void Pause(int milliseconds) override;
  void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) override;

  FormDialogs& dialogs_;
  Converter converter_;
  bool executing_ = false;        // inside a run, its closing message included
  bool close_requested_ = false;  // the window was closed during a run: close it after the run
  bool cursor_busy_ = false;      // the wait cursor is ours to restore
  QPointer<QWidget> focus_before_run_;  // gets the focus back when the run unlocks the panel

  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel0 = nullptr;  // panel 0 of the status bar: guidance, phase and outcome text
  QProgressBar* ProgressBar = nullptr;
  QWidget* OpePanel = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* SourceEdit = nullptr;
  QPushButton* RefSrcBtn = nullptr;
  QLineEdit* ResultEdit = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* StartButton = nullptr;
  // DelYomiCheckBox ... DelExplCheckBox, indexed by the option each one selects.
  std::array<QCheckBox*, kRemovalOptionCount> OptionBoxes{};
  QPushButton* AllChkButton = nullptr;
  QAction* ExeCvAction = nullptr;
};

}  // namespace velmora::ui
