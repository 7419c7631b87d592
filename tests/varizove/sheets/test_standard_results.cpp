// The result rows of standard roads that the engine generates and calculates:
// each figure is the summary of the grid (or the TI of the observer) that the
// generation order puts at the position the standard reads.
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/browser/properties_browser.h"
#include "engine/core/stream.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "support/temp_folder.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/grid_result_rows.h"
#include "varizove/sheets/project_sheet.h"
#include "tests/support/picture_check.h"

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Stands for the main window's side of the project. Two overrides do nothing; the two that matter
// to QuickToSuper write their arguments as text into calls, so a test compares the order of the
// calls and their values in one step.
struct Links : mdlProject::ProjectLinks {
  void UpdateInternalAverage() override {}
  void Limits(float, float, float, float) override {}
  void FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) override {
    // The state of the project is read at the moment of the call, so the text also tells whether
    // the project was still a standard and how many grids it held when the hierarchy was filled.
    // Booleans are written as 0 or 1.
    calls << QString("FillDesignHierarchy %1 %2 %3 grids %4")
                 .arg(project.IsAStandard())
                 .arg(SelectBatch)
                 .arg(SelectSTD)
                 .arg(project.Grids()->Count());
  }
  void UpdateProject(hv::Project&, std::int32_t iCfg, bool all, std::int32_t iGrid) override {
    calls << QString("UpdateProject %1 %2 %3").arg(iCfg).arg(all).arg(iGrid);
  }
  bool ViewSR() override { return viewSR; }
  // Off by default, so a sheet has no SR row until a test turns this on.
  bool viewSR = false;
  QStringList calls;
};

