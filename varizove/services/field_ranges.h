// What a number takes, by the quantity it holds: one table that the object
// dialogs' fields and the properties pane's rows both read, so that a value
// one of them takes the other takes too, with the same decimals, and the
// refusal states the range that is applied.
//
// Where the engine refuses what a dialog once offered (a scale of 0, a
// count of 0, a spacing of 0 between several points, a luminaire's MF of 0),
// the range starts at the first value the engine takes, so that the field
// says so when it is typed instead of a later, vaguer refusal.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/widgets/field_rules.h"

namespace mdlGlobal {

enum class Quantity {
  Position,           // a coordinate, m
  Angle,              // a rotation, tilt, banking or aiming angle, degrees
  Count,              // the points or luminaires of an arrangement's row
  Spacing,            // between neighbouring points or luminaires, m (a polar row's step, degrees)
  Size,               // a length or an extent, m
  Offset,             // a polar arrangement's distance from its centre, m
  Outreach,           // a luminaire's distance from its column, m
  MaintenanceFactor,  // of a luminaire, or the ILE detail's
  Flux,               // a luminaire's lamp flux, klm
  Scale,              // the size at which the design view draws a label or a symbol
  Qo,                 // the road surface's average luminance coefficient
  Direction,          // a viewing direction, degrees
  VectorComponent,    // of a free facet's orientation
  Luminance,          // an average luminance typed for a glare rating, cd/m2
  Illuminance,        // an average illuminance typed for a glare rating, lx
  Rho,                // the glare rating's reflectance
  ObserverCount,      // the observers of an array's row
  RoadLength,         // a road's width, a pole spacing or a mounting height, m
  RoadOffset,         // a pole's setback or a luminaire's overhang across a road, m
  RoadWidth,          // the lanes' widths together, m
  LaneCount,          // the lanes of a road
  PlaneHeight,        // the calculation options' height of the plane, m
  CheckInclination,   // the intensity check's inclination, degrees
  CheckIntensity,     // an intensity the intensity check shows, cd/klm
  RoadInclination,    // a road luminaire's inclination, degrees
  SearchSpacing,      // the least or the largest pole spacing a search tries, and a standard road's spacing, m
  SearchLength,       // the least or largest mounting height a search tries, or the step of its spacings or heights, m
  SearchOffset,       // the least or the largest overhang a search tries, m
  OffsetStep,         // the step of a search's overhangs, m
  AngleStep,          // the step of a search's inclinations, degrees
  SelectedCount,      // the luminaires chosen for a search
  Uniformity,         // a required Uo, Ul or EUo, %
  GlareIncrement,     // a required TI, %
  SurroundRatio,      // a required SR
  Tolerance,          // the tolerance of a required value, whole %
  ArraySpacing,       // between the copies of an observer array, m: 0 stacks them
};

struct QuantityRange {
  Quantity quantity;
  double smallest;
  double largest;
  int decimals;  // 0: whole numbers only
};

// Every quantity once, in the enumeration's order.
extern const std::array<QuantityRange, 36> kQuantityRanges;

const QuantityRange& RangeOf(Quantity quantity);

// The rule of a field the dialog writes back: the quantity's range and
// decimals, and the user may not empty it (an emptied field is refused by
// its caption, never written as 0).
hv::widgets::NumberRule WrittenRule(Quantity quantity);
// The rule of a field that only shows what the engine derives: empty when it
// cannot be computed. A field the user may leave empty takes it too: a
// required value or tolerance not set, a road field whose emptied text the
// search's write refuses by name.
hv::widgets::NumberRule ShownRule(Quantity quantity);

// A viewing direction as the user types and reads it, in degrees, while the
// engine holds it in single-precision radians (the degrees as a single times
// the engine's factor). Every window, pane and printout shows a direction
// through DirectionText, so that it reads the same everywhere.
//
// The text of stored radians: the shortest decimal, within the direction
// field's decimals, whose radians are the stored ones to the bit (10 shows
// "10", never "9.999999"; 33.3333 shows "33.3333"); in `decimal` as
// separator. Radians that no such text gives (a file's own) show as the
// shortest longer text that gives them back, which the field does not take.
QString DirectionText(float radians, const QString& decimal = QStringLiteral("."));
// The radians the engine holds for a typed text of degrees in `decimal`;
// none for a text that is no number.
std::optional<float> DirectionRadians(const QString& text, const QString& decimal = QStringLiteral("."));
std::optional<float> DirectionRadians(double degrees);
// Whether the direction field takes `text`: a number within its range with
// no more than its decimals.
bool DirectionTypable(const QString& text, const QString& decimal = QStringLiteral("."));

// The entries of a typed list of directions: the pieces between the ";",
// trimmed, empty ones included; what follows the last ";" is an entry too
// unless it is blank, so that a list typed without its closing ";" loses
// nothing and a written one ("0; 90; ") reads as before.
QStringList DirectionEntries(const QString& text);
// Why `entries` cannot be a grid's or an observer's viewing directions: an
// empty entry, a word, an angle outside the directions' range or with more
// decimals than their field takes, or a direction given twice (a stored one
// too), in the user's language, with `decimal` as separator; empty when all
// are taken. An entry of `stored` (as read from the object) stands as stored:
// only what is typed is judged on its own. The directions dialogs and the
// properties pane judge a list by it alike.
QString DirectionsRefusal(const QStringList& entries, const QStringList& stored, const QString& decimal);

// The engine takes directions in the settings' unit: radians while a list
// of radians goes in.
class RadiansWhileWriting {
 public:
  RadiansWhileWriting();
  ~RadiansWhileWriting();
  RadiansWhileWriting(const RadiansWhileWriting&) = delete;
  RadiansWhileWriting& operator=(const RadiansWhileWriting&) = delete;

 private:
  std::int32_t before_;
};

}  // namespace mdlGlobal
