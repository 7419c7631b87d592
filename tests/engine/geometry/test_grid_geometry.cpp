// Grid geometry: property rules, point generation, addressing, free positions,
// moves and turns, projection, limits and validation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::Grid;
using hv::hvGlobalSystem;
using hv::hvLocalSystem;

namespace {

// Degrees are the working unit for the whole suite, so literals such as 30 or 90 can be read
// directly; a test that needs radians switches the unit itself.
class GridGeometry : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }

  // Uses EXPECT rather than ASSERT because gtest's fatal assertions return void and do not compile
  // in a function that returns a value. A failed Type call is therefore reported, but the test
  // goes on with the grid.
  static std::shared_ptr<Grid> Make(hv::hvGridType type) {
    auto grid = Grid::Create();
    EXPECT_TRUE(grid->Type(type).ok());
    return grid;
  }
  // With the default iy of -1, ix is a flat index into the point list; with iy of 0 or more, the
  // pair means column and row.
  static hv::Vec3f At(const Grid& grid, std::int32_t ix, std::int32_t iy = -1,
                      hv::hvReferenceSystem reference = hvGlobalSystem) {
    // The preset -99 keeps a read that failed without writing from passing as a point at the
    // origin.
    hv::Vec3f p{-99, -99, -99};
    EXPECT_TRUE(grid.GetPosition(reference, ix, iy, p.x, p.y, p.z).ok());
    return p;
  }
};

// The do/while wrapper makes the three checks one statement, so the macro can be the body of a for
// loop without braces. The argument p is evaluated three times, so a call to At passed here runs
// three times. A tolerance of 0 demands exact equality.
#define EXPECT_POINT_NEAR(p, ex, ey, ez, tol) \
  do {                                        \
    EXPECT_NEAR((p).x, ex, tol);              \
    EXPECT_NEAR((p).y, ey, tol);              \
    EXPECT_NEAR((p).z, ez, tol);              \
  } while (0)

// Until a type is set, the typed properties answer GridTypeUndefined, yet Validate succeeds: an
// undefined grid counts as having nothing to check.
TEST_F(GridGeometry, NewGridIsUndefinedAndInert) {
  auto grid = Grid::Create();
  EXPECT_EQ(grid->Type(), hv::hvUndefinedGrid);
  EXPECT_EQ(grid->StartPoint().status(), Code::GridTypeUndefined);
  EXPECT_EQ(grid->CountX().status(), Code::GridTypeUndefined);
  EXPECT_EQ(grid->Orientation().status(), Code::GridTypeUndefined);
  EXPECT_EQ(grid->Facet().status(), Code::GridTypeUndefined);
  EXPECT_EQ(grid->StartPoint().status().source(), "Grid.Grid.1");
  EXPECT_TRUE(grid->Validate().ok());
  // Limit wraps an optional in a result. No limit is a success with an empty optional, not an
  // error, which is why later tests dereference twice.
  auto limit = grid->Limit(hv::xMin);
  ASSERT_TRUE(limit.ok());
  EXPECT_FALSE(limit->has_value());
  EXPECT_TRUE(grid->Enabled());
  EXPECT_TRUE(grid->MasksON());
  EXPECT_EQ(grid->ID(), -1);
  EXPECT_EQ(grid->ScaleOfLabel(), 1.0f);
  EXPECT_FALSE(grid->Changed());
}

TEST_F(GridGeometry, TypeChangeDropsPointsAndZeroesCountsAndSpacings) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->SpaceY(3).ok());
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  // Clears the flag raised by the setup, so that the Changed seen below comes from the change of
  // type.
  grid->ResetChanged(false);
  ASSERT_TRUE(grid->Type(hv::hvLinearGrid).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(grid->Recalculate());
  EXPECT_EQ(*grid->CountX(), 0);
  // A linear grid has one fixed row, so CountY reads 1 although CountX went back to 0 and there
  // are no points.
  EXPECT_EQ(*grid->CountY(), 1);
  EXPECT_EQ(*grid->SpaceX(), 0.0f);
  EXPECT_EQ(*grid->Count(), 0);
  EXPECT_EQ(*grid->Calculation(hv::hvIlluminance), true);  // codes are kept
  // Linear: no points yet, so a code alone does not validate.
  EXPECT_EQ(grid->Validate(), Code::NoPointsDefined);
  // Any value is stored; an unknown kind generates nothing.
  ASSERT_TRUE(grid->Type(static_cast<hv::hvGridType>(9)).ok());
  EXPECT_EQ(grid->Type(), 9);
  EXPECT_EQ(grid->CountX(3), Code::NotApplicable);
  // Even with counts of 3 by 3 passed in, generation for an unknown kind succeeds and leaves the
  // list empty.
  EXPECT_TRUE(grid->GeneratePoints_(true, 3, 3).ok());
  EXPECT_EQ(*grid->Count(), 0);
}

