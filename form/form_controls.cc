/*
 * Holds the window's controls in one constant table that is checked at compile time, and answers
 * lookups from it: a row by id, each removal option's check box, the tab order, fonts, dpi scaling
 * and the caption. Control indexes the table directly by id, which the static_assert makes sound.
 * TabOrder walks the table recursively from the form and relies on each parent's rows already
 * being in tab order.
 */
#include "form/form_controls.h"

#include <algorithm>
#include <cassert>

#include "velmora_version.h"

namespace velmora::form {
namespace {

using enum ControlId;
using enum ControlKind;
using enum FontRole;

// One row a control.
// clang-format off
constexpr ControlRow kControls[] = {
    {kVelmoraForm, "VelmoraForm", kTForm, kNone, {0, 0, kClientWidth, kClientHeight}, "", -1,
     kFormFont},
    {kStatusBar1, "StatusBar1", kTStatusBar, kVelmoraForm,
     {0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight}, "", -1,
     kStatusBarFont},
    {kStatusPanel0, "StatusPanel0", kTStatusPanel, kStatusBar1,
     {0, 0, kPanel0Width, kStatusBarHeight}, "", -1, kStatusBarFont},
    {kProgressBar, "ProgressBar", kTProgressBar, kStatusBar1,
     ProgressBarPlace(kClientWidth, kStatusBarHeight), "", -1, kStatusBarFont},
    {kOpePanel, "OpePanel", kTPanel, kVelmoraForm,
     {0, 0, kClientWidth, kClientHeight - kStatusBarHeight}, "", 1, kFormFont},
    {kLabel1, "Label1", kTLabel, kOpePanel, {16, 18, 30, 15}, "辞書", -1, kFormFont},
    {kLabel2, "Label2", kTLabel, kOpePanel, {16, 52, 30, 15}, "出力", -1, kFormFont},
    {kSourceEdit, "SourceEdit", kTEdit, kOpePanel, {56, 14, 300, 23}, "", 0, kFormFont},
    {kRefSrcBtn, "RefSrcBtn", kTButton, kOpePanel, {359, 13, 45, 25}, "参照", 1, kFormFont},
    {kResultEdit, "ResultEdit", kTEdit, kOpePanel, {56, 48, 300, 23}, "", 2, kFormFont},
    {kGroupBox1, "GroupBox1", kTGroupBox, kOpePanel, {40, 84, 253, 197},
     "不要部分削除オプション", 3, kFormFont},
    {kStartButton, "StartButton", kTButton, kOpePanel, {308, 232, 90, 49}, "開始", 4,
     kStartButtonFont},
    {kDelYomiCheckBox, "DelYomiCheckBox", kTCheckBox, kGroupBox1, {16, 24, 145, 17},
     "漢字の読み仮名", 0, kFormFont},
    {kDelProCheckBox, "DelProCheckBox", kTCheckBox, kGroupBox1, {16, 51, 81, 17}, "【発音】", 1,
     kFormFont},
    {kDelMimiCheckBox, "DelMimiCheckBox", kTCheckBox, kGroupBox1, {130, 50, 57, 17}, "【＠】", 2,
     kFormFont},
    {kDelLvlCheckBox, "DelLvlCheckBox", kTCheckBox, kGroupBox1, {16, 99, 185, 17},
     "【レベル】、【大学入試】", 3, kFormFont},
    {kDelExplCheckBox, "DelExplCheckBox", kTCheckBox, kGroupBox1, {130, 126, 65, 17}, "文例", 4,
     kFormFont},
    {kDelHosokuCheckBox, "DelHosokuCheckBox", kTCheckBox, kGroupBox1, {16, 126, 97, 17},
     "補足説明", 5, kFormFont},
    {kAllChkButton, "AllChkButton", kTButton, kGroupBox1, {150, 162, 91, 25}, "全てチェック", 6,
     kFormFont},
    {kDelBunCheckBox, "DelBunCheckBox", kTCheckBox, kGroupBox1, {16, 74, 81, 17}, "【分節】", 7,
     kFormFont},
    {kDelHenkaCheckBox, "DelHenkaCheckBox", kTCheckBox, kGroupBox1, {130, 74, 81, 17}, "【変化】",
     8, kFormFont},
};
// clang-format on

// Row k describes control k; within a parent, the rows that take the focus come in tab order.
constexpr bool RowsInOrder() {
  for (size_t k = 0; k < std::size(kControls); ++k) {
    // Row k must carry id k, so that Control can index kControls by id without a search.
    if (static_cast<size_t>(kControls[k].id) != k) return false;
    // An earlier sibling whose tab is at least this row's breaks the order, and a row with tab -1
    // never takes part in the check. Under GroupBox1, tabs 0 through 8 in row order pass, while
    // swapping two of those rows would fail.
    for (size_t before = 0; before < k; ++before) {
      if (kControls[before].parent == kControls[k].parent && kControls[k].tab >= 0 &&
          kControls[before].tab >= kControls[k].tab) {
        return false;
      }
    }
  }
  return true;
}
// A row added without its enum entry, or out of order, stops the build here.
static_assert(std::size(kControls) == kControlCount && RowsInOrder());

// Indexed by RemovalOption.
constexpr std::array<ControlId, kRemovalOptionCount> kOptionBoxes = {
    kDelYomiCheckBox,  kDelProCheckBox, kDelMimiCheckBox,   kDelBunCheckBox,
    kDelHenkaCheckBox, kDelLvlCheckBox, kDelHosokuCheckBox, kDelExplCheckBox,
};

// Where ＭＳ Ｐゴシック is missing: IPA's proportional gothic (Debian's fonts-ipafont-gothic, which
// Wine finds too), Noto's, and the gothic faces of Windows' own Japanese UI.
constexpr const char* kGothicFamilies[] = {"ＭＳ Ｐゴシック", "IPAPGothic", "Noto Sans CJK JP",
                                           "Yu Gothic UI", "Meiryo UI"};

constexpr FontSetting kFormFace{kGothicFamilies, 15, false};
constexpr FontSetting kStartButtonFace{kGothicFamilies, 16, true};
// Status bars on the desktop the window was drawn for set their text in 9 points, 12 pixels at 96
// dpi; at the form's 15 pixels the longer guidance texts would not fit panel 0.
constexpr FontSetting kStatusBarFace{kGothicFamilies, 12, false};

bool TakesFocus(ControlKind kind) {
  return kind == kTEdit || kind == kTButton || kind == kTCheckBox;
}

void AppendTabOrder(ControlId parent, std::vector<ControlId>& order) {
  for (const ControlRow& control : kControls) {  // in tab order within each parent
    // A row with tab -1 is skipped together with its whole subtree, which keeps Label1 and Label2
    // out of the order.
    if (control.parent != parent || control.tab < 0) continue;
    if (TakesFocus(control.kind)) order.push_back(control.id);
    // Recursing here puts a container's children where the container stands. GroupBox1 (tab 3)
    // takes no focus itself, but its nine children land between ResultEdit and StartButton.
    AppendTabOrder(control.id, order);
  }
}

}  // namespace

std::span<const ControlRow> Controls() { return kControls; }

const ControlRow& Control(ControlId id) {
  assert(id != kNone);
  // kNone equals kControlCount and would index one past the table, so the assert excludes it.
  return kControls[static_cast<int>(id)];
}

ControlId OptionBox(RemovalOption option) { return kOptionBoxes[static_cast<int>(option)]; }

const std::array<ControlId, kRemovalOptionCount>& OptionBoxes() { return kOptionBoxes; }

std::vector<ControlId> TabOrder() {
  std::vector<ControlId> order;
  // Among the form's children, StatusBar1 (tab -1) is skipped whole, and OpePanel supplies every
  // control that takes the focus.
  AppendTabOrder(kVelmoraForm, order);
  return order;
}

const FontSetting& Font(FontRole role) {
  switch (role) {
    case kStartButtonFont:
      return kStartButtonFace;
    case kStatusBarFont:
      return kStatusBarFace;
    case kFormFont:
      // kFormFont, and any value outside the enum, falls through to the form's face.
      break;
  }
  return kFormFace;
}

int Scale(int pixels, int dpi) {
  // Half a pixel rounds away from zero, as MulDiv does.
  int64_t scaled = int64_t{pixels} * dpi;
  // The product is taken in 64 bits, so that a large value times dpi cannot overflow int. Adding
  // 48 before the division rounds halves away from zero: 15 at 144 dpi gives 2160, and (2160 + 48)
  // / 96 is 23, where plain division would give 22. Negatives subtract 48 instead, because integer
  // division truncates toward zero.
  return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96);
}

Rect Scale(const Rect& place, int dpi) {
  return {Scale(place.left, dpi), Scale(place.top, dpi), Scale(place.width, dpi),
          Scale(place.height, dpi)};
}

std::string WindowCaption(std::string_view decimal_separator) {
  std::string version(kVersionText);
  std::string caption = "Velmora  v";
  // Each '.' in the version text becomes the separator, which may be longer than one character;
  // every other character is copied as it is.
  for (char c : version) {
    if (c == '.') {
      caption += decimal_separator;
    } else {
      caption += c;
    }
  }
  return caption;
}

}  // namespace velmora::form
