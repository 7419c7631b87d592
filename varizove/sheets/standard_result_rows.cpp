// The result rows of the seven road standards.
#include "varizove/sheets/standard_result_rows.h"

#include "engine/core/setting.h"
#include "engine/core/types.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "engine/standards/road_layout.h"
#include "engine/standards/standard_project.h"
#include "varizove/services/project_procedures.h"

namespace mdlStandard {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// "No calculated": a value that does not exist.
constexpr std::int32_t kNotComputed = 6872;

// min / divisor x 100 in single precision; 0 for a divisor of (nearly) 0,
// as the engine's own ratios are.
float Percent(float value, float divisor) {
  // The sign is dropped before the test, so a tiny negative divisor gives 0 as well. Without the
  // early return a dark grid would divide by zero and show an infinite or undefined figure. A
  // minimum of 0.6 over an average of 1.5 gives 40.
  if ((divisor < 0 ? -divisor : divisor) <= hv::kChangeTolerance) return 0.0f;
  return value / divisor * 100.0f;
}

// Reads figures from the project's grids and observers and adds them to the sheet as rows. Init
// must succeed first, because the members that read the standard dereference it without a test.
// The object keeps references to the context and the project, so both must outlive it. Rows go in
// as the calls are made, and those added before a failure stay in the grid.
class Rows {
 public:
  Rows(const ResultContext& c, hv::Project& project) : c_(c), project_(project) {}

  // An area standard has no lanes to read.
  hv::Status Init(bool lanes = true) {
    HV_ASSIGN(const auto attached, project_.Standard());
    standard_ = std::dynamic_pointer_cast<hv::StandardProject>(attached);
    // The cast gives null both when no standard is attached and when the attached object is of
    // another kind, so one test covers the two cases.
    if (!standard_) return hv::Code::E_INVALIDARG;
    // The lane count then stays 0, and loops over the lanes run no turns.
    if (!lanes) return {};
    HV_ASSIGN(lanes_, standard_->CountLanes());
    return {};
  }
  hv::StandardProject& Standard() { return *standard_; }
  std::int32_t Lanes() const { return lanes_; }

