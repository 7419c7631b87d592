#include "catalog/keeper/catalog_grids.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <string>

namespace hv::keeper {

using hv::catalog::Statement;
using hv::widgets::DataKind;
using hv::widgets::DataRow;
using hv::widgets::SourceOutcome;

namespace {

constexpr DataKind T = DataKind::Text;
constexpr DataKind L = DataKind::Long;
constexpr DataKind S = DataKind::Single;

std::string FieldList(const GridLayout& layout) {
  std::string list;
  for (const GridColumn& c : layout.columns) list += std::string(list.empty() ? "" : ", ") + c.field;
  return list;
}

SourceOutcome Failed(const QString& text) { return {false, text}; }

}  // namespace

const GridLayout& LampLayout() {
  static const GridLayout layout{"hvLamp", "FROM hvLamp ORDER BY cSource, nWattage",
                                 {{"cSource", 411, "", 1500, T, ""},
                                  {"nWattage", 429, "", 650, L, ""},
                                  {"dFlux", 413, "", 1500, S, "0.000"},
                                  {"dLDF", 414, "", 650, S, "0.00"},
                                  {"nFlags", 0, "Obs", 650, L, ""}}};
  return layout;
}

const GridLayout& LdfLayout() {
  static const GridLayout layout{"hvLDF", "FROM hvLDF ORDER BY cSource, nWattage",
                                 {{"cSource", 411, "", 1500, T, ""},
                                  {"nWattage", 429, "", 650, L, ""},
                                  {"nHours", 435, "", 650, L, ""},
                                  {"dLDF", 414, "", 650, S, ""}}};
  return layout;
}

const GridLayout& LmfLayout() {
  // Stored order: the query has no sort order of its own.
  static const GridLayout layout{"hvLMF", "FROM hvLMF ORDER BY rowid",
                                 {{"nIP", 418, "", 700, L, ""},
                                  {"nPC", 432, "", 1500, L, ""},
                                  {"nCC", 433, "", 1500, L, ""},
                                  {"dLMF", 434, "", 1500, S, "0.00"}}};
  return layout;
}

const GridLayout& FixtureViewLayout() {
  static const GridLayout layout{
      "hvFixture",
      "FROM hvFixture ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting",
      {{"cType", 407, "", 1201, T, ""},
       {"cProtector", 408, "", 1230, T, ""},
       {"cReflector", 409, "", 825, T, ""},
       {"cSource", 411, "", 810, T, ""},
       {"nWattage", 429, "", 465, L, ""},
       {"cSetting", 410, "", 1000, T, ""},
       {"cPicture", 425, "", 1005, T, ""},
       {"cPictureDefault", 426, "", 1200, T, ""},
       {"cCatalog", 420, "", 1050, T, ""},
       {"cMatrix", 403, "", 1050, T, ""},
       {"nIP", 418, "", 465, L, ""},
       {"nFlags", 430, "", 1000, L, ""}}};
  return layout;
}

const GridLayout& FixtureUpdateLayout(bool maintainer) {
  const auto make = [](const char* from) {
    return GridLayout{"hvFixture",
                      from,
                      {{"cType", 407, "", 1201, T, ""},
                       {"cProtector", 408, "", 1230, T, ""},
                       {"cReflector", 409, "", 825, T, ""},
                       {"cSource", 411, "", 810, T, ""},
                       {"nWattage", 429, "", 465, L, ""},
                       {"cSetting", 410, "", 1000, T, ""},
                       {"cMatrix", 403, "", 1005, T, ""},
                       {"cPicture", 425, "", 1200, T, ""},
                       {"cPictureDefault", 426, "", 1200, T, ""},
                       {"cCatalog", 420, "", 1050, T, ""},
                       {"dLength", 422, "", 800, S, ""},
                       {"dWidth", 423, "", 800, S, ""},
                       {"dHeight", 424, "", 800, S, ""},
                       {"cComment", 419, "", 1300, T, ""},
                       {"dFlashedArea", 417, "", 1000, S, ""},
                       {"nIP", 418, "", 500, L, ""},
                       {"nFlags", 430, "", 500, L, ""},
                       {"nFmt", 431, "", 500, L, ""}}};
  };
  static const GridLayout all = make(
      "FROM hvFixture WHERE cType LIKE ?1 AND cProtector LIKE ?2"
      " ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting");
  static const GridLayout users = make(
      "FROM hvFixture WHERE nCompetitor > 0 AND cType LIKE ?1 AND cProtector LIKE ?2"
      " ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting");
  return maintainer ? all : users;
}

const GridLayout& RTableLayout() {
  static const GridLayout layout{"hvRTable", "FROM hvRTable ORDER BY rowid",
                                 {{"cNumber", 436, "", 1500, T, ""}, {"dQo", 437, "", 1300, S, ""}}};
  return layout;
}

std::vector<hv::widgets::DataColumn> GridColumns(const GridLayout& layout, const KeeperTexts& texts) {
  std::vector<hv::widgets::DataColumn> columns;
  for (const GridColumn& c : layout.columns) {
    hv::widgets::DataColumn column;
    column.name = QString::fromLatin1(c.field);
    column.caption = c.textId ? texts.Text(c.textId) : QString::fromLatin1(c.heading);
    column.kind = c.kind;
    column.format = QString::fromLatin1(c.format);
    column.width = c.width;
    column.alignment = Qt::AlignHCenter;
    columns.push_back(column);
  }
  return columns;
}

bool CatalogRows::Requery(QString* error) {
  ids_.clear();
  rows_.clear();
  Statement s;
  const std::string sql = "SELECT rowid, " + FieldList(layout_) + " " + layout_.from;
  hv::catalog::Outcome prepared = s.Prepare(connection_, sql);
  if (!prepared) {
    if (error) *error = QString::fromStdString(prepared.error());
    return false;
  }
  for (std::size_t i = 0; i < parameters_.size(); ++i) s.BindText(static_cast<int>(i) + 1, parameters_[i]);
  for (;;) {
    switch (s.Next()) {
      case Statement::Step::Row: {
        ids_.push_back(s.Int(0).value_or(0));
        DataRow row;
        for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
          const int col = static_cast<int>(i) + 1;
          QVariant cell;
          switch (layout_.columns[i].kind) {
            case DataKind::Long:
              if (auto v = s.Int(col)) cell = *v;
              break;
            case DataKind::Single:
              if (auto v = s.Single(col)) cell = *v;
              break;
            default:
              if (auto v = s.Text(col)) cell = QString::fromStdString(*v);
              break;
          }
          row.push_back(cell);
        }
        rows_.push_back(std::move(row));
        break;
      }
      case Statement::Step::Done:
        return true;
      case Statement::Step::Error:
        if (error) *error = QString::fromStdString(s.Error());
        ids_.clear();
        rows_.clear();
        return false;
    }
  }
}

