// The cross-section of a straight road as the CIE and CEN generators lay it
// out: where the rows of luminaires of each arrangement stand, and where the
// surround-ratio strips lie along the carriageway edges.
//
// Frame: x along the road, y across it, z up. The first carriageway lies
// between y = 0 and y = W. With a central reserve the second carriageway has
// the same width and lies at negative y with left-hand driving (reserve from
// -CR to 0, carriageway from -W - CR to -CR), beyond the first one with
// right-hand driving (reserve from W to W + CR, carriageway from W + CR to
// 2 W + CR); any driving value but hvLeftDriving counts as right-hand. The
// luminaire rows use the same frame with the luminaire width WL in place of W
// (a hard shoulder widens it); the strips always use W.
//
// Everything is computed in single precision in the order the formulas read,
// so that generated positions match the stored ones bit for bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/photometry/photometry_types.h"
#include "engine/standards/standard_project.h"

namespace hv {

// The numbers of a road that its luminaire rows and strips depend on.
struct RoadLayout {
  hvDriving Driving = hvRightDriving;
  hvArrangement Arrangement = hvUndefined;
  float Width = 0;           // W: CountLanes x LaneWidth
  float LuminaireWidth = 0;  // WL: W, or W plus the hard shoulder
  float CentralReserve = 0;  // CR
  float Spacing = 0;
  std::array<bool, 2> Doubled{false, false};  // by hvGroupPosition
  std::array<float, 2> Height{0, 0};
  std::array<float, 2> Overhang{0, 0};
  std::array<float, 2> Pole{0, 0};
};

// P: the Spacing, doubled for the four staggered arrangements.
float LuminairePeriod(const RoadLayout& road);

// k: 1 with right-hand driving, 3 with left-hand driving; an observer at
// y = k x W / 4 stands a quarter of the carriageway from the observers' kerb.
float DrivingFactor(hvDriving driving);

// One row of luminaires: a linear group whose luminaires lie at
// Start + m x P, at height Height and across the road at y.
struct LuminaireRow {
  hvGroupPosition Position = hvLateral;
  hvGroupIndex Index = hvFirst;  // which of the position's two luminaires
  float Start = 0;               // 0, or P / 2 for the shifted side of a staggered road
  float y = 0;
  float Height = 0;
  float SetBack = 0;             // Pole - Overhang of the position
  bool Reversed = false;         // azimuth a half turn (facing -y) instead of 0
};

// The rows of the arrangement in generation order: the base rows, then (for a
// doubled position) the same rows again with the second luminaire; for
// TwinAndOpposite the lateral rows come before the central ones. The free
// arrangements and any unknown value have none.
std::vector<LuminaireRow> LuminaireRows(const RoadLayout& road);

// Rows placed by the luminaires before the field rather than by the mounting
// height: CLB luminaires precede the field and the row holds 2 x CLB + 2.
float RowStartFromLuminairesBefore(float start, std::int32_t countBefore, float period);
std::int32_t RowCountFromLuminairesBefore(std::int32_t countBefore);

// How many surround-ratio strips an arrangement gets and how wide they are.
struct StripPlan {
  std::int32_t Count = 0;
  float Base = 0;   // B
  float Width = 0;  // w = min(B x 0.5, 5)
};
StripPlan SurroundStrips(hvArrangement arrangement, float width, float centralReserve);

// The y of the first row of points of strip b (0 .. Count - 1). h is the
// distance of that row from the edge for a strip outside the edge, g for a
// strip inside it (the generators use h = w / 2n, g = w - h or the rounded
// factors of their standard). An even b is the strip outside an edge, the
// following odd b the strip inside the same edge.
float StripFirstRow(hvArrangement arrangement, hvDriving driving, float width,
                    float centralReserve, float h, float g, std::int32_t b);

// Lane numbering, shared by every view and file that names a lane: lane k
// (1-based) is the lane whose luminance field and centre line lie k-th from
// y = 0. The CIE 30.2, CEN, CIE 140 and CEN 2004 generators lay their
// lane-centre grids from the driver's side, so under left-hand driving lane 1
// takes the last of them; the BS standards keep their grids in lane order
// whatever they store as driving side. The result is the 0-based index of
// lane `lane` among the `lanes` lane-centre grids, and, the pairing being its
// own inverse, also the 0-based lane of the lane-th grid.
std::int32_t LaneRowOfLane(hvStandardType type, hvDriving driving, std::int32_t lanes,
                           std::int32_t lane);

}  // namespace hv
