// The summaries of the seven standards on roads the engine generates and
// calculates: every figure is the engine's summary of the grid that the
// generation order puts at that place, formatted here independently with
// the precision set by the test; the blocks shown, moved and closed up.
#include <QStringList>

#include <cmath>

#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/report/standard_section_support.h"
#include "varizove/report/section_builders.h"
#include "varizove/report/standard_sections.h"
#include "varizove/results/summary.h"

namespace hv::reports::test {
namespace {

using report::test::TextsOf;

// A figure as the summaries print it with `decimals` decimals.
QString F(float value, int decimals = 3) { return QString::number(static_cast<double>(value), 'f', decimals) + " "; }

// Fixture whose helpers read the expected figures straight from the engine objects of the current
// road, so they are meaningful only after Calculate and only until the next MakeRoad. Grids are
// addressed by index in the order the engine generated them, and each test spells out the indices
// it expects the report to read.
class Summaries : public StandardReport {
 protected:
  // Statistic s of quantity q on grid g; ext goes through unchanged as the last argument of
  // Summary, where the CIE 140 test passes 0 and 1. The index must exist because Item is
  // dereferenced unchecked. A refused summary records a failure naming the grid and yields -1, so
  // the test carries on to its other checks.
  float S(int g, std::int32_t q, std::int32_t s, std::int32_t ext = -1) const {
    const auto value = (*project->Grids()->Item(g))->Summary(q, s, 0, ext);
    EXPECT_TRUE(value.ok()) << "grid " << g;
    return value.value_or(-1);
  }
  float L(int g, std::int32_t s) const { return S(g, hvLuminance, s); }
  // Unlike S, a refused value records no failure here: it becomes -1, and the comparison with the
  // printed text has to show it.
  float TI(int o) const { return (*project->Observers()->Item(o))->Value(hvTI, 0, 0).value_or(-1); }
  int Grids() const { return project->Grids()->Count(); }
  // The y of a line grid's first point.
  float LineY(int g) const { return *(*project->Grids()->Item(g))->y(hvGlobalSystem, 0); }
  // Takes the observer attached to the grid itself, not one from the project's list, so it suits
  // luminance grids whose index differs from the observer's.
  float ObserverY(int g) const { return (*(*project->Grids()->Item(g))->Observer())->y(hvGlobalSystem); }
  // Three decimals whatever the precision settings, with no trailing space, unlike the figures
  // made by F. A coordinate of 1.75 reads 1.750.
  QString Position(int o) const {
    const auto observer = *project->Observers()->Item(o);
    return QStringLiteral("%1; %2; %3")
        .arg(observer->x(), 0, 'f', 3)
        .arg(observer->y(), 0, 'f', 3)
        .arg(observer->z(), 0, 'f', 3);
  }
  // Replaces the road, calculates it and prints one section. Display settings in context have to
  // be set before this call. After a second call the helpers read the second road, so the figures
  // of an earlier document must be compared first.
  std::shared_ptr<const report::Document> Calculated(const Road& r, const char* section) {
    MakeRoad(r);
    Calculate();
    return Run(section);
  }
  // Keeps the order of the names, so comparing the result with Stems proves both that the expected
  // controls are shown and that the remaining ones are hidden.
  QStringList ShownOf(const QStringList& names) const {
    QStringList shown;
    for (const QString& name : names)
      if (Shown(name)) shown << name;
    return shown;
  }
  // Both ends are included: stem txtUL from 1 to 2 gives txtUL1 and txtUL2. A range whose end lies
  // before its start gives an empty list.
  static QStringList Stems(const char* stem, int from, int to) {
    QStringList names;
    for (int k = from; k <= to; ++k) names << QString::fromLatin1(stem) + QString::number(k);
    return names;
  }
};

// The two pictures are checked as mirror images on a width of 15 pixels: a point at x on one is at
// 14 - x on the other, so 10 pairs with 4, 8 with 6 and 3 with 11.
TEST_F(Summaries, DirectionPicturesAreHalfDiscsFacingTheirDirection) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    const QImage picture = DirectionPicture(index);
    EXPECT_EQ(picture.size(), QSize(15, 17));
    // Any opacity above zero counts as paint, so a half-transparent edge pixel is painted too.
    const auto painted = [&picture](int x, int y) { return qAlpha(picture.pixel(x, y)) > 0; };
    // Near the top the half disc is narrow at its curved side: the top row
    // holds paint only next to the flat side.
    const bool curvedLeft = index == 0;
    EXPECT_TRUE(painted(curvedLeft ? 10 : 4, 2));
    EXPECT_FALSE(painted(curvedLeft ? 4 : 10, 2));
    // Across the middle the disc reaches out to the curved side.
    EXPECT_TRUE(painted(curvedLeft ? 4 : 10, 8));
    // Inside, the disc is grey; at its outermost point on the curved side, on the middle row, the
    // outline is black. Exact colours are compared, so both points must be fully covered by their
    // own colour.
    EXPECT_EQ(picture.pixelColor(curvedLeft ? 8 : 6, 8), QColor(160, 160, 160));
    EXPECT_EQ(picture.pixelColor(curvedLeft ? 3 : 11, 8), QColor(Qt::black));
  }
}

// The expected texts include the trailing space that follows every figure. The last case is the
// delicate one: 1.005f is stored as about 1.004999995, which plain formatting to two decimals
// turns into 1.00, while Figure must give 1.01. F in this file formats plainly, so it would not
// reproduce that case.
TEST_F(Summaries, FiguresFollowThePrecisionOfTheirQuantity) {
  const struct {
    hvPrecisionCode code;
    int decimals;
    float value;
    const char* text;
  } cases[] = {
      {hvPrecisionPE, 0, 100.0f * 0.5f / 1.25f, "40 "}, {hvPrecisionPE, 1, 100.0f * 0.5f / 1.25f, "40.0 "},
      {hvPrecisionLU, 2, 1.2345f, "1.23 "},             {hvPrecisionIL, 1, 15.26f, "15.3 "},
      {hvPrecisionIL, 1, 7.04f, "7.0 "},                {hvPrecisionLU, 2, 1.005f, "1.01 "},
  };
  for (const auto& c : cases) {
    // The precision belongs to the shared engine settings, so each case sets its own before
    // formatting; two cases with the same code would otherwise print alike.
    ASSERT_TRUE(settings().Precision(c.code, c.decimals).ok());
    EXPECT_EQ(standard::Figure(c.value, c.code), c.text) << c.value;
  }
  // A missing value gives a wholly empty text, without even the trailing space.
  EXPECT_EQ(standard::Figure(std::nullopt, hvPrecisionSR), "");
}

