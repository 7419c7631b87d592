// The grid sections of the project report (grid data, values table, grid
// summaries, ILE sheet) run alone on the report layer's page model, over
// small engine projects whose results the tests write themselves.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <ostream>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "platform/report/page_painter.h"
#include "platform/widgets/desktop.h"
#include "report/report_support.h"
#include "support/report_layout_check.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/report/rpt_grid_result.h"
#include "varizove/report/section_factory.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace hv::reports::test {
namespace {

using report::Document;
using report::test::ItemsOf;
using report::test::RunFixed;
using report::test::TextsOf;

// ASSERT_TRUE leaves only this helper, not the test that called it. A failed engine call marks the
// test as failed and prints its status text, but the steps after it still run.
void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// Gives each test an empty engine project, the section context that refers to it and fixed decimal
// counts. A test adds configurations and grids, writes results with Fill, makes a section with
// Make or Table, runs it and compares the texts of the laid-out document. Configurations and grids
// are addressed by index, in the order they were added.
class GridSections : public TextLibraries {
 protected:
  // The base class sets up first. The precision loop saves each setting before it overwrites it,
  // so TearDown can put back what was there.
  void SetUp() override {
    TextLibraries::SetUp();
    // The project is emptied of configurations so that the first one a test adds has index 0.
    // Fill, Table and the iCfg member all count on that numbering.
    project_ = hv::Project::Create();
    while (project_->Configurations()->Count() > 0) Check(project_->Configurations()->Remove(0));
    context_.project = project_;
    // The patterns the tests expect: lux whole, cd/m² with two decimals,
    // percentages whole.
    for (const auto& [code, decimals] :
         {std::pair{hvPrecisionIL, 0}, std::pair{hvPrecisionLU, 2}, std::pair{hvPrecisionIN, 0},
          std::pair{hvPrecisionHS, 0}, std::pair{hvPrecisionHC, 0}, std::pair{hvPrecisionRAD, 0},
          std::pair{hvPrecisionPE, 0}}) {
      // The old value must be read before the next line replaces it. The setting is reached
      // through EngineSetting(), not through the project, so a new project alone would not undo
      // the change.
      kept_.emplace_back(code, *hv::EngineSetting().Precision(code));
      Check(hv::EngineSetting().Precision(code, decimals));
    }
  }
  // Puts the saved decimals back while the base class's set-up still stands. A test may change one
  // of the listed precisions itself, as some do with hvPrecisionIN and hvPrecisionLU, and needs no
  // clean-up of its own. A code outside the list would not be restored.
  void TearDown() override {
    for (const auto& [code, decimals] : kept_) Check(hv::EngineSetting().Precision(code, decimals));
    TextLibraries::TearDown();
  }

  // Adds a configuration at the next index. A disabled one still takes an index, so later
  // configurations keep their place in the numbering.
  std::shared_ptr<hv::Configuration> Configuration(bool enabled = true) {
    auto configuration = *project_->Configurations()->Add();
    Check(configuration->Enabled(enabled));
    return configuration;
  }
  // A grid of nx x ny points spaced sx by sy from (x, y, z).
  std::shared_ptr<hv::Grid> Grid(hvGridType type, int nx, int ny, float sx, float sy, float x = 0,
                                 float y = 0, float z = 0) {
    // The new grid takes the next index in the project, and the tests pass that index as iGrid or
    // as the first argument of Table.
    auto grid = *project_->Grids()->Add();
    Check(grid->Type(type));
    if (type == hvFreeGrid) {
      // A free grid has no start point or spacing here: its nx points are added one by one along
      // X, all at the same y and z. ny and sy are not used, and the early return skips the regular
      // set-up.
      for (int i = 0; i < nx; ++i) Check(grid->AddPosition(-1, x + i * sx, y, z));
      return grid;
    }
    Check((*grid->StartPoint())->SetPosition(x, y, z));
    Check(grid->SpaceX(sx));
    // Only rectangular and polar grids get a second spacing and count. For a polar grid sy is the
    // angle step in degrees, so 8 rows with a step of 45 run from 0 to 315. A linear grid ignores
    // sy and ny.
    if (type == hvRectangularGrid || type == hvPolarGrid) Check(grid->SpaceY(sy));
    Check(grid->CountX(nx));
    if (type == hvRectangularGrid || type == hvPolarGrid) Check(grid->CountY(ny));
    return grid;
  }
  // Writes value(ix, iy) of quantity `code` at every point in configuration `cfg`.
  void Fill(hv::Grid& grid, std::int32_t code, std::int32_t cfg,
            const std::function<float(int, int)>& value, std::int32_t ext = -1) {
    // Linear and free grids count as one row, so their CountY is never asked for and value is
    // called with iy 0 only.
    const int nx = *grid.CountX();
    const int ny =
        grid.Type() == hvRectangularGrid || grid.Type() == hvPolarGrid ? *grid.CountY() : 1;
    // Points are numbered row by row: index ix + iy * nx. On a grid 3 points wide, ix 1 in row iy
    // 2 is point 7. Swapping the two factors would put values on the wrong points of any grid that
    // is not square.
    for (int iy = 0; iy < ny; ++iy)
      for (int ix = 0; ix < nx; ++ix)
        Check(grid.IncreaseResult_(value(ix, iy), code, cfg, ix + iy * nx, -1, ext));
    project_->ResetRecalculate(false);
  }
  // Makes a section by name and then sets its members, such as iGrid or eCode, before any run. The
  // cast to a reference throws std::bad_cast if the factory returns something that is not a
  // Section, so members can be given only for sections of that type.
  report::ReportPtr<> Make(const QString& name,
                           std::vector<std::pair<QString, QVariant>> members = {}) {
    auto section = Sections().Make(name, context_);
    for (const auto& [member, value] : members)
      dynamic_cast<Section&>(*section).SetMember(member, value);
    return section;
  }
  // A values table block of quantity `code` on grid `grid`, configuration `cfg`.
  report::ReportPtr<> Table(std::int32_t grid, std::int32_t code, std::int32_t offset = 0,
                            std::int32_t cfg = 0, std::int32_t ext = -1,
                            const QString& title = "T") {
    // The view lives only until this function returns, so the table has to take what it needs from
    // it while it is being made. Initialize takes the offset before the grid index, unlike this
    // function's own parameter list.
    varizove::SettingView view;
    view.Initialize(offset, grid, cfg, ext, title, code, -1, 1, -1, -1);
    context_.sv = &view;
    auto table = Sections().Make("rptGridResult", context_);
    // The pointer is cleared because the view is about to go out of scope. A later Make with the
    // same context would otherwise be handed a dangling address.
    context_.sv = nullptr;
    return table;
  }
  // Returns the section's own control rather than a printed item, so that after a run a test can
  // read the position or the checked state the section gave it.
  template <class T>
  T& Control(const report::ReportPtr<>& section, const QString& name) {
    T* found = section->Find<T>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return *found;
  }