// One row below "SUMMARY": key, label and the text shown.
struct Row {
  // An empty shown text marks a heading; Results() relies on that to choose the level it expects.
  QString key, label, shown;
  friend bool operator==(const Row&, const Row&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failed comparison prints no readable rows.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.key.toStdString() << " | " << r.label.toStdString() << " | " << r.shown.toStdString();
}

// Three decimals, to match the precision SetUp gives: 0.5 becomes "0.500". A change to either one
// has to be made in both.
QString F(float value) { return QString::number(static_cast<double>(value), 'f', 3); }
// A heading: no value. The labels hold characters such as ² and °, hence fromUtf8.
Row H(const char* key, const char* label) { return {key, QString::fromUtf8(label), QString()}; }
Row V(const char* key, const char* label, float value) { return {key, QString::fromUtf8(label), F(value)}; }

// A test builds a road with MakeRoad, runs Calculate, then compares the rows of Results() with
// rows made from the same project's grids and observers. The expected figures are therefore not
// fixed numbers: the comparison proves that the sheet picks the right grid, statistic, label and
// order, not that the engine calculates correctly.
class StandardResults : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    // The end is included, so each code from hvPrecisionIL to hvPrecisionPE gets three decimals,
    // whichever quantity a row shows.
    for (int code = hv::hvPrecisionIL; code <= hv::hvPrecisionPE; ++code)
      ASSERT_TRUE(settings().Precision(static_cast<hv::hvPrecisionCode>(code), 3).ok());
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    // The closing slash is needed because the file name is appended directly below. Each char is
    // widened to one char16_t, which keeps the path intact as long as it is ASCII.
    const std::string folder = std::string(HV_TEST_DATA) + "/calculation/";
    ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, hv::Text(std::u16string(folder.begin(), folder.end()))).ok());
    table = folder + "isotropic.mat";
  }

  // A single-sided road of `lanes` lanes of 3.5 m, luminaires 10 high every 30.
  // On `base` when given, else on a new project.
  void MakeRoad(hv::hvStandardType type, int lanes, int flags = 0, std::shared_ptr<hv::Project> base = nullptr) {
    // A base keeps what it was loaded with, such as its version. Project and road are replaced on
    // each call, so a loop can call this once per case.
    project = base ? base : hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    // road is the same object the project holds, seen by its full type: a later change through
    // road changes the project.
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    ASSERT_TRUE(road->Type(type).ok());
    // The British roads keep left-hand traffic.
    const bool british = type == hv::hvBS2Standard || type == hv::hvBS3Standard || type == hv::hvBS10Standard;
    if (!british) {
      ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
    }
    // The side follows the driving side, and two British types then replace it. BS2 keeps
    // single-sided left, CEN gets single-sided right, BS3 ends as opposite and BS10 as twin.
    hv::hvArrangement arrangement = british ? hv::hvSingleSidedLeft : hv::hvSingleSidedRight;
    if (type == hv::hvBS3Standard) arrangement = hv::hvOppositeWithoutCentral;
    if (type == hv::hvBS10Standard) arrangement = hv::hvTwin;
    ASSERT_TRUE(road->Arrangement(arrangement).ok());
    // A BS3 road is given its whole width, 6 m, and no lanes, so the lanes argument has no effect
    // for it.
    if (type == hv::hvBS3Standard) {
      ASSERT_TRUE(road->RoadWidth(6.0f).ok());
    } else {
      ASSERT_TRUE(road->CountLanes(lanes).ok());
      ASSERT_TRUE(road->LaneWidth(3.5f).ok());
    }
    // A twin road carries its luminaires on the central reserve, so the reserve and the central
    // height and overhang are set here and the lateral ones are passed over below. All four slots
    // get a matrix and a flux.
    if (type == hv::hvBS10Standard) {
      ASSERT_TRUE(road->CentralReserve(4.0f).ok());
      ASSERT_TRUE(road->Height(hv::hvCentral, 12).ok());
      ASSERT_TRUE(road->Overhang(hv::hvCentral, 2).ok());
      for (int slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(road->Slot_(slot)->Filename(hv::Text(std::u16string(table.begin(), table.end()))).ok());
        ASSERT_TRUE(road->Slot_(slot)->Flux(10).ok());
      }
    }
    ASSERT_TRUE(road->Spacing(30).ok());
    if (type != hv::hvBS10Standard) {
      ASSERT_TRUE(road->Height(hv::hvLateral, 10).ok());
      ASSERT_TRUE(road->Overhang(hv::hvLateral, 1).ok());
    }
    // Each type needs light in slot 0. For BS10 this repeats the values the loop above has already
    // set.
    ASSERT_TRUE(road->Slot_(0)->Filename(hv::Text(std::u16string(table.begin(), table.end()))).ok());
    ASSERT_TRUE(road->Slot_(0)->Flux(10).ok());
    if (const auto surface = road->RoadSurface(); surface.ok()) {  // none on an illuminance road
      ASSERT_TRUE((*surface)->Number(hv::Text(u"rtable")).ok());
      ASSERT_TRUE((*surface)->Qo(0.07f).ok());
    }
    // Zero means that the type's own default calculations stay; any other value replaces the whole
    // set at once.
    if (flags) {
      ASSERT_TRUE(road->Calculation_(flags).ok());
    }
  }
  void Calculate() {
    // The status is printed in hexadecimal when the calculation fails.
    const hv::Status calculated = project->Calculate();
    ASSERT_TRUE(calculated.ok()) << std::hex << calculated.value();
  }
  // A summary that cannot be had becomes -1, so the expected row reads "-1.000". The grid itself
  // must exist, as Item() is dereferenced unchecked. ext is passed only for semi-cylindrical
  // figures, where 0 and 1 pick the two directions.
  float S(int g, std::int32_t q, std::int32_t s, std::int32_t ext = -1) const {
    return (*project->Grids()->Item(g))->Summary(q, s, 0, ext).value_or(-1);
  }
  float L(int g, std::int32_t s) const { return S(g, hv::hvLuminance, s); }
  // The observer must exist: tests look at Count() before they ask for one whose presence depends
  // on the road.
  float TI(int o) const { return (*project->Observers()->Item(o))->Value(hv::hvTI, 0, 0).value_or(-1); }
  // One grid per lane, from first on; lanes count from 1. Lanes(4, 3) reads grids 4, 5 and 6 as
  // UL1, UL2 and UL3.
  std::vector<Row> Lanes(int first, int n) const {
    std::vector<Row> rows{H("UL", "Longitudinal uniformity")};
    for (int lane = 1; lane <= n; ++lane)
      rows.push_back({"UL" + QString::number(lane), QString("Ul%1[%]").arg(lane),
                      F(L(first + lane - 1, hv::hvMinOnMax))});
    return rows;
  }
  // The lowest average and the lowest uniformity of grids 0 to n - 1, each found on its own, so
  // they may come from different lanes. Averages 1.2 and 1.0 with uniformities 45 and 60 give 1.0
  // and 45.
  std::vector<Row> LaneMinima(int n) const {
    float average = L(0, hv::hvAAve), uo = L(0, hv::hvMinOnAAve);
    for (int g = 1; g < n; ++g) {
      average = std::min(average, L(g, hv::hvAAve));
      uo = std::min(uo, L(g, hv::hvMinOnAAve));
    }
    return {V("LAVE", "LAve [cd/m²]", average), V("UO", "Uo [%]", uo)};
  }
  std::vector<Row> Horizontal(int g) const {
    return {V("EHMIN", "EMin [lux] (Z positive)", S(g, hv::hvIlluminance, hv::hvMin)),
            V("EHAVE", "EAve [lux] (Z positive)", S(g, hv::hvIlluminance, hv::hvAAve))};
  }
  // The rows below "SUMMARY".
  std::vector<Row> Results() {
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(mdlProject::FillProjectProperties(browser, host, links, project.get(), 2).ok());
    std::vector<Row> rows;
    bool below = false;
    for (int i = 0; i < model.RowCount(); ++i) {
      const PropertyRow& row = model.Row(i);
      if (below) {
        // A heading has no value and stands at level 3; a figure stands at level 4 beneath it.
        EXPECT_EQ(row.Level, row.Value.toString().isEmpty() ? 3 : 4) << row.Key.toStdString();
        EXPECT_EQ(row.Style, hvStatic);
        rows.push_back({row.Key, row.Label, row.Value.toString()});
      }
      // Tested after the copying, so the SUMMARY row itself is left out and the collection starts
      // with the row after it.
      if (row.Key == "SUMMARY") below = true;
    }
    return rows;
  }
  // Puts the parts one after another in the order given. A single heading goes in as a part of one
  // row.
  static std::vector<Row> Join(std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  RecordingHost host;
  Links links;
  // F() always writes a point, so the model must use one too, whatever the locale. The model is
  // declared before the browser because the browser is built on it.
  BrowserModel model{QChar('.')};
  GridOf<BrowserModel> browser{model};
  std::string table;
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::StandardProject> road;
};

