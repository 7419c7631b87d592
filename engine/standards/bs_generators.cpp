#include "engine/standards/bs_generators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/geometry/grid.h"
#include "engine/standards/standard_generation.h"
#include "engine/standards/standard_project.h"

namespace hv {

namespace {

constexpr float kObserverDistance = -60.0f;  // luminance observers stand 60 before the field
constexpr float kEyeHeight = 1.5f;

// A width rounded up to whole units unless it already is one.
float RoundedUp(float width) {
  return std::fmod(width, 1.0f) > kChangeTolerance ? std::ceil(width) : std::trunc(width);
}

std::int32_t ToCount(double value) {
  if (!(value > 0)) return 0;
  if (!(value < std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// The mounting of one group position.
struct Mounting {
  hvGroupPosition position;
  float height, overhang, pole;
  bool doubled;
};

Mounting MountingOf(const StandardRoad& road, hvGroupPosition position) {
  const auto p = static_cast<std::size_t>(position);
  return {position, road.Height[p], road.Overhang[p], road.Pole[p], road.Doubled[p]};
}

// The rows of one position: j = 0, 1 with the first luminaire and, when the
// position is doubled, j = 2, 3 with the second. `side(j)` gives y, the start
// abscissa and whether row j faces -y; `rowsPerLuminaire` is 1 or 2.
template <class Side>
Status AddRows(RoadGeneration& generation, const Mounting& m, float spacing, int rowsPerLuminaire,
               Side side) {
  const int rows = rowsPerLuminaire * (m.doubled ? 2 : 1);
  for (int j = 0; j < rows; ++j) {
    const hvGroupIndex index = j < rowsPerLuminaire ? hvFirst : hvSecond;
    const auto [y, x0, count, reversed] = side(j);
    LuminaireRowSpec row;
    row.x0 = x0;
    row.y = y;
    row.z = m.height;
    row.count = count;
    row.spacing = spacing;
    row.setBack = m.pole - m.overhang;
    row.slot = SlotOf(m.position, index);
    row.reversed = reversed;
    HV_TRY(generation.AddLuminaireRow(row));
  }
  return Status();
}

struct RowSide {
  float y;
  float x0;
  std::int32_t count;
  bool reversed;
};

// A row stepped back from Start by the rule of the row start and count.
RowSide SteppedRow(float y, float start, const Mounting& m, float spacing, bool reversed) {
  const float x0 = LuminaireRowStart(start, m.height, spacing);
  return {y, x0, LuminaireRowCount(m.height, spacing, x0), reversed};
}

}  // namespace

// --- BS2 -----------------------------------------------------------------------------------------

Status GenerateBS2(StandardProject& standard, bool virtualGeneration) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();
  if (!standard.RoadSurface_()) return Code::E_POINTER;

  const float W = road.RoadWidth();
  const hvArrangement arrangement = road.Arrangement;
  const bool staggered = arrangement == hvStaggeredLeftWithoutCentral ||
                         arrangement == hvStaggeredRightWithoutCentral;
  const float L = staggered ? road.Spacing * 2.0f : road.Spacing;
  const std::int32_t N = PointsAlongRoad(L);
  const float dx = L / static_cast<float>(N);

  HV_ASSIGN(auto main, generation.AddGrid(hvRectangularGrid, 0, kMainCarriageway));
  HV_TRY(main->Calculation(hvLuminance, true));
  HV_TRY(main->Calculation(hvIlluminance, true));
  HV_TRY(RoadGeneration::Place(*main, 0, W * 0.05f, 0, N, dx, 10, W * 0.1f));
  HV_ASSIGN(auto lane, generation.AddGrid(hvLinearGrid, 1, kObserverLane));
  HV_TRY(lane->Calculation(hvLuminance, true));
  HV_TRY(RoadGeneration::Place(*lane, 0, W * 0.75f, 0, N, dx));
  HV_TRY(generation.SetLuminanceView(*main, kObserverDistance, W * 0.75f, kEyeHeight));
  HV_TRY(generation.SetLuminanceView(*lane, kObserverDistance, W * 0.75f, kEyeHeight));

  if (virtualGeneration) {
    int strips = 0;
    float base = W;
    switch (arrangement) {
      case hvSingleSidedLeft:
      case hvSingleSidedRight:
      case hvStaggeredLeftWithoutCentral:
      case hvStaggeredRightWithoutCentral: strips = 4; break;
      case hvOppositeWithoutCentral: strips = 2; break;
      case hvTwin:
        strips = 2;
        if (!(road.CentralReserve > 10.0f)) base = 2.0f * W + road.CentralReserve;
        break;
      default: break;
    }
    const float w = std::min(base * 0.5f, 5.0f);
    const float n = RoundedUp(w);
    const std::int32_t rows = ToCount(n);
    const float rowSpacing = rows > 0 ? w / n : 0.0f;
    const float half = rows > 0 ? w / (2.0f * n) : 0.0f;
    const float inner = rows > 0 ? w * (2.0f * n - 1.0f) / (2.0f * n) : 0.0f;
    // Outside the far kerb, inside it, outside the near kerb, inside it.
    const float starts[4] = {W + half, W - inner, -inner, half};
    for (int b = 0; b < strips; ++b) {
      HV_ASSIGN(auto strip, generation.AddVirtualStrip());
      HV_TRY(RoadGeneration::Place(*strip, dx * 0.5f, starts[b], 0, N, dx, rows, rowSpacing));
    }
  }

  HV_TRY(generation.BeginLuminaires());
  const bool twin = arrangement == hvTwin;
  const Mounting m = MountingOf(road, twin ? hvCentral : hvLateral);
  const float nearY = m.overhang, farY = W - m.overhang;
  switch (arrangement) {
    case hvSingleSidedLeft:
      HV_TRY(AddRows(generation, m, L, 1, [&](int) { return SteppedRow(farY, 0, m, L, true); }));
      break;
    case hvSingleSidedRight:
      HV_TRY(AddRows(generation, m, L, 1, [&](int) { return SteppedRow(nearY, 0, m, L, false); }));
      break;
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral:
    case hvStaggeredRightWithoutCentral:
      HV_TRY(AddRows(generation, m, L, 2, [&](int j) {
        const bool farSide = j % 2 == 1;
        float start = 0;
        if (arrangement == hvStaggeredLeftWithoutCentral && !farSide) start = L * 0.5f;
        if (arrangement == hvStaggeredRightWithoutCentral && farSide) start = L * 0.5f;
        return SteppedRow(farSide ? farY : nearY, start, m, L, farSide);
      }));
      break;
    case hvTwin:
      HV_TRY(AddRows(generation, m, L, 2, [&](int j) {
        const bool reserveSide = j % 2 == 0;
        const float y = reserveSide ? -road.CentralReserve - m.overhang : m.overhang;
        return SteppedRow(y, 0, m, L, reserveSide);
      }));
      break;
    default: break;
  }

  HV_TRY(generation.ClearObservers());
  const float H = road.Height[twin ? hvCentral : hvLateral];
  HV_TRY(generation.AddGlareObserver(main->ID(), GlareObserverX(H), W * 0.75f));
  if (staggered) {
    const float x = L * 0.5f - (road.Height[hvLateral] - 1.5f) * 2.75f;
    HV_TRY(generation.AddGlareObserver(main->ID(), x, W * 0.75f));
  }
  return Status();
}

// --- BS3 -----------------------------------------------------------------------------------------

Status GenerateBS3(StandardProject& standard) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();

  const float W = road.RoadWidth();
  const float S = road.Spacing;
  const hvArrangement arrangement = road.Arrangement;
  const bool staggered = arrangement == hvStaggeredLeftWithoutCentral ||
                         arrangement == hvStaggeredRightWithoutCentral;
  const float L = staggered ? S * 2.0f : S;
  const std::int64_t C = road.CountLuminairesBefore;

  // Points from one luminaire to the next inclusive, and across the road at
  // most 1 apart with both kerbs covered.
  HV_ASSIGN(auto area, generation.AddGrid(hvRectangularGrid, 0, kAreaToBeIlluminated));
  HV_TRY(area->Calculation(hvIlluminance, true));
  const std::int32_t countY = ToCount(static_cast<double>(RoundedUp(W)) + 1.0);
  const float spaceY = countY > 1 ? W / static_cast<float>(countY - 1) : 0.0f;
  HV_TRY(RoadGeneration::Place(*area, 0, 0, 0, 11, S / 10.0f, countY, spaceY));

  HV_TRY(generation.BeginLuminaires());
  const Mounting m = MountingOf(road, hvLateral);
  // C luminaires before the field, two bounding it and C after it.
  const std::int32_t count = ToCount(2.0 * static_cast<double>(C) + 2.0);
  const float back = -static_cast<float>(C) * L;
  const float shifted = (0.5f - static_cast<float>(C)) * L;
  const float nearY = m.overhang, farY = W - m.overhang;
  switch (arrangement) {
    case hvSingleSidedRight:
      HV_TRY(AddRows(generation, m, L, 1, [&](int) { return RowSide{nearY, back, count, false}; }));
      break;
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral:
    case hvStaggeredRightWithoutCentral:
      HV_TRY(AddRows(generation, m, L, 2, [&](int j) {
        const bool farSide = j % 2 == 1;
        float x0 = back;
        if (arrangement == hvStaggeredLeftWithoutCentral && !farSide) x0 = shifted;
        if (arrangement == hvStaggeredRightWithoutCentral && farSide) x0 = shifted;
        return RowSide{farSide ? farY : nearY, x0, count, farSide};
      }));
      break;
    default: break;
  }

  // No glare is judged on a BS3 road: observers of an earlier standard would
  // refer to grids that no longer exist.
  return generation.ClearObservers();
}

// --- BS10 ----------------------------------------------------------------------------------------

Status GenerateBS10(StandardProject& standard) {
  HV_ASSIGN(RoadGeneration generation, RoadGeneration::Begin(standard));
  const StandardRoad& road = generation.Road();

  const std::int32_t n = road.CountLanes;
  // One grid per lane: only the lane counts a road can have are generated.
  if (n < 0 || n > 8) return Raise(Code::LaneCountIncorrect, standard.ProgID());
  const float LW = road.LaneWidth;
  const float W = road.RoadWidth();
  const float E = road.Emergency;
  const float S = road.Spacing;
  const std::int32_t N = PointsAlongRoad(S);
  const float dx = S / static_cast<float>(N);

  std::int32_t mainID = -1;
  for (std::int32_t i = 0; i <= n + 2; ++i) {
    const bool field = i == 0 || i == n + 1;
    std::u16string_view name = kLongitudinalUniformity;
    float y = (static_cast<float>(n) + 0.5f - static_cast<float>(i)) * LW;
    float yObserver = y;
    std::int32_t countY = 1;
    float spaceY = 0;
    if (i == 0) {
      name = kMainCarriageway;
      y = LW * 0.1f;
      countY = 5 * n;
      spaceY = LW * 0.2f;
      yObserver = W * 0.75f;
    } else if (i == n + 1) {
      name = kHardShoulder;
      y = W + E * 0.1f;
      countY = 5;
      spaceY = E * 0.2f;
      yObserver = W * 0.75f;
    } else if (i == n + 2) {
      name = kUniformityOnHardShoulder;
      y = W + E * 0.5f;
      yObserver = y;
    }
    HV_ASSIGN(auto grid, generation.AddGrid(field ? hvRectangularGrid : hvLinearGrid, i, name));
    HV_TRY(grid->Calculation(hvLuminance, true));
    if (field) HV_TRY(grid->Calculation(hvIlluminance, true));
    HV_TRY(RoadGeneration::Place(*grid, 0, y, 0, N, dx, countY, spaceY));
    HV_TRY(generation.SetLuminanceView(*grid, kObserverDistance, yObserver, kEyeHeight));
    if (i == 0) mainID = grid->ID();
  }

  HV_TRY(generation.BeginLuminaires());
  const hvArrangement arrangement = road.Arrangement;
  const bool twin = arrangement == hvTwin;
  const Mounting m = MountingOf(road, twin ? hvCentral : hvLateral);
  if (twin) {
    HV_TRY(AddRows(generation, m, S, 2, [&](int j) {
      const bool reserveSide = j % 2 == 0;
      const float y = reserveSide ? -road.CentralReserve - m.overhang : m.overhang;
      return SteppedRow(y, 0, m, S, reserveSide);
    }));
  } else if (arrangement == hvOppositeWithCentral) {
    HV_TRY(AddRows(generation, m, S, 2, [&](int j) {
      const bool farSide = j % 2 == 1;
      const float y = farSide ? W + E - m.overhang : m.overhang - road.CentralReserve - W - E;
      return SteppedRow(y, 0, m, S, farSide);
    }));
  }

  HV_TRY(generation.ClearObservers());
  return generation.AddGlareObserver(mainID, GlareObserverX(m.height), W * 0.75f);
}

}  // namespace hv