  // Headings pass 3 to AddRow where figures pass 4, and their value is an empty text.
  hv::Status Heading(const QString& key, std::int32_t text) {
    return AddRow(c_.grid, 3, key, c_.host.Text(text), QString(), hvStatic, hvNone).status();
  }
  // SR and the uniformities one decimal finer than their requirements.
  hv::Status Figure(const QString& key, const QString& label, float value, hv::hvPrecisionCode code) {
    // Only the status matters here: a precision code the setting cannot answer for stops the row.
    // The pattern itself comes from ShownPattern.
    HV_TRY(hv::EngineSetting().PrecisionText(code).status());
    // The number is turned into text with the grid's own decimal separator, so the cell holds a
    // finished string and not a value to be formatted later.
    const QString text = FigureText(value, mdlGlobal::ShownPattern(code), c_.grid.DecimalSeparator());
    return AddRow(c_.grid, 4, key, label, text, hvStatic, hvNone).status();
  }
  hv::Status Figure(const QString& key, std::int32_t text, float value, hv::hvPrecisionCode code) {
    return Figure(key, c_.host.Text(text), value, code);
  }
  // Every grid figure passes through here. `index` is the zero-based place of the grid in the
  // project's collection, so callers must know how many grids come before theirs. `ext` selects a
  // variant of the quantity; only the semi-cylindrical rows pass one, 0 and 1.
  hv::Result<float> Summary(std::int32_t index, std::int32_t code, std::int32_t summary,
                            std::int32_t ext = -1) {
    HV_ASSIGN(const auto grid, project_.Grids()->Item(index));
    return grid->Summary(code, summary, 0, ext);
  }
  hv::Result<float> Luminance(std::int32_t index, std::int32_t summary) {
    return Summary(index, hv::hvLuminance, summary);
  }
  // minimum / maximum x 100 of a luminance grid.
  hv::Result<float> LongitudinalRatio(std::int32_t index) {
    // Builds the ratio from two reads, where LaneSection asks the grid for hvMinOnMax directly. A
    // minimum of 0.9 and a maximum of 1.5 give 60.
    HV_ASSIGN(const float minimum, Luminance(index, hv::hvMin));
    HV_ASSIGN(const float maximum, Luminance(index, hv::hvMax));
    return Percent(minimum, maximum);
  }
  // The average and minimum / average x 100 of a luminance grid.
  hv::Status AverageAndRatio(std::int32_t index, float& average, float& uniformity) {
    // The average is written to the caller before the minimum is read, so after a failure
    // `average` may be set while `uniformity` is untouched. Callers must test the status before
    // using either.
    HV_ASSIGN(average, Luminance(index, hv::hvAAve));
    HV_ASSIGN(const float minimum, Luminance(index, hv::hvMin));
    uniformity = Percent(minimum, average);
    return {};
  }
  // The TI row of observer `index`, left out when the project has no such
  // observer or it does not compute TI.
  hv::Status ObserverTIRow(const QString& key, std::int32_t text, std::int32_t index) {
    const auto observers = project_.Observers();
    // The index is zero-based, so index 1 needs at least two observers. Returning success here
    // lets the caller go on with its next row.
    if (!observers || index >= observers->Count()) return {};
    HV_ASSIGN(const auto observer, observers->Item(index));
    if (!observer->Calculation(hv::hvTI)) return {};
    HV_ASSIGN(const float ti, observer->Value(hv::hvTI, 0, 0, -1));
    return Figure(key, text, ti, hv::hvPrecisionTI);
  }
  hv::Status SecondObserverRow() {
    // The value comes from ObserverTI, whose false result leaves the row out without an error. The
    // row shares its key "TI2" with the shoulder row of FillCEN2004Results but has a different
    // label, 2011 instead of 2004.
    float ti = 0;
    if (!mdlGlobal::ObserverTI(project_, ti)) return {};
    return Figure("TI2", 2011, ti, hv::hvPrecisionTI);
  }
  hv::Result<float> SR() {
    // Two outcomes are kept apart: a failed read is passed on as an error, while a successful read
    // without a value becomes 0. SRRow reads the standard itself because it must tell a missing
    // value from a real 0.
    HV_ASSIGN(const std::optional<float> sr, standard_->SR());
    return sr.value_or(0.0f);
  }
  // A road whose search gave no SR has none: the row says it is not
  // computed rather than showing 0.
  hv::Status SRRow() {
    // With SR rows switched off the standard is not asked at all, so a failing SR cannot stop the
    // sheet here.
    if (!c_.viewSR) return {};
    HV_ASSIGN(const std::optional<float> sr, standard_->SR());
    if (!sr) return AddRow(c_.grid, 4, "SR", c_.host.Text(2010), c_.host.Text(kNotComputed), hvStatic, hvNone).status();
    return Figure("SR", 2010, *sr, hv::hvPrecisionSR);
  }
  // "UL1"... labelled "Ul1[%]"... from the lane-centre grids first,
  // first + 1, ..., row k for lane k.
  template <class Ratio>
  hv::Status LaneRows(std::int32_t first, Ratio ratio) {
    // `n` is the lane's one-based number and names the key and the label. The grid is found
    // separately: LaneRowOfLane turns the lane number into an offset from `first`, using the
    // standard's type, the driving side and the lane count. Replacing it by n - 1 would drop the
    // dependence on driving side and type. `ratio` receives the grid index and returns a result,
    // so a failed read ends the loop.
    for (std::int32_t n = 1; n <= lanes_; ++n) {
      HV_ASSIGN(const float value,
                ratio(first + hv::LaneRowOfLane(standard_->Type(), standard_->Driving(), lanes_, n)));
      HV_TRY(Figure("UL" + QString::number(n),
                    c_.host.Text(2006) + QString::number(n) + c_.host.Text(2007), value,
                    hv::hvPrecisionPE));
    }
    return {};
  }
  hv::Status LaneSection(std::int32_t first) {
    HV_TRY(Heading("UL", 2005));
    // The uniformity is the grid's own minimum-on-maximum figure. FillBS10Results writes the same
    // heading but hands LaneRows the ratio computed by LongitudinalRatio.
    return LaneRows(first, [this](std::int32_t i) { return Luminance(i, hv::hvMinOnMax); });
  }
  // A query that fails counts as "not computed", so its rows are left out instead of the sheet
  // being stopped. Where the answer also steers a grid index, that grid is then not counted.
  bool Computes(std::int32_t code) { return standard_->Calculation(code).value_or(false); }
  QString Joined(std::int32_t text, const QString& rest) { return c_.host.Text(text) + rest; }
  QString Joined(std::int32_t text, std::int32_t inner) {
    return c_.host.Text(text) + " (" + c_.host.Text(inner) + ")";
  }
  // Adds the minimum first and the average second. Each is read just before its row, so if the
  // average cannot be read the minimum row is already in the sheet.
  hv::Status IlluminancePair(const char* minKey, const char* aveKey, std::int32_t r, std::int32_t code,
                             const QString& minLabel, const QString& aveLabel,
                             hv::hvPrecisionCode precision, std::int32_t ext = -1) {
    HV_ASSIGN(const float minimum, Summary(r, code, hv::hvMin, ext));
    HV_TRY(Figure(minKey, minLabel, minimum, precision));
    HV_ASSIGN(const float average, Summary(r, code, hv::hvAAve, ext));
    return Figure(aveKey, aveLabel, average, precision);
  }
  hv::Status SemiCylindricalRows(std::int32_t r) {
    // Both directions come from the same grid `r`: `ext` 0 holds the figures for 0° and `ext` 1
    // those for 180°. That is why callers advance the index once after these four rows.
    HV_TRY(IlluminancePair("ECMIN0", "ECAVE0", r, hv::hvHemiCylindric, Joined(2015, QString(" 0°")),
                           Joined(2014, QString(" 0°")), hv::hvPrecisionHC, 0));
    return IlluminancePair("ECMIN180", "ECAVE180", r, hv::hvHemiCylindric,
                           Joined(2015, QString(" 180°")), Joined(2014, QString(" 180°")),
                           hv::hvPrecisionHC, 1);
  }
  hv::Status HorizontalRows(std::int32_t r) {
    return IlluminancePair("EHMIN", "EHAVE", r, hv::hvIlluminance, Joined(2015, 2021), Joined(2014, 2021),
                           hv::hvPrecisionIL);
  }
  // The horizontal and hemispherical grid, then the vertical and
  // semi-cylindrical one, each advancing r when present.
  hv::Status IlluminanceSections(std::int32_t& r) {
    // The two quantities of a pair share one grid, so `r` moves by one whether one or both are
    // computed, and not at all when neither is. Starting at r = 1 with horizontal, hemispherical
    // and vertical on, the first two read grid 1, the vertical rows read grid 2, and the caller
    // gets back 3.
    const bool horizontal = Computes(hv::hvSTDHorizontalIlluminance);
    const bool hemispherical = Computes(hv::hvSTDHemiSpheric);
    if (horizontal || hemispherical) {
      if (horizontal) HV_TRY(HorizontalRows(r));
      if (hemispherical)
        HV_TRY(IlluminancePair("ESMIN", "ESAVE", r, hv::hvHemiSpheric, c_.host.Text(2015),
                               c_.host.Text(2014), hv::hvPrecisionHS));
      ++r;
    }
    const bool vertical = Computes(hv::hvSTDVerticalIlluminance);
    const bool semiCylindrical = Computes(hv::hvSTDHemiCylindric);
    if (vertical || semiCylindrical) {
      if (vertical)
        HV_TRY(IlluminancePair("EVMIN", "EVAVE", r, hv::hvIlluminance, Joined(2015, 2022),
                               Joined(2014, 2022), hv::hvPrecisionIL));
      if (semiCylindrical) HV_TRY(SemiCylindricalRows(r));
      ++r;
    }
    return {};
  }
  hv::Status OptionTIAndSR() {
    // The TI row has two conditions: the standard's option here, and the observer's own
    // calculation flag inside ObserverTIRow. Neither TI nor SR is read from a grid, so no index
    // moves.
    if (Computes(hv::hvSTDTI)) HV_TRY(ObserverTIRow("TI", 2004, 0));
    if (c_.viewSR && Computes(hv::hvSTDSR)) return SRRow();
    return {};
  }
  // The smallest lane average and, separately, the smallest lane uniformity.
  hv::Status LaneMinima() {
    // Reads grids 0 to lanes - 1, one per lane. The two minima may come from different lanes:
    // averages 1.2 and 1.0 with uniformities 45 and 50 show 1.0 and 45.
    float average = 0, uniformity = 0;
    for (std::int32_t i = 0; i < lanes_; ++i) {
      HV_ASSIGN(const float a, Luminance(i, hv::hvAAve));
      HV_ASSIGN(const float u, Luminance(i, hv::hvMinOnAAve));
      // The first lane sets the starting value; without the test on `i` the initial 0 would win
      // over any positive figure.
      if (i == 0 || a < average) average = a;
      if (i == 0 || u < uniformity) uniformity = u;
    }
    HV_TRY(Figure("LAVE", 2002, average, hv::hvPrecisionLU));
    return Figure("UO", 2003, uniformity, hv::hvPrecisionPE);
  }