// The figures compared with a requirement, one decimal finer than it:
// uniformities than their whole-percent requirements, SR than its tenths,
// so that 0.46 does not read as the 0.5 it is held to.
TEST_F(Summaries, ComparedFiguresShowOneDecimalMoreThanTheirRequirement) {
  // The finer decimal is a minimum and is not added to the setting. PE set to 0 prints one
  // decimal, 40.0, but set to 2 stays at 57.84; SR set to 1 prints 0.46 and set to 3 stays at
  // 0.460. The luminance case shows that a quantity outside this rule keeps its own two decimals.
  const struct {
    hvPrecisionCode code;
    int decimals;
    float value;
    const char* text;
  } cases[] = {
      {hvPrecisionPE, 0, 100.0f * 0.5f / 1.25f, "40.0 "}, {hvPrecisionPE, 2, 57.84f, "57.84 "},
      {hvPrecisionSR, 1, 0.46f, "0.46 "},                {hvPrecisionSR, 3, 0.46f, "0.460 "},
      {hvPrecisionLU, 2, 1.2345f, "1.23 "},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(settings().Precision(c.code, c.decimals).ok());
    EXPECT_EQ(standard::ComparedFigure(c.value, c.code), c.text) << c.value;
  }
  EXPECT_EQ(standard::ComparedFigure(std::nullopt, hvPrecisionSR), "");
}

// The grids read are 0 for the whole carriageway, 1 to the number of lanes for the lane rows, and
// the next one for the second observer. With two lanes in two directions that second field is grid
// 3.
TEST_F(Summaries, CIE302LanesCarriagewaysAndSecondObserver) {
  const struct {
    const char* what;
    std::int32_t lanes;
    hvDrivingDirections directions;
  } cases[] = {{"one lane, one direction", 1, hvOneDirection},
               {"two lanes, two directions", 2, hvTwoDirections},
               {"six lanes, one direction", 6, hvOneDirection}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    context.settings.ViewSR = false;
    const auto document =
        Calculated({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, c.directions, c.lanes}, "rptSummaryCIE");
    EXPECT_EQ(Errors(*document), "");
    EXPECT_EQ(TextsOf(*document, "txtLAve"), QStringList{F(L(0, hvAAve))});
    EXPECT_EQ(TextsOf(*document, "txtUo"), QStringList{F(L(0, hvMinOnAAve))});
    EXPECT_EQ(TextsOf(*document, "txtTI"), QStringList{F(TI(0))});
    // Asking about all six columns and expecting just the road's lanes also catches a column left
    // visible beyond the last lane.
    EXPECT_EQ(ShownOf(Stems("lblUL", 1, 6)), Stems("lblUL", 1, c.lanes));
    EXPECT_EQ(ShownOf(Stems("txtUL", 1, 6)), Stems("txtUL", 1, c.lanes));
    for (int k = 1; k <= c.lanes; ++k)
      EXPECT_EQ(TextsOf(*document, QStringLiteral("txtUL%1").arg(k)), QStringList{F(L(k, hvMinOnMax))});
    EXPECT_EQ(TextsOf(*document, "lblUL1"), QStringList{"Ul (1) :"});
    const bool two = c.directions == hvTwoDirections;
    // The second observer's block needs 750 twips more; without it the band must close up so that
    // the next section does not start after a gap.
    EXPECT_EQ(section->FindBand("Detail")->Height(), two ? 2715 : 1965);
    EXPECT_EQ(Shown("lblSecond"), two);
    EXPECT_EQ(TextsOf(*document, "txtLAve2"), two ? QStringList{F(L(c.lanes + 1, hvAAve))} : QStringList{});
    EXPECT_EQ(TextsOf(*document, "txtUo2"), two ? QStringList{F(L(c.lanes + 1, hvMinOnAAve))} : QStringList{});
    // The second observer's TI with exactly two observers.
    const bool second = project->Observers()->Count() == 2;
    EXPECT_EQ(Shown("txtTI2"), second);
    // Observer 1 exists for certain only under this condition, and TI would dereference a missing
    // item without it.
    if (second) {
      EXPECT_EQ(TextsOf(*document, "txtTI2"), QStringList{F(TI(1))});
    }
    EXPECT_FALSE(Shown("txtSR"));
  }
}

// The observers are edited after the calculation, and the section is then printed with Run.
// Calculated would build a fresh road and undo the edit. Together with the two-observer case of
// the previous test this pins the condition to exactly two, not to two or more.
TEST_F(Summaries, TheSecondTIHidesWithOneOrThreeObservers) {
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2});
  Calculate();
  while (project->Observers()->Count() < 3) ASSERT_TRUE(project->Observers()->Add().ok());
  auto document = Run("rptSummaryCIE");
  EXPECT_FALSE(Shown("txtTI2"));
  while (project->Observers()->Count() > 1) ASSERT_TRUE(project->Observers()->Remove(1).ok());
  document = Run("rptSummaryCIE");
  EXPECT_FALSE(Shown("txtTI2"));
}

TEST_F(Summaries, CIE302SurroundRatioWithTheDisplayOnly) {
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2});
  Calculate();
  context.settings.ViewSR = true;
  auto document = Run("rptSummaryCIE");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_TRUE(Shown("txtSR"));
  // The outer dereference takes the value out of the call's status; what remains is optional,
  // because a calculated road may have no ratio. The field is expected to be empty in that case.
  const auto sr = *road->SR();
  EXPECT_EQ(Text("txtSR"), sr ? F(*sr) : QString());
  // An engine without a ratio prints an empty field.
  road->SR_(-1.0f);
  // Run again on the same road: a new calculation would overwrite the -1 just stored. The missing
  // ratio must be neither printed as -1.000 nor reported as an error.
  document = Run("rptSummaryCIE");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(Text("txtSR"), "");
}