  std::shared_ptr<hv::Project> project_;
  // Passed to the factory for every section. Tests change its settings before making a section,
  // since a table's columns already exist once it is made.
  SectionContext context_;
  // Each precision code with the decimals it had before SetUp, in the order they were changed.
  std::vector<std::pair<hvPrecisionCode, std::int32_t>> kept_;
};

// ------------------------------------------------------------------ grid data

TEST_F(GridSections, GeometryRowsSizesAndTheOrientationBlock) {
  // The size is the spacing times one less than the count: 10 steps of 2.5 give 25 along X, and 4
  // steps of 3 give 12 along Y.
  auto rect = Grid(hvRectangularGrid, 11, 5, 2.5f, 3);
  auto section = Make("rptGridGeo", {{"iGrid", 0}});
  auto document = RunFixed(*section);
  const QStringList expected[] = {{"11 "}, {"2.500 "}, {"25.000 "},
                                  {"5 "},  {"3.000 "}, {"12.000 "}};
  // Must stay in the same order as the expected texts above, because the loop pairs the two arrays
  // by index.
  const char* fields[] = {"txtCountX", "txtSpacingX", "txtSizeX",
                          "txtCountY", "txtSpacingY", "txtSizeY"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TextsOf(*document, fields[i]), expected[i]) << fields[i];
  // Not turned: no orientation block, no rule under it.
  EXPECT_TRUE(TextsOf(*document, "lblOrientation").isEmpty());
  EXPECT_TRUE(TextsOf(*document, "txtBanking").isEmpty());
  EXPECT_TRUE(ItemsOf<report::LineItem>(*document, "Line4").empty());
  EXPECT_EQ(ItemsOf<report::LineItem>(*document, "Line3").size(), 1u);

  // A banking of 5 alone prints all three angles.
  Check(rect->Banking(5));
  // The section is made again after the grid changed, so the test does not depend on whether a
  // section can be run twice.
  section = Make("rptGridGeo", {{"iGrid", 0}});
  document = RunFixed(*section);
  EXPECT_EQ(TextsOf(*document, "txtRotation"), QStringList{"0.000 "});
  EXPECT_EQ(TextsOf(*document, "txtSlope"), QStringList{"0.000 "});
  // The other two angles are still zero, yet they print as well: one angle that is not zero brings
  // in the whole block together with its rule, Line4.
  EXPECT_EQ(TextsOf(*document, "txtBanking"), QStringList{"5.000 "});
  EXPECT_EQ(ItemsOf<report::LineItem>(*document, "Line4").size(), 1u);

  // Linear and free grids have no second row; a polar grid names it
  // Count, Step and Size.
  Grid(hvLinearGrid, 1, 1, 2, 0);
  Grid(hvFreeGrid, 3, 1, 1, 0);
  Grid(hvPolarGrid, 4, 8, 1, 45);
  // Indexes follow the order of adding: 0 is the rectangular grid, 1 the linear, 2 the free and 3
  // the polar one.
  for (int index : {1, 2}) {
    document = RunFixed(*Make("rptGridGeo", {{"iGrid", index}}));
    EXPECT_TRUE(TextsOf(*document, "txtCountY").isEmpty()) << index;
    EXPECT_TRUE(TextsOf(*document, "lblSizeY").isEmpty()) << index;
  }
  document = RunFixed(*Make("rptGridGeo", {{"iGrid", 1}}));
  EXPECT_EQ(TextsOf(*document, "txtSizeX"), QStringList{"0.000 "});  // one point along X
  document = RunFixed(*Make("rptGridGeo", {{"iGrid", 3}}));
  EXPECT_EQ(TextsOf(*document, "lblCountY"), QStringList{"Count :"});
  EXPECT_EQ(TextsOf(*document, "lblSpacingY"), QStringList{"Step :"});
  EXPECT_EQ(TextsOf(*document, "lblSizeY"), QStringList{"Size :"});
  // Seven steps of 45 degrees between eight rows: 7 * 45 = 315, not the full circle.
  EXPECT_EQ(TextsOf(*document, "txtSizeY"), QStringList{"315.000 "});
}

TEST_F(GridSections, CalculationRowsArePackedUpwards) {
  auto both = Grid(hvRectangularGrid, 2, 2, 1, 1);
  Check(both->Calculation(hvIlluminance, true));
  Check(both->Calculation(hvLuminance, true));
  Check((*both->Facet())->Code(hvNormalOrientation));
  auto section = Make("rptGridCal", {{"iGrid", 0}});
  auto document = RunFixed(*section);
  EXPECT_EQ(TextsOf(*document, "txtFacet"), QStringList{"Normal"});
  EXPECT_TRUE(TextsOf(*document, "txtA1").isEmpty());
  // The two rows in use stand one under the other, with no gap left for the quantities between or
  // around them that are switched off. The positions are read from the controls after the run, as
  // the section moves them while it prints.
  EXPECT_EQ(Control<report::CheckBox>(section, "chkIlluminance").Top(), 397);
  EXPECT_EQ(Control<report::CheckBox>(section, "chkLuminance").Top(), 701);
  EXPECT_TRUE(Control<report::CheckBox>(section, "chkLuminance").Checked());
  for (const char* hidden : {"chkIntensity", "chkRadial", "chkHC", "chkHS", "lblDirections"})
    EXPECT_FALSE(section->FindControl(hidden)->Visible()) << hidden;
  EXPECT_TRUE(TextsOf(*document, "lblIntensity").isEmpty());

  auto cylindric = Grid(hvRectangularGrid, 2, 2, 1, 1);
  // Illuminance is switched off explicitly so that the semi-cylindrical row is the only one left
  // and has to move up to the first place.
  Check(cylindric->Calculation(hvIlluminance, false));
  Check(cylindric->Calculation(hvHemiCylindric, true));
  // The list is emptied first because a new grid may already hold directions. Otherwise the
  // printed list could have more than the four angles added here.
  auto directions = *cylindric->Directions();
  while (directions->Count() > 0) Check(directions->Remove(0));
  for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) Check(directions->Add(angle));
  section = Make("rptGridCal", {{"iGrid", 1}});
  document = RunFixed(*section);
  EXPECT_EQ(Control<report::CheckBox>(section, "chkHC").Top(), 360);
  EXPECT_EQ(Control<report::Label>(section, "lblDirections").Top(), 360);
  EXPECT_EQ(Control<report::Field>(section, "txtDirections").Top(), 377);
  // Each angle is followed by its separator, the last one too, so the text ends in a semicolon and
  // a space.
  EXPECT_EQ(TextsOf(*document, "txtDirections"), QStringList{"0; 90; 180; 270; "});
  EXPECT_FALSE(section->FindControl("chkIlluminance")->Visible());

  // A free facet prints its name and its vector.
  Check((*both->Facet())->Code(hvFreeOrientation));
  Check((*both->Facet())->SetVector(0, 0, 1));
  // Grid 0 is printed a second time after its facet changed from a named orientation to a free
  // one. The vector fields, empty in the first run, now show the components 0, 0 and 1.
  document = RunFixed(*Make("rptGridCal", {{"iGrid", 0}}));
  EXPECT_EQ(TextsOf(*document, "txtFacet"), QStringList{"Free"});
  EXPECT_EQ(TextsOf(*document, "txtA1"), QStringList{"0.00 "});
  EXPECT_EQ(TextsOf(*document, "txtA3"), QStringList{"1.00 "});
}

