#include "ui/default_push_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velmora::ui {

DefaultPushButton::DefaultPushButton(QWidget* parent) : QPushButton(parent) { setDefault(true); }

// Styles show focus frames only once the keyboard has moved the focus; this one shows whenever
// the button has it, after a click as well, since Enter then starts just the same.
void DefaultPushButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionButton button;
  initStyleOption(&button);
  QStyleOptionFocusRect frame;
  frame.QStyleOption::operator=(button);
  frame.state |= QStyle::State_KeyboardFocusChange;
  frame.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
  QStylePainter(this).drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

}  // namespace velmora::ui
