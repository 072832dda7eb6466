/*
 * Drives the real window through Qt events with the dialogs faked. It checks the control table's
 * layout, the fonts and the tab order, the start button and guidance text after idle, drops and
 * start-up files, the browse dialog, the check-all button and whole conversion runs. FormTest
 * builds and shows a fresh form over a temporary folder for each test. FakeDialogs records every
 * dialog and can run a callback while the run's message or error box would be up, which is how the
 * tests look at the window in the middle of a run. Anything the model refreshes only when the loop
 * waits must be checked after Idle().
 */
#include "ui/velmora_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/text/texts.h"
#include "tests/support/files.h"
#include "ui/cp932_text.h"

// Readable failure messages for Qt's strings.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::ui {
namespace {

using velmora::testing::Cp932;
using velmora::testing::FileExists;
using velmora::testing::ReadFile;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;

// The option boxes in bit order: bit k of a mask in CheckAllButtonDecidesByItsCaptionAlone stands
// for kOptionBoxNames[k].
const char* const kOptionBoxNames[] = {"DelYomiCheckBox",   "DelProCheckBox",   "DelMimiCheckBox",
                                       "DelBunCheckBox",    "DelHenkaCheckBox", "DelLvlCheckBox",
                                       "DelHosokuCheckBox", "DelExplCheckBox"};
// The three idle guidance texts, shown in turn for a missing source, a missing output, and both
// named.
const QString kGuideSource = QStringLiteral("Korynの辞書データ(テキスト)を指定してください");
const QString kGuideResult = QStringLiteral("出力ファイル名を指定してください");
const QString kGuideStart = QStringLiteral("オプションを指定し、開始ボタンを押してください");

// Answers the window's dialogs at once and keeps what it was asked.
class FakeDialogs : public FormDialogs {
 public:
  // One recorded dialog; errors get the fixed caption Velmora because ShowError is given none.
  struct Box {
    QWidget* parent;
    QString caption;
    QString text;
  };

  // The answer given to every file dialog; an empty optional stands for a cancelled dialog.
  std::optional<QString> file_answer;
  std::vector<OpenDialogSettings> file_requests;
  std::vector<Box> messages;
  std::vector<Box> errors;
  std::function<void()> inside_message;  // runs while the run's message box would be up
  std::function<void()> inside_error;    // runs while the error box would be up

  std::optional<QString> ChooseFile(QWidget*, const OpenDialogSettings& settings) override {
    file_requests.push_back(settings);
    return file_answer;
  }
  void ShowMessage(QWidget* parent, const QString& caption, const QString& text) override {
    messages.push_back({parent, caption, text});
    if (inside_message) inside_message();
  }
  void ShowError(QWidget* parent, const QString& text) override {
    errors.push_back({parent, QStringLiteral("Velmora"), text});
    if (inside_error) inside_error();
  }
};

class FormTest : public ::testing::Test {
 protected:
  // The form must be shown, because the idle refresh runs only while it is visible and the
  // progress bar is placed on show.
  void SetUp() override {
    form_ = std::make_unique<TVelmoraForm>(dialogs_);
    form_->show();
  }