// The flat index is row x CountX + column, so index 4 is 1 x 3 + 1. Its place is 10 + 1 x 2 = 12
// and 20 + 1 x 5 = 25. Without a turn these small whole numbers are exact in float, so the test
// compares without a tolerance.
TEST_F(GridGeometry, RectangularPointsRowByRow) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 0).ok());
  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->SpaceY(5).ok());
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  EXPECT_EQ(*grid->Count(), 6);
  // Point 4 is column 1 of row 1, both flat and by two indexes.
  hv::Vec3f p = At(*grid, 4);
  EXPECT_EQ(p.x, 12.0f);
  EXPECT_EQ(p.y, 25.0f);
  EXPECT_EQ(p.z, 0.0f);
  hv::Vec3f q = At(*grid, 1, 1);
  EXPECT_EQ(q.x, 12.0f);
  EXPECT_EQ(q.y, 25.0f);
  const float expected[6][2] = {{10, 20}, {12, 20}, {14, 20}, {10, 25}, {12, 25}, {14, 25}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(*grid->x(hvGlobalSystem, i), expected[i][0]) << i;
    EXPECT_EQ(*grid->y(hvGlobalSystem, i), expected[i][1]) << i;
  }
  // Local coordinates are relative to the start point.
  hv::Vec3f l = At(*grid, 2, 1, hvLocalSystem);
  // Column 2 of row 1 is global (14, 25); less the start point (10, 20) that leaves (4, 5).
  EXPECT_EQ(l.x, 4.0f);
  EXPECT_EQ(l.y, 5.0f);
}

TEST_F(GridGeometry, AddressingRules) {
  auto grid = Make(hv::hvRectangularGrid);
  // The counts alone create the points. Spacing is left unset because this test looks at which
  // indexes are accepted, not at where the points lie.
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  float x, y, z;
  // A negative iy selects flat addressing, and -5 works as -1 does. With iy given, each index is
  // checked against its own count: {3, 0} is refused although 3 would be a valid flat index among
  // the six points.
  struct Case {
    std::int32_t ix, iy;
    Code code;
  } cases[] = {
      {5, -1, Code::S_OK},           {6, -1, Code::IndexOutOfLimit}, {-1, -1, Code::IndexOutOfLimit},
      {2, 1, Code::S_OK},            {3, 0, Code::IndexOutOfLimit},  {0, 2, Code::IndexOutOfLimit},
      {-1, 0, Code::IndexOutOfLimit}, {0, -5, Code::S_OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(grid->GetPosition(hvGlobalSystem, c.ix, c.iy, x, y, z), c.code) << c.ix << "," << c.iy;
  // Rows beyond the first do not exist on a linear grid.
  auto line = Make(hv::hvLinearGrid);
  ASSERT_TRUE(line->Count(4).ok());
  EXPECT_TRUE(line->GetPosition(hvGlobalSystem, 3, 0, x, y, z).ok());
  // A second row on a linear grid is a wrong use of the type, hence NotApplicable and not the
  // IndexOutOfLimit that a rectangular grid gives for a row too many.
  EXPECT_EQ(line->GetPosition(hvGlobalSystem, 0, 1, x, y, z), Code::NotApplicable);
  // Generated points cannot be placed by hand.
  EXPECT_EQ(grid->SetPosition(hvGlobalSystem, 0, -1, 1, 2, 3), Code::NotApplicable);
  // The extra float argument selects the setting overload of x, which is refused for generated
  // points just as SetPosition is.
  EXPECT_EQ(grid->x(hvGlobalSystem, 0, -1, 7.0f), Code::NotApplicable);
  // The point handed out has no parent, so it is not attached to the grid it was read from.
  auto point = grid->GetPoint(hvGlobalSystem, 1, 1);
  ASSERT_TRUE(point.ok());
  EXPECT_EQ((*point)->ParentObject(), nullptr);
}

TEST_F(GridGeometry, TurnedRectangularGridMatchesTheLocalSystem) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(5, -4, 2).ok());
  ASSERT_TRUE(grid->SpaceX(3).ok());
  ASSERT_TRUE(grid->SpaceY(2).ok());
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  ASSERT_TRUE(grid->SetRevolving(30, 10, 5).ok());
  // Worked out independently with the rotations Rz(30) Ry(10) Rx(5).
  const float expected[4][3] = {{5.0f, -4.0f, 2.0f},
                                {7.558606f, -2.522788f, 1.479055f},
                                {4.030019f, -2.259406f, 2.171663f},
                                {6.588625f, -0.782194f, 1.650719f}};
  // Point 1 is local (3, 0, 0): x = 5 + 3 cos30 cos10 = 7.5586 and z = 2 - 3 sin10 = 1.4791. A
  // positive slope therefore lowers the far end of the local x axis.
  for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(At(*grid, i), expected[i][0], expected[i][1], expected[i][2], 2e-5);
  // The points are exactly what the start point's own conversion gives.
  float o, s, b;
  // These are the angles in the form LocalToGlobal_ takes. The public GetRevolving further down
  // answers in the unit of the settings, here degrees.
  ASSERT_TRUE(grid->GetRevolving_(o, s, b).ok());
  float lx = 3, ly = 2, lz = 0;
  (*grid->StartPoint())->LocalToGlobal_(o, s, b, lx, ly, lz);
  hv::Vec3f p3 = At(*grid, 3);
  // Exact equality is intended: point generation and the start point's conversion have to do the
  // same float arithmetic. A formula that is equal on paper but rounds differently would fail
  // here. Index 3 is column 1 of row 1, hence the local (3, 2, 0) used above.
  EXPECT_EQ(p3.x, lx);
  EXPECT_EQ(p3.y, ly);
  EXPECT_EQ(p3.z, lz);
  // The facet's normal orientation answers the grid plane's normal.
  float a1, a2, a3;
  ASSERT_TRUE((*grid->Facet())->GetVector(a1, a2, a3).ok());
  // The normal is local (0, 0, 1) put through the same rotations; its z part is cos10 x cos5 =
  // 0.98106.
  EXPECT_NEAR(a1, 0.193389f, 1e-5);
  EXPECT_NEAR(a2, 0.011015f, 1e-5);
  EXPECT_NEAR(a3, 0.98106f, 1e-5);
  float ro, rs, rb;
  ASSERT_TRUE(grid->GetRevolving(ro, rs, rb).ok());
  EXPECT_NEAR(ro, 30, 1e-4);
  EXPECT_NEAR(rs, 10, 1e-4);
  EXPECT_NEAR(rb, 5, 1e-4);
}