TEST_F(StandardResults, CEN2004WithHardShoulderAndAPicture) {
  MakeRoad(hv::hvCEN2004Standard, 3, hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI);
  // The shoulder must be set before Calculate, which generates the grids and observers from the
  // road as it then stands.
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  Calculate();
  // Lanes 0 to 2, horizontal 3, lane centres 4 to 6, the shoulder's
  // luminance 7, illuminance 8 and centre line 9.
  ASSERT_EQ(project->Grids()->Count(), 10);
  ASSERT_EQ(project->Observers()->Count(), 2);
  const float h = L(7, hv::hvAAve);
  // The shoulder's Uo is worked out from two figures of grid 7: a minimum of 0.6 over an average
  // of 1.2 gives 50.000. Its Ul comes from the centre line, grid 9, and its illuminance grid 8 has
  // no row.
  EXPECT_EQ(Results(), Join({{H("MAIN", "Main carriageway")}, LaneMinima(3), Horizontal(3),
                             {V("TI", "Ti [%]", TI(0))}, Lanes(4, 3),
                             {H("HARDSHOULDER", "Hard shoulder"), V("HLAVE", "LAve [cd/m²]", h),
                              V("HUO", "Uo [%]", L(7, hv::hvMin) / h * 100.0f),
                              V("HUL", "Ul [%]", L(9, hv::hvMinOnMax)), V("TI2", "Ti [%]", TI(1))}}));

  PropertiesBrowser widget;
  widget.resize(420, 700);
  // The same fill now runs on the real widget instead of the bare model, and its picture is saved.
  GridOf<PropertiesBrowser> shown{widget};
  ASSERT_TRUE(mdlProject::FillProjectProperties(shown, host, links, project.get(), 2).ok());
  hvtest::SavePicture(widget, "cen2004_result_sheet.png");
}

TEST_F(StandardResults, CEN2004WithoutLuminanceKeepsOnlyTheShoulderTI) {
  MakeRoad(hv::hvCEN2004Standard, 2, hv::hvSTDHorizontalIlluminance | hv::hvSTDTI);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  Calculate();
  // With no luminance asked for, the horizontal grid moves up to position 0, and the luminance and
  // uniformity rows of both carriageway and shoulder disappear.
  std::vector<Row> expected = Join({{H("MAIN", "Main carriageway")}, Horizontal(0)});
  // The expected rows follow the number of observers generated. The shoulder heading comes only
  // together with a second observer's TI.
  if (project->Observers()->Count() > 0) expected.push_back(V("TI", "Ti [%]", TI(0)));
  if (project->Observers()->Count() > 1)
    expected = Join({expected, {H("HARDSHOULDER", "Hard shoulder"), V("TI2", "Ti [%]", TI(1))}});
  EXPECT_EQ(Results(), expected);
}

