// Grid results: calculation codes, result slots, accumulation and read-back,
// summaries, level sets and the maintenance factor.
#include <gtest/gtest.h>

#include <vector>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::FloatArray;
using hv::Grid;
using hv::hvGlobalSystem;
using hv::hvLocalSystem;
using hv::Variant;

namespace {

// Checks how a grid stores, returns and condenses calculated values. A test attaches a grid to a
// fake project, chooses its calculation codes, adds values through IncreaseResult_ and reads them
// back with Value, Values, Summary and the level-set calls. The project's configurations and
// cameras decide how many result slots an attached grid has, so adding or removing them changes
// which indices are valid. The codes must be set before values are read, since reading a code that
// was not set is refused. Filled carries out these steps for the tests that only need a grid with
// known values.
class GridResults : public hvtest::SettingsFixture {
 protected:
  // A new project for each test keeps the configurations and cameras one test adds or removes from
  // shifting the indices of the next.
  void SetUp() override { project = hvtest::FakeProject::Create(); }

  // A rectangular grid of cx x cy points spaced 1 apart, with one configuration
  // and the code given, holding `values` row by row in configuration 0.
  std::shared_ptr<Grid> Filled(std::int32_t cx, std::int32_t cy, const std::vector<float>& values,
                               hv::hvGridType type = hv::hvRectangularGrid,
                               std::int32_t code = hv::hvIlluminance) {
    // Several grids may be filled in one test on the same project. Adding a configuration only
    // when there is none keeps the count at one, so index 1 stays out of range for the tests that
    // check it.
    if (project->configurations->Count() == 0) {
      EXPECT_TRUE(project->AddConfiguration());
    }
    auto grid = hvtest::AddGrid(*project, type);
    EXPECT_TRUE(grid->SpaceX(1).ok());
    // A linear grid takes a single count, so cy is not used for it; the other types take a spacing
    // and a count on both axes.
    if (type == hv::hvLinearGrid) {
      EXPECT_TRUE(grid->Count(cx).ok());
    } else {
      EXPECT_TRUE(grid->SpaceY(1).ok());
      EXPECT_TRUE(grid->CountX(cx).ok());
      EXPECT_TRUE(grid->CountY(cy).ok());
    }
    EXPECT_TRUE(grid->Calculation(code, true).ok());
    // IncreaseResult_ adds to what is there, so the slot is zeroed first and each point ends up
    // holding exactly its entry of values.
    EXPECT_TRUE(grid->ResetResult_(0).ok());
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_TRUE(grid->IncreaseResult_(values[i], code, 0, static_cast<std::int32_t>(i)).ok());
    return grid;
  }

  // Grids added to this project follow its lists: the tests remove a camera or configuration here
  // and then look at the grid's values and level sets.
  std::shared_ptr<hvtest::FakeProject> project;
};

// Wraps the numbers as a one-dimensional float array, the shape the Levels setter accepts; a
// scalar or a two-dimensional array is refused.
Variant Levels(std::vector<float> v) { return Variant(FloatArray::OneDimension(std::move(v))); }

TEST_F(GridResults, LuminanceBringsAnObserverAndARoadSurface) {
  auto grid = Grid::Create();
  // A grid without a type refuses both the setter and the getter, so Type has to come before any
  // calculation code.
  EXPECT_EQ(grid->Calculation(hv::hvLuminance, true), Code::GridTypeUndefined);
  EXPECT_EQ(grid->Calculation(hv::hvLuminance).status(), Code::GridTypeUndefined);
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(100, 50, 0).ok());
  EXPECT_EQ(grid->Observer().status(), Code::ObserverNotDefined);
  EXPECT_EQ(grid->RoadSurface().status(), Code::RoadSurfaceNotDefined);
  EXPECT_FALSE(grid->ObserverAndRoadSurfaceMustExist_());

  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  // Setting hvLuminance also makes hvLuminanceWithoutMF read as set, and clearing it further down
  // makes that code read false again.
  EXPECT_TRUE(*grid->Calculation(hv::hvLuminanceWithoutMF));
  EXPECT_TRUE(grid->ObserverAndRoadSurfaceMustExist_());
  auto observer = *grid->Observer();
  EXPECT_EQ(observer->Parent().get(), grid.get());
  // The default observer stands 60 before the start point at a height of 1.5. With the start point
  // at (100, 50), local x = -60 becomes global x = 100 - 60 = 40, and local y = 0 becomes 50.
  EXPECT_NEAR(observer->x(hvLocalSystem), -60, 1e-5);
  EXPECT_NEAR(observer->y(hvLocalSystem), 0, 1e-5);
  EXPECT_NEAR(observer->z(hvLocalSystem), 1.5, 1e-5);
  EXPECT_NEAR(observer->x(hvGlobalSystem), 40, 1e-5);
  EXPECT_NEAR(observer->y(hvGlobalSystem), 50, 1e-5);
  EXPECT_TRUE(grid->RoadSurface().ok());

