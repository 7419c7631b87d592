// What the grid sections of the project report share: their one-band
// layouts, the grid they print, the quantity tables (precision, unit and
// heading of each calculated quantity) and the choice of average.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/types.h"
#include "platform/report/report.h"
#include "platform/widgets/number_display.h"
#include "varizove/report/section_frame.h"

namespace hv {
class Grid;
class Project;
}  // namespace hv

namespace hv::reports::grid {

// Empty page header and footer and the detail band of `height` twips.
report::Band& DetailOnly(report::Report& section, int height);

// Controls in 8 pt Arial (labels right-aligned before their value when asked).
report::Label& AddLabel(report::Band& band, const QString& name, int left, int top, int width,
                        int height);
report::Field& AddField(report::Band& band, const QString& name, int left, int top, int width,
                        int height, const QString& format = {});
report::CheckBox& AddCheck(report::Band& band, const QString& name, int left, int top, int width,
                           int height);
report::Line& AddLine(report::Band& band, const QString& name, int x1, int y1, int x2, int y2);

// A name column of a table as wide as the longest of `names` needs, as far
// as the page's content width leaves room after the table's `row`: the
// controls of `row` and `bands` after the column move right by as much, those
// over it within the table (a caption spanning it) grow, rules after it
// move; rules across it and what reaches past the table keep their ends. A name that still does not fit is
// shortened by its field.
void WidenNameColumn(const report::Report& section, const report::Field& column, const QStringList& names,
                     report::Band& row, std::initializer_list<report::Band*> bands);

// The description of grid `index` of `project` as the report prints it: a
// name the standard road's generator gave in any interface language
// ("Hauptraster", "Lane Centre 2") in the report's language, every other
// description as it is stored.
QString GridName(const hv::Project& project, std::int32_t index);

// Grid `index` of the section's project; throws when there is none.
std::shared_ptr<hv::Grid> GridOf(const Section& section, std::int32_t index);
const hv::Project& ProjectOf(const Section& section);

// The precision code and the unit text of a calculated quantity.
hvPrecisionCode QuantityPrecision(std::int32_t code);
QString QuantityUnit(std::int32_t code);
// The heading of a quantity in the grid summaries: "Illuminance (lux)",
// "Semi-cylindrical illuminance (Direction at 90°)", ...
QString QuantityHeading(const hv::Project& project, const hv::Grid& grid, std::int32_t code,
                        std::int32_t ext);
// " (" camera position " : x, y, z)" of camera `ext` of the project.
QString CameraPart(const hv::Project& project, std::int32_t ext);
// The angle of direction `ext` of the grid and "°".
QString DirectionAngle(const hv::Grid& grid, std::int32_t ext);

// The weighted average of the summaries: it can be had for the grid,
// quantity, configuration and extension, the grid is not polar and the
// project does not ask for arithmetic averages.
bool Weighted(const hv::Project& project, const hv::Grid& grid, std::int32_t code,
              std::int32_t configuration, std::int32_t ext);
// The caption of the average column: "Ave (W)" or "Ave (A)".
QString AverageCaption(bool weighted);

// A value with the pattern of its precision code (or a percentage with PE),
// followed by `tail`.
QString QuantityText(float value, hvPrecisionCode code, const QString& tail = {});

// QuantityText for the many values of a table: the pattern and the user's
// separators are read once, when the table is made.
class QuantityFormat {
 public:
  explicit QuantityFormat(hvPrecisionCode code, const QString& tail = {});
  QString operator()(float value) const;

 private:
  std::string pattern_;
  hv::display::NumberSeparators separators_;
  std::string tail_;
};
// A coordinate with "0.000" or another fixed pattern.
QString FixedText(float value, const QString& pattern);
// A viewing direction held in radians as every window shows it
// (DirectionText), in the user's decimal separator: a direction typed 10
// prints 10, never 9.999999.
QString DirectionFigure(float radians);

// Sets `text` into `field` in `font` when it shows whole in the field's box
// on one line; otherwise in the largest smaller size, down to 5 pt, at which
// it shows whole on one line or, broken at a space, on two lines within the
// field's height. Words such as "Not computed" in a column cut for numbers.
void FitText(report::Field& field, const QString& text, const report::TextFont& font);

// The words of a uniformity that does not exist (0 over 0), from the
// report's library.
QString NotComputedText();

}  // namespace hv::reports::grid