TEST_F(StandardResults, CIE140LanesFollowTheOptions) {
  struct Case {
    int flags;
    int horizontal, lanes;  // grid positions
  };
  const int lum = hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance;
  // Three lanes put the horizontal grid at 3 in both cases, but the lane grids start at 5 when TI
  // is asked for and at 4 when it is not.
  for (const Case& c : {Case{lum | hv::hvSTDTI, 3, 5}, Case{lum, 3, 4}}) {
    SCOPED_TRACE(c.flags);
    MakeRoad(hv::hvCIE140Standard, 3, c.flags);
    Calculate();
    std::vector<Row> expected = Join({{H("MAIN", "Main carriageway")}, LaneMinima(3), Horizontal(c.horizontal)});
    // TI stands between the illuminances and the uniformities, so it is added before the lanes are
    // joined.
    if (c.flags & hv::hvSTDTI) expected.push_back(V("TI", "Ti [%]", TI(0)));
    EXPECT_EQ(Results(), Join({expected, Lanes(c.lanes, 3)}));
  }
}

TEST_F(StandardResults, CIE140FreeArrangementWithTIHasNoTIRow) {
  MakeRoad(hv::hvCIE140Standard, 2, hv::hvSTDLuminance | hv::hvSTDTI);
  ASSERT_TRUE(road->Arrangement(hv::hvFreeWithoutCentral).ok());
  // Generated by hand first, so that the absence of observers is shown before the calculation
  // runs.
  ASSERT_TRUE(project->Generate().ok());
  ASSERT_EQ(project->Observers()->Count(), 0);
  Calculate();
  // The lane grids start at 3 here: grids 0 and 1 are the two lanes, and grid 2 gives no row
  // although no TI row appears.
  EXPECT_EQ(Results(), Join({{H("MAIN", "Main carriageway")}, LaneMinima(2), Lanes(3, 2)}));
}

TEST_F(StandardResults, CENSemiCylindricalOnly) {
  MakeRoad(hv::hvCENStandard, 2, hv::hvSTDHemiCylindric);
  Calculate();
  // One grid serves both directions: extension 0 gives the 0° figures and extension 1 the 180°
  // ones.
  EXPECT_EQ(Results(),
            (std::vector<Row>{H("MAIN", "Main carriageway"),
                              V("ECMIN0", "EMin [lux] 0°", S(0, hv::hvHemiCylindric, hv::hvMin, 0)),
                              V("ECAVE0", "EAve [lux] 0°", S(0, hv::hvHemiCylindric, hv::hvAAve, 0)),
                              V("ECMIN180", "EMin [lux] 180°", S(0, hv::hvHemiCylindric, hv::hvMin, 1)),
                              V("ECAVE180", "EAve [lux] 180°", S(0, hv::hvHemiCylindric, hv::hvAAve, 1))}));
}

TEST_F(StandardResults, BS10ThreeLanesAndItsShoulder) {
  MakeRoad(hv::hvBS10Standard, 3);
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  Calculate();
  // Grid 0 is the whole carriageway and grid 4 the shoulder; grids 1 to 3 are the lanes and grid 5
  // gives the shoulder's Ul.
  const float l = L(0, hv::hvAAve), h = L(4, hv::hvAAve);
  std::vector<Row> lanes{H("UL", "Longitudinal uniformity")};
  // Lane n is grid n here. The ratio is worked out from minimum and maximum: 0.8 over 1.6 gives
  // 50.000.
  for (int n = 1; n <= 3; ++n)
    lanes.push_back({"UL" + QString::number(n), QString("Ul%1[%]").arg(n),
                     F(L(n, hv::hvMin) / L(n, hv::hvMax) * 100.0f)});
  EXPECT_EQ(Results(), Join({{H("MAIN", "Main carriageway"), V("LAVE", "LAve [cd/m²]", l),
                              V("UO", "Uo [%]", L(0, hv::hvMin) / l * 100.0f), V("TI", "Ti [%]", TI(0))},
                             lanes,
                             {H("HARDSHOULDER", "Hard shoulder"), V("HLAVE", "LAve [cd/m²]", h),
                              V("HUO", "Uo [%]", L(4, hv::hvMin) / h * 100.0f),
                              V("HUL", "Ul [%]", L(5, hv::hvMin) / L(5, hv::hvMax) * 100.0f)}}));
}