  // Both flags are lowered first so that what is read after the next call comes from clearing the
  // code alone.
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, false).ok());
  EXPECT_FALSE(*grid->Calculation(hv::hvLuminanceWithoutMF));
  EXPECT_EQ(grid->Observer().status(), Code::ObserverNotDefined);
  EXPECT_EQ(grid->RoadSurface().status(), Code::RoadSurfaceNotDefined);
  // The shared pointer taken earlier keeps the observer alive after the grid lets go of it, so the
  // grid must also cut the parent link; otherwise the holder would still reach a grid that no
  // longer owns it.
  EXPECT_EQ(observer->ParentObject(), nullptr);
  EXPECT_TRUE(grid->Changed());
  // Taking a code away alters the grid but leaves the remaining results valid, hence Changed
  // without Recalculate.
  EXPECT_FALSE(grid->Recalculate());
  // Clearing a code that is not set changes nothing.
  grid->ResetChanged(false);
  ASSERT_TRUE(grid->Calculation(hv::hvIntensity, false).ok());
  EXPECT_FALSE(grid->Changed());
}

TEST_F(GridResults, CombinedCodesReadAsAll) {
  auto grid = Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIntensity, true).ok());
  // A combined code reads true only when all its bits are set. With hvIntensity alone the pair is
  // false, and it turns true once hvHemiSpheric has joined.
  EXPECT_EQ(*grid->Calculation(hv::hvIntensity | hv::hvHemiSpheric), false);
  ASSERT_TRUE(grid->Calculation(hv::hvIntensity | hv::hvHemiSpheric, true).ok());
  EXPECT_EQ(*grid->Calculation(hv::hvIntensity | hv::hvHemiSpheric), true);
  // Each bit of a combined code brings its own companions.
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance | hv::hvHemiCylindric, true).ok());
  EXPECT_TRUE(grid->Observer().ok());
  EXPECT_TRUE(grid->RoadSurface().ok());
  ASSERT_TRUE(grid->Directions().ok());
  // hvHemiCylindric creates the list of directions with one entry already in it, so there is a
  // direction to index straight away.
  EXPECT_EQ((*grid->Directions())->Count(), 1);
  EXPECT_EQ(grid->CountDirections_(), 1);
  EXPECT_TRUE(grid->DirectionsMustExist_());
  // ResetCalculation clears all codes at once and must drop the observer, road surface and
  // directions just as clearing each code would.
  ASSERT_TRUE(grid->ResetCalculation().ok());
  EXPECT_EQ(grid->Calculation_(), 0);
  EXPECT_EQ(grid->Observer().status(), Code::ObserverNotDefined);
  EXPECT_EQ(grid->RoadSurface().status(), Code::RoadSurfaceNotDefined);
  EXPECT_EQ(grid->Directions().status(), Code::DirectionsNotDefined);
  EXPECT_EQ(grid->CountDirections_(), 0);
}

TEST_F(GridResults, IleStandsAloneOnRectangularGrids) {
  auto linear = Grid::Create();
  ASSERT_TRUE(linear->Type(hv::hvLinearGrid).ok());
  // hvILE is refused on a linear grid even when no other code is set.
  EXPECT_EQ(linear->Calculation(hv::hvILE, true), Code::NotApplicable);
  auto grid = Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  // The exclusion works both ways: hvILE is refused while hvIlluminance is set, and hvIlluminance
  // while hvILE is set. Changing from one to the other means clearing the first before setting the
  // second.
  EXPECT_EQ(grid->Calculation(hv::hvILE, true), Code::NotApplicable);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, false).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvILE, true).ok());
  EXPECT_EQ(grid->Calculation(hv::hvIlluminance, true), Code::NotApplicable);
  EXPECT_EQ(grid->Calculation(hv::hvIlluminance | hv::hvILE, true), Code::NotApplicable);
  // The refused calls must leave the codes as they were; a partly applied combination would show
  // up here as an extra bit.
  EXPECT_EQ(grid->Calculation_(), hv::hvILE);
}

