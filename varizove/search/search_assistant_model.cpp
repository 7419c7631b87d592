/*
 * Holds the state and behaviour behind a road-lighting search assistant's configuration and
 * constraint tabs, without any widgets. Activate and ReadBatch copy the current batch into the
 * fields, button presses and edits then change the layout, the calculation switches and the
 * selected category, and Entries and PanelToConstraint collect the result for the engine. The
 * batch is fetched anew through a callback, and the steps that need one do nothing while there is
 * none. Loading is the shared guard: while it is up, handlers take a change as the program's own
 * and not as the user's. Optional callbacks tell the window what to redraw.
 */
#include "varizove/search/search_assistant_model.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

#include "engine/core/stream.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/field_rules.h"
#include "platform/widgets/presenter.h"
#include "varizove/search/class_queries.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"
#include "varizove/services/stored_words.h"

namespace varizove {

namespace {

using Q = Quantity;

// Every range goes to the batch whole: a Min, Max or Step may not be emptied.
NumberFieldState Written(mdlGlobal::Quantity quantity) { return NumberFieldState(quantity); }
// A field the user may leave empty: a required value or tolerance not set,
// a road field whose emptied text the write refuses by name, the count of
// luminaires chosen that only shows.
NumberFieldState MayBeEmpty(mdlGlobal::Quantity quantity) { return NumberFieldState(quantity, true); }

// What a required value of the constraint panel is, for its range.
mdlGlobal::Quantity RangeOfValue(Q q) {
  // SR and kCount leave the switch to reach the return below it, so the function returns a
  // quantity for whatever value it is given.
  switch (q) {
    case Q::EMin: case Q::EAve: case Q::VEMin: case Q::VEAve:
    case Q::SEMin: case Q::SEAve: case Q::CEMin: case Q::CEAve: return mdlGlobal::Quantity::Illuminance;
    case Q::LMin: case Q::LAve: case Q::LAveM: case Q::LAveH: case Q::LAve2: return mdlGlobal::Quantity::Luminance;
    case Q::EUo: case Q::Uo: case Q::Ul: case Q::Uo2: case Q::Ul2: return mdlGlobal::Quantity::Uniformity;
    case Q::TI: case Q::TI2: return mdlGlobal::Quantity::GlareIncrement;
    case Q::SR: case Q::kCount: break;
  }
  return mdlGlobal::Quantity::SurroundRatio;
}

// The value of a field text in the user's format; none for a text that is no number.
std::optional<hv::widgets::FieldValue> ValueOfText(const QString& text) {
  // The result is an optional within an optional: the outer one is empty when the text is no
  // number, while the inner one is the field value, which can itself be empty.
  return hv::widgets::ReadNumber(text, QLocale().decimalPoint());
}

// Neither an absent text nor an unreadable one touches the field, so it keeps what it showed
// before.
void WriteText(NumberFieldState& field, const std::optional<QString>& text) {
  if (!text) return;
  if (const auto value = ValueOfText(*text)) field.Write(*value);
}

// The field's value as a single shown in its shortest text, so that a value
// from the engine goes back to it unchanged.
void WriteSingle(NumberFieldState& field, float value) {
  // The number goes through text on purpose: widening the single directly would bring in digits
  // that the shown text doesn't have, such as 0.1f becoming 0.10000000149. This relies on
  // SingleFieldText giving text that ValueOfText can read.
  field.Write(*ValueOfText(SingleFieldText(value)));
}

// The exact text of a field's value, so that an untouched field hands the
// batch back what it showed; empty for an empty field.
QString TextOf(const NumberFieldState& field) {
  // Narrowing to a single before formatting mirrors WriteSingle, so a value written there comes
  // back as the same text.
  const auto value = field.Value();
  return value ? SingleFieldText(static_cast<float>(*value)) : QString();
}

hv::Text EngineText(const QString& text) { return text.toStdU16String(); }
QString TextOf(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

// Both bounds are included. Callers pass plain numbers, so they depend on the numeric order of the
// standard types.
bool Between(hv::hvStandardType t, int low, int high) { return t >= low && t <= high; }

void Warn(std::int32_t text, const char* design) {
  (void)hv::widgets::ShowMessage(mdlGlobal::UIText(text, QString::fromLatin1(design)),
                                 mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                                 hv::widgets::MessageIcon::Warning);
}

// A constraint's content kept aside, to be put back when a save fails.
std::optional<hv::MemoryStream> Snapshot(hv::Constraint& c) {
  // The copy is rewound after writing because a later Load reads from the stream's current
  // position. A failed save gives none, and the caller then has nothing to restore.
  hv::MemoryStream copy;
  if (c.Save(copy, false).failed()) return std::nullopt;
  copy.Seek(0);
  return copy;
}

// Runs `step` with the loading flag up, and puts the flag back as it was.
template <class F>
void WhileLoading(bool& loading, F step) {
  // Putting back the earlier value, not false, lets these calls nest: MatchClass, CategoryClicked
  // and ConstraintToPanel can run inside one another, and the flag stays up until the outermost
  // one ends.
  const bool before = loading;
  loading = true;
  step();
  loading = before;
}

}  // namespace

void ButtonRowState::Press(int index) {
  // The index is stored before either callback runs, because the handlers read `pressed`
  // themselves. Pressing the button that is already down runs them again.
  pressed = index;
  if (view) view();
  if (onPress) onPress(index);
}

SearchAssistantModel::SearchAssistantModel(
    std::function<std::shared_ptr<hv::StandardBatch>()> batch)
    : batch_(std::move(batch)) {
  // What the search takes of a typed value; the ranges' bounds against each
  // other and the values the program wrote are CheckEntries' to refuse.
  using R = mdlGlobal::Quantity;
  const std::pair<std::array<NumberFieldState, 3>*, std::array<R, 2>> ranges[] = {
      {&txtSpacing, {R::SearchSpacing, R::SearchLength}},
      {&txtHeight, {R::SearchLength, R::SearchLength}},
      {&txtOverhang, {R::SearchOffset, R::OffsetStep}},
      {&txtInclination, {R::Angle, R::AngleStep}}};
  // Min and Max of a range share the first quantity and Step takes the second, so a spacing step
  // is held to SearchLength and not to SearchSpacing.
  for (const auto& [fields, quantities] : ranges) {
    (*fields)[0] = (*fields)[1] = Written(quantities[0]);
    (*fields)[2] = Written(quantities[1]);
  }
  txtFixture = MayBeEmpty(R::SelectedCount);
  // The road's fields are the standard-road assistant's: the same quantities
  // take the same values. The hard shoulder, written only where it is
  // there, may not be emptied; the road width shows the lanes' product.
  txtCount = MayBeEmpty(R::LaneCount);
  txtLane = MayBeEmpty(R::RoadLength);
  txtCentral = MayBeEmpty(R::RoadLength);
  txtRoad = MayBeEmpty(R::RoadWidth);
  txtEmergency = Written(R::RoadLength);
  txtQo = MayBeEmpty(R::Qo);
  // The design: left driving and one direction pressed, every button shown.
  optDriving.pressed = 0;
  optWay.pressed = 1;
  optDriving.shown = optWay.shown = 2;
  optDriving.visible = optWay.visible = false;
  optArrangement.shown = 10;
  // The handlers capture `this`, so they stay bound to this very object and wouldn't follow a copy
  // of it.
  optArrangement.onPress = [this](int index) { ArrangementPressed(index); };
  optDriving.onPress = [this](int index) { DrivingPressed(index); };
  optWay.onPress = [this](int index) { WayPressed(index); };
  txtCount.onChange = [this] {
    UpdateRoadWidth();
    if (lanesChanged) lanesChanged();
  };
  txtLane.onChange = [this] { UpdateRoadWidth(); };
  cboCategory.enabled = false;
  for (int i = 0; i < kQuantities; ++i) {
    const auto q = static_cast<Q>(i);
    // A required value is empty when not set (stored as -1); a tolerance is
    // a whole percentage.
    values[static_cast<std::size_t>(i)] = MayBeEmpty(RangeOfValue(q));
    tolerances[static_cast<std::size_t>(i)] = MayBeEmpty(mdlGlobal::Quantity::Tolerance);
    // The handlers are attached after the fields are assigned, since the assignment replaces the
    // whole state, handler included. Each captures its own `q` by value because the loop variable
    // is gone when it runs.
    values[static_cast<std::size_t>(i)].onChange = [this, q] { ValueChanged(q); };
    tolerances[static_cast<std::size_t>(i)].onChange = [this] { ResetCategory(); };
  }
  Value(Q::SR).visible = false;
}

// The range order here, spacing, height, overhang, inclination, must match the order of the twelve
// texts in BatchFields. ReadBatch turns index 7 into range 2, place 1, which is the overhang's
// maximum.
NumberFieldState& SearchAssistantModel::Range(int range, int place) {
  std::array<NumberFieldState, 3>* const ranges[] = {&txtSpacing, &txtHeight, &txtOverhang,
                                                     &txtInclination};
  return (*ranges[range])[static_cast<std::size_t>(place)];
}

hv::hvStandardType SearchAssistantModel::Type() const {
  // The shared pointer is held in a local so that the batch lives through the call. Without a
  // batch the type is undefined, which callers can test like any other type.
  const auto batch = Batch();
  return batch ? batch->Type() : hv::hvUndefinedStandard;
}

void SearchAssistantModel::Flags() const {
  if (flagsChanged) flagsChanged();
}

// --- The batch ---------------------------------------------------------------------------

void SearchAssistantModel::Activate(const QList<std::int32_t>& pointsPerLaneEntries) {
  const auto batch = Batch();
  if (!batch) return;
  const hv::hvStandardType t = batch->Type();
  optDriving.visible = optWay.visible = UsesDirections(t);
  // A standard without caption keeps the design's buttons.
  if (CaptionOfStandard(t)) optArrangement.shown = static_cast<int>(ArrangementButtons(t).size());
  if (t == hv::hvBS3Standard) Layout.laneLabelText = 1414;
  pointsPerLane.assign(pointsPerLaneEntries.begin(), pointsPerLaneEntries.end());
  // The last entry is the starting choice; an empty list gives -1, which chooses nothing.
  // ReadBatch may replace it below, so the list has to be filled first.
  cboPointsPerLane.Choose(static_cast<int>(pointsPerLane.size()) - 1);
  Flags();
  if (UsesDirections(t)) {
    // Pressing, rather than setting the index, runs DrivingPressed and WayPressed so that the
    // layout follows.
    optDriving.Press(batch->Driving() == hv::hvLeftDriving ? 0 : 1);
    const auto directions = batch->DrivingDirections();
    // Directions that can't be read count as one direction, button 1.
    optWay.Press(directions && *directions == hv::hvTwoDirections ? 0 : 1);
    // This replaces the count taken from the standard's own buttons: one direction shows eight
    // arrangements, two directions show five.
    optArrangement.shown = optWay.pressed == 1 ? 8 : 5;
    Flags();
  }
  ReadBatch(*batch, true);
}

// Copies the batch into the fields. `pressButton` is false when ArrangementPressed calls this,
// which ends the loop: a read that presses the stored arrangement can lead to one more read, and
// that one presses nothing.
void SearchAssistantModel::ReadBatch(const hv::StandardBatch& batch, bool pressButton) {
  Loading = true;
  BatchType = batch.Type();
  const auto read = ReadBatchFields(batch);
  // A batch that can't be read or has no arrangement leaves the fields as they are, but the flag
  // must come down on this way out too.
  if (!read || !read->arranged) {
    Loading = false;
    return;
  }
  const BatchFields& f = *read;
  for (int i = 0; i < 12; ++i)
    WriteText(Range(i / 3, i % 3), f.ranges[static_cast<std::size_t>(i)]);
  // With no arrangement chosen so far, this press runs ArrangementPressed, which reads the batch a
  // second time and shows the field groups before placing them.
  if (pressButton && f.button >= 0) optArrangement.Press(f.button);
  WriteText(txtCentral, f.central);
  WriteText(txtCount, f.count);
  WriteText(txtLane, f.lane);
  WriteText(txtRoad, f.road);
  WriteText(txtQo, f.qo);
  if (f.rTable) cboRTable.Write(*f.rTable);
  WriteText(txtEmergency, f.emergency);
  if (f.pointsPerLane) {
    // The combo box works with positions, so the stored number is looked up in the list. A number
    // that isn't listed keeps the present choice.
    const auto at = std::find(pointsPerLane.begin(), pointsPerLane.end(), *f.pointsPerLane);
    if (at != pointsPerLane.end())
      cboPointsPerLane.Choose(static_cast<int>(at - pointsPerLane.begin()));
  }
  // Only switches the batch gives a value for are changed; the others keep their setting.
  for (std::size_t s = 0; s < f.calc.size(); ++s)
    if (f.calc[s]) Calc.on[s] = *f.calc[s];
  if (f.cenMode) Calc.cenMode = *f.cenMode;
  if (f.hardShoulder) chkHS.Set(*f.hardShoulder);
  if (f.hardShoulderEnabled) chkHS.enabled = *f.hardShoulderEnabled;
  Loading = false;
  Flags();
}

BatchEntries SearchAssistantModel::Entries(std::vector<hv::selection::hvFixture> fixtures) const {
  BatchEntries e;
  e.fixtures = std::move(fixtures);
  const auto range = [](const std::array<NumberFieldState, 3>& r) {
    return RangeEntry{r[0].ValueOrZero(), r[1].ValueOrZero(), r[2].ValueOrZero()};
  };
  e.spacing = range(txtSpacing);
  e.height = range(txtHeight);
  e.overhang = range(txtOverhang);
  e.inclination = range(txtInclination);
  // The count goes out as a whole number with its fraction cut off, so 2.7 becomes "2"; an empty
  // field stays an empty text and doesn't become "0".
  e.count = txtCount.Value() ? QString::number(static_cast<qint32>(*txtCount.Value())) : QString();
  e.lane = TextOf(txtLane);
  e.qo = TextOf(txtQo);
  e.rTable = cboRTable.Text();
  e.central = TextOf(txtCentral);
  e.emergency = txtEmergency.ValueOrZero();
  const int entry = cboPointsPerLane.Index();
  // An index outside the list, such as -1 for no choice, falls back to hvFive.
  e.pointsPerLane = entry >= 0 && entry < static_cast<int>(pointsPerLane.size())
                        ? pointsPerLane[static_cast<std::size_t>(entry)]
                        : hv::hvFive;
  // In both rows button 0 is the first-named case: left driving here, two directions below.
  // Activate presses the buttons by the same rule.
  e.leftDriving = optDriving.pressed == 0;
  e.twoDirections = optWay.pressed == 0;
  e.hardShoulder = chkHS.value;
  e.arrangementIndex = ArrangementIndex;
  e.calc = Calc;
  e.applicable = chkApplicable.value;
  return e;
}

// --- The configuration tab ------------------------------------------------------------------

void SearchAssistantModel::ArrangementPressed(int index) {
  const auto batch = Batch();
  if (!batch) return;
  // -1 means that no arrangement was chosen yet, so only the first press fills the fields and
  // shows their groups. ReadBatch comes first because it may change the luminance switch that
  // ShowFieldGroups is given.
  if (ArrangementIndex == -1) {
    ReadBatch(*batch, false);
    ShowFieldGroups(Layout, batch->Type(), Calc[CalcSwitch::Luminance]);
    if (layoutChanged) layoutChanged();
  }
  // Stored after the check above, which needs the old index, and before PlaceFields, which reads
  // the new one.
  ArrangementIndex = index;
  PlaceFields();
  arrangementChosen = true;
  Flags();
}

void SearchAssistantModel::DrivingPressed(int index) {
  // While the program is loading, a press changes the button but neither tells the window nor
  // moves fields.
  if (Loading) return;
  if (drivingChanged) drivingChanged(index);
  PlaceFields();
}

void SearchAssistantModel::WayPressed(int index) {
  if (Loading) return;
  optArrangement.shown = index == 0 && optWay.pressed == 0 ? 5 : 8;
  Flags();
  // Arrangements 5 to 7 exist only among the eight for one direction. If one of them is pressed
  // when the direction changes, the choice goes back to 0 so that no hidden button stays pressed.
  if (optArrangement.pressed >= 5 && optArrangement.pressed <= 7) optArrangement.Press(0);
}

void SearchAssistantModel::PlaceFields() {
  PlacementInput in;
  in.type = Type();
  in.index = ArrangementIndex;
  in.leftDriving = optDriving.pressed == 0;
  in.luminance = Calc[CalcSwitch::Luminance];
  in.hardShoulder = chkHS.value;
  // The qualified name is needed: a plain PlaceFields would find this member and not the free
  // function that moves the fields.
  varizove::PlaceFields(Layout, in);
  if (layoutChanged) layoutChanged();
}

void SearchAssistantModel::ShowRoadSurfaceFields(bool visible) {
  Layout.roadSurface = visible;
  if (layoutChanged) layoutChanged();
}

void SearchAssistantModel::UpdateRoadWidth() {
  // With two lanes of 3.5 the road width becomes 7. If the count or the lane width is empty there
  // is no product, and the width last shown stays.
  if (const auto width = RoadWidthOf(txtCount.Value(), txtLane.Value())) txtRoad.Write(*width);
}

void SearchAssistantModel::WriteQo(float qo) { WriteSingle(txtQo, qo); }

std::optional<int> SearchAssistantModel::LanesToDraw() const {
  return LaneCountForLines(txtCount.Value());
}

// Tells whether a required value is set in one of the given fields. A typed 0 counts, since
// presence is tested and not size; with the constraint not applicable the answer is no, whatever
// the fields hold.
bool SearchAssistantModel::HoldsAValue(const std::vector<Quantity>& fields) const {
  if (!chkApplicable.value) return false;
  for (Q q : fields)
    if (values[static_cast<std::size_t>(q)].Value()) return true;
  return false;
}

void SearchAssistantModel::ApplyCalcOptions(const CalcOptions& options) {
  WhileLoading(Loading, [&] {
    Calc = options;
    const bool luminance = Calc[CalcSwitch::Luminance];
    ShowRoadSurfaceFields(luminance);
    chkHS.enabled = luminance;
    // Without luminance the road is reduced to one lane and the hard shoulder is unticked and
    // disabled. This has to come before PlaceFields and the frame flag, which both read the tick.
    if (!luminance) txtCount.Write(1);
    if (!chkHS.enabled) chkHS.Set(false);
    hardShoulderFrame = chkHS.value;
    Flags();
    PlaceFields();
  });
}

// --- The constraints tab ----------------------------------------------------------------------

bool SearchAssistantModel::LoadCategories(const QString& file, const QString& freeText) {
  // Entry 0 is the free category and has no constraint behind it. Entry k therefore stands for
  // item k - 1 of CategoryConstraints, and both lists must grow in the same order to keep that
  // true.
  categories = {{freeText, false}};
  cboCategory.Choose(-1);
  categoriesUnreadable_ = false;
  CategoryConstraints = hv::Constraints::Create();
  const hv::hvStandardType type = Type();
  // CEN batches use the categories of the CEN 2004 type; the other standards use their own.
  CategoryConstraints->Type(type == hv::hvCENStandard ? hv::hvCEN2004Standard : type);
  const hv::Status loaded = CategoryConstraints->Load(EngineText(file));
  const auto all = loaded.ok() ? CategoryConstraints->NewEnum_()
                               : hv::Result<std::vector<std::shared_ptr<hv::Constraint>>>(loaded);
  if (all)
    for (const auto& c : *all) categories.push_back({TextOf(c->Category()), c->Locked()});
  else
    // Whether the file is there is asked of the file system: the engine
    // answers "not found" also for a file that is no constraints file.
    categoriesUnreadable_ = !file.isEmpty() && QFileInfo(file).exists();
  Flags();
  return all.ok();
}

QStringList SearchAssistantModel::CategoryNames() const {
  QStringList names;
  for (const CategoryEntry& entry : categories) names << entry.name;
  return names;
}

void SearchAssistantModel::PlacePanel(bool viewSR, bool bsAvailable) {
  const auto batch = Batch();
  if (!batch) return;
  chkApplicable.Set(batch->Constraint()->Applicable());
  const hv::hvStandardType type = batch->Type();
  if (Between(type, 1, 7)) {
    const bool cen2004 = type == hv::hvCEN2004Standard;
    // Only the CEN 2004 type is asked about the hard shoulder, and a failed answer counts as none.
    const auto hardShoulder = cen2004 ? batch->HasAEmergency() : hv::Result<bool>(false);
    panelLayout = LayoutFor(type, viewSR, hardShoulder && *hardShoulder, cen2004 && bsAvailable);
    Value(Q::SR).visible = panelLayout.visible[static_cast<std::size_t>(Q::SR)];
    if (cen2004) hardShoulderFrame = panelLayout.hardShoulderFrame;
  }
  Flags();
  // With the box ticked this loads the batch's constraint into the panel; unticked, it clears the
  // panel.
  EnableConstraint(chkApplicable.value, true);
}

// A tick by the user doesn't read the batch's constraint again: tolerances start at 0, the free
// entry is selected and the required values are left alone.
void SearchAssistantModel::ApplicableClicked() { EnableConstraint(chkApplicable.value, false); }

void SearchAssistantModel::HardShoulderClicked(bool viewSR) {
  if (Loading) return;
  PlaceFields();
  hardShoulderFrame = chkHS.value;
  // The surround ratio shows only if the caller allows it and the hard shoulder is unticked.
  Value(Q::SR).visible = viewSR && !chkHS.value;
  Flags();
}

void SearchAssistantModel::EnableConstraint(bool enabled, bool loadValues) {
  // The flag is up because the writes below are the program's: they must not switch calculations
  // on or throw out a locked category.
  Loading = true;
  cboCategory.enabled = enabled;
  const hv::hvStandardType type = Type();
  if (Between(type, 1, 7)) {
    for (Q q : EnableSetOf(type)) {
      const auto i = static_cast<std::size_t>(q);
      captionEnabled[i] = values[i].enabled = tolerances[i].enabled = enabled;
    }
    toleranceCaptionEnabled = enabled;
    if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard || type == hv::hvCIE140Standard)
      cenQueryEnabled = enabled;
    if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard) bsQueryEnabled = enabled;
    if (type == hv::hvCEN2004Standard) hardShoulderFrameEnabled = enabled;
  }
  Flags();
  if (Between(type, 1, 7)) {
    if (!enabled) {
      // Index -1 also turns off saving, through CategoryClicked.
      SelectCategory(-1);
      const auto set = ClearSetOf(type);
      for (Q q : set) Value(q).Empty();
      for (Q q : set) Tolerance(q).Empty();
    } else if (loadValues) {
      if (const auto batch = Batch()) ConstraintToPanel(*batch->Constraint(), type);
    } else {
      for (Q q : ClearSetOf(type)) Tolerance(q).Write(0);
      SelectCategory(0);
    }
  }
  Loading = false;
}

