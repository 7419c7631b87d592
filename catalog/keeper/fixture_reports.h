// The two catalogue printouts: arFixture (every luminaire of one type, with
// the type's default picture and catalogue) and arFixtureAll (the whole
// luminaire table, one group per type). Report-layer definitions whose hooks
// fill the category text, stretch the column rules to a row's height and load
// the pictures. The printed texts stay English.
#pragma once

#include <QString>

#include <variant>

#include "catalog/db/catalog_db.h"
#include "platform/report/report.h"

namespace hv::keeper {

// The current luminaire row of the view, as the printouts read it: a null
// field counts as empty.
struct FixtureKey {
  QString type;
  QString catalog;
  QString pictureDefault;
};

// A report ready to run, or the text of the error that stopped its start.
using ReportOrError = std::variant<hv::report::ReportPtr<>, QString>;

// `pictureFolder` ends in "/".
ReportOrError MakeArFixture(const hv::catalog::Connection& catalogue, const FixtureKey& current,
                            const QString& pictureFolder);
ReportOrError MakeArFixtureAll(const hv::catalog::Connection& catalogue, const QString& pictureFolder);

}  // namespace hv::keeper
