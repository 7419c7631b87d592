// Roads generated and calculated by the engine: every figure of the summary
// is the engine's summary of the grid that the generation order puts at that
// position, and every TI that of the observer kept for that area. This guards
// the order the standard's generation and the summaries share.
#include <algorithm>
#include <string>

#include "varizove/results/summary_fixture.h"

namespace resultstest {
namespace {

using hv::Project;

// QString::number puts a point whatever the locale. The three decimals match the Precisions(3) of
// SetUp, and the two must change together.
QString F(float value) { return QString::number(static_cast<double>(value), 'f', 3); }
// One figure line of a standard's summary: a tab, the label, the separator, the value and CRLF.
// The separator is a parameter because the shoulder's Ul line carries its unit there, as in "Ul
// [%] : ".
QString Line(const QString& label, float value, const QString& separator = QStringLiteral(" : ")) {
  return QLatin1Char('\t') + label + separator + F(value) + QStringLiteral("\r\n");
}
QString Head(const char* text) { return QString::fromUtf8(text) + QStringLiteral("\r\n"); }

// A test calls MakeRoad, sets what else its road needs, then calls Calculate. S and TI read the
// engine's figures back by position, and the expected text built from them is compared with Body.
class CalculatedRoad : public SummaryTest {
 protected:
  void SetUp() override {
    Precisions(3);
    Check(settings().AngleUnit(hv::hvDegrees));
    const std::string folder = std::string(HV_TEST_DATA) + "/calculation/";
    Check(settings().MatrixPath(hv::hvROADFormat, hv::Text(std::u16string(folder.begin(), folder.end()))));
    // The folder ends in a slash, so the file name is simply appended.
    table = folder + "isotropic.mat";
  }

  // A single-sided road of `lanes` lanes of 3.5 m, luminaires 10 high every 30.
  void MakeRoad(hv::hvStandardType type, int lanes, int flags) {
    project = Project::Create();
    Check(project->IsAStandard(true));
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    // Standard() hands out a more general pointer, and the cast gives null for any other type. The
    // assertion stands in a void function because gtest's ASSERT macros return without a value.
    ASSERT_TRUE(road);
    Check(road->Type(type));
    Check(road->Driving(hv::hvRightDriving));
    Check(road->Arrangement(hv::hvSingleSidedRight));
    Check(road->CountLanes(lanes));
    Check(road->LaneWidth(3.5f));
    Check(road->Spacing(30));
    Check(road->Height(hv::hvLateral, 10));
    Check(road->Overhang(hv::hvLateral, 1));
    Check(road->Slot_(0)->Filename(hv::Text(std::u16string(table.begin(), table.end()))));
    Check(road->Slot_(0)->Flux(10));
    Check((*road->RoadSurface())->Number(hv::Text(u"rtable")));
    Check((*road->RoadSurface())->Qo(0.07f));
    Check(road->Calculation_(flags));
  }
  // Kept apart from MakeRoad so that a test can still change the road between the two, as the hard
  // shoulder and the ILE height need.
  void Calculate() {
    const hv::Status calculated = project->Calculate();
    ASSERT_TRUE(calculated.ok()) << std::hex << calculated.value();
  }
  // A read that gives no value becomes -1, which the checks for figures above 0 at the end of the
  // tests also catch.
  float S(int g, std::int32_t q, std::int32_t s) const {
    return Item(project->Grids()->Item(g))->Summary(q, s, 0).value_or(-1);
  }
  float TI(int o) const { return Item(project->Observers()->Item(o))->Value(hv::hvTI, 0, 0).value_or(-1); }
  // The label counts lanes from 1 and the grids count from `first`: with first 4 and n 3, Ul 1 to
  // Ul 3 read grids 4, 5 and 6.
  QString Lanes(int first, int n) const {
    QString text = Head("Longitudinal uniformity");
    for (int lane = 1; lane <= n; ++lane)
      text += Line(QStringLiteral("Ul %1 [%]").arg(lane), S(first + lane - 1, hv::hvLuminance, hv::hvMinOnMax));
    return text;
  }
  // The two minima are taken independently and may come from different lanes: averages 1.2 and 1.0
  // with Uo 40 and 50 give 1.0 and 40. The lanes' luminance grids must be the first n of the
  // project.
  QString LaneMinima(int n) const {
    float average = S(0, hv::hvLuminance, hv::hvAAve), uo = S(0, hv::hvLuminance, hv::hvMinOnAAve);
    for (int g = 1; g < n; ++g) {
      average = std::min(average, S(g, hv::hvLuminance, hv::hvAAve));
      uo = std::min(uo, S(g, hv::hvLuminance, hv::hvMinOnAAve));
    }
    return Line(QStringLiteral("LAve [cd/m\u00B2]"), average) + Line(QStringLiteral("Uo [%]"), uo);
  }
  QString Horizontal(int g, std::int32_t code = hv::hvIlluminance) const {
    return Line(QStringLiteral("EMin [lux] (Z positive)"), S(g, code, hv::hvMin)) +
           Line(QStringLiteral("EAve [lux] (Z positive)"), S(g, code, hv::hvAAve));
  }
  // Section 3 onwards drops the three head lines, which are the same for each road. EXPECT is used
  // here since ASSERT cannot return from a function that has a result.
  QString Body() const {
    const auto summary = Write(*project);
    EXPECT_TRUE(summary.status.ok()) << std::hex << summary.status.value();
    return summary.text.section(QStringLiteral("\r\n"), 3);
  }

