// The summary's head lines and the summary of a free project: the grid pass
// per configuration, grid and quantity, the average rule, the glare
// observers' extremes, and the number display.
#include <QLocale>

#include "varizove/results/summary_fixture.h"

namespace resultstest {
namespace {

using hv::Project;

// The head lines for the texts given in SetUp. An empty description keeps its line, with the space
// after the colon.
const QString kHead = QStringLiteral("Short summary : A\r\nDescription : \r\nDesigner name : B\r\n");

// Each test starts from a project that holds only its three head texts, adds configurations, grids
// and observers with results set by hand, and compares what Write returns. No calculation is run,
// so each expected figure can be worked out from the values in the test.
class FreeSummary : public SummaryTest {
 protected:
  void SetUp() override {
    project = Project::Create();
    Check(project->ShortDescription(hv::Text(u"A")));
    Check(project->Description(hv::Text(u"")));
    Check(project->Owner(hv::Text(u"B")));
  }
  // A polar grid of two points computing illuminance 4 and 8.
  void PolarGrid() {
    // The grid is appended, so its number and its place in the summary depend on the grids added
    // before it: first in WholeProject, second in AverageRule.
    auto polar = Item(project->Grids()->Add());
    Check(polar->Type(hv::hvPolarGrid));
    Check(polar->CountX(1));
    Check(polar->CountY(2));
    Check(polar->SpaceY(90));
    Check(polar->Offset(1));
    Check(polar->Calculation(hv::hvIlluminance, true));
    // One value for each of the 1 x 2 points. They give an average of 6, Min/Max 4/8 = 50.0 and
    // Min/Ave. 4/6 = 66.7.
    SetValues(*polar, hv::hvIlluminance, {4, 8});
  }
  std::shared_ptr<Project> project;
};

TEST_F(FreeSummary, HeadLinesAloneAndTheSameTextTwice) {
  // No configuration: the head lines and nothing else.
  EXPECT_EQ(Write(*project).text, kHead);
  // A disabled configuration with a listed grid writes nothing either.
  auto configuration = Item(project->Configurations()->Add());
  // The grid has values to show, so the empty summary can only come from the disabled
  // configuration.
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {1, 2, 3, 4});
  Check(configuration->Enabled(false));
  const auto first = Write(*project);
  EXPECT_TRUE(first.status.ok());
  EXPECT_EQ(first.text, kHead);
  // A second run over the unchanged project must give the same text: writing a summary leaves
  // nothing behind that alters the next.
  EXPECT_EQ(Write(*project).text, first.text);
}

TEST_F(FreeSummary, OneRectangularIlluminanceGridWeighted) {
  Item(project->Configurations()->Add());
  Check(project->AverageMethod(hv::hvWeightedAverage));
  auto grid = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {10, 20, 30, 40});
  // The heading shows this number and not the grid's position: the only grid of the project is
  // listed as "Grid (3)".
  grid->ID_(3);
  // The display of figures is set per kind: this one governs the lux values, the next the
  // percentages.
  Check(settings().Precision(hv::hvPrecisionIL, 1));
  Check(settings().Precision(hv::hvPrecisionPE, 1));
  // Equal corner weights: the weighted average of 10..40 is 25.
  const auto summary = Write(*project);
  EXPECT_TRUE(summary.status.ok());
  // Min/Max is 10/40 = 25 percent and Min/Weighted Ave. is 10/25 = 40 percent. The label of the
  // average names the method, and so does that of the second uniformity.
  EXPECT_EQ(summary.text, kHead + QStringLiteral("Configuration (1)\r\n"
                                                 "\tGrid (3)\r\n"
                                                 "\t\tIlluminance\r\n"
                                                 "\t\t\tMinimum [Lux] : 10.0\r\n"
                                                 "\t\t\tMaximum [Lux] : 40.0\r\n"
                                                 "\t\t\tWeighted Ave. [Lux] : 25.0\r\n"
                                                 "\t\t\tMin/Max [%] : 25.0\r\n"
                                                 "\t\t\tMin/Weighted Ave. [%] : 40.0\r\n"));
}