TEST_F(GridResults, AccumulationAndReadBack) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance | hv::hvRadialIlluminance, true).ok());
  // A point can be given by one running index, with iy left at -1, or by the pair ix, iy. On this
  // 2 x 2 grid the pair (1, 1) is running index 1 * 2 + 1 = 3, so 10 and 5 land on the same point
  // and both forms read 15.
  ASSERT_TRUE(grid->IncreaseResult_(10, hv::hvIlluminance, 1, 3).ok());
  ASSERT_TRUE(grid->IncreaseResult_(5, hv::hvIlluminance, 1, 1, 1).ok());
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 1, 3), 15.0f);
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 1, 1, 1), 15.0f);
  // The same point in configuration 0 stays at zero, because each configuration has its own slot.
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 0, 3), 0.0f);
  // The last argument picks the camera for a radial code. The point is given by running index 2,
  // so iy must be passed as -1 to reach that argument.
  ASSERT_TRUE(grid->IncreaseResult_(2.5f, hv::hvRadialIlluminance, 0, 2, -1, 0).ok());
  EXPECT_EQ(*grid->Value(hv::hvRadialIlluminance, 0, 2, -1, 0), 2.5f);

  // Each row breaks one index rule. A plain code takes no extension index, while a radial code
  // needs one below the camera count. With iy = -1 the index ix runs over all 4 points, so 4 is
  // out; with iy = 0 it runs over the 2 columns, so ix = 2 is out although running index 2 exists.
  struct Case {
    std::int32_t code, configuration, ix, iy, ext;
  } refused[] = {
      {hv::hvIlluminance, 0, 0, -1, 0},          // an extension index on a plain code
      {hv::hvRadialIlluminance, 0, 0, -1, 1},    // only one camera
      {hv::hvRadialIlluminance, 0, 0, -1, -1},
      {hv::hvIlluminance, 2, 0, -1, -1},         // only two configurations
      {hv::hvIlluminance, -1, 0, -1, -1},
      {hv::hvIlluminance, 0, 4, -1, -1},
      {hv::hvIlluminance, 0, 2, 0, -1},
      {hv::hvHemiCylindric, 0, 0, -1, 0},        // no directions
  };
  for (const Case& c : refused)
    EXPECT_EQ(grid->IncreaseResult_(1, c.code, c.configuration, c.ix, c.iy, c.ext),
              Code::IndexOutOfLimit) << c.code << " " << c.configuration << " " << c.ix;
  // Codes the grid does not compute can be written but not read.
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvIntensity, 0, 0).ok());
  // Reading checks the grid's codes while writing does not, so a caller that only writes gets no
  // sign that the code is not among the calculated ones.
  EXPECT_EQ(grid->Value(hv::hvIntensity, 0, 0).status(), Code::DataNotComputed);
  EXPECT_TRUE(grid->IncreaseResult_(1, 3, 0, 0).ok());  // no single field: nothing
  // A combined code passes the read check when all its bits are set. It is answered with 0 and no
  // error; point 0 of configuration 0 has received nothing up to here.
  EXPECT_EQ(*grid->Value(hv::hvIlluminance | hv::hvRadialIlluminance, 0, 0), 0.0f);
  EXPECT_EQ(grid->Value(hv::hvIlluminance, 0).status(), Code::IndexOutOfLimit);  // no point given

  // Disabling blocks reading but does not discard anything: the radial 2.5 written above is still
  // there after the grid is enabled again.
  ASSERT_TRUE(grid->Enabled(false).ok());
  EXPECT_EQ(grid->Value(hv::hvIlluminance, 1, 3).status(), Code::ObjectDisabled);
  ASSERT_TRUE(grid->Enabled(true).ok());

  // ResetResult_ zeroes one configuration only. Configuration 1 loses its 15 while configuration 0
  // keeps its radial value.
  ASSERT_TRUE(grid->ResetResult_(1).ok());
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 1, 3), 0.0f);
  EXPECT_EQ(*grid->Value(hv::hvRadialIlluminance, 0, 2, -1, 0), 2.5f);
  EXPECT_EQ(grid->ResetResult_(2), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvIlluminance, 0, 0, -1, -1), Code::S_OK);
  EXPECT_EQ(Grid::Create()->IncreaseResult_(1, hv::hvIlluminance, 0, 0), Code::GridTypeUndefined);
}

