// The catalogue tables shown in the manager's data grids: each layout (query,
// headings by text number, widths in twips, formats) and a row source that
// reads the query's rows and writes a row back when the user leaves it:
// update and delete by the row's identity (SQLite's rowid), insert at the
// end, each statement on its own outside any transaction.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/keeper_model.h"
#include "platform/widgets/data_grid_model.h"

namespace hv::keeper {

struct GridColumn {
  const char* field;
  int textId;             // 0: the fixed heading below
  const char* heading;    // the fixed heading ("Obs")
  int width;              // twips
  hv::widgets::DataKind kind;
  const char* format;
};

struct GridLayout {
  const char* table;
  // The query without its "SELECT" list: FROM ... ORDER BY ...
  const char* from;
  std::vector<GridColumn> columns;
};

// Update BD and View Database
const GridLayout& LampLayout();
const GridLayout& LdfLayout();
const GridLayout& LmfLayout();
// View Database only
const GridLayout& FixtureViewLayout();
// Update RTable
const GridLayout& RTableLayout();
// Update Fixture Table: the rows of the type ?1 and protector ?2 patterns (LIKE),
// outside maintainer mode the users' rows only.
const GridLayout& FixtureUpdateLayout(bool maintainer);

// The grid's columns of a layout, headings fetched from `texts`, every column
// centred.
std::vector<hv::widgets::DataColumn> GridColumns(const GridLayout& layout, const KeeperTexts& texts);

class CatalogRows : public hv::widgets::DataRowSource {
 public:
  CatalogRows(const hv::catalog::Connection& connection, const GridLayout& layout, bool writable)
      : connection_(connection), layout_(layout), writable_(writable) {}

  // The texts bound to the query's parameters ?1, ?2 ... at each Requery.
  void SetParameters(std::vector<std::string> parameters) { parameters_ = std::move(parameters); }
  // Runs the query again; false with `error` set on failure.
  [[nodiscard]] bool Requery(QString* error = nullptr);
  const GridLayout& Layout() const { return layout_; }
  const hv::widgets::DataRow* Row(int bookmark) const;
  // The identity (rowid) of a row; 0 outside the rows.
  std::int32_t Id(int bookmark) const;

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  hv::widgets::SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override;
  hv::widgets::SourceOutcome WriteRow(int bookmark, const hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome AddRow(hv::widgets::DataRow& cells) override;
  hv::widgets::SourceOutcome RemoveRows(const std::vector<int>& bookmarks) override;

 private:
  hv::widgets::SourceOutcome Bind(hv::catalog::Statement& s, const hv::widgets::DataRow& cells) const;

  const hv::catalog::Connection& connection_;
  const GridLayout& layout_;
  bool writable_;
  std::vector<std::string> parameters_;
  std::vector<std::int32_t> ids_;
  std::vector<hv::widgets::DataRow> rows_;
};

// The categories of `flags`, each description followed by `separator`, in
// ascending category order; empty for no flags.
QString CategoryText(std::optional<std::int32_t> flags,
                     const std::vector<hv::catalog::CategoryRow>& categories, const QString& separator);
// The luminaire view's tooltip: the categories of the cell's flags, " | "
// after each; empty over any other column.
QString FlagsTooltip(const GridLayout& layout, int column, const QVariant& value,
                     const std::vector<hv::catalog::CategoryRow>& categories);

}  // namespace hv::keeper
