// The rows, conversions, edit endings and number texts every sheet shares.
#include "varizove/sheets/sheet_rows.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <string>

#include "controls/browser/browser_values.h"
#include "engine/core/setting.h"
#include "engine/geometry/point3d.h"
#include "platform/widgets/number_display.h"
#include "varizove/services/entry_refusal.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"

namespace mdlSheet {

using namespace hv::browser;

namespace {
// Both forms of Conclude refuse with this text; the one that knows the row replaces it when the
// row has a range.
constexpr std::int32_t kInvalidValueText = 6120;
}

// An absent text becomes a null QString, for which isEmpty is true, so callers need no separate
// test for absence.
QString FromText(const hv::Text& text) {
  return text ? QString::fromStdU16String(*text) : QString();
}

// The result always holds a text: an empty or null QString comes back as a present, empty one, so
// a trip through FromText and back does not restore absence.
hv::Text ToEngineText(const QString& text) { return text.toStdU16String(); }

hv::Result<int> AddRow(SheetGrid& grid, int level, const QString& key, const QString& label,
                       const QVariant& value, hvStyle style, hvExtStyle ext, int format,
                       bool enabled, bool visible) {
  HV_ASSIGN(const int row, grid.Add(-1, level, key, label, value, style, ext, format, enabled, visible));
  // The range is set through the row's key, so the row has to exist first. When setting it fails,
  // the failure is returned but the row stays in the grid.
  if (style == hvSingle || style == hvLong) HV_TRY(SetQuantityRange(grid, key, key));
  return row;
}

std::optional<mdlGlobal::Quantity> RowQuantity(const QString& key) {
  using mdlGlobal::Quantity;
  // Built once, on the first call. Keys must match exactly, including case, so a key with a prefix
  // finds nothing here; SetQuantityRange takes the bare name separately for that reason.
  static const QHash<QString, Quantity> kRows{
      {"STARTX", Quantity::Position},     {"STARTY", Quantity::Position},      {"STARTZ", Quantity::Position},
      {"ENDX", Quantity::Position},       {"ENDY", Quantity::Position},        {"OBSERVERX", Quantity::Position},
      {"OBSERVERY", Quantity::Position},  {"OBSERVERZ", Quantity::Position},   {"BELOWX", Quantity::Position},
      {"BELOWY", Quantity::Position},     {"BELOWZ", Quantity::Position},      {"TARGETPOSITION", Quantity::Position},
      {"ROTATION", Quantity::Angle},      {"SLOPE", Quantity::Angle},          {"BANKING", Quantity::Angle},
      {"AZIMUTH", Quantity::Angle},       {"INCLINATION", Quantity::Angle},    {"MROTATION", Quantity::Angle},
      {"COUNTX", Quantity::Count},        {"COUNTY", Quantity::Count},         {"SPACEX", Quantity::Spacing},
      {"SPACEY", Quantity::Spacing},      {"SIZEX", Quantity::Size},           {"SIZEY", Quantity::Size},
      {"SIZEZ", Quantity::Size},          {"RADIUS", Quantity::Size},          {"HEIGHT", Quantity::Size},
      {"OFFSET", Quantity::Offset},       {"SETBACK", Quantity::Outreach},     {"MF", Quantity::MaintenanceFactor},
      {"FLUX", Quantity::Flux},           {"SCALEOFLABEL", Quantity::Scale},   {"SCALEOFOBJECT", Quantity::Scale},
      {"SCALEOFFIXTUREBOX", Quantity::Scale}, {"QO", Quantity::Qo},            {"A1", Quantity::VectorComponent},
      {"A2", Quantity::VectorComponent},  {"A3", Quantity::VectorComponent},   {"DXMIN", Quantity::Position},
      {"DYMIN", Quantity::Position},      {"DZMIN", Quantity::Position},       {"DXMAX", Quantity::Position},
      {"DYMAX", Quantity::Position},      {"DZMAX", Quantity::Position},       {"VALUEFORTI", Quantity::Luminance},
      {"VALUEFORGR", Quantity::Illuminance}, {"RAUVALUE", Quantity::Rho}};
  const auto found = kRows.constFind(key);
  if (found == kRows.constEnd()) return std::nullopt;
  return *found;
}

// The key says which row gets the range and the name says which quantity supplies it; AddRow
// passes the same string for both. A name without a quantity counts as success and leaves the row
// as it was.
hv::Status SetQuantityRange(SheetGrid& grid, const QString& key, const QString& name) {
  const auto quantity = RowQuantity(name);
  if (!quantity) return {};
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(*quantity);
  return grid.SetRange(key, range.smallest, range.largest);
}

hv::Result<int> AddTableRow(SheetGrid& grid, const TableRow& row, const QString& label, int mode) {
  // Enabling::Never passes neither test and so gives a disabled row. A DesignOnly row is enabled
  // when mode equals kDesignMode, which is 1, and disabled for every other mode.
  const bool enabled =
      row.enabling == Enabling::Always || (row.enabling == Enabling::DesignOnly && Design(mode));
  return AddRow(grid, row.level, row.key, label, row.value, row.style, row.ext, row.format, enabled,
                row.visible);
}

hv::Status ShowRows(SheetGrid& grid, bool refresh, std::initializer_list<const char*> keys, bool shown) {
  // Stops at the first key that fails; the rows before it keep their new state.
  for (const char* key : keys) HV_TRY(grid.SetShowed(refresh, key, shown));
  return {};
}

hv::Status AddGeneralRow(SheetGrid& grid, SheetHost& host) {
  return AddRow(grid, 1, "GENERAL", host.Text(82), QString(), hvStatic, hvNone).status();
}

hv::Status AddObjectRow(SheetGrid& grid, const QString& kind) {
  return AddRow(grid, 2, "OBJECT", "Object", kind, hvStatic, hvNone, 0, false, false).status();
}

hv::Status AddDescriptionRow(SheetGrid& grid, SheetHost& host, const hv::Text& description,
                             bool enabled) {
  return AddRow(grid, 2, "DESCRIPTION", host.Text(53), FromText(description), hvText, hvNone, 50,
                enabled)
      .status();
}

hv::Status AddColorRow(SheetGrid& grid, SheetHost& host, std::int32_t color, bool enabled) {
  return AddRow(grid, 2, "COLOR", host.Text(52), color, hvStatic, hvButton, 0, enabled).status();
}

hv::Status AddStartRows(SheetGrid& grid, SheetHost& host, float x, float y,
                        std::optional<float> z) {
  HV_TRY(AddRow(grid, 1, "START", host.Text(54), host.Text(58), hvStatic, hvButton).status());
  HV_TRY(AddRow(grid, 2, "STARTX", host.Text(55), x, hvSingle, hvNone, 3).status());
  HV_TRY(AddRow(grid, 2, "STARTY", host.Text(56), y, hvSingle, hvNone, 3).status());
  // The test is for presence, not for value: a z of 0 still gets its row.
  if (z) HV_TRY(AddRow(grid, 2, "STARTZ", host.Text(57), *z, hvSingle, hvNone, 3).status());
  return {};
}

// This conversion and the three below read with the grid's own decimal separator, so an edit is
// understood by the same convention the grid uses.
hv::Result<QString> AsText(const SheetGrid& grid, const QVariant& v) {
  return ToText(v, grid.DecimalSeparator());
}
hv::Result<float> AsSingle(const SheetGrid& grid, const QVariant& v) {
  return ToSingle(v, grid.DecimalSeparator());
}
hv::Result<std::int32_t> AsLong(const SheetGrid& grid, const QVariant& v) {
  return ToInt32(v, grid.DecimalSeparator());
}
hv::Result<bool> AsBoolean(const SheetGrid& grid, const QVariant& v) {
  return ToBoolean(v, grid.DecimalSeparator());
}

hv::Result<std::int32_t> AsEnumeration(const SheetGrid& grid, const QVariant& v) {
  HV_ASSIGN(const std::int32_t position, AsLong(grid, v));
  // Adding 1 to the largest 32-bit integer would overflow, which is undefined for a signed type,
  // so that position is refused first. Position 0 gives enumeration value 1.
  if (position == std::numeric_limits<std::int32_t>::max()) return hv::Code::E_INVALIDARG;
  return position + 1;
}

hv::Result<float> RowSingle(const SheetGrid& grid, const QString& key) {
  HV_ASSIGN(const QVariant value, grid.Value(key));
  return AsSingle(grid, value);
}

// Cancel is only ever set to true in these endings; a success leaves it untouched, so the caller
// must start it at false.
void Refuse(SheetHost& host, bool& Cancel) {
  host.ShowMessage(host.Text(kInvalidValueText), kMessageError);
  Cancel = true;
}

void Conclude(SheetHost& host, const hv::Status& status, bool& Cancel) {
  if (status.failed())
    Refuse(host, Cancel);
  else
    host.ShowMessage(QString(), kMessageClear);
}

namespace {
// The refusal of an edit of row `Key`, named by the row's label.
void RefuseRow(const SheetGrid& grid, SheetHost& host, const QString& Key, QString refusal, bool& Cancel) {
  // A grid that cannot return the row, such as one keeping the base class's E_NOTIMPL, or a row
  // with a blank label, still gets the refusal, just without a name in front.
  if (const auto row = grid.Row(Key); row.ok())
    if (const QString label = row->Label.trimmed(); !label.isEmpty()) refusal = label + QStringLiteral(" : ") + refusal;
  host.ShowMessage(refusal, kMessageError);
  Cancel = true;
}
}  // namespace

void Conclude(const SheetGrid& grid, SheetHost& host, const QString& Key, const hv::Status& status, bool& Cancel) {
  if (!status.failed()) return Conclude(host, status, Cancel);
  QString refusal = host.Text(kInvalidValueText);
  // A limit on either side is enough for the message to state the range; a row with neither keeps
  // the general text.
  if (const auto row = grid.Row(Key); row.ok() && (row->Smallest || row->Largest))
    refusal = mdlGlobal::EntryRefusal(QString(), kInvalidValueText,
                                      mdlGlobal::RangeSentence(RowNumberRule(*row), row->Style == hvLong,
                                                               QString(grid.DecimalSeparator())));
  RefuseRow(grid, host, Key, refusal, Cancel);
}

bool RefusedDirections(const SheetGrid& grid, SheetHost& host, const QString& Key, const QVariant& NewValue,
                       const std::vector<float>& former, bool& Cancel) {
  const auto text = AsText(grid, NewValue);
  // False means only that no refusal was shown. A value that cannot be read as text also ends
  // here, so the caller still has to convert it and handle that failure.
  if (!text) return false;
  const QString decimal(grid.DecimalSeparator());
  QStringList stored;
  for (const float direction : former) stored << mdlGlobal::DirectionText(direction, decimal);
  const QString why = mdlGlobal::DirectionsRefusal(mdlGlobal::DirectionEntries(*text), stored, decimal);
  if (why.isEmpty()) return false;
  RefuseRow(grid, host, Key, why, Cancel);
  return true;
}

hv::Status Relabel(SheetHost& host, std::int32_t kindText, const hv::Text& description,
                   std::int32_t id) {
  return host.SetSelectedNodeText(mdlGlobal::NodeLabel(host.Text(kindText), FromText(description), id));
}

hv::Status WriteAll(const std::vector<Write>& writes) {
  for (size_t i = 0; i < writes.size(); ++i) {
    const hv::Status status = writes[i].apply();
    if (status.ok()) continue;
    // The test compares j before lowering it, so undoing starts at the write before the failed
    // one: a failure at index 2 undoes 1, then 0, and a failure at index 0 undoes nothing. The
    // failed write is not undone, so it must leave its own value unchanged. Failures while undoing
    // are dropped in favour of the first one.
    for (size_t j = i; j-- > 0;) (void)writes[j].undo();
    return status;
  }
  return {};
}

hv::Status WritePointFromRows(const SheetGrid& grid, const QString& keyX, const QString& keyY,
                              hv::Result<std::shared_ptr<hv::Point3D>> point) {
  // Both rows are converted before the point is touched, so an unreadable y cannot leave a new x
  // behind.
  HV_ASSIGN(const float x, RowSingle(grid, keyX));
  HV_ASSIGN(const float y, RowSingle(grid, keyY));
  if (!point.ok()) return point.status();
  hv::Point3D& p = **point;
  // The old coordinates are read here, before any write, and passed by value, so they remain
  // available for undoing.
  return WritePlanPoint(p.x(), p.y(), x, y, [&](float v) { return p.x(v); },
                        [&](float v) { return p.y(v); });
}

hv::Status WritePlanPoint(float oldX, float oldY, float x, float y,
                          const std::function<hv::Status(float)>& putX,
                          const std::function<hv::Status(float)>& putY) {
  // The lambdas capture by reference, which holds because WriteAll runs them before this function
  // returns. If y is refused, x is written back to oldX.
  return WriteAll({{[&] { return putX(x); }, [&] { return putX(oldX); }},
                   {[&] { return putY(y); }, [&] { return putY(oldY); }}});
}

float DerivedSize(float spacing, std::int32_t count) {
  // Without this test a count of 0 would give a negative size. A spacing of 2.5 with 4 points
  // gives 7.5, and a single point gives 0.
  if (count < 1) return 0.0f;
  return static_cast<float>(static_cast<double>(spacing) * (static_cast<double>(count) - 1.0));
}

QString DirectionsText(const std::vector<float>& radians, bool leadingBlank, QChar decimal) {
  QString text;
  for (const float direction : radians) {
    if (leadingBlank) text += ' ';
    // The last entry gets its separator too, so a list that is not empty ends in "; ".
    text += mdlGlobal::DirectionText(direction, QString(decimal)) + "; ";
  }
  return text;
}

hv::Result<std::vector<float>> ParseDirections(const QString& text, QChar decimalSeparator,
                                               const std::vector<float>& former) {
  std::vector<float> directions;
  const QStringList pieces = mdlGlobal::DirectionEntries(text);
  // Marks the former directions already taken. If two of them show the same text and that text is
  // entered three times, the first two entries take them in order and the third is converted from
  // its number.
  std::vector<bool> used(former.size(), false);
  for (const QString& piece : pieces) {
    if (piece.isEmpty()) return hv::Code::E_INVALIDARG;
    std::optional<float> kept;
    // Comparing shown texts keeps an untouched entry from being converted again from its displayed
    // figure, which could change its stored radians.
    for (std::size_t f = 0; f < former.size() && !kept; ++f)
      if (!used[f] && mdlGlobal::DirectionText(former[f], QString(decimalSeparator)) == piece) {
        used[f] = true;
        kept = former[f];
      }
    if (!kept) {
      // Entries are typed in degrees while the list holds radians; a number DirectionRadians gives
      // no value for fails the whole list.
      HV_ASSIGN(const float degrees, ToSingle(QVariant(piece), decimalSeparator));
      kept = mdlGlobal::DirectionRadians(degrees);
      if (!kept) return hv::Code::E_INVALIDARG;
    }
    directions.push_back(*kept);
  }
  return directions;
}

namespace {
hv::display::NumberSeparators Separators(QChar decimalSeparator) {
  hv::display::NumberSeparators separators;
  separators.decimal = QString(decimalSeparator).toStdString();
  return separators;
}
}  // namespace

QString FigureText(double value, const QString& pattern, QChar decimalSeparator) {
  return QString::fromStdString(
      hv::display::FormatNumber(value, pattern.toStdString(), Separators(decimalSeparator)));
}

QString FigureText(float value, const QString& pattern, QChar decimalSeparator) {
  return QString::fromStdString(
      hv::display::FormatNumber(value, pattern.toStdString(), Separators(decimalSeparator)));
}

hv::Result<QString> PrecisionFigure(const SheetGrid& grid, float value, hv::hvPrecisionCode code) {
  // Without a pattern from the settings no figure is made, and that failure is returned.
  HV_ASSIGN(const hv::Text pattern, hv::EngineSetting().PrecisionText(code));
  return FigureText(value, FromText(pattern), grid.DecimalSeparator());
}

}  // namespace mdlSheet
