#include "ui/velmora_form.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QUrl>

#include "engine/io/file_system.h"
#include "engine/text/paths.h"
#include "ui/default_push_button.h"
#include "ui/error_text.h"
#include "velmora_version.h"

namespace velmora::ui {
namespace {

constexpr int kClientWidth = 412;
constexpr int kClientHeight = 310;
constexpr int kStatusBarHeight = 19;
constexpr int kPanel0Width = 250;
// Status bars on the desktop the window was drawn for set their text in 9 points, 12 pixels at 96
// dpi; at the form's 15 pixels the longer guidance texts would not fit panel 0.
constexpr int kStatusBarFontPixels = 12;

// The form's font, and the start button's own. The first family is the one the window was drawn
// for; the others are Japanese gothic faces that Debian installs in its place.
QFont GothicFont(int pixel_size, QFont::Weight weight) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  return font;
}

template <class W>
W* Place(QWidget* parent, const char* name, const QRect& geometry) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

struct OptionBoxLayout {
  const char* name;
  QRect geometry;
  const char* caption;
};

// Indexed by RemovalOption.
const OptionBoxLayout kOptionBoxLayouts[kRemovalOptionCount] = {
    {"DelYomiCheckBox", {16, 24, 145, 17}, "漢字の読み仮名"},
    {"DelProCheckBox", {16, 51, 81, 17}, "【発音】"},
    {"DelMimiCheckBox", {130, 50, 57, 17}, "【＠】"},
    {"DelBunCheckBox", {16, 74, 81, 17}, "【分節】"},
    {"DelHenkaCheckBox", {130, 74, 81, 17}, "【変化】"},
    {"DelLvlCheckBox", {16, 99, 185, 17}, "【レベル】、【大学入試】"},
    {"DelHosokuCheckBox", {16, 126, 97, 17}, "補足説明"},
    {"DelExplCheckBox", {130, 126, 65, 17}, "文例"},
};

const QString kCheckAllCaption = QStringLiteral("全てチェック");
const QString kClearAllCaption = QStringLiteral("全てクリア");
const QString kGuideSource = QStringLiteral("Korynの辞書データ(テキスト)を指定してください");
const QString kGuideResult = QStringLiteral("出力ファイル名を指定してください");
const QString kGuideStart = QStringLiteral("オプションを指定し、開始ボタンを押してください");

}  // namespace

TVelmoraForm::TVelmoraForm(FormDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("VelmoraForm"));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(GothicFont(15, QFont::Normal));
  BuildControls();
  SetTabOrder();
  FormCreate();
  move(screen()->availableGeometry().center() - rect().center());
}

template <class Body>
void TVelmoraForm::Guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    dialogs_.ShowError(this, DescribeException(std::current_exception()));
  }
}

