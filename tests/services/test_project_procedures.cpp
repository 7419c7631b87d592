// The procedures over engine objects: label scales, the summary probe, the
// TI of two observers and the zoom window around the grids.
#include <gtest/gtest.h>

#include <optional>
#include "support/qt_print.h"

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "engine/settings_fixture.h"
#include "engine/standards/standard_project.h"
#include "varizove/services/project_procedures.h"

namespace {

using namespace mdlGlobal;
using hv::Grid;
using hv::Project;

class ProjectProcedures : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    project = Project::Create();
    ASSERT_TRUE(project->Configurations()->Add().ok());
  }

  // A free grid through the given corner points (z = 0).
  std::shared_ptr<Grid> FreeGrid(std::initializer_list<std::pair<float, float>> points) {
    auto grid = *project->Grids()->Add();
    EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
    for (const auto& [x, y] : points) EXPECT_TRUE(grid->AddPosition(-1, x, y, 0).ok());
    return grid;
  }

  std::shared_ptr<Project> project;
};

TEST_F(ProjectProcedures, LabelScalesGrowAndShrinkByAQuarter) {
  auto a = FreeGrid({{0, 0}});
  auto b = FreeGrid({{1, 1}});
  ASSERT_TRUE(a->ScaleOfLabel(2.0f).ok());
  ASSERT_TRUE(b->ScaleOfLabel(0.001f).ok());
  ASSERT_TRUE(EnlargeLabels(*project).ok());
  EXPECT_FLOAT_EQ(a->ScaleOfLabel(), 2.5f);
  EXPECT_FLOAT_EQ(b->ScaleOfLabel(), 0.00125f);
  ASSERT_TRUE(ShrinkLabels(*project).ok());
  ASSERT_TRUE(ShrinkLabels(*project).ok());
  EXPECT_FLOAT_EQ(a->ScaleOfLabel(), 1.6f);
  // 0.00125 shrinks once to 0.001 and then stays.
  EXPECT_FLOAT_EQ(b->ScaleOfLabel(), 0.001f);
  EXPECT_TRUE(EnlargeLabels(*Project::Create()).ok());
}

TEST_F(ProjectProcedures, GridSummaryIsAProbe) {
  auto grid = FreeGrid({{0, 0}, {1, 0}});
  // Nothing computed: the engine refuses the average.
  EXPECT_FALSE(GridSummary(*grid, hv::hvIlluminance, 0, -1));
  EXPECT_FALSE(GridSummary(*grid, hv::hvIlluminance, 5, -1));
}

// Light is what the calculation can tell from 0: the crumbs it leaves where
// nothing lights (about 1e-16 lx) are dark, and so is everything up to the
// engine's own tolerance 2^-23 (1.1920929e-7), under which it gives no ratio.
TEST_F(ProjectProcedures, ValuesTheCalculationCannotTellFromZeroAreDark) {
  const std::pair<float, bool> values[] = {{0.0f, false},       {1e-16f, false},      {-1e-16f, false},
                                           {1.1920929e-7f, false}, {1.2e-7f, true},    {-1.2e-7f, true},
                                           {1e-3f, true},       {25.0f, true}};
  for (const auto& [value, lit] : values) EXPECT_EQ(Lit(value), lit) << value;
  // A row of crumbs has no uniformity, nor the grid it is all of; a lit row
  // beside it has one, and so has the grid then (its minimum is a crumb: 0 %).
  auto grid = *project->Grids()->Add();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->SpaceX(1).ok());
  ASSERT_TRUE(grid->SpaceY(1).ok());
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  for (std::int32_t i = 0; i < 2; ++i) ASSERT_TRUE(grid->IncreaseResult_(1e-16f, hv::hvIlluminance, 0, i).ok());
  EXPECT_FALSE(UniformityExists(*grid, hv::hvIlluminance, hv::hvMinOnMax, 0, -1));
  EXPECT_FALSE(UniformityExists(*grid, hv::hvIlluminance, hv::hvMinOnAAve, 0, -1));
  EXPECT_FALSE(LineUniformityExists(*grid, hv::hvIlluminance, hv::hvLongitudinal, 0, 0, -1));
  for (std::int32_t i = 2; i < 4; ++i) ASSERT_TRUE(grid->IncreaseResult_(10.0f, hv::hvIlluminance, 0, i).ok());
  EXPECT_TRUE(UniformityExists(*grid, hv::hvIlluminance, hv::hvMinOnMax, 0, -1));
  EXPECT_FALSE(LineUniformityExists(*grid, hv::hvIlluminance, hv::hvLongitudinal, 0, 0, -1));
  EXPECT_TRUE(LineUniformityExists(*grid, hv::hvIlluminance, hv::hvLongitudinal, 1, 0, -1));
  EXPECT_TRUE(LineUniformityExists(*grid, hv::hvIlluminance, hv::hvTransversal, 0, 0, -1));
  // A figure the engine refuses counts as there, so that its own read says why.
  EXPECT_TRUE(LineUniformityExists(*grid, hv::hvIlluminance, hv::hvLongitudinal, 5, 0, -1));
}