TEST_F(GridSections, ObserverCaptionsFollowItsReferenceAndTheGeneralData) {
  // The start point is off the origin on purpose: only then do local and global observer
  // coordinates differ.
  auto grid = Grid(hvRectangularGrid, 3, 2, 1, 1, 10, 20, 0);
  Check(grid->Calculation(hvLuminance, true));
  auto observer = *grid->Observer();
  Check(observer->AbsolutePosition(false));
  // The position is given in the grid's local system, so with a relative observer the same numbers
  // print unchanged under the captions with a leading d.
  Check(observer->SetPosition(hvLocalSystem, -60, 1.75f, 1.5f));
  Check((*grid->RoadSurface())->Number(hv::Text(u"R3")));
  auto document = RunFixed(*Make("rptGridLum", {{"iGrid", 0}}));
  EXPECT_EQ(TextsOf(*document, "lblObserverX"), QStringList{"dX :"});
  EXPECT_EQ(TextsOf(*document, "lblObserverZ"), QStringList{"dZ :"});
  EXPECT_EQ(TextsOf(*document, "txtObserverX"), QStringList{"-60.000"});
  EXPECT_EQ(TextsOf(*document, "txtObserverY"), QStringList{"1.750"});
  EXPECT_EQ(TextsOf(*document, "txtRTable"), QStringList{"R3"});

  // The observer itself does not move, only its reference changes. The printed values become
  // global: -60 + 10 = -50 along X and 1.75 + 20 = 21.75 along Y.
  Check(observer->AbsolutePosition(true));
  document = RunFixed(*Make("rptGridLum", {{"iGrid", 0}}));
  EXPECT_EQ(TextsOf(*document, "lblObserverX"), QStringList{"X :"});
  EXPECT_EQ(TextsOf(*document, "txtObserverX"),
            QStringList{"-50.000"});  // global: the grid starts at x 10
  EXPECT_EQ(TextsOf(*document, "txtObserverY"), QStringList{"21.750"});

  // General data: a negative index prints the captions only; the swatch shows
  // the engine's colour (red in the low byte).
  Check(grid->Color(0x0000FF));
  document = RunFixed(*Make("rptGridGen", {{"iGrid", -1}}));
  EXPECT_EQ(TextsOf(*document, "lblType"), QStringList{"Type :"});
  EXPECT_TRUE(TextsOf(*document, "txtType").isEmpty());
  document = RunFixed(*Make("rptGridGen", {{"iGrid", 0}}));
  EXPECT_EQ(TextsOf(*document, "txtType"), QStringList{"Rectangular"});
  const auto swatch = ItemsOf<report::ShapeItem>(*document, "txtColor");
  ASSERT_EQ(swatch.size(), 1u);
  // QColor takes red first, while the engine's number holds red in its low byte. A conversion that
  // forgot the swap would turn 0x0000FF into blue.
  EXPECT_EQ(swatch[0].item->style->fill, QColor(255, 0, 0));
}

// ------------------------------------------------------------------ values table

TEST_F(GridSections, BlocksColumnsAndTheLongitudinalColumn) {
  Configuration();
  auto g14 = Grid(hvRectangularGrid, 14, 2, 1, 1);
  auto g15 = Grid(hvRectangularGrid, 15, 2, 1, 1);
  for (auto* grid : {g14.get(), g15.get()}) Check(grid->Calculation(hvIlluminance, true));
  // A block has room for 15 columns. The UL column takes one of those places, so 15 points with UL
  // need two blocks: 14 values in the first, then the fifteenth value and UL in the second.
  const struct {
    const char* what;
    int grid, offset;
    bool longitudinal;
    int columns;
    bool last;
  } cases[] = {{"15 columns, no UL", 1, 0, false, 15, true},
               {"14 columns and UL", 0, 0, true, 14, true},
               {"15 with UL: first block", 1, 0, true, 14, false},
               {"15 with UL: second block", 1, 14, true, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the table is made, because the columns are fixed at that moment: the checks below
    // find the controls without running the section.
    context_.settings.ShowLongitudinal = c.longitudinal;
    auto section = Table(c.grid, hvIlluminance, c.offset);
    const auto& table = dynamic_cast<const rptGridResult&>(*section);
    EXPECT_EQ(table.Columns(), c.columns);
    EXPECT_EQ(table.LastBlock(), c.last);
    // UL belongs to a whole grid row, so its column stands only in the block that ends the row.
    const bool ul = c.longitudinal && c.last;
    EXPECT_EQ(section->FindControl("txtUL1") != nullptr, ul);
    EXPECT_EQ(section->FindControl("txtBidon") != nullptr, ul);
    // Value cells are named by their column within the block, counted from 1, followed by txtV.
    // The next number must not exist, which shows that no spare column was made.
    EXPECT_TRUE(section->FindControl(QString::number(c.columns) + "txtV"));
    EXPECT_FALSE(section->FindControl(QString::number(c.columns + 1) + "txtV"));
    if (ul) {
      // Column n starts at 340 + 610 * n, and UL takes the place after the last value. With 14
      // values that is 340 + 610 * 15 = 9490, with one value 1560.
      EXPECT_EQ(section->FindControl("txtUL1")->Left(), 340 + 610 * (c.columns + 1));
    }
    // A full block ends at 10100.
    const auto* lastCell =
        section->FindControl(ul ? QString("txtUL1") : QString::number(c.columns) + "txtV");
    // Checked for blocks that use all 15 places, whether the last is a value or UL: 9490 plus the
    // width of 610 gives 10100.
    if (c.columns + (ul ? 1 : 0) == 15) {
      EXPECT_EQ(lastCell->Left() + lastCell->Width(), 10100);
    }
  }
  const auto first = Table(1, hvIlluminance);
  // The formula for n = 1: 340 + 610 = 950. The space to the left of it is not used by value
  // cells.
  EXPECT_EQ(first->FindControl("1txtV")->Left(), 950);
  EXPECT_EQ(first->FindControl("1txtV")->Width(), 610);
}

TEST_F(GridSections, TitleOnlyInTheFirstBlockAndTheUtBandWithUlAlone) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 15, 2, 1, 1);
  Check(grid->Calculation(hvIlluminance, true));
  // Row 0 runs from 10 to 24 and row 1 from 20 to 34, so each cell has a value that tells its
  // column and row.
  Fill(*grid, hvIlluminance, 0, [](int ix, int iy) { return 10.0f + ix + 10 * iy; });
  context_.settings.ShowLongitudinal = true;
  auto first = Table(0, hvIlluminance, 0);
  // Offset 14 skips the columns of the first block, so this block's first value column is grid
  // column 14, the last one.
  auto second = Table(0, hvIlluminance, 14);
  const auto one = RunFixed(*first);
  const auto two = RunFixed(*second);
  EXPECT_EQ(TextsOf(*one, "txtCalculation"), QStringList{"T [lux]"});
  EXPECT_TRUE(TextsOf(*two, "txtCalculation").isEmpty());
  // The UT band prints in both, empty in the first, "UL %" alone in the last.
  EXPECT_TRUE(TextsOf(*one, "txtUT").isEmpty());
  EXPECT_TRUE(TextsOf(*one, "txtUL").isEmpty());
  EXPECT_EQ(TextsOf(*two, "txtUL"), QStringList{"UL %"});
  EXPECT_EQ(report::test::ExtentOf(*one, 0, "rptGridResult").empty(), false);
  // Rows run from the last grid row down; the UL cell is min over max of the row.
  EXPECT_EQ(TextsOf(*two, "1txtV"), (QStringList{"34 ", "24 "}));
  // The ratio covers all 15 points of the row, though this block shows only one of them. Taken
  // over the block alone it would be 100 for both rows.
  EXPECT_EQ(TextsOf(*two, "txtUL1"), (QStringList{"59 ", "42 "}));  // 20/34 and 10/24
  // The column heading is the coordinate on the grid, not within the block: column index 14 at a
  // spacing of 1.
  EXPECT_EQ(TextsOf(*two, "1txtX"), QStringList{"14.000 "});
}