 private:
  // Held by reference, so a context must not be passed as a temporary that ends before the rows
  // are written.
  const ResultContext& c_;
  hv::Project& project_;
  std::shared_ptr<hv::StandardProject> standard_;
  std::int32_t lanes_ = 0;
};

}  // namespace

// Grid 0 is the carriageway, grids 1 to lanes are the lane centres, and with two driving
// directions grid lanes + 1 is the second carriageway. For two lanes that is 0, then 1 and 2, then
// 3. No calculation option is asked, so these positions are fixed.
hv::Status FillCIE30_2Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  HV_TRY(rows.Heading("MAIN", 2001));
  HV_ASSIGN(const float average, rows.Luminance(0, hv::hvAAve));
  HV_TRY(rows.Figure("LAVE", 2002, average, hv::hvPrecisionLU));
  HV_ASSIGN(const float uniformity, rows.Luminance(0, hv::hvMinOnAAve));
  HV_TRY(rows.Figure("UO", 2003, uniformity, hv::hvPrecisionPE));
  HV_TRY(rows.ObserverTIRow("TI", 2004, 0));
  HV_TRY(rows.SecondObserverRow());
  HV_TRY(rows.SRRow());
  HV_TRY(rows.LaneSection(1));
  HV_ASSIGN(const hv::hvDrivingDirections directions, rows.Standard().DrivingDirections());
  // With any other direction setting the grid at lanes + 1 is not read and the sheet ends after
  // the lane rows.
  if (directions != hv::hvTwoDirections) return {};
  const std::int32_t second = rows.Lanes() + 1;
  HV_TRY(rows.Heading("MAIN2", 2016));
  HV_ASSIGN(const float average2, rows.Luminance(second, hv::hvAAve));
  HV_TRY(rows.Figure("2LAVE", 2002, average2, hv::hvPrecisionLU));
  HV_ASSIGN(const float uniformity2, rows.Luminance(second, hv::hvMinOnAAve));
  return rows.Figure("2UO", 2003, uniformity2, hv::hvPrecisionPE);
}