TEST_F(GridGeometry, PositionsAnswersEveryPointAtOnce) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(1, 2, 0.5f).ok());
  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->SpaceY(3).ok());
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  // Row by row from the start point, x first; turned by 90 degrees about
  // it, local (x, y) lies at global (1 - y, 2 + x).
  const struct {
    float orientation;
    hv::hvReferenceSystem reference;
    float expected[6][3];
  } cases[] = {
      {0, hvGlobalSystem, {{1, 2, 0.5f}, {3, 2, 0.5f}, {5, 2, 0.5f}, {1, 5, 0.5f}, {3, 5, 0.5f}, {5, 5, 0.5f}}},
      {0, hvLocalSystem, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 3, 0}, {2, 3, 0}, {4, 3, 0}}},
      {90, hvGlobalSystem, {{1, 2, 0.5f}, {1, 4, 0.5f}, {1, 6, 0.5f}, {-2, 2, 0.5f}, {-2, 4, 0.5f}, {-2, 6, 0.5f}}},
      {90, hvLocalSystem, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 3, 0}, {2, 3, 0}, {4, 3, 0}}},
  };
  for (const auto& c : cases) {
    // The same grid is turned between cases. Local results must stay the same at 0 and 90 degrees,
    // while the global ones follow the turn: point 5, local (4, 3), goes to (1 - 3, 2 + 4) = (-2,
    // 6).
    ASSERT_TRUE(grid->Orientation(c.orientation).ok());
    const auto positions = grid->Positions(c.reference);
    ASSERT_TRUE(positions.ok());
    // The first dimension is the coordinate and the second the point, so at(k, i) reads coordinate
    // k of point i.
    ASSERT_EQ(positions->counts, (std::vector<std::int32_t>{3, 6}));
    for (std::int32_t i = 0; i < 6; ++i) {
      for (std::int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(positions->at(k, i), c.expected[i][k], 1e-5)
            << c.orientation << " " << c.reference << " point " << i << " coordinate " << k;
      // The very numbers one point at a time answers.
      const hv::Vec3f one = At(*grid, i, -1, c.reference);
      // Compared without tolerance, so the bulk answer may not round differently from GetPosition.
      EXPECT_EQ(positions->at(0, i), one.x);
      EXPECT_EQ(positions->at(1, i), one.y);
      EXPECT_EQ(positions->at(2, i), one.z);
    }
  }
  // Free positions in their list's order; an empty list answers no column.
  auto free = Make(hv::hvFreeGrid);
  ASSERT_TRUE(free->AddPosition(-1, 4, 5, 6).ok());
  ASSERT_TRUE(free->AddPosition(0, 7, 8, 9).ok());
  // The coordinate runs fastest in the flat values, giving x, y, z of one point after another. The
  // position inserted at index 0 comes out ahead of the one added earlier.
  EXPECT_EQ(free->Positions(hvGlobalSystem)->values, (std::vector<float>{7, 8, 9, 4, 5, 6}));
  ASSERT_TRUE(free->RemoveAllPosition().ok());
  // An empty list keeps the coordinate dimension at 3 and has 0 points.
  EXPECT_EQ(free->Positions(hvGlobalSystem)->counts, (std::vector<std::int32_t>{3, 0}));
  EXPECT_EQ(Grid::Create()->Positions(hvGlobalSystem).status(), Code::GridTypeUndefined);
}

