// The catalogue object the hosts share: it opens a catalogue read-only and
// answers the look-ups of the luminaire browser and of the main program. Every
// query is constant SQL with bound values; nothing is written. A query on a
// manager without a catalogue, or one that fails, answers nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"

namespace hv::selection {

// A catalogue luminaire with its lamp.
struct LuminaireRow {
  catalog::FixtureRow fixture;
  catalog::LampRow lamp;
};

class hvFixtureManager {
 public:
  // Opens the catalogue file `name` read-only in place of the one open before;
  // false, with no catalogue open, when the file is missing or is not a
  // catalogue. The name is kept either way.
  bool OpenDatabase(const std::string& name);
  const std::string& Databasename() const { return databasename_; }
  bool IsOpen() const { return connection_.IsOpen(); }

  // The luminaires whose lamp the catalogue holds, ordered by type, protector,
  // reflector, source, wattage and setting; rows whose flags are exactly 512
  // (withdrawn) are left out.
  std::optional<std::vector<LuminaireRow>> GetFixtures() const;
  // The current lamps (flags 0) by source and wattage.
  std::optional<std::vector<catalog::LampRow>> GetLamps() const;
  // The first lamp of (source, wattage), current or obsolete.
  std::optional<catalog::LampRow> GetLamp(const std::string& source, std::int32_t wattage) const;
  // The depreciation rows of a lamp by hours.
  std::optional<std::vector<catalog::LdfRow>> GetLDF(const std::string& source,
                                                     std::int32_t wattage) const;
  // The maintenance factor of (IP, pollution category, cleaning cycle); none
  // when the catalogue has no such row.
  std::optional<float> GetLMF(std::int32_t ip, std::int32_t pc, std::int32_t cc) const;
  std::optional<std::vector<catalog::CategoryRow>> GetCategories() const;
  // Every luminaire row of a matrix name (letter case ignored), withdrawn and
  // lampless ones included, in stored order.
  std::optional<std::vector<catalog::FixtureRow>> GetMatrix(const std::string& matrix) const;
  // The reflection tables in stored order, or the ones whose number equals
  // `number` without regard to case.
  std::optional<std::vector<catalog::RTableRow>> GetRTables(
      const std::optional<std::string>& number = std::nullopt) const;

 private:
  std::string databasename_;
  catalog::Connection connection_;
};

}  // namespace hv::selection