// Road details, summary and luminaires are put under one master so that a failure in the middle
// section can be seen to leave its neighbours alone.
TEST_F(Summaries, ARoadAwaitingRecalculationIsReportedOnceAndTheReportCompletes) {
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2});
  Calculate();
  ASSERT_TRUE(road->Spacing(32).ok());
  // Makes sure of the starting point: changing the spacing after the calculation has to invalidate
  // the results, otherwise the summary would print the old figures and no error could be expected.
  ASSERT_EQ(road->SR().status().code(), Code::NotCalculated);
  context.settings.ViewSR = true;
  SectionBuilders builders;
  builders.context = context;
  auto master = builders.Factory().Make("rptProject", builders.context);
  std::int32_t top = 0;
  builders.SetReportOfStandard(*master, "ROADDETAIL", top);
  builders.SetReportOfSummary(hvCIE30_2Standard, *master, "SUMMARYVALUES", top);
  builders.SetReportOfStandard2(*master, "LUMINAIRESDETAIL", top);
  const auto document = report::test::RunFixed(*master);
  // Exactly one error for three sections: the road and luminaire details read the road's input,
  // which stays available without results.
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, "rptSummaryCIE");
  EXPECT_EQ(document->errors[0].band, "Detail");
  EXPECT_EQ(document->errors[0].event, "Format");
  EXPECT_TRUE(document->errors[0].description.contains("No calculated")) << Errors(*document);
  EXPECT_FALSE(document->cancelled);
  // This section comes after the failing one, so its text proves that the report went on, and
  // 32.000 shows that it read the changed spacing.
  EXPECT_EQ(TextsOf(*document, "txtSpacing", "rptStandard2"), QStringList{"32.000"});
}

// On this two-lane road a single Ul is printed, taken from grid 1, the first lane row, while the
// averages come from grid 0.
TEST_F(Summaries, BS2ReadsTheRatioAlwaysAndTheObserversLane) {
  context.settings.ViewSR = false;
  const auto document = Calculated({hvBS2Standard, hvSingleSidedLeft, hvLeftDriving, hvOneDirection, 2}, "rptSummaryBS2");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtLAve"), QStringList{F(L(0, hvAAve))});
  EXPECT_EQ(TextsOf(*document, "txtUL"), QStringList{F(L(1, hvMinOnMax))});
  EXPECT_EQ(TextsOf(*document, "lblObserverLane"), QStringList{"Observer's lane"});
  EXPECT_FALSE(Shown("txtSR"));
  const auto sr = *road->SR();
  // Text looks at the control and TextsOf at what reached the page. The pair shows that the field
  // is filled even with the display off, yet nothing of it is printed.
  EXPECT_EQ(Text("txtSR"), sr ? F(*sr) : QString());
  EXPECT_TRUE(TextsOf(*document, "txtSR").isEmpty());
}

// With two lanes the order is grid 0 for the carriageway, 1 and 2 for the lane rows, 3 for the
// hard shoulder and 4 for its centre line. The field txtUL without a number belongs to that centre
// line, not to a lane.
TEST_F(Summaries, BS10PrintsItsHardShoulderWithoutMarker) {
  const auto document = Calculated({hvBS10Standard, hvTwin, hvLeftDriving, hvOneDirection, 2}, "rptSummaryBS10");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(ShownOf(Stems("txtUL", 1, 6)), Stems("txtUL", 1, 2));
  for (int k = 1; k <= 2; ++k)
    EXPECT_EQ(TextsOf(*document, QStringLiteral("txtUL%1").arg(k)), QStringList{F(L(k, hvMinOnMax))});
  EXPECT_EQ(TextsOf(*document, "lblSecond"), QStringList{"Hard shoulder"});
  // The shape must be absent from the layout altogether; a hidden one would still be found.
  EXPECT_EQ(section->Find<report::Shape>("shpSecond"), nullptr);
  EXPECT_EQ(TextsOf(*document, "txtLAve2"), QStringList{F(L(3, hvAAve))});
  EXPECT_EQ(TextsOf(*document, "txtUo2"), QStringList{F(L(3, hvMinOnAAve))});
  EXPECT_EQ(TextsOf(*document, "txtUL"), QStringList{F(L(4, hvMinOnMax))});
}

TEST_F(Summaries, BS3PrintsTheWeightedAverage) {
  MakeRoad({hvBS3Standard, hvOppositeWithoutCentral});
  Calculate();
  ASSERT_TRUE(settings().Precision(hvPrecisionIL, 1).ok());
  const auto document = Run("rptSummaryBS3");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtEAve"), QStringList{F(S(0, hvIlluminance, hvWAve), 1)});
  EXPECT_EQ(TextsOf(*document, "txtEMin"), QStringList{F(S(0, hvIlluminance, hvMin), 1)});
  // Guards the check on txtEAve: if both averages were equal on this road, printing the wrong one
  // would go unnoticed.
  EXPECT_NE(S(0, hvIlluminance, hvWAve), S(0, hvIlluminance, hvAAve));
  EXPECT_EQ(TextsOf(*document, "lblUnitEAve"), QStringList{"lux"});
  EXPECT_EQ(TextsOf(*document, "lblMain"), QStringList{"Area to be illuminated"});
}