TEST_F(GridResults, IleReadsTheIlluminanceAndTheValueBelow) {
  ASSERT_TRUE(project->AddConfiguration());
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(grid->CountX(1).ok());
  ASSERT_TRUE(grid->CountY(1).ok());
  // Without the hvILE code there is no place for a value below, so even point 0 of a one-point
  // grid is refused.
  EXPECT_EQ(grid->IncreaseBelow_(1, 0), Code::IndexOutOfLimit);  // not an ILE grid
  ASSERT_TRUE(grid->Calculation(hv::hvILE, true).ok());
  // Values added under hvIlluminance and under hvILE are both part of the hvILE reading, 10 + 5 =
  // 15, although hvIlluminance itself is not set on this grid.
  ASSERT_TRUE(grid->IncreaseResult_(10, hv::hvIlluminance, 0, 0).ok());
  ASSERT_TRUE(grid->IncreaseResult_(5, hv::hvILE, 0, 0).ok());
  EXPECT_EQ(*grid->Value(hv::hvILE, 0, 0), 15.0f);
  // The value below accumulates like a result, 3 + 4 = 7, but takes only a point index and no
  // configuration. This grid has one point, so index 1 is refused for writing and reading.
  ASSERT_TRUE(grid->IncreaseBelow_(3, 0).ok());
  ASSERT_TRUE(grid->IncreaseBelow_(4, 0).ok());
  EXPECT_EQ(grid->IncreaseBelow_(1, 1), Code::IndexOutOfLimit);
  EXPECT_EQ(*grid->ValueBelow(0), 7.0f);
  EXPECT_EQ(grid->ValueBelow(1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->ValueBelow(-1).status(), Code::IndexOutOfLimit);
  // Resetting configuration 0 has to clear the value below as well, or a second run would add to
  // the sum of the first.
  ASSERT_TRUE(grid->ResetResult_(0).ok());
  EXPECT_EQ(*grid->ValueBelow(0), 0.0f);
}

TEST_F(GridResults, SlotsFollowConfigurationsCamerasAndPositions) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  auto grid = hvtest::AddGrid(*project, hv::hvFreeGrid);
  // An index of -1 appends the position; an index of 0, used further down, inserts it in front.
  ASSERT_TRUE(grid->AddPosition(-1, 0, 0, 0).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 1, 0, 0).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance | hv::hvRadialIlluminance, true).ok());
  // Two slots, one radial value each, on every position.
  ASSERT_TRUE(grid->IncreaseResult_(7, hv::hvRadialIlluminance, 1, 1, -1, 0).ok());
  ASSERT_TRUE(grid->IncreaseResult_(3, hv::hvIlluminance, 1, 1).ok());
  ASSERT_TRUE(grid->IncreaseResult_(2, hv::hvIlluminance, 0, 1).ok());
  // A position inserted in front gets zeroed slots; the others keep theirs.
  ASSERT_TRUE(grid->AddPosition(0, -1, 0, 0).ok());
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 1, 0), 0.0f);
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 1, 2), 3.0f);
  EXPECT_EQ(*grid->Value(hv::hvRadialIlluminance, 1, 2, -1, 0), 7.0f);
  ASSERT_TRUE(grid->IncreaseResult_(1, hv::hvIlluminance, 1, 0).ok());
  // A second camera; then the first one goes: its values go with it.
  ASSERT_TRUE(project->cameras->Add().ok());
  // The camera added after the slots were made widens them, so camera index 1 can be written at
  // once without adding results again.
  ASSERT_TRUE(grid->IncreaseResult_(9, hv::hvRadialIlluminance, 1, 2, -1, 1).ok());
  ASSERT_TRUE(project->cameras->Remove(0).ok());
  // The 7 belonged to camera 0 and is gone; the 9 written for camera 1 is now found at camera
  // index 0, and index 1 no longer exists.
  EXPECT_EQ(*grid->Value(hv::hvRadialIlluminance, 1, 2, -1, 0), 9.0f);
  EXPECT_EQ(grid->Value(hv::hvRadialIlluminance, 1, 2, -1, 1).status(), Code::IndexOutOfLimit);
  // Configuration 0 goes: configuration 1 moves down.
  ASSERT_TRUE(project->configurations->Remove(0).ok());
  // The 2 stored for the removed configuration disappears, and the 3 of the next one is read at
  // index 0.
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 0, 2), 3.0f);
  EXPECT_EQ(grid->Value(hv::hvIlluminance, 1, 2).status(), Code::IndexOutOfLimit);
  // One configuration, one camera and no direction are left, so these are the first indices out of
  // range for each kind of removal.
  EXPECT_EQ(grid->RemoveResult_(1), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->RemoveRadial_(1), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->RemoveDirection_(0), Code::IndexOutOfLimit);
  // Removing a position takes its slots with it.
  ASSERT_TRUE(grid->RemovePosition(0).ok());
  EXPECT_EQ(*grid->Value(hv::hvIlluminance, 0, 1), 3.0f);
  // Every slot goes, then three come back, each with the project's camera.
  ASSERT_TRUE(grid->RemoveResults_().ok());
  // Slots are separate from the project's list: its one configuration still exists, yet nothing
  // can be written until AddResults_ makes slots again.
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvIlluminance, 0, 0), Code::IndexOutOfLimit);
  ASSERT_TRUE(grid->AddResults_(3).ok());
  // Index 2 is valid here although the project has a single configuration, because AddResults_
  // makes the number it is given. The camera index works because each new slot already has room
  // for the radial values.
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 2, 0, -1, 0).ok());
  EXPECT_EQ(grid->AddResults_(-1), Code::E_INVALIDARG);
}

