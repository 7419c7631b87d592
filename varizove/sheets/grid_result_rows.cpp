// The summary rows of one grid result.
#include "varizove/sheets/grid_result_rows.h"

#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/project/project_attachments.h"
#include "varizove/services/project_procedures.h"

namespace mdlGrid {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Text number shown in place of a uniformity figure when the ratio does not exist.
constexpr std::int32_t kNotComputed = 6872;

// Projects of the first file layout chose the average by their standard.
bool FirstLayout(const hv::Project& project) { return FromText(project.Version()) == "1.0.0"; }

// A standard that cannot be read counts as not BS3, so in the first layout such a project takes
// the arithmetic branch.
bool IsBS3(const hv::Project& project) {
  if (!project.IsAStandard()) return false;
  const auto standard = project.Standard();
  return standard.ok() && (*standard)->Type() == hv::hvBS3Standard;
}

hv::Result<std::shared_ptr<hv::Grid>> GridAt(const hv::Project& project, std::int32_t index) {
  return project.Grids()->Item(index);
}

// Reads the average and its ratio; false when either read fails.
bool ReadPair(float& average, float& ratio, const hv::Project& project, std::int32_t averageCode,
              std::int32_t ratioCode, std::int32_t code, std::int32_t cfg, std::int32_t index,
              std::int32_t ext) {
  // The average is stored before the ratio is read, so a failing ratio returns false with the
  // average already replaced. Only a failing grid or average leaves both values untouched.
  const auto grid = GridAt(project, index);
  if (!grid.ok()) return false;
  const auto a = (*grid)->Summary(code, averageCode, cfg, ext);
  if (!a.ok()) return false;
  average = *a;
  const auto r = (*grid)->Summary(code, ratioCode, cfg, ext);
  if (!r.ok()) return false;
  ratio = *r;
  return true;
}

struct Quantity {
  QString unit;
  hv::hvPrecisionCode precision;
};
// Intensity carries its unit as a literal, while the other listed codes take theirs from the
// host's texts. An unlisted code gets an empty unit and the illuminance precision.
Quantity QuantityOf(SheetHost& host, std::int32_t code) {
  switch (code) {
    case hv::hvIlluminance: return {host.Text(1817), hv::hvPrecisionIL};
    case hv::hvLuminance: return {host.Text(1818), hv::hvPrecisionLU};
    case hv::hvIntensity: return {"cd", hv::hvPrecisionIN};
    case hv::hvRadialIlluminance: return {host.Text(1817), hv::hvPrecisionRAD};
    case hv::hvHemiCylindric: return {host.Text(1817), hv::hvPrecisionHC};
    case hv::hvHemiSpheric: return {host.Text(1817), hv::hvPrecisionHS};
    case hv::hvILE: return {host.Text(1817), hv::hvPrecisionIL};
    default: return {QString(), hv::hvPrecisionIL};
  }
}

}  // namespace

bool ReadArithmeticAverage(float& average, float& ratio, const hv::Project& project, int /*mode*/,
                           std::int32_t code, std::int32_t cfg, std::int32_t index, std::int32_t ext) {
  // In the first layout the standard alone decides: BS3 leaves both values untouched and returns
  // false, and otherwise the answer is whether the pair could be read.
  if (FirstLayout(project)) {
    if (IsBS3(project)) return false;
    return ReadPair(average, ratio, project, hv::hvAAve, hv::hvMinOnAAve, code, cfg, index, ext);
  }
  const auto grid = GridAt(project, index);
  if (!grid.ok()) return false;
  // A polar grid counts as arithmetic whatever method the project names. ReadWeightedAverage
  // excludes polar grids to match, so the two functions cannot both return true for one grid.
  const bool shown = (*grid)->Type() == hv::hvPolarGrid ||
                     project.AverageMethod() == hv::hvArithmeticAverage;
  (void)ReadPair(average, ratio, project, hv::hvAAve, hv::hvMinOnAAve, code, cfg, index, ext);
  // The answer is the project's choice, not the outcome of the read: the pair is read even when it
  // is not shown, and a failed read still returns true for an arithmetic project.
  return shown;
}

bool ReadWeightedAverage(float& average, float& ratio, const hv::Project& project, int /*mode*/,
                         std::int32_t code, std::int32_t cfg, std::int32_t index, std::int32_t ext) {
  bool shown = false;
  if (FirstLayout(project)) {
    // A free project of that layout is given the arithmetic method when it is read.
    shown = IsBS3(project);
  } else {
    const auto grid = GridAt(project, index);
    if (!grid.ok()) return false;
    shown = (*grid)->Type() != hv::hvPolarGrid && project.AverageMethod() == hv::hvWeightedAverage;
  }
  // The weighted pair is read only when it is to be shown, and here a failed read does turn the
  // answer to false.
  if (!shown) return false;
  return ReadPair(average, ratio, project, hv::hvWAve, hv::hvMinOnWAve, code, cfg, index, ext);
}

