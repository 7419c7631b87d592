// The summaries of standard road projects against hand-built projects whose
// grid at position g holds values that name g: for quantity c (luminance 1,
// illuminance 2, hemispherical 3, semi-cylindrical towards 0 degrees 4 and
// towards 180 degrees 5) its two points hold 10 g + c and 200, so
//   minimum m = 10 g + c, average (m + 200) / 2, Ul = 100 m / 200 = m / 2,
//   Uo = 100 m / average = 200 m / (m + 200).
// Observer o holds the TI 50 + o; the surround ratio is 0.6.
#include <QStringList>

#include <functional>

#include "varizove/results/summary_fixture.h"
#include "varizove/services/status_messages.h"

namespace resultstest {
namespace {

using hv::Project;

// The values are the units digit of a planted number, so each must stay below 10 for a figure to
// name one grid and one quantity: 42 can only be the illuminance of grid 4.
enum Quantity { L = 1, E = 2, HS = 3, C0 = 4, C180 = 5 };

float M(int g, int c) { return static_cast<float>(10 * g + c); }
// The default of one decimal matches the Precisions(1) of SetUp; the two must change together,
// because expected and written figures are compared as text.
QString F(double value, int decimals = 1) { return QString::number(value, 'f', decimals); }
QString Min(int g, int c) { return F(M(g, c)); }
// Worked for grid 1 and E: the points hold 12 and 200, so the text is 106.0.
QString Ave(int g, int c) { return F((M(g, c) + 200.0) / 2.0); }
QString Ul(int g) { return F(M(g, L) / 2.0); }
// Grid 3 holds luminances 31 and 200, which gives 6200 / 231 = "26.8", while its Ul is "15.5".
// Both ratios grow with g, so the lowest one in a run of grids is that of the first grid.
QString Uo(int g) { return F(200.0 * M(g, L) / (M(g, L) + 200.0)); }
QString Line(const QString& label, const QString& value) { return QLatin1Char('\t') + label + QStringLiteral(" : ") + value + QStringLiteral("\r\n"); }
QString Head(const char* text) { return QString::fromUtf8(text) + QStringLiteral("\r\n"); }

const QString kMain = Head("Main carriageway");
const QString kLongitudinal = Head("Longitudinal uniformity");
const QString kLAve = QStringLiteral("LAve [cd/m\u00B2]");
// Lane 1 takes grid `first` and the later lanes the grids after it. `gap` stands between "Ul" and
// the lane number: the empty gap of the BS10 case gives "Ul1 [%]" instead of "Ul 1 [%]".
QString Lanes(int first, int n, const char* gap = " ") {
  QString text = kLongitudinal;
  for (int lane = 1; lane <= n; ++lane)
    text += Line(QStringLiteral("Ul") + QString::fromLatin1(gap) + QString::number(lane) + QStringLiteral(" [%]"),
                 Ul(first + lane - 1));
  return text;
}
// The roads here drive on the left (the engine's default): their lane-centre
// grids run from the driver's side, so lane 1 (the first luminance grid from
// y = 0) takes the last of them.
QString LeftDrivingLanes(int first, int n) {
  // With first = 3 and n = 2, lane 1 reads grid 3 + 2 - 1 = 4 and lane 2 reads grid 3, so the
  // grids run backwards while the lane numbers rise.
  QString text = kLongitudinal;
  for (int lane = 1; lane <= n; ++lane)
    text += Line(QStringLiteral("Ul ") + QString::number(lane) + QStringLiteral(" [%]"), Ul(first + n - lane));
  return text;
}
QString Horizontal(int g) {
  return Line(QStringLiteral("EMin [lux] (Z positive)"), Min(g, E)) +
         Line(QStringLiteral("EAve [lux] (Z positive)"), Ave(g, E));
}
// All four lines come from the one grid g, which holds a separate set of values for each
// direction; the two sets differ by 1 in their first point, so swapped directions would show.
QString SemiCylindrical(int g) {
  return Line(QStringLiteral("EMin (Scy) 0\u00B0"), Min(g, C0)) + Line(QStringLiteral("EAve (Scy) 0\u00B0"), Ave(g, C0)) +
         Line(QStringLiteral("EMin (Scy) 180\u00B0"), Min(g, C180)) +
         Line(QStringLiteral("EAve (Scy) 180\u00B0"), Ave(g, C180));
}

// Nothing is calculated here: MakeRoad plants results in a fresh project, a test may then alter
// grids, flags or observers, and Body or Write turns the project into text. A test that alters the
// project after MakeRoad clears the recalculation mark again before writing, directly or through
// MakeILEGrid. The display options in `source` and the settings belong to the fixture, not to the
// project, so they outlast a call of MakeRoad.
class StandardSummary : public SummaryTest {
 protected:
  void SetUp() override { Precisions(1); }

