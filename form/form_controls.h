// The main window's controls as one table: names, kinds, parents, places and sizes, captions, tab
// order and fonts. Each window builds itself from it; no toolkit appears here.
//
// Places are pixels at 96 dpi, relative to the parent's client area; a window on a monitor of
// another dpi scales them (Scale). Rows come parent before child and, within a parent, in tab
// order, so a toolkit that orders its controls by creation (Win32) gets the tab order by building
// them row by row. Captions are UTF-8.
//
//   for (const ControlRow& control : Controls()) Build(control.id, Scale(control.place, dpi));
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/run_request.h"

namespace velmora::form {

// Every control, and the form itself; the numbers index a window's own tables of its controls.
enum class ControlId {
  kVelmoraForm,
  kStatusBar1,
  kStatusPanel0,  // panel 0 of the status bar: guidance, phase and outcome texts
  kProgressBar,   // inside the status bar, over panel 1
  kOpePanel,      // holds every operating control; a run locks it
  kLabel1,
  kLabel2,
  kSourceEdit,
  kRefSrcBtn,
  kResultEdit,
  kGroupBox1,
  kStartButton,
  kDelYomiCheckBox,
  kDelProCheckBox,
  kDelMimiCheckBox,
  kDelLvlCheckBox,
  kDelExplCheckBox,
  kDelHosokuCheckBox,
  kAllChkButton,
  kDelBunCheckBox,
  kDelHenkaCheckBox,
  kNone,  // no control of the form (where the focus may also be)
};
inline constexpr int kControlCount = static_cast<int>(ControlId::kNone);

enum class ControlKind {
  kTForm,
  kTStatusBar,
  kTStatusPanel,
  kTProgressBar,
  kTPanel,
  kTLabel,
  kTEdit,
  kTButton,
  kTGroupBox,
  kTCheckBox,
};

enum class FontRole {
  kFormFont,         // the form's font, which every control inherits
  kStartButtonFont,  // the start button's own, larger and bold
  kStatusBarFont,    // smaller than the form's, so that the longest guidance text fits panel 0
};
inline constexpr int kFontRoleCount = 3;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct ControlRow {
  ControlId id;
  const char* name;  // the control's name, as the window's objects carry it
  ControlKind kind;
  ControlId parent;
  Rect place;
  const char* caption;  // "" for none
  int tab;              // place in the parent's tab order; -1 for a control the focus skips
  FontRole font;
};

struct FontSetting {
  // The face the window was drawn for first, then the Japanese gothic faces that take its place
  // where it is missing (Debian, Wine, a Windows without it).
  std::span<const char* const> families;
  int pixel_height;  // the character height, without internal leading
  bool bold;
};

inline constexpr int kClientWidth = 412;
inline constexpr int kClientHeight = 310;
inline constexpr int kStatusBarHeight = 19;
inline constexpr int kPanel0Width = 250;
inline constexpr int kPanel1Width = 50;

// The bar's place inside a status bar whose client area is width × height, right of panel 0 and
// over the rest but the last 3 pixels.
constexpr Rect ProgressBarPlace(int status_width, int status_height) {
  return {kPanel0Width + 2, 2, status_width - kPanel0Width - 3, status_height - 2};
}

// Every row, parent before child, each parent's children in tab order.
std::span<const ControlRow> Controls();
const ControlRow& Control(ControlId id);

// The check box of each removal option, indexed by RemovalOption.
ControlId OptionBox(RemovalOption option);
const std::array<ControlId, kRemovalOptionCount>& OptionBoxes();

// The controls the focus visits, in the order Tab takes it through the whole window.
std::vector<ControlId> TabOrder();

const FontSetting& Font(FontRole role);

// pixels at 96 dpi as pixels at dpi, rounded to the nearest.
int Scale(int pixels, int dpi);
Rect Scale(const Rect& place, int dpi);

// "Velmora  v0.80", the version written with the user's decimal separator.
std::string WindowCaption(std::string_view decimal_separator);

}  // namespace velmora::form