TEST_F(GridSections, TitleSummariesAndTheAverageTheyUse) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 2, 2, 10, 10);
  Check(grid->Calculation(hvIlluminance, true));
  Check(project_->AverageMethod(hvWeightedAverage));
  // 20 30 / 40 10: min 10, max 40.
  Fill(*grid, hvIlluminance, 0,
       [](int ix, int iy) { return iy == 0 ? (ix == 0 ? 20.0f : 30.0f) : (ix ? 10.f : 40.f); });
  // The weighted average is asked of the engine instead of being worked out here. The test
  // therefore checks which average the report prints, not how the engine weights the points.
  const float weighted = *grid->Summary(hvIlluminance, hvWAve, 0);
  auto document = RunFixed(*Table(0, hvIlluminance));
  EXPECT_EQ(TextsOf(*document, "txtMin"), QStringList{"10 "});
  EXPECT_EQ(TextsOf(*document, "txtMax"), QStringList{"40 "});
  // Uniformity prints as a percentage: 10 / 40 = 25 %.
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), QStringList{"25 "});
  EXPECT_EQ(TextsOf(*document, "lblAve"), QStringList{"Ave (W) :"});
  EXPECT_EQ(TextsOf(*document, "txtAve"),
            QStringList{hv::widgets::FormatNumber(weighted, "0") + " "});
  // The arithmetic average when the project asks for it: 25, 40 %.
  Check(project_->AverageMethod(hvArithmeticAverage));
  // A new table is made after the method changed. Now (20 + 30 + 40 + 10) / 4 = 25, and the
  // minimum over that average is 10 / 25 = 40 %.
  document = RunFixed(*Table(0, hvIlluminance));
  EXPECT_EQ(TextsOf(*document, "lblAve"), QStringList{"Ave (A) :"});
  EXPECT_EQ(TextsOf(*document, "txtAve"), QStringList{"25 "});
  EXPECT_EQ(TextsOf(*document, "txtMinAve"), QStringList{"40 "});
  // The value table's rows: row 1 on top, the coordinate of the block's last column.
  EXPECT_EQ(TextsOf(*document, "txtY"), (QStringList{"10.000 ", "0.000 "}));
  // Row 1 is printed above row 0, so the first column reads 40, then 20, the reverse of the order
  // in which Fill wrote them.
  EXPECT_EQ(TextsOf(*document, "1txtV"), (QStringList{"40 ", "20 "}));
  EXPECT_EQ(TextsOf(*document, "txtXY"), QStringList{"Y/X"});
}

TEST_F(GridSections, CoordinatesByReachKindAndTurn) {
  Configuration();
  // The far case starts at 90 and ends at 100, and both axes then print two decimals instead of
  // three. Turning the grid changes the corner caption but not the numbers, which stay measured
  // along the grid's own axes. The polar case prints its angles with one decimal.
  const struct {
    const char* what;
    hvGridType type;
    float x0, sx, sy, orientation;
    QString corner, firstX, firstY;
  } cases[] = {{"near", hvRectangularGrid, 0, 10, 10, 0, "Y/X", "0.000 ", "10.000 "},
               {"far end at 100", hvRectangularGrid, 90, 10, 10, 0, "Y/X", "90.00 ", "10.00 "},
               {"turned", hvRectangularGrid, 0, 10, 10, 30, "y'/x'", "0.000 ", "10.000 "},
               {"polar", hvPolarGrid, 0, 2, 45, 0, "a/X", "", "45.0"}};
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = Grid(c.type, 2, 2, c.sx, c.sy, c.x0, 0);
    Check(grid->Calculation(hvIlluminance, true));
    if (c.orientation != 0) Check(grid->Orientation(c.orientation));
    Fill(*grid, hvIlluminance, 0, [](int, int) { return 12.5f; });
    // Each pass adds one grid, so index has to go up exactly once per case to stay on the grid
    // just made.
    const auto document = RunFixed(*Table(index++, hvIlluminance));
    EXPECT_EQ(TextsOf(*document, "txtXY"), QStringList{c.corner});
    // The first text is the top row, which is the grid's row 1. That is why a spacing of 10 is
    // expected here, not the start value 0.
    EXPECT_EQ(TextsOf(*document, "txtY").value(0), c.firstY);
    // An empty firstX means the case makes no claim about the X heading; it does not mean that the
    // heading is empty.
    if (!c.firstX.isEmpty()) {
      EXPECT_EQ(TextsOf(*document, "1txtX").value(0), c.firstX);
    }
    // A value at an exact half of its pattern rounds away from zero.
    EXPECT_EQ(TextsOf(*document, "1txtV").value(0), "13 ");
  }
}

TEST_F(GridSections, MaskedPointsPrintEmptyCells) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 3, 1, 1, 1);
  Check(grid->Calculation(hvIlluminance, true));
  // The grid has to be told to respect masks, in addition to the mask being added to the project
  // below.
  Check(grid->MasksON(true));
  auto mask = *project_->Masks()->Add();
  auto outline = *mask->Boundary(hvOutsideBoundary);
  Check(outline->Type(hvRectangularBoundary));
  Check((*outline->StartPoint())->SetPosition(0.5f, -0.5f, 0));  // covers x 1 only
  Check(outline->SizeX(1));
  Check(outline->SizeY(1));
  // The masked point gets a value too, 20, so its empty cell comes from the mask and not from a
  // missing result.
  Fill(*grid, hvIlluminance, 0, [](int ix, int) { return 10.0f * (ix + 1); });
  auto table = Table(0, hvIlluminance);
  const auto document = RunFixed(*table);
  EXPECT_EQ(TextsOf(*document, "1txtV"), QStringList{"10 "});
  // Column 3 keeps its own value, which shows that the masked column holds its place and the later
  // ones do not move left.
  EXPECT_EQ(TextsOf(*document, "3txtV"), QStringList{"30 "});
  EXPECT_TRUE(TextsOf(*document, "2txtV").isEmpty());
}