  // A standard project of `type` with `grids` generated grids, `observers`
  // glare observers and the standard calculation flags `flags` (CEN, CIE 140
  // and CEN 2004).
  void MakeRoad(hv::hvStandardType type, int lanes, int grids, int flags = 0, int observers = 1) {
    // A new project for each call keeps the grids and observers of one case out of the next, which
    // lets the tests call MakeRoad in a loop.
    project = Project::Create();
    Check(project->IsAStandard(true));
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    // A fatal assertion needs a function returning void, so MakeRoad leaves its results in the
    // fields `project` and `road`.
    ASSERT_TRUE(road);
    Check(road->Type(type));
    // `lanes` is ignored for BS3, whose cases speak of an area to illuminate instead of a
    // carriageway.
    if (type != hv::hvBS3Standard) Check(road->CountLanes(lanes));
    // This relies on the order of the enumeration: the types that take calculation flags stand at
    // or after hvCENStandard. For the other types `flags` is dropped without notice.
    if (type >= hv::hvCENStandard) Check(road->Calculation_(flags));
    for (int g = 0; g < grids; ++g) {
      // Every grid carries all the quantities, whatever the road's flags are. A summary that read
      // the wrong position would therefore still find figures there, and these would name the
      // wrong grid.
      auto grid = RectangularGrid(*project, hv::hvLuminance, 2, 1);
      for (std::int32_t code : {hv::hvIlluminance, hv::hvHemiSpheric, hv::hvHemiCylindric})
        Check(grid->Calculation(code, true));
      // The added direction is the one with index 1, needed before the 180-degree values can be
      // stored there; index 0 takes the values for 0 degrees.
      Check((*grid->Directions())->Add(180));
      SetValues(*grid, hv::hvLuminance, {M(g, L), 200});
      SetValues(*grid, hv::hvIlluminance, {M(g, E), 200});
      SetValues(*grid, hv::hvHemiSpheric, {M(g, HS), 200});
      SetValues(*grid, hv::hvHemiCylindric, {M(g, C0), 200}, 0);
      SetValues(*grid, hv::hvHemiCylindric, {M(g, C180), 200}, 1);
    }
    // TI is kept with the observers, not the grids, so resetting a grid's results leaves it alone.
    // The first observer gives "50.0" and the second "51.0", which tells the two apart in the
    // text.
    for (int o = 0; o < observers; ++o) {
      auto observer = Item(project->Observers()->Add());
      Check(observer->Calculation(hv::hvTI, true));
      Check(observer->SetResult_(50.0f + static_cast<float>(o), hv::hvTI, 0, 0));
    }
    road->SR_(0.6f);
    // This comes last, after all settings and values, so that the planted results count as up to
    // date when the summary asks for them.
    project->ResetRecalculate(false);
  }
  // The last grid becomes the ILE test grid, with the illuminance values of its position.
  void MakeILEGrid(int g) {
    // The quantities and results left by MakeRoad go first, then ILE is switched on and gets its
    // values. They reuse the E digit, so Min(g, E) and Ave(g, E) also serve for the ILE lines:
    // 102.0 and 151.0 for grid 10.
    auto grid = Item(project->Grids()->Item(g));
    // The ILE stands alone on its grid.
    Check(grid->ResetCalculation());
    Check(grid->Calculation(hv::hvILE, true));
    Check(grid->ResetResult_(0));
    Check(grid->MF(0.8f));
    SetValues(*grid, hv::hvILE, {M(g, E), 200});
    // Clearing the mark here also covers changes a test made before this call, such as adding the
    // hard shoulder.
    project->ResetRecalculate(false);
  }
  // The summary's body, after the three head lines.
  QString Body() {
    // The status check is not fatal, so the text is still returned and compared after a failure.
    // Tests that expect a failing status call Write themselves.
    const auto summary = Write(*project);
    EXPECT_TRUE(summary.status.ok()) << std::hex << summary.status.value();
    // Sections count from 0, so 3 starts after the third line end. The line end closing the text
    // is kept, as the expected strings need.
    return summary.text.section(QStringLiteral("\r\n"), 3);
  }