// Both halves print the same section from roads with different flags, so the same block has to
// find its grid at different indices. In the first, grid 0 is the luminance, 1 the horizontal
// illuminance, and 2 and 3 are the lane rows.
TEST_F(Summaries, CENRowsComeFromTheGridsInGenerationOrder) {
  context.settings.ViewSR = true;
  auto document = Calculated({hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
                              hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDTI},
                             "rptSummaryCEN");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtLAve"), QStringList{F(L(0, hvAAve))});
  EXPECT_EQ(TextsOf(*document, "txtUo"), QStringList{F(L(0, hvMinOnAAve))});
  EXPECT_EQ(TextsOf(*document, "txtEMin"), QStringList{F(S(1, hvIlluminance, hvMin))});
  EXPECT_EQ(TextsOf(*document, "txtEAve"), QStringList{F(S(1, hvIlluminance, hvAAve))});
  EXPECT_EQ(TextsOf(*document, "lblUnitEMin"), QStringList{"Lux"});
  EXPECT_EQ(TextsOf(*document, "txtTI"), QStringList{F(TI(0))});
  EXPECT_EQ(TextsOf(*document, "txtUL1"), QStringList{F(L(2, hvMinOnMax))});
  EXPECT_EQ(TextsOf(*document, "txtUL2"), QStringList{F(L(3, hvMinOnMax))});
  // The ratio is among the hidden fields although its display is on, since this road is calculated
  // without hvSTDSR.
  for (const char* empty : {"txtVEMin", "txtSEmin", "txtC1EMin", "txtC2EAve", "txtUL3", "txtSR"})
    EXPECT_FALSE(Shown(empty)) << empty;
  EXPECT_EQ(TextsOf(*document, "lblSR"), QStringList{});
  // Hidden labels leave nothing in the document, so their captions can be checked only on the
  // controls themselves.
  EXPECT_EQ(Get<report::Label>("lblVEmin").Caption(), "EMin (Vertical) :");
  EXPECT_EQ(Get<report::Label>("lblC1EMin").Caption(), "EMin (SC1) :");
  EXPECT_EQ(Get<report::Label>("lblC2EAve").Caption(), "EAve (SC2) :");

  // Only the vertical illuminance: from the first grid.
  document = Calculated({hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
                         hvSTDVerticalIlluminance},
                        "rptSummaryCEN");
  EXPECT_EQ(Errors(*document), "");
  // With no other quantity calculated, the vertical illuminance moves to grid 0; a fixed index
  // carried over from a fuller road would miss it.
  EXPECT_EQ(TextsOf(*document, "txtVEMin"), QStringList{F(S(0, hvIlluminance, hvMin))});
  EXPECT_EQ(TextsOf(*document, "txtVEAve"), QStringList{F(S(0, hvIlluminance, hvAAve))});
  EXPECT_FALSE(Shown("lblLongitudinal"));
  EXPECT_FALSE(Shown("txtLAve"));
}

// The lane tables of CIE 140 and CEN 2004.
class LaneSummaries : public Summaries {
 protected:
  // Column c shows the lane row on the line of its luminance field's
  // observer, with that field's LAve, Uo and observer y above it.
  void ExpectColumnsOnTheirLines(const report::Document& document, int lanes, int firstRow) {
    // Columns and lane rows are paired by position and not by index, because the two need not run
    // in the same order. For three lanes with the first row at 3, column 1 takes the y of field 0
    // and looks through grids 3 to 5 for the line within 0.01 m of it. A column without a match
    // ends this helper, though not the test that called it.
    for (int c = 1; c <= lanes; ++c) {
      SCOPED_TRACE(c);
      const int field = c - 1;
      const float y = ObserverY(field);
      // The position is printed without the trailing space of the other figures, hence the
      // trimming.
      EXPECT_EQ(TextsOf(document, QStringLiteral("txtObsY%1").arg(c)), QStringList{F(y).trimmed()});
      EXPECT_EQ(TextsOf(document, QStringLiteral("txtLAve%1").arg(c)), QStringList{F(L(field, hvAAve))});
      int row = -1;
      for (int r = firstRow; r < firstRow + lanes; ++r)
        if (std::fabs(LineY(r) - y) < 0.01f) row = r;
      ASSERT_GE(row, 0) << "no lane row along y " << y;
      EXPECT_EQ(TextsOf(document, QStringLiteral("txtUL%1").arg(c)), QStringList{F(L(row, hvMinOnMax))});
    }
  }
  // Lane numbers start at 1 and lane k is read from luminance grid k - 1. The strict comparison
  // keeps the first of equal averages, which is the rule the report's bold type is held to.
  int LowestLane(int lanes) const {
    int lowest = 1;
    for (int k = 2; k <= lanes; ++k)
      if (L(k - 1, hvAAve) < L(lowest - 1, hvAAve)) lowest = k;
    return lowest;
  }
  // Reads the font of the controls, so it tells nothing about whether they are shown. The layout
  // has six lane columns, and callers with more lanes limit the argument to 6.
  QStringList Bold(int lanes) const {
    QStringList bold;
    for (int k = 1; k <= lanes; ++k)
      if (Get<report::Field>(QStringLiteral("txtLAve%1").arg(k)).Font().bold) bold << QString::number(k);
    return bold;
  }
};

TEST_F(LaneSummaries, LaneColumnsFollowTheObserversLineUnderEitherDriving) {
  const struct {
    const char* section;
    hvStandardType type;
    bool shoulder;
    float firstLine;  // the observer line of the first luminance field
  } roads[] = {{"rptSummaryCIE140", hvCIE140Standard, false, 0.5f * 3.5f},
               {"rptSummaryCEN2004", hvCEN2004Standard, false, 0.5f * 3.5f},
               {"rptSummaryCEN2004", hvCEN2004Standard, true, -1}};
  for (const auto& r : roads) {
    for (hvDriving driving : {hvLeftDriving, hvRightDriving}) {
      SCOPED_TRACE(std::string(r.section) + (r.shoulder ? " with a hard shoulder" : "") +
                   (driving == hvLeftDriving ? ", left" : ", right"));
      // Only the luminance is calculated, so nothing stands between the three fields and the lane
      // rows; another flag could shift the rows away from index 3.
      const auto document = Calculated(
          {r.type, hvSingleSidedRight, driving, hvOneDirection, 3, hvSTDLuminance, r.shoulder}, r.section);
      EXPECT_EQ(Errors(*document), "");
      // The luminance fields 0 to 2, then the lane rows 3 to 5.
      ExpectColumnsOnTheirLines(*document, 3, 3);
      // A negative firstLine leaves this check out, as for the road with a hard shoulder.
      // Elsewhere the first observer stands in the middle of the first lane, at 0.5 * 3.5 = 1.75
      // m, for left and right driving alike.
      if (r.firstLine >= 0) {
        EXPECT_NEAR(ObserverY(0), r.firstLine, 0.01f);
      }
      EXPECT_EQ(Bold(3), QStringList{QString::number(LowestLane(3))});
    }
  }
}

