/*
 * Builds the Qt window from the form tables and turns Qt's events into calls on the form model.
 * The constructor fixes the size and the form font, creates every control into controls_, links
 * them in the table's tab order and runs FormCreate. FormCreate routes the start button through
 * ExeCvAction and connects the other buttons to the model. It also asks the model to refresh
 * whenever the event loop is about to block. Drops, files named at start-up and the Enter key all
 * end in model calls, and a close goes ahead only when the model agrees. Each show made by the
 * application places the progress bar inside the status bar.
 */
#include "ui/velmora_form.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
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

#include "ui/default_push_button.h"

namespace velmora::ui {
namespace {

using form::ControlId;
using form::ControlKind;

// Turns a font role's table entry into a QFont: the listed families in their order, so Qt can fall
// back to a later one that is installed, the pixel height, and bold or normal weight.
QFont GothicFont(form::FontRole role) {
  const form::FontSetting& setting = form::Font(role);
  QFont font;
  QStringList families;
  for (const char* family : setting.families) families << QString::fromUtf8(family);
  font.setFamilies(families);
  font.setPixelSize(setting.pixel_height);
  font.setWeight(setting.bold ? QFont::Bold : QFont::Normal);
  return font;
}

// form::Rect keeps left, top, width and height, which is QRect's (x, y, w, h) constructor order.
QRect Geometry(const form::Rect& place) {
  return {place.left, place.top, place.width, place.height};
}

}  // namespace

TVelmoraForm::TVelmoraForm(FormDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("VelmoraForm"));
  setFixedSize(form::kClientWidth, form::kClientHeight);
  setFont(GothicFont(form::FontRole::kFormFont));
  BuildControls();
  SetTabOrder();
  FormCreate();
  // Centres the window on its screen's available area; this comes after setFixedSize so that
  // rect() already has the final size.
  move(screen()->availableGeometry().center() - rect().center());
}

void TVelmoraForm::BuildControls() {
  // The form's own slot is filled first so that rows naming the form as their parent resolve to
  // this window.
  controls_[static_cast<int>(ControlId::kVelmoraForm)] = this;
  // Rows are built in table order and Widget reads controls_ as it is filled, so a parent must
  // come earlier in the table; otherwise Widget returns null and the control is made without a
  // parent.
  for (const form::ControlRow& control : form::Controls()) {
    if (control.id == ControlId::kVelmoraForm) continue;
    QWidget* widget = BuildControl(control, Widget(control.parent));
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(Geometry(control.place));
    // Controls that use the form font inherit it from the window, so only the other roles set a
    // font of their own.
    if (control.font != form::FontRole::kFormFont) widget->setFont(GothicFont(control.font));
    controls_[static_cast<int>(control.id)] = widget;
  }
}