// The luminance figures and SR are read before the first heading, so a failure in one of them
// leaves no result rows. The lane uniformity comes from a single grid, number 1, whatever the lane
// count.
hv::Status FillBS2Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  float average = 0, uniformity = 0;
  HV_TRY(rows.AverageAndRatio(0, average, uniformity));
  // Read even when not shown: an uncalculated project ends the sheet here.
  HV_ASSIGN(const float sr, rows.SR());
  (void)sr;
  HV_ASSIGN(const float line, rows.LongitudinalRatio(1));
  HV_TRY(rows.Heading("MAIN", 2001));
  HV_TRY(rows.Figure("LAVE", 2002, average, hv::hvPrecisionLU));
  HV_TRY(rows.Figure("UO", 2003, uniformity, hv::hvPrecisionPE));
  HV_TRY(rows.ObserverTIRow("TI", 2004, 0));
  HV_TRY(rows.SecondObserverRow());
  HV_TRY(rows.SRRow());
  HV_TRY(rows.Heading("OBSERVERLANE", 2012));
  return rows.Figure("UL", 2009, line, hv::hvPrecisionPE);
}

hv::Status FillBS3Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  // The average below is hvWAve, not the hvAAve that the luminance and illuminance pairs of the
  // other standards use.
  HV_TRY(rows.Init(false));
  HV_TRY(rows.Heading("AREA", 2013));
  HV_ASSIGN(const float average, rows.Summary(0, hv::hvIlluminance, hv::hvWAve));
  HV_TRY(rows.Figure("EAVE", 2014, average, hv::hvPrecisionIL));
  HV_ASSIGN(const float minimum, rows.Summary(0, hv::hvIlluminance, hv::hvMin));
  return rows.Figure("EMIN", 2015, minimum, hv::hvPrecisionIL);
}

