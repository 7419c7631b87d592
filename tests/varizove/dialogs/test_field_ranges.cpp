// One range per quantity: every number field of the object dialogs and every
// number row of the properties pane takes the range (and the decimals, and
// the rule for an empty entry) of its quantity from the one table, so that
// the pane and the dialogs take the same values.
#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "controls/browser/browser_model.h"
#include "engine/core/angles.h"
#include "engine/core/setting.h"
#include "engine/geometry/camera.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/shape.h"
#include "engine/project/group_luminaires.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/dialogs/camera_dialog_model.h"
#include "varizove/dialogs/directions_list.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/dialogs/groups_list_actions.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/dialogs/group_dialog_model.h"
#include "varizove/dialogs/mask_dialog_model.h"
#include "varizove/dialogs/observer_dialog_model.h"
#include "varizove/dialogs/observers_array_model.h"
#include "varizove/dialogs/obstruct_dialog_model.h"
#include "varizove/dialogs/project_dialog_model.h"
#include "varizove/dialogs/shape_dialog_model.h"
#include "varizove/search/search_assistant_model.h"
#include "varizove/services/field_ranges.h"
#include "varizove/sheets/camera_sheet.h"
#include "varizove/sheets/grid_sheet.h"
#include "varizove/sheets/group_sheet.h"
#include "varizove/sheets/mask_sheet.h"
#include "varizove/sheets/observer_sheet.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/sheet_grid.h"
#include "varizove/sheets/sheet_rows.h"
#include "varizove/sheets/shape_sheet.h"

namespace {

using mdlGlobal::Quantity;
using varizove::NumberFieldState;

// What the designer reads in each field, worked out from the dialogs' and
// the engine's own limits: (quantity, smallest, largest, decimals).
struct Expected {
  Quantity quantity;
  double smallest, largest;
  int decimals;
};
const Expected kExpected[] = {
    {Quantity::Position, -1000000, 1000000, 3},   {Quantity::Angle, -360, 360, 3},
    {Quantity::Count, 1, 1000, 0},                {Quantity::Spacing, 0.001, 1000, 3},
    {Quantity::Size, 0, 1000000, 3},              {Quantity::Offset, 0, 1000, 3},
    {Quantity::Outreach, -100, 100, 3},           {Quantity::MaintenanceFactor, 0.01, 1, 2},
    {Quantity::Flux, 0.001, 999999999, 3},        {Quantity::Scale, 0.01, 100, 2},
    {Quantity::Qo, 0.001, 1, 3},                  {Quantity::Direction, 0, 359.9999, 4},
    {Quantity::VectorComponent, -1, 1, 2},        {Quantity::Luminance, 0, 1000000, 3},
    {Quantity::Illuminance, 0, 1000000, 3},       {Quantity::Rho, 0, 1, 2},
    {Quantity::ObserverCount, 1, 100, 0},         {Quantity::RoadLength, 0.01, 1000, 2},
    {Quantity::RoadOffset, -1000, 1000, 2},       {Quantity::RoadWidth, 0.01, 8000, 2},
    {Quantity::LaneCount, 1, 8, 0},               {Quantity::PlaneHeight, -10, 10, 3},
    {Quantity::CheckInclination, -360, 360, 1},   {Quantity::CheckIntensity, -1000000, 1000000, 1},
    {Quantity::RoadInclination, -360, 360, 1},
    // The search's ranges: the search refuses a spacing under 0.01; a step
    // reaches across the whole range (360 - -360, 1000 - -1000).
    {Quantity::SearchSpacing, 0.01, 1000, 3},     {Quantity::SearchLength, 0, 1000, 3},
    {Quantity::SearchOffset, -1000, 1000, 3},     {Quantity::OffsetStep, 0, 2000, 3},
    {Quantity::AngleStep, 0, 720, 3},             {Quantity::SelectedCount, 0, 1000000, 0},
    {Quantity::Uniformity, 0, 100, 3},             {Quantity::GlareIncrement, 0, 100, 1},
    {Quantity::SurroundRatio, 0, 10, 3},          {Quantity::Tolerance, 0, 100, 0},
    // An observer array may stack the copies of one row (spacing 0).
    {Quantity::ArraySpacing, 0, 1000, 3},
};

TEST(FieldRanges, TheTableHoldsEveryQuantityOnceWithTheRangeTheFieldsState) {
  ASSERT_EQ(mdlGlobal::kQuantityRanges.size(), std::size(kExpected));
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const Expected& want = kExpected[i];
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(want.quantity);
    SCOPED_TRACE(i);
    EXPECT_EQ(range.quantity, want.quantity);
    EXPECT_EQ(range.smallest, want.smallest);
    EXPECT_EQ(range.largest, want.largest);
    EXPECT_EQ(range.decimals, want.decimals);
    const hv::widgets::NumberRule written = mdlGlobal::WrittenRule(want.quantity);
    EXPECT_FALSE(written.mayBeEmpty);
    EXPECT_TRUE(mdlGlobal::ShownRule(want.quantity).mayBeEmpty);
  }
}