// On a polar grid SpaceX is the step in radius, Offset the radius of the first point in a row, and
// SpaceY the angle between rows. Index 3 is column 1 of row 1: radius 3 + 1 x 1 = 4 at 90 degrees,
// which is local (0, 4).
TEST_F(GridGeometry, PolarPoints) {
  auto grid = Make(hv::hvPolarGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(1, 2, 3).ok());
  ASSERT_TRUE(grid->SpaceX(1).ok());
  ASSERT_TRUE(grid->Offset(3).ok());
  ASSERT_TRUE(grid->SpaceY(90).ok());
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  EXPECT_NEAR(*grid->SpaceY(), 90.0f, 1e-4);
  const float local[4][2] = {{3, 0}, {4, 0}, {0, 3}, {0, 4}};
  for (int i = 0; i < 4; ++i)
    EXPECT_POINT_NEAR(At(*grid, i, -1, hvLocalSystem), local[i][0], local[i][1], 0.0f, 1e-5);
  // Turned by 90 degrees about the start point (1, 2, 3).
  ASSERT_TRUE(grid->Orientation(90).ok());
  // Index 3, local (0, 4), turns to (1 - 4, 2 + 0) = (-3, 2); z stays at the start point's 3.
  const float global[4][2] = {{1, 5}, {1, 6}, {-2, 2}, {-3, 2}};
  for (int i = 0; i < 4; ++i)
    EXPECT_POINT_NEAR(At(*grid, i), global[i][0], global[i][1], 3.0f, 1e-5);
  EXPECT_EQ(grid->Offset(-1), Code::E_INVALIDARG);
  EXPECT_EQ(Make(hv::hvRectangularGrid)->Offset(1), Code::NotApplicable);
}

TEST_F(GridGeometry, PolarAngleLimits) {
  // In radians the angle spanned, (CountY - 1) x SpaceY, can be compared directly with a full turn
  // of about 6.28319.
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  auto grid = Make(hv::hvPolarGrid);
  ASSERT_TRUE(grid->CountX(1).ok());
  ASSERT_TRUE(grid->SpaceY(0.5f).ok());
  EXPECT_TRUE(grid->CountY(13).ok());  // (13 - 1) x 0.5 = 6
  // (14 - 1) x 0.5 = 6.5 is more than a full turn. The refused call leaves the stored count at 13.
  EXPECT_EQ(grid->CountY(14), Code::CountYInvalid);
  EXPECT_EQ(*grid->CountY(), 13);
  // A spacing that the count makes go round more than once is refused.
  EXPECT_EQ(grid->SpaceY(0.6f), Code::SpacingYInvalid);
  ASSERT_TRUE(grid->CountY(2).ok());
  // With two rows the span is the spacing itself. 6.28319 lies a few millionths above two pi and
  // is still accepted, while 6.2832 is not, so the check leaves a very small margin for rounding.
  EXPECT_TRUE(grid->SpaceY(6.28319f).ok());
  EXPECT_EQ(grid->SpaceY(6.2832f), Code::SpacingYInvalid);
  EXPECT_EQ(grid->SpaceY(-0.1f), Code::ValueMustBePositive);
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  EXPECT_TRUE(grid->SpaceY(360).ok());
  EXPECT_EQ(grid->SpaceY(361), Code::SpacingYInvalid);
}

// The setting limits the product of the counts: 10 x 10 = 100 is allowed, while 10 x 11 = 110 is
// refused whichever count is raised.
TEST_F(GridGeometry, MaxPointsLimitsTheCountsButNotCount) {
  ASSERT_TRUE(settings().MaxPoints(100).ok());
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE(grid->CountX(10).ok());
  EXPECT_TRUE(grid->CountY(10).ok());
  EXPECT_EQ(grid->CountY(11), Code::OutOfSettingLimit);
  EXPECT_EQ(grid->CountX(11), Code::OutOfSettingLimit);
  EXPECT_EQ(*grid->Count(), 100);
  EXPECT_EQ(grid->CountX(-1), Code::E_INVALIDARG);
  EXPECT_EQ(grid->CountY(-1), Code::E_INVALIDARG);
  auto line = Make(hv::hvLinearGrid);
  EXPECT_TRUE(line->Count(101).ok());
  // Refused although the grid already holds 101 columns through Count, so giving CountX the value
  // it already has does not get round the limit.
  EXPECT_EQ(line->CountX(101), Code::OutOfSettingLimit);
  EXPECT_EQ(*line->CountX(), 101);
  EXPECT_EQ(line->Count(-2), Code::E_INVALIDARG);
  // The single row of a linear grid can be read as CountY but not set, not even to 1.
  EXPECT_EQ(line->CountY(1), Code::NotApplicable);
}