  template <class W = QWidget>
  W* Child(const char* name) const {
    // Controls are found by the object name taken from the control table; a missing one fails the
    // test and returns null.
    W* child = form_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QLineEdit* Source() const { return Child<QLineEdit>("SourceEdit"); }
  QLineEdit* Result() const { return Child<QLineEdit>("ResultEdit"); }
  QPushButton* Start() const { return Child<QPushButton>("StartButton"); }
  QString StatusText() const { return Child<QLabel>("StatusPanel0")->text(); }

  // Lets the event loop wait once, which is when the window brings its start button and
  // guidance text up to date.
  static void Idle() {
    QEventLoop loop;
    // The 5 ms timer ends a nested loop that has to wait at least once first, so aboutToBlock
    // fires before Idle returns.
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Test paths are UTF-8, and the fields hold the same text as a QString.
  static QString Native(const std::string& path) { return QString::fromStdString(path); }

  void DropUrls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the model has handled the drop by the time DropUrls
    // returns.
    QCoreApplication::sendEvent(form_.get(), &enter);
    QDropEvent drop(QPointF(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &drop);
  }

  // A small dictionary: three entries and one line that is no entry.
  std::string MakeDictionary(const std::string& name) {
    std::string path = dir_.File(name);
    // Written in CP932 with CRLF line ends. The line that is no entry is what a run later reports
    // removing, and it makes LineCount 4 against 3 entries.
    WriteFile(path,
              Cp932("■zebra : シマウマ\r\nnot an entry\r\n■apple : りんご\r\n■Cat : ねこ\r\n"));
    return path;
  }

  // Names a dictionary that exists and an output, makes the window the active one (keys go to it)
  // and lets the start button follow.
  void ReadyToRun() {
    Source()->setText(Native(MakeDictionary("dict.txt")));
    Result()->setText("out.txt");
    // The window has to be active so that QTest key clicks reach it.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The start button follows the fields only once the loop has waited.
    Idle();
    ASSERT_TRUE(Start()->isEnabled());
  }

  TempDir dir_;
  FakeDialogs dialogs_;
  std::unique_ptr<TVelmoraForm> form_;
};

QString CaptionOf(QWidget* widget) {
  // Each kind keeps its caption in a different property; push buttons and check boxes share
  // QAbstractButton, and kinds without a caption give an empty string.
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

TEST_F(FormTest, ControlsHaveTheirNamesPlacesAndCaptions) {
  struct Row {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption;
  };
  // Geometry is relative to the parent. ProgressBar's (252, 2, 159, 17) comes from FormShow's
  // placement inside StatusBar1, not from the table.
  const Row rows[] = {
      {"StatusBar1", "VelmoraForm", {0, 291, 412, 19}, ""},
      {"StatusPanel0", "StatusBar1", {0, 0, 250, 19}, ""},
      {"ProgressBar", "StatusBar1", {252, 2, 159, 17}, ""},
      {"OpePanel", "VelmoraForm", {0, 0, 412, 291}, ""},
      {"Label1", "OpePanel", {16, 18, 30, 15}, "辞書"},
      {"Label2", "OpePanel", {16, 52, 30, 15}, "出力"},
      {"SourceEdit", "OpePanel", {56, 14, 300, 23}, ""},
      {"RefSrcBtn", "OpePanel", {359, 13, 45, 25}, "参照"},
      {"ResultEdit", "OpePanel", {56, 48, 300, 23}, ""},
      {"GroupBox1", "OpePanel", {40, 84, 253, 197}, "不要部分削除オプション"},
      {"StartButton", "OpePanel", {308, 232, 90, 49}, "開始"},
      {"DelYomiCheckBox", "GroupBox1", {16, 24, 145, 17}, "漢字の読み仮名"},
      {"DelProCheckBox", "GroupBox1", {16, 51, 81, 17}, "【発音】"},
      {"DelMimiCheckBox", "GroupBox1", {130, 50, 57, 17}, "【＠】"},
      {"DelLvlCheckBox", "GroupBox1", {16, 99, 185, 17}, "【レベル】、【大学入試】"},
      {"DelExplCheckBox", "GroupBox1", {130, 126, 65, 17}, "文例"},
      {"DelHosokuCheckBox", "GroupBox1", {16, 126, 97, 17}, "補足説明"},
      {"AllChkButton", "GroupBox1", {150, 162, 91, 25}, "全てチェック"},
      {"DelBunCheckBox", "GroupBox1", {16, 74, 81, 17}, "【分節】"},
      {"DelHenkaCheckBox", "GroupBox1", {130, 74, 81, 17}, "【変化】"},
  };
  for (const Row& row : rows) {
    QWidget* widget = Child(row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.parent)) << row.name;
    EXPECT_EQ(widget->geometry(), row.geometry) << row.name;
    EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(row.caption)) << row.name;
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      EXPECT_FALSE(box->isChecked()) << row.name;
    }
  }
  // The window is the client size, and an equal minimum and maximum show that setFixedSize took
  // effect.
  EXPECT_EQ(form_->size(), QSize(412, 310));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Velmora  v0.80"));
  EXPECT_TRUE(Source()->text().isEmpty());
  EXPECT_TRUE(Result()->text().isEmpty());
  EXPECT_FALSE(Child<QProgressBar>("ProgressBar")->isTextVisible());
}

TEST_F(FormTest, FontsAskForTheGothicFaceFirstAndFallBackToAnInstalledOne) {
  QFont face = form_->font();
  ASSERT_FALSE(face.families().isEmpty());
  EXPECT_EQ(face.families().front(), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(face.pixelSize(), 15);
  EXPECT_EQ(Source()->font(), face);  // the controls inherit it
  // QFontInfo reports the face Qt actually chose, which must be one of the listed families; the
  // fallback list therefore has to cover what is installed.
  QString resolved = QFontInfo(face).family();
  EXPECT_TRUE(face.families().contains(resolved)) << resolved.toStdString();

  QFont start = Start()->font();
  EXPECT_EQ(start.families().front(), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(start.pixelSize(), 16);
  EXPECT_TRUE(start.bold());

  QFont status = Child<QLabel>("StatusPanel0")->font();
  EXPECT_EQ(status.families(), face.families());
  EXPECT_EQ(status.pixelSize(), 12);
}

// Measured with the face the panel really draws in: a text that does not fit is cut off.
TEST_F(FormTest, EveryTextOfPanel0FitsItsWidth) {
  namespace texts = velmora::texts;
  QStringList shown = {kGuideSource, kGuideResult, kGuideStart};
  // Every phase and outcome text the run can put in the panel, decoded from CP932 the way the
  // panel shows them.
  for (std::string_view text :
       {texts::kPhaseLoading, texts::kPhaseChecking, texts::kPhaseSorting, texts::kPhaseRestoring,
        texts::kPhaseReadings, texts::kPhasePronunciation, texts::kPhaseKanaPronunciation,
        texts::kPhaseSyllabification, texts::kPhaseInflections, texts::kPhaseLevelMarks,
        texts::kPhaseNotes, texts::kPhaseExamples, texts::kPhaseEmptyEntries, texts::kPhaseWriting,
        texts::kStatusDone, texts::kStatusStopped}) {
    shown << DecodeCp932(text);
  }
  auto* panel = Child<QLabel>("StatusPanel0");
  for (const QString& text : shown) {
    panel->setText(text);
    // sizeHint is the width the text needs in the panel's own font and indent.
    EXPECT_LE(panel->sizeHint().width(), panel->width()) << text.toStdString();
  }
}

TEST_F(FormTest, TabOrderRunsThroughTheOptionsAsLaidDown) {
  const QStringList expected = {"SourceEdit",      "RefSrcBtn",       "ResultEdit",
                                "DelYomiCheckBox", "DelProCheckBox",  "DelMimiCheckBox",
                                "DelLvlCheckBox",  "DelExplCheckBox", "DelHosokuCheckBox",
                                "AllChkButton",    "DelBunCheckBox",  "DelHenkaCheckBox",
                                "StartButton"};
  QStringList order;
  QWidget* widget = Source();
  do {
    // Only tab-focusable widgets count, so labels, the group box, the panels and the status bar
    // drop out of the walk.
    if (widget->focusPolicy() & Qt::TabFocus) order << widget->objectName();
    widget = widget->nextInFocusChain();
  } while (widget != Source() && order.size() <= expected.size());
  EXPECT_EQ(order, expected);
}

TEST_F(FormTest, StartButtonAndGuidanceFollowTheFieldsInTheirOrder) {
  std::string dictionary = MakeDictionary("dict.txt");
  std::string folder = dir_.path();
  struct Row {
    QString source;
    QString result;
    bool enabled;
    QString guidance;
  };
  // The guidance names the first missing field. Once both are named it shows the start text even
  // for a missing file or a folder, while start stays disabled.
  const Row rows[] = {
      {"", "", false, kGuideSource},
      {"", "out.txt", false, kGuideSource},
      {Native(dictionary), "", false, kGuideResult},
      {Native(dictionary), "out.txt", true, kGuideStart},
      {Native(dir_.File("missing.txt")), "out.txt", false, kGuideStart},
      {Native(folder), "out.txt", false, kGuideStart},
  };
  for (const Row& row : rows) {
    Source()->setText(row.source);
    Result()->setText(row.result);
    Idle();
    EXPECT_EQ(Start()->isEnabled(), row.enabled)
        << row.source.toStdString() << " | " << row.result.toStdString();
    EXPECT_EQ(StatusText(), row.guidance)
        << row.source.toStdString() << " | " << row.result.toStdString();
  }
}

TEST_F(FormTest, DropOfExactlyOneItemNamesTheDictionary) {
  std::filesystem::create_directory(dir_.File("folder"));
  QString file = Native(dir_.File("dict.txt"));
  QString folder = Native(dir_.File("folder"));
  struct Row {
    QList<QUrl> urls;
    QString source;
    QString result;
  };
  // Only a drop of exactly one local item names the source, and the output is proposed by adding
  // "s" before the extension, or at the end for a folder ("folder" gives "folders"). Two items,
  // none, or a non-local URL leave both fields as they were.
  const Row rows[] = {
      {{QUrl::fromLocalFile(file)}, file, Native(dir_.File("dicts.txt"))},
      {{QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder)}, "kept", "kept too"},
      {{}, "kept", "kept too"},
      {{QUrl("https://example.org/dict.txt")}, "kept", "kept too"},
      {{QUrl::fromLocalFile(folder)}, folder, Native(dir_.File("folders"))},
  };
  for (const Row& row : rows) {
    Source()->setText("kept");
    Result()->setText("kept too");
    DropUrls(row.urls);
    EXPECT_EQ(Source()->text(), row.source);
    EXPECT_EQ(Result()->text(), row.result);
  }
  Idle();  // the folder: named, but no file to start on
  EXPECT_FALSE(Start()->isEnabled());
  EXPECT_EQ(StatusText(), kGuideStart);
}

TEST_F(FormTest, FilesNamedAtStartAreTakenAsADrop) {
  QString absolute = Native(dir_.File("dict.txt"));
  struct Row {
    QStringList paths;
    QString source;
    QString result;
  };
  // A relative name is resolved against the current folder; the same path given twice still counts
  // as two items and changes nothing.
  const Row rows[] = {
      {{absolute}, absolute, Native(dir_.File("dicts.txt"))},
      {{"dict.txt"},
       QDir::current().absoluteFilePath("dict.txt"),
       QDir::current().absoluteFilePath("dicts.txt")},
      {{}, "kept", "kept too"},
      {{absolute, absolute}, "kept", "kept too"},
  };
  for (const Row& row : rows) {
    Source()->setText("kept");
    Result()->setText("kept too");
    form_->OpenFiles(row.paths);
    EXPECT_EQ(Source()->text(), row.source) << row.paths.join(' ').toStdString();
    EXPECT_EQ(Result()->text(), row.result) << row.paths.join(' ').toStdString();
  }
}

TEST_F(FormTest, BrowseDialogProposesTheOutputName) {
  struct Row {
    const char* chosen;
    const char* proposal;
  };
  // The "s" goes before the last extension of the file name only: "words" gets it at the end, a
  // dot in a folder name is ignored, and "a.b.txt" becomes "a.bs.txt".
  const Row rows[] = {
      {"/data/dict.txt", "/data/dicts.txt"},     {"/data/words", "/data/wordss"},
      {"/old.dic/words", "/old.dic/wordss"},     {"/data/a.b.txt", "/data/a.bs.txt"},
      {"/データ/辞書.TXT", "/データ/辞書s.TXT"},
  };
  for (const Row& row : rows) {
    dialogs_.file_answer = QString::fromUtf8(row.chosen);
    Child<QPushButton>("RefSrcBtn")->click();
    EXPECT_EQ(Source()->text(), QString::fromUtf8(row.chosen));
    EXPECT_EQ(Result()->text(), QString::fromUtf8(row.proposal));
  }
  ASSERT_FALSE(dialogs_.file_requests.empty());
  const OpenDialogSettings& asked = dialogs_.file_requests.back();
  EXPECT_EQ(asked.title, QStringLiteral("辞書を選択"));
  EXPECT_EQ(asked.filter, QStringLiteral("Korynファイル (*.TXT)"));
  EXPECT_EQ(asked.default_suffix, QStringLiteral("TXT"));
  EXPECT_EQ(asked.file_name, QStringLiteral("*.TXT"));

  dialogs_.file_answer.reset();  // cancelled: nothing changes
  // The output is edited by hand first, so the test shows that a cancelled browse leaves even an
  // edited output alone.
  Result()->setText("edited");
  Child<QPushButton>("RefSrcBtn")->click();
  EXPECT_EQ(Source()->text(), QStringLiteral("/データ/辞書.TXT"));
  EXPECT_EQ(Result()->text(), QStringLiteral("edited"));
}

TEST_F(FormTest, CheckAllButtonDecidesByItsCaptionAlone) {
  struct Row {
    const char* caption_before;
    unsigned ticked_before;  // bit k: option box k
    bool all_ticked_after;
    const char* caption_after;
  };
  // The caption alone picks the action, whatever is ticked by hand. For example, mask 0x05 (boxes
  // 0 and 2) under the check caption ends with all eight ticked, and the caption flips on each
  // click.
  const Row rows[] = {
      {"全てチェック", 0x00, true, "全てクリア"},  {"全てクリア", 0xFF, false, "全てチェック"},
      {"全てチェック", 0x05, true, "全てクリア"},   // some ticked by hand
      {"全てチェック", 0xFF, true, "全てクリア"},   // all ticked by hand
      {"全てクリア", 0x00, false, "全てチェック"},  // all cleared by hand
  };
  auto* button = Child<QPushButton>("AllChkButton");
  for (const Row& row : rows) {
    button->setText(QString::fromUtf8(row.caption_before));
    for (int k = 0; k < kRemovalOptionCount; ++k) {
      Child<QCheckBox>(kOptionBoxNames[k])->setChecked((row.ticked_before >> k) & 1);
    }
    button->click();
    for (const char* name : kOptionBoxNames) {
      EXPECT_EQ(Child<QCheckBox>(name)->isChecked(), row.all_ticked_after)
          << row.caption_before << " " << name;
    }
    EXPECT_EQ(button->text(), QString::fromUtf8(row.caption_after));
  }
}

TEST_F(FormTest, RunFromTheWindowReportsAndReturnsToIdle) {
  // Browsing names the source and proposes dicts.txt in the same folder as the output.
  dialogs_.file_answer = Native(MakeDictionary("dict.txt"));
  Child<QPushButton>("RefSrcBtn")->click();
  Child<QCheckBox>("DelProCheckBox")->setChecked(true);
  Idle();
  ASSERT_TRUE(Start()->isEnabled());

  struct Seen {
    bool busy, finished, panel_enabled, cursor_busy;
    QString status;
    int progress;
  } seen{};
  // Snapshot of the window, taken from inside the message box call.
  dialogs_.inside_message = [&] {
    seen = {form_->Busy(),
            form_->Finished(),
            Child("OpePanel")->isEnabled(),
            QApplication::overrideCursor() != nullptr,
            StatusText(),
            Child<QProgressBar>("ProgressBar")->value()};
  };
  // click() returns only after the whole run, its message box included.
  Start()->click();

  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const FakeDialogs::Box& box = dialogs_.messages.front();
  EXPECT_EQ(box.parent, form_.get());
  EXPECT_EQ(box.caption, QStringLiteral("ソート完了"));
  EXPECT_TRUE(
      box.text.startsWith(QStringLiteral("辞書のソートが完了しました\n"
                                         "1個のエラーになりそうなデータを削除しました\n"
                                         "項目数 3\n"
                                         "処理時間 ")))
      << box.text.toStdString();
  // The elapsed time varies, so only the start and end of the text are matched.
  EXPECT_TRUE(box.text.endsWith(QStringLiteral("秒\n"))) << box.text.toStdString();
  // The message box comes up with the outcome shown but the panel still locked.
  EXPECT_FALSE(seen.busy);
  EXPECT_TRUE(seen.finished);
  EXPECT_FALSE(seen.panel_enabled);
  EXPECT_FALSE(seen.cursor_busy);
  EXPECT_EQ(seen.status, QStringLiteral("完了しました"));
  EXPECT_EQ(seen.progress, 0);

  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_TRUE(FileExists(dir_.File("dicts.txt")));
  // The log takes the output's base name with the LOG extension.
  EXPECT_TRUE(FileExists(dir_.File("dicts.LOG")));
  // LineCount counts every line read, including the one that is no entry: 4.
  EXPECT_EQ(form_->LineCount(), 4);
  EXPECT_TRUE(Child("OpePanel")->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The outcome stays while paths are typed by hand, and gives way once a file is dropped.
  Result()->setText("other.txt");
  Idle();
  EXPECT_EQ(StatusText(), QStringLiteral("完了しました"));
  EXPECT_TRUE(Start()->isEnabled());
  DropUrls({QUrl::fromLocalFile(Native(dir_.File("dict.txt")))});
  // A drop clears Finished at once, without waiting for an idle.
  EXPECT_FALSE(form_->Finished());
  Idle();
  EXPECT_EQ(StatusText(), kGuideStart);
}

// The error box names the file and the reason; a failed run replaces nothing, not even a
// dictionary converted onto itself.
TEST_F(FormTest, FailedRunShowsTheErrorAndReturnsToIdle) {
  std::string dictionary = MakeDictionary("dict.txt");
  const std::string dictionary_bytes = ReadFile(dictionary);
  std::string unwritable = dir_.File("no such folder/out.txt");
  // A folder sits on dict.LOG, so converting dict.txt onto itself fails when the log is created,
  // with EISDIR.
  std::filesystem::create_directory(dir_.File("dict.LOG"));
  struct Row {
    const char* what;
    std::string result;
    std::function<void()> inside_message;
    QString error;
  };
  // The rows fail in three places: creating the output, inside the message box (whose exception
  // comes back as the error text), and creating the log.
  const Row rows[] = {
      {"output in a missing folder", unwritable, nullptr,
       QStringLiteral("ファイル \"%1\" を作成できません").arg(Native(unwritable))},
      {"message box failing", "out.txt", [] { throw std::runtime_error("the box broke"); },
       QStringLiteral("the box broke")},
      {"log path of a dictionary converted onto itself is a folder", dictionary, nullptr,
       QStringLiteral("ファイル \"%1\" を作成できません (%2)")
           .arg(Native(dir_.File("dict.LOG")), QString::fromLocal8Bit(std::strerror(EISDIR)))},
  };
  // The window is back to idle, guidance included, by the time the error box comes up.
  struct Seen {
    bool busy, panel_enabled, cursor_busy;
    QString status;
  } seen{};
  // Snapshot taken from inside the error box call, the same way the successful run's snapshot is
  // taken.
  dialogs_.inside_error = [&] {
    seen = {form_->Busy(), Child("OpePanel")->isEnabled(),
            QApplication::overrideCursor() != nullptr, StatusText()};
  };
  for (const Row& row : rows) {
    dialogs_.errors.clear();
    // Each row sets its own message box behaviour, so the throwing callback does not carry over to
    // the next row.
    dialogs_.inside_message = row.inside_message;
    Source()->setText(Native(dictionary));
    Result()->setText(Native(row.result));
    Idle();
    ASSERT_TRUE(Start()->isEnabled()) << row.what;
    Start()->click();

    ASSERT_EQ(dialogs_.errors.size(), 1u) << row.what;
    EXPECT_EQ(dialogs_.errors.front().parent, form_.get());
    EXPECT_TRUE(dialogs_.errors.front().text.startsWith(row.error))
        << row.what << ": " << dialogs_.errors.front().text.toStdString();
    // The source's bytes are unchanged after every failure, including the run onto itself.
    EXPECT_EQ(ReadFile(dictionary), dictionary_bytes) << row.what;
    EXPECT_FALSE(seen.busy) << row.what;
    EXPECT_TRUE(seen.panel_enabled) << row.what;
    EXPECT_FALSE(seen.cursor_busy) << row.what;
    EXPECT_EQ(seen.status, kGuideStart) << row.what;
    Idle();
    EXPECT_EQ(StatusText(), kGuideStart) << row.what;
    EXPECT_TRUE(Start()->isEnabled()) << row.what;
  }
}

TEST_F(FormTest, DropDuringARunChangesThePathsButNotTheRun) {
  std::string first = MakeDictionary("dict.txt");
  std::string second = MakeDictionary("other.txt");
  Source()->setText(Native(first));
  Result()->setText("out.txt");
  Idle();
  ASSERT_TRUE(Start()->isEnabled());
  QString source_at_message;
  dialogs_.inside_message = [&] { source_at_message = Source()->text(); };
  // Arrives through the run's own event handling, after the run has read both paths.
  QTimer::singleShot(0, form_.get(), [&] { DropUrls({QUrl::fromLocalFile(Native(second))}); });
  // The queued drop is handled inside this click, by the run's own event handling.
  Start()->click();

  ASSERT_EQ(dialogs_.messages.size(), 1u);
  // The dropped path was already in the source field when the message box came up.
  EXPECT_EQ(source_at_message, Native(second));
  EXPECT_EQ(Result()->text(), Native(dir_.File("others.txt")));
  // The run writes to the output it read when it started; the drop only changes the fields.
  EXPECT_TRUE(FileExists(dir_.File("out.txt")));
  EXPECT_FALSE(FileExists(dir_.File("others.txt")));
  EXPECT_TRUE(form_->Finished());
}

TEST_F(FormTest, EnterStartsARunButNotASecondOneDuringIt) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  // Comes round while the run handles queued events, with its panel locked.
  QTimer::singleShot(0, form_.get(), [this] { QTest::keyClick(Source(), Qt::Key_Return); });
  // This Enter runs the whole conversion synchronously. The queued second Enter finds the start
  // button disabled, so only one message box appears.
  QTest::keyClick(Source(), Qt::Key_Return);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

// A run locks the panel, which takes the focus away; it comes back to the control that had it.
TEST_F(FormTest, EnterPressesTheFocusedButtonOrElseTheStartButton) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  struct Row {
    const char* control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    size_t runs, browses;
    const char* check_all_caption;
  };
  // Counts add up across the rows. Enter on an edit field or a check box starts a run, on a push
  // button it presses that button, and Ctrl+Return does nothing.
  const Row rows[] = {
      {"SourceEdit", Qt::Key_Return, Qt::NoModifier, 1, 0, "全てチェック"},
      {"ResultEdit", Qt::Key_Enter, Qt::KeypadModifier, 2, 0, "全てチェック"},
      {"DelHosokuCheckBox", Qt::Key_Return, Qt::NoModifier, 3, 0, "全てチェック"},
      {"StartButton", Qt::Key_Return, Qt::NoModifier, 4, 0, "全てチェック"},
      {"RefSrcBtn", Qt::Key_Return, Qt::NoModifier, 4, 1, "全てチェック"},
      {"AllChkButton", Qt::Key_Enter, Qt::KeypadModifier, 4, 1, "全てクリア"},
      {"SourceEdit", Qt::Key_Return, Qt::ControlModifier, 4, 1, "全てクリア"},
  };
  for (const Row& row : rows) {
    QWidget* control = Child(row.control);
    control->setFocus();
    QTest::keyClick(control, row.key, row.modifiers);
    EXPECT_EQ(dialogs_.messages.size(), row.runs) << row.control;
    EXPECT_EQ(dialogs_.file_requests.size(), row.browses) << row.control;
    EXPECT_EQ(Child<QPushButton>("AllChkButton")->text(), QString::fromUtf8(row.check_all_caption))
        << row.control;
    // After a run, or after a button press, the focus is back on the control that had it.
    EXPECT_EQ(QApplication::focusWidget(), control) << row.control;
  }
}

// Styles draw the default button and a focused one alike; the focus must still show.
TEST_F(FormTest, FocusShowsOnTheStartButton) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  Source()->setFocus();
  // grab() renders the button as it is drawn now, so the two images differ only if the focus is
  // drawn.
  QImage without_focus = Start()->grab().toImage();
  Start()->setFocus();
  ASSERT_TRUE(Start()->hasFocus());
  EXPECT_TRUE(Start()->grab().toImage() != without_focus) << "no sign of the focus";
}

TEST_F(FormTest, ClosingDuringARunLetsItFinishThenEndsTheLoop) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  bool visible_at_message = false;
  dialogs_.inside_message = [&] { visible_at_message = form_->isVisible(); };
  // The timer fires inside QApplication::exec below, so the close is queued before the run starts
  // handling events.
  QTimer::singleShot(0, form_.get(), [this] {
    // The close arrives through the run's own event handling.
    QMetaObject::invokeMethod(form_.get(), &QWidget::close, Qt::QueuedConnection);
    Start()->click();
  });
  QTimer hang_guard;  // a run that never ends fails the test instead of blocking it
  hang_guard.setSingleShot(true);
  // Exit code 99 marks a hang, so exec's result fails the check instead of blocking.
  QObject::connect(&hang_guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  hang_guard.start(20000);
  // 0 means the loop ended because the window closed, with QApplication quitting on its last
  // window, not because of the guard.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  // The window was still up when the run's message box came, so the close waited for the run.
  EXPECT_TRUE(visible_at_message);
  EXPECT_FALSE(form_->isVisible());
  // The run finished and wrote its output even though a close was asked for during it.
  EXPECT_TRUE(FileExists(dir_.File("out.txt")));
}

}  // namespace
}  // namespace velmora::ui
