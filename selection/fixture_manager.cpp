/*
 * Answers catalogue look-ups over one read-only connection, which OpenDatabase must have opened
 * first. Most queries hand Collect an SQL text, a binder where there are parameters, and a reader
 * that builds one row from columns by position, so the selected columns and the reader's numbers
 * must change together. GetLamp and GetLMF answer nothing both for a failed query and for no
 * match.
 */
#include "selection/fixture_manager.h"

#include <string>

namespace hv::selection {

using catalog::Collect;
using catalog::Statement;

bool hvFixtureManager::OpenDatabase(const std::string& name) {
  // Stored before the attempt, so Databasename() may name a file that did not open; IsOpen() tells
  // whether there is a catalogue.
  databasename_ = name;
  return static_cast<bool>(connection_.Open(name, catalog::Connection::Mode::ReadOnly));
}

// The inner query renames the lamp's columns, so that the plain names in kFixtureColumns stay
// unambiguous although both tables have cSource, nWattage and nFlags. With equal lamps at rowids 5
// and 9, the join takes 5 alone. IS NOT keeps luminaires whose flags are NULL, which <> would
// drop; fRow settles ties in stored order.
std::optional<std::vector<LuminaireRow>> hvFixtureManager::GetFixtures() const {
  // The first lamp of a key stands for it, so that a lamp stored twice does
  // not list its luminaires twice.
  static const std::string sql =
      std::string("SELECT ") + catalog::kFixtureColumns +
      ", lFlux, lLDF, lFlags FROM (SELECT f.*, f.rowid AS fRow, l.dFlux AS lFlux,"
      " l.dLDF AS lLDF, l.nFlags AS lFlags FROM hvFixture AS f JOIN hvLamp AS l"
      " ON l.rowid = (SELECT k.rowid FROM hvLamp AS k WHERE k.cSource = f.cSource"
      " AND k.nWattage = f.nWattage ORDER BY k.rowid LIMIT 1)"
      " WHERE f.nFlags IS NOT 512)"
      " ORDER BY cType, cProtector, cReflector, cSource, nWattage, cSetting, fRow";
  return Collect<LuminaireRow>(connection_, sql, [](const Statement& s) {
    LuminaireRow row;
    row.fixture = catalog::FixtureFrom(s);
    // The lamp's values follow the fixture columns, counted from 0, so kFixtureColumns must hold
    // 22 of them; a column added there moves 22, 23 and 24.
    row.lamp = {row.fixture.cSource, row.fixture.nWattage, s.Single(22), s.Single(23), s.Int(24)};
    return row;
  });
}

std::optional<std::vector<catalog::LampRow>> hvFixtureManager::GetLamps() const {
  return Collect<catalog::LampRow>(
      connection_,
      "SELECT cSource, nWattage, dFlux, dLDF, nFlags FROM hvLamp WHERE nFlags = 0"
      " ORDER BY cSource, nWattage, rowid",
      [](const Statement& s) {
        return catalog::LampRow{s.Text(0), s.Int(1), s.Single(2), s.Single(3), s.Int(4)};
      });
}

std::optional<catalog::LampRow> hvFixtureManager::GetLamp(const std::string& source,
                                                         std::int32_t wattage) const {
  auto rows = catalog::FindLamps(connection_, source, wattage);
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

// Where rows share the same hours, rowid keeps their stored order, and ComputeFactors takes the
// first that has a factor.
std::optional<std::vector<catalog::LdfRow>> hvFixtureManager::GetLDF(const std::string& source,
                                                                     std::int32_t wattage) const {
  return Collect<catalog::LdfRow>(
      connection_,
      "SELECT cSource, nWattage, nHours, dLDF FROM hvLDF WHERE cSource = ?1 AND nWattage = ?2"
      " ORDER BY nHours, rowid",
      [&](Statement& s) {
        s.BindText(1, source);
        s.BindInt(2, wattage);
      },
      [](const Statement& s) {
        return catalog::LdfRow{s.Text(0), s.Int(1), s.Int(2), s.Single(3)};
      });
}

std::optional<float> hvFixtureManager::GetLMF(std::int32_t ip, std::int32_t pc,
                                              std::int32_t cc) const {
  // The element is itself optional because dLMF may be NULL: a row without a factor then reads to
  // the caller like no row.
  auto rows = Collect<std::optional<float>>(
      connection_,
      "SELECT dLMF FROM hvLMF WHERE nIP = ?1 AND nPC = ?2 AND nCC = ?3 ORDER BY rowid LIMIT 1",
      [&](Statement& s) {
        s.BindInt(1, ip);
        s.BindInt(2, pc);
        s.BindInt(3, cc);
      },
      [](const Statement& s) { return s.Single(0); });
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

std::optional<std::vector<catalog::CategoryRow>> hvFixtureManager::GetCategories() const {
  return catalog::ReadCategories(connection_);
}

// Selects the same kFixtureColumns as GetFixtures, so FixtureFrom can read both results.
std::optional<std::vector<catalog::FixtureRow>> hvFixtureManager::GetMatrix(
    const std::string& matrix) const {
  static const std::string sql = std::string("SELECT ") + catalog::kFixtureColumns +
                                 " FROM hvFixture WHERE cMatrix = ?1 ORDER BY rowid";
  return Collect<catalog::FixtureRow>(
      connection_, sql, [&](Statement& s) { s.BindText(1, matrix); }, catalog::FixtureFrom);
}

// One binding serves both uses of ?1. An empty text is not NULL, so it does not select every
// table. NOCASE folds ASCII letters only.
std::optional<std::vector<catalog::RTableRow>> hvFixtureManager::GetRTables(
    const std::optional<std::string>& number) const {
  // A NULL binding (no number) selects every table.
  return Collect<catalog::RTableRow>(
      connection_,
      "SELECT cNumber, dQo FROM hvRTable WHERE ?1 IS NULL OR cNumber = ?1 COLLATE NOCASE"
      " ORDER BY rowid",
      [&](Statement& s) { s.BindText(1, number); },
      [](const Statement& s) { return catalog::RTableRow{s.Text(0), s.Single(1)}; });
}

}  // namespace hv::selection
