#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/files.h"

namespace velmora::ui {
namespace {

using velmora::testing::TempDir;
using velmora::testing::WriteFile;

// The names the dialog offers for choosing (listed and enabled) in folder.
QStringList OfferedNames(QFileDialog& dialog, const QString& folder) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (model == nullptr) return {};
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  dialog.setDirectory(folder);
  dialog.show();
  // The model may first report the folder the dialog opened in; only the report of `folder` says
  // that its names are all there.
  QString wanted = QFileInfo(folder).canonicalFilePath();
  auto folder_loaded = [&] {
    for (const QList<QVariant>& report : loaded) {
      if (QFileInfo(report.at(0).toString()).canonicalFilePath() == wanted) return true;
    }
    return false;
  };
  while (!folder_loaded()) {
    if (!loaded.wait(5000)) return {};
  }
  QStringList names;
  QModelIndex root = model->index(folder);
  for (int row = 0; row < model->rowCount(root); ++row) {
    QModelIndex item = model->index(row, 0, root);
    if (model->flags(item) & Qt::ItemIsEnabled) names << item.data().toString();
  }
  names.sort();
  return names;
}

TEST(OpenDialog, TxtPatternMatchesWithoutRegardToCase) {
  TempDir dir;
  for (const char* name : {"lower.txt", "UPPER.TXT", "Mixed.Txt", "other.dat", "txt"}) {
    WriteFile(dir.File(name), "x");
  }
  std::unique_ptr<QFileDialog> dialog =
      MakeOpenDialog(nullptr, {"辞書を選択", "Korynファイル (*.TXT)", "TXT", "*.TXT"});
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("辞書を選択"));
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("TXT"));
  EXPECT_EQ(OfferedNames(*dialog, QString::fromStdString(dir.path())),
            QStringList({"Mixed.Txt", "UPPER.TXT", "lower.txt"}));
}

}  // namespace
}  // namespace velmora::ui