  std::shared_ptr<Project> project;
  std::shared_ptr<hv::StandardProject> road;
};

// Only the start of each text is compared and the status is left unchecked, so the number of grids
// need not fit each type exactly.
TEST_F(StandardSummary, HeadLinesAndTheProcedureOfEachType) {
  struct Case {
    hv::hvStandardType type;
    const char* firstLine;  // after the head lines
  };
  const Case cases[] = {
      {hv::hvCIE30_2Standard, "Main carriageway"}, {hv::hvBS2Standard, "Main carriageway"},
      {hv::hvBS3Standard, "Area to illuminate"},   {hv::hvBS10Standard, "Main carriageway"},
      {hv::hvCENStandard, "Main carriageway"},     {hv::hvCIE140Standard, "Main carriageway"},
      {hv::hvCEN2004Standard, "Main carriageway"},
  };
  for (const Case& c : cases) {
    MakeRoad(c.type, 1, 5);
    Check(project->ShortDescription(hv::Text(u"A")));
    const auto summary = Write(*project);
    EXPECT_TRUE(summary.text.startsWith(QStringLiteral("Short summary : A\r\nDescription : \r\nDesigner name : \r\n") +
                                        QString::fromLatin1(c.firstLine) + QStringLiteral("\r\n")))
        << c.type << "\n" << summary.text.toStdString();
  }
  // An undefined type: the head lines alone.
  project = Project::Create();
  // No type is set after this call. The comparison covers the whole text, so it also proves that
  // no procedure adds a heading of its own.
  Check(project->IsAStandard(true));
  EXPECT_EQ(Write(*project).text, QStringLiteral("Short summary : \r\nDescription : \r\nDesigner name : \r\n"));
}

// Each case gives a road exactly the grids its flags call for and states which position every
// block must read. A block that is switched off takes no positions, so the blocks after it move
// forward.
TEST_F(StandardSummary, GridPositions) {
  const int lum = hv::hvSTDLuminance, horizontal = hv::hvSTDHorizontalIlluminance,
            scy = hv::hvSTDHemiCylindric, ti = hv::hvSTDTI, ile = hv::hvSTDILE;
  struct Case {
    const char* name;
    // The project is built only when the loop calls this, not while the table is set up. The
    // expected text can be made beforehand because it depends on grid positions and quantities
    // alone.
    std::function<void()> make;
    QString expected;
  };
  // In the first case grid 0 holds luminance, 1 horizontal and 2 semi-cylindrical illuminance, and
  // 3 and 4 are the lane centres. Without luminance the lane-centre grids vanish too, and
  // horizontal illuminance moves to grid 0.
  const Case cases[] = {
      {"CEN, 2 lanes, luminance, horizontal and semi-cylindrical",
       [&] { MakeRoad(hv::hvCENStandard, 2, 5, lum | horizontal | scy); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Horizontal(1) + SemiCylindrical(2) +
           LeftDrivingLanes(3, 2)},
      {"CEN without luminance: the first block from grid 0, no Ul block",
       [&] { MakeRoad(hv::hvCENStandard, 2, 2, horizontal | scy); },
       kMain + Horizontal(0) + SemiCylindrical(1)},
      {"CEN, vertical and hemispherical illuminance",
       [&] { MakeRoad(hv::hvCENStandard, 1, 2, hv::hvSTDHemiSpheric | hv::hvSTDVerticalIlluminance); },
       kMain + Line(QStringLiteral("EMin (HSph)"), Min(0, HS)) + Line(QStringLiteral("EAve (HSph)"), Ave(0, HS)) +
           Line(QStringLiteral("EMin (Vert) (X negative)"), Min(1, E)) +
           Line(QStringLiteral("EAve (Vert) (X negative)"), Ave(1, E))},
      {"CIE 30.2, 2 lanes, one direction", [&] { MakeRoad(hv::hvCIE30_2Standard, 2, 3); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Line(QStringLiteral("Ti [%]"), F(50)) +
           LeftDrivingLanes(1, 2)},
      {"CIE 30.2, 2 lanes, two directions",
       [&] {
         MakeRoad(hv::hvCIE30_2Standard, 2, 4);
         // The second direction adds one grid after the lane centres: 0 is the main carriageway, 1
         // and 2 its lanes, and 3 the second carriageway, with LAve 115.5 and Uo 26.8.
         Check(road->DrivingDirections(hv::hvTwoDirections));
         project->ResetRecalculate(false);
       },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Line(QStringLiteral("Ti [%]"), F(50)) +
           LeftDrivingLanes(1, 2) + Head("Second carriageway") + Line(kLAve, Ave(3, L)) + Line(QStringLiteral("Uo [%]"), Uo(3))},
      {"BS3: the weighted average before the minimum", [&] { MakeRoad(hv::hvBS3Standard, 0, 1); },
       Head("Area to illuminate") + Line(QStringLiteral("EAve [lux]"), Ave(0, E)) +
           Line(QStringLiteral("EMin [lux]"), Min(0, E))},
      {"BS2: own ratios, bare Ul", [&] { MakeRoad(hv::hvBS2Standard, 2, 2); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Line(QStringLiteral("Ti [%]"), F(50)) +
           kLongitudinal + Line(QStringLiteral("Ul"), Ul(1))},
      {"BS10, 2 lanes and the hard shoulder", [&] { MakeRoad(hv::hvBS10Standard, 2, 5); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Line(QStringLiteral("Ti [%]"), F(50)) +
           Lanes(1, 2, "") + Head("Hard shoulder") + Line(kLAve, Ave(3, L)) + Line(QStringLiteral("Uo [%]"), Uo(3)) +
           QStringLiteral("\tUl [%] : ") + Ul(4) + QStringLiteral("\r\n")},
      {"CEN 2004, 3 lanes, luminance, horizontal, hard shoulder, TI and ILE",
       [&] {
         // The eleven positions are: 0 to 2 luminance for each lane, 3 horizontal illuminance, 4
         // to 6 lane centres, 7 the shoulder's luminance, 8 its horizontal illuminance, 9 its Ul
         // line and 10 the ILE grid. Position 8 is counted but writes no lines. The main
         // carriageway shows the lowest lane figures, here those of grid 0. Of the two observers,
         // the first serves the carriageway and the second the shoulder.
         MakeRoad(hv::hvCEN2004Standard, 3, 11, lum | horizontal | ti | ile, 2);
         Check(road->HasAEmergency(true));
         MakeILEGrid(10);
       },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Horizontal(3) +
           Line(QStringLiteral("Ti [%]"), F(50)) + LeftDrivingLanes(4, 3) + Head("Hard shoulder") + Line(kLAve, Ave(7, L)) +
           Line(QStringLiteral("Uo [%]"), Uo(7)) + QStringLiteral("\tUl [%] : ") + Ul(9) + QStringLiteral("\r\n") +
           Line(QStringLiteral("Ti [%]"), F(51)) + Head("ILE Site Calculation Test Grid (MF = 0.80)") +
           Line(QStringLiteral("EMin [lux] (Z positive)"), Min(10, E)) +
           Line(QStringLiteral("EAve [lux] (Z positive)"), Ave(10, E))},
      {"CEN 2004, 3 lanes, luminance and hard shoulder without horizontal illuminance",
       [&] {
         // Without horizontal illuminance both of its positions drop out: luminance 0 to 2, lane
         // centres 3 to 5, then the shoulder's luminance at 6 and its Ul at 7.
         MakeRoad(hv::hvCEN2004Standard, 3, 8, lum);
         Check(road->HasAEmergency(true));
         project->ResetRecalculate(false);
       },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + LeftDrivingLanes(3, 3) + Head("Hard shoulder") +
           Line(kLAve, Ave(6, L)) + Line(QStringLiteral("Uo [%]"), Uo(6)) + QStringLiteral("\tUl [%] : ") + Ul(7) +
           QStringLiteral("\r\n")},
      {"CEN 2004, hard shoulder without luminance: the ILE grid after the shoulder's illuminance",
       [&] {
         // Grid 0 is the carriageway's illuminance and grid 1 the shoulder's, which only takes up
         // a place. The shoulder's heading therefore stands without lines and the ILE figures come
         // from grid 2.
         MakeRoad(hv::hvCEN2004Standard, 2, 3, horizontal | ile);
         Check(road->HasAEmergency(true));
         MakeILEGrid(2);
       },
       kMain + Horizontal(0) + Head("Hard shoulder") + Head("ILE Site Calculation Test Grid (MF = 0.80)") +
           Line(QStringLiteral("EMin [lux] (Z positive)"), Min(2, E)) +
           Line(QStringLiteral("EAve [lux] (Z positive)"), Ave(2, E))},
      {"CIE 140, 2 lanes, luminance, horizontal and TI: the TI grid passed over",
       [&] { MakeRoad(hv::hvCIE140Standard, 2, 6, lum | horizontal | ti); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Horizontal(2) +
           Line(QStringLiteral("Ti [%]"), F(50)) + LeftDrivingLanes(4, 2)},
      {"CIE 140 without TI", [&] { MakeRoad(hv::hvCIE140Standard, 2, 5, lum | horizontal); },
       kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) + Horizontal(2) + LeftDrivingLanes(3, 2)},
      {"CIE 140 writes no ILE figures", [&] { MakeRoad(hv::hvCIE140Standard, 1, 2, scy | ile); },
       kMain + SemiCylindrical(0)},
  };
  for (const Case& c : cases) {
    c.make();
    // Plain strings make a mismatch readable in the test output, and the case name tells which
    // road failed.
    EXPECT_EQ(Body().toStdString(), c.expected.toStdString()) << c.name;
  }
}

// The second line depends on the exact count: a third observer removes it although the second
// still holds 51. BS10 does not show it for any of the three counts.
TEST_F(StandardSummary, SecondTIWithExactlyTwoObservers) {
  for (int observers : {1, 2, 3}) {
    for (hv::hvStandardType type : {hv::hvBS2Standard, hv::hvCIE30_2Standard, hv::hvBS10Standard}) {
      MakeRoad(type, 1, 4, 0, observers);
      const bool shown = Body().contains(QStringLiteral("\tTi(2) [%] : 51.0\r\n"));
      EXPECT_EQ(shown, observers == 2 && type != hv::hvBS10Standard) << type << " with " << observers;
    }
  }
}

TEST_F(StandardSummary, SurroundRatioLines) {
  struct Case {
    hv::hvStandardType type;
    bool viewSR, stdSR;
    bool shown;
  };
  // Three rules are covered: the CEN and CIE 140 types need both the display option and the
  // calculation flag, CIE 30.2 and BS2 need the display option alone, and BS10 and BS3 write no
  // such line even with both set.
  const Case cases[] = {
      {hv::hvCENStandard, true, true, true},        {hv::hvCENStandard, true, false, false},
      {hv::hvCENStandard, false, true, false},      {hv::hvCEN2004Standard, true, true, true},
      {hv::hvCIE140Standard, true, true, true},     {hv::hvCIE140Standard, false, true, false},
      {hv::hvCIE30_2Standard, true, false, true},   {hv::hvCIE30_2Standard, false, false, false},
      {hv::hvBS2Standard, true, false, true},       {hv::hvBS10Standard, true, true, false},
      {hv::hvBS3Standard, true, true, false},
  };
  for (const Case& c : cases) {
    MakeRoad(c.type, 1, 4, c.stdSR ? hv::hvSTDSR : 0);
    // MakeRoad does not touch this option, so each round must set it, or the value of the round
    // before would remain.
    source.viewSR = c.viewSR;
    // One decimal finer than the tenths SR requirements come in.
    EXPECT_EQ(Body().contains(QStringLiteral("\tSR : 0.60\r\n")), c.shown)
        << c.type << " view " << c.viewSR << " calculated " << c.stdSR;
  }
}

TEST_F(StandardSummary, EmptySurroundRatio) {
  Check(settings().Precision(hv::hvPrecisionSR, 2));
  source.viewSR = true;
  struct Case {
    hv::hvStandardType type;
    const char* line;
  };
  const Case cases[] = {
      {hv::hvCENStandard, "\tSR : Not computed\r\n"},
      {hv::hvCIE30_2Standard, "\tSR : Not computed\r\n"},
      {hv::hvBS2Standard, "\tSR : Not computed\r\n"},
  };
  for (const Case& c : cases) {
    MakeRoad(c.type, 1, 4, hv::hvSTDSR);
    // The -1 stands for a ratio without a result and must follow MakeRoad, which stores 0.6.
    road->SR_(-1);
    EXPECT_TRUE(Body().contains(QString::fromLatin1(c.line))) << c.type;
  }
}

TEST_F(StandardSummary, MaintenanceFactorAlwaysWithTwoDecimals) {
  // Neither 0 nor 3 decimals for illuminance may reach the factor in the heading; with them it
  // would read 1 or 0.800.
  for (int decimals : {0, 3}) {
    Check(settings().Precision(hv::hvPrecisionIL, decimals));
    MakeRoad(hv::hvCEN2004Standard, 1, 1, hv::hvSTDILE);
    MakeILEGrid(0);
    EXPECT_TRUE(Body().contains(QStringLiteral("ILE Site Calculation Test Grid (MF = 0.80)\r\n"))) << decimals;
  }
}

// The lowest average and the lowest Uo are sought separately. The expected pair, 5 from lane 1 and
// 20 from lane 2, belongs to no single lane, so taking both from one grid would fail.
TEST_F(StandardSummary, LaneMinimaFromDifferentLanes) {
  MakeRoad(hv::hvCEN2004Standard, 2, 4, hv::hvSTDLuminance);
  // Lane 1: 4 and 6 (average 5, Uo 80); lane 2: 2 and 18 (average 10, Uo 20).
  auto lane1 = Item(project->Grids()->Item(0)), lane2 = Item(project->Grids()->Item(1));
  Check(lane1->ResetResult_(0));
  Check(lane2->ResetResult_(0));
  SetValues(*lane1, hv::hvLuminance, {4, 6});
  SetValues(*lane2, hv::hvLuminance, {2, 18});
  project->ResetRecalculate(false);
  EXPECT_TRUE(Body().startsWith(kMain + Line(kLAve, F(5)) + Line(QStringLiteral("Uo [%]"), F(20))));
}

TEST_F(StandardSummary, ZeroDivisorsGiveZeroRatios) {
  // BS2: LAve 0 on grid 0 and LMax 0 on the observer line.
  MakeRoad(hv::hvBS2Standard, 1, 2);
  // A reset to 0 leaves every point at 0, so Uo and Ul would both divide 0 by 0. The lines must
  // still appear, with "0.0", and the status must be ok.
  for (int g : {0, 1}) {
    auto grid = Item(project->Grids()->Item(g));
    Check(grid->ResetResult_(0));
  }
  project->ResetRecalculate(false);
  EXPECT_EQ(Body(), kMain + Line(kLAve, F(0)) + Line(QStringLiteral("Uo [%]"), F(0)) +
                        Line(QStringLiteral("Ti [%]"), F(50)) + kLongitudinal + Line(QStringLiteral("Ul"), F(0)));
  // CEN 2004: the hard shoulder's Uo.
  MakeRoad(hv::hvCEN2004Standard, 1, 4, hv::hvSTDLuminance);
  Check(road->HasAEmergency(true));
  // With one lane, grid 0 is the luminance, 1 the lane centre, 2 the shoulder's luminance and 3
  // its Ul. Only the shoulder's average becomes 0.
  Check(Item(project->Grids()->Item(2))->ResetResult_(0));
  project->ResetRecalculate(false);
  EXPECT_TRUE(Body().contains(Head("Hard shoulder") + Line(kLAve, F(0)) + Line(QStringLiteral("Uo [%]"), F(0))));
}

// Write hands back both the status and the text made so far. The first part stops at the surround
// ratio, which comes after Ti and before the longitudinal block; the second stops inside that
// block.
TEST_F(StandardSummary, AFailureKeepsTheLinesBeforeIt) {
  source.viewSR = true;
  MakeRoad(hv::hvCIE30_2Standard, 1, 2);
  // Awaiting recalculation: SR is refused; the summary tells nobody itself.
  road->ResetRecalculate(true);
  struct Recorder : mdlGlobal::StatusSink {
    void ShowStatus(const QString& text, int) override { shown.append(text); }
    QStringList shown;
  } recorder;
  mdlGlobal::StatusSink* previous = mdlGlobal::SetStatusSink(&recorder);
  const auto summary = Write(*project);
  // The former sink goes back before the checks: `recorder` is a local object, and the global
  // pointer must not outlive it.
  mdlGlobal::SetStatusSink(previous);
  EXPECT_TRUE(recorder.shown.isEmpty());
  EXPECT_EQ(summary.status, hv::Code::NotCalculated);
  EXPECT_EQ(summary.text.section(QStringLiteral("\r\n"), 3),
            kMain + Line(kLAve, Ave(0, L)) + Line(QStringLiteral("Uo [%]"), Uo(0)) +
                Line(QStringLiteral("Ti [%]"), F(50)));
  // A grid position beyond the generated grids.
  source.viewSR = false;
  // Luminance takes grid 0, so the two lane centres would be grids 1 and 2. Lane 1 asks for 1 + 2
  // - 1 = 2, while only 0 and 1 exist.
  MakeRoad(hv::hvCENStandard, 2, 2, hv::hvSTDLuminance);
  const auto beyond = Write(*project);
  EXPECT_EQ(beyond.status, hv::Code::IndexOutOfLimit);
  // Driving on the left, lane 1 reads the last lane-centre grid, the one beyond: the heading stands alone.
  EXPECT_TRUE(beyond.text.endsWith(kLongitudinal)) << beyond.text.toStdString();
}

}  // namespace
}  // namespace resultstest
