// The catalogue and photometry procedures of the main program: the road
// reflection tables of the catalogue in lists and their Qo, the set-up of a
// luminaire browser, and the answers to the browser's questions about a
// photometric file (does it exist, the curves of its preview). Each works on
// what it is handed (the fixture manager, a list, a browser), so that no
// window is needed to run it. None reports anything: a failure ends it
// quietly, as each says.
#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/photometric/variant.h"
#include "selection/fixture_manager.h"
#include "selection/matrix_browser_events.h"

namespace mdlGlobal {

// --- Road reflection tables ----------------------------------------------------

// Empties the list and adds the number of every reflection table of the
// catalogue in stored order; then chooses the entry equal to `rTableByDefault`
// (letter case aside; none when no entry is), or the first entry when that is
// empty. A failed look-up, or a table without a number, ends the fill where it
// is and chooses nothing.
void FillRTables(QComboBox& list, const hv::selection::hvFixtureManager& manager,
                 const QString& rTableByDefault);

// Empties the list of the property grid's row (or of any grid with its list
// members) and appends the number of every reflection table of the catalogue
// in stored order. Any failure ends it, the items added so far staying.
template <class Grid>
void FillRTableItems(Grid& browser, const QVariant& row, const hv::selection::hvFixtureManager& manager) {
  if (browser.RemoveAllItemList(row).failed()) return;
  const auto tables = manager.GetRTables();
  if (!tables) return;
  for (const hv::catalog::RTableRow& table : *tables)
    if (!table.cNumber || browser.AddItemList(row, QString::fromStdString(*table.cNumber)).failed()) return;
}

// The Qo of the catalogue's table `number` (letter case aside), and true.
// When the catalogue has no such table, DefaultQo answers. When the look-up
// itself fails (no catalogue, or a table without Qo) the answer is false and
// `qo` stays as it was.
bool RTableQo(const hv::selection::hvFixtureManager& manager, const QString& number, float& qo);
// The default Qo of the engine's reflection-table file `number` (read from the
// road folder of the engine's settings), and true; 0 and false when it cannot
// be read.
bool DefaultQo(const QString& number, float& qo);

// --- The luminaire browser's set-up ------------------------------------------------

// What the set-up procedures use of a luminaire browser.
template <class Browser>
concept MatrixBrowserSetup = requires(Browser& browser, std::int32_t id, const QString& text, bool flag,
                                      std::shared_ptr<hv::selection::hvFixtureManager> manager) {
  browser.Ressource(id, text);
  browser.SetPollutionCategory(id, text);
  browser.SetCleaningCycle(id, text);
  browser.PathOfPictures(text);
  browser.MultiSelection(flag);
  browser.FixtureManager(manager);
  browser.Initialization();
};

// The browser's caption `id` (hvIDRes 1 to 30) from the user-interface texts;
// empty for any other id.
QString MatrixBrowserCaption(std::int32_t id);
// Pollution category `code` 1 to 3: "High", "Medium", "Low".
QString PollutionCategoryText(std::int32_t code);
// Cleaning cycle `code` 1 to 4: "12 months" to "36 months".
QString CleaningCycleText(std::int32_t code);

// Every caption of the browser.
template <MatrixBrowserSetup Browser>
void FillMaintenanceTexts(Browser& browser) {
  for (std::int32_t id = 1; id <= hv::selection::hvIDTypeFlux; ++id) browser.Ressource(id, MatrixBrowserCaption(id));
}

// The maintenance lists, the pictures folder, the selection mode and the
// catalogue, then the browser's Initialization.
template <MatrixBrowserSetup Browser>
void InitMatrixBrowser(Browser& browser, bool multiSelection, const QString& picturesFolder,
                       std::shared_ptr<hv::selection::hvFixtureManager> manager) {
  for (std::int32_t code = 1; code <= 3; ++code) browser.SetPollutionCategory(code, PollutionCategoryText(code));
  for (std::int32_t code = 1; code <= 4; ++code) browser.SetCleaningCycle(code, CleaningCycleText(code));
  browser.PathOfPictures(picturesFolder);
  browser.MultiSelection(multiSelection);
  browser.FixtureManager(std::move(manager));
  browser.Initialization();
}

// --- The browser's questions about photometric files -----------------------------

// True when `fileName` names an ordinary file (its name looked for in its
// folder without regard to letter case). For the CIB format (5) the file is
// also read and its laboratory inclination goes into `incLab`. Any failure
// answers false and leaves `incLab` as it was.
bool MatrixFileExists(const std::string& fileName, std::int32_t format, float& incLab);

// The colours of the preview's curves (0x00BBGGRR).
inline constexpr std::uint32_t kCurveRed = 0x0000FFu;
inline constexpr std::uint32_t kCurveGreen = 0x00FF00u;
inline constexpr std::uint32_t kCurveBlue = 0xFF0000u;

// One curve of a polar view of a luminaire: its C-plane, colour and side.
struct PolarCurvePlan {
  float plane;
  std::uint32_t colour;
  std::int32_t position;  // 0 left, 1 right
};
// The curves of a polar view in drawing order: C0 red left, C180 red right,
// C90 green left, C270 green right; when `category` is 0 or holds the value 1
// or 2 among its bits also the plane of the maximum intensity `maxPlane`,
// blue, left, and the plane 180 minus that one (plus 360 below 0), blue, right.
std::vector<PolarCurvePlan> PolarCurvesOf(std::int32_t category, float maxPlane);
// Whether the plan of `category` holds the two curves of the maximum.
bool DrawsMaximumPlanes(std::int32_t category);

// Curve `index` of the preview of matrix number `matrix` in `format` (or of
// the file `matrix` names when it holds a folder separator): the
// intensities of one C-plane, (2, n) with the sites in row 0, its colour and
// its side (0 left, 1 right). 0: C0 red left, 1: C180 red right, 2: C90 green
// left, 3: C270 green right; when `category` is 0 or holds the value 1 or 2
// among its bits also 4: the plane of the maximum intensity, blue, left, and
// 5: the plane 180 minus that one (plus 360 below 0), blue, right. Any other
// index, and any failure, leaves `values` empty and the side and colour as
// they were. `plane`, when given, gets the curve's C-plane in degrees.
void MatrixPolarCurves(const std::string& matrix, std::int32_t format, std::int32_t& position,
                       std::int32_t index, hv::photometric::Variant& values, std::uint32_t& colour,
                       std::int32_t category, float* plane = nullptr);

}  // namespace mdlGlobal
