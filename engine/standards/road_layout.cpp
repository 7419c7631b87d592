/*
 * Works out where luminaire rows and surround strips lie across and along a road from its
 * arrangement and driving side. Cross-road positions are measured from one kerb of the reference
 * carriageway, at 0, to its other kerb at the width; a second carriageway lies above that range,
 * or below zero for left driving. LuminaireRows picks a side-position helper and a lengthwise
 * offset for each arrangement, and the row builders turn them into rows. SurroundStrips and
 * StripFirstRow are used as a pair: the first gives how many strips there are, the second where
 * each begins.
 */
#include "engine/standards/road_layout.h"

#include <algorithm>
#include <limits>

namespace hv {

namespace {

// Where the two rows of a two-sided position stand across the road: the row
// of even j and the row of odd j.
struct SidePair {
  // Cross-road position of the row, with the overhang already applied.
  float Even = 0;
  float Odd = 0;
  bool EvenReversed = false;
  bool OddReversed = false;
};

std::size_t At(hvGroupPosition position) { return static_cast<std::size_t>(position); }

// hvOppositeWithoutCentral and the two staggered arrangements without reserve.
SidePair OppositeRows(const RoadLayout& road) {
  // The overhang moves each row inward from its own kerb: width 7 and overhang 1 give 1 and 6.
  const float oh = road.Overhang[At(hvLateral)];
  return {oh, road.LuminaireWidth - oh, false, true};
}

// hvOppositeWithCentral and the two staggered arrangements with a reserve:
// one row at the outer kerb of each carriageway.
SidePair OppositeWithCentralRows(const RoadLayout& road) {
  const float oh = road.Overhang[At(hvLateral)];
  const float wl = road.LuminaireWidth;
  const float cr = road.CentralReserve;
  // Left driving puts the second carriageway below zero, shifting both rows by the width plus the
  // reserve. With width 7, reserve 2 and overhang 1, the rows stand at -8 and 6, against 1 and 15
  // otherwise.
  if (road.Driving == hvLeftDriving) return {oh - cr - wl, wl - oh, false, true};
  return {oh, 2.0f * wl + cr - oh, false, true};
}

// hvTwin: both rows on the central reserve, each over its own carriageway.
SidePair TwinRows(const RoadLayout& road) {
  const float oh = road.Overhang[At(hvCentral)];
  const float wl = road.LuminaireWidth;
  const float cr = road.CentralReserve;
  // The central overhang reaches away from the reserve, so the rows spread apart as it grows. With
  // width 7, reserve 2 and overhang 1 they stand at -3 and 1 here, and at 6 and 10 otherwise. The
  // even row is the reversed one, unlike in the lateral pairs.
  if (road.Driving == hvLeftDriving) return {-cr - oh, oh, true, false};
  return {wl - oh, wl + cr + oh, true, false};
}

LuminaireRow Row(const RoadLayout& road, hvGroupPosition position, hvGroupIndex index,
                 float start, float y, bool reversed) {
  LuminaireRow row;
  row.Position = position;
  row.Index = index;
  row.Start = start;
  row.y = y;
  row.Height = road.Height[At(position)];
  // Taken from the same position's pole and overhang; negative when the overhang is the larger.
  row.SetBack = road.Pole[At(position)] - road.Overhang[At(position)];
  row.Reversed = reversed;
  return row;
}

// One side: j = 0, and j = 1 with the second luminaire when doubled.
void AddSingleRows(const RoadLayout& road, float y, bool reversed,
                   std::vector<LuminaireRow>& rows) {
  rows.push_back(Row(road, hvLateral, hvFirst, 0.0f, y, reversed));
  // The second luminaire shares the start and the cross-road position of the first; only its group
  // index differs.
  if (road.Doubled[At(hvLateral)]) rows.push_back(Row(road, hvLateral, hvSecond, 0.0f, y, reversed));
}

// Two sides: j = 0, 1 with the first luminaire, then j = 2, 3 with the second
// when the position is doubled.
void AddPairRows(const RoadLayout& road, hvGroupPosition position, const SidePair& side,
                 float evenStart, float oddStart, std::vector<LuminaireRow>& rows) {
  // Even and odd rows alternate within each pass, so list order follows j. Callers that need j
  // must not reorder these pushes.
  const int passes = road.Doubled[At(position)] ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const hvGroupIndex index = pass == 0 ? hvFirst : hvSecond;
    rows.push_back(Row(road, position, index, evenStart, side.Even, side.EvenReversed));
    rows.push_back(Row(road, position, index, oddStart, side.Odd, side.OddReversed));
  }
}

enum class StripColumn { Plain, CentralRight, DualLeft, DualRight };

// Any driving value other than left is treated as right driving. Arrangements without a reserve
// use the plain column on either side.
StripColumn ColumnOf(hvArrangement arrangement, hvDriving driving) {
  switch (arrangement) {
    case hvTwin:
    case hvTwinAndOpposite:
    case hvOppositeWithCentral:
      return driving != hvLeftDriving ? StripColumn::CentralRight : StripColumn::Plain;
    case hvStaggeredLeftWithCentral:
    case hvStaggeredRightWithCentral:
    case hvFreeWithCentral:
      return driving != hvLeftDriving ? StripColumn::DualRight : StripColumn::DualLeft;
    default:
      return StripColumn::Plain;
  }
}

// Strip b of a column; a strip the column does not have lies at 0.
template <std::size_t N>
float Pick(const std::array<float, N>& y, std::int32_t b) {
  if (b < 0 || static_cast<std::size_t>(b) >= N) return 0.0f;
  return y[static_cast<std::size_t>(b)];
}

}  // namespace