// Over a grid nothing lights (a configuration without luminaires) a
// uniformity is 0 over 0: not computed, not 0. A grid with one dark point
// has a real uniformity of 0, and keeps it.
TEST_F(FreeSummary, UniformitiesOverNothingAreNotComputed) {
  Item(project->Configurations()->Add());
  Check(project->AverageMethod(hv::hvArithmeticAverage));
  Check(settings().Precision(hv::hvPrecisionIL, 1));
  Check(settings().Precision(hv::hvPrecisionPE, 1));
  // Minimum, maximum and average of the dark grid are still printed as 0.0. Only the two ratios
  // have no value.
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {0, 0, 0, 0})->ID_(1);
  // Here the divisors are 30 and (0 + 10 + 20 + 30) / 4 = 15, so both ratios are a true 0.0.
  RectangularGrid(*project, hv::hvIlluminance, 2, 2, {0, 10, 20, 30})->ID_(2);
  const auto summary = Write(*project);
  EXPECT_TRUE(summary.status.ok());
  EXPECT_EQ(summary.text, kHead + QStringLiteral("Configuration (1)\r\n"
                                                 "\tGrid (1)\r\n"
                                                 "\t\tIlluminance\r\n"
                                                 "\t\t\tMinimum [Lux] : 0.0\r\n"
                                                 "\t\t\tMaximum [Lux] : 0.0\r\n"
                                                 "\t\t\tArithmetic Ave. [Lux] : 0.0\r\n"
                                                 "\t\t\tMin/Max [%] : Not computed\r\n"
                                                 "\t\t\tMin/Arith. Ave. [%] : Not computed\r\n"
                                                 "\tGrid (2)\r\n"
                                                 "\t\tIlluminance\r\n"
                                                 "\t\t\tMinimum [Lux] : 0.0\r\n"
                                                 "\t\t\tMaximum [Lux] : 30.0\r\n"
                                                 "\t\t\tArithmetic Ave. [Lux] : 15.0\r\n"
                                                 "\t\t\tMin/Max [%] : 0.0\r\n"
                                                 "\t\t\tMin/Arith. Ave. [%] : 0.0\r\n"));
}