// Once a locked category is edited, the panel no longer shows that category, so the selection
// falls back to the free entry, which keeps the typed values. An unlocked one stays selected, so
// the change can be saved into it. Without the Loading test, loading a locked category would
// deselect it at once.
void SearchAssistantModel::ResetCategory() {
  const int index = cboCategory.Index();
  if (index >= 0 && index < static_cast<int>(categories.size()) &&
      categories[static_cast<std::size_t>(index)].locked && !Loading)
    SelectCategory(0);
}

void SearchAssistantModel::ValueChanged(Quantity q) {
  // Typing a required value turns on the calculation it needs. Emptying it turns nothing off.
  if (!Loading && Value(q).Value()) Calc[Info(q).calc] = true;
  ResetCategory();
}

// With `onlyWhenChanged`, selecting the current entry does nothing more. ConstraintToPanel needs
// this, because CategoryClicked calls it and it selects the entry again; otherwise the two would
// call each other without end.
void SearchAssistantModel::SelectCategory(int index, bool onlyWhenChanged) {
  const bool changed = cboCategory.Index() != index;
  cboCategory.Choose(index);
  if (changed || !onlyWhenChanged) CategoryClicked();
}

void SearchAssistantModel::CategoryClicked() {
  WhileLoading(Loading, [&] {
    const int k = cboCategory.Index();
    saveCategoryEnabled = k >= 0;
    Flags();
    const auto batch = Batch();
    // Entry 0 and no selection load nothing, so the panel keeps its values. From entry 1 on, the
    // constraint sits one place lower in the collection.
    if (k >= 1 && batch && CategoryConstraints) {
      if (const auto constraint = CategoryConstraints->Item(k - 1)) {
        ConstraintToPanel(**constraint, batch->Type());
        PlaceFields();
      }
    }
  });
}