// Staggered luminaires alternate between two rows, so each row repeats only every second spacing:
// a spacing of 30 gives a period of 60.
float LuminairePeriod(const RoadLayout& road) {
  return IsStaggered(road.Arrangement) ? road.Spacing * 2.0f : road.Spacing;
}

float DrivingFactor(hvDriving driving) { return driving == hvLeftDriving ? 3.0f : 1.0f; }

std::vector<LuminaireRow> LuminaireRows(const RoadLayout& road) {
  std::vector<LuminaireRow> rows;
  // Used by the staggered cases alone, where half the period equals one spacing.
  const float half = LuminairePeriod(road) / 2.0f;
  switch (road.Arrangement) {
    case hvSingleSidedLeft:
      AddSingleRows(road, road.LuminaireWidth - road.Overhang[At(hvLateral)], true, rows);
      break;
    case hvSingleSidedRight:
      AddSingleRows(road, road.Overhang[At(hvLateral)], false, rows);
      break;
    case hvOppositeWithoutCentral:
      AddPairRows(road, hvLateral, OppositeRows(road), 0.0f, 0.0f, rows);
      break;
    case hvTwin:
      AddPairRows(road, hvCentral, TwinRows(road), 0.0f, 0.0f, rows);
      break;
    case hvStaggeredLeftWithoutCentral:
      // The left variants delay the even row, so the odd row at the higher position starts at 0.
      // The right variants swap the two offsets.
      AddPairRows(road, hvLateral, OppositeRows(road), half, 0.0f, rows);
      break;
    case hvStaggeredRightWithoutCentral:
      AddPairRows(road, hvLateral, OppositeRows(road), 0.0f, half, rows);
      break;
    case hvTwinAndOpposite:
      // Lateral rows come before central ones. Each position is doubled independently, giving four
      // to eight rows.
      AddPairRows(road, hvLateral, OppositeWithCentralRows(road), 0.0f, 0.0f, rows);
      AddPairRows(road, hvCentral, TwinRows(road), 0.0f, 0.0f, rows);
      break;
    case hvOppositeWithCentral:
      AddPairRows(road, hvLateral, OppositeWithCentralRows(road), 0.0f, 0.0f, rows);
      break;
    case hvStaggeredLeftWithCentral:
      AddPairRows(road, hvLateral, OppositeWithCentralRows(road), half, 0.0f, rows);
      break;
    case hvStaggeredRightWithCentral:
      AddPairRows(road, hvLateral, OppositeWithCentralRows(road), 0.0f, half, rows);
      break;
    default:  // free arrangements keep the user's groups; undefined has none
      break;
  }
  return rows;
}

// Steps back whole periods so the row keeps its phase: start 10 with two luminaires before and
// period 60 gives -110.
float RowStartFromLuminairesBefore(float start, std::int32_t countBefore, float period) {
  return start - static_cast<float>(countBefore) * period;
}