// Two configurations (the second disabled), a polar grid, a disabled grid, a
// luminance grid, radial illuminance under a camera, semi-cylindrical
// illuminance in two directions, an ILE grid and two glare observers.
TEST_F(FreeSummary, WholeProject) {
  Precisions(1);
  Check(project->ShortDescription(hv::Text(u"Yard")));
  Check(project->Description(hv::Text(u"Night")));
  Check(project->AverageMethod(hv::hvWeightedAverage));
  auto winter = Item(project->Configurations()->Add());
  // A description takes the place of the word "Configuration" in the heading, while the number
  // stays: "Winter (1)". Grids and observers follow the same rule.
  Check(winter->Description(hv::Text(u"Winter")));
  // A luminaire for the glare rating to rate.
  auto lamps = Item(winter->GroupsLuminaires()->Add());
  Check(lamps->Type(hv::hvLinearGroup));
  Check(lamps->Count(1));
  auto summer = Item(project->Configurations()->Add());
  auto camera = Item(project->Cameras()->Add());
  // As with grids, the heading prints this number, so the project's only camera appears as "Camera
  // (4)".
  camera->ID_(4);
  Check(camera->x(1));
  Check(camera->y(2));
  Check(camera->z(3));

  // Grid 1: polar, two points 4 and 8; always arithmetic.
  PolarGrid();
  // The disabled grid 2 is not listed.
  auto off = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {1, 1, 1, 1});
  // A disabled grid is skipped but still counts: the next one is listed as number 3.
  Check(off->Enabled(false));
  // Grid 3: luminance 1, 2, 3, 6 seen from (-60, 1.75, 1.5): weighted 3.
  auto road = RectangularGrid(*project, hv::hvLuminance, 2, 2, {1, 2, 3, 6});
  // The figures expected below are 12/4 = 3 for the average, 1/6 = 16.7 for Min/Max and 1/3 = 33.3
  // for Min/Weighted Ave.
  Check(road->Description(hv::Text(u"Road")));
  auto eye = *road->Observer();
  // The eye's position is printed in the luminance heading with three decimals, although
  // Precisions(1) is in force. The camera's position is written the same way.
  Check(eye->x(hv::hvGlobalSystem, -60));
  Check(eye->y(hv::hvGlobalSystem, 1.75f));
  Check(eye->z(hv::hvGlobalSystem, 1.5f));
  // Grid 4: radial 5 everywhere towards the camera; semi-cylindrical 1
  // everywhere towards 0 degrees, 2, 4, 6, 8 towards 180 (weighted 5).
  auto walls = RectangularGrid(*project, hv::hvRadialIlluminance, 2, 2, {5, 5, 5, 5}, 0);
  // A second quantity on the same grid. Both are listed under the one heading "Grid (4)", each
  // with its own block.
  Check(walls->Calculation(hv::hvHemiCylindric, true));
  // Direction 0 is there already, so 180 becomes index 1, the last argument of the second
  // SetValues below.
  Check((*walls->Directions())->Add(180));
  SetValues(*walls, hv::hvHemiCylindric, {1, 1, 1, 1}, 0);
  // Towards 180 degrees the ratios are 2/8 = 25 percent and 2/5 = 40 percent. Each direction has
  // its own five lines.
  SetValues(*walls, hv::hvHemiCylindric, {2, 4, 6, 8}, 1);
  // Grid 5: ILE 10..40 with MF 0.8, arithmetic whatever the method.
  auto ile = RectangularGrid(*project, hv::hvILE, 2, 2, {10, 20, 30, 40});
  // The factor is only shown in the heading. The stored 10 to 40 are printed as they are, not
  // multiplied by 0.8.
  Check(ile->MF(0.8f));
  // Values of the disabled configuration must not show.
  SetValues(*road, hv::hvLuminance, {100, 100, 100, 100}, -1, 1);

  // Observers: VL (0.5, 0.2) and TI (5, 12) in directions 0 and 90 for
  // "North"; VL 0.9, TI 3 and GR 40 in direction 0 for "South".
  auto north = Item(project->Observers()->Add());
  Check(north->Description(hv::Text(u"North")));
  // GR is not switched on for North, so the rating's extreme is left to South alone.
  Check(north->Calculation(hv::hvVLForTI | hv::hvTI, true));
  // The second direction, index 1 in the SetResult_ calls below, where the third argument is the
  // configuration and the fourth the direction.
  Check(north->Add(90));
  auto south = Item(project->Observers()->Add());
  Check(south->Description(hv::Text(u"South")));
  Check(south->Calculation(hv::hvVLForTI | hv::hvTI | hv::hvGR, true));
  Check(north->SetResult_(0.5f, hv::hvVLForTI, 0, 0));
  Check(north->SetResult_(0.2f, hv::hvVLForTI, 0, 1));
  Check(north->SetResult_(5, hv::hvTI, 0, 0));
  Check(north->SetResult_(12, hv::hvTI, 0, 1));
  // The extremes are sought over both observers and their directions: VL among 0.5, 0.2 and 0.9,
  // TI among 5, 12 and 3. So North holds the VL minimum and the TI maximum, South the other two.
  Check(south->SetResult_(0.9f, hv::hvVLForTI, 0, 0));
  Check(south->SetResult_(3, hv::hvTI, 0, 0));
  Check(south->SetResult_(40, hv::hvGR, 0, 0));
  // This value belongs to configuration 1, which is disabled below. It must not join the 40 of
  // configuration 0.
  Check(south->SetResult_(1, hv::hvGR, 1, 0));
  // Disabled only after results were set for it, so the values are there and the summary has to
  // pass over them.
  Check(summer->Enabled(false));

  const auto summary = Write(*project);
  ASSERT_TRUE(summary.status.ok()) << std::hex << summary.status.value();
  // The configuration's heading comes twice, once before its grids and once before the observers'
  // extremes, and the observer's heading is repeated for each extreme. The comparison is exact,
  // spaces included: a grid's direction has a degree sign and a trailing space, an observer's has
  // no sign and two spaces before the colon. GR has a single value and so shows only a maximum.
  EXPECT_EQ(summary.text.toStdString(), QStringLiteral(
      "Short summary : Yard\r\nDescription : Night\r\nDesigner name : B\r\n"
      "Winter (1)\r\n"
      "\tGrid (1)\r\n"
      "\t\tIlluminance\r\n"
      "\t\t\tMinimum [Lux] : 4.0\r\n"
      "\t\t\tMaximum [Lux] : 8.0\r\n"
      "\t\t\tArithmetic Ave. [Lux] : 6.0\r\n"
      "\t\t\tMin/Max [%] : 50.0\r\n"
      "\t\t\tMin/Arith. Ave. [%] : 66.7\r\n"
      "\tRoad (3)\r\n"
      "\t\tLuminance ( -> -60.000; 1.750; 1.500)\r\n"
      "\t\t\tMinimum [cd/m\u00B2] : 1.0\r\n"
      "\t\t\tMaximum [cd/m\u00B2] : 6.0\r\n"
      "\t\t\tWeighted Ave. [cd/m\u00B2] : 3.0\r\n"
      "\t\t\tMin/Max [%] : 16.7\r\n"
      "\t\t\tMin/Weighted Ave. [%] : 33.3\r\n"
      "\tGrid (4)\r\n"
      "\t\tRadial illuminance\r\n"
      "\t\t\tCamera (4) (1.000; 2.000; 3.000)\r\n"
      "\t\t\t\tMinimum [Lux] : 5.0\r\n"
      "\t\t\t\tMaximum [Lux] : 5.0\r\n"
      "\t\t\t\tWeighted Ave. [Lux] : 5.0\r\n"
      "\t\t\t\tMin/Max [%] : 100.0\r\n"
      "\t\t\t\tMin/Weighted Ave. [%] : 100.0\r\n"
      "\t\tSemi-cylindrical illuminance\r\n"
      "\t\t\tDirections (0\u00B0) \r\n"
      "\t\t\t\tMinimum [Lux] : 1.0\r\n"
      "\t\t\t\tMaximum [Lux] : 1.0\r\n"
      "\t\t\t\tWeighted Ave. [Lux] : 1.0\r\n"
      "\t\t\t\tMin/Max [%] : 100.0\r\n"
      "\t\t\t\tMin/Weighted Ave. [%] : 100.0\r\n"
      "\t\t\tDirections (180\u00B0) \r\n"
      "\t\t\t\tMinimum [Lux] : 2.0\r\n"
      "\t\t\t\tMaximum [Lux] : 8.0\r\n"
      "\t\t\t\tWeighted Ave. [Lux] : 5.0\r\n"
      "\t\t\t\tMin/Max [%] : 25.0\r\n"
      "\t\t\t\tMin/Weighted Ave. [%] : 40.0\r\n"
      "\tGrid (5)\r\n"
      "\t\tIlluminance (MF = 0.80)\r\n"
      "\t\t\tMinimum [Lux] : 10.0\r\n"
      "\t\t\tMaximum [Lux] : 40.0\r\n"
      "\t\t\tArithmetic Ave. [Lux] : 25.0\r\n"
      "\t\t\tMin/Max [%] : 25.0\r\n"
      "\t\t\tMin/Arith. Ave. [%] : 40.0\r\n"
      "Winter (1)\r\n"
      "\tNorth (1)\r\n"
      "\t\tVL Minimum [cd/m\u00B2]\r\n"
      "\t\t\tDirections (90)  : 0.2\r\n"
      "\tSouth (2)\r\n"
      "\t\tVL Maximum [cd/m\u00B2]\r\n"
      "\t\t\tDirections (0)  : 0.9\r\n"
      "\tSouth (2)\r\n"
      "\t\tTI Minimum [%]\r\n"
      "\t\t\tDirections (0)  : 3.0\r\n"
      "\tNorth (1)\r\n"
      "\t\tTI Maximum [%]\r\n"
      "\t\t\tDirections (90)  : 12.0\r\n"
      "\tSouth (2)\r\n"
      "\t\tGR Maximum [%]\r\n"
      "\t\t\tDirections (0)  : 40.0\r\n").toStdString());
}