TEST_F(GridGeometry, UnchangedValuesRaiseNoFlag) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->SpaceX(2).ok());
  // Changed and Recalculate are separate flags and are cleared separately; the last part of the
  // test relies on one being raised without the other.
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  EXPECT_TRUE(grid->CountX(3).ok());
  EXPECT_TRUE(grid->SpaceX(2.0f + 1.0e-7f).ok());
  // Orientation 0 and label scale 1 are what a new grid starts with, so setting them changes
  // nothing.
  EXPECT_TRUE(grid->Orientation(0.0f).ok());
  EXPECT_TRUE(grid->ScaleOfLabel(1.0f).ok());
  EXPECT_FALSE(grid->Changed());
  EXPECT_FALSE(grid->Recalculate());
  EXPECT_EQ(grid->SpaceX(-1), Code::ValueMustBePositive);
  EXPECT_EQ(grid->ScaleOfLabel(0), Code::E_INVALIDARG);
  ASSERT_TRUE(grid->SpaceX(2.5f).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(grid->Recalculate());
  // Description and colour mark the grid changed but leave the results current.
  grid->ResetChanged(false);
  grid->ResetRecalculate(false);
  ASSERT_TRUE(grid->Description(hv::T("row")).ok());
  ASSERT_TRUE(grid->Color(0xFF).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_FALSE(grid->Recalculate());
}

TEST_F(GridGeometry, FreePositions) {
  auto grid = Make(hv::hvFreeGrid);
  EXPECT_EQ(grid->AddPosition(0, 1, 1, 1), Code::IndexOutOfLimit);  // n = 0
  ASSERT_TRUE(grid->AddPosition(-1, 1, 2, 3).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 4, 5, 6).ok());
  // Index 0 inserts in front and -1 appends, so the order is now (7, 8, 9), (1, 2, 3), (4, 5, 6).
  ASSERT_TRUE(grid->AddPosition(0, 7, 8, 9).ok());
  // An index equal to the number of positions is refused too; appending goes through -1.
  EXPECT_EQ(grid->AddPosition(3, 0, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(grid->AddPosition(-2, 0, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(*grid->Count(), 3);
  EXPECT_EQ(grid->CountX().status(), Code::NotApplicable);
  EXPECT_EQ(grid->SpaceX(1), Code::NotApplicable);
  EXPECT_POINT_NEAR(At(*grid, 0, 0), 7, 8, 9, 0);
  EXPECT_POINT_NEAR(At(*grid, 1), 1, 2, 3, 0);
  EXPECT_POINT_NEAR(At(*grid, 2), 4, 5, 6, 0);
  float x, y, z;
  EXPECT_EQ(grid->GetPosition(hvGlobalSystem, 0, 1, x, y, z), Code::NotApplicable);
  // Reading accepts row 0 on a free grid, as shown above, but writing takes a flat index alone and
  // refuses any row given here with its own code.
  EXPECT_EQ(grid->SetPosition(hvGlobalSystem, 0, 0, 1, 1, 1), Code::GridIndexCount);
  EXPECT_EQ(grid->SetPosition(hvGlobalSystem, 3, -1, 1, 1, 1), Code::IndexOutOfLimit);

  grid->ResetChanged(false);
  // Setting one coordinate keeps the other two of that position.
  ASSERT_TRUE(grid->y(hvGlobalSystem, 1, -1, 20.0f).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_POINT_NEAR(At(*grid, 1), 1, 20, 3, 0);
  // Local coordinates go through the start point's system.
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(100, 0, 0).ok());
  // Local (1, 1, 1) is stored as global (101, 1, 1), the start point being at (100, 0, 0).
  ASSERT_TRUE(grid->SetPosition(hvLocalSystem, 2, -1, 1, 1, 1).ok());
  EXPECT_POINT_NEAR(At(*grid, 2), 101, 1, 1, 0);

  ASSERT_TRUE(grid->RemovePosition(0).ok());
  EXPECT_EQ(*grid->Count(), 2);
  // The later positions move up by one index. This one is still at its old global place although
  // the start point moved to x = 100 in the meantime.
  EXPECT_POINT_NEAR(At(*grid, 0), 1, 20, 3, 0);
  EXPECT_EQ(grid->RemovePosition(2), Code::IndexOutOfLimit);
  // Count grows the list with zeroed positions.
  ASSERT_TRUE(grid->Count(4).ok());
  EXPECT_POINT_NEAR(At(*grid, 3), 0, 0, 0, 0);
  ASSERT_TRUE(grid->RemoveAllPosition().ok());
  EXPECT_EQ(*grid->Count(), 0);
  // The missing calculation code is reported before the missing points, so the empty list shows up
  // once a code is set.
  EXPECT_EQ(grid->Validate(), Code::NoCalculationCode);
  ASSERT_TRUE(grid->Calculation(hv::hvIntensity, true).ok());
  EXPECT_EQ(grid->Validate(), Code::NoPointsDefined);

  // The list was emptied above, so the first position fits the limit of 1 and the second is
  // refused.
  ASSERT_TRUE(settings().MaxPoints(1).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 0, 0, 0).ok());
  EXPECT_EQ(grid->AddPosition(-1, 0, 0, 0), Code::OutOfSettingLimit);
  EXPECT_EQ(Make(hv::hvLinearGrid)->AddPosition(-1, 0, 0, 0), Code::NotApplicable);
  EXPECT_EQ(Grid::Create()->AddPosition(-1, 0, 0, 0), Code::GridTypeUndefined);
}

TEST_F(GridGeometry, MovesCarryTheObserverButNotFreePositions) {
  auto grid = Make(hv::hvFreeGrid);
  ASSERT_TRUE(grid->AddPosition(-1, 1, 2, 3).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  auto observer = *grid->Observer();
  grid->ResetChanged(false);
  ASSERT_TRUE(grid->Move(10, 0, 1).ok());
  EXPECT_POINT_NEAR((*grid->StartPoint())->Position(), 10, 0, 1, 0);
  // The observer starts at local (-60, 0, 1.5), so the move puts it at x = -60 + 10 = -50 and z =
  // 1.5 + 1 = 2.5.
  EXPECT_NEAR(observer->x(hvGlobalSystem), -50, 1e-5);
  EXPECT_NEAR(observer->z(hvGlobalSystem), 2.5, 1e-5);
  EXPECT_POINT_NEAR(At(*grid, 0), 1, 2, 3, 0);
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE((*grid->StartPoint())->Changed());
  EXPECT_TRUE(observer->Changed());
  // Below the tolerance nothing moves.
  grid->ResetChanged(false);
  ASSERT_TRUE(grid->Move(1e-8f, 0, 0).ok());
  EXPECT_FALSE(grid->Changed());
  // An absolute observer stays where it is.
  ASSERT_TRUE(observer->AbsolutePosition(true).ok());
  ASSERT_TRUE(grid->Move(5, 0, 0).ok());
  // The start point is now at x = 15; an observer still tied to it would be at -45.
  EXPECT_NEAR(observer->x(hvGlobalSystem), -50, 1e-5);
}

TEST_F(GridGeometry, MovingTheStartPointRegeneratesThePoints) {
  auto project = hvtest::FakeProject::Create();
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  ASSERT_TRUE(grid->SpaceX(1).ok());
  ASSERT_TRUE(grid->Count(3).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  project->ResetChanged(false);
  auto start = *grid->StartPoint();
  // The change is made on the child, not through the grid, so the grid has to learn of it to do
  // its part: point 2 goes to 2 + 2 x 1 = 4 and the observer to -60 + 2 = -58.
  ASSERT_TRUE(start->x(2.0f).ok());
  EXPECT_POINT_NEAR(At(*grid, 2), 4, 0, 0, 0);
  EXPECT_NEAR((*grid->Observer())->x(hvGlobalSystem), -58, 1e-5);
  // The point's Changed travels up to the project.
  EXPECT_TRUE(start->Changed());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(project->grids->Changed());
  EXPECT_TRUE(project->Changed());
}

TEST_F(GridGeometry, TurnsKeepTheObserverInTheLocalSystem) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(5, -4, 2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  auto observer = *grid->Observer();
  // Each turn has to carry the observer along from where the previous one left it. The result is
  // local (-60, 0, 1.5) put through the full rotation: z = 2 + 60 sin10 + 1.5 x 0.98106 = 13.8905.
  // Rounding can add up over the three steps, hence the wider tolerance.
  ASSERT_TRUE(grid->Orientation(30).ok());
  ASSERT_TRUE(grid->Slope(10).ok());
  ASSERT_TRUE(grid->Banking(5).ok());
  EXPECT_NEAR(observer->x(hvGlobalSystem), -45.88203f, 2e-4);
  EXPECT_NEAR(observer->y(hvGlobalSystem), -33.52771f, 2e-4);
  EXPECT_NEAR(observer->z(hvGlobalSystem), 13.89048f, 2e-4);
  // SetRevolving turns it to the same place as the single turns do.
  auto other = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*other->StartPoint())->SetPosition(5, -4, 2).ok());
  ASSERT_TRUE(other->Calculation(hv::hvLuminance, true).ok());
  ASSERT_TRUE(other->SetRevolving(30, 10, 5).ok());
  auto turned = *other->Observer();
  EXPECT_NEAR(turned->x(hvGlobalSystem), -45.88203f, 2e-4);
  EXPECT_NEAR(turned->y(hvGlobalSystem), -33.52771f, 2e-4);
  EXPECT_NEAR(turned->z(hvGlobalSystem), 13.89048f, 2e-4);
  EXPECT_NEAR(turned->x(hvLocalSystem), -60, 1e-4);
  EXPECT_NEAR(turned->y(hvLocalSystem), 0, 1e-4);
  EXPECT_NEAR(turned->z(hvLocalSystem), 1.5, 1e-4);
  // Back again.
  ASSERT_TRUE(other->SetRevolving(0, 0, 0).ok());
  EXPECT_NEAR(turned->x(hvGlobalSystem), -55, 1e-4);
  EXPECT_NEAR(turned->y(hvGlobalSystem), -4, 1e-4);
  EXPECT_NEAR(turned->z(hvGlobalSystem), 3.5, 1e-4);
  EXPECT_EQ(Make(hv::hvFreeGrid)->SetRevolving(1, 2, 3), Code::NotApplicable);
  EXPECT_EQ(Grid::Create()->SetRevolving(1, 2, 3), Code::GridTypeUndefined);
}

TEST_F(GridGeometry, ProjectionOntoTheGridPlane) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(0, 0, 1).ok());
  ASSERT_TRUE(grid->Slope(45).ok());
  // The plane falls by one unit per unit of x: z = 1 - x.
  float x = 2, y = 5, z = 99;
  // x and y are input and z is output: the 99 is replaced by the height of the plane at x = 2,
  // which is 1 - 2 = -1. The y value has no influence, as the plane is tilted along x alone.
  ASSERT_TRUE(grid->Projection_(x, y, z).ok());
  EXPECT_NEAR(z, -1.0f, 1e-5);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 5.0f);
  // A vertical plane leaves z as it was.
  ASSERT_TRUE(grid->Slope(90).ok());
  // No single height belongs to an (x, y) on a vertical plane, so the call succeeds and the
  // caller's own z must survive.
  z = 99;
  ASSERT_TRUE(grid->Projection_(x, y, z).ok());
  EXPECT_EQ(z, 99.0f);
  EXPECT_EQ(Grid::Create()->Projection_(x, y, z), Code::GridTypeUndefined);
}

