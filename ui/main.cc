// velmora: the program a user starts. One copy at a time shows the window until it is closed.
//
//   velmora [FILE]    FILE, when given, names the dictionary, as a drop of it on the window does
//
// Exit status: 0 once the window has been closed (also after an error at start-up was shown), 255
// (-1) at once, with nothing shown, when another copy of the program is running. SIGINT, SIGTERM,
// SIGHUP and SIGQUIT remove a run's temporary files and end the program as the signal would.
#include <QApplication>
#include <QIcon>
#include <exception>
#include <string>

#include "engine/io/run_signals.h"
#include "form/error_text.h"
#include "form/form_texts.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_host_text.h"
#include "ui/qt_translations.h"
#include "ui/single_instance.h"
#include "ui/velmora_form.h"

namespace {

constexpr int kExitOtherCopyRuns = -1;

QIcon ApplicationIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/velmora-16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/icons/velmora-32.png"), QSize(32, 32));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  velmora::ui::SingleInstanceLock lock(velmora::ui::SingleInstanceLockPath());
  if (lock.OtherCopyRuns()) return kExitOtherCopyRuns;
  velmora::EndRunsCleanlyOnSignals();

  QApplication application(argc, argv);
  // The name, not a display name: Qt appends a display name to every window title on X11, and the
  // window's caption is its own. Desktops show "Velmora" from the window class and velmora.desktop.
  QApplication::setApplicationName(QString::fromUtf8(velmora::form::kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
  QApplication::setWindowIcon(ApplicationIcon());
  std::unique_ptr<QTranslator> translations = velmora::ui::InstallQtTranslations(QLocale());

  velmora::ui::QtDialogs dialogs;
  try {
    velmora::ui::TVelmoraForm VelmoraForm(dialogs);
    VelmoraForm.show();
    // The arguments left once Qt has taken its own (-platform, -style, ...).
    VelmoraForm.OpenFiles(QApplication::arguments().mid(1));
    QApplication::exec();
  } catch (...) {
    std::string text =
        velmora::form::DescribeException(std::current_exception(), velmora::ui::QtHostText());
    dialogs.ShowError(nullptr, QString::fromStdString(text));
  }
  return 0;
}