std::int32_t RowCountFromLuminairesBefore(std::int32_t countBefore) {
  // Saturates rather than wrapping for counts no road has.
  const std::int64_t count = 2 * static_cast<std::int64_t>(std::max(countBefore, 0)) + 2;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

StripPlan SurroundStrips(hvArrangement arrangement, float width, float centralReserve) {
  StripPlan plan;
  // A reserve of exactly 10 is still narrow. A wide one doubles the strip count and makes a single
  // carriageway the base instead of the whole road.
  const bool wideReserve = centralReserve > 10.0f;
  switch (arrangement) {
    case hvSingleSidedLeft:
    case hvSingleSidedRight:
    case hvStaggeredLeftWithoutCentral:
    case hvStaggeredRightWithoutCentral:
    case hvFreeWithoutCentral:
      plan.Count = 4;
      plan.Base = width;
      break;
    case hvOppositeWithoutCentral:
      plan.Count = 2;
      plan.Base = width;
      break;
    case hvTwin:
    case hvTwinAndOpposite:
    case hvOppositeWithCentral:
      plan.Count = wideReserve ? 4 : 2;
      plan.Base = wideReserve ? width : 2.0f * width + centralReserve;
      break;
    case hvStaggeredLeftWithCentral:
    case hvStaggeredRightWithCentral:
    case hvFreeWithCentral:
      plan.Count = wideReserve ? 8 : 4;
      plan.Base = wideReserve ? width : 2.0f * width + centralReserve;
      break;
    default:
      // Returns before the width is computed, leaving the plan at its defaults.
      return plan;
  }
  // Half the base, capped at 5. Width 7 with reserve 2 in an opposite arrangement gives base 16
  // and strip width 5; reserve 12 gives base 7 and strip width 3.5.
  plan.Width = std::min(plan.Base * 0.5f, 5.0f);
  return plan;
}

// Strips come in pairs around a carriageway edge, the one outside the carriageway first and the
// one inside second. h is added going up from the edge and g subtracted going down. The order
// matters because a plan with fewer strips uses the leading entries, which lie at the outer kerbs.
float StripFirstRow(hvArrangement arrangement, hvDriving driving, float width,
                    float centralReserve, float h, float g, std::int32_t b) {
  const float w = width;
  const float cr = centralReserve;
  switch (ColumnOf(arrangement, driving)) {
    case StripColumn::Plain: {
      // Edges at the width, then 0. With width 7, h 0.5 and g 0.5 the strips start at 7.5, 6.5,
      // -0.5 and 0.5.
      const std::array<float, 4> y{w + h, w - g, -g, h};
      return Pick(y, b);
    }
    case StripColumn::CentralRight: {
      // The plain values with the pairs swapped, since the outer kerb is at 0 for right driving.
      const std::array<float, 4> y{-g, h, w + h, w - g};
      return Pick(y, b);
    }
    case StripColumn::DualLeft: {
      // Outer edges first, then the two beside the reserve: width 7 and reserve 2 put them at 7,
      // -9, 0 and -2.
      const std::array<float, 8> y{w + h,        w - g, -w - cr - g, -w - cr + h,
                                   -g,           h,     -cr + h,     -cr - g};
      return Pick(y, b);
    }
    case StripColumn::DualRight: {
      // The same scheme with the second carriageway above the first: width 7 and reserve 2 put the
      // edges at 16, 0, 9 and 7.
      const std::array<float, 8> y{2.0f * w + cr + h, 2.0f * w + cr - g, -g,    h,
                                   w + cr - g,        w + cr + h,        w + h, w - g};
      return Pick(y, b);
    }
  }
  return 0.0f;
}

// Turns a lane number counted from 1 into a row counted from 0. For the listed standards, left
// driving reverses the order: lane 1 of 3 becomes row 2 instead of row 0. The lane is not
// range-checked, so lane 0 gives -1 in the normal order.
std::int32_t LaneRowOfLane(hvStandardType type, hvDriving driving, std::int32_t lanes,
                           std::int32_t lane) {
  switch (type) {
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard:
      if (driving == hvLeftDriving) return lanes - lane;
      break;
    default:
      break;
  }
  return lane - 1;
}

}  // namespace hv