const DataRow* CatalogRows::Row(int bookmark) const {
  if (bookmark < 0 || bookmark >= RowCount()) return nullptr;
  return &rows_[static_cast<std::size_t>(bookmark)];
}

std::int32_t CatalogRows::Id(int bookmark) const {
  return bookmark >= 0 && bookmark < RowCount() ? ids_[static_cast<std::size_t>(bookmark)] : 0;
}

hv::widgets::SourceRows CatalogRows::ReadRows(std::optional<int> start, bool forward, int capacity) {
  hv::widgets::SourceRows read;
  for (int position : hv::widgets::PositionsToRead(start, forward, capacity, RowCount()))
    read.rows.emplace_back(position, rows_[static_cast<std::size_t>(position)]);
  return read;
}

SourceOutcome CatalogRows::Bind(Statement& s, const DataRow& cells) const {
  for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
    const GridColumn& column = layout_.columns[i];
    const int index = static_cast<int>(i) + 1;
    const QVariant cell = i < cells.size() ? cells[i] : QVariant();
    if (!cell.isValid() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty() &&
                            column.kind != DataKind::Text)) {
      s.BindNull(index);
      continue;
    }
    bool ok = true;
    switch (column.kind) {
      case DataKind::Long: {
        const qlonglong v = cell.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
          return Failed(QStringLiteral("The value \"%1\" does not fit the column %2.")
                            .arg(cell.toString(), QString::fromLatin1(column.field)));
        s.BindInt(index, static_cast<std::int32_t>(v));
        break;
      }
      case DataKind::Single: {
        const double v = cell.toDouble(&ok);
        if (!ok)
          return Failed(QStringLiteral("The value \"%1\" is not a number for the column %2.")
                            .arg(cell.toString(), QString::fromLatin1(column.field)));
        s.BindSingle(index, static_cast<float>(v));
        break;
      }
      default:
        s.BindText(index, cell.toString().toStdString());
        break;
    }
  }
  return {};
}

