// The road-surface list of the grid dialog over the luminaire catalogue: the
// catalogue's reflection tables with the default one chosen, and each
// table's Qo, as the catalogue procedures answer them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "varizove/dialogs/grid_dialog_model.h"

namespace hv::selection {
class hvFixtureManager;
}

namespace varizove {

class FixtureRTables : public RTableCatalogue {
 public:
  // `byDefault`: the settings' default table; empty chooses the first.
  FixtureRTables(const hv::selection::hvFixtureManager& manager, const QString& byDefault);
  QStringList Numbers() override { return numbers_; }
  std::optional<int> Chosen() override { return chosen_; }
  float Qo(const QString& number) override;

 private:
  const hv::selection::hvFixtureManager& manager_;
  QStringList numbers_;
  std::optional<int> chosen_;
};

}  // namespace varizove
