// The values table of a calculation grid: the grid's results for one quantity,
// configuration and extension laid out like the grid's plan (largest y on
// top, x headings in the bottom row, y headings in the first column), with
// the transversal uniformities on a top row and the longitudinal ones in a
// last column for a rectangular grid when the user asks for them (a line
// nothing lights has none: it says so). A free grid's positions are listed
// one a row, numbered, with their X, Y and Z and the value. Built into
// the widget layer's spreadsheet model, so it is tested without a window.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "base/status.h"
#include "engine/photometry/photometry_types.h"
#include "platform/widgets/spread_model.h"

namespace hv {
class Project;
}

namespace varizove {

// The precision of a quantity's values (illuminance for ILE); none for a code
// that is not one computed quantity.
std::optional<hv::hvPrecisionCode> QuantityPrecision(std::int32_t Clc);

struct ValuesTableRequest {
  std::int32_t iCfg = 0;
  std::int32_t iGrid = 0;
  std::int32_t Clc = 1;
  std::int32_t iExt = -1;
  bool ShowLongitudinal = false;
  bool ShowTransversal = false;
};

inline constexpr quint32 kHeadingColour = hv::widgets::Rgb(255, 255, 192);
inline constexpr quint32 kValueColour = hv::widgets::Rgb(255, 255, 255);
inline constexpr quint32 kLabelColour = hv::widgets::Rgb(128, 128, 128);
inline constexpr quint32 kUniformityColour = hv::widgets::Rgb(192, 192, 192);

// Fills `table` afresh (every earlier cell, look and width is dropped). When
// the engine refuses the values or a uniformity, the table is left empty and
// that failure returned. Column widths come from `measure` (twips).
hv::Status FillValuesTable(hv::widgets::SpreadModel& table, const hv::Project& project,
                           const ValuesTableRequest& request, const hv::widgets::SpreadModel::Measure& measure);

// A coordinate heading: rounded to 3 decimals, ties to even.
double HeadingValue(double value);

}  // namespace varizove