TEST_F(FreeSummary, AverageRule) {
  Precisions(1);
  Item(project->Configurations()->Add());
  // Values 1, 2, 3, 6 on 2 x 2 points at (0..1, 0..1).
  auto rectangular = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {1, 2, 3, 6});
  // The two texts hold the same figures, since (1 + 2 + 3 + 6) / 4 is 3 by both methods on these
  // points. Only the labels tell which average was chosen.
  const QString arithmetic =
      QStringLiteral("\t\t\tArithmetic Ave. [Lux] : 3.0\r\n\t\t\tMin/Max [%] : 16.7\r\n"
                     "\t\t\tMin/Arith. Ave. [%] : 33.3\r\n");
  const QString weighted =
      QStringLiteral("\t\t\tWeighted Ave. [Lux] : 3.0\r\n\t\t\tMin/Max [%] : 16.7\r\n"
                     "\t\t\tMin/Weighted Ave. [%] : 33.3\r\n");
  struct Case {
    const char* name;
    hv::hvAverageMethod method;
    bool masked;
    QString expected;
  };
  // The cases run on one project and their order matters: the mask is added in the last one and
  // stays. Its expected text is empty here because the loop supplies it.
  const Case cases[] = {
      {"weighted method, unmasked", hv::hvWeightedAverage, false, weighted},
      {"arithmetic method", hv::hvArithmeticAverage, false, arithmetic},
      {"weighted method, a point masked", hv::hvWeightedAverage, true, QString()},
  };
  for (const Case& c : cases) {
    Check(project->AverageMethod(c.method));
    Check(rectangular->MasksON(c.masked));
    // The mask is made once, and only when a case asks for it, so the earlier cases run on a
    // project without masks.
    if (c.masked && project->Masks()->Count() == 0) {
      // A mask around the point (1, 1), valued 6: the weighted average is refused.
      auto outline = *Item(project->Masks()->Add())->Boundary(hv::hvOutsideBoundary);
      Check(outline->Type(hv::hvRectangularBoundary));
      (*outline->StartPoint())->SetPosition_(0.5f, 0.5f, 0);
      // From the start point (0.5, 0.5) the square reaches to (1.5, 1.5). Of the points at 0 and 1
      // on each axis it holds only (1, 1).
      Check(outline->SizeX(1));
      Check(outline->SizeY(1));
      // Makes sure of the premise: the engine itself must refuse the weighted average here, or the
      // fallback to the arithmetic one would not be tested.
      ASSERT_FALSE(rectangular->Summary(hv::hvIlluminance, hv::hvWAve, 0).ok());
    }
    const QString text = Write(*project).text;
    // Masked: 1, 2, 3 are left, arithmetic 2, 33.3 and 50 percent.
    const QString expected =
        c.masked ? QStringLiteral("\t\t\tMaximum [Lux] : 3.0\r\n\t\t\tArithmetic Ave. [Lux] : 2.0\r\n"
                                  "\t\t\tMin/Max [%] : 33.3\r\n\t\t\tMin/Arith. Ave. [%] : 50.0\r\n")
                 : c.expected;
    // Only the end of the text is compared, which is the block of the last grid listed. The masked
    // text starts one line earlier, so that the maximum of 3 proves the 6 is gone.
    EXPECT_TRUE(text.endsWith(expected)) << c.name << "\n" << text.toStdString();
  }
  // A polar grid under the weighted method: arithmetic.
  PolarGrid();
  Check(project->AverageMethod(hv::hvWeightedAverage));
  // The polar grid was added last, so the end of the text is its block and the masked grid before
  // it does not matter.
  EXPECT_TRUE(Write(*project).text.endsWith(
      QStringLiteral("\t\t\tArithmetic Ave. [Lux] : 6.0\r\n\t\t\tMin/Max [%] : 50.0\r\n"
                     "\t\t\tMin/Arith. Ave. [%] : 66.7\r\n")));
}

