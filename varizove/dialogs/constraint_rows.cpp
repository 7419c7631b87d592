/*
 * Holds the grid's column table and converts constraints to rows of 43 texts and back. The table's
 * order is the contract: value columns sit at even indexes 2 to 40, each tolerance one to the
 * right, and the loops reach the engine through the member pointers stored there. RowText supplies
 * grid rows, and WriteBack turns every returned row into a constraint with ConstraintFromFields
 * before it removes the old ones. Both directions need the same locale, and the standard type
 * decides which of two columns supplies LAve.
 */
#include "varizove/dialogs/constraint_rows.h"

#include <cmath>
#include <string>

#include "platform/widgets/number_display.h"

namespace frmConstraintsRows {

namespace {

using hv::Constraint;

// The member is named twice because getter and setter share one name; the type of the field being
// initialised picks the overload. The two tolerance pointers stay null, so only value columns may
// be called through value and putValue.
#define HV_VALUE(name, caption, design, kind, format, width, member)                                   \
  ConstraintColumn{name,   caption, design, kind, format, width, &Constraint::member, &Constraint::member, \
                   nullptr, nullptr}
#define HV_TOLERANCE(name, member)                                                                       \
  ConstraintColumn{name,    405,     "Tol %", CellKind::Whole, "", 953, nullptr, nullptr,                \
                   &Constraint::Tolerance##member, &Constraint::Tolerance##member}
// Expands to two neighbouring entries, which keeps each tolerance at its value's index plus one.
#define HV_PAIR(name, tname, caption, design, kind, format, width, member) \
  HV_VALUE(name, caption, design, kind, format, width, member), HV_TOLERANCE(tname, member)

constexpr CellKind S = CellKind::Single;
constexpr CellKind P = CellKind::Percent;

// Columns are addressed by index throughout, so moving or inserting an entry also means changing
// VisibleColumns, LAveColumn and the loop bounds. The 20 pairs fill 2 to 41. LAveM at 2 and LAve
// at 24 are bound to the same member, LAve.
const std::array<ConstraintColumn, kColumnCount> kColumns{{
    {"Category", 403, "Category", CellKind::Text, "", 1852},
    {"Locked", 0, "Locked", CellKind::Boolean, "", 1270},
    HV_PAIR("LAveM", "TLAveM", 404, "LAveM", S, "0.00", 1138, LAve),
    HV_PAIR("LAveH", "TLaveH", 406, "LAveH", S, "0.00", 1138, LAve2),
    HV_PAIR("EMin", "TEMin", 407, "EMin", S, "0.00", 1058, EMin),
    HV_PAIR("EAve", "TEAve", 408, "EAve", S, "0.00", 1058, EAve),
    HV_PAIR("VEMin", "TVEMin", 422, "EMin (Vert)", S, "0.00", 1138, VEMin),
    HV_PAIR("VEAve", "TVEAve", 423, "EAve (Vert)", S, "0.00", 1138, VEAve),
    HV_PAIR("SEMin", "TSEMin", 424, "EMin (HSph)", S, "0.00", 1138, SEMin),
    HV_PAIR("SEAve", "TSEAve", 425, "EAve (HSph)", S, "0.00", 1138, SEAve),
    HV_PAIR("CEMin", "TCEMin", 426, "EMin (Scy)", S, "0.00", 1138, CEMin),
    HV_PAIR("CEAve", "TCEAve", 427, "EAve (Scy)", S, "0.00", 1138, CEAve),
    HV_PAIR("LMin", "TLMin", 409, "LMin", S, "0.00", 1058, LMin),
    HV_PAIR("LAve", "TLAve", 410, "LAve", S, "0.00", 1058, LAve),
    HV_PAIR("EUo", "TEUo", 411, "EUo", P, "0.###", 1058, EUo),
    HV_PAIR("Uo", "TUo", 412, "Uo", P, "0.###", 1058, Uo),
    HV_PAIR("UoH", "TUoH", 9002, "Uo(L) hs", P, "0.###", 1058, Uo2),
    HV_PAIR("Ul", "TUl", 413, "Ul", P, "0.###", 1058, Ul),
    HV_PAIR("UlH", "TUlH", 9003, "Ul(L) hs", P, "0.###", 1058, Ul2),
    HV_PAIR("TI", "TTI", 414, "Tl", S, "0.00", 1058, TI),
    HV_PAIR("TIH", "TTIH", 9004, "TI(hs)", S, "0.00", 1058, TI2),
    HV_PAIR("SR", "TSR", 428, "SR", S, "0.00", 926, SR),
    {"Description", 415, "Description", CellKind::Text, "", 3784},
}};

#undef HV_PAIR
#undef HV_TOLERANCE
#undef HV_VALUE

QString FromText(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }
hv::Text ToText(const QString& text) { return text.toStdU16String(); }

hv::display::NumberSeparators Separators(const QLocale& locale) {
  return {locale.decimalPoint().toStdString(), ""};
}

// The pair LAve is read from: LAveM for the types that show it, LAve otherwise.
int LAveColumn(hv::hvStandardType type) {
  return type == hv::hvBS10Standard || type == hv::hvCEN2004Standard ? 2 : 24;
}

// A blank cell is a valid Empty value, not an error. The isfinite test refuses a text that parses
// as infinity or NaN.
hv::Result<hv::Variant> ReadValue(const QString& text, CellKind kind, const QLocale& locale) {
  if (text.trimmed().isEmpty()) return hv::Variant();
  bool ok = false;
  if (kind == CellKind::Whole) {
    const int v = locale.toInt(text.trimmed(), &ok);
    if (ok) return hv::Variant(static_cast<double>(v));
  } else {
    const float v = locale.toFloat(text.trimmed(), &ok);
    if (ok && std::isfinite(v)) return hv::Variant(v);
  }
  return hv::Status(hv::Code::E_INVALIDARG);
}

}  // namespace

const std::array<ConstraintColumn, kColumnCount>& Columns() { return kColumns; }
bool IsValueColumn(int col) { return col >= 2 && col <= 40 && col % 2 == 0; }
bool IsToleranceColumn(int col) { return col >= 3 && col <= 41 && col % 2 == 1; }

// For hvBS3Standard the result is 0, 6, 7, 8, 9, 42. The value lists must be ascending for the
// result to be so. A type without a case shows Category and Description only, and Locked is not
// shown for any type.
std::vector<int> VisibleColumns(hv::hvStandardType type) {
  std::vector<int> values;
  switch (type) {
    case hv::hvCIE30_2Standard: values = {6, 8, 22, 24, 26, 28, 32, 36}; break;
    case hv::hvBS2Standard: values = {24, 28, 32, 36}; break;
    case hv::hvBS3Standard: values = {6, 8}; break;
    case hv::hvBS10Standard: values = {2, 4, 28, 32, 36}; break;
    case hv::hvCIE140Standard: values = {6, 8, 18, 20, 22, 24, 26, 28, 32, 36, 40}; break;
    case hv::hvCEN2004Standard: values = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 26, 28, 30, 32, 34, 36, 38, 40}; break;
    default: break;
  }
  std::vector<int> shown{kCategory};
  for (const int col : values) {
    shown.push_back(col);
    shown.push_back(col + 1);
  }
  shown.push_back(kDescription);
  return shown;
}

// Fields are appended in column order, so a field's position is its column index. A value that is
// Empty or cannot be read leaves its text empty, and a tolerance that cannot be read becomes 0.
QStringList RowFields(const hv::Constraint& item, const QLocale& locale) {
  QStringList fields;
  fields << FromText(item.Category()) << (item.Locked() ? QStringLiteral("1") : QStringLiteral("0"));
  for (int col = 2; col <= 40; col += 2) {
    const ConstraintColumn& column = kColumns[static_cast<std::size_t>(col)];
    const auto value = (item.*column.value)();
    QString text;
    if (value.ok() && !value->IsEmpty()) {
      const auto number = value->ToFloat();
      if (number.ok())
        text = QString::fromStdString(hv::display::FormatNumber(
            *number, column.kind == CellKind::Whole ? "0" : "", Separators(locale)));
    }
    const auto tolerance = (item.*kColumns[static_cast<std::size_t>(col + 1)].tolerance)();
    fields << text << QString::number(tolerance.value_or(0));
  }
  fields << FromText(item.Description());
  return fields;
}

QString RowText(const hv::Constraint& item, const QLocale& locale) {
  QString text;
  for (const QString& field : RowFields(item, locale)) text += field + QLatin1Char('\t');
  return text;
}

QStringList SplitRowText(const QString& text) {
  QStringList fields = text.split(QLatin1Char('\t'));
  // A row of 43 fields with its closing tab splits into 44 parts, the last one empty. Comparing
  // with the count first keeps an empty Description when the closing tab is absent.
  if (fields.size() > kColumnCount && fields.back().isEmpty()) fields.removeLast();
  return fields;
}

hv::Result<std::shared_ptr<hv::Constraint>> ConstraintFromFields(const QStringList& fields, hv::hvStandardType type,
                                                                 const QLocale& locale) {
  // Guards the fixed indexes used below; fields beyond the 43rd are ignored.
  if (fields.size() < kColumnCount) return hv::Status(hv::Code::E_INVALIDARG);
  auto item = hv::Constraint::Create();
  HV_TRY(item->Applicable(true));
  const int lave = LAveColumn(type);
  for (int col = 2; col <= 40; col += 2) {
    // Columns 2 and 24 write the same member, so the one the type does not use is skipped.
    // Otherwise column 24, read later, would overwrite what column 2 gave for hvCEN2004Standard.
    if ((col == 2 || col == 24) && col != lave) continue;
    const ConstraintColumn& column = kColumns[static_cast<std::size_t>(col)];
    HV_ASSIGN(const hv::Variant value, ReadValue(fields[col], column.kind, locale));
    HV_TRY(((*item).*column.putValue)(value));
  }
  for (int col = 3; col <= 41; col += 2) {
    // The same choice for the tolerance: 3 goes with 2, and 25 with 24.
    if ((col == 3 || col == 25) && col != lave + 1) continue;
    std::int32_t tolerance = 0;
    // A blank tolerance counts as 0, while "2.5" fails because toInt takes whole numbers only.
    if (!fields[col].trimmed().isEmpty()) {
      bool ok = false;
      tolerance = locale.toInt(fields[col].trimmed(), &ok);
      if (!ok) return hv::Status(hv::Code::E_INVALIDARG);
    }
    HV_TRY(((*item).*kColumns[static_cast<std::size_t>(col)].putTolerance)(tolerance));
  }
  HV_TRY(item->Category(ToText(fields[kCategory])));
  HV_TRY(item->Description(ToText(fields[kDescription])));
  const QString locked = fields[kLocked].trimmed();
  // RowFields writes "1"; "-1" is taken as true too, and any other text means unlocked without an
  // error.
  HV_TRY(item->Locked(locked == QLatin1String("1") || locked == QLatin1String("-1")));
  return item;
}

hv::Status WriteBack(hv::Constraints& constraints, const std::vector<QStringList>& rows, const QLocale& locale) {
  const hv::hvStandardType type = constraints.Type();
  if (type == hv::hvUndefinedStandard) return {};
  std::vector<std::shared_ptr<hv::Constraint>> items;
  // Conversion finishes before RemoveAll, so an unreadable cell in any row returns with the
  // collection untouched.
  for (const QStringList& row : rows) {
    HV_ASSIGN(auto item, ConstraintFromFields(row, type, locale));
    items.push_back(std::move(item));
  }
  HV_TRY(constraints.RemoveAll());
  for (auto& item : items) {
    auto added = constraints.Add(std::move(item));
    if (!added.ok()) return added.status();
  }
  return {};
}

// "Road" matches "ROAD" but not "Road " with a trailing space. Passing the edited row's own index
// lets it keep its category.
bool CategoryExists(const QStringList& categories, const QString& category, int rowIndex) {
  const QString wanted = category.toUpper();
  for (int i = 0; i < categories.size(); ++i)
    if (i != rowIndex && categories[i].toUpper() == wanted) return true;
  return false;
}

// The taken check comes first, so an empty category reported as taken gives 6108, not 6109.
// Columns that are neither Category, value nor tolerance are accepted unchecked.
int CellRefusal(int col, const QVariant& value, bool categoryTaken) {
  if (col == kCategory) {
    if (categoryTaken) return 6108;
    if (value.toString().isEmpty()) return 6109;
    return 0;
  }
  if (!IsValueColumn(col) && !IsToleranceColumn(col)) return 0;
  if (!value.isValid() || value.toString().isEmpty()) return 0;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) return 0;  // the grid refuses what is no number before it reaches here
  if (number < 0) return 6110;
  // The limit is inclusive: 100 passes and 100.5 is refused. Tolerance columns are of kind Whole,
  // hence their own test; a Single such as EAve has no upper limit.
  if ((IsToleranceColumn(col) || kColumns[static_cast<std::size_t>(col)].kind == CellKind::Percent) && number > 100)
    return 6110;
  return 0;
}

// Only value columns count, so a row with a category and tolerances alone is invalid. A row
// shorter than 43 fields is checked as far as it goes.
bool RowIsInvalid(const QStringList& fields) {
  if (fields.isEmpty() || fields[kCategory].trimmed().isEmpty()) return true;
  for (int col = 2; col <= 40 && col < fields.size(); col += 2)
    if (!fields[col].trimmed().isEmpty()) return false;
  return true;
}

}  // namespace frmConstraintsRows