TEST_F(GridSections, IleHeadingAndTheNearestLuminairesMaintenanceFactor) {
  auto configuration = Configuration();
  auto grid = Grid(hvRectangularGrid, 5, 3, 1, 1);
  Check(grid->Calculation(hvIlluminance, false));
  Check(grid->Calculation(hvILE, true));
  Check(grid->MF(0.8f));
  // Distances to luminaires are measured from this point, and its X coordinate is what txtBelowX
  // prints.
  Check((*grid->PointBelowLuminaire())->SetPosition(2, 1, 0));
  Fill(*grid, hvILE, 0, [](int, int) { return 20.0f; });
  // The value at the point below the luminaire is stored apart from the grid's values, so 31 can
  // be told from the 20 at every grid point.
  Check(grid->IncreaseBelow_(31, 0));
  // Letters about as wide as the report's font makes them: the heading's
  // caption fits its row whole, as on paper.
  const auto run = [this] {
    // Each call makes and runs a new table, so the second call sees the luminaires added in
    // between. The separators are fixed so that the expected 0.80 does not depend on the regional
    // settings.
    report::RunOptions options;
    options.measurer = std::make_shared<report::test::FixedMeasurer>(60);
    options.separators = hv::display::NumberSeparators{".", ","};
    return report::RunReport(*Table(0, hvILE), options);
  };
  auto document = run();
  EXPECT_EQ(TextsOf(*document, "txtCalculation"), QStringList{"T [lux] -> MF = 0.80"});
  EXPECT_EQ(TextsOf(*document, "lblBelow"),
            QStringList{"Point below luminaire (MF = 0.00)"});  // no luminaire
  EXPECT_EQ(TextsOf(*document, "txtBelowX"), QStringList{"2.000 "});
  EXPECT_EQ(TextsOf(*document, "txtValue"), QStringList{"31 "});

  // Luminaires at distances 5 (MF 0.7), 3 (0.6), 3 again (0.5) and 2e6 (0.9):
  // the first of the two nearest wins.
  const struct {
    float x, y, z, mf;
  } placed[] = {{2, 1, 5, 0.7f}, {2, 1, 3, 0.6f}, {2, 4, 0, 0.5f}, {2, 1, 2e6f, 0.9f}};
  for (const auto& p : placed) {
    auto group = *configuration->GroupsLuminaires()->Add();
    // A single group stands for one luminaire, so the group's start point is the luminaire's
    // position.
    Check(group->Type(hvSingleGroup));
    Check((*group->StartPoint())->SetPosition(p.x, p.y, p.z));
    Check((*group->Fixture())->MF(p.mf));
  }
  // The second and third luminaires are both 3 away. The result 0.6 shows that one at equal
  // distance does not replace the one found earlier.
  EXPECT_FLOAT_EQ(NearestLuminaireMF(*project_, 0, 0), 0.6f);
  document = run();
  EXPECT_EQ(TextsOf(*document, "lblBelow"), QStringList{"Point below luminaire (MF = 0.60)"});
  // Only a luminaire a million away or more: none.
  while (configuration->GroupsLuminaires()->Count() > 1)
    Check(configuration->GroupsLuminaires()->Remove(0));
  // Removing from the front leaves the luminaire added last, 2e6 away. Its 0.9 is not used, and
  // the result is the same 0 as with no luminaire at all.
  EXPECT_FLOAT_EQ(NearestLuminaireMF(*project_, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(NearestLuminaireMF(*project_, 0, 7), 0.0f);  // no such configuration
}

TEST_F(GridSections, AClearedResultEndsItsBandAndTheRunGoesOn) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 3, 2, 1, 1);
  Check(grid->Calculation(hvIlluminance, true));
  Fill(*grid, hvIlluminance, 0, [](int, int) { return 1.0f; });
  auto table = Table(0, hvIlluminance);
  // The order matters: the table is made while the results exist and meets their absence only
  // during the run.
  Check(grid->RemoveResults_());  // the results are cleared after the report was composed
  const auto document = RunFixed(*table);
  // An assertion, not an expectation, because the lines below read the first entry of the list.
  ASSERT_FALSE(document->errors.empty());
  EXPECT_EQ(document->errors[0].report, "rptGridResult");
  EXPECT_EQ(document->errors[0].band, "Title");
  EXPECT_FALSE(document->errors[0].event.isEmpty());
  // The foot still prints its coordinates.
  EXPECT_EQ(TextsOf(*document, "1txtX"), QStringList{"0.000 "});
}

TEST_F(GridSections, PictureOfATwoBlockTableAndTheLargeTableFigure) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 20, 8, 2.5f, 2);
  Check(grid->Description(u"Car park"));
  Check(grid->Calculation(hvIlluminance, true));
  Fill(*grid, hvIlluminance, 0,
       [](int ix, int iy) { return 5.0f + 3.0f * ix - 0.1f * ix * ix + 2.0f * iy; });
  context_.settings.ShowLongitudinal = true;
  context_.settings.ShowTransversal = true;
  // The two blocks are placed in the project report as subreports, so they are laid out on one
  // page one under the other.
  auto master = Sections().Make("rptProject", context_);
  auto& detail = *master->FindBand("Detail");
  // Starts below whatever the band already holds. Each container then moves the next one down by
  // its own height, so the blocks do not overlap.
  int top = detail.Height();
  for (int offset : {0, 14}) {
    auto& container = detail.Add<report::SubReport>(QString("VALUES%1").arg(offset));
    container.SetTop(top);
    container.SetWidth(master->PrintWidth());
    container.SetReport(Table(0, hvIlluminance, offset, 0, -1, "Car park (1) : Illuminance"));
    top += container.Height();
  }
  const auto document = RunFixed(*master);
  // Both blocks are in the same document, but the UL heading appears once: only the second block,
  // which ends the rows, has that column.
  EXPECT_EQ(TextsOf(*document, "txtUL").size(), 1);
  // Column 0 runs 5, 7, ... 19 up the grid: min over max 26 %.
  EXPECT_EQ(TextsOf(*document, "1txtUT").value(0), "26 ");
  SavePage(*document, 0, "grid_result_table");

  // A 100 x 100 table: seven blocks of 100 rows.
  auto large = Grid(hvRectangularGrid, 100, 100, 1, 1);
  Check(large->Calculation(hvIlluminance, true));
  Fill(*large, hvIlluminance, 0, [](int ix, int iy) { return static_cast<float>(ix + iy); });
  context_.settings.ShowTransversal = false;
  QElapsedTimer timer;
  timer.start();
  int rows = 0;
  // Offsets 0, 15 and so on up to 90 make seven blocks. Each repeats all 100 rows, which gives the
  // 700 row headings counted below.
  for (int offset = 0; offset < 100; offset += 15) {
    const auto block = RunFixed(*Table(1, hvIlluminance, offset));
    rows += TextsOf(*block, "txtY").size();
  }
  // The time is only printed for information. No limit is checked, so a slow machine cannot fail
  // the test.
  std::printf("seven blocks of a 100 x 100 table laid out in %lld ms\n",
              static_cast<long long>(timer.elapsed()));
  EXPECT_EQ(rows, 700);
}

// ------------------------------------------------------------------ summaries