hv::Status FillGridResults(SheetGrid& browser, SheetHost& host, hv::Project& project, int mode,
                           std::int32_t code, std::int32_t cfg, std::int32_t index, std::int32_t ext) {
  browser.Clear();
  // Modes other than 2 and 4 end with a cleared sheet and a success status.
  if (mode != 2 && mode != 4) return {};
  const Quantity quantity = QuantityOf(host, code);
  // The grid and its three extremes are read before the first row is added, so a failure here
  // leaves the sheet empty instead of half filled.
  HV_ASSIGN(const auto grid, GridAt(project, index));
  HV_ASSIGN(const float minimum, grid->Summary(code, hv::hvMin, cfg, ext));
  HV_ASSIGN(const float maximum, grid->Summary(code, hv::hvMax, cfg, ext));
  HV_ASSIGN(const float minOnMax, grid->Summary(code, hv::hvMinOnMax, cfg, ext));
  float aAve = 0, aRatio = 0, wAve = 0, wRatio = 0;
  const bool a = ReadArithmeticAverage(aAve, aRatio, project, mode, code, cfg, index, ext);
  const bool w = ReadWeightedAverage(wAve, wRatio, project, mode, code, cfg, index, ext);

  const QString close = host.Text(1821);
  auto figure = [&](const char* key, QString label, float value,
                    hv::hvPrecisionCode precision) -> hv::Status {
    HV_ASSIGN(const QString text, PrecisionFigure(browser, value, precision));
    return AddRow(browser, 2, key, label, text, hvStatic, hvNone).status();
  };
  // The label is joined from three parts: for the minimum of an intensity, text 1820, then "cd",
  // then text 1821.
  auto measure = [&](const char* key, std::int32_t labelText, float value) {
    return figure(key, host.Text(labelText) + quantity.unit + close, value, quantity.precision);
  };
  HV_TRY(AddRow(browser, 1, "SUMMARY", host.Text(1819), QString(), hvStatic, hvNone).status());
  HV_TRY(measure("MIN", 1820, minimum));
  HV_TRY(measure("MAX", 1822, maximum));
  // One average row appears. Without the weighted flag it is the arithmetic one, even if both
  // flags are false; a polar grid in a weighted project gives a true and w false, hence AAVE here
  // and MIAAV below.
  if (!w)
    HV_TRY(measure("AAVE", 1823, aAve));
  else if (!a)
    HV_TRY(measure("WAVE", 1824, wAve));
  // 0 over 0 is no uniformity: said as not computed, as the summary says it.
  auto uniformity = [&](const char* key, std::int32_t labelText, std::int32_t ratioCode, float value) {
    if (!mdlGlobal::UniformityExists(*grid, code, ratioCode, cfg, ext))
      return AddRow(browser, 2, key, host.Text(labelText), host.Text(kNotComputed), hvStatic, hvNone).status();
    return figure(key, host.Text(labelText), value, hv::hvPrecisionPE);
  };
  HV_TRY(uniformity("MIMA", 1825, hv::hvMinOnMax, minOnMax));
  if (!w)
    HV_TRY(uniformity("MIAAV", 1826, hv::hvMinOnAAve, aRatio));
  else if (!a)
    HV_TRY(uniformity("MIWAV", 1827, hv::hvMinOnWAve, wRatio));
  // Only ILE has this block. A failure inside it returns after the summary rows were added but
  // before browser.Update().
  if (code == hv::hvILE) {
    HV_TRY(AddRow(browser, 3, "ILEDETAIL", host.Text(1883), QString(), hvStatic, hvNone).status());
    HV_ASSIGN(const auto below, grid->PointBelowLuminaire());
    const QChar separator = browser.DecimalSeparator();
    const std::pair<const char*, float> coordinates[] = {
        {"X", below->x()}, {"Y", below->y()}, {"Z", below->z()}};
    // Labels run with the coordinates: 55 for X, 56 for Y and 57 for Z, so the array order must
    // stay X, Y, Z.
    std::int32_t text = 55;
    for (const auto& [key, value] : coordinates)
      HV_TRY(AddRow(browser, 4, key, host.Text(text++), FigureText(value, "0.000", separator), hvStatic,
                    hvNone)
                 .status());
    HV_ASSIGN(const float value, grid->ValueBelow(cfg));
    HV_ASSIGN(const QString shown, PrecisionFigure(browser, value, quantity.precision));
    HV_TRY(AddRow(browser, 4, "VALUE", host.Text(1884) + quantity.unit + close, shown, hvStatic, hvNone)
               .status());
  }
  browser.Update();
  return {};
}

}  // namespace mdlGrid
