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
#include "catalog/keeper/value_checks.h"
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

// The numbers the column `field` of `table` takes; none for a text column.
const ValueRange* ColumnRange(const char* table, const char* field);

// The grid's columns of a layout, headings fetched from `texts`, every column
// centred.
std::vector<hv::widgets::DataColumn> GridColumns(const GridLayout& layout, const KeeperTexts& texts);

class CatalogRows : public hv::widgets::DataRowSource {
 public:
  // The refusals speak the language of `texts` (the built-in English
  // without): a number the user typed outside its column's range is refused
  // by the column's heading and the range when the row is stored; a value
  // the row already held is kept as it is.
  CatalogRows(const hv::catalog::Connection& connection, const GridLayout& layout, bool writable,
              const KeeperTexts* texts = nullptr)
      : connection_(connection), layout_(layout), writable_(writable), texts_(texts) {}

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
  hv::widgets::SourceOutcome Bind(hv::catalog::Statement& s, const hv::widgets::DataRow& cells,
                                  const hv::widgets::DataRow* held) const;
  QString Heading(std::size_t column) const;

  const hv::catalog::Connection& connection_;
  const GridLayout& layout_;
  bool writable_;
  const KeeperTexts* texts_;
  std::vector<std::string> parameters_;
  std::vector<std::int32_t> ids_;
  std::vector<hv::widgets::DataRow> rows_;
};

// The refusal of `typed`, a text the grid's column `col` cannot hold as a
// number, said by the column's heading and the range it takes in the
// language of `texts`; none for a text column or a layout's unknown column.
std::optional<QString> TypedRefusal(const GridLayout& layout, int col, const QString& typed, QChar decimal,
                                    const KeeperTexts& texts);

// The grid's events of the manager's editable tables: a number typed outside
// its column's range, or a text the column cannot hold as a number, is
// refused by the column's heading and range (not the grid's own) when the
// cell is entered, as is a file name the catalogue's rule refuses; the cell
// keeps its value.
class RangeEvents : public hv::widgets::DataGridEvents {
 public:
  explicit RangeEvents(const KeeperTexts& texts) : texts_(texts) {}
  // The grid and the layout it shows now.
  void SetLayout(const GridLayout* layout, hv::widgets::DataGridModel* model) {
    layout_ = layout;
    model_ = model;
  }
  void CellUpdating(int col, const QVariant& oldValue, bool& cancel) override;
  void EditNotStored(int col, const QString& text, bool& handled) override;

 private:
  const KeeperTexts& texts_;
  const GridLayout* layout_ = nullptr;
  hv::widgets::DataGridModel* model_ = nullptr;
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