TEST_F(GridResults, ValuesArrays) {
  auto grid = Filled(3, 2, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 0).ok());
  auto values = grid->Values(hvGlobalSystem, hv::hvIlluminance, 0);
  ASSERT_TRUE(values.ok());
  // The array has four rows, x, y, z and the value, and one column for each point.
  ASSERT_EQ(values->counts, (std::vector<std::int32_t>{4, 6}));
  // Point 4 of a 3 x 2 grid is column 1 of row 1. From the start point (10, 20) with a spacing of
  // 1 that gives x = 11, y = 21, and the fifth value, 5.
  EXPECT_EQ(values->at(0, 4), 11.0f);
  EXPECT_EQ(values->at(1, 4), 21.0f);
  EXPECT_EQ(values->at(2, 4), 0.0f);
  EXPECT_EQ(values->at(3, 4), 5.0f);
  auto local = grid->Values(hvLocalSystem, hv::hvIlluminance, 0);
  // In local coordinates the start point is the origin, so point 5 sits at its column and row, (2,
  // 1).
  EXPECT_EQ(local->at(0, 5), 2.0f);
  EXPECT_EQ(local->at(1, 5), 1.0f);
  // One row (longitudinal) and one column (transversal).
  auto row = grid->Values2(hvGlobalSystem, hv::hvIlluminance, hv::hvLongitudinal, 1, 0);
  ASSERT_TRUE(row.ok());
  ASSERT_EQ(row->counts, (std::vector<std::int32_t>{4, 3}));
  EXPECT_EQ(row->at(3, 0), 4.0f);
  EXPECT_EQ(row->at(3, 2), 6.0f);
  EXPECT_EQ(row->at(1, 2), 21.0f);
  // Column 2 holds points 2 and 5 with the values 3 and 6. The second entry is therefore 6, at
  // local x = 2.
  auto column = grid->Values2(hvLocalSystem, hv::hvIlluminance, hv::hvTransversal, 2, 0);
  ASSERT_EQ(column->counts, (std::vector<std::int32_t>{4, 2}));
  EXPECT_EQ(column->at(3, 1), 6.0f);
  EXPECT_EQ(column->at(0, 1), 2.0f);
  // The limit depends on the direction: 2 rows make index 2 invalid lengthwise, while 3 columns
  // make it valid crosswise and 3 the first refused.
  EXPECT_EQ(grid->Values2(hvGlobalSystem, hv::hvIlluminance, hv::hvLongitudinal, 2, 0).status(),
            Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Values2(hvGlobalSystem, hv::hvIlluminance, hv::hvTransversal, 3, 0).status(),
            Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Values(hvGlobalSystem, hv::hvIlluminance, 1).status(), Code::IndexOutOfLimit);
  // The trailing 0 is an extension index, which a plain code does not take, so it is refused here
  // as in Value.
  EXPECT_EQ(grid->Values(hvGlobalSystem, hv::hvIlluminance, 0, 0).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Values(hvGlobalSystem, hv::hvLuminance, 0).status(), Code::DataNotComputed);
}