TEST_F(GridSections, SummaryOverTheEnabledConfigurations) {
  auto c0 = Configuration();
  Configuration(false);
  auto c2 = Configuration();
  // An empty description makes the section fall back on the general word for a configuration; the
  // number in brackets is printed in both cases.
  Check(c2->Description(u""));
  Check(c0->Description(u"Night"));
  auto grid = Grid(hvRectangularGrid, 2, 1, 1, 1);
  Check(grid->Calculation(hvIlluminance, true));
  Check(grid->Calculation(hvIntensity, true));
  for (int c : {0, 1, 2}) {
    // The maximum carries the configuration's index: 40, 41 and 42. A 41 among the printed maxima
    // would mean that the disabled configuration had been included.
    Fill(*grid, hvIlluminance, c, [c](int ix, int) { return ix == 0 ? 20.0f : 40.0f + c; });
    Fill(*grid, hvIntensity, c, [](int ix, int) { return ix == 0 ? 1.0f : 3.0f; });
  }
  Check(project_->AverageMethod(hvArithmeticAverage));
  auto document = RunFixed(*Make("rptSummaryGridClc", {{"eCode", 1}, {"iGrid", 0}, {"iExt", -1}}));
  EXPECT_EQ(TextsOf(*document, "txtDescription"),
            (QStringList{"Night (" + QString::number(c0->ID()) + ")",
                         "Configuration (" + QString::number(c2->ID()) + ")"}));
  EXPECT_EQ(TextsOf(*document, "txtMin"), (QStringList{"20", "20"}));
  EXPECT_EQ(TextsOf(*document, "txtMax"), (QStringList{"40", "42"}));
  // 20 / 40 is 50 %, and 20 / 42 is 47.6 %, printed as 48.
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), (QStringList{"50", "48"}));
  EXPECT_EQ(TextsOf(*document, "txtAve"), (QStringList{"30", "31"}));
  EXPECT_EQ(TextsOf(*document, "lblCalculation"), QStringList{"Illuminance (lux)"});
  EXPECT_EQ(TextsOf(*document, "lblAverage"), QStringList{"Ave (A)"});
  // Ratios with PE also for intensity: 1 / 3 -> 33 %.
  Check(hv::EngineSetting().Precision(hvPrecisionIN, 2));
  // The same section with the code of intensity. Its minimum follows the two decimals just set for
  // hvPrecisionIN, while the ratio keeps its own whole-number pattern.
  document = RunFixed(*Make("rptSummaryGridClc", {{"eCode", 8}, {"iGrid", 0}, {"iExt", -1}}));
  EXPECT_EQ(TextsOf(*document, "lblCalculation"), QStringList{"Intensity"});
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), (QStringList{"33", "33"}));
  EXPECT_EQ(TextsOf(*document, "txtMin"), (QStringList{"1.00", "1.00"}));

  // All disabled: no row.
  Check(c0->Enabled(false));
  Check(c2->Enabled(false));
  // With both enabled configurations now switched off, all three are disabled, though their
  // results are still stored.
  document = RunFixed(*Make("rptSummaryGridClc", {{"eCode", 1}, {"iGrid", 0}, {"iExt", -1}}));
  EXPECT_TRUE(TextsOf(*document, "txtDescription").isEmpty());
}

// A configuration without luminaires lights nothing: its uniformities are 0
// over 0 and print as not computed, in the summary table and in the title of
// the grid's value table, while a lit configuration beside it prints its own.
TEST_F(GridSections, UniformitiesOverNothingPrintAsNotComputed) {
  Configuration();
  Configuration();
  auto grid = Grid(hvRectangularGrid, 2, 1, 1, 1);
  Check(grid->Calculation(hvIlluminance, true));
  // The zeros are written as real results, so the table has values to print and only the ratios
  // lack a meaning.
  Fill(*grid, hvIlluminance, 0, [](int, int) { return 0.0f; });
  Fill(*grid, hvIlluminance, 1, [](int ix, int) { return ix == 0 ? 10.0f : 40.0f; });
  Check(project_->AverageMethod(hvArithmeticAverage));
  const QString none = ReportText(319);
  // Pins the text before it is used as an expected value. Otherwise a wrong or missing entry would
  // be compared with itself and pass.
  ASSERT_EQ(none, QStringLiteral("Not computed"));
  auto document = RunFixed(*Make("rptSummaryGridClc", {{"eCode", 1}, {"iGrid", 0}, {"iExt", -1}}));
  EXPECT_EQ(TextsOf(*document, "txtMax"), (QStringList{"0", "40"}));
  // The first row would be 0 / 0. The second is 10 / 40 = 25 %, and with an average of 25 its
  // minimum over average is 10 / 25 = 40 %.
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), (QStringList{none, "25"}));
  EXPECT_EQ(TextsOf(*document, "txtMinAve"), (QStringList{none, "40"}));
  document = RunFixed(*Table(0, hvIlluminance));
  // The value table adds a space after its summary texts, this one included; the summary section
  // above prints them without it.
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), QStringList{none + ' '});
  EXPECT_EQ(TextsOf(*document, "txtMinAve"), QStringList{none + ' '});
  // The same grid with configuration 1: the lit configuration is not affected by the dark one
  // before it.
  document = RunFixed(*Table(0, hvIlluminance, 0, 1));
  EXPECT_EQ(TextsOf(*document, "txtMinMax"), QStringList{"25 "});
  EXPECT_EQ(TextsOf(*document, "txtMinAve"), QStringList{"40 "});
}

TEST_F(GridSections, SummaryHeadingsOfEachQuantity) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 2, 1, 1, 1);
  Check(grid->Calculation(hvHemiCylindric, true));
  Check(grid->Calculation(hvRadialIlluminance, true));
  auto camera = *project_->Cameras()->Add();
  // The heading of the radial illuminance quotes this position with three decimals.
  Check(camera->SetPosition(12.5f, 3, 1.5f));
  auto directions = *grid->Directions();
  while (directions->Count() > 0) Check(directions->Remove(0));
  Check(directions->Add(0));
  Check(directions->Add(90));
  // ext picks the camera for radial illuminance and the direction for the semi-cylindrical one,
  // both counted from 0; -1 stands for quantities that have neither. Here ext 1 is the second
  // direction, 90 degrees. No results are written, as only the headings are read.
  const struct {
    std::int32_t code, ext;
    const char* heading;
  } cases[] = {
      {hvIlluminance, -1, "Illuminance (lux)"},
      {hvLuminance, -1, "Luminance (cd/m²)"},
      {hvIntensity, -1, "Intensity"},
      {hvHemiSpheric, -1, "Hemi-spherical illuminance"},
      {hvRadialIlluminance, 0, "Radial illuminance (Camera position : 12.500, 3.000, 1.500)"},
      {hvHemiCylindric, 1, "Semi-cylindrical illuminance (Direction at 90°)"}};
  for (const auto& c : cases) {
    const auto document =
        RunFixed(*Make("rptSummaryGridClc", {{"eCode", c.code}, {"iGrid", 0}, {"iExt", c.ext}}));
    EXPECT_EQ(TextsOf(*document, "lblCalculation"), QStringList{c.heading});
  }
}