// The result window and the report give lane k the same Ul: that of the lane
// whose observer the report prints in column k. The road is lit from one
// side, the luminaires hanging over the middle of the lane from y = 0 to 3.5,
// so that lane's centre line runs right under them: its luminance peaks
// under each luminaire and falls away between them, while on the other lane,
// 3.5 m aside, the peaks are flattened by the distance and the dips between
// luminaires nearly the same. The lane under the luminaires therefore has
// the lower Ul, whichever side the traffic drives on.
TEST_F(LaneSummaries, ResultWindowAndReportGiveEachLaneTheUlOfTheLaneWhoseObserverIsPrinted) {
  // The summary's labels come from the interface texts and the report's from its own language, so
  // the interface language has to be loaded here before WriteSummary asks for them.
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
  for (hvDriving driving : {hvRightDriving, hvLeftDriving}) {
    SCOPED_TRACE(driving == hvLeftDriving ? "left-hand driving" : "right-hand driving");
    MakeRoad({hvCEN2004Standard, hvSingleSidedRight, driving, hvOneDirection, 2, hvSTDLuminance});
    // Half of the 3.5 m lane, which brings the luminaires over y = 1.75. It must be set before the
    // calculation, as results follow the geometry they were calculated with.
    ASSERT_TRUE(road->Overhang(hvLateral, 1.75f).ok());
    Calculate();
    const auto document = Run("rptSummaryCEN2004");
    EXPECT_EQ(Errors(*document), "");

    // The report: which column holds the lane under the luminaires.
    ASSERT_EQ(TextsOf(*document, "txtObsY1"), QStringList{"1.750"});
    // These two positions tie column 1 to the lane under the luminaires and column 2 to the other;
    // the comparison of the Ul values below means nothing without them.
    ASSERT_EQ(TextsOf(*document, "txtObsY2"), QStringList{"5.250"});
    const float under = TextsOf(*document, "txtUL1").value(0).toFloat();
    const float aside = TextsOf(*document, "txtUL2").value(0).toFloat();
    // The margin of one percentage point keeps the lanes clearly apart, so swapped values cannot
    // pass as a difference in rounding.
    EXPECT_LT(under + 1.0f, aside);

    // The result window's summary, lane by lane.
    const varizove::SummarySource source{[](std::int32_t id) { return mdlGlobal::UIText(id); }, QStringLiteral("."),
                                         false};
    const auto summary = varizove::WriteSummary(*project, source);
    ASSERT_TRUE(summary.status.ok());
    // Cuts out what stands between the lane's label and the end of its line, then adds the space
    // that report figures end with so that the result compares with F. A missing label is recorded
    // as a failure together with the whole summary text.
    const auto shown = [&](int lane) {
      const QString label = QStringLiteral("\tUl %1 [%] : ").arg(lane);
      const qsizetype at = summary.text.indexOf(label);
      EXPECT_GE(at, 0) << summary.text.toStdString();
      return summary.text.mid(at + label.size()).section(QStringLiteral("\r\n"), 0, 0) + QLatin1Char(' ');
    };
    // The figure was read back from a text of three decimals, and F writes three again, so it
    // returns to the very text the report printed.
    EXPECT_EQ(shown(1).toStdString(), F(under).toStdString());
    EXPECT_EQ(shown(2).toStdString(), F(aside).toStdString());
  }
}

TEST_F(LaneSummaries, OfEqualLowestAveragesTheFirstIsBold) {
  // Luminaires opposite each other light the two lanes as mirror images.
  for (const char* section : {"rptSummaryCIE140", "rptSummaryCEN2004"}) {
    SCOPED_TRACE(section);
    const hvStandardType type = QString(section).contains("140") ? hvCIE140Standard : hvCEN2004Standard;
    const auto document =
        Calculated({type, hvOppositeWithoutCentral, hvRightDriving, hvOneDirection, 2, hvSTDLuminance}, section);
    EXPECT_EQ(Errors(*document), "");
    // The averages must be equal to the last bit. With the slightest difference there is no tie,
    // and the bold column would follow from the values instead of the rule.
    ASSERT_EQ(L(0, hvAAve), L(1, hvAAve));
    EXPECT_EQ(Bold(2), QStringList{"1"});
  }
}

TEST_F(LaneSummaries, CIE140BlocksMoveUpIntoTheRoomOfWhatIsNotCalculated) {
  constexpr int kL = hvSTDLuminance, kH = hvSTDHorizontalIlluminance, kC = hvSTDHemiCylindric, kT = hvSTDTI,
                kR = hvSTDSR;
  // The first case gives the places with nothing moved. Leaving out the TI lifts what follows by
  // 340 twips, 2509 to 2169; leaving out the luminance with it lifts by 2140, 2509 to 369. A
  // missing horizontal illuminance lifts the cylindric block by 921, 3430 to 2509, and together
  // with missing luminance by 3061, to 369. The illuminance block itself keeps its original place
  // while it is hidden.
  const struct {
    const char* what;
    int flags;
    int illuminance, eMin, eAve, sr, illuminanceBullet, cylindric;
  } cases[] = {
      {"everything", kL | kH | kC | kT | kR, 2509, 2820, 3118, 2835, 2622, 3430},
      {"luminance without TI", kL | kH | kC | kR, 2169, 2480, 2778, 2495, 2282, 3090},
      {"no luminance", kH | kC | kR, 369, 680, 978, 695, 482, 1290},
      {"no luminance, no horizontal", kC, 2509, 2820, 3118, 2835, 2622, 369},
      {"luminance and TI without horizontal", kL | kC | kT, 2509, 2820, 3118, 2835, 2622, 2509},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    context.settings.ViewSR = true;
    const auto document =
        Calculated({hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, c.flags},
                   "rptSummaryCIE140");
    EXPECT_EQ(Errors(*document), "");
    const auto top = [this](const char* name) { return Get<report::Control>(name).Top(); };
    EXPECT_EQ(top("lblIlluminance"), c.illuminance);
    EXPECT_EQ(top("lblEMin"), c.eMin);
    EXPECT_EQ(top("txtEAve"), c.eAve);
    EXPECT_EQ(top("txtSR"), c.sr);
    EXPECT_EQ(top("shpIlluminance"), c.illuminanceBullet);
    EXPECT_EQ(top("lblCylindric"), c.cylindric);
    EXPECT_EQ(top("lblTI"), 2169);  // the TI row never moves
    // The ratio needs both flags: the last case has neither and the fourth likewise, so the
    // display setting alone does not bring it up.
    EXPECT_EQ(Shown("txtSR"), (c.flags & (kH | kR)) == (kH | kR));

    // Every grid read is the one the generation order puts there.
    int k = (c.flags & kL) ? 2 : 0;
    // From here k walks the grids in generation order. With everything calculated on two lanes it
    // starts at 2 after the two luminance fields, reads the horizontal illuminance there, the
    // hemicylindric grid at 3, passes the TI at 4 and reaches the lane rows at 5 and 6.
    if (c.flags & kH) {
      EXPECT_EQ(TextsOf(*document, "txtEMin"), QStringList{F(S(k, hvIlluminance, hvMin))});
      // The step to the next grid belongs to the last read of this one; the check above uses the
      // same grid and must come first.
      EXPECT_EQ(TextsOf(*document, "txtEAve"), QStringList{F(S(k++, hvIlluminance, hvAAve))});
    }
    // Both cylindric figures come from one grid and differ in the last argument, 1 for txtC2EAve
    // and 0 for txtC1EMin, so k advances only after the second.
    EXPECT_EQ(TextsOf(*document, "txtC2EAve"), QStringList{F(S(k, hvHemiCylindric, hvAAve, 1))});
    EXPECT_EQ(TextsOf(*document, "txtC1EMin"), QStringList{F(S(k++, hvHemiCylindric, hvMin, 0))});
    if (c.flags & kT) {
      EXPECT_EQ(TextsOf(*document, "txtBadObserver"), QStringList{Position(0)});
      EXPECT_EQ(TextsOf(*document, "txtTI"), QStringList{F(TI(0))});
      // In this standard the TI takes a place among the grids even though its figure is read from
      // the observer. Without this step the lane row below would be looked up one grid too early.
      ++k;
    }
    if (c.flags & kL) {
      // Lane 1 is at k, so lane 2 is at k + 1.
      EXPECT_EQ(TextsOf(*document, "txtUL2"), QStringList{F(L(k + 1, hvMinOnMax))});
    }

    // Formatting again moves nothing.
    std::vector<std::pair<QString, int>> before;
    for (const auto& control : section->FindBand("Detail")->Controls()) before.emplace_back(control->Name(), control->Top());
    // Raises the format event by hand a second time. Blocks moved by an offset from where they
    // stand, not to a place worked out afresh, would climb again here.
    section->FindBand("Detail")->events.format();
    for (const auto& [name, was] : before) EXPECT_EQ(Get<report::Control>(name).Top(), was) << name.toStdString();
  }
}

