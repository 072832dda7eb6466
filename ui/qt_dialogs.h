// QtDialogs: the window's dialogs as Qt shows them.
//
// The file dialog is Qt's own rather than the desktop's: only Qt's matches name patterns without
// regard to case, so "*.TXT" lists dict.txt as well as DICT.TXT.
#pragma once

#include <QFileDialog>
#include <memory>

#include "ui/form_dialogs.h"

namespace velmora::ui {

class QtDialogs final : public FormDialogs {
 public:
  std::optional<QString> ChooseFile(QWidget* parent, const OpenDialogSettings& settings) override;
  void ShowMessage(QWidget* parent, const QString& caption, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
};

// The file dialog ChooseFile runs, prepared and not yet shown.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const OpenDialogSettings& settings);

}  // namespace velmora::ui
