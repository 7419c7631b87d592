#include "engine/standards/cie_cen_generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/types.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/standards/road_layout.h"
#include "engine/standards/standard_generation.h"
#include "engine/standards/standard_project.h"

namespace hv {

namespace {

constexpr float kObserverDistance = -60.0f;  // luminance observers of the newer standards
constexpr float kEyeHeight = 1.5f;

std::int32_t CountOf(float value) {
  if (!(value > 0)) return 0;
  if (!(value < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// A width divided by a step, rounded up unless the width is a multiple of the
// step; the multiple is taken as width x factor, truncated.
float RoundedUp(float width, float step, float factor) {
  return std::fmod(width, step) > kChangeTolerance ? std::ceil(width / step)
                                                   : std::trunc(width * factor);
}

float Ratio(float length, std::int32_t count) {
  return count > 0 ? length / static_cast<float>(count) : 0.0f;
}

RoadLayout LayoutOf(const StandardRoad& road, float luminaireWidth) {
  RoadLayout layout;
  layout.Driving = road.Driving;
  layout.Arrangement = road.Arrangement;
  layout.Width = road.RoadWidth();
  layout.LuminaireWidth = luminaireWidth;
  layout.CentralReserve = road.CentralReserve;
  layout.Spacing = road.Spacing;
  layout.Doubled = road.Doubled;
  layout.Height = road.Height;
  layout.Overhang = road.Overhang;
  layout.Pole = road.Pole;
  return layout;
}

// Start point and point counts. The facet is left alone: only some grids of
// these standards face a given way.
Status Lay(Grid& grid, float x, float y, float z, std::int32_t countX, float spaceX,
           std::int32_t countY = 1, float spaceY = 0) {
  auto start = grid.StartPoint();
  if (!start.ok() || !*start) return Code::E_POINTER;
  HV_TRY((*start)->SetPosition(x, y, z));
  HV_TRY(grid.CountX(countX));
  HV_TRY(grid.SpaceX(spaceX));
  if (grid.Type() == hvRectangularGrid) {
    HV_TRY(grid.CountY(countY));
    HV_TRY(grid.SpaceY(spaceY));
  }
  return Status();
}

Status Face(Grid& grid, hvOrientationCode code) {
  auto facet = grid.Facet();
  if (!facet.ok() || !*facet) return Code::E_POINTER;
  return (*facet)->Code(code);
}

// Semi-cylindrical illuminance looks both ways along the road. The grid starts
// with the direction 0, so only the half turn is new: a direction the list
// already holds is refused with E_INVALIDARG, which is no fault here.
Status AddBothDirections(Grid& grid, float halfTurn) {
  HV_ASSIGN(std::shared_ptr<Directions> directions, grid.Directions());
  if (!directions) return Code::E_POINTER;
  for (float angle : {0.0f, halfTurn}) {
    const Status added = directions->Add(angle);
    if (added.failed() && added != Code::E_INVALIDARG) return added;
  }
  return Status();
}

// The rows of luminaires of the arrangement into the first configuration:
// placed by the mounting height, or with CLB luminaires before the field. The
// free arrangements keep the groups the user drew.
Status AddLuminaires(RoadGeneration& generation, const RoadLayout& layout, bool byHeight,
                     std::int32_t countBefore) {
  if (IsFreeArrangement(layout.Arrangement)) {
    HV_ASSIGN(std::shared_ptr<Configuration> first, generation.Host().Configurations()->Item(0));
    return first ? Status() : Status(Code::E_POINTER);
  }
  HV_TRY(generation.BeginLuminaires());
  const float period = LuminairePeriod(layout);
  for (const LuminaireRow& row : LuminaireRows(layout)) {
    LuminaireRowSpec rowSpec;
    if (byHeight) {
      rowSpec.x0 = LuminaireRowStart(row.Start, row.Height, period);
      rowSpec.count = LuminaireRowCount(row.Height, period, rowSpec.x0);
    } else {
      rowSpec.x0 = RowStartFromLuminairesBefore(row.Start, countBefore, period);
      rowSpec.count = RowCountFromLuminairesBefore(countBefore);
    }
    rowSpec.y = row.y;
    rowSpec.z = row.Height;
    rowSpec.spacing = period;
    rowSpec.setBack = row.SetBack;
    rowSpec.slot = SlotOf(row.Position, row.Index);
    rowSpec.reversed = row.Reversed;
    HV_TRY(generation.AddLuminaireRow(rowSpec));
  }
  return Status();
}

// Rows of points of a strip and the distances of its first row from the edge.
struct StripRows {
  std::int32_t count = 0;
  float spaceY = 0;
  float h = 0;  // from the edge, for a strip outside it
  float g = 0;  // from the edge, for a strip inside it
};

// Five rows at the tenths of the strip (CIE 30.2 and CEN).
StripRows FiveRows(float w) { return {5, w * 0.2f, w * 0.1f, w * 0.9f}; }

// n rows spaced w / n, the first half a spacing from the edge.
StripRows EvenRows(float w, std::int32_t n) {
  if (n < 1) return {};
  const float h = w / (2.0f * static_cast<float>(n));
  return {n, w / static_cast<float>(n), h, w - h};
}

// The surround-ratio strips along the edges of the carriageway(s), outer strip
// first in each pair; `shift` moves them with a carriageway that does not
// start at y = 0.
template <class RowsOf>
Status AddStrips(RoadGeneration& generation, const RoadLayout& layout, float x,
                 std::int32_t countX, float spaceX, RowsOf rowsOf, float shift = 0.0f) {
  const StripPlan plan = SurroundStrips(layout.Arrangement, layout.Width, layout.CentralReserve);
  const StripRows rows = rowsOf(plan.Width);
  for (std::int32_t b = 0; b < plan.Count; ++b) {
    const float y = StripFirstRow(layout.Arrangement, layout.Driving, layout.Width,
                                  layout.CentralReserve, rows.h, rows.g, b) +
                    shift;
    HV_ASSIGN(std::shared_ptr<Grid> strip, generation.AddVirtualStrip());
    HV_TRY(RoadGeneration::Place(*strip, x, y, 0.0f, countX, spaceX, rows.count, rows.spaceY));
  }
  return Status();
}

// Mounting height the glare observers of CIE 140 and CEN 2004 face.
float GlareHeight(const StandardRoad& road) {
  const float lateral = road.Height[hvLateral];
  const float central = road.Height[hvCentral];
  if (road.Arrangement == hvTwin) return central;
  if (road.Arrangement == hvTwinAndOpposite) return std::min(lateral, central);
  return lateral;
}

bool Has(std::int32_t code, std::int32_t bit) { return (code & bit) != 0; }

// Lane L (1-based from the observers' kerb) of the j-th lane grid or observer line.
std::int32_t LaneOf(const StandardRoad& road, std::int32_t j) {
  return LaneRowOfLane(road.Type, road.Driving, road.CountLanes, j + 1) + 1;
}

float LaneMiddle(std::int32_t lane, float laneWidth) {
  return (static_cast<float>(lane) - 0.5f) * laneWidth;
}

}  // namespace

// --- Points across the road ----------------------------------------------------------------------

std::int32_t PointsAcrossLaneCEN(float laneWidth) {
  float n = RoundedUp(laneWidth, 1.5f, 0.6666667f);
  if (!(std::fmod(n, 2.0f) > kChangeTolerance)) n += 1.0f;
  return CountOf(n);
}

std::int32_t PointsAcrossRoadCEN(float width) {
  if (!(width > 5.0f)) return 5;
  return CountOf(RoundedUp(width, 1.5f, 0.6666667f));
}

std::int32_t PointsAcrossCEN2004(float width) {
  if (!(width > 4.5f)) return 3;
  return CountOf(RoundedUp(width, 1.5f, 0.6666667f));
}

std::int32_t StripRowsCIE140(float width) { return CountOf(RoundedUp(width, 1.0f, 1.0f)); }

// --- CIE 30.2 --------------------------------------------------------------------------------------

Status GenerateCIE30_2(StandardProject& standard, bool virtualGeneration) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();
  const RoadLayout layout = LayoutOf(road, road.RoadWidth());

  const std::int32_t lanes = road.CountLanes;
  const float W = layout.Width;
  const float LW = road.LaneWidth;
  const float k = DrivingFactor(road.Driving);
  const float P = LuminairePeriod(layout);
  const float DX = road.DXOfObserver;
  const std::int32_t ppl = road.PointsPerLane;
  // Rows across the carriageway and the first one half a row spacing in.
  const std::int32_t countY = ppl > 0 ? ppl * lanes : 0;
  const float spaceY = Ratio(W, countY);
  const float firstY = ppl > 0 ? LW / (2.0f * static_cast<float>(ppl)) : 0.0f;
  // The restore counts the real grids the same way.
  const bool twoDirections = road.DrivingDirections != hvOneDirection;
  const std::int32_t grids = lanes + (twoDirections ? 2 : 1);

  std::int32_t mainID = -1;
  for (std::int32_t i = 0; i < grids; ++i) {
    const bool main = i == 0;
    const bool second = i == lanes + 1;
    const bool field = main || second;
    const std::u16string_view name =
        main ? kMainCarriageway : (second ? kSecondCarriageway : kUniformityOnTheLane);
    HV_ASSIGN(std::shared_ptr<Grid> grid,
              generation.AddGrid(field ? hvRectangularGrid : hvLinearGrid, i, name));
    HV_TRY(grid->Calculation(hvLuminance, true));
    float x = 0, y = 0, xObserver = DX, yObserver = 0;
    if (main) {
      mainID = grid->ID();
      HV_TRY(grid->Calculation(hvIlluminance, true));
      y = firstY;
      yObserver = k * W / 4.0f;
    } else if (second) {
      // One period further on, seen from its far end by the opposite traffic.
      x = road.SpaceX + P;
      y = firstY;
      xObserver = 2.0f * P - DX;
      yObserver = (4.0f - k) * W / 4.0f;
    } else {
      const std::int32_t lane = LaneOf(road, i - 1);
      y = LaneMiddle(lane, LW);
      yObserver = y;
    }
    HV_TRY(Lay(*grid, x, y, 0.0f, road.CountX, road.SpaceX, countY, spaceY));
    HV_TRY(generation.SetLuminanceView(*grid, xObserver, yObserver, kEyeHeight));
    HV_TRY(Face(*grid, hvZPositive));
  }

  if (virtualGeneration)
    HV_TRY(AddStrips(generation, layout, 0.0f, road.CountX, road.SpaceX, FiveRows));

  HV_TRY(AddLuminaires(generation, layout, true, 0));

  // The user's own observers stay with a free arrangement.
  if (IsFreeArrangement(road.Arrangement)) return Status();
  HV_TRY(generation.ClearObservers());
  const float yGlare = k * W / 4.0f;
  const float lateral = road.Height[hvLateral];
  const float central = road.Height[hvCentral];
  switch (road.Arrangement) {
    case hvTwin:
      HV_TRY(generation.AddGlareObserver(mainID, -2.75f * (central - 1.5f), yGlare));
      break;
    case hvTwinAndOpposite:
      HV_TRY(generation.AddGlareObserver(mainID, -2.75f * (lateral - 1.5f), yGlare));
      HV_TRY(generation.AddGlareObserver(mainID, -2.75f * (central - 1.5f), yGlare));
      break;
    default:
      HV_TRY(generation.AddGlareObserver(mainID, -2.75f * (lateral - 1.5f), yGlare));
      // The second row of a staggered road is half a period further on.
      if (IsStaggered(road.Arrangement))
        HV_TRY(generation.AddGlareObserver(mainID, P / 2.0f - 2.75f * (lateral - 1.5f), yGlare));
      break;
  }
  return Status();
}

// --- CIE 140 ---------------------------------------------------------------------------------------

Status GenerateCIE140(StandardProject& standard, bool virtualGeneration) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();
  const RoadLayout layout = LayoutOf(road, road.RoadWidth());

  const std::int32_t code = road.Calculation;
  const std::int32_t lanes = road.CountLanes;
  const float W = layout.Width;
  const float LW = road.LaneWidth;
  const float k = DrivingFactor(road.Driving);
  const std::int32_t CX0 = road.CountX;
  const float SX0 = road.SpaceX;
  // Illuminance fields and strips of a staggered road span one spacing, not
  // the luminance period.
  std::int32_t CX = CX0;
  float SX = SX0;
  if (IsStaggered(road.Arrangement)) {
    CX = AutomaticPointCount(road.Spacing, 30.0f, 3.0f);
    SX = CX < 1 ? 0.0f : road.Spacing / static_cast<float>(CX);
  }
  const std::int32_t lumRows = 3 * lanes;
  const float lumSpaceY = LW * 0.33333334f;
  const float lumFirstY = lanes > 0 ? W / (6.0f * static_cast<float>(lanes)) : 0.0f;

  std::int32_t role = 0;
  std::int32_t tiReference = -1;
  if (Has(code, hvSTDLuminance)) {
    for (std::int32_t lane = 1; lane <= lanes; ++lane) {
      HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, SX0 / 2.0f, lumFirstY, 0.0f, CX0, SX0, lumRows, lumSpaceY));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, LaneMiddle(lane, LW), kEyeHeight));
    }
  }
  if (Has(code, hvSTDHorizontalIlluminance)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    HV_TRY(grid->Calculation(hvIlluminance, true));
    HV_TRY(Lay(*grid, SX / 2.0f, W * 0.16666667f, 0.0f, CX, SX, 3, W * 0.33333334f));
    HV_TRY(Face(*grid, hvZPositive));
  }
  if (Has(code, hvSTDHemiCylindric)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    HV_TRY(grid->Calculation(hvHemiCylindric, true));
    HV_TRY(Lay(*grid, SX / 2.0f, W * 0.16666667f, kEyeHeight, CX, SX, 3, W * 0.33333334f));
    HV_TRY(AddBothDirections(*grid, generation.Reversed()));
  }
  if (Has(code, hvSTDTI)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    tiReference = grid->ID();
    HV_TRY(grid->Calculation(hvLuminance, true));
    HV_TRY(Lay(*grid, SX0 / 2.0f, lumFirstY, 0.0f, CX0, SX0, lumRows, lumSpaceY));
    HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, k * W / 4.0f, kEyeHeight));
  }
  if (Has(code, hvSTDLuminance)) {
    for (std::int32_t j = 0; j < lanes; ++j) {
      const float y = LaneMiddle(LaneOf(road, j), LW);
      HV_ASSIGN(auto grid, generation.AddGrid(hvLinearGrid, role++, kUniformityOnTheLane));
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, SX0 / 2.0f, y, 0.0f, CX0, SX0));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, y, kEyeHeight));
    }
  }

  if (virtualGeneration) {
    HV_TRY(AddStrips(generation, layout, SX / 2.0f, CX, SX,
                     [](float w) { return EvenRows(w, StripRowsCIE140(w)); }));
  }

  HV_TRY(AddLuminaires(generation, layout, true, 0));

  HV_TRY(generation.ClearObservers());
  if (!Has(code, hvSTDTI) || IsFreeArrangement(road.Arrangement)) return Status();
  const float H = GlareHeight(road);
  for (std::int32_t j = 0; j < CX0; ++j) {
    const float x = static_cast<float>(j) * SX0 - 2.75f * (H - 1.5f);
    HV_TRY(generation.AddGlareObserver(tiReference, x, k * W / 4.0f));
  }
  return Status();
}

