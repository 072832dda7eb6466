/*
 * Checks that InstallQtTranslations makes Qt's own texts follow the given locale only while the
 * returned translator lives, and that it returns null for a locale that has no Qt translation
 * file.
 */
#include "ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace velmora::ui {
namespace {

QString CancelButtonText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

TEST(QtTranslations, QtsOwnTextsFollowTheLocaleWhileInstalled) {
  {
    std::unique_ptr<QTranslator> japanese =
        InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr) << "is qt6-translations-l10n installed?";
    EXPECT_EQ(CancelButtonText(), QStringLiteral("キャンセル"));
  }
  // The translator was destroyed at the end of the block above, so the text is back to its
  // untranslated source.
  EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
  EXPECT_EQ(InstallQtTranslations(QLocale(QLocale::Swahili, QLocale::Kenya)), nullptr);
}

}  // namespace
}  // namespace velmora::ui
