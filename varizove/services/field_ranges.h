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

#include <array>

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
  Direction,          // a viewing direction, whole degrees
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
  SearchSpacing,      // the least or the largest pole spacing a search tries, m
  SearchLength,       // the least or largest mounting height a search tries, or the step of its spacings or heights, m
  SearchOffset,       // the least or the largest overhang a search tries, m
  OffsetStep,         // the step of a search's overhangs, m
  AngleStep,          // the step of a search's inclinations, degrees
  SelectedCount,      // the luminaires chosen for a search
  Uniformity,         // a required Uo, Ul or EUo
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

// The decimals a stored single needs to read as it was written (its own
// short text, at most seven significant digits), up to `most`: 22.5 stored
// as a direction shows and prints "22.5", never a rounded "22" or "23", and
// 33.3333 "33.3333".
int StoredDecimals(float value, int most = 6);
// The number pattern of those decimals ("0", "0.0", "0.00"...), for the
// printouts' and the panes' figure formats.
const char* StoredPattern(float value, int most = 6);

// Whether a value the program shows lies outside what the field of
// `quantity` takes when it is typed: a value stored by an earlier version.
bool OutsideTypedRange(Quantity quantity, double value);

}  // namespace mdlGlobal
