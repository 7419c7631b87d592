// The batch assistant without its widgets: the ranges, the road, the
// arrangement, driving and way choices, the r-table and Qo, the calculation
// options, the constraint panel's values and tolerances, its category and
// the "applicable" and hard-shoulder ticks; what a batch shows in them, the
// entries and panel values they hand back, and the rules between them (what
// a category or a class query fills or empties, what enables the panel, the
// road width, the buttons each standard offers, where the fields over the
// road picture go). The window binds its widgets to it; tests drive it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/status.h"
#include "engine/standards/standard_types.h"
#include "selection/fixture.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/search/batch_handover.h"
#include "varizove/search/constraint_panel.h"
#include "varizove/search/road_layout.h"

namespace hv {
class Constraint;
class Constraints;
class StandardBatch;
}  // namespace hv

namespace varizove {

// A row of state buttons of which one is pressed: the buttons raise their
// reaction on every press, the pressed button's too, as the program's
// presses do.
struct ButtonRowState {
  void Press(int index);
  int pressed = -1;
  int shown = 0;  // the first `shown` buttons show
  bool visible = true;
  std::function<void(int)> onPress;
  std::function<void()> view;
};

// A category of the list: "Free" first, then those of the constraints file.
struct CategoryEntry {
  QString name;
  bool locked = false;
};

class SearchAssistantModel {
 public:
  // `batch` gives the main window's current batch whenever a rule needs it.
  explicit SearchAssistantModel(std::function<std::shared_ptr<hv::StandardBatch>()> batch);
  SearchAssistantModel(const SearchAssistantModel&) = delete;
  SearchAssistantModel& operator=(const SearchAssistantModel&) = delete;

  // --- The configuration tab ---
  // Min, Max and Step of each range.
  std::array<NumberFieldState, 3> txtSpacing, txtHeight, txtOverhang, txtInclination;
  NumberFieldState txtFixture, txtCount, txtLane, txtRoad, txtCentral, txtEmergency, txtQo;
  TextFieldState cboRTable;
  ListState cboPointsPerLane;
  std::vector<std::int32_t> pointsPerLane;            // what each entry of the list stands for
  ButtonRowState optDriving, optWay, optArrangement;  // driving 0: left; way 0: two directions
  CheckState chkHS;
  CalcOptions Calc;
  FieldLayout Layout;
  int ArrangementIndex = -1;  // the arrangement the fields are placed for
  bool arrangementChosen = false;
  hv::hvStandardType BatchType = hv::hvUndefinedStandard;
  bool Loading = false;

  // --- The constraints tab ---
  CheckState chkApplicable;
  ListState cboCategory;
  std::vector<CategoryEntry> categories;
  std::shared_ptr<hv::Constraints> CategoryConstraints;
  TextFieldState txtDescription;
  std::array<NumberFieldState, kQuantities> values, tolerances;
  std::array<bool, kQuantities> captionEnabled{};
  PanelLayout panelLayout;
  bool toleranceCaptionEnabled = false;
  bool saveCategoryEnabled = true;
  bool cenQueryEnabled = true, bsQueryEnabled = true;
  bool hardShoulderFrame = false, hardShoulderFrameEnabled = true;

  // The window's reactions: the layout record changed; an enabled or shown
  // flag, a list's entries or a button row's changed; the lane count changed;
  // the user's driving side (0: left) was pressed.
  std::function<void()> layoutChanged, flagsChanged, lanesChanged;
  std::function<void(int)> drivingChanged;

  // Range 0 spacing, 1 height, 2 overhang, 3 inclination; place 0 Min, 1 Max, 2 Step.
  NumberFieldState& Range(int range, int place);
  NumberFieldState& Value(Quantity q) { return values[static_cast<std::size_t>(q)]; }
  NumberFieldState& Tolerance(Quantity q) { return tolerances[static_cast<std::size_t>(q)]; }
  bool SRShown() const { return values[static_cast<std::size_t>(Quantity::SR)].visible; }

  // --- The batch ---
  // The first activation: the buttons the batch's standard offers and the
  // batch's driving side, directions and fields.
  void Activate(const QList<std::int32_t>& pointsPerLaneEntries);
  // What the fields show of `batch`; `pressButton` presses its arrangement.
  void ReadBatch(const hv::StandardBatch& batch, bool pressButton);
  // What goes into the batch, with the browser's luminaire records.
  BatchEntries Entries(std::vector<hv::selection::hvFixture> fixtures) const;

  // --- The configuration tab's rules ---
  void ArrangementPressed(int index);
  void DrivingPressed(int index);
  void WayPressed(int index);
  void ShowRoadSurfaceFields(bool visible);
  // Places the fields for the arrangement chosen.
  void PlaceFields();
  void UpdateRoadWidth();
  // The Qo of the r-table chosen, shown as the single it is.
  void WriteQo(float qo);
  // The lane lines' count: the count's whole number within the engine's lane range.
  std::optional<int> LanesToDraw() const;
  // The calculation options dialog's answer.
  void ApplyCalcOptions(const CalcOptions& options);
  // Whether a calculation option is locked by its fields: while the
  // constraint is applicable, one of them holds a value.
  bool HoldsAValue(const std::vector<Quantity>& fields) const;

  // --- The constraints tab's rules ---
  // The categories of the constraints file for the batch's standard; false
  // when none could be read.
  bool LoadCategories(const QString& file, const QString& freeText);
  QStringList CategoryNames() const;
  // The panel as the batch's standard lays it out.
  void PlacePanel(bool viewSR, bool bsAvailable);
  // The user's tick of "applicable" and of the hard-shoulder box.
  void ApplicableClicked();
  void HardShoulderClicked(bool viewSR);
  void EnableConstraint(bool enabled, bool loadValues);
  // Chooses a category entry: its click handling runs also when the index
  // does not change, unless `onlyWhenChanged`.
  void SelectCategory(int index, bool onlyWhenChanged = false);
  void CategoryClicked();
  PanelValues Panel() const;
  // The panel into `constraint` under the category chosen; with none chosen,
  // under the category of the constraint the panel shows, which the list may
  // not hold.
  [[nodiscard]] hv::Status PanelToConstraint(hv::Constraint& constraint,
                                             hv::hvStandardType type) const;
  void ConstraintToPanel(const hv::Constraint& constraint, hv::hvStandardType type);
  // Saves the panel under the category chosen (a name asked for "Free"),
  // asking before it overwrites one.
  void SaveCategory(const QString& file);
  // The 30 fields a class query empties, in their order.
  void EmptyQueryFields();
  // The class match of both queries: true when a category was chosen.
  bool MatchClass(const QString& className);
  // The values a BS extension class leaves out.
  void EmptyExtensionValues(int extensionClass);

 private:
  std::shared_ptr<hv::StandardBatch> Batch() const { return batch_(); }
  hv::hvStandardType Type() const;
  void ValueChanged(Quantity q);
  void ResetCategory();
  void Flags() const;

  std::function<std::shared_ptr<hv::StandardBatch>()> batch_;
  bool categoriesUnreadable_ = false;  // the constraints file exists but could not be read
  // The category of the constraint the panel shows last, handed back while
  // the list has no entry of it chosen.
  hv::Text shownCategory_;
  // The description as the constraint held it, written back while the
  // field still shows it unchanged (in the interface's language).
  QString storedDescription_;
};

}  // namespace varizove