TEST_F(LaneSummaries, CIE140CaptionsAndTheRatioDisplay) {
  context.settings.ViewSR = false;
  const auto document = Calculated({hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 1,
                                    hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDTI | hvSTDSR},
                                   "rptSummaryCIE140");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_FALSE(Shown("txtSR"));
  // Hiding the ratio through the display setting is not the same as leaving something out of the
  // calculation: the field keeps its place.
  EXPECT_EQ(Get<report::Control>("txtSR").Top(), 2835);
  EXPECT_EQ(TextsOf(*document, "lblObsY"), QStringList{"ObsY"});
  EXPECT_EQ(TextsOf(*document, "lblBadObserver"), QStringList{"Observer position"});
  EXPECT_EQ(Bold(1), QStringList{"1"});
}

TEST_F(LaneSummaries, UnitCaptionsStandRightOfTheLastLane) {
  // CIE 140: 40 twips right of the last lane's column; eight lanes print six.
  const int lefts[] = {2010, 2775, 3541, 4306, 5071, 5837, 5837, 5837};
  for (int lanes = 1; lanes <= 8; ++lanes) {
    SCOPED_TRACE(lanes);
    const auto document =
        Calculated({hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, lanes, hvSTDLuminance},
                   "rptSummaryCIE140");
    EXPECT_EQ(Errors(*document), "");
    for (const char* unit : {"lblUnitObsY", "lblUnitLAve", "lblUnitUo", "lblUnitUL"})
      EXPECT_EQ(Get<report::Label>(unit).Left(), lefts[lanes - 1]) << unit;
    EXPECT_EQ(ShownOf(Stems("txtUL", 1, 6)), Stems("txtUL", 1, std::min(lanes, 6)));
    const int lowest = LowestLane(lanes);
    // The lowest average is sought over all lanes, but six columns are printed. When lane 7 or 8
    // is the lowest, no column may be bold; marking the lowest of the printed six would mislead
    // the reader.
    EXPECT_EQ(Bold(std::min(lanes, 6)), lowest <= 6 ? QStringList{QString::number(lowest)} : QStringList{});
  }
}

TEST_F(LaneSummaries, CEN2004LuminanceAndTIOnlyWithoutHardShoulder) {
  const auto document = Calculated(
      {hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2, hvSTDLuminance | hvSTDTI},
      "rptSummaryCEN2004");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_TRUE(section->FindBand("grpLU")->Visible());
  EXPECT_FALSE(section->FindBand("grpIL")->Visible());
  EXPECT_FALSE(section->FindBand("grpVIL")->Visible());
  // Measured on the page and not on the bands: the section's height must not include room for the
  // two hidden groups.
  EXPECT_TRUE(report::test::ExtentOf(*document, 0, "rptSummaryCEN2004").bottom <=
              report::test::kTop + 360 + 2670);
  // The last column's right edge plus the gap: 2154 + 581 + 40 = 2775, the same place as in the
  // CIE 140 table for two lanes.
  for (const char* unit : {"lblUnitObsY", "lblUnitLAve", "lblUnitUo", "lblUnitUL"})
    EXPECT_EQ(Get<report::Label>(unit).Left(), 2154 + 581 + 40) << unit;
  EXPECT_FALSE(Shown("lblHS"));
  EXPECT_FALSE(Shown("txtTIHS"));
  EXPECT_EQ(TextsOf(*document, "txtTI"), QStringList{F(TI(0))});
  EXPECT_EQ(TextsOf(*document, "txtBadObserver"), QStringList{Position(0)});
  EXPECT_EQ(TextsOf(*document, "lblBadObserver"), QStringList{"Observer position :"});
  EXPECT_EQ(TextsOf(*document, "txtUL1"), QStringList{F(L(2, hvMinOnMax))});
}

