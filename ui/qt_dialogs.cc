/*
 * Shows the window's dialogs with Qt. MakeOpenDialog builds the file dialog and ChooseFile runs it
 * modally, while the message and error boxes share ShowBox and differ only in icon and caption.
 */
#include "ui/qt_dialogs.h"

#include <QMessageBox>
#include <QStringList>

#include "form/form_texts.h"

namespace velmora::ui {
namespace {

// Plain text, so that a path holding '<' is never taken for markup.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const OpenDialogSettings& settings) {
  auto dialog = std::make_unique<QFileDialog>(parent, settings.title);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile lets the user confirm a name that does not exist yet, as ChooseFile's contract allows.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(settings.filter);
  dialog->setDefaultSuffix(settings.default_suffix);
  dialog->selectFile(settings.file_name);
  return dialog;
}

std::optional<QString> QtDialogs::ChooseFile(QWidget* parent, const OpenDialogSettings& settings) {
  std::unique_ptr<QFileDialog> dialog = MakeOpenDialog(parent, settings);
  // A rejected or closed dialog returns nothing, the same as a cancel.
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = dialog->selectedFiles();
  // An accepted dialog with no selection also counts as cancelled; otherwise only the first chosen
  // path is returned.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front();
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
  ShowBox(parent, QMessageBox::NoIcon, caption, text);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::Critical, QString::fromUtf8(form::kApplicationTitle), text);
}

}  // namespace velmora::ui
