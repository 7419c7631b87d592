// The constraints manager without its window: the 43 grid columns and the
// member each one shows, the columns a standard type shows, a constraint as a
// row of tab-separated texts and back, and the checks of a cell and of a row.
//
// Numbers are written as the shortest text that reads back as the same single
// (whole numbers for tolerances) and read back with the same locale, so an
// untouched row gives back exactly the constraint it came from.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/status.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "engine/standards/standard_types.h"

namespace frmConstraintsRows {

// A uniformity is a Percent: a number from 0 to 100 with the decimals it was
// typed with, as the search's fields take it, so that a requirement saved
// there comes back unrounded.
enum class CellKind { Text, Boolean, Single, Whole, Percent };

struct ConstraintColumn {
  const char* name;
  int caption;              // user-interface text; 0 keeps the design caption
  const char* designCaption;
  CellKind kind;
  const char* format;       // display format
  int width;                // twips
  // Value columns: the requirement; tolerance columns: that of their value column.
  hv::Result<hv::Variant> (hv::Constraint::*value)() const = nullptr;
  hv::Status (hv::Constraint::*putValue)(const hv::Variant&) = nullptr;
  hv::Result<std::int32_t> (hv::Constraint::*tolerance)() const = nullptr;
  hv::Status (hv::Constraint::*putTolerance)(std::int32_t) = nullptr;
};

inline constexpr int kColumnCount = 43;
inline constexpr int kCategory = 0;
inline constexpr int kLocked = 1;
inline constexpr int kDescription = 42;

const std::array<ConstraintColumn, kColumnCount>& Columns();
bool IsValueColumn(int col);      // even, 2 to 40
bool IsToleranceColumn(int col);  // odd, 3 to 41

// The value columns the type shows, each with its tolerance column on its
// right; with Category and Description, ascending.
std::vector<int> VisibleColumns(hv::hvStandardType type);

// The 43 cell texts of a constraint: an Empty value gives an empty text, a
// tolerance its whole number.
QStringList RowFields(const hv::Constraint& item, const QLocale& locale);
// The fields, each followed by a tab (the text a grid row is added from).
QString RowText(const hv::Constraint& item, const QLocale& locale);
// The fields of a row text (the tab after the last field is optional).
QStringList SplitRowText(const QString& text);

// A free-standing constraint from the 43 cell texts, as the write back of
// `type` reads them: applicable first, then values, tolerances, category,
// description and locked flag. LAve and its tolerance come from the pair the
// type shows. Fails on a text that is no number or no whole number, or a
// member that refuses its value.
hv::Result<std::shared_ptr<hv::Constraint>> ConstraintFromFields(const QStringList& fields, hv::hvStandardType type,
                                                                 const QLocale& locale);

// Replaces the constraints of the collection's type with the rows, all or
// nothing: every row is converted first, and on a failure the collection is
// left as it was. Nothing happens while the type is undefined.
[[nodiscard]] hv::Status WriteBack(hv::Constraints& constraints, const std::vector<QStringList>& rows,
                                   const QLocale& locale);

// Whether a row other than `rowIndex` (-1: none skipped) has `category`,
// compared in upper case without trimming.
bool CategoryExists(const QStringList& categories, const QString& category, int rowIndex);

// The message refusing a cell's new value (0: accepted): 6108 a category
// another row has, 6109 an empty category, 6110 a negative value or a
// tolerance or uniformity above 100. An empty value is always accepted.
int CellRefusal(int col, const QVariant& value, bool categoryTaken);

// Whether a row must be refused: a category of spaces only, or none of the 20
// value cells (shown or not) holding a value.
bool RowIsInvalid(const QStringList& fields);

}  // namespace frmConstraintsRows