TEST_F(GridResults, SummariesOfAThreeByThreeGrid) {
  auto grid = Filled(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  struct Case {
    std::int32_t code;
    float expected;
  } cases[] = {
      {hv::hvMin, 1},         {hv::hvMax, 9},          {hv::hvAAve, 5},
      {hv::hvWAve, 5},        {hv::hvMinOnMax, 100.0f / 9}, {hv::hvMinOnAAve, 20},
      {hv::hvMinOnWAve, 20},  {0, 0},                  {8, 0},
  };
  // Ratios are percentages: minimum on maximum is 100 * 1 / 9 and minimum on average 100 * 1 / 5 =
  // 20. The codes 0 and 8 are not refused; they succeed with 0, so a wrong summary code is not
  // reported as an error.
  for (const Case& c : cases)
    EXPECT_NEAR(*grid->Summary(hv::hvIlluminance, c.code, 0), c.expected, 1e-4) << c.code;
  // Longitudinal: row 1 = 4, 5, 6; transversal: column 2 = 3, 6, 9.
  EXPECT_EQ(*grid->Summary2(hv::hvIlluminance, hv::hvMin, hv::hvLongitudinal, 1, 0), 4.0f);
  EXPECT_EQ(*grid->Summary2(hv::hvIlluminance, hv::hvMax, hv::hvLongitudinal, 1, 0), 6.0f);
  EXPECT_NEAR(*grid->Summary2(hv::hvIlluminance, hv::hvMinOnMax, hv::hvLongitudinal, 1, 0),
              400.0f / 6, 1e-4);
  // The average of 3, 6 and 9 is 6, and the minimum on it is 100 * 3 / 6 = 50.
  EXPECT_EQ(*grid->Summary2(hv::hvIlluminance, hv::hvAAve, hv::hvTransversal, 2, 0), 6.0f);
  EXPECT_NEAR(*grid->Summary2(hv::hvIlluminance, hv::hvMinOnAAve, hv::hvTransversal, 2, 0), 50.0f,
              1e-4);
  // A single row or column has no weighted average, even though the whole grid accepts the same
  // code.
  EXPECT_EQ(grid->Summary2(hv::hvIlluminance, hv::hvWAve, hv::hvTransversal, 2, 0).status(),
            Code::NotApplicable);
  EXPECT_EQ(grid->Summary2(hv::hvIlluminance, hv::hvMin, hv::hvTransversal, 3, 0).status(),
            Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Summary(hv::hvLuminance, hv::hvMin, 0).status(), Code::DataNotComputed);
}

TEST_F(GridResults, WeightedAverages) {
  // Weights 1 at the ends and 2 inside along an axis of three points or more;
  // the sums below were worked out by hand.
  struct Case {
    hv::hvGridType type;
    std::int32_t cx, cy;
    std::vector<float> values;
    float expected;
  } cases[] = {
      {hv::hvLinearGrid, 2, 1, {4, 6}, 5.0f},
      {hv::hvLinearGrid, 4, 1, {1, 2, 3, 10}, 21.0f / 6},  // (1 + 4 + 6 + 10) / 6
      {hv::hvRectangularGrid, 4, 3, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}, 11.5f},
      {hv::hvRectangularGrid, 2, 3, {0, 1, 10, 11, 20, 21}, 10.5f},
      {hv::hvRectangularGrid, 3, 2, {1, 2, 3, 4, 5, 6}, 3.5f},  // (1+4+3+4+10+6) / 8
      {hv::hvRectangularGrid, 2, 2, {1, 2, 3, 6}, 3.0f},
  };
  // A weight on a rectangular grid is the product of the two axis weights. For 4 x 3, the weights
  // 1, 2, 2, 1 reduce the rows to 1.5, 11.5 and 21.5, and 1, 2, 1 then give (1.5 + 23 + 21.5) / 4
  // = 11.5. An axis of two points has equal weights, so 2 x 2 is the plain average 12 / 4 = 3.
  for (const Case& c : cases) {
    auto grid = Filled(c.cx, c.cy, c.values, c.type);
    EXPECT_NEAR(*grid->Summary(hv::hvIlluminance, hv::hvWAve, 0), c.expected, 1e-5)
        << c.cx << "x" << c.cy;
  }
  // The weights are not defined for a polar grid, so only the plain average, 10 / 4 = 2.5, is
  // available.
  auto polar = Filled(2, 2, {1, 2, 3, 4}, hv::hvPolarGrid);
  EXPECT_EQ(polar->Summary(hv::hvIlluminance, hv::hvWAve, 0).status(), Code::NotApplicable);
  EXPECT_EQ(*polar->Summary(hv::hvIlluminance, hv::hvAAve, 0), 2.5f);
}