TEST_F(StandardResults, BS3AndPrecisionZero) {
  MakeRoad(hv::hvBS3Standard, 0);
  Calculate();
  // Changed after the calculation: the precision concerns only how the sheet writes the figures,
  // so nothing is calculated again.
  ASSERT_TRUE(settings().Precision(hv::hvPrecisionIL, 0).ok());
  const auto rows = Results();
  // ASSERT, as the rows are indexed below.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], H("AREA", "Area to illuminate"));
  EXPECT_EQ(rows[1].key, "EAVE");
  // The BS3 average is the weighted one. With no decimals, 12.6 is shown as "13".
  EXPECT_EQ(rows[1].shown, QString::number(std::lround(S(0, hv::hvIlluminance, hv::hvWAve))));
  EXPECT_EQ(rows[2].key, "EMIN");
  EXPECT_EQ(rows[2].shown, QString::number(std::lround(S(0, hv::hvIlluminance, hv::hvMin))));
}

TEST_F(StandardResults, CIE302DirectionsAndSR) {
  for (const auto directions : {hv::hvOneDirection, hv::hvTwoDirections}) {
    SCOPED_TRACE(directions);
    MakeRoad(hv::hvCIE30_2Standard, 2);
    ASSERT_TRUE(road->DrivingDirections(directions).ok());
    Calculate();
    std::vector<Row> expected{H("MAIN", "Main carriageway"), V("LAVE", "LAve [cd/m²]", L(0, hv::hvAAve)),
                              V("UO", "Uo [%]", L(0, hv::hvMinOnAAve))};
    if (project->Observers()->Count() > 0) expected.push_back(V("TI", "Ti [%]", TI(0)));
    // A second TI appears only with exactly two observers, and here directly below the first,
    // under no heading of its own.
    if (project->Observers()->Count() == 2) expected.push_back(V("TI2", "Ti2 [%]", TI(1)));
    // Grid 0 is the first carriageway and grids 1 and 2 are its lanes, which puts the second
    // carriageway at grid 3. That one gets an average and a uniformity but no lane rows.
    expected = Join({expected, Lanes(1, 2)});
    if (directions == hv::hvTwoDirections)
      expected = Join({expected, {H("MAIN2", "Second carriageway"), V("2LAVE", "LAve [cd/m²]", L(3, hv::hvAAve)),
                                  V("2UO", "Uo [%]", L(3, hv::hvMinOnAAve))}});
    EXPECT_EQ(Results(), expected);
  }
}

TEST_F(StandardResults, BS2WithoutLightShowsAZeroUniformity) {
  MakeRoad(hv::hvBS2Standard, 2);
  // A maintenance factor of 0 removes all light, so the uniformity would be zero divided by zero.
  ASSERT_TRUE(road->Slot_(0)->MF(0).ok());
  Calculate();
  ASSERT_EQ(L(0, hv::hvAAve), 0.0f);
  const auto rows = Results();
  const auto uo = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.key == "UO"; });
  ASSERT_NE(uo, rows.end());
  EXPECT_EQ(uo->shown, "0.000");
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const Row& r) { return r.key == "SR"; }));
  // The project is not calculated again: the SR row depends on this switch alone.
  links.viewSR = true;
  const auto withSR = Results();
  EXPECT_TRUE(std::any_of(withSR.begin(), withSR.end(), [](const Row& r) { return r.key == "SR"; }));
  // A ratio the calculation did not give does not exist: not shown as 0.
  road->SR_(-1);
  const auto withoutRatio = Results();
  const auto sr = std::find_if(withoutRatio.begin(), withoutRatio.end(), [](const Row& r) { return r.key == "SR"; });
  ASSERT_NE(sr, withoutRatio.end());
  EXPECT_EQ(*sr, (Row{"SR", "SR", "Not computed"}));
}

TEST_F(StandardResults, QuickToSuperKeepsTheGeneratedObjectsAsFreeOnes) {
  MakeRoad(hv::hvCENStandard, 2, hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance);
  // The first call recorded must already see a project that is no standard, yet still holds its
  // four grids.
  mdlProject::QuickToSuper(host, links, *project);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(project->IsAStandard());
  // The carriageway, the horizontal grid and two lane centres.
  EXPECT_EQ(links.calls, QStringList({"FillDesignHierarchy 0 0 1 grids 4", "UpdateProject 0 1 -1"}));
  // The luminaires of the road remain too, as groups of the first configuration.
  EXPECT_GT((*project->Configurations()->Item(0))->GroupsLuminaires()->Count(), 0);
}

}  // namespace

