// FormDialogs: the modal dialogs the main window opens, behind one small interface.
//
// The window asks for a dictionary file, shows a run's closing message and shows errors only
// through this interface. The program passes QtDialogs (qt_dialogs.h); tests pass a fake that
// answers at once, so no modal loop ever waits for a user that is not there.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace velmora::ui {

// How the file dialog is prepared before each use.
struct OpenDialogSettings {
  QString title;
  QString filter;          // "Description (patterns)"
  QString default_suffix;  // given to a name typed without an extension
  QString file_name;       // the name the dialog starts with
};

class FormDialogs {
 public:
  virtual ~FormDialogs() = default;

  // The full path the user confirmed, or nothing when the dialog was cancelled. The file need not
  // exist.
  virtual std::optional<QString> ChooseFile(QWidget* parent,
                                            const OpenDialogSettings& settings) = 0;

  // A message with one OK button and no icon, modal to the application; returns once acknowledged.
  virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text) = 0;

  // The error box: the application's name as its title, the error icon, one OK button.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

}  // namespace velmora::ui