// Maps each control kind to a Qt widget; panels, the form kind and any kind not matched below
// become a plain QWidget container.
QWidget* TVelmoraForm::BuildControl(const form::ControlRow& control, QWidget* parent) {
  QString caption = QString::fromUtf8(control.caption);
  switch (control.kind) {
    case ControlKind::kTStatusBar: {
      auto* bar = new QStatusBar(parent);
      bar->setSizeGripEnabled(false);
      return bar;
    }
    case ControlKind::kTStatusPanel: {
      auto* panel = new QLabel(parent);
      panel->setIndent(3);
      return panel;
    }
    case ControlKind::kTProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::kTLabel: {
      auto* label = new QLabel(caption, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::kTEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setAcceptDrops(false);  // files dropped on the fields go to the window
      return edit;
    }
    case ControlKind::kTButton: {
      // The start button gets its own button class and starts disabled; FormCreate then makes it
      // follow ExeCvAction's enabled state.
      if (control.id == ControlId::kStartButton) {
        auto* start = new DefaultPushButton(parent);
        start->setText(caption);
        start->setEnabled(false);
        return start;
      }
      auto* button = new QPushButton(caption, parent);
      button->setAutoDefault(true);  // takes Enter while it has the focus
      return button;
    }
    case ControlKind::kTGroupBox:
      return new QGroupBox(caption, parent);
    case ControlKind::kTCheckBox:
      return new QCheckBox(caption, parent);
    case ControlKind::kTPanel:
    case ControlKind::kTForm:
      break;
  }
  return new QWidget(parent);
}

void TVelmoraForm::SetTabOrder() {
  std::vector<ControlId> order = form::TabOrder();
  // Links each neighbouring pair, so an order of n controls makes n-1 links; the k + 1 < size test
  // means an empty order makes none and size_t cannot wrap.
  for (size_t k = 0; k + 1 < order.size(); ++k) setTabOrder(Widget(order[k]), Widget(order[k + 1]));
  Widget(ControlId::kSourceEdit)->setFocus();
}

void TVelmoraForm::FormCreate() {
  // The model builds the caption and is given the current locale's decimal point.
  setWindowTitle(
      QString::fromStdString(form::WindowCaption(QLocale().decimalPoint().toStdString())));
  setAcceptDrops(true);

  // The action's caption is never shown.
  ExeCvAction = new QAction(QStringLiteral("変換開始"), Widget(ControlId::kOpePanel));
  ExeCvAction->setObjectName(QStringLiteral("ExeCvAction"));
  ExeCvAction->setEnabled(false);
  auto* start = Widget<QPushButton>(ControlId::kStartButton);
  // A click goes through the action, so there is one path into the model. The button mirrors the
  // action's enabled state, which means enabling the action is what enables the button.
  connect(start, &QPushButton::clicked, ExeCvAction, &QAction::trigger);
  connect(ExeCvAction, &QAction::enabledChanged, start, &QWidget::setEnabled);
  connect(ExeCvAction, &QAction::triggered, this, [this] { model_.ExeCvActionExecute(); });
  connect(Widget<QPushButton>(ControlId::kRefSrcBtn), &QPushButton::clicked, this,
          [this] { model_.RefSrcBtnClick(); });
  connect(Widget<QPushButton>(ControlId::kAllChkButton), &QPushButton::clicked, this,
          [this] { model_.AllChkButtonClick(); });
  // aboutToBlock fires each time this thread's loop is about to wait; the model then refreshes the
  // start button and the guidance, unless the window is hidden.
  connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock,
          this, [this] {
            if (isVisible()) model_.ExeCvActionUpdate();
          });
}

void TVelmoraForm::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, for example a restore; only shows made by the
  // application lay out the progress bar again.
  if (!event->spontaneous()) FormShow();
}

void TVelmoraForm::FormShow() {
  // The progress bar's place is worked out by the form from the status bar's content size, so it
  // must be done once the status bar has its geometry.
  QRect client = Widget(ControlId::kStatusBar1)->contentsRect();
  Widget(ControlId::kProgressBar)
      ->setGeometry(Geometry(form::ProgressBarPlace(client.width(), client.height())));
  Widget<QProgressBar>(ControlId::kProgressBar)->setRange(0, 100);
}

void TVelmoraForm::closeEvent(QCloseEvent* event) {
  // An ignored close keeps the window open; whether it goes ahead is the model's decision alone.
  if (model_.CloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TVelmoraForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted, and Qt then delivers the drop to this widget.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TVelmoraForm::dropEvent(QDropEvent* event) {
  // Every drop is accepted, even one the model turns down, because the model decides what the
  // dropped items mean.
  DropFiles(event->mimeData()->urls());
  event->acceptProposedAction();
}

void TVelmoraForm::DropFiles(const QList<QUrl>& urls) {
  std::vector<std::string> paths;
  for (const QUrl& url : urls) {
    // A non-local URL stays in the list as an empty path, so the model still sees how many items
    // were dropped; a single web URL arrives as one empty path.
    paths.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : std::string());
  }
  model_.FilesDropped(paths);
}

void TVelmoraForm::OpenFiles(const QStringList& paths) {
  QList<QUrl> urls;
  // Each path is made absolute against the current folder and then goes the same way as a drop;
  // for example "dict.txt" becomes <current folder>/dict.txt.
  for (const QString& path : paths) urls << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  DropFiles(urls);
}

// Enter reaches the window when the control that has the focus does not take it: an edit field, a
// check box (a focused push button presses itself). A run's locked panel leaves the start button
// disabled, so Enter does nothing meanwhile.
void TVelmoraForm::keyPressEvent(QKeyEvent* event) {
  // Return counts only with no modifier, and keypad Enter only with the keypad modifier alone;
  // Ctrl+Return, for example, is passed on.
  bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
               (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0);
  // The model chooses which push button Enter presses, based on the control that has the focus.
  auto* target = Widget<QPushButton>(form::FormModel::EnterTarget(FocusedControl()));
  // When the target is disabled even Enter goes on to QWidget's default handling.
  if (enter && target->isEnabled()) {
    target->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace velmora::ui