// --- CEN -------------------------------------------------------------------------------------------

Status GenerateCEN(StandardProject& standard, bool virtualGeneration) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();
  const RoadLayout layout = LayoutOf(road, road.RoadWidth());

  const std::int32_t code = road.Calculation;
  const std::int32_t lanes = road.CountLanes;
  const float W = layout.Width;
  const float LW = road.LaneWidth;
  const float k = DrivingFactor(road.Driving);
  const std::int32_t CX = road.CountX;
  const float SX = road.SpaceX;
  // Mode A puts the luminance points on the field's edge, mode B half a spacing in.
  const float xLuminance = road.Mode == hvModeA ? 0.0f : SX / 2.0f;
  const bool luminance = Has(code, hvSTDLuminance);

  std::int32_t role = 0;
  std::int32_t tiReference = -1;
  if (luminance) {
    const std::int32_t nL = PointsAcrossLaneCEN(LW);
    const std::int32_t rows = lanes * nL;
    const float y = rows > 0 ? W / (2.0f * static_cast<float>(rows)) : 0.0f;
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    tiReference = grid->ID();
    HV_TRY(grid->Calculation(hvLuminance, true));
    HV_TRY(Lay(*grid, xLuminance, y, 0.0f, CX, SX, rows, Ratio(LW, nL)));
    HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, k * W / 4.0f, kEyeHeight));
  }
  const std::int32_t nW = PointsAcrossRoadCEN(W);
  const float yIlluminance = W / (2.0f * static_cast<float>(nW));
  if (Has(code, hvSTDHemiSpheric) || Has(code, hvSTDHorizontalIlluminance)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    if (Has(code, hvSTDHemiSpheric)) HV_TRY(grid->Calculation(hvHemiSpheric, true));
    if (Has(code, hvSTDHorizontalIlluminance)) HV_TRY(grid->Calculation(hvIlluminance, true));
    HV_TRY(Lay(*grid, SX / 2.0f, yIlluminance, 0.0f, CX, SX, nW, Ratio(W, nW)));
    HV_TRY(Face(*grid, hvZPositive));
  }
  if (Has(code, hvSTDHemiCylindric) || Has(code, hvSTDVerticalIlluminance)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    HV_TRY(Lay(*grid, SX / 2.0f, yIlluminance, kEyeHeight, CX, SX, nW, Ratio(W, nW)));
    if (Has(code, hvSTDVerticalIlluminance)) {
      HV_TRY(grid->Calculation(hvIlluminance, true));
      HV_TRY(Face(*grid, hvXNegative));
    }
    if (Has(code, hvSTDHemiCylindric)) {
      HV_TRY(grid->Calculation(hvHemiCylindric, true));
      HV_TRY(AddBothDirections(*grid, generation.Reversed()));
    }
  }
  if (luminance) {
    for (std::int32_t j = 0; j < lanes; ++j) {
      const float y = LaneMiddle(LaneOf(road, j), LW);
      HV_ASSIGN(auto grid, generation.AddGrid(hvLinearGrid, role++, kUniformityOnTheLane));
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, xLuminance, y, 0.0f, CX, SX));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, y, kEyeHeight));
    }
  }

  if (virtualGeneration) HV_TRY(AddStrips(generation, layout, SX / 2.0f, CX, SX, FiveRows));

  HV_TRY(AddLuminaires(generation, layout, luminance, road.CountLuminairesBefore));

  // Fifty positions over one period; the mounting height does not enter.
  HV_TRY(generation.ClearObservers());
  if (!Has(code, hvSTDTI)) return Status();
  const float P = LuminairePeriod(layout);
  for (std::int32_t j = 0; j < 50; ++j) {
    const float x = 0.02f * static_cast<float>(j) * P - 60.0f;
    HV_TRY(generation.AddGlareObserver(tiReference, x, k * W / 4.0f));
  }
  return Status();
}

