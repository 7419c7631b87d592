// The bulk update of luminaire rows: the type and protector criteria, the
// check of a lamp named in a grid edit, and the update of chosen fields in
// the selected rows (by their identity) in one transaction. The grid's rows
// are FixtureUpdateLayout's.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"

namespace hv::keeper {

// The pattern of a criterion: LikePattern of the text, "%" for an empty one.
std::string Criterion(const QString& text);

// A criterion typed with a final "*" selects by prefix: "AB*" gives "AB%";
// a "*" elsewhere stays a "*".
QString LikePattern(const QString& text);

// The types of the criterion list: in maintainer mode of every row, by
// competitor then type (a type of both kinds of row comes twice, the maker's
// first); otherwise of the users' rows (nCompetitor > 0) only.
std::optional<QStringList> TypeSelection(const hv::catalog::Connection& db, bool maintainer, QString* error = nullptr);
// The protectors of the types matching LikePattern(type).
std::optional<QStringList> ProtectorSelection(const hv::catalog::Connection& db, bool maintainer, const QString& type,
                                              QString* error = nullptr);
// Whether a grid edit may name the lamp: a current lamp (nFlags 0) of hvLamp.
bool ValidLamp(const hv::catalog::Connection& db, const QString& source, std::int32_t wattage);

// The values of the ticked boxes; an unticked box writes nothing.
struct FixtureUpdate {
  std::optional<QString> picture, defPicture, catalog, comment;
  std::optional<double> length, width, height, flashedArea;
  std::optional<std::int32_t> flags;
  std::optional<QString> ip;  // the list's text, converted by the catalogue
  bool Any() const {
    return picture || defPicture || catalog || comment || length || width || height || flashedArea || flags || ip;
  }
};

// Writes `values` into the rows of `ids`, all or nothing: a row that no
// longer exists, or a value the catalogue refuses, writes nothing and gives
// the failure's description.
std::optional<QString> UpdateSelectedRows(hv::catalog::Connection& db, const std::vector<std::int32_t>& ids,
                                          const FixtureUpdate& values);

}  // namespace hv::keeper