namespace {

// The second observer's TI shows only when the road has exactly two observers:
// one (single-sided), two (staggered) and three (a third added by hand).
TEST_F(StandardResults, BS2SecondObserverTIWithOneTwoAndThreeObservers) {
  struct Case {
    hv::hvArrangement arrangement;
    bool third;
    int observers;
  };
  for (const Case c : {Case{hv::hvSingleSidedLeft, false, 1}, Case{hv::hvStaggeredLeftWithoutCentral, false, 2},
                       Case{hv::hvStaggeredLeftWithoutCentral, true, 3}}) {
    SCOPED_TRACE(c.observers);
    MakeRoad(hv::hvBS2Standard, 2);
    // Replaces the arrangement MakeRoad chose, before the calculation generates the observers from
    // it.
    ASSERT_TRUE(road->Arrangement(c.arrangement).ok());
    Calculate();
    // A calculation generates the road's own observers again: the third
    // comes after it.
    if (c.third) {
      ASSERT_TRUE(project->Observers()->Add().ok());
    }
    ASSERT_EQ(project->Observers()->Count(), c.observers);
    const auto rows = Results();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().key, "UL");  // the sheet is whole
    const auto ti2 = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.key == "TI2"; });
    // With one or three observers there is no row to look at, and the end iterator must not be
    // read.
    if (c.observers != 2) {
      EXPECT_EQ(ti2, rows.end());
      continue;
    }
    ASSERT_NE(ti2, rows.end());
    EXPECT_EQ(*ti2, V("TI2", "Ti2 [%]", TI(1)));
    // A TI that could not be read would be -1 on the expected side; a positive one proves the
    // comparison above was about a real figure.
    EXPECT_GT(TI(1), 0.0f);
    // It follows the first observer's TI.
    ASSERT_NE(ti2, rows.begin());
    EXPECT_EQ(std::prev(ti2)->key, "TI");
  }
}

}  // namespace

namespace {

// A project read from the first file layout keeps that layout's averages until
// it is saved: a BS3 road the weighted one, every other road the arithmetic
// one, whatever method the project holds.
TEST_F(StandardResults, FirstLayoutRoadsAverageByTheirStandard) {
  struct Case {
    hv::hvStandardType type;
    hv::hvAverageMethod held;
    std::int32_t code, average, ratio;
    QStringList keys;
  };
  // Each case holds the method its standard does not use, so a sheet that followed the project's
  // method would show the wrong keys.
  const Case cases[] = {
      {hv::hvBS3Standard, hv::hvArithmeticAverage, hv::hvIlluminance, hv::hvWAve, hv::hvMinOnWAve,
       {"SUMMARY", "MIN", "MAX", "WAVE", "MIMA", "MIWAV"}},
      {hv::hvBS2Standard, hv::hvWeightedAverage, hv::hvLuminance, hv::hvAAve, hv::hvMinOnAAve,
       {"SUMMARY", "MIN", "MAX", "AAVE", "MIMA", "MIAAV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Read anew for each case, since MakeRoad turns the loaded project into a road.
    hv::MemoryStream stream(hvtest::ReadBytes(std::string(HV_TEST_DATA) + "/project/files/contents_1_0_0.bin"));
    auto old = hv::Project::Create();
    ASSERT_TRUE(old->Load(stream).ok());
    MakeRoad(c.type, 2, 0, old);
    Calculate();
    // The calculation must not have raised the version, or the rule under test would no longer
    // apply.
    ASSERT_EQ(project->Version(), hv::Text(u"1.0.0"));
    project->AverageMethod_(c.held);
    ASSERT_TRUE(mdlGrid::FillGridResults(browser, host, *project, 2, c.code, 0, 0, -1).ok());
    QStringList keys;
    for (int i = 0; i < model.RowCount(); ++i) keys << model.Row(i).Key;
    EXPECT_EQ(keys, c.keys);
    // The key comparison does not stop the test, so rows 3 and 5 are read only if they exist.
    if (keys.size() < 6) continue;
    EXPECT_EQ(model.Row(3).Value.toString(), F(S(0, c.code, c.average)));
    EXPECT_EQ(model.Row(5).Value.toString(), F(S(0, c.code, c.ratio)));
    // Rules out that both sides agree merely on zero or on the -1 of a missing summary.
    EXPECT_GT(S(0, c.code, c.average), 0.0f);
  }
}

}  // namespace