// --- CEN 2004 --------------------------------------------------------------------------------------

Status GenerateCEN2004(StandardProject& standard, bool virtualGeneration) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();

  const std::int32_t code = road.Calculation;
  const std::int32_t lanes = road.CountLanes;
  const float W = road.RoadWidth();
  const float LW = road.LaneWidth;
  const bool shoulder = road.HasAEmergency;
  // A shoulder width left over without a shoulder moves nothing.
  const float E = shoulder ? road.Emergency : 0.0f;
  const bool right = road.Driving != hvLeftDriving;
  // The shoulder lies on the observers' side: before the carriageway with
  // right-hand driving (which then starts at e), after it with left-hand driving.
  const float e = right ? E : 0.0f;
  const float yE = right ? 0.0f : W;
  const RoadLayout layout = LayoutOf(road, W + E);
  const std::int32_t CX = road.CountX;
  const float SX = road.SpaceX;
  const float x = SX / 2.0f;
  const bool luminance = Has(code, hvSTDLuminance);

  // Luminance field of each observer lane (entry L - 1), then of the shoulder.
  std::vector<std::int32_t> references(static_cast<std::size_t>(std::max(lanes, 0)) + 1, -1);
  std::int32_t role = 0;
  if (luminance) {
    const float y = lanes > 0 ? W / (6.0f * static_cast<float>(lanes)) + e : e;
    for (std::int32_t lane = 1; lane <= lanes; ++lane) {
      HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
      references[static_cast<std::size_t>(lane - 1)] = grid->ID();
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, x, y, 0.0f, CX, SX, 3 * lanes, LW * 0.33333334f));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, LaneMiddle(lane, LW) + e,
                                         kEyeHeight));
    }
  }
  const std::int32_t nW = PointsAcrossCEN2004(W);
  const float yIlluminance = W / (2.0f * static_cast<float>(nW)) + e;
  if (Has(code, hvSTDHemiSpheric) || Has(code, hvSTDHorizontalIlluminance)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    if (Has(code, hvSTDHemiSpheric)) HV_TRY(grid->Calculation(hvHemiSpheric, true));
    if (Has(code, hvSTDHorizontalIlluminance)) HV_TRY(grid->Calculation(hvIlluminance, true));
    HV_TRY(Lay(*grid, x, yIlluminance, 0.0f, CX, SX, nW, Ratio(W, nW)));
    HV_TRY(Face(*grid, hvZPositive));
  }
  if (Has(code, hvSTDHemiCylindric) || Has(code, hvSTDVerticalIlluminance)) {
    HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kMainCarriageway));
    HV_TRY(Lay(*grid, x, yIlluminance, kEyeHeight, CX, SX, nW, Ratio(W, nW)));
    if (Has(code, hvSTDVerticalIlluminance)) {
      HV_TRY(grid->Calculation(hvIlluminance, true));
      HV_TRY(Face(*grid, hvXNegative));
    }
    if (Has(code, hvSTDHemiCylindric)) {
      HV_TRY(grid->Calculation(hvHemiCylindric, true));
      HV_TRY(AddBothDirections(*grid, generation.Reversed()));
    }
  }
  if (luminance) {
    for (std::int32_t j = 0; j < lanes; ++j) {
      const float y = LaneMiddle(LaneOf(road, j), LW) + e;
      HV_ASSIGN(auto grid, generation.AddGrid(hvLinearGrid, role++, kUniformityOnTheLane));
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, x, y, 0.0f, CX, SX));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, y, kEyeHeight));
    }
  }
  if (shoulder) {
    const float yMiddle = yE + E / 2.0f;
    if (luminance) {
      HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kHardshoulder));
      references.back() = grid->ID();
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, x, yE + E * 0.16666667f, 0.0f, CX, SX, 3, E * 0.33333334f));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, yMiddle, kEyeHeight));
    }
    if (Has(code, hvSTDHorizontalIlluminance)) {
      const std::int32_t nE = PointsAcrossCEN2004(E);
      HV_ASSIGN(auto grid, generation.AddGrid(hvRectangularGrid, role++, kHardShoulder));
      HV_TRY(grid->Calculation(hvIlluminance, true));
      HV_TRY(Lay(*grid, x, yE + E / (2.0f * static_cast<float>(nE)), 0.0f, CX, SX, nE,
                 Ratio(E, nE)));
      HV_TRY(Face(*grid, hvZPositive));
    }
    if (luminance) {
      HV_ASSIGN(auto grid, generation.AddGrid(hvLinearGrid, role++, kUniformityOnTheHardshoulder));
      HV_TRY(grid->Calculation(hvLuminance, true));
      HV_TRY(Lay(*grid, x, yMiddle, 0.0f, CX, SX));
      HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, yMiddle, kEyeHeight));
    }
  }
  std::shared_ptr<Grid> testGrid;
  if (Has(code, hvSTDILE)) {
    HV_ASSIGN(testGrid, generation.AddGrid(hvRectangularGrid, kTestGridRole, kTestGrid));
    HV_TRY(testGrid->Calculation(hvILE, true));
    HV_ASSIGN(std::shared_ptr<Point3D> below, testGrid->PointBelowLuminaire());
    HV_TRY(below->SetPosition(0.0f, 0.0f, road.ILEHeight));
    HV_TRY(testGrid->MF(road.ILEMF));
    HV_TRY(Lay(*testGrid, 0.0f, 0.0f, road.ILEHeight, 5, road.Spacing * 0.25f, 3, W * 0.5f));
  }

  // The strips lie at the carriageway's own edges, y = e and y = e + W: a
  // shoulder before the carriageway moves them with it, so that no strip
  // covers carriageway or shoulder in place of the surround.
  if (virtualGeneration) {
    HV_TRY(AddStrips(generation, layout, x, CX, SX,
                     [](float w) { return EvenRows(w, PointsAcrossCEN2004(w)); }, e));
  }

  HV_TRY(AddLuminaires(generation, layout, luminance, road.CountLuminairesBefore));

  // The test grid measures below the first row of luminaires.
  if (testGrid) {
    HV_ASSIGN(std::shared_ptr<Configuration> first, generation.Host().Configurations()->Item(0));
    const std::shared_ptr<GroupsLuminaires> groups = first ? first->GroupsLuminaires() : nullptr;
    if (groups && groups->Count() > 0) {
      HV_ASSIGN(std::shared_ptr<GroupLuminaires> group, groups->Item(0));
      HV_ASSIGN(std::shared_ptr<Point3D> start, group->StartPoint());
      HV_ASSIGN(std::shared_ptr<Point3D> below, testGrid->PointBelowLuminaire());
      HV_TRY(below->SetPosition(0.0f, start->y(), road.ILEHeight));
    }
  }

  HV_TRY(generation.ClearObservers());
  if (!Has(code, hvSTDTI) || IsFreeArrangement(road.Arrangement)) return Status();
  const float xGlare = -2.75f * (GlareHeight(road) - 1.5f);
  // Each lane's line of observers refers to the field seen from that lane.
  for (std::int32_t j = 0; j < lanes; ++j) {
    const std::int32_t lane = LaneOf(road, j);
    const float y = LaneMiddle(lane, LW) + e;
    const std::int32_t reference = references[static_cast<std::size_t>(lane - 1)];
    for (std::int32_t m = 0; m < CX; ++m)
      HV_TRY(generation.AddGlareObserver(reference, static_cast<float>(m) * SX + xGlare, y));
  }
  if (shoulder) {
    for (std::int32_t m = 0; m < CX; ++m) {
      HV_TRY(generation.AddGlareObserver(references.back(), static_cast<float>(m) * SX + xGlare,
                                         yE + E / 2.0f));
    }
  }
  return Status();
}

}  // namespace hv