TEST_F(LaneSummaries, CEN2004HardShoulderReadsPastItsIlluminanceGrid) {
  const struct {
    const char* what;
    int flags;
    int shoulder, centreLine, horizontal;  // grids
  } cases[] = {
      // Lanes 0-2, horizontal 3, lane rows 4-6, the shoulder 7, its
      // illuminance 8 and centre line 9.
      {"with horizontal illuminance", hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDTI | hvSTDSR, 7, 9, 3},
      {"without", hvSTDLuminance | hvSTDTI, 6, 7, -1},
  };
  // Without the horizontal illuminance the order is fields 0 to 2, lane rows 3 to 5, the shoulder
  // at 6 and its centre line right after it at 7. With it, the shoulder's own illuminance grid
  // lies between, so the centre line is two places on, 7 to 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    context.settings.ViewSR = true;
    const auto document = Calculated(
        {hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 3, c.flags, true}, "rptSummaryCEN2004");
    EXPECT_EQ(Errors(*document), "");
    EXPECT_TRUE(Shown("lblHS"));
    for (const char* unit : {"lblUnitObsY", "lblUnitLAve", "lblUnitUo", "lblUnitUL"})
      EXPECT_EQ(Get<report::Label>(unit).Left(), 6860) << unit;
    EXPECT_EQ(TextsOf(*document, "txtLAveHS"), QStringList{F(L(c.shoulder, hvAAve))});
    EXPECT_EQ(TextsOf(*document, "txtUoHS"), QStringList{F(L(c.shoulder, hvMinOnAAve))});
    EXPECT_EQ(TextsOf(*document, "txtObsYHS"), QStringList{F(ObserverY(c.shoulder)).trimmed()});
    EXPECT_EQ(TextsOf(*document, "txtULHS"), QStringList{F(L(c.centreLine, hvMinOnMax))});
    // The shoulder has its own observer, second in the project's list, while the lanes' TI belongs
    // to observer 0.
    EXPECT_EQ(TextsOf(*document, "txtTIHS"), QStringList{F(TI(1))});
    EXPECT_EQ(TextsOf(*document, "txtBadObserverHS"), QStringList{Position(1)});
    EXPECT_EQ(section->FindBand("grpIL")->Visible(), c.horizontal >= 0);
    // A horizontal index of -1 marks the case without that grid; it must not reach S.
    if (c.horizontal >= 0) {
      EXPECT_EQ(TextsOf(*document, "txtEMin"), QStringList{F(S(c.horizontal, hvIlluminance, hvMin))});
      // The engine computes no ratio beside a hard shoulder.
      EXPECT_FALSE(Shown("txtSR"));
    }
  }
}

TEST_F(LaneSummaries, CEN2004RatioOnlyWithTheDisplay) {
  for (bool display : {true, false}) {
    SCOPED_TRACE(display);
    context.settings.ViewSR = display;
    const auto document = Calculated({hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
                                      hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDSR},
                                     "rptSummaryCEN2004");
    EXPECT_EQ(Errors(*document), "");
    const auto sr = *road->SR();
    // Needed for both passes: the value is dereferenced in the first, and in the second an empty
    // field proves something only if there was a ratio to hide.
    ASSERT_TRUE(sr.has_value());
    EXPECT_EQ(TextsOf(*document, "txtSR"), display ? QStringList{F(*sr)} : QStringList{});
    EXPECT_EQ(TextsOf(*document, "lblSR"), display ? QStringList{"SR :"} : QStringList{});
  }
}

TEST_F(LaneSummaries, CEN2004RightBlocksMoveLeftWhenAlone) {
  auto document = Calculated({hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
                              hvSTDHemiSpheric | hvSTDVerticalIlluminance | hvSTDSR},
                             "rptSummaryCEN2004");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_FALSE(section->FindBand("grpLU")->Visible());
  // With the luminance and horizontal illuminance groups absent, both remaining blocks line up at
  // the left: their markers at 142 and their titles at 283.
  EXPECT_EQ(Get<report::Shape>("shpSpheric").Left(), 142);
  EXPECT_EQ(Get<report::Label>("lblSpheric").Left(), 283);
  EXPECT_EQ(Get<report::Field>("txtSEAve").Left(), 1389);
  EXPECT_EQ(Get<report::Shape>("shpVertical").Left(), 142);
  EXPECT_EQ(Get<report::Label>("lblVertical").Left(), 283);
  EXPECT_EQ(Get<report::Field>("txtVEMin").Left(), 1375);
  // Without luminance the illuminance grid comes first.
  EXPECT_EQ(TextsOf(*document, "txtSEMin"), QStringList{F(S(0, hvHemiSpheric, hvMin))});
  EXPECT_EQ(TextsOf(*document, "txtVEAve"), QStringList{F(S(1, hvIlluminance, hvAAve))});
  EXPECT_EQ(TextsOf(*document, "lblVertical"), QStringList{"Illuminance (Vertical)"});
  // No ratio without the horizontal illuminance, whatever the flags.
  context.settings.ViewSR = true;
  // The road is printed again without a new calculation; only the display changes. Although
  // hvSTDSR is among its flags, the ratio stays hidden.
  document = Run("rptSummaryCEN2004");
  EXPECT_FALSE(Shown("txtSR"));
}

TEST_F(LaneSummaries, EightLanesPrintSixColumnsAndReadTheirOwnGrids) {
  for (const char* section : {"rptSummaryCIE140", "rptSummaryCEN2004"}) {
    SCOPED_TRACE(section);
    const hvStandardType type = QString(section).contains("140") ? hvCIE140Standard : hvCEN2004Standard;
    const auto document = Calculated(
        {type, hvSingleSidedRight, hvRightDriving, hvOneDirection, 8, hvSTDLuminance | hvSTDHorizontalIlluminance},
        section);
    EXPECT_EQ(Errors(*document), "");
    EXPECT_EQ(ShownOf(Stems("txtLAve", 1, 6)), Stems("txtLAve", 1, 6));
    // Lanes 0-7, then the horizontal illuminance grid.
    EXPECT_EQ(TextsOf(*document, "txtEAve"), QStringList{F(S(8, hvIlluminance, hvAAve))});
    // The lane rows start at 9, after eight fields and the illuminance grid, so column 6 reads
    // grid 14. Counting the six printed columns instead of the eight lanes would shift this read
    // and the one above.
    EXPECT_EQ(TextsOf(*document, "txtUL6"), QStringList{F(L(9 + 5, hvMinOnMax))});
  }
}

