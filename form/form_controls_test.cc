/*
 * Checks the control table against the window it describes: the path Tab takes, the order of the
 * option boxes, names that are unique, parents that come before their children, the progress bar's
 * place, dpi scaling with its rounding, and the caption's separator.
 */
#include "form/form_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora::form {
namespace {

using enum ControlId;

TEST(FormControlsTest, TabRunsThroughTheOptionsAsLaidDown) {
  std::vector<std::string> names;
  for (ControlId id : TabOrder()) names.push_back(Control(id).name);
  // After ResultEdit (tab 2), the group box's children follow in row order rather than in their
  // order on screen, and StartButton (tab 4) comes last.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "SourceEdit", "RefSrcBtn", "ResultEdit", "DelYomiCheckBox", "DelProCheckBox",
                       "DelMimiCheckBox", "DelLvlCheckBox", "DelExplCheckBox", "DelHosokuCheckBox",
                       "AllChkButton", "DelBunCheckBox", "DelHenkaCheckBox", "StartButton"}));
}

TEST(FormControlsTest, OptionBoxesFollowTheRemovalOptionsAndNamesAreUnique) {
  std::vector<std::string> boxes;
  for (ControlId box : OptionBoxes()) boxes.push_back(Control(box).name);
  EXPECT_EQ(boxes, (std::vector<std::string>{"DelYomiCheckBox", "DelProCheckBox", "DelMimiCheckBox",
                                             "DelBunCheckBox", "DelHenkaCheckBox", "DelLvlCheckBox",
                                             "DelHosokuCheckBox", "DelExplCheckBox"}));
  std::set<std::string> names;
  for (const ControlRow& control : Controls()) {
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    if (control.id != kVelmoraForm) {
      // A parent's id below its child's is what row-by-row creation needs, since ids index the
      // rows.
      EXPECT_LT(control.parent, control.id) << control.name;
    }
  }
}

TEST(FormControlsTest, ProgressBarCoversPanel1ButTheStatusBarsLastPixels) {
  // 252 is panel 0's 250 plus 2, 159 is 412 − 250 − 3, and 17 is 19 − 2.
  EXPECT_EQ(ProgressBarPlace(412, 19), (Rect{252, 2, 159, 17}));
  EXPECT_EQ(Control(kProgressBar).place, (Rect{252, 2, 159, 17}));
}

TEST(FormControlsTest, PlacesScaleToTheMonitorsDpi) {
  struct Row {
    Rect at96;
    int dpi;
    Rect scaled;
  };
  // At 120 dpi, 291 becomes 363.75 and rounds to 364, and 19 becomes 23.75 and rounds to 24.
  const Row rows[] = {
      {{16, 18, 30, 15}, 96, {16, 18, 30, 15}},
      {{16, 18, 30, 15}, 144, {24, 27, 45, 23}},  // 22.5 rounds up
      {{56, 14, 300, 23}, 144, {84, 21, 450, 35}},
      {{0, 291, 412, 19}, 120, {0, 364, 515, 24}},
      {{359, 13, 45, 25}, 192, {718, 26, 90, 50}},
  };
  for (const Row& row : rows) EXPECT_EQ(Scale(row.at96, row.dpi), row.scaled) << row.dpi;
}

TEST(FormControlsTest, CaptionCarriesTheVersionWithTheUsersDecimalSeparator) {
  EXPECT_EQ(WindowCaption("."), "Velmora  v0.80");
  EXPECT_EQ(WindowCaption(","), "Velmora  v0,80");
}

}  // namespace
}  // namespace velmora::form