hv::Status FillBS10Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  HV_TRY(rows.Heading("MAIN", 2001));
  float average = 0, uniformity = 0;
  HV_TRY(rows.AverageAndRatio(0, average, uniformity));
  HV_TRY(rows.Figure("LAVE", 2002, average, hv::hvPrecisionLU));
  HV_TRY(rows.Figure("UO", 2003, uniformity, hv::hvPrecisionPE));
  HV_TRY(rows.ObserverTIRow("TI", 2004, 0));
  HV_TRY(rows.Heading("UL", 2005));
  HV_TRY(rows.LaneRows(1, [&rows](std::int32_t i) { return rows.LongitudinalRatio(i); }));
  // The lane grids end at index lanes, so the shoulder's area grid follows at h and its line grid
  // at h + 1. Three lanes give 4 and 5.
  const std::int32_t h = rows.Lanes() + 1;
  HV_TRY(rows.Heading("HARDSHOULDER", 2008));
  float shoulder = 0, shoulderUniformity = 0;
  HV_TRY(rows.AverageAndRatio(h, shoulder, shoulderUniformity));
  HV_TRY(rows.Figure("HLAVE", 2002, shoulder, hv::hvPrecisionLU));
  HV_TRY(rows.Figure("HUO", 2003, shoulderUniformity, hv::hvPrecisionPE));
  HV_ASSIGN(const float line, rows.LongitudinalRatio(h + 1));
  return rows.Figure("HUL", 2009, line, hv::hvPrecisionPE);
}

// A grid takes up an index only when its option is computed, so `r` runs along with the sections.
// With luminance, horizontal illuminance and two lanes, grid 0 is luminance, 1 is horizontal, and
// 2 and 3 are the lanes.
hv::Status FillCENResults(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  HV_TRY(rows.Heading("MAIN", 2001));
  std::int32_t r = 0;
  const bool luminance = rows.Computes(hv::hvSTDLuminance);
  if (luminance) {
    HV_ASSIGN(const float average, rows.Luminance(0, hv::hvAAve));
    HV_TRY(rows.Figure("LAVE", 2002, average, hv::hvPrecisionLU));
    HV_ASSIGN(const float uniformity, rows.Luminance(0, hv::hvMinOnAAve));
    HV_TRY(rows.Figure("UO", 2003, uniformity, hv::hvPrecisionPE));
    r = 1;
  }
  HV_TRY(rows.IlluminanceSections(r));
  HV_TRY(rows.OptionTIAndSR());
  if (luminance) HV_TRY(rows.LaneSection(r));
  return {};
}

// Luminance has one grid per lane here, not a single one. With two lanes and luminance,
// horizontal, semi-cylindrical and TI on, grids 0 and 1 are luminance, 2 horizontal, 3
// semi-cylindrical, 4 belongs to TI, and 5 and 6 are the lane centres.
hv::Status FillCIE140Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  HV_TRY(rows.Heading("MAIN", 2001));
  std::int32_t r = 0;
  const bool luminance = rows.Computes(hv::hvSTDLuminance);
  if (luminance) {
    HV_TRY(rows.LaneMinima());
    r = rows.Lanes();
  }
  if (rows.Computes(hv::hvSTDHorizontalIlluminance)) HV_TRY(rows.HorizontalRows(r++));
  if (rows.Computes(hv::hvSTDHemiCylindric)) HV_TRY(rows.SemiCylindricalRows(r++));
  HV_TRY(rows.OptionTIAndSR());
  // The grid of the TI calculation is not shown.
  if (rows.Computes(hv::hvSTDTI)) ++r;
  if (luminance) HV_TRY(rows.LaneSection(r));
  return {};
}