PanelValues SearchAssistantModel::Panel() const {
  PanelValues panel;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kQuantities); ++i) {
    const auto tolerance = tolerances[i].Value();
    panel.rows[i] = {values[i].Value(),
                     tolerance ? std::optional<std::int32_t>(static_cast<std::int32_t>(*tolerance))
                               : std::nullopt};
  }
  return panel;
}

hv::Status SearchAssistantModel::PanelToConstraint(hv::Constraint& constraint,
                                                   hv::hvStandardType type) const {
  const int k = cboCategory.Index();
  // With no entry selected, the category read last is written back, so a constraint whose category
  // isn't in the list keeps its name.
  const hv::Text category = k >= 0 && k < static_cast<int>(categories.size())
                                ? EngineText(categories[static_cast<std::size_t>(k)].name)
                                : shownCategory_;
  QString description = txtDescription.Text();
  // The field shows a converted description. If the user left it alone, the stored original is
  // written back and not the converted text.
  if (description == mdlGlobal::ShownClassDescription(storedDescription_)) description = storedDescription_;
  return varizove::PanelToConstraint(Panel(), category, EngineText(description),
                                     SRShown(), constraint, type);
}

void SearchAssistantModel::ConstraintToPanel(const hv::Constraint& constraint,
                                             hv::hvStandardType type) {
  WhileLoading(Loading, [&] {
    // Starting from what the panel shows means that a row ConstraintToRows leaves alone keeps its
    // value when the block is written back.
    PanelValues panel = Panel();
    ConstraintToRows(constraint, type, panel);
    for (Q q : BlockOf(type)) {
      const PanelRow& row = panel[q];
      if (row.value)
        WriteSingle(Value(q), static_cast<float>(*row.value));
      else
        Value(q).Empty();
      Tolerance(q).Write(row.tolerance ? hv::widgets::FieldValue(*row.tolerance) : std::nullopt);
    }
    const SwitchUpdate update = SwitchesFromConstraint(constraint, type, chkHS.value);
    for (std::size_t s = 0; s < update.to.size(); ++s)
      if (update.to[s]) Calc.on[s] = *update.to[s];
    if (type == hv::hvCENStandard || type == hv::hvCIE140Standard ||
        type == hv::hvCEN2004Standard) {
      ShowRoadSurfaceFields(Calc[CalcSwitch::Luminance]);
      // For this type a constraint without luminance also sets one lane, as ApplyCalcOptions does.
      if (type == hv::hvCEN2004Standard && !Calc[CalcSwitch::Luminance]) txtCount.Write(1);
    }
    storedDescription_ = TextOf(constraint.Description());
    txtDescription.Write(mdlGlobal::ShownClassDescription(storedDescription_));
    shownCategory_ = constraint.Category();
    // "Free" stored in any language is the list's first entry.
    const QString category = TextOf(constraint.Category());
    const int entry = mdlGlobal::IsFreeCategory(category) ? 0 : FindCategoryEntry(CategoryNames(), category);
    // A newly selected entry from 1 up also loads its own constraint through CategoryClicked. A
    // category that isn't in the list leaves the selection as it was.
    if (entry >= 0) SelectCategory(entry, true);
  });
}