TEST_F(GridGeometry, LimitsTakeTheStartPointTheObserverAndThePoints) {
  auto grid = Make(hv::hvRectangularGrid);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(10, 20, 1).ok());
  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->SpaceY(5).ok());
  ASSERT_TRUE(grid->CountX(3).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  // The outer dereference opens the result, the inner one the optional. The far column lies at 10
  // + 2 x 2 = 14 and the far row at 20 + 1 x 5 = 25.
  EXPECT_EQ(**grid->Limit(hv::xMax), 14.0f);
  EXPECT_EQ(**grid->Limit(hv::yMax), 25.0f);
  EXPECT_EQ(**grid->Limit(hv::zMin), 1.0f);
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  // Luminance brings in the observer, at x = 10 - 60 = -50 and z = 1 + 1.5 = 2.5, beyond the
  // points on both sides.
  EXPECT_EQ(**grid->Limit(hv::xMin), -50.0f);
  EXPECT_EQ(**grid->Limit(hv::zMax), 2.5f);
  // Limit2 sees the points only.
  EXPECT_EQ(**grid->Limit2(hvGlobalSystem, hv::xMin), 10.0f);
  EXPECT_EQ(**grid->Limit2(hvLocalSystem, hv::yMax), 5.0f);
  auto empty = Make(hv::hvFreeGrid);
  // With no points the search keeps its starting values, the largest float for a minimum and its
  // negative for a maximum. Unlike Limit on an undefined grid, the optional is filled, so a caller
  // must recognise these values.
  EXPECT_EQ(**empty->Limit2(hvGlobalSystem, hv::xMin), 3.4028235e38f);
  EXPECT_EQ(**empty->Limit2(hvGlobalSystem, hv::zMax), -3.4028235e38f);
}