TEST_F(ProjectProcedures, ObserverTIOfTheSecondOfTwo) {
  float ti = -1;
  EXPECT_FALSE(ObserverTI(*project, ti));
  for (float value : {3.0f, 7.5f}) {
    auto observer = *project->Observers()->Add();
    ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
    ASSERT_TRUE(observer->SetResult_(value, hv::hvTI, 0, 0).ok());
  }
  EXPECT_TRUE(ObserverTI(*project, ti));
  EXPECT_EQ(ti, 7.5f);
  ASSERT_TRUE(project->Observers()->Add().ok());
  ti = -1;
  EXPECT_FALSE(ObserverTI(*project, ti));
  EXPECT_EQ(ti, -1.0f);
}

TEST_F(ProjectProcedures, ObserverTIWithoutTIIsRefusedAndKeepsTheValue) {
  ASSERT_TRUE(project->Observers()->Add().ok());
  ASSERT_TRUE(project->Observers()->Add().ok());
  float ti = 4;
  EXPECT_FALSE(ObserverTI(*project, ti));
  EXPECT_EQ(ti, 4.0f);
}

TEST_F(ProjectProcedures, GridsExtentsOfAFreeProject) {
  Corner c1{9, 9}, c2{9, 9};
  EXPECT_FALSE(GridsExtents(*project, 1, c1, c2));
  EXPECT_EQ(c1.x, 0.0f);
  EXPECT_EQ(c2.y, 0.0f);
  FreeGrid({{10, 5}, {30, 5}});
  FreeGrid({{12, 20}});
  // (10, 5)..(30, 20), 2 more on every side.
  EXPECT_TRUE(GridsExtents(*project, 1, c1, c2));
  EXPECT_FLOAT_EQ(c1.x, 8);
  EXPECT_FLOAT_EQ(c1.y, 3);
  EXPECT_FLOAT_EQ(c2.x, 32);
  EXPECT_FLOAT_EQ(c2.y, 22);
}

class StandardExtents : public ProjectProcedures {
 protected:
  void SetUp() override {
    ProjectProcedures::SetUp();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    FreeGrid({{5, 0}, {15, 8}});  // 10 long
  }
  std::shared_ptr<hv::StandardProject> road;
};

TEST_F(StandardExtents, WidenedToTheSpacingInTheDesignModeOnly) {
  struct Case {
    hv::hvStandardType type;
    hv::hvArrangement arrangement;
    int mode;
    float left, right;  // before the margins
  };
  const Case cases[] = {
      {hv::hvBS2Standard, hv::hvSingleSidedLeft, 1, 5, 35},            // up to the spacing 30
      {hv::hvBS2Standard, hv::hvStaggeredLeftWithoutCentral, 1, 5, 65},  // twice the spacing
      {hv::hvCIE30_2Standard, hv::hvFreeWithoutCentral, 1, 5, 15},     // never widened
      {hv::hvCENStandard, hv::hvSingleSidedLeft, 1, 0, 30},             // from 0 to the spacing
      {hv::hvBS2Standard, hv::hvSingleSidedLeft, 2, 5, 15},            // not in the result mode
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(road->Type(c.type).ok());
    ASSERT_TRUE(road->Arrangement(c.arrangement).ok());
    ASSERT_TRUE(road->Spacing(30).ok());
    Corner c1, c2;
    EXPECT_TRUE(GridsExtents(*project, c.mode, c1, c2));
    EXPECT_FLOAT_EQ(c1.x, c.left - 4) << c.type << " " << c.arrangement << " mode " << c.mode;
    EXPECT_FLOAT_EQ(c2.x, c.right + 2) << c.type << " " << c.arrangement << " mode " << c.mode;
    EXPECT_FLOAT_EQ(c1.y, -2);
    EXPECT_FLOAT_EQ(c2.y, 10);
  }
}

}  // namespace

