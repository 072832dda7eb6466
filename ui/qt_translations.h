// Qt's own texts in the user's language: the buttons of message boxes, the file dialog.
//
// The window's texts are its own; what Qt draws around them (OK, キャンセル, the file dialog's
// labels) comes from Qt's translation catalogues, installed on Debian by qt6-translations-l10n.
// GUI thread only, after the QApplication exists.
//
//   std::unique_ptr<QTranslator> translations = InstallQtTranslations(QLocale());
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace velmora::ui {

// Installs Qt's catalogue for locale's languages and returns it; it stays in force until the
// translator is destroyed. Nothing, and English texts, when no catalogue fits.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale);

}  // namespace velmora::ui