// Every position counts, wherever it lies in the list, and of two zeros the
// first one met is the limit, as when the points are taken one by one.
TEST_F(GridGeometry, LimitsOfFreePositionsInAnyOrder) {
  // The lists have two to six positions with the extreme first, in the middle or last, so a search
  // that handles positions in groups must also get the leftovers right. The zero cases fix the
  // tie: in {3, 0, -0, 2} the second zero is not less than the first, so +0 stays.
  const struct {
    std::vector<hv::Vec3f> positions;
    std::int32_t type;
    float expected;
  } cases[] = {
      {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {-7, 0, 0}}, hv::xMin, -7},  // the last, after four
      {{{1, 0, 0}, {9, 0, 0}, {3, 0, 0}, {4, 0, 0}, {-7, 0, 0}}, hv::xMax, 9},
      {{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, hv::xMin, 1},
      {{{0, 3, 0}, {0, 1, 0}, {0, 2, 0}}, hv::yMin, 1},
      {{{0, 0, -2}, {0, 0, -8}}, hv::zMin, -8},
      {{{3, 0, 0}, {-0.0f, 0, 0}, {0.0f, 0, 0}, {2, 0, 0}}, hv::xMin, -0.0f},
      {{{3, 0, 0}, {0.0f, 0, 0}, {-0.0f, 0, 0}, {2, 0, 0}}, hv::xMin, 0.0f},
      {{{3, 0, 0}, {3, 0, 0}, {0.0f, 0, 0}, {3, 0, 0}, {3, 0, 0}, {-0.0f, 0, 0}}, hv::xMin, 0.0f},
      {{{3, 0, 0}, {3, 0, 0}, {-0.0f, 0, 0}, {3, 0, 0}, {3, 0, 0}, {0.0f, 0, 0}}, hv::xMin, -0.0f},
  };
  for (const auto& c : cases) {
    auto grid = Make(hv::hvFreeGrid);
    // The start point lies beyond every position.
    const float startX = c.type == hv::xMax ? -50.0f : 5.0f;
    ASSERT_TRUE((*grid->StartPoint())->SetPosition(startX, 5, 5).ok());
    for (const hv::Vec3f& p : c.positions) ASSERT_TRUE(grid->AddPosition(-1, p.x, p.y, p.z).ok());
    const float limit = **grid->Limit(c.type);
    EXPECT_EQ(limit, c.expected) << c.type;
    // Plus and minus zero compare equal, so the sign bit has to be checked separately.
    EXPECT_EQ(std::signbit(limit), std::signbit(c.expected)) << c.type;
  }
}