TEST_F(GridSections, SummaryOfTheOnlyConfigurationInItsFixedRowOrder) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 2, 1, 1, 1);
  Check(grid->Description(u"Car park"));
  // Switched on in reverse order.
  for (std::int32_t code : {hvRadialIlluminance, hvHemiCylindric, hvHemiSpheric, hvIntensity,
                            hvLuminance, hvIlluminance})
    Check(grid->Calculation(code, true));
  // One direction the grid already had is kept and 90 is added, so there are two. The first angle
  // is read back from the engine below rather than assumed.
  auto directions = *grid->Directions();
  while (directions->Count() > 1) Check(directions->Remove(0));
  Check(directions->Add(90));
  for (std::int32_t code : {hvIlluminance, hvLuminance, hvIntensity, hvHemiSpheric})
    Fill(*grid, code, 0, [](int ix, int) { return 1.0f + ix; });
  // Semi-cylindrical results are kept per direction, so each of the two needs its own Fill with
  // its index as ext.
  for (std::int32_t d : {0, 1})
    Fill(
        *grid, hvHemiCylindric, 0, [](int ix, int) { return 1.0f + ix; }, d);
  auto document = RunFixed(*Make("rptSummaryGridMonoClc", {{"iGrid", 0}}));
  EXPECT_TRUE(document->errors.empty());
  // No camera: no radial row.
  const QStringList rows{
      "Illuminance (lux)",
      "Luminance (cd/m²)",
      "Intensity",
      "Hemi-spherical illuminance",
      "Semi-cylindrical illuminance (Direction at " + QString::number(*directions->At(0)) + "°)",
      "Semi-cylindrical illuminance (Direction at 90°)"};
  // The rows follow the section's own order of quantities, not the order in which they were
  // switched on, with one row for each direction.
  EXPECT_EQ(TextsOf(*document, "txtDescription"), rows);
  EXPECT_EQ(TextsOf(*document, "lblGrid"),
            QStringList{"Car park (" + QString::number(grid->ID()) + ")"});

  // An ILE grid (the engine lets ILE stand alone): arithmetic averages, while
  // the header letter follows the header rule.
  Check(project_->AverageMethod(hvWeightedAverage));
  auto ile = Grid(hvRectangularGrid, 5, 3, 1, 1);
  Check(ile->Calculation(hvILE, true));
  // Each row holds two points of 10 and three of 20: (20 + 60) / 5 = 16. The project asks for the
  // weighted average at this point, yet the arithmetic one is printed.
  Fill(*ile, hvILE, 0, [](int ix, int) { return ix < 2 ? 10.0f : 20.0f; });
  document = RunFixed(*Make("rptSummaryGridMonoClc", {{"iGrid", 1}}));
  EXPECT_EQ(TextsOf(*document, "txtDescription"), QStringList{"Illuminance (lux)"});
  EXPECT_EQ(TextsOf(*document, "txtAve"), QStringList{"16"});
  // The expected letter is asked of the engine: W if it can give a weighted average for this
  // quantity, otherwise A. The letter can therefore differ from the kind of average in the column
  // beside it.
  EXPECT_EQ(TextsOf(*document, "lblAverage"),
            QStringList{ile->Summary(hvILE, hvWAve, 0).ok() ? "Ave (W)" : "Ave (A)"});
  EXPECT_EQ(TextsOf(*document, "lblGrid"),
            QStringList{"Grid (" + QString::number(ile->ID()) + ")"});

  // A polar grid: arithmetic, "Ave (A)"; a grid of no listed quantity: no row.
  auto polar = Grid(hvPolarGrid, 3, 4, 1, 90);
  Check(polar->Calculation(hvIlluminance, true));
  // The four rows hold 10, 20, 30 and 40, so the arithmetic average is 25. The project still asks
  // for the weighted one, which the polar grid does not follow.
  Fill(*polar, hvIlluminance, 0, [](int, int iy) { return 10.0f * (iy + 1); });
  document = RunFixed(*Make("rptSummaryGridMonoClc", {{"iGrid", 2}}));
  EXPECT_EQ(TextsOf(*document, "lblAverage"), QStringList{"Ave (A)"});
  EXPECT_EQ(TextsOf(*document, "txtAve"), QStringList{"25"});
  // Switching off its only quantity leaves the grid with stored results but nothing to list.
  Check(polar->Calculation(hvIlluminance, false));
  document = RunFixed(*Make("rptSummaryGridMonoClc", {{"iGrid", 2}}));
  EXPECT_TRUE(TextsOf(*document, "txtDescription").isEmpty());
}

// ------------------------------------------------------------------ ILE sheet

TEST_F(GridSections, SheetCellsNotesAndTheConfigurationItReads) {
  for (int c = 0; c < 3; ++c) Configuration();
  auto grid = Grid(hvRectangularGrid, 5, 3, 5, 3, 0, 0, 0);
  Check(grid->Description(u"Test grid"));
  Check(grid->Calculation(hvILE, true));
  Check(grid->MF(0.8f));
  Check((*grid->PointBelowLuminaire())->SetPosition(10, 3, 0.25f));
  for (int c = 0; c < 3; ++c) {
    // Each value spells out where it comes from: hundreds for the configuration, tens for the
    // column, units for the row. The printed 241 is configuration 2, ix 4, iy 1.
    Fill(*grid, hvILE, c, [c](int ix, int iy) { return 100.0f * c + 10.0f * ix + iy; });
    Check(grid->IncreaseBelow_(40.0f + c, c));
  }
  // The last of three configurations is chosen so that a sheet reading configuration 0 by mistake
  // would print values below 100.
  auto sheet = Make("rptSheet", {{"iGrid", 0}, {"iCfg", 2}});
  const auto document = RunFixed(*sheet);
  EXPECT_TRUE(document->errors.empty());
  // Cell names count columns and rows from 1, while the engine counts from 0, so txtx1y1 shows
  // point (0, 0).
  EXPECT_EQ(TextsOf(*document, "txtx1y1"), QStringList{"200"});  // engine point (0, 0), bottom left
  EXPECT_EQ(TextsOf(*document, "txtx1y3"), QStringList{"202"});  // IndexY 2 in the top pair
  EXPECT_EQ(TextsOf(*document, "txtx5y2"), QStringList{"241"});
  EXPECT_EQ(TextsOf(*document, "txtGrid"), QStringList{"Test grid"});
  EXPECT_EQ(TextsOf(*document, "txtNotes2"),
            QStringList{"(ILE Test Grid height = 0.000m; ILE Test Grid M.F. = 0.80)"});
  // The height is that of the point below the luminaire, set to 0.25, while the note before it
  // gives the height of the grid itself, 0.
  EXPECT_EQ(TextsOf(*document, "txtNotes4"),
            QStringList{"Height of measurement below luminaire: 0.250m"});
  // Only the beginning is compared, as the sentence goes on. The 42 is the value stored for
  // configuration 2: 40 + 2.
  EXPECT_TRUE(TextsOf(*document, "txtNotes5")
                  .value(0)
                  .startsWith("Calculated value directly beneath luminaire 42 lux (inclusive of "
                              "project maintenance factor)"));
  // The caption is followed by exactly 57 dots as the line to write on; the translated sheets keep
  // the same number.
  EXPECT_EQ(TextsOf(*document, "Label11"), QStringList{"Name (print): " + QString(57, '.')});
  EXPECT_TRUE(TextsOf(*document, "Field3").isEmpty());
  SavePage(*document, 0, "ile_sheet");
}

