/*
 * Fills the criteria lists of the bulk update, checks a lamp against the catalogue and writes
 * chosen fields into the selected luminaire rows. Both lists run their query through Texts, with a
 * typed criterion turned into a LIKE pattern and bound as a parameter. UpdateSelectedRows builds
 * one statement from the fields that hold a value, then runs it once per row identity inside a
 * transaction. The order in which it names the columns must match the order in which it binds the
 * values.
 */
#include "catalog/keeper/update_fixtures.h"

#include <string>

namespace hv::keeper {

using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {

QString Utf8(const std::optional<std::string>& text) { return QString::fromStdString(text.value_or(std::string())); }

// None means the query failed, with the reason in `error` if the caller gave one; an empty list
// means that it ran and found nothing. Give a pattern only for SQL that contains ?1.
std::optional<QStringList> Texts(const Connection& db, const char* sql, const std::optional<QString>& pattern,
                                 QString* error) {
  std::string failure;
  auto rows = hv::catalog::Collect<QString>(
      db, sql,
      [&](Statement& s) {
        if (pattern) s.BindText(1, pattern->toStdString());
      },
      [](const Statement& s) { return Utf8(s.Text(0)); }, &failure);
  if (!rows) {
    if (error) *error = QString::fromStdString(failure);
    return std::nullopt;
  }
  return QStringList(rows->begin(), rows->end());
}

}  // namespace

// An empty text becomes "%", which matches any text but not a NULL column.
std::string Criterion(const QString& text) {
  return (text.isEmpty() ? QStringLiteral("%") : LikePattern(text)).toStdString();
}

QString LikePattern(const QString& text) {
  return text.endsWith(QLatin1Char('*')) ? text.chopped(1) + QLatin1Char('%') : text;
}

std::optional<QStringList> TypeSelection(const Connection& db, bool maintainer, QString* error) {
  // DISTINCT works on the pair inside the subquery, because the sort needs nCompetitor although
  // the list shows only cType.
  return Texts(db,
               maintainer ? "SELECT cType FROM (SELECT DISTINCT nCompetitor, cType FROM hvFixture)"
                            " ORDER BY nCompetitor, cType"
                          : "SELECT DISTINCT cType FROM hvFixture WHERE nCompetitor > 0 ORDER BY cType",
               std::nullopt, error);
}

// The type goes through LikePattern, not Criterion, so an empty type stays an empty pattern and
// does not select all types.
std::optional<QStringList> ProtectorSelection(const Connection& db, bool maintainer, const QString& type,
                                              QString* error) {
  return Texts(db,
               maintainer ? "SELECT DISTINCT cProtector FROM hvFixture WHERE cType LIKE ?1 ORDER BY cProtector"
                          : "SELECT DISTINCT cProtector FROM hvFixture WHERE nCompetitor > 0 AND cType LIKE ?1"
                            " ORDER BY cProtector",
               LikePattern(type), error);
}

// A failed query gives false, just like a lamp that is not found.
bool ValidLamp(const Connection& db, const QString& source, std::int32_t wattage) {
  const auto rows = hv::catalog::Collect<int>(
      db, "SELECT 1 FROM hvLamp WHERE nFlags = 0 AND cSource = ?1 AND nWattage = ?2 LIMIT 1",
      [&](Statement& s) {
        s.BindText(1, source.toStdString());
        s.BindInt(2, wattage);
      },
      [](const Statement&) { return 1; });
  return rows && !rows->empty();
}

std::optional<QString> UpdateSelectedRows(Connection& db, const std::vector<std::int32_t>& ids,
                                          const FixtureUpdate& v) {
  // The statement names only the ticked fields; every value is bound.
  std::string sql = "UPDATE hvFixture SET ";
  int index = 0;
  // Parameters are numbered as columns are added. With only length and comment set, the statement
  // reads "SET dLength = ?1, cComment = ?2 WHERE nID = ?3".
  auto column = [&](bool ticked, const char* name) {
    if (!ticked) return;
    if (index > 0) sql += ", ";
    sql += std::string(name) + " = ?" + std::to_string(++index);
  };
  column(v.picture.has_value(), "cPicture");
  column(v.defPicture.has_value(), "cPictureDefault");
  column(v.catalog.has_value(), "cCatalog");
  column(v.length.has_value(), "dLength");
  column(v.width.has_value(), "dWidth");
  column(v.height.has_value(), "dHeight");
  column(v.flags.has_value(), "nFlags");
  column(v.comment.has_value(), "cComment");
  column(v.flashedArea.has_value(), "dFlashedArea");
  column(v.ip.has_value(), "nIP");
  // No field to write counts as success; an UPDATE with an empty SET list would not be valid SQL.
  if (index == 0) return std::nullopt;
  const int idIndex = index + 1;
  sql += " WHERE nID = ?" + std::to_string(idIndex) + " RETURNING nID";

  hv::catalog::Transaction transaction(db);
  // Declared after the transaction, so on an early return the statement is destroyed before the
  // transaction ends.
  Statement s;
  auto fail = [](const Outcome& o) { return std::optional<QString>(QString::fromStdString(o.error())); };
  if (Outcome o = transaction.Begin(); !o) return fail(o);
  if (Outcome o = s.Prepare(db, sql); !o) return fail(o);
  // Counts up only for fields that hold a value, in the order of the column calls above; swapping
  // two lines in one list alone would write values into the wrong columns.
  int at = 0;
  auto text = [&](const std::optional<QString>& value) {
    if (value) s.BindText(++at, value->toStdString());
  };
  auto number = [&](const std::optional<double>& value) {
    if (value) s.BindSingle(++at, static_cast<float>(*value));
  };
  text(v.picture);
  text(v.defPicture);
  text(v.catalog);
  number(v.length);
  number(v.width);
  number(v.height);
  if (v.flags) s.BindInt(++at, *v.flags);
  text(v.comment);
  number(v.flashedArea);
  text(v.ip);
  for (const std::int32_t id : ids) {
    // Only the identity is bound anew for each row; the field values have to survive Reset.
    s.BindInt(idIndex, id);
    const Statement::Step step = s.Next();
    if (step == Statement::Step::Error) return QString::fromStdString(s.Error());
    // RETURNING yields a row for an updated luminaire, so Done on the first step means that no row
    // has this identity. The next call to Next runs the statement to its end.
    if (step == Statement::Step::Done) return QStringLiteral("The luminaire row %1 no longer exists.").arg(id);
    if (s.Next() == Statement::Step::Error) return QString::fromStdString(s.Error());
    s.Reset();
  }
  if (Outcome o = transaction.Commit(); !o) return fail(o);
  return std::nullopt;
}

}  // namespace hv::keeper