TEST_F(FreeSummary, ObserverPass) {
  Precisions(1);
  Item(project->Configurations()->Add());
  auto observer = Item(project->Observers()->Add());
  // Computing nothing: no extreme, not even the configuration's heading.
  Check(observer->Calculation(hv::hvVLForTI | hv::hvTI | hv::hvGR, false));
  // This single heading comes from the grid pass, which writes it even for a configuration without
  // grids.
  EXPECT_EQ(Write(*project).text, kHead + QStringLiteral("Configuration (1)\r\n"));
  // One observer, one direction: each quantity shows its maximum alone.
  Check(observer->Calculation(hv::hvVLForTI | hv::hvTI | hv::hvGR, true));
  // Changes the angle of the direction the observer already has, so there is still one direction
  // and its heading reads 15.
  Check(observer->Direction(0, 15));
  // At one decimal 0.25 is shown as 0.3: the tie is rounded away from zero.
  Check(observer->SetResult_(0.25f, hv::hvVLForTI, 0, 0));
  Check(observer->SetResult_(7, hv::hvTI, 0, 0));
  Check(observer->SetResult_(30, hv::hvGR, 0, 0));
  // The text stops just before the value of GR, so that the writes below can each complete it with
  // the ending they expect.
  const QString extremes = kHead + QStringLiteral("Configuration (1)\r\n"
                                                  "Configuration (1)\r\n"
                                                  "\tObserver (1)\r\n"
                                                  "\t\tVL Maximum [cd/m\u00B2]\r\n"
                                                  "\t\t\tDirections (15)  : 0.3\r\n"
                                                  "\tObserver (1)\r\n"
                                                  "\t\tTI Maximum [%]\r\n"
                                                  "\t\t\tDirections (15)  : 7.0\r\n"
                                                  "\tObserver (1)\r\n"
                                                  "\t\tGR Maximum [%]\r\n"
                                                  "\t\t\tDirections (15)  : ");
  // A configuration without a luminaire has no glare rating, whatever the
  // observer holds; one group of one luminaire gives it one.
  EXPECT_EQ(Write(*project).text, extremes + QStringLiteral("Not computed\r\n"));
  auto configuration = Item(project->Configurations()->Item(0));
  auto lamps = Item(configuration->GroupsLuminaires()->Add());
  Check(lamps->Type(hv::hvLinearGroup));
  // A group that holds no luminaire counts as none: the rating stays "Not computed".
  Check(lamps->Count(0));
  EXPECT_EQ(Write(*project).text, extremes + QStringLiteral("Not computed\r\n"));
  Check(lamps->Count(1));
  // The 30 was never set again. The result stayed stored, and only its display depended on there
  // being a luminaire.
  EXPECT_EQ(Write(*project).text, extremes + QStringLiteral("30.0\r\n"));
}