void SearchAssistantModel::SaveCategory(const QString& file) {
  if (!CategoryConstraints) CategoryConstraints = hv::Constraints::Create();
  hv::Constraints& constraints = *CategoryConstraints;
  const int selected = cboCategory.Index();
  if (selected < 0 || selected >= static_cast<int>(categories.size())) return;
  QString name = categories[static_cast<std::size_t>(selected)].name;
  // The free entry can't be saved itself, so a name is asked for; any other entry is saved under
  // its own name. Cancelling and an empty answer both end the save quietly.
  if (selected == 0) {
    const auto answer = hv::widgets::AskInput(
        mdlGlobal::UIText(1465, QStringLiteral("Name")),
        mdlGlobal::UIText(1466, QStringLiteral("Constraint Name")), QString());
    name = answer.value_or(QString());
    if (name.isEmpty()) return;
    if (name == mdlGlobal::UIText(mdlGlobal::kFreeCategoryText, QStringLiteral("Free")) ||
        mdlGlobal::IsFreeCategory(name))
      return Warn(1467, "You can't use this name");
  }
  const auto all = constraints.NewEnum_();
  std::shared_ptr<hv::Constraint> found;
  if (all)
    for (const auto& c : *all)
      if (TextOf(c->Category()).toUpper() == name.toUpper()) {
        found = c;
        break;
      }
  if (found && found->Locked()) return Warn(1468, "This constraint is locked !");
  if (found && hv::widgets::ShowMessage(
                   mdlGlobal::UIText(1469, QStringLiteral("Override the category ?")),
                   mdlGlobal::BrandText(51), hv::widgets::MessageButtons::YesNo,
                   hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes)
    return;
  if (categoriesUnreadable_) {
    mdlGlobal::ShowMessage(
        mdlGlobal::UIText(6111,
                          QStringLiteral("The file of constraints is not found or is not valid")),
        mdlGlobal::kError);
    return;
  }
  const hv::hvStandardType type = constraints.Type();
  // The panel goes into a scratch constraint first: a value the engine
  // refuses leaves the collection, the list and the file as they were.
  const auto write = [&](hv::Constraint& c) -> hv::Status {
    // The order matters: the lock is taken off before the values are written, and the name comes
    // last because PanelToConstraint writes the selected entry's category, which for a new
    // constraint is still the free one.
    HV_TRY(c.Locked(false));
    HV_TRY(PanelToConstraint(c, type));
    return c.Category(EngineText(name));
  };
  const auto scratch = hv::Constraint::Create();
  hv::Status status = scratch->Applicable(true);
  if (status.ok()) status = write(*scratch);
  std::optional<hv::MemoryStream> before;
  std::shared_ptr<hv::Constraint> target = found;
  if (status.ok() && found) {
    // The snapshot is taken before the first write to the existing constraint, so a failure here
    // or while saving the file can be undone.
    before = Snapshot(*found);
    status = write(*found);
  } else if (status.ok()) {
    const auto added = constraints.Add();
    status = added.status();
    if (added) {
      target = *added;
      status = write(*target);
    }
  }
  if (status.ok()) status = constraints.Save(EngineText(file));
  // Undoes the change in memory: an overwritten constraint gets its old content back, and an added
  // one is removed from the end, where Add put it. If Add itself failed, `target` is null and
  // nothing is removed.
  if (status.failed()) {
    if (found && before) found->Load(*before).ignore();
    if (!found && target) {
      const auto count = constraints.Count();
      if (count) constraints.Remove(*count - 1).ignore();
    }
    mdlGlobal::ShowMessage(mdlGlobal::EngineErrorText(status), mdlGlobal::kError);
    return;
  }
  if (!found) {
    // The name joins the list only after the file is saved. It goes at the end, like its
    // constraint, which keeps entry k matched to item k - 1.
    categories.push_back({name, false});
    Flags();
  }
  const int entry = FindCategoryEntry(CategoryNames(), name);
  if (entry > 0) SelectCategory(entry);
}

// Clears these fields before a class is loaded, so that a value the class doesn't set can't remain
// from an earlier one.
void SearchAssistantModel::EmptyQueryFields() {
  static constexpr Q kValues1[] = {Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI};
  static constexpr Q kValues2[] = {Q::SR,    Q::VEMin, Q::VEAve, Q::SEMin,
                                   Q::SEAve, Q::CEMin, Q::CEAve};
  for (Q q : kValues1) Value(q).Empty();
  for (Q q : kValues1) Tolerance(q).Empty();
  for (Q q : kValues2) Value(q).Empty();
  for (Q q : kValues2) Tolerance(q).Empty();
}

bool SearchAssistantModel::MatchClass(const QString& className) {
  bool matched = false;
  WhileLoading(Loading, [&] {
    const int entry = FindCategoryEntry(CategoryNames(), className);
    // Entry 0 is the free one and is no match for a class.
    if (entry >= 1) {
      EmptyQueryFields();
      // Deselecting first makes the next selection a change even when the entry was already
      // selected.
      SelectCategory(-1);
      SelectCategory(entry);
      matched = true;
      // This leaves only the lambda, so WhileLoading still puts the flag back.
      return;
    }
    // Nothing the user typed is lost to a class the file does not hold.
    SelectCategory(0);
    mdlGlobal::ShowMessage(
        mdlGlobal::UIText(9904, QStringLiteral("The constraint file has no category \"%1\" for this standard"))
            .arg(className),
        mdlGlobal::kError);
  });
  return matched;
}

// Class 0 empties both the VE and the CE values, class 1 keeps VE and class 2 keeps CE; another
// number changes nothing. Tolerances stay, and because the flag is up a locked category stays
// selected.
void SearchAssistantModel::EmptyExtensionValues(int extensionClass) {
  WhileLoading(Loading, [&] {
    const auto empty = [this](std::initializer_list<Q> qs) {
      for (Q q : qs) Value(q).Empty();
    };
    switch (extensionClass) {
      case 0:
        empty({Q::VEMin, Q::VEAve, Q::CEMin, Q::CEAve});
        break;
      case 1:
        empty({Q::CEMin, Q::CEAve});
        break;
      case 2:
        empty({Q::VEMin, Q::VEAve});
        break;
      default:
        break;
    }
  });
}

}  // namespace varizove