TEST_F(GridResults, MasksKeepPointsOutOfTheSummaries) {
  auto grid = Filled(3, 1, {2, 8, 5}, hv::hvLinearGrid);
  // The first point (at x = 0) lies in a mask.
  project->inMask = [](float x, float, float) { return x < 0.5f; };
  // With 2 masked, only 8 and 5 count: the minimum is 5 and the average 13 / 2 = 6.5.
  EXPECT_EQ(*grid->Summary(hv::hvIlluminance, hv::hvMin, 0), 5.0f);
  EXPECT_NEAR(*grid->Summary(hv::hvIlluminance, hv::hvAAve, 0), 6.5f, 1e-6);
  // A single masked point is enough to refuse the weighted average and the ratio built on it,
  // since the weights go by place in the full grid.
  EXPECT_EQ(grid->Summary(hv::hvIlluminance, hv::hvWAve, 0).status(), Code::NotApplicable);
  EXPECT_EQ(grid->Summary(hv::hvIlluminance, hv::hvMinOnWAve, 0).status(), Code::NotApplicable);
  // The project still reports the mask; the grid just stops asking. All points count again, and
  // the weighted average is (2 + 2 * 8 + 5) / 4 = 23 / 4.
  ASSERT_TRUE(grid->MasksON(false).ok());
  EXPECT_EQ(*grid->Summary(hv::hvIlluminance, hv::hvMin, 0), 2.0f);
  EXPECT_NEAR(*grid->Summary(hv::hvIlluminance, hv::hvWAve, 0), 23.0f / 4, 1e-6);
  // Every point masked: the minimum is 0.
  ASSERT_TRUE(grid->MasksON(true).ok());
  project->inMask = [](float, float, float) { return true; };
  EXPECT_EQ(*grid->Summary(hv::hvIlluminance, hv::hvMin, 0), 0.0f);
  // With no point left the average has nothing to divide by, and the ratio must come out as 0 and
  // not as an invalid number.
  EXPECT_EQ(*grid->Summary(hv::hvIlluminance, hv::hvMinOnAAve, 0), 0.0f);
}

TEST_F(GridResults, AllZerosAndNoPoints) {
  // Maximum and average are both 0 here, so each ratio would be 0 / 0; the summary answers 0
  // instead.
  auto zeros = Filled(2, 2, {0, 0, 0, 0});
  EXPECT_EQ(*zeros->Summary(hv::hvIlluminance, hv::hvMinOnMax, 0), 0.0f);
  EXPECT_EQ(*zeros->Summary(hv::hvIlluminance, hv::hvMinOnWAve, 0), 0.0f);
  // A grid with no points is valid: summaries succeed with 0, and the search for a maximum must
  // not give back its starting value.
  auto empty = Filled(0, 0, {});
  EXPECT_EQ(*empty->Summary(hv::hvIlluminance, hv::hvMax, 0), 0.0f);
  EXPECT_EQ(*empty->Summary(hv::hvIlluminance, hv::hvWAve, 0), 0.0f);
}

TEST_F(GridResults, LevelSets) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  ASSERT_TRUE(project->cameras->Add().ok());
  auto grid = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance | hv::hvRadialIlluminance, true).ok());

  // A missing set is not an error: the getter succeeds with an empty value.
  EXPECT_TRUE(grid->Levels(hv::hvIlluminance, 0)->IsEmpty());
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  // Levels are sorted as they are stored, so callers may pass them in whatever order they have.
  // They only affect how results are shown, which is why Recalculate stays down.
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 0, -1, Levels({30, 10, 20})).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_FALSE(grid->Recalculate());
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0)->Get<FloatArray>().values,
            (std::vector<float>{10, 20, 30}));
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 1, -1, Levels({5})).ok());
  ASSERT_TRUE(grid->Levels(hv::hvRadialIlluminance, 1, 0, Levels({1})).ok());
  ASSERT_TRUE(grid->Levels(hv::hvRadialIlluminance, 1, 1, Levels({2, 3})).ok());
  // Replacing keeps one set per key.
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 1, -1, Levels({6, 4})).ok());
  // The key is code, configuration and extension index. Left are illuminance for configurations 0
  // and 1, and radial illuminance for cameras 0 and 1 of configuration 1; setting {6, 4} replaced
  // {5} and added no entry.
  EXPECT_EQ(grid->LevelSets_().size(), 4u);

  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0, -1, Variant(1.0f)), Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0, -1, Variant(FloatArray::TwoDimensions(2, 2))),
            Code::E_INVALIDARG);
  // Reading levels follows the index rules of Value: two configurations, two cameras, and no
  // extension index on a plain code.
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 2).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Levels(hv::hvRadialIlluminance, 0, 2).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0, 0).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->Levels(hv::hvLuminance, 0).status(), Code::DataNotComputed);

  // Configuration 0 goes: its set goes, configuration 1's now sits at 0.
  ASSERT_TRUE(project->configurations->Remove(0).ok());
  EXPECT_EQ(grid->Levels(hv::hvIlluminance, 0)->Get<FloatArray>().values,
            (std::vector<float>{4, 6}));
  // Camera 0 goes: camera 1's set follows it down.
  ASSERT_TRUE(project->cameras->Remove(0).ok());
  EXPECT_EQ(grid->Levels(hv::hvRadialIlluminance, 0, 0)->Get<FloatArray>().values,
            (std::vector<float>{2, 3}));
  // Three sets remained after the configuration went, and the one for camera 0 has now gone too.
  // Left are illuminance {4, 6} and radial {2, 3}, both at configuration 0.
  EXPECT_EQ(grid->LevelSets_().size(), 2u);

  // An empty value removes the set.
  ASSERT_TRUE(grid->Levels(hv::hvIlluminance, 0, -1, Variant()).ok());
  EXPECT_TRUE(grid->Levels(hv::hvIlluminance, 0)->IsEmpty());
  // Clearing a code drops its sets.
  ASSERT_TRUE(grid->Calculation(hv::hvRadialIlluminance, false).ok());
  EXPECT_TRUE(grid->LevelSets_().empty());
}