template <class Sender, class Signal>
void TVelmoraForm::BindHandler(Sender* sender, Signal signal, void (TVelmoraForm::*handler)()) {
  connect(sender, signal, this,
          [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void TVelmoraForm::BuildControls() {
  StatusBar1 = Place<QStatusBar>(
      this, "StatusBar1", {0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight});
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setFont(GothicFont(kStatusBarFontPixels, QFont::Normal));
  StatusPanel0 = Place<QLabel>(StatusBar1, "StatusPanel0", {0, 0, kPanel0Width, kStatusBarHeight});
  StatusPanel0->setIndent(3);

  OpePanel =
      Place<QWidget>(this, "OpePanel", {0, 0, kClientWidth, kClientHeight - kStatusBarHeight});
  Label1 = Place<QLabel>(OpePanel, "Label1", {16, 18, 30, 15});
  Label1->setText(QStringLiteral("辞書"));
  Label2 = Place<QLabel>(OpePanel, "Label2", {16, 52, 30, 15});
  Label2->setText(QStringLiteral("出力"));
  for (QLabel* label : {Label1, Label2}) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Files dropped on the fields go to the window, as drops anywhere else on it do.
  SourceEdit = Place<QLineEdit>(OpePanel, "SourceEdit", {56, 14, 300, 23});
  SourceEdit->setAcceptDrops(false);
  RefSrcBtn = Place<QPushButton>(OpePanel, "RefSrcBtn", {359, 13, 45, 25});
  RefSrcBtn->setText(QStringLiteral("参照"));
  RefSrcBtn->setAutoDefault(true);  // takes Enter while it has the focus
  ResultEdit = Place<QLineEdit>(OpePanel, "ResultEdit", {56, 48, 300, 23});
  ResultEdit->setAcceptDrops(false);

  GroupBox1 = Place<QGroupBox>(OpePanel, "GroupBox1", {40, 84, 253, 197});
  GroupBox1->setTitle(QStringLiteral("不要部分削除オプション"));
  BuildOptionGroup();

  // The action's caption is never shown: the button keeps its own and follows the action's
  // enabled state.
  ExeCvAction = new QAction(QStringLiteral("変換開始"), OpePanel);
  ExeCvAction->setObjectName(QStringLiteral("ExeCvAction"));
  ExeCvAction->setEnabled(false);
  StartButton = Place<DefaultPushButton>(OpePanel, "StartButton", {308, 232, 90, 49});
  StartButton->setText(QStringLiteral("開始"));
  StartButton->setFont(GothicFont(16, QFont::Bold));
  StartButton->setEnabled(false);
  connect(StartButton, &QPushButton::clicked, ExeCvAction, &QAction::trigger);
  connect(ExeCvAction, &QAction::enabledChanged, StartButton, &QWidget::setEnabled);
}

void TVelmoraForm::BuildOptionGroup() {
  for (int option = 0; option < kRemovalOptionCount; ++option) {
    const OptionBoxLayout& layout = kOptionBoxLayouts[option];
    OptionBoxes[option] = Place<QCheckBox>(GroupBox1, layout.name, layout.geometry);
    OptionBoxes[option]->setText(QString::fromUtf8(layout.caption));
  }
  AllChkButton = Place<QPushButton>(GroupBox1, "AllChkButton", {150, 162, 91, 25});
  AllChkButton->setText(kCheckAllCaption);
  AllChkButton->setAutoDefault(true);
}

void TVelmoraForm::SetTabOrder() {
  auto box = [this](RemovalOption option) { return OptionBoxes[static_cast<int>(option)]; };
  using enum RemovalOption;
  QWidget* const order[] = {
      SourceEdit,
      RefSrcBtn,
      ResultEdit,
      box(kReadings),
      box(kPronunciation),
      box(kKanaPronunciation),
      box(kLevelMarks),
      box(kExamples),
      box(kNotes),
      AllChkButton,
      box(kSyllabification),
      box(kInflections),
      StartButton,
  };
  for (size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);
  SourceEdit->setFocus();
}

void TVelmoraForm::FormCreate() {
  // The version with the user's decimal separator.
  QString version = QString::fromLatin1(kVersionText.data(), kVersionText.size());
  setWindowTitle(QStringLiteral("Velmora  v") + version.replace('.', QLocale().decimalPoint()));
  ProgressBar = new QProgressBar(StatusBar1);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  setAcceptDrops(true);

  BindHandler(RefSrcBtn, &QPushButton::clicked, &TVelmoraForm::RefSrcBtnClick);
  BindHandler(AllChkButton, &QPushButton::clicked, &TVelmoraForm::AllChkButtonClick);
  BindHandler(ExeCvAction, &QAction::triggered, &TVelmoraForm::ExeCvActionExecute);
  BindHandler(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock,
              &TVelmoraForm::ExeCvActionUpdate);
}

void TVelmoraForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

// Places the bar right of panel 0, over the rest of the status bar but its last 3 pixels.
void TVelmoraForm::FormShow() {
  QRect client = StatusBar1->contentsRect();
  ProgressBar->setGeometry(kPanel0Width + 2, 2, client.width() - kPanel0Width - 3,
                           client.height() - 2);
  ProgressBar->setRange(0, 100);
}

// A close during a run waits for the run's end: the run goes on to its message, and
// ExeCvActionExecute closes the window once it returns.
void TVelmoraForm::closeEvent(QCloseEvent* event) {
  if (executing_) {
    close_requested_ = true;
    event->ignore();
    return;
  }
  event->accept();
}

void TVelmoraForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TVelmoraForm::dropEvent(QDropEvent* event) {
  Guarded([this, event] { DropFiles(event->mimeData()->urls()); });
  event->acceptProposedAction();
}

// Only a drop of exactly one item counts, whatever it is; the run in progress, if any, has read
// its paths already.
void TVelmoraForm::DropFiles(const QList<QUrl>& urls) {
  if (urls.size() == 1 && urls.front().isLocalFile()) TakeDictionary(urls.front().toLocalFile());
}

void TVelmoraForm::OpenFiles(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  DropFiles(urls);
}

// Enter reaches the window when the control that has the focus does not take it: an edit field, a
// check box. It presses the default button then, as dialogs do; a focused push button presses
// itself. A run's locked panel leaves the start button disabled, so Enter does nothing meanwhile.
void TVelmoraForm::keyPressEvent(QKeyEvent* event) {
  bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
               (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
  if (enter && StartButton->isEnabled()) {
    StartButton->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TVelmoraForm::RefSrcBtnClick() {
  std::optional<QString> chosen = dialogs_.ChooseFile(
      this, {QStringLiteral("辞書を選択"), QStringLiteral("Korynファイル (*.TXT)"),
             QStringLiteral("TXT"), QStringLiteral("*.TXT")});
  if (chosen) TakeDictionary(*chosen);
}

// A newly named dictionary gets an output name proposed, and the last run's outcome gives way to
// the guidance texts again.
void TVelmoraForm::TakeDictionary(const QString& path) {
  QString source = QDir::toNativeSeparators(path);
  SourceEdit->setText(source);
  ResultEdit->setText(
      QFile::decodeName(QByteArray::fromStdString(ProposeOutputPath(HostPath(source)))));
  converter_.Finished = false;
}

// Decided by the caption alone: boxes ticked by hand do not change what the button does next.
void TVelmoraForm::AllChkButtonClick() {
  bool check = AllChkButton->text() == kCheckAllCaption;
  for (QCheckBox* box : OptionBoxes) box->setChecked(check);
  AllChkButton->setText(check ? kClearAllCaption : kCheckAllCaption);
}

// Runs each time the event loop is about to wait. It changes a control only when its state really
// differs: every change queues a repaint, which would wake the loop and bring us back here.
void TVelmoraForm::ExeCvActionUpdate() {
  if (executing_ || !isVisible()) return;
  bool enabled =
      !Busy() && IsExistingFile(HostPath(SourceEdit->text())) && !ResultEdit->text().isEmpty();
  if (ExeCvAction->isEnabled() != enabled) ExeCvAction->setEnabled(enabled);
  if (Finished()) return;
  if (SourceEdit->text().isEmpty()) {
    SetStatusPanelText(kGuideSource);
  } else if (ResultEdit->text().isEmpty()) {
    SetStatusPanelText(kGuideResult);
  } else if (!Busy()) {
    SetStatusPanelText(kGuideStart);
  }
}

// The whole run happens here, on this thread. A failed run has already put the window back to
// idle; it leaves no outcome for the status bar to keep, so the guidance texts return before its
// error box comes up.
void TVelmoraForm::ExeCvActionExecute() {
  executing_ = true;
  std::exception_ptr failure;
  try {
    converter_.Execute(Request(), *this);
  } catch (...) {
    failure = std::current_exception();
  }
  executing_ = false;
  if (failure) {
    converter_.Finished = false;
    ExeCvActionUpdate();
    dialogs_.ShowError(this, DescribeException(failure));
  }
  if (close_requested_) close();
}

void TVelmoraForm::SetStatusPanelText(const QString& text) {
  if (StatusPanel0->text() != text) StatusPanel0->setText(text);
}

}  // namespace velmora::ui
