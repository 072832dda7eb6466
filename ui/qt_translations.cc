/*
 * Loads Qt's own qtbase catalogue for a locale from Qt's translations folder and installs it into
 * the application.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace velmora::ui {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get())) {
    // A failed load or install destroys the translator here, as the unique_ptr goes out of scope.
    return nullptr;
  }
  return translator;
}

}  // namespace velmora::ui