TEST_F(GridResults, RefreshLevelsRules) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  auto g = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  ASSERT_TRUE(g->Calculation(hv::hvIlluminance | hv::hvRadialIlluminance | hv::hvHemiCylindric, true).ok());
  // RefreshLevels_ removes sets, so the same four are rebuilt before each case and every count
  // starts from four: illuminance for 0 and 1, radial for configuration 1, hemicylindric for
  // configuration 0.
  auto reset = [&] {
    ASSERT_TRUE(g->ClearLevels().ok());
    ASSERT_TRUE(g->Levels(hv::hvIlluminance, 0, -1, Levels({1})).ok());
    ASSERT_TRUE(g->Levels(hv::hvIlluminance, 1, -1, Levels({1})).ok());
    ASSERT_TRUE(g->Levels(hv::hvRadialIlluminance, 1, 0, Levels({1})).ok());
    ASSERT_TRUE(g->Levels(hv::hvHemiCylindric, 0, 0, Levels({1})).ok());
  };
  // With code -1 the configuration decides: 1 drops its two sets, and -1 with no extension index
  // drops all. With a code given the configuration plays no part: hvIlluminance with 5 drops both
  // its sets, and radial with 0 drops the one stored for 1. An extension index no set has, a code
  // no set has, or an extension index without a code removes nothing.
  struct Case {
    std::int32_t code, configuration, ext;
    std::size_t left;
  } cases[] = {
      {-1, -1, -1, 0}, {-1, 1, -1, 2}, {hv::hvIlluminance, 5, -1, 2},
      {hv::hvRadialIlluminance, 0, 0, 3}, {hv::hvHemiCylindric, 0, 0, 3},
      {hv::hvHemiCylindric, 0, -2, 4}, {hv::hvIntensity, 0, 0, 4}, {-1, -1, 0, 4},
  };
  for (const Case& c : cases) {
    reset();
    ASSERT_TRUE(g->RefreshLevels_(c.code, c.configuration, c.ext).ok());
    EXPECT_EQ(g->LevelSets_().size(), c.left) << c.code << " " << c.configuration << " " << c.ext;
  }
}

TEST_F(GridResults, MaintenanceFactor) {
  EXPECT_EQ(Grid::Create()->MF().status(), Code::GridTypeUndefined);
  auto grid = Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_EQ(*grid->MF(), 1.0f);
  // The factor is a fraction, so values above 1 or below 0 are refused.
  EXPECT_EQ(grid->MF(1.5f), Code::E_INVALIDARG);
  EXPECT_EQ(grid->MF(-0.1f), Code::E_INVALIDARG);
  grid->ResetChanged(false);
  ASSERT_TRUE(grid->MF(0.8f).ok());
  EXPECT_EQ(*grid->MF(), 0.8f);
  EXPECT_TRUE(grid->Changed());
  // Unlike levels, the factor enters the computed values, so changing it asks for a new
  // calculation as well.
  EXPECT_TRUE(grid->Recalculate());
}

}  // namespace