namespace {

// SR and the uniformities are shown one decimal finer than the requirement
// they are compared with, never coarser than the settings ask; every other
// quantity keeps the settings' precision.
TEST_F(ProjectProcedures, ComparedFiguresAreShownOneDecimalFinerThanTheirRequirement) {
  struct Case {
    hv::hvPrecisionCode code;
    std::int32_t setting;
    std::optional<float> requirement;
    std::int32_t decimals;
    const char* pattern;  // without a requirement at hand
  };
  const Case cases[] = {
      // SR requirements come in tenths (0.5): two decimals at least.
      {hv::hvPrecisionSR, 1, std::nullopt, 2, "0.00"},
      {hv::hvPrecisionSR, 3, std::nullopt, 3, "0.000"},
      {hv::hvPrecisionSR, 1, 0.5f, 2, "0.00"},
      {hv::hvPrecisionSR, 1, 0.45f, 3, "0.00"},
      {hv::hvPrecisionSR, 0, 1.0f, 1, "0.00"},
      // Uniformities in percent come whole (40): one decimal at least.
      {hv::hvPrecisionPE, 0, std::nullopt, 1, "0.0"},
      {hv::hvPrecisionPE, 1, 40.0f, 1, "0.0"},
      {hv::hvPrecisionPE, 2, 40.0f, 2, "0.00"},
      {hv::hvPrecisionPE, 0, 37.5f, 2, "0.0"},
      // Typed with three decimals above 50 %: the third counts.
      {hv::hvPrecisionPE, 0, 67.125f, 4, "0.0"},
      // Not compared: as the settings say.
      {hv::hvPrecisionLU, 2, std::nullopt, 2, "0.00"},
      {hv::hvPrecisionTI, 0, 10.0f, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " setting " << c.setting << " requirement "
                                    << c.requirement.value_or(-1));
    ASSERT_TRUE(settings().Precision(c.code, c.setting).ok());
    EXPECT_EQ(ShownDecimals(c.code, c.requirement), c.decimals);
    EXPECT_EQ(ShownPattern(c.code), QString::fromLatin1(c.pattern));
  }
}

// A requirement prints with the settings' decimals, or with the decimals it
// was typed with where it has more.
TEST_F(ProjectProcedures, ARequirementPrintsWithTheDecimalsItWasTypedWith) {
  struct Case {
    hv::hvPrecisionCode code;
    std::int32_t setting;
    float requirement;
    const char* pattern;
  };
  const Case cases[] = {
      {hv::hvPrecisionPE, 0, 40.0f, "0"},        {hv::hvPrecisionPE, 2, 40.0f, "0.00"},
      {hv::hvPrecisionPE, 0, 0.35f, "0.00"},     {hv::hvPrecisionPE, 1, 67.125f, "0.000"},
      {hv::hvPrecisionPE, 2, 99.999f, "0.000"},  {hv::hvPrecisionIL, 0, 7.5f, "0.0"},
      {hv::hvPrecisionIL, 0, 150.125f, "0.000"}, {hv::hvPrecisionLU, 2, 1.0f, "0.00"},
      // More decimals than the settings can hold: five.
      {hv::hvPrecisionLU, 0, 0.1234567f, "0.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " setting " << c.setting << " requirement "
                                      << c.requirement);
    ASSERT_TRUE(settings().Precision(c.code, c.setting).ok());
    EXPECT_EQ(RequirementPattern(c.code, c.requirement), QString::fromLatin1(c.pattern));
  }
}

// A configuration lights when one of its groups holds a luminaire; a
// configuration without groups, or with groups of no luminaire, has no
// glare to rate.
TEST_F(ProjectProcedures, AConfigurationWithoutLuminairesHasNone) {
  auto configuration = *project->Configurations()->Item(0);
  EXPECT_FALSE(ConfigurationHasLuminaire(*project, 0));
  auto group = *configuration->GroupsLuminaires()->Add();
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(group->Count(0).ok());
  EXPECT_FALSE(ConfigurationHasLuminaire(*project, 0));
  ASSERT_TRUE(group->Count(3).ok());
  EXPECT_TRUE(ConfigurationHasLuminaire(*project, 0));
  // A configuration that cannot be read is taken as lit: its figures stay.
  EXPECT_TRUE(ConfigurationHasLuminaire(*project, 5));
}

}  // namespace
