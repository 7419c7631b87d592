// What every property sheet shares: the recurring rows, the design flag, the
// conversions of an edited value, the end of an edit (accepted or refused),
// the all-or-nothing writing of an edit that changes several engine values,
// and the number texts sheets show.
#pragma once

#include <QString>
#include <QVariant>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "varizove/sheets/sheet_grid.h"
#include "base/status.h"
#include "base/text.h"
#include "engine/photometry/photometry_types.h"
#include "varizove/sheets/sheet_host.h"
#include "varizove/services/field_ranges.h"

namespace hv {
class Point3D;
}

namespace mdlSheet {


// True exactly in the design mode.
inline bool Design(int mode) { return mode == kDesignMode; }

QString FromText(const hv::Text& text);
hv::Text ToEngineText(const QString& text);

// Appends a row (Index -1). A number row of a quantity (RowQuantity) takes
// that quantity's range.
hv::Result<int> AddRow(SheetGrid& grid, int level, const QString& key, const QString& label,
                       const QVariant& value, hv::browser::hvStyle style,
                       hv::browser::hvExtStyle ext, int format = 0, bool enabled = true,
                       bool visible = true);

// One row of a sheet's fixed table: its label a text number, enabled in the
// design mode only, always or never.
enum class Enabling { DesignOnly, Always, Never };
struct TableRow {
  int level;
  const char* key;
  std::int32_t label;
  QVariant value;
  hv::browser::hvStyle style;
  hv::browser::hvExtStyle ext;
  int format;
  Enabling enabling;
  bool visible;
};
// Appends the row with the label text `label`; returns its position.
hv::Result<int> AddTableRow(SheetGrid& grid, const TableRow& row, const QString& label, int mode);

// Shows or hides every row of `keys`.
[[nodiscard]] hv::Status ShowRows(SheetGrid& grid, bool refresh, std::initializer_list<const char*> keys,
                                  bool shown);

// The recurring rows.
[[nodiscard]] hv::Status AddGeneralRow(SheetGrid& grid, SheetHost& host);
// The hidden "OBJECT" row naming the kind ("Camera", "Mask", ...).
[[nodiscard]] hv::Status AddObjectRow(SheetGrid& grid, const QString& kind);
[[nodiscard]] hv::Status AddDescriptionRow(SheetGrid& grid, SheetHost& host,
                                           const hv::Text& description, bool enabled = true);
[[nodiscard]] hv::Status AddColorRow(SheetGrid& grid, SheetHost& host, std::int32_t color,
                                     bool enabled);
// The "START" header (text 58 "Pick", with a button) and its coordinate rows,
// "STARTZ" only when `z` is given.
[[nodiscard]] hv::Status AddStartRows(SheetGrid& grid, SheetHost& host, float x, float y,
                                      std::optional<float> z);

// Conversions of an edited value; a failure refuses the edit.
hv::Result<QString> AsText(const SheetGrid& grid, const QVariant& v);
hv::Result<float> AsSingle(const SheetGrid& grid, const QVariant& v);
// Rounded to the nearest, halves to the even neighbour; out of range refused.
hv::Result<std::int32_t> AsLong(const SheetGrid& grid, const QVariant& v);
hv::Result<bool> AsBoolean(const SheetGrid& grid, const QVariant& v);
// A drop-down position of an enumeration that starts at 1: the position plus 1.
hv::Result<std::int32_t> AsEnumeration(const SheetGrid& grid, const QVariant& v);
// A row's value read as a single ("START" edits read "STARTX" and "STARTY").
hv::Result<float> RowSingle(const SheetGrid& grid, const QString& key);

// The end of every Modify procedure: a success (or an unknown key) clears the
// status bar; a failure shows text 6120 as an error and sets Cancel.
void Conclude(SheetHost& host, const hv::Status& status, bool& Cancel);
void Refuse(SheetHost& host, bool& Cancel);
// The same for the edit of row `Key`: a refusal names the row by its label
// and says what it takes where the row has a range of its own.
void Conclude(const SheetGrid& grid, SheetHost& host, const QString& Key, const hv::Status& status, bool& Cancel);

// The quantity a number row holds, by its key (a mask boundary's without its
// prefix), so that the row takes what the dialog's field of that quantity
// takes (varizove/services/field_ranges.h); none for a row of its own kind.
std::optional<mdlGlobal::Quantity> RowQuantity(const QString& key);
// Gives row `key` the range of `name`'s quantity, where it has one.
[[nodiscard]] hv::Status SetQuantityRange(SheetGrid& grid, const QString& key, const QString& name);

// After a Description edit: the selected node becomes the Description (or the
// kind's text when it is empty) followed by " (", the identifier and ")".
[[nodiscard]] hv::Status Relabel(SheetHost& host, std::int32_t kindText,
                                 const hv::Text& description, std::int32_t id);

// One engine write of a multi-write edit and how to put its old value back.
struct Write {
  std::function<hv::Status()> apply;
  std::function<hv::Status()> undo;
};
// Applies the writes in order. When one fails, the writes already made are
// undone in reverse order and that failure is returned, so the engine holds
// either the whole edit or none of it. Callers convert every input first.
[[nodiscard]] hv::Status WriteAll(const std::vector<Write>& writes);

// A point's x and y from two rows of the sheet (a picked position), all or
// nothing; z is kept.
[[nodiscard]] hv::Status WritePointFromRows(const SheetGrid& grid, const QString& keyX, const QString& keyY,
                                            hv::Result<std::shared_ptr<hv::Point3D>> point);

// A plan position written as x then y, all or nothing.
[[nodiscard]] hv::Status WritePlanPoint(float oldX, float oldY, float x, float y,
                                        const std::function<hv::Status(float)>& putX,
                                        const std::function<hv::Status(float)>& putY);

// spacing x (count - 1), in double, stored as a single; 0 below one point.
float DerivedSize(float spacing, std::int32_t count);

// The spacings and counts of a grid or a group. An arrangement of free
// positions has none to read: its rows show 0.
struct Layout {
  float spaceX = 0, spaceY = 0;
  std::int32_t countX = 0, countY = 0;
};
template <class Arrangement>
hv::Result<Layout> ReadLayout(const Arrangement& arrangement, bool freePositions) {
  Layout layout;
  if (freePositions) return layout;
  HV_ASSIGN(layout.spaceX, arrangement.SpaceX());
  HV_ASSIGN(layout.spaceY, arrangement.SpaceY());
  HV_ASSIGN(layout.countX, arrangement.CountX());
  HV_ASSIGN(layout.countY, arrangement.CountY());
  return layout;
}

// Directions as every window shows them (DirectionText) from the radians
// the engine holds, with `decimal` as separator, each followed by "; ";
// `leadingBlank` puts one blank before each entry.
QString DirectionsText(const std::vector<float>& radians, bool leadingBlank = false, QChar decimal = QChar('.'));
// The radians of the numbers between the ";" (blanks around them allowed);
// a last one without its closing ";" counts too. An entry that reads as the
// text of a direction of `former` shows keeps that direction's radians to
// the bit, each once. Fails when a piece is not a number.
hv::Result<std::vector<float>> ParseDirections(const QString& text, QChar decimalSeparator,
                                               const std::vector<float>& former = {});

// A direction list typed into row `Key` (`NewValue`) that the directions dialogs refuse
// (mdlGlobal::DirectionsRefusal: a repeat, a word, too many decimals, an
// angle out of range) is refused in their words, naming the row: true then,
// with the refusal shown and Cancel set. The directions of `former` stand as
// stored.
bool RefusedDirections(const SheetGrid& grid, SheetHost& host, const QString& Key, const QVariant& NewValue,
                       const std::vector<float>& former, bool& Cancel);

// The direction list becomes exactly `radians`; a refused direction puts
// `former` back, so the list is never left half written.
template <class DirectionList>
[[nodiscard]] hv::Status WriteDirections(DirectionList& directions, const std::vector<float>& radians,
                                         const std::vector<float>& former) {
  // The list handed back as it was shown changes nothing.
  if (radians == former) return {};
  auto put = [&directions](const std::vector<float>& list) -> hv::Status {
    const mdlGlobal::RadiansWhileWriting unit;
    HV_TRY(directions.RemoveAll());
    for (const float value : list) HV_TRY(directions.Add(value));
    return {};
  };
  const hv::Status status = put(radians);
  if (status.failed()) (void)put(former);
  return status;
}

// A result figure with a number pattern ("0", "0.00"...), by the suite's
// display rule, with the given decimal separator.
QString FigureText(double value, const QString& pattern, QChar decimalSeparator);
QString FigureText(float value, const QString& pattern, QChar decimalSeparator);
// A result figure with the settings' pattern of its quantity.
hv::Result<QString> PrecisionFigure(const SheetGrid& grid, float value, hv::hvPrecisionCode code);

}  // namespace mdlSheet