  std::string table;
  std::shared_ptr<Project> project;
  std::shared_ptr<hv::StandardProject> road;
};

TEST_F(CalculatedRoad, CEN2004WithHardShoulderAndILE) {
  MakeRoad(hv::hvCEN2004Standard, 3,
           hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI | hv::hvSTDILE);
  Check(road->HasAEmergency(true));
  Check(road->Emergency(2.5f));
  Check(road->ILEHeight(1.2f));
  Check(road->ILEMF(0.8f));
  Calculate();
  // Lanes 0 to 2, horizontal 3, lane centres 4 to 6, the shoulder's
  // luminance 7, illuminance 8 and centre line 9, the ILE grid 10.
  ASSERT_EQ(project->Grids()->Count(), 11);
  // Observer 0 gives the TI of the main carriageway, observer 1 that of the hard shoulder.
  ASSERT_EQ(project->Observers()->Count(), 2);
  // Printed as LAve and also used as the divisor of Uo: a minimum of 0.5 under an average of 1.25
  // would give 40.000.
  const float shoulderAverage = S(7, hv::hvLuminance, hv::hvAAve);
  const QString expected =
      Head("Main carriageway") + LaneMinima(3) + Horizontal(3) + Line(QStringLiteral("Ti [%]"), TI(0)) + Lanes(4, 3) +
      Head("Hard shoulder") + Line(QStringLiteral("LAve [cd/m\u00B2]"), shoulderAverage) +
      Line(QStringLiteral("Uo [%]"), 100.0f * S(7, hv::hvLuminance, hv::hvMin) / shoulderAverage) +
      Line(QStringLiteral("Ul"), S(9, hv::hvLuminance, hv::hvMinOnMax), QStringLiteral(" [%] : ")) +
      Line(QStringLiteral("Ti [%]"), TI(1)) + Head("ILE Site Calculation Test Grid (MF = 0.80)") +
      Horizontal(10, hv::hvILE);
  EXPECT_EQ(Body().toStdString(), expected.toStdString());
  // Nothing in it is a figure of a grid left without results.
  EXPECT_GT(shoulderAverage, 0.0f);
  EXPECT_GT(S(10, hv::hvILE, hv::hvAAve), 0.0f);
}

TEST_F(CalculatedRoad, CIE140WithTI) {
  MakeRoad(hv::hvCIE140Standard, 2, hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI);
  Calculate();
  // Lanes 0 and 1, horizontal 2, the TI grid 3, lane centres 4 and 5.
  ASSERT_EQ(project->Grids()->Count(), 6);
  // Without a hard shoulder or an ILE grid the text ends after the lanes. The TI grid at position
  // 3 has no line of its own and moves the lane centres to 4.
  const QString expected = Head("Main carriageway") + LaneMinima(2) + Horizontal(2) +
                           Line(QStringLiteral("Ti [%]"), TI(0)) + Lanes(4, 2);
  EXPECT_EQ(Body().toStdString(), expected.toStdString());
  // Both sides of the comparison above come from the engine, so they would also agree on zeros.
  // This shows that a real uniformity was computed.
  EXPECT_GT(S(4, hv::hvLuminance, hv::hvMinOnMax), 0.0f);
}

}  // namespace
}  // namespace resultstest