// Each step cures the fault last reported and expects the next one, so the sequence fixes the
// order of the checks as well as their codes.
TEST_F(GridGeometry, ValidateInOrder) {
  auto grid = Make(hv::hvRectangularGrid);
  EXPECT_EQ(grid->Validate(), Code::NoCalculationCode);
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_EQ(grid->Validate(), Code::NoPointsDefined);
  ASSERT_TRUE(grid->CountX(1).ok());
  EXPECT_EQ(grid->Validate(), Code::NoPointsDefined);  // CountY 0
  ASSERT_TRUE(grid->CountY(2).ok());
  EXPECT_EQ(grid->Validate(), Code::NoPointsDefined);  // two rows without spacing
  ASSERT_TRUE(grid->SpaceY(1).ok());
  // SpaceX is still 0, which is accepted because there is one column; spacing matters where a
  // count is above 1.
  EXPECT_TRUE(grid->Validate().ok());
  ASSERT_TRUE((*grid->Facet())->Code(hv::hvFreeOrientation).ok());
  // A vector of length 0.0005 counts as too short to give the facet a direction.
  ASSERT_TRUE((*grid->Facet())->SetVector(0, 0, 0.0005f).ok());
  EXPECT_EQ(grid->Validate(), Code::FacetOrientationUndefined);
  // The facet keeps its short vector from here on, yet it is no longer reported: its orientation
  // matters while illuminance is calculated.
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, false).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  EXPECT_EQ(grid->Validate(), Code::RoadMatrixNotDefined);  // the road surface's own check
  auto surface = *grid->RoadSurface();
  ASSERT_TRUE(surface->Number(hv::T("R3")).ok());
  ASSERT_TRUE(surface->Qo(0.07f).ok());
  EXPECT_TRUE(grid->Validate().ok());
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
  EXPECT_TRUE(grid->Validate().ok());
  // The code passed just before without any setup of directions, so the grid supplies some by
  // default; emptying the list brings the error.
  ASSERT_TRUE((*grid->Directions())->RemoveAll().ok());
  EXPECT_EQ(grid->Validate(), Code::DirectionsNotDefined);
}

TEST_F(GridGeometry, VirtualGridsKeepTheirChangesToThemselves) {
  auto project = hvtest::FakeProject::Create();
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  // A virtual grid still marks itself as changed but does not pass Changed up to its parents.
  // Recalculate does go up, so the project still learns that its results are out of date.
  grid->Virtual_(true);
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(grid->Count(2).ok());
  EXPECT_TRUE(grid->Changed());
  EXPECT_FALSE(project->grids->Changed());
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
}

TEST_F(GridGeometry, ResetsReachTheChildrenButNotThePointBelow) {
  auto grid = Make(hv::hvRectangularGrid);
  // The two codes together make the observer, road surface and directions available for the checks
  // below.
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance | hv::hvHemiCylindric, true).ok());
  // The argument is the value to set, so true raises the flag on the grid and the children checked
  // here, and false clears it.
  grid->ResetChanged(true);
  EXPECT_TRUE((*grid->StartPoint())->Changed());
  EXPECT_TRUE((*grid->Facet())->Changed());
  EXPECT_TRUE((*grid->Observer())->Changed());
  EXPECT_TRUE((*grid->RoadSurface())->Changed());
  EXPECT_TRUE((*grid->Directions())->Changed());
  EXPECT_FALSE((*grid->PointBelowLuminaire())->Changed());
  grid->ResetChanged(false);
  EXPECT_FALSE((*grid->Observer())->Changed());
  EXPECT_FALSE(grid->Changed());
}

TEST_F(GridGeometry, ChildrenForgetAGridThatIsGone) {
  std::shared_ptr<hv::Point3D> start;
  std::shared_ptr<hv::Observer> observer;
  {
    auto grid = Make(hv::hvRectangularGrid);
    ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
    start = *grid->StartPoint();
    observer = *grid->Observer();
  }
  EXPECT_EQ(start->ParentObject(), nullptr);
  EXPECT_EQ(observer->ParentObject(), nullptr);
  // Setters on an orphaned child must cope with having no parent to notify; the observer even
  // accepts local coordinates without a grid to refer them to.
  EXPECT_TRUE(start->x(3.0f).ok());
  EXPECT_TRUE(observer->SetPosition(hvLocalSystem, 1, 2, 3).ok());
}

}  // namespace