TEST_F(FreeSummary, NumbersFollowTheDisplayRuleAndTheDecimalSeparator) {
  Item(project->Configurations()->Add());
  // Two equal values make Min/Max exactly 100. 0.125 has an exact binary form, so at two decimals
  // it is a true tie, and rounding to even would give 0.12.
  auto ile = RectangularGrid(*project, hv::hvILE, 2, 1, {0.125f, 0.125f});
  Check(ile->MF(0.8f));
  Check(settings().Precision(hv::hvPrecisionIL, 2));
  // No decimals also means no separator: "100" and not "100.".
  Check(settings().Precision(hv::hvPrecisionPE, 0));
  // 0.125 at two decimals: half away from zero.
  QString text = Write(*project).text;
  EXPECT_TRUE(text.contains(QStringLiteral("\t\t\tMinimum [Lux] : 0.13\r\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Illuminance (MF = 0.80)\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Min/Max [%] : 100\r\n")));
  // The same project is written again with only the separator changed. It must reach both the
  // figures and the factor in the heading, which keeps its two decimals.
  source.decimal = QStringLiteral(",");
  text = Write(*project).text;
  EXPECT_TRUE(text.contains(QStringLiteral("Illuminance (MF = 0,80)\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\t\t\tArithmetic Ave. [Lux] : 0,13\r\n"))) << text.toStdString();
}

}  // namespace
}  // namespace resultstest
