// The values table without a window: its shape, colours and labels for each
// kind of grid and each choice of uniformities, the headings, the values and
// their uniformities, masked points, decimals and column widths.
#include <gtest/gtest.h>

#include "engine/project/boundary.h"
#include "engine/geometry/point3d.h"
#include "engine/project/mask.h"
#include "varizove/results/summary_fixture.h"
#include "varizove/results/values_table.h"

namespace resultstest {
namespace {

using hv::widgets::CellKind;
using hv::widgets::SpreadModel;
using varizove::kHeadingColour;
using varizove::kLabelColour;
using varizove::kUniformityColour;
using varizove::kValueColour;

// Every text 100 twips per character.
const SpreadModel::Measure kMeasure = [](const QString& text) { return 100.0 * text.size(); };

// Each test plants a grid with MakeGrid and reads back what Fill wrote into `table`. The table is
// kept between calls of Fill within a test, so what an earlier fill left behind can be checked as
// well.
class ValuesTable : public SummaryTest {
 protected:
  void SetUp() override {
    SummaryTest::SetUp();
    project = hv::Project::Create();
    // Two decimals apply to values and uniformities; the expected headings have three all the
    // same.
    Precisions(2);
  }
  // `Clc` is the code of the quantity, where 1 reads the illuminance planted by MakeGrid. `iGrid`
  // is the grid's position in the project, counted from 0.
  hv::Status Fill(std::int32_t Clc, bool longitudinal, bool transversal, std::int32_t iGrid = 0) {
    return varizove::FillValuesTable(table, *project, {0, iGrid, Clc, -1, longitudinal, transversal}, kMeasure);
  }
  // A grid of `type` with nx x ny points 1 apart, values set for illuminance.
  std::shared_ptr<hv::Grid> MakeGrid(hv::hvGridType type, int nx, int ny, std::initializer_list<float> values) {
    // The configuration is added once, so a second grid in the same project does not bring
    // another.
    if (project->Configurations()->Count() == 0) Item(project->Configurations()->Add());
    auto grid = Item(project->Grids()->Add());
    Check(grid->Type(type));
    Check(grid->SpaceX(1));
    Check(grid->CountX(nx));
    // A linear grid has no second axis, so `ny` is ignored for it.
    if (type != hv::hvLinearGrid) {
      Check(grid->SpaceY(1));
      Check(grid->CountY(ny));
    }
    Check(grid->Calculation(hv::hvIlluminance, true));
    // The values run along x first: with nx = 3 the first three belong to y index 0 and the next
    // three to y index 1.
    SetValues(*grid, hv::hvIlluminance, values);
    return grid;
  }
  // The grid of the uniformities: rows 10 20 40 (y index 0) and 8 10 30.
  std::shared_ptr<hv::Grid> Grid3x2() { return MakeGrid(hv::hvRectangularGrid, 3, 2, {10, 20, 40, 8, 10, 30}); }

