// velmora: the program a user starts. One copy at a time shows the window until it is closed.
//
//   velmora [FILE]    FILE, when given, names the dictionary, as a drop of it on the window does
//
// Exit status: 0 once the window has been closed (also after an error at start-up was shown), 255
// (-1) at once, with nothing shown, when another copy of the program is running, 2 once the error
// box has said that VELMORA_SCANS names a scan level this processor cannot run (scan_level.h).
// SIGINT, SIGTERM, SIGHUP and SIGQUIT remove a run's temporary files and end the program as the
// signal would.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/io/run_signals.h"
#include "engine/simd/scan_level.h"
#include "form/error_text.h"
#include "form/form_texts.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_host_text.h"
#include "ui/qt_translations.h"
#include "ui/single_instance.h"
#include "ui/velmora_form.h"

namespace {

constexpr int kExitOtherCopyRuns = -1;
constexpr int kExitNoSuchScanLevel = 2;  // as velmora-cli's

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
  // Inside a catch: the error box for the exception being handled.
  auto show_error = [&dialogs] {
    std::string text =
        velmora::form::DescribeException(std::current_exception(), velmora::ui::QtHostText());
    dialogs.ShowError(nullptr, QString::fromStdString(text));
  };
  try {
    velmora::SetScanLevel(std::getenv("VELMORA_SCANS"));
  } catch (const velmora::ScanLevelError&) {
    show_error();
    return kExitNoSuchScanLevel;
  }
  try {
    velmora::ui::TVelmoraForm VelmoraForm(dialogs);
    VelmoraForm.show();
    // The arguments left once Qt has taken its own (-platform, -style, ...).
    VelmoraForm.OpenFiles(QApplication::arguments().mid(1));
    QApplication::exec();
  } catch (...) {
    show_error();
  }
  return 0;
}