bool SameRule(const hv::widgets::NumberRule& a, const hv::widgets::NumberRule& b) {
  return a.smallest == b.smallest && a.largest == b.largest && a.decimals == b.decimals &&
         a.mayBeEmpty == b.mayBeEmpty;
}

struct DialogField {
  std::string name;
  const NumberFieldState* state;
  Quantity quantity;
  bool shown = false;  // shows what the engine derives, may be empty
};

void ExpectFromTheTable(const std::vector<DialogField>& fields) {
  for (const DialogField& field : fields) {
    SCOPED_TRACE(field.name);
    ASSERT_TRUE(field.state->Quantity().has_value());
    EXPECT_EQ(*field.state->Quantity(), field.quantity);
    const auto want = field.shown ? mdlGlobal::ShownRule(field.quantity) : mdlGlobal::WrittenRule(field.quantity);
    EXPECT_TRUE(SameRule(field.state->Rule(), want));
  }
}

template <std::size_t N>
void AddAll(std::vector<DialogField>& fields, const std::string& name, const std::array<NumberFieldState, N>& states,
            Quantity quantity, bool shown = false) {
  for (std::size_t i = 0; i < N; ++i) fields.push_back({name + std::to_string(i), &states[i], quantity, shown});
}

TEST(FieldRanges, EveryDialogFieldTakesItsQuantitysRange) {
  RecordingHost texts;  // the English texts the models' lists read
  {
    varizove::GridDialogModel m;
    std::vector<DialogField> f{{"grid txtScaleOfLabel", &m.txtScaleOfLabel, Quantity::Scale},
                               {"grid txtOffset", &m.txtOffset, Quantity::Offset},
                               {"grid txtQo", &m.txtQo, Quantity::Qo},
                               {"grid txtMF", &m.txtMF, Quantity::MaintenanceFactor}};
    AddAll(f, "grid txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "grid txtCount", m.txtCount, Quantity::Count);
    AddAll(f, "grid txtSpace", m.txtSpace, Quantity::Spacing);
    AddAll(f, "grid txtSize", m.txtSize, Quantity::Size);
    AddAll(f, "grid txtOrientation", m.txtOrientation, Quantity::Angle);
    AddAll(f, "grid txtA", m.txtA, Quantity::VectorComponent);
    AddAll(f, "grid txtObserver", m.txtObserver, Quantity::Position);
    AddAll(f, "grid txtBelow", m.txtBelow, Quantity::Position);
    ExpectFromTheTable(f);
  }
  {
    varizove::GroupDialogModel m;
    std::vector<DialogField> f{{"group txtScaleOfFixtureBox", &m.txtScaleOfFixtureBox, Quantity::Scale},
                               {"group txtSetBack", &m.txtSetBack, Quantity::Outreach},
                               {"group txtOffset", &m.txtOffset, Quantity::Offset},
                               {"group txtTargetPosition", &m.txtTargetPosition, Quantity::Position}};
    AddAll(f, "group txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "group txtCount", m.txtCount, Quantity::Count);
    AddAll(f, "group txtSpace", m.txtSpace, Quantity::Spacing);
    AddAll(f, "group txtSize", m.txtSize, Quantity::Size, true);
    AddAll(f, "group txtOrientation", m.txtOrientation, Quantity::Angle);
    AddAll(f, "group txtFOrientation", m.txtFOrientation, Quantity::Angle);
    AddAll(f, "group txtTarget", m.txtTarget, Quantity::Position);
    ExpectFromTheTable(f);
  }
  {
    varizove::CameraDialogModel m;
    std::vector<DialogField> f{{"camera txtScaleOfObject", &m.txtScaleOfObject, Quantity::Scale}};
    AddAll(f, "camera txtStart", m.txtStart, Quantity::Position);
    ExpectFromTheTable(f);
  }
  {
    varizove::ObserverDialogModel m;
    std::vector<DialogField> f{{"observer txtScaleOfObject", &m.txtScaleOfObject, Quantity::Scale},
                               {"observer txtLAve", &m.txtLAve, Quantity::Luminance},
                               {"observer txtEAve", &m.txtEAve, Quantity::Illuminance},
                               {"observer txtRau", &m.txtRau, Quantity::Rho}};
    AddAll(f, "observer txtStart", m.txtStart, Quantity::Position);
    ExpectFromTheTable(f);
  }
  {
    varizove::MaskDialogModel m;
    std::vector<DialogField> f;
    AddAll(f, "mask txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "mask txtSize", m.txtSize, Quantity::Size);
    AddAll(f, "mask txtOrientation", m.txtOrientation, Quantity::Angle);
    ExpectFromTheTable(f);
  }
  {
    varizove::ObstructDialogModel m;
    std::vector<DialogField> f{{"obstruction txtHeight", &m.txtHeight, Quantity::Size}};
    AddAll(f, "obstruction txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "obstruction txtSize", m.txtSize, Quantity::Size);
    AddAll(f, "obstruction txtOrientation", m.txtOrientation, Quantity::Angle);
    ExpectFromTheTable(f);
  }
  {
    // A line's second point stands in the size fields: a position.
    varizove::ShapeDialogModel m;
    std::vector<DialogField> f{{"shape txtOrientation", &m.txtOrientation, Quantity::Angle}};
    AddAll(f, "shape txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "shape txtSize", m.txtSize, Quantity::Position);
    ExpectFromTheTable(f);
  }
  {
    varizove::ProjectDialogModel m(true);
    std::vector<DialogField> f;
    AddAll(f, "project txtLimitUser", m.txtLimitUser, Quantity::Position);
    AddAll(f, "project txtLimitDerived", m.txtLimitDerived, Quantity::Position, true);
    ExpectFromTheTable(f);
  }
  {
    varizove::ObserversArrayModel m;
    std::vector<DialogField> f{{"observers array txtOrientation", &m.txtOrientation, Quantity::Angle}};
    AddAll(f, "observers array txtStart", m.txtStart, Quantity::Position);
    AddAll(f, "observers array txtCount", m.txtCount, Quantity::ObserverCount);
    AddAll(f, "observers array txtSpace", m.txtSpace, Quantity::ArraySpacing);
    ExpectFromTheTable(f);
  }
  {
    varizove::FrmDirections dialog;
    ExpectFromTheTable({{"directions txtDirection", &dialog.txtDirection, Quantity::Direction}});
  }
  {
    // The search assistant: its ranges written whole; its road fields are
    // the standard-road assistant's quantities, left empty only to be
    // refused by name when written; a required value or tolerance left
    // empty is no requirement.
    varizove::SearchAssistantModel m([] { return std::shared_ptr<hv::StandardBatch>(); });
    std::vector<DialogField> f{
        {"search spacing min", &m.txtSpacing[0], Quantity::SearchSpacing},
        {"search spacing max", &m.txtSpacing[1], Quantity::SearchSpacing},
        {"search spacing step", &m.txtSpacing[2], Quantity::SearchLength},
        {"search overhang min", &m.txtOverhang[0], Quantity::SearchOffset},
        {"search overhang max", &m.txtOverhang[1], Quantity::SearchOffset},
        {"search overhang step", &m.txtOverhang[2], Quantity::OffsetStep},
        {"search inclination min", &m.txtInclination[0], Quantity::Angle},
        {"search inclination max", &m.txtInclination[1], Quantity::Angle},
        {"search inclination step", &m.txtInclination[2], Quantity::AngleStep},
        {"search txtFixture", &m.txtFixture, Quantity::SelectedCount, true},
        {"search txtCount", &m.txtCount, Quantity::LaneCount, true},
        {"search txtLane", &m.txtLane, Quantity::RoadLength, true},
        {"search txtCentral", &m.txtCentral, Quantity::RoadLength, true},
        {"search txtRoad", &m.txtRoad, Quantity::RoadWidth, true},
        {"search txtEmergency", &m.txtEmergency, Quantity::RoadLength},
        {"search txtQo", &m.txtQo, Quantity::Qo, true}};
    AddAll(f, "search height", m.txtHeight, Quantity::SearchLength);
    using C = varizove::Quantity;
    const std::pair<C, Quantity> required[] = {
        {C::EMin, Quantity::Illuminance},  {C::EAve, Quantity::Illuminance},  {C::EUo, Quantity::Uniformity},
        {C::LMin, Quantity::Luminance},    {C::LAve, Quantity::Luminance},    {C::Uo, Quantity::Uniformity},
        {C::Ul, Quantity::Uniformity},     {C::TI, Quantity::GlareIncrement}, {C::SR, Quantity::SurroundRatio},
        {C::VEMin, Quantity::Illuminance}, {C::VEAve, Quantity::Illuminance}, {C::SEMin, Quantity::Illuminance},
        {C::SEAve, Quantity::Illuminance}, {C::CEMin, Quantity::Illuminance}, {C::CEAve, Quantity::Illuminance},
        {C::LAveM, Quantity::Luminance},   {C::LAveH, Quantity::Luminance},   {C::LAve2, Quantity::Luminance},
        {C::Uo2, Quantity::Uniformity},    {C::Ul2, Quantity::Uniformity},    {C::TI2, Quantity::GlareIncrement}};
    ASSERT_EQ(std::size(required), static_cast<std::size_t>(varizove::kQuantities));
    for (const auto& [q, quantity] : required) {
      const std::string name = varizove::Info(q).name;
      f.push_back({"search txt" + name, &m.Value(q), quantity, true});
      f.push_back({"search txtTolerance" + name, &m.Tolerance(q), Quantity::Tolerance, true});
    }
    ExpectFromTheTable(f);
  }
}

// The groups list's value for every selected row: each number column asks
// what the group dialog's field of its quantity takes.
TEST(FieldRanges, EveryNumberColumnOfTheGroupsListTakesItsQuantitysRange) {
  using frmGroupsListRows::Ask;
  const std::pair<int, Quantity> columns[] = {
      {frmGroupsListRows::kFlux, Quantity::Flux},          {frmGroupsListRows::kMF, Quantity::MaintenanceFactor},
      {frmGroupsListRows::kAzimuth, Quantity::Angle},      {frmGroupsListRows::kIncl, Quantity::Angle},
      {frmGroupsListRows::kFRotation, Quantity::Angle},    {frmGroupsListRows::kRotation, Quantity::Angle},
      {frmGroupsListRows::kSlope, Quantity::Angle},        {frmGroupsListRows::kBanking, Quantity::Angle},
      {frmGroupsListRows::kStartX, Quantity::Position},    {frmGroupsListRows::kStartY, Quantity::Position},
      {frmGroupsListRows::kStartZ, Quantity::Position},    {frmGroupsListRows::kSetBack, Quantity::Outreach},
      {frmGroupsListRows::kSpacingX, Quantity::Spacing},   {frmGroupsListRows::kSpacingY, Quantity::Spacing},
      {frmGroupsListRows::kOffset, Quantity::Offset},      {frmGroupsListRows::kCountX, Quantity::Count},
      {frmGroupsListRows::kCountY, Quantity::Count},       {frmGroupsListRows::kScale, Quantity::Scale}};
  for (const auto& [column, quantity] : columns) {
    SCOPED_TRACE(column);
    const frmGroupsListRows::ColumnAsk ask = frmGroupsListRows::AskOfColumn(column);
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
    EXPECT_EQ(ask.ask, range.decimals == 0 ? Ask::Whole : Ask::Decimal);
    EXPECT_EQ(ask.smallest, range.smallest);
    EXPECT_EQ(ask.largest, range.largest);
    EXPECT_EQ(ask.decimals, range.decimals);
  }
}

// Every number row the user can edit in the design mode, sheet by sheet:
// its quantity by its key, and the row's range and decimals those of the
// table, the observer's reference averages and Rho included.

void ExpectPaneRowsFromTheTable(const hv::browser::BrowserModel& model, const char* sheet,
                                std::set<std::string>& checked) {
  for (int i = 0; i < model.RowCount(); ++i) {
    const hv::browser::PropertyRow& row = model.Row(i);
    if (row.Style != hv::browser::hvSingle && row.Style != hv::browser::hvLong) continue;
    if (!row.Actived) continue;
    SCOPED_TRACE(std::string(sheet) + " " + row.Key.toStdString());
    // A mask's boundaries prefix their rows' keys with "E" or "I".
    QString key = row.Key;
    if (std::string(sheet) == "mask" && !mdlSheet::RowQuantity(key)) key = key.mid(1);
    const auto quantity = mdlSheet::RowQuantity(key);
    ASSERT_TRUE(quantity.has_value()) << "an editable number row without a quantity";
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(*quantity);
    ASSERT_TRUE(row.Smallest && row.Largest);
    EXPECT_EQ(*row.Smallest, range.smallest);
    EXPECT_EQ(*row.Largest, range.largest);
    EXPECT_EQ(row.Style == hv::browser::hvLong, range.decimals == 0);
    if (row.Style == hv::browser::hvSingle) {
      EXPECT_EQ(row.Format, range.decimals);
    }
    checked.insert(sheet);
  }
}

TEST(FieldRanges, EveryPaneRowTakesItsQuantitysRange) {
  RecordingHost host;
  std::set<std::string> checked;
  const auto fill = [&](const char* sheet, const std::function<hv::Status(mdlSheet::SheetGrid&)>& filler) {
    hv::browser::BrowserModel model{QChar('.')};
    mdlSheet::GridOf<hv::browser::BrowserModel> grid{model};
    ASSERT_TRUE(filler(grid).ok()) << sheet;
    ExpectPaneRowsFromTheTable(model, sheet, checked);
  };
  const auto grid = hv::Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  fill("grid", [&](mdlSheet::SheetGrid& g) { return mdlGrid::FillGridProperties(g, host, *grid, 1); });
  const auto polar = hv::Grid::Create();
  ASSERT_TRUE(polar->Type(hv::hvPolarGrid).ok());
  fill("grid", [&](mdlSheet::SheetGrid& g) { return mdlGrid::FillGridProperties(g, host, *polar, 1); });
  const auto group = hv::GroupLuminaires::Create();
  ASSERT_TRUE(group->Type(hv::hvRectangularGroup).ok());
  fill("group", [&](mdlSheet::SheetGrid& g) { return mdlGroup::FillGroupProperties(g, host, *group, 1); });
  const auto camera = hv::Camera::Create();
  fill("camera", [&](mdlSheet::SheetGrid& g) { return mdlCamera::FillCameraProperties(g, host, *camera, 1); });
  const auto observer = hv::FullObserver::Create();
  const auto grids = hv::Grids::Create();
  fill("observer",
       [&](mdlSheet::SheetGrid& g) { return mdlObserver::FillObserverProperties(g, host, *observer, *grids, 1); });
  const auto mask = hv::Mask::Create();
  ASSERT_TRUE((*mask->Boundary(hv::hvOutsideBoundary))->Type(hv::hvRectangularBoundary).ok());
  fill("mask", [&](mdlSheet::SheetGrid& g) { return mdlMask::FillMaskProperties(g, host, *mask, 1); });
  const auto obstruct = hv::Obstruct::Create();
  ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
  fill("obstruction", [&](mdlSheet::SheetGrid& g) { return mdlObstruct::FillObstructProperties(g, host, *obstruct, 1); });
  const auto shape = hv::Shape::Create();
  ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
  fill("shape", [&](mdlSheet::SheetGrid& g) { return mdlShape::FillShapeProperties(g, host, *shape, 1); });
  // Each sheet was read: each has number rows.
  EXPECT_EQ(checked, (std::set<std::string>{"grid", "group", "camera", "observer", "mask", "obstruction", "shape"}));
}

// A call that hands literal bounds to a field, a rule or a row, within its
// first three arguments, or literal decimals to a field: a range outside the
// table.
const std::regex& OwnRange() {
  static const std::regex own(
      R"(\b(SetRange|SetBounds|WrittenRule|NumberFieldState|NumberRule|MakeNumberField|OneDecimalField|)"
      R"(QDoubleValidator|QIntValidator)\s*[({]\s*\{?\s*(?:[^,;]*,\s*){0,2}-?[0-9]|)"
      R"(\b(SetDecimals|SetDecimalPlaces|setDecimals)\s*\(\s*[0-9])");
  return own;
}

// No field, rule or pane row names bounds or decimals of its own: every
// range is the table's. A call that hands literal bounds to a field, a rule
// or a row (within its first three arguments), or literal decimals to a
// field, is a range outside the table.
TEST(FieldRanges, NoFieldOutsideTheTableDefinesARange) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(HV_TEST_DATA).parent_path().parent_path() / "varizove";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  const std::regex& own = OwnRange();
  std::vector<std::string> found;
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string name = fs::relative(path, root).generic_string();
    if (name.rfind("services/field_ranges.", 0) == 0) continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    ++read;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), own); it != std::sregex_iterator(); ++it)
      found.push_back(name + ": " + it->str());
  }
  EXPECT_GT(read, 100);  // the sources were found
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// The scan finds what it is meant to find: bounds handed as the first, the
// second or the third argument, in parentheses or braces.
TEST(FieldRanges, TheScanForOwnRangesFindsLiteralBounds) {
  const std::regex& own = OwnRange();
  for (const char* mine : {"field->SetRange(-10, 10);", "NumberFieldState({0.001, 1, 3, true});",
                           "MakeNumberField(this, 0.01, 100, 2);", "grid.SetRange(key, 0.01, kLength);",
                           "x = WrittenRule(1, 8, 0);", "(void)row.value->SetDecimals(3);"})
    EXPECT_TRUE(std::regex_search(std::string(mine), own)) << mine;
  for (const char* table : {"MakeNumberField(this, mdlGlobal::Quantity::Scale);",
                            "(void)field->SetRange(range.smallest, range.largest);",
                            "NumberFieldState txtOffset{mdlGlobal::Quantity::Offset};", "WrittenRule()",
                            "field.SetRange(state.Rule().smallest, state.Rule().largest);",
                            "(void)field->SetDecimals(state.Rule().decimals);"})
    EXPECT_FALSE(std::regex_search(std::string(table), own)) << table;
}

// The pane's list of directions shows each as every window does, in the
// user's separator; an edit of the list writes the radians of each entry
// typed, and each entry left as shown keeps its radians to the bit.
TEST(FieldRanges, ThePanesDirectionsReadAsTypedAndKeepWhatIsUntouched) {
  const float k = hv::kDegreesToRadians;
  EXPECT_EQ(mdlSheet::DirectionsText({22.5f * k, 10.0f * k, 33.3333f * k}), QStringLiteral("22.5; 10; 33.3333; "));
  EXPECT_EQ(mdlSheet::DirectionsText({22.5f * k, 90.0f * k}, true, QChar(',')), QStringLiteral(" 22,5;  90; "));
  // A direction a file holds that no typed text gives: shown so that it reads back to the bit.
  const float own = std::nextafter(10.0f * k, 1.0f);
  const std::vector<float> former{own, 70.0f * k, 100.0f * k};
  const QString shown = mdlSheet::DirectionsText(former);
  const auto untouched = mdlSheet::ParseDirections(shown, QChar('.'), former);
  ASSERT_TRUE(untouched.ok());
  EXPECT_EQ(*untouched, former);
  // One entry changed: the others keep their bits, the new one the radians it gives.
  const auto edited = mdlSheet::ParseDirections(shown + QStringLiteral("45; "), QChar('.'), former);
  ASSERT_TRUE(edited.ok());
  EXPECT_EQ(*edited, (std::vector<float>{own, 70.0f * k, 100.0f * k, 45.0f * k}));
  // A list handed back as shown changes nothing; one changed is written, in radians.
  struct Recorder {
    std::vector<float> held;
    int writes = 0;
    hv::Status RemoveAll() {
      held.clear();
      ++writes;
      return {};
    }
    hv::Status Add(float value) {
      EXPECT_EQ(hv::EngineSetting().AngleUnit(), hv::hvRadians);
      held.push_back(value);
      return {};
    }
  } list{former};
  EXPECT_TRUE(mdlSheet::WriteDirections(list, *untouched, former).ok());
  EXPECT_EQ(list.writes, 0);
  EXPECT_TRUE(mdlSheet::WriteDirections(list, *edited, former).ok());
  EXPECT_EQ(list.writes, 1);
  EXPECT_EQ(list.held, *edited);
  EXPECT_EQ(hv::EngineSetting().AngleUnit(), hv::hvDegrees);
}

// The directions list refuses only what is typed: a stored entry stands,
// and a typed one beside it is judged, a repeat of a stored one too; "+" of
// a direction the list holds anywhere selects it.
TEST(FieldRanges, DirectionsStoredOutsideTodaysRangeStandTypedOnesAreJudged) {
  RecordingHost texts;
  const QStringList stored{"22.5", "360", "90"};
  const struct {
    QStringList entries;
    bool refused;
    const char* why;  // a part of the refusal
  } cases[] = {
      {{"22.5", "360", "90"}, false, ""},
      {{"360", "22.5"}, false, ""},  // in another order, still as stored
      {{"22.5", "360", "45"}, false, ""},
      {{"22.5", "45.5", "33.3333"}, false, ""},
      {{"22.5", "45.12345"}, true, "\u201C45.12345\u201D has more than 4 decimals"},
      {{"22.5", "22.5"}, true, "\u201C22.5\u201D gives the angle 22.5 a second time"},  // stored once, typed again
      {{"90", "90.0"}, true, "gives the angle 90 a second time"},
      {{"360", "360"}, true, "\u201C360\u201D is outside 0 to 359.9999"},
      {{"0", "359.9999"}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries.join(QLatin1Char(';')).toStdString());
    const QString why = varizove::DirectionsList::Refusal(c.entries, stored);
    EXPECT_EQ(!why.isEmpty(), c.refused) << why.toStdString();
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
    if (c.refused) {
      EXPECT_TRUE(why.contains(QStringLiteral("at most 4 decimals"))) << why.toStdString();
    }
  }
  // Without the stored list, the stored values are judged as typed.
  EXPECT_TRUE(varizove::DirectionsList::Refusal({"22.5"}).isEmpty());
  EXPECT_FALSE(varizove::DirectionsList::Refusal({"360"}).isEmpty());
  EXPECT_EQ(varizove::DirectionsList::OutsideRange(stored), QStringLiteral("360"));

  // "+" of a direction the list holds selects it, wherever it stands.
  varizove::DirectionsList list;
  list.Fill(QStringLiteral("90; 10; 22.5; "), false);
  for (const auto& [degrees, at] : {std::pair{10.0, 1}, {22.5, 2}, {90.0, 0}}) {
    list.Add(degrees);
    EXPECT_EQ(list.Entries(), (QStringList{"90", "10", "22.5"}));
    EXPECT_EQ(list.Selected(), at);
  }
  list.Add(33.3333);
  EXPECT_EQ(list.Entries(), (QStringList{"33.3333", "90", "10", "22.5"}));
}

}  // namespace