  std::shared_ptr<hv::Project> project;
  SpreadModel table;
};

TEST_F(ValuesTable, ShapeColoursAndLabelsFollowTheGridAndTheSettings) {
  struct Case {
    hv::hvGridType type;
    bool longitudinal, transversal;
    int cols, rows;
    QString topLeft;  // "-": no top row
    bool ul;
  };
  // Three points need four columns with the headings, and UL adds a fifth. Two rows of points need
  // three rows, and either uniformity adds one on top: with UL alone that row still carries the
  // "UL %" label. Linear and polar grids ignore both choices.
  const Case cases[] = {
      {hv::hvRectangularGrid, true, true, 5, 4, "UT %", true},
      {hv::hvRectangularGrid, true, false, 5, 4, "", true},
      {hv::hvRectangularGrid, false, true, 4, 4, "UT %", false},
      {hv::hvRectangularGrid, false, false, 4, 3, "-", false},
      {hv::hvLinearGrid, true, true, 4, 2, "-", false},
      {hv::hvPolarGrid, true, true, 4, 3, "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " L " << c.longitudinal << " T " << c.transversal);
    project = hv::Project::Create();
    if (c.type == hv::hvLinearGrid)
      MakeGrid(c.type, 3, 1, {1, 2, 3});
    else
      MakeGrid(c.type, 3, 2, {10, 20, 40, 8, 10, 30});
    ASSERT_TRUE(Fill(1, c.longitudinal, c.transversal).ok());
    ASSERT_EQ(table.MaxCols(), c.cols);
    ASSERT_EQ(table.MaxRows(), c.rows);
    // The x headings are in the bottom row, so these cells are counted from the bottom and hold
    // with or without the uniformity row on top.
    const int maxRows = c.rows;
    EXPECT_EQ(table.Cell(1, maxRows).back, kHeadingColour);
    EXPECT_EQ(table.Cell(2, maxRows).back, kHeadingColour);
    EXPECT_EQ(table.Cell(1, maxRows - 1).back, kHeadingColour);
    EXPECT_EQ(table.Cell(2, maxRows - 1).back, kValueColour);
    for (int col = 1; col <= c.cols; ++col)
      for (int row = 1; row <= c.rows; ++row) EXPECT_EQ(table.Cell(col, row).borders, hv::widgets::border::All);
    if (c.topLeft != "-") {
      EXPECT_EQ(table.Text(1, 1), c.topLeft);
      EXPECT_EQ(table.Cell(1, 1).back, kLabelColour);
      EXPECT_EQ(table.Cell(2, 1).back, kUniformityColour);
      // Without transversal uniformity the top row remains for the UL label, but its cells are
      // empty text instead of numbers.
      EXPECT_EQ(table.Cell(2, 1).kind, c.transversal ? CellKind::Float : CellKind::Text);
      if (!c.transversal) {
        EXPECT_EQ(table.Text(2, 1), "");
      }
    }
    if (c.ul) {
      EXPECT_EQ(table.Text(c.cols, 1), "UL %");
      EXPECT_EQ(table.Cell(c.cols, 1).back, kLabelColour);
      EXPECT_EQ(table.Cell(c.cols, 2).back, kUniformityColour);
      // The bottom cell of the column is left empty.
      EXPECT_EQ(table.Text(c.cols, c.rows), "");
    }
  }
}

TEST_F(ValuesTable, RowsRunFromTheLargestYDownWithUniformitiesAtTwoDecimals) {
  Grid3x2();
  ASSERT_TRUE(Fill(1, true, true).ok());
  // Top data row: y index 1; the row above the headings: y index 0.
  const char* expected[4][5] = {{"UT %", "80.00", "50.00", "75.00", "UL %"},
                                {"1.000", "8.00", "10.00", "30.00", "26.67"},
                                {"0.000", "10.00", "20.00", "40.00", "25.00"},
                                {"Y/X", "0.000", "1.000", "2.000", ""}};
  // The table is addressed by column and then row, the array by row and then column, hence the
  // swapped indices.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(table.Text(c, r), expected[r - 1][c - 1]) << c << "," << r;
}

TEST_F(ValuesTable, HeadingsByKindOfGrid) {
  struct Case {
    hv::hvGridType type;
    float orientation, slope, banking;
    QString label;
    double x0, x1, y1;  // headings of x index 0 and 1 and of y index 1
  };
  // Start point (2.5, -1), spacings 1.5 and 0.5; polar offset 30.
  const Case cases[] = {
      {hv::hvRectangularGrid, 0, 0, 0, "Y/X", 2.5, 4.0, -0.5},
      {hv::hvRectangularGrid, 10, 0, 0, "y'/x'", 0, 1.5, 0.5},
      {hv::hvRectangularGrid, 0, 5, 0, "y'/x'", 0, 1.5, 0.5},
      {hv::hvRectangularGrid, 0, 0, 5, "y'/x'", 0, 1.5, 0.5},
      {hv::hvPolarGrid, 0, 0, 0, "a/x'", 30, 31.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.toStdString() + " " + std::to_string(c.orientation));
    project = hv::Project::Create();
    auto grid = MakeGrid(c.type, 2, 2, {1, 2, 3, 4});
    Check(grid->SpaceX(1.5f));
    Check(grid->SpaceY(0.5f));
    (*grid->StartPoint())->SetPosition_(2.5f, -1.0f, 0);
    Check(grid->Orientation(c.orientation));
    Check(grid->Slope(c.slope));
    Check(grid->Banking(c.banking));
    if (c.type == hv::hvPolarGrid) Check(grid->Offset(30));
    // The values are planted again once the geometry is final, since spacing, angles and offset
    // changed after MakeGrid stored them.
    SetValues(*grid, hv::hvIlluminance, {1, 2, 3, 4});
    ASSERT_TRUE(Fill(1, false, false).ok());
    EXPECT_EQ(table.Text(1, 3), c.label);
    EXPECT_EQ(table.Value(2, 3), hv::widgets::SpreadValue(c.x0));
    EXPECT_EQ(table.Value(3, 3), hv::widgets::SpreadValue(c.x1));
    // Row 1 is y index 1, because y falls from top to bottom and there is no uniformity row.
    EXPECT_EQ(table.Value(1, 1), hv::widgets::SpreadValue(c.y1));
  }
}

// Both headings lie exactly between two thousandths, and binary floats hold them without error.
// 0.0625 goes down to the even 0.062, where rounding halves up would give 0.063; 0.0625 + 0.125 =
// 0.1875 goes up to the even 0.188.
TEST_F(ValuesTable, HeadingsRoundTiesToEven) {
  auto grid = MakeGrid(hv::hvRectangularGrid, 2, 1, {1, 2});
  (*grid->StartPoint())->SetPosition_(0.0625f, 0, 0);
  Check(grid->SpaceX(0.125f));
  SetValues(*grid, hv::hvIlluminance, {1, 2});
  ASSERT_TRUE(Fill(1, false, false).ok());
  EXPECT_EQ(table.Value(2, 2), hv::widgets::SpreadValue(0.062));
  EXPECT_EQ(table.Value(3, 2), hv::widgets::SpreadValue(0.188));
}

TEST_F(ValuesTable, AMaskedPointIsEmptyBesideItsNeighbours) {
  auto grid = Grid3x2();
  Check(grid->MasksON(true));
  // A square around point (1, 0) alone.
  auto mask = Item(project->Masks()->Add());
  auto outline = Item(mask->Boundary(hv::hvOutsideBoundary));
  Check(outline->Type(hv::hvRectangularBoundary));
  (*outline->StartPoint())->SetPosition_(0.5f, -0.5f, 0);
  // The square reaches from 0.5 to 1.5 in x and from -0.5 to 0.5 in y. The points (0, 0), (2, 0)
  // and (1, 1) stay outside.
  Check(outline->SizeX(1));
  Check(outline->SizeY(1));
  ASSERT_TRUE(Fill(1, false, false).ok());
  // Row 2 is y index 0 and column 3 is x index 1, the point that held 20. The cell stays in its
  // place, blank, so its neighbours do not shift.
  EXPECT_EQ(table.Text(3, 2), "");
  EXPECT_EQ(table.Text(2, 2), "10.00");
  EXPECT_EQ(table.Text(4, 2), "40.00");
  EXPECT_EQ(table.Text(3, 1), "10.00");
}

TEST_F(ValuesTable, DecimalsOfEachQuantity) {
  // Codes 1 and 128 share the illuminance decimals. A combination of two codes, such as 3 = 1 + 2,
  // has no precision of its own, just like 0 and the unlisted codes.
  const std::pair<std::int32_t, hv::hvPrecisionCode> quantities[] = {
      {1, hv::hvPrecisionIL}, {128, hv::hvPrecisionIL}, {2, hv::hvPrecisionLU}, {8, hv::hvPrecisionIN},
      {16, hv::hvPrecisionRAD}, {32, hv::hvPrecisionHC}, {64, hv::hvPrecisionHS}};
  for (const auto& [code, precision] : quantities) EXPECT_EQ(varizove::QuantityPrecision(code), precision) << code;
  for (std::int32_t other : {0, 4, 3, 256}) EXPECT_FALSE(varizove::QuantityPrecision(other)) << other;
  // The values take the quantity's decimals, the uniformities those of ratios.
  Check(settings().Precision(hv::hvPrecisionIL, 1));
  Check(settings().Precision(hv::hvPrecisionPE, 3));
  Grid3x2();
  ASSERT_TRUE(Fill(1, true, true).ok());
  EXPECT_EQ(table.Text(2, 2), "8.0");
  // Column 5 of row 3 is the UL of y index 0, 10/40 = 25 %, with the three decimals set for
  // ratios.
  EXPECT_EQ(table.Text(5, 3), "25.000");
}

TEST_F(ValuesTable, ColumnWidthsAndNoStaleCellAfterASmallerFill) {
  MakeGrid(hv::hvRectangularGrid, 1, 1, {5});
  Grid3x2();
  ASSERT_TRUE(Fill(1, true, true, 1).ok());
  // Column 1: its widest text, "1.000" (5 characters); columns 2 to 5: 1.2 x
  // the widest text among them, 5 characters ("80.00", "26.67").
  EXPECT_DOUBLE_EQ(table.ColumnWidth(1), 500.0);
  for (int c = 2; c <= 5; ++c) EXPECT_DOUBLE_EQ(table.ColumnWidth(c), 600.0) << c;

  // The 5 x 4 table shrinks to 2 x 2. The cells checked below held "UT %", "80.00" in the
  // uniformity colour and "1.000" before, so both text and colour must be overwritten.
  ASSERT_TRUE(Fill(1, false, false, 0).ok());
  ASSERT_EQ(table.MaxCols(), 2);
  ASSERT_EQ(table.MaxRows(), 2);
  EXPECT_EQ(table.Text(1, 2), "Y/X");
  EXPECT_EQ(table.Text(2, 1), "5.00");
  EXPECT_EQ(table.Cell(2, 1).back, kValueColour);
  EXPECT_EQ(table.Text(1, 1), "0.000");
}

// MakeGrid switches on illuminance alone, so luminance is refused. The successful fill before it
// matters: it shows that the old contents are removed, not merely that nothing was written.
TEST_F(ValuesTable, ARefusedQuantityEmptiesTheTableAndReturnsTheStatus) {
  Grid3x2();
  ASSERT_TRUE(Fill(1, true, true).ok());
  const hv::Status refused = Fill(hv::hvLuminance, true, true);
  EXPECT_TRUE(refused.failed());
  EXPECT_EQ(table.MaxCols(), 0);
  EXPECT_EQ(table.MaxRows(), 0);
}

}  // namespace
}  // namespace resultstest