TEST_F(Summaries, TooFewGridsEndTheEventWithoutReadingAnotherPlace) {
  MakeRoad({hvBS10Standard, hvTwin, hvLeftDriving, hvOneDirection, 2});
  Calculate();
  // Takes away the last of the five grids, index 4, and leaves the others where they were, so the
  // summary fails at its final read only.
  ASSERT_TRUE(project->Grids()->Remove(Grids() - 1).ok());  // the hard shoulder's centre line
  const auto document = Run("rptSummaryBS10");
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, "rptSummaryBS10");
  EXPECT_EQ(Text("txtUL"), "0");  // the layout's text stays
  // Fields filled before the failing read keep their figures; the event ends there and undoes
  // nothing.
  EXPECT_EQ(Text("txtUo2"), F(L(3, hvMinOnAAve)));
}

TEST_F(Summaries, NoProjectOrAFreeProjectEndsTheEventOnly) {
  for (bool free : {false, true}) {
    SCOPED_TRACE(free);
    // Covers two kinds of missing input: no project at all, and a new one in which no road has
    // been generated.
    context.project = free ? hv::Project::Create() : nullptr;
    for (const char* name : {"rptSummaryCIE", "rptSummaryCEN2004", "rptStandard", "rptStandard2"}) {
      const auto document = Run(name);
      EXPECT_FALSE(document->errors.empty()) << name;
      EXPECT_FALSE(document->cancelled) << name;
    }
  }
}

TEST_F(Summaries, PagesOfEverySummary) {
  context.settings.ViewSR = true;
  // The precisions a user commonly keeps, for which the layouts are made.
  for (const auto& [code, decimals] : {std::pair{hvPrecisionIL, 1}, {hvPrecisionLU, 2}, {hvPrecisionHS, 1},
                                       {hvPrecisionHC, 1}, {hvPrecisionTI, 0}, {hvPrecisionSR, 2},
                                       {hvPrecisionPE, 0}})
    ASSERT_TRUE(settings().Precision(code, decimals).ok());
  // The full set goes to the two CEN standards. CIE 140 gets its own list below, without vertical
  // and hemispheric illuminance.
  constexpr int kAll = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDHemiSpheric |
                       hvSTDHemiCylindric | hvSTDTI | hvSTDSR;
  const struct {
    Road road;
    const char* section;
    const char* file;
  } pages[] = {
      {{hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvTwoDirections, 3}, "rptSummaryCIE",
       "summary_cie302.png"},
      {{hvBS2Standard, hvSingleSidedLeft, hvLeftDriving, hvOneDirection, 2}, "rptSummaryBS2", "summary_bs2.png"},
      {{hvBS3Standard, hvOppositeWithoutCentral}, "rptSummaryBS3", "summary_bs3.png"},
      {{hvBS10Standard, hvTwin, hvLeftDriving, hvOneDirection, 3}, "rptSummaryBS10", "summary_bs10.png"},
      {{hvCENStandard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 3, kAll}, "rptSummaryCEN",
       "summary_cen.png"},
      {{hvCIE140Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 3,
        hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDHemiCylindric | hvSTDTI | hvSTDSR},
       "rptSummaryCIE140", "summary_cie140.png"},
      {{hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection, 3, kAll, true}, "rptSummaryCEN2004",
       "summary_cen2004.png"},
  };
  // No figure is compared here; the pages are saved as pictures, and the checks on values are left
  // to the other tests.
  for (const auto& page : pages) {
    SCOPED_TRACE(page.section);
    MakeRoad(page.road);
    Calculate();
    SavePicture(page.section, page.file);
  }
}

}  // namespace
}  // namespace hv::reports::test

namespace hv::reports::test {
namespace {

// Every standard on every arrangement the engine accepts for it, in both
// traffic directions where the standard has them: the road details, the
// luminaire details (fixed arrangements) and the summary of the calculated
// road read nothing the engine refuses.
TEST_F(Summaries, EveryStandardAndArrangementPrintsWithoutError) {
  constexpr int kCEN = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDHemiSpheric |
                       hvSTDHemiCylindric | hvSTDTI | hvSTDSR;
  constexpr int kCIE140 = hvSTDLuminance | hvSTDHorizontalIlluminance | hvSTDHemiCylindric | hvSTDTI | hvSTDSR;
  context.settings.ViewSR = true;
  int printed = 0;
  // This loop and the one over arrangements step through enumerators as numbers, so they cover
  // what lies between the two named ends. A standard or arrangement added outside those ends would
  // not be printed here until the bounds are changed.
  for (int t = hvCIE30_2Standard; t <= hvCEN2004Standard; ++t) {
    const auto type = static_cast<hvStandardType>(t);
    // Zero stands for the standards that are not given a choice of quantities in this test.
    const int flags = type == hvCIE140Standard ? kCIE140 : (type == hvCENStandard || type == hvCEN2004Standard) ? kCEN : 0;
    for (int a = hvSingleSidedLeft; a <= hvStaggeredRightWithCentral; ++a) {
      const auto arrangement = static_cast<hvArrangement>(a);
      for (hvDrivingDirections directions : {hvOneDirection, hvTwoDirections}) {
        if (British(type) && directions == hvTwoDirections) continue;
        for (bool shoulder : {false, true}) {
          if (shoulder && type != hvCEN2004Standard) continue;
          const Road r{type, arrangement, hvRightDriving, directions, 2, flags, shoulder};
          // Combinations the engine refuses are passed over silently, which is why the number
          // printed is checked at the end.
          if (!Accepts(r)) continue;
          SCOPED_TRACE(testing::Message() << "type " << t << ", arrangement " << a << ", directions " << directions
                                          << (shoulder ? ", hard shoulder" : ""));
          MakeRoad(r);
          Calculate();
          SectionBuilders builders;
          builders.context = context;
          auto master = builders.Factory().Make("rptProject", builders.context);
          std::int32_t top = 0;
          builders.SetReportOfStandard(*master, "ROADDETAIL", top);
          builders.SetReportOfStandard2(*master, "LUMINAIRESDETAIL", top);
          builders.SetReportOfSummary(t, *master, "SUMMARYVALUES", top);
          const auto document = report::test::RunFixed(*master);
          // The errors of all three sections are gathered in one document; the trace set above
          // tells which combination they belong to.
          EXPECT_EQ(Errors(*document), "");
          ++printed;
        }
      }
    }
  }
  // Without a lower bound the test would pass even if every combination were refused and nothing
  // printed.
  EXPECT_GT(printed, 40);
}

}  // namespace
}  // namespace hv::reports::test