namespace {

SourceOutcome RunWrite(Statement& s) {
  hv::catalog::Outcome run = s.Run();
  if (run) return {};
  return Failed(QStringLiteral("The row could not be saved: %1").arg(QString::fromStdString(run.error())));
}

SourceOutcome Refused() { return Failed(QStringLiteral("This table cannot be changed here.")); }

}  // namespace

SourceOutcome CatalogRows::WriteRow(int bookmark, const DataRow& cells) {
  if (!writable_) return Refused();
  if (bookmark < 0 || bookmark >= RowCount()) return Failed(QStringLiteral("The row no longer exists."));
  std::string sql = std::string("UPDATE ") + layout_.table + " SET ";
  for (std::size_t i = 0; i < layout_.columns.size(); ++i)
    sql += std::string(i ? ", " : "") + layout_.columns[i].field + " = ?";
  sql += " WHERE rowid = ?";
  Statement s;
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  if (SourceOutcome bound = Bind(s, cells); !bound.ok) return bound;
  s.BindInt(static_cast<int>(layout_.columns.size()) + 1, ids_[static_cast<std::size_t>(bookmark)]);
  SourceOutcome out = RunWrite(s);
  if (out.ok) rows_[static_cast<std::size_t>(bookmark)] = cells;
  return out;
}

SourceOutcome CatalogRows::AddRow(DataRow& cells) {
  if (!writable_) return Refused();
  std::string sql = std::string("INSERT INTO ") + layout_.table + " (" + FieldList(layout_) + ") VALUES (";
  for (std::size_t i = 0; i < layout_.columns.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  Statement s;
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  if (SourceOutcome bound = Bind(s, cells); !bound.ok) return bound;
  SourceOutcome out = RunWrite(s);
  if (!out.ok) return out;
  Statement last;
  std::int32_t id = 0;
  if (last.Prepare(connection_, "SELECT last_insert_rowid()") && last.Next() == Statement::Step::Row)
    id = last.Int(0).value_or(0);
  ids_.push_back(id);
  rows_.push_back(cells);
  return out;
}

SourceOutcome CatalogRows::RemoveRows(const std::vector<int>& bookmarks) {
  if (!writable_) return Refused();
  Statement s;
  const std::string sql = std::string("DELETE FROM ") + layout_.table + " WHERE rowid = ?";
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  for (auto it = bookmarks.rbegin(); it != bookmarks.rend(); ++it) {
    if (*it < 0 || *it >= RowCount()) continue;
    s.Reset();
    s.BindInt(1, ids_[static_cast<std::size_t>(*it)]);
    if (SourceOutcome out = RunWrite(s); !out.ok) return out;
    ids_.erase(ids_.begin() + *it);
    rows_.erase(rows_.begin() + *it);
  }
  return {};
}

QString CategoryText(std::optional<std::int32_t> flags,
                     const std::vector<hv::catalog::CategoryRow>& categories, const QString& separator) {
  if (!flags || *flags == 0) return {};
  QString text;
  // DecodeCategories lists the last category first; each goes in front.
  for (const std::string& description : hv::catalog::DecodeCategories(*flags, categories))
    text.prepend(QString::fromStdString(description) + separator);
  return text;
}

QString FlagsTooltip(const GridLayout& layout, int column, const QVariant& value,
                     const std::vector<hv::catalog::CategoryRow>& categories) {
  if (&layout != &FixtureViewLayout() || column != static_cast<int>(layout.columns.size()) - 1) return {};
  bool ok = false;
  const int flags = value.toInt(&ok);
  return ok ? CategoryText(flags, categories, QStringLiteral(" | ")) : QString();
}

}  // namespace hv::keeper
