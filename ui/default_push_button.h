// DefaultPushButton: the window's default button (the form hands it Enter pressed on a control
// that does not take Enter itself), drawn with its focus frame showing.
//
// Styles such as Fusion draw a default button and a focused one with the same outline, so on the
// default button the focus would not show at all and a keyboard user could not tell that Space or
// Enter is about to start. The button draws the style's own focus frame inside itself whenever it
// has the focus. GUI thread only, as every widget.
#pragma once

#include <QPushButton>

namespace velmora::ui {

class DefaultPushButton : public QPushButton {
 public:
  explicit DefaultPushButton(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora::ui