hv::Status FillCEN2004Results(const ResultContext& c, hv::Project& project, int /*mode*/) {
  Rows rows(c, project);
  HV_TRY(rows.Init());
  HV_TRY(rows.Heading("MAIN", 2001));
  std::int32_t r = 0;
  const bool luminance = rows.Computes(hv::hvSTDLuminance);
  if (luminance) {
    HV_TRY(rows.LaneMinima());
    r = rows.Lanes();
  }
  HV_TRY(rows.IlluminanceSections(r));
  HV_TRY(rows.OptionTIAndSR());
  std::int32_t h = r;
  if (luminance) {
    HV_TRY(rows.LaneSection(r));
    // The shoulder's grids follow the lane centres. With two lanes and horizontal illuminance,
    // luminance takes 0 and 1, horizontal 2, the lanes 3 and 4, and the shoulder starts at 5.
    h = r + rows.Lanes();
  }
  HV_ASSIGN(const bool shoulder, rows.Standard().HasAEmergency());
  if (!shoulder) return {};
  // The shoulder's grids are made with the luminance option only; its TI
  // needs the second observer.
  const bool ti = rows.Computes(hv::hvSTDTI) && project.Observers()->Count() > 1 &&
                  (*project.Observers()->Item(1))->Calculation(hv::hvTI);
  // Keeps the shoulder heading from standing alone with nothing under it.
  if (!luminance && !ti) return {};
  HV_TRY(rows.Heading("HARDSHOULDER", 2008));
  if (luminance) {
    float average = 0, uniformity = 0;
    HV_TRY(rows.AverageAndRatio(h, average, uniformity));
    HV_TRY(rows.Figure("HLAVE", 2002, average, hv::hvPrecisionLU));
    HV_TRY(rows.Figure("HUO", 2003, uniformity, hv::hvPrecisionPE));
    // With horizontal illuminance on, one more grid lies between the shoulder's area grid and its
    // line grid. For h = 5 the line is then 7, otherwise 6.
    const std::int32_t line = rows.Computes(hv::hvSTDHorizontalIlluminance) ? h + 2 : h + 1;
    HV_ASSIGN(const float ratio, rows.Luminance(line, hv::hvMinOnMax));
    HV_TRY(rows.Figure("HUL", 2009, ratio, hv::hvPrecisionPE));
  }
  // ObserverTIRow repeats the observer tests, so a shoulder heading opened for luminance alone
  // simply gets no TI row.
  if (rows.Computes(hv::hvSTDTI)) HV_TRY(rows.ObserverTIRow("TI2", 2004, 1));
  return {};
}

hv::Status FillStandardResults(SheetGrid& grid, SheetHost& host, bool viewSR, hv::Project& project,
                               int mode) {
  HV_ASSIGN(const auto attached, project.Standard());
  // The context lives on this stack frame, and the procedures only use it until they return.
  const ResultContext c{grid, host, viewSR};
  switch (attached->Type()) {
    case hv::hvCIE30_2Standard: return FillCIE30_2Results(c, project, mode);
    case hv::hvBS2Standard: return FillBS2Results(c, project, mode);
    case hv::hvBS3Standard: return FillBS3Results(c, project, mode);
    case hv::hvBS10Standard: return FillBS10Results(c, project, mode);
    case hv::hvCENStandard: return FillCENResults(c, project, mode);
    case hv::hvCIE140Standard: return FillCIE140Results(c, project, mode);
    case hv::hvCEN2004Standard: return FillCEN2004Results(c, project, mode);
    default: return {};
  }
}

}  // namespace mdlStandard