// The sheet in the report's language, every text whole inside its box, the
// longest sentences set smaller where the design size does not fit.
TEST_F(GridSections, SheetSpeaksTheReportLanguageInsideItsBoxes) {
  Configuration();
  auto grid = Grid(hvRectangularGrid, 5, 3, 5, 3, 0, 0, 0);
  Check(grid->Calculation(hvILE, true));
  Check(grid->MF(0.8f));
  Check((*grid->PointBelowLuminaire())->SetPosition(10, 3, 0.25f));
  Fill(*grid, hvILE, 0, [](int ix, int iy) { return 10.0f * ix + iy; });
  Check(grid->IncreaseBelow_(42.0f, 0));
  struct Case {
    const char* language;
    const char* title;
    const char* calculated;
    const char* kerb;
    const char* notes2;
    const char* name;
  };
  // Spacing around units and punctuation belongs to each translation, as in the French space
  // before the semicolon. The decimal point does not: it comes from the separators set in the run
  // options.
  const Case cases[] = {
      {"DE", "Protokoll der Lichtmessung vor Ort", "Berechneter Wert", "Bordstein",
       "(Höhe des ILE-Prüfrasters = 0.000 m; Wartungsfaktor des ILE-Prüfrasters = 0.80)", "Name (in Druckbuchstaben): "},
      {"HU", "Helyszíni fotometriai mérési jegyzőkönyv", "Számított érték", "Szegély",
       "(ILE vizsgálati rács magassága = 0.000 m; ILE vizsgálati rács karbantartási tényezője = 0.80)",
       "Név (nyomtatott betűkkel): "},
      {"FR", "Fiche de relevé photométrique sur site", "Valeur calculée", "Bordure",
       "(Hauteur de la grille d'essai ILE = 0.000 m ; F.M. de la grille d'essai ILE = 0.80)", "Nom (en capitales) : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language has to be loaded before the section is made in the same pass. A failure ends
    // the test at once, since every later check would compare texts in the wrong language.
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage(c.language, HV_BIN_DIR).ok());
    // With the report's own fonts, as the page is printed.
    report::RunOptions options;
    // No fixed measurer is set here, unlike in the other tests: whether a text fits its box can
    // only be judged with real letter widths.
    options.separators = hv::display::NumberSeparators{".", ","};
    const auto document = report::RunReport(*Make("rptSheet", {{"iGrid", 0}, {"iCfg", 0}}), options);
    EXPECT_TRUE(document->errors.empty());
    EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{QString::fromUtf8(c.title)});
    // The pieces are joined with spaces so that the whole text is compared even when it comes back
    // in more than one part.
    EXPECT_EQ(TextsOf(*document, "Label1").join(' '), QString::fromUtf8(c.calculated));
    EXPECT_EQ(TextsOf(*document, "Label3").join(' '), QString::fromUtf8(c.kerb));
    EXPECT_EQ(TextsOf(*document, "txtNotes2").join(' '), QString::fromUtf8(c.notes2));
    EXPECT_EQ(TextsOf(*document, "Label11").join(' '), QString::fromUtf8(c.name) + QString(57, '.'));
    EXPECT_EQ(TextsOf(*document, "txtx2y1"), QStringList{"10"});
    // The spaces on both sides keep the check from matching 42 inside a longer number, without
    // fixing the wording of the sentence in each language.
    EXPECT_TRUE(TextsOf(*document, "txtNotes5").join(' ').contains(" 42 "));
    // The findings are compared as text with an empty string, so a failure lists each finding
    // instead of only their number.
    EXPECT_EQ(hvtest::layout::PageFindings(document->pages.front(), true).join('\n').toStdString(), "");
    SavePage(*document, 0, QStringLiteral("ile_sheet_%1").arg(QLatin1String(c.language)).toStdString().c_str());
  }
}

TEST_F(GridSections, ASheetOfTooFewPointsFillsWhatItCanAndReportsTheRest) {
  Configuration();
  // The sheet has cells for 5 by 3 points, so this grid leaves its columns 4 and 5 without data.
  auto grid = Grid(hvRectangularGrid, 3, 3, 1, 1);
  Check(grid->Calculation(hvILE, true));
  Fill(*grid, hvILE, 0, [](int ix, int iy) { return 10.0f * ix + iy; });
  Check(grid->IncreaseBelow_(9, 0));
  const auto document = RunFixed(*Make("rptSheet", {{"iGrid", 0}, {"iCfg", 0}}));
  // The last point the grid has, ix 2 and iy 2, still reaches its cell: 10 * 2 + 2 = 22.
  EXPECT_EQ(TextsOf(*document, "txtx3y3"), QStringList{"22"});
  EXPECT_TRUE(TextsOf(*document, "txtx4y1").isEmpty());
  EXPECT_TRUE(TextsOf(*document, "txtx5y3").isEmpty());
  EXPECT_TRUE(TextsOf(*document, "txtNotes5")
                  .value(0)
                  .startsWith("Calculated value directly beneath luminaire 9 lux"));
  // Six cells have no point, yet one error is recorded for the whole band. The note above, in the
  // same sheet, is still filled in.
  ASSERT_EQ(document->errors.size(), 1u);
  EXPECT_EQ(document->errors[0].report, "rptSheet");
  EXPECT_EQ(document->errors[0].band, "Detail");
}

// A value table's numbers read their pattern once, when the table is made,
// and print as each value alone would: rounded half away from zero from the
// value's shortest decimal form, a rounded zero without its sign, no
// grouping, the tail after the number.
TEST_F(GridSections, TableNumbersPrintAsEachValueAlone) {
  struct Case {
    hvPrecisionCode code;
    float value;
    const char* text;
  };
  // 1.005f is stored slightly below 1.005, so rounding the stored value would give 1.00; its
  // shortest decimal form gives 1.01. 0.125f is exact and goes up to 0.13, where rounding to even
  // would give 0.12. -0.4f and -0.004f lose their sign once they round to zero.
  const Case cases[] = {
      {hvPrecisionIL, 92.4f, "92 "},   {hvPrecisionIL, 2.5f, "3 "},         {hvPrecisionIL, -0.4f, "0 "},
      {hvPrecisionIL, 12345.6f, "12346 "}, {hvPrecisionLU, 1.005f, "1.01 "}, {hvPrecisionLU, 0.125f, "0.13 "},
      {hvPrecisionLU, -0.004f, "0.00 "}, {hvPrecisionLU, -2.675f, "-2.68 "}, {hvPrecisionPE, 47.5f, "48 "},
  };
  for (const Case& c : cases) {
    const grid::QuantityFormat format(c.code, QStringLiteral(" "));
    EXPECT_EQ(format(c.value), QString::fromLatin1(c.text)) << c.value;
    // The one-off function has to give the same text as the prepared format, so code may use
    // either without a visible difference.
    EXPECT_EQ(grid::QuantityText(c.value, c.code, QStringLiteral(" ")), QString::fromLatin1(c.text)) << c.value;
  }
  // Made before the precision changes, a table keeps the pattern it was made with.
  const grid::QuantityFormat before(hvPrecisionLU);
  // SetUp saved this code's earlier decimals, so TearDown undoes the change for the tests that
  // follow.
  Check(hv::EngineSetting().Precision(hvPrecisionLU, 3));
  EXPECT_EQ(before(1.2345f), "1.23");
  // A format made after the change uses three decimals, and 1.2345 ends in an exact half there,
  // which rounds up to 1.235.
  EXPECT_EQ(grid::QuantityFormat(hvPrecisionLU)(1.2345f), "1.235");
}

}  // namespace
}  // namespace hv::reports::test
