#include "varizove/standard/standard_placement.h"

#include "varizove/services/road_pictures.h"
#include "varizove/standard/standard_tables.h"

namespace varizove::standard {

namespace {

using hv::roadpictures::RoadFieldAnchors;

constexpr int kNone = 0;

// The twin pole of twin-and-opposite stands at scene x 378 to 381 in the
// reserve right of the road (101 to 104 in the reserve left of it); its
// setback field 3 pixels clear of it on the reserve's side (51 wide at its
// longest value), its foot 16 pixels over the setback line.
constexpr int kTwinSetbackRight = 384, kTwinSetbackLeft = 47, kTwinSetbackTop = 111;
// The spacing field of opposite rows with a central reserve: over the
// middle of the spacing line, 44 wide (46 at the longest value), on the
// reserve's side.
constexpr int kOppositeSpacingRight = 396, kOppositeSpacingLeft = 40, kOppositeSpacingTop = 191;

struct BSRow {
  int picture;
  SideSet set;
  bool second;  // a second carriageway, whose central field is shown where it stands
};

// BS2, BS3 and BS10 by button.
const std::vector<BSRow>& BSRows(int type) {
  static const std::vector<BSRow> bs2{{109, SideSet::R, false}, {101, SideSet::R, false},
                                      {117, SideSet::L, false}, {103, SideSet::L, false},
                                      {108, SideSet::L, false}, {110, SideSet::R, true}};
  static const std::vector<BSRow> bs3{{121, SideSet::R, false}, {124, SideSet::R, false}, {123, SideSet::L, false}};
  static const std::vector<BSRow> bs10{{118, SideSet::L, true}, {112, SideSet::R, true}};
  return type == hv::hvBS2Standard ? bs2 : type == hv::hvBS3Standard ? bs3 : bs10;
}

// One row of the general family for one driving side. Tab places read
// general family / CEN 2004; kNone where the row gives none.
struct GeneralRow {
  bool mountA, mountB;
  std::optional<SideSet> set0, set1;
  bool second;
  int picture;
  bool spacingLeft;  // the spacing field at set L's spacing place (370), else set R's (67)
  int spacingTab[2];
  int setbackTab;
  int centralTab[2];  // kNone: the central field is hidden
};

constexpr auto L = SideSet::L;
constexpr auto R = SideSet::R;

// [button][0 left-hand, 1 right-hand]; buttons 0 to 5 are the same for both.
const GeneralRow kGeneral[10][2] = {
    {{true, false, L, {}, false, 117, true, {39, 42}, 33, {}}, {true, false, L, {}, false, 117, true, {39, 42}, 33, {}}},
    {{true, false, L, {}, false, 108, true, {39, 42}, 33, {}}, {true, false, L, {}, false, 108, true, {39, 42}, 33, {}}},
    {{true, false, R, {}, false, 109, false, {37, 40}, 34, {}}, {true, false, R, {}, false, 109, false, {37, 40}, 34, {}}},
    {{true, false, L, {}, false, 103, true, {39, 42}, 33, {}}, {true, false, L, {}, false, 103, true, {39, 42}, 33, {}}},
    {{true, false, R, {}, false, 101, false, {37, 40}, 34, {}}, {true, false, R, {}, false, 101, false, {37, 40}, 34, {}}},
    {{false, false, {}, {}, false, 114, true, {39, 42}, kNone, {}}, {false, false, {}, {}, false, 114, true, {39, 42}, kNone, {}}},
    {{true, false, R, {}, true, 110, false, {37, 40}, 34, {44, 47}}, {true, false, L, {}, true, 111, true, {39, 42}, 33, {41, 43}}},
    {{true, false, L, {}, true, 119, true, {39, 42}, 33, {44, 47}}, {true, false, R, {}, true, 116, false, {37, 40}, 34, {41, 43}}},
    {{true, true, L, R, true, 107, false, {37, 40}, 33, {44, 47}}, {true, true, R, L, true, 106, true, {39, 42}, 34, {41, 43}}},
    {{false, false, {}, {}, true, 115, false, {40, 40}, kNone, {47, 47}}, {false, false, {}, {}, true, 113, true, {42, 42}, kNone, {43, 43}}},
};

// CEN 2004's pictures by button and driving side: the road between kerbs
// (luminance not calculated) and the carriageway with a hard shoulder.
const int kRoadWidthPicture[10][2] = {{127, 127}, {123, 123}, {124, 124}, {134, 134}, {121, 121},
                                      {137, 137}, {140, 141}, {143, 144}, {150, 152}, {154, 156}};
const int kShoulderPicture[10][2] = {{128, 129}, {130, 131}, {126, 125}, {135, 136}, {132, 133},
                                     {138, 139}, {112, 142}, {118, 145}, {151, 153}, {155, 157}};

void Tab(Placement& out, const char* name, int place) { out.tabs.emplace_back(QString::fromLatin1(name), place); }

// The mounting places of step 2; `exchanged` swaps the columns (button 8
// under right-hand traffic).
void MountingTabs(Placement& out, bool exchanged) {
  if (!exchanged) {
    for (auto [name, place] : {std::pair{"txtInclination0", 29}, {"txtInclination1", 30}, {"txtHeight0", 31},
                               {"txtHeight1", 32}, {"txtPole0", 33}, {"txtPole1", 36}, {"txtOverhang0", 34},
                               {"txtOverhang1", 35}})
      Tab(out, name, place);
  } else {
    for (auto [name, place] : {std::pair{"txtInclination0", 30}, {"txtInclination1", 29}, {"txtHeight0", 32},
                               {"txtHeight1", 31}, {"txtPole0", 36}, {"txtPole1", 33}, {"txtOverhang0", 35},
                               {"txtOverhang1", 34}})
      Tab(out, name, place);
  }
}

// Poles on both outer edges of a divided road, the second side's twin pole
// in the central reserve. The first side's setback and spacing fields would
// share the room between its pole and the road, too narrow for either
// caption in the longer languages once the other field stands there: the
// setback field stands over its dimension line, its caption above it under
// the arm, and the spacing field beyond the pole, at the near end of its
// line, where its caption has the picture's room.
// The twin pole stands among the poles beyond it on the second carriageway,
// its short setback line at the foot of their arms and its height line
// beside the nearest of them: no caption of the longer languages clears
// them there. Its setback field stands beside the pole above those arms,
// its caption in the open sky over it; its height field at the foot of its
// line, its caption under it on the second carriageway's plain surface.
void PlaceTwinAndOpposite(bool firstSideLeft, Placement& out) {
  using namespace hv::roadpictures;
  const SideSet first = firstSideLeft ? SideSet::L : SideSet::R;
  const SideSet twin = firstSideLeft ? SideSet::R : SideSet::L;
  out.setbackAt[0] = QPoint(PlacesOf(first).setback, kHorizontalRowY - kLeaderGap - kFieldHeight);
  const int x = firstSideLeft ? kSpacingLineLeft - kLeaderGap - kSpacingWidth : kSpacingLineRight + kLeaderGap;
  out.spacingAt = QPoint(x, kNearEdgeY - kLeaderGap - kFieldHeight);
  out.setbackAt[1] = QPoint(twin == SideSet::R ? kTwinSetbackRight : kTwinSetbackLeft, kTwinSetbackTop);
  // The height caption under its field ends 8 pixels above the road's near edge.
  out.heightAt[1] = QPoint(PlacesOf(twin).height, kNearEdgeY - 8 - kLabelHeight - kFieldHeight);
}

// Opposite rows with a central reserve: the spacing line runs over the
// second carriageway, whose far edge crosses the designed place of the
// field's caption. The field stands over the middle of the line, its
// caption on the carriageway's plain surface.
void PlaceOppositeWithCentral(bool reserveRight, Placement& out) {
  out.spacingAt = QPoint(reserveRight ? kOppositeSpacingRight : kOppositeSpacingLeft, kOppositeSpacingTop);
}

void PlaceBS(const PlaceInputs& in, Placement& out) {
  out.hardShoulderBoxVisible = false;
  out.spacingVisible = true;
  out.mountingVisible = {true, false};
  out.columnVisible[0] = true;
  out.hardShoulderFlag = in.type == hv::hvBS10Standard;
  if (in.type == hv::hvBS10Standard) {
    out.hardShoulderX = RoadFieldAnchors::kBS10Road.hardShoulder;
    out.hardShoulderLabelX = RoadFieldAnchors::kBS10Road.hardShoulder - 2;
  }
  const auto& rows = BSRows(in.type);
  if (in.button < 0 || in.button >= static_cast<int>(rows.size())) return;
  const BSRow& row = rows[static_cast<std::size_t>(in.button)];
  out.secondCarriageway = row.second;
  if (row.second) out.leftHandTraffic = true;
  out.picture = row.picture;
  out.columnSet[0] = row.set;
  const bool left = row.set == SideSet::L;
  out.spacingAt = QPoint(left ? RoadFieldAnchors::kSetLeft.spacing : RoadFieldAnchors::kSetRight.spacing, kSpacingTop);
  if (RowOf(in.type, in.button)->arrangement == hv::hvOppositeWithCentral) PlaceOppositeWithCentral(true, out);
  Tab(out, "txtSpacing", left ? 39 : 37);
  Tab(out, "txtPole0", left ? 33 : 34);
  out.centralVisible = row.second;
}

// CEN 2004's road: the lane row, the hard shoulder and the picture.
int RoadStep(const PlaceInputs& in, const GeneralRow& row, Placement& out) {
  const int side = in.leftHand ? 0 : 1;
  const auto button = static_cast<std::size_t>(in.button);
  if (!in.luminance) {
    out.laneCaption = 1515;
    out.laneCountVisible = false;
    out.laneRowX = RoadFieldAnchors::kLaneRowDesigned;
    out.hardShoulderVisible = false;
    return kRoadWidthPicture[button][side];
  }
  out.laneCountVisible = true;
  out.laneCaption = 1514;
  if (!in.hardShoulder) {
    out.laneRowX = in.button <= 5 ? RoadFieldAnchors::kLaneRowWithoutReserve : RoadFieldAnchors::kLaneRowWithReserve;
    out.hardShoulderVisible = false;
    return row.picture;
  }
  out.hardShoulderFlag = true;
  out.hardShoulderVisible = true;
  if (in.button <= 5) out.leftHandTraffic = in.leftHand;
  const auto anchors =
      RoadFieldAnchors::WithHardShoulder(RowOf(hv::hvCEN2004Standard, in.button)->arrangement, in.leftHand);
  out.laneRowX = anchors.laneRow;
  out.hardShoulderX = anchors.hardShoulder;
  out.hardShoulderLabelX = anchors.hardShoulder;
  if (in.button != 6) Tab(out, "txtEmergency", in.leftHand ? 43 : 46);
  return kShoulderPicture[button][side];
}

void PlaceGeneral(const PlaceInputs& in, Placement& out) {
  const bool cen2004 = in.type == hv::hvCEN2004Standard;
  out.hardShoulderBoxVisible = cen2004;
  out.hardShoulderFlag = false;
  MountingTabs(out, false);
  if (in.button < 0 || in.button > 9) return;
  const GeneralRow& row = kGeneral[in.button][in.leftHand ? 0 : 1];
  const int family = cen2004 ? 1 : 0;
  out.spacingVisible = true;
  out.mountingVisible = {row.mountA, row.mountB};
  out.doubledVisible = {row.mountA, row.mountB};
  out.columnVisible = {row.set0.has_value(), false};
  out.secondCarriageway = row.second;
  const int picture = cen2004 ? RoadStep(in, row, out) : row.picture;
  if (in.button >= 6) out.leftHandTraffic = in.leftHand;
  out.picture = picture;
  out.columnSet = {row.set0, row.set1};
  out.spacingAt = QPoint(row.spacingLeft ? RoadFieldAnchors::kSetLeft.spacing : RoadFieldAnchors::kSetRight.spacing,
                         kSpacingTop);
  if (in.button == 7) PlaceOppositeWithCentral(in.leftHand, out);
  if (in.button == 8) PlaceTwinAndOpposite(*row.set0 == SideSet::L, out);
  if (cen2004 && in.button == 6) {
    // Button 6 of CEN 2004 numbers the hard shoulder with the others, in its own order.
    if (in.leftHand) {
      Tab(out, "txtEmergency", 43);
      Tab(out, "txtSpacing", 40);
      Tab(out, "txtCentral", 47);
      Tab(out, "txtPole0", 34);
    } else {
      Tab(out, "txtPole0", 33);
      Tab(out, "txtSpacing", 42);
      Tab(out, "txtEmergency", 47);
      Tab(out, "txtCentral", 43);
    }
  } else {
    Tab(out, "txtSpacing", row.spacingTab[family]);
    if (row.centralTab[family] != kNone) Tab(out, "txtCentral", row.centralTab[family]);
    if (row.setbackTab != kNone) Tab(out, "txtPole0", row.setbackTab);
  }
  out.centralVisible = row.centralTab[0] != kNone;
  if (*out.centralVisible) out.centralX = in.leftHand ? RoadFieldAnchors::kCentralRight : RoadFieldAnchors::kCentralLeft;
  if (in.button == 8) MountingTabs(out, !in.leftHand);
}

}  // namespace

SideSetPlaces PlacesOf(SideSet set) {
  const auto& a = set == SideSet::L ? RoadFieldAnchors::kSetLeft : RoadFieldAnchors::kSetRight;
  return {set == SideSet::L ? 10 : 176, a.setback, a.overhang, a.height, a.inclination};
}

Placement PlaceFields(const PlaceInputs& in) {
  Placement out;
  if (in.type < 1 || in.type > 7) return out;
  out.applies = true;
  if (IsGeneralFamily(in.type)) PlaceGeneral(in, out);
  else PlaceBS(in, out);
  return out;
}

void ApplyPlacement(const Placement& placement, const PlaceInputs& in, StandardFields& fields, SketchFlags& flags) {
  if (!placement.applies) return;
  if (placement.spacingVisible) fields.SpacingVisible(*placement.spacingVisible);
  for (int p = 0; p < 2; ++p) {
    const auto i = static_cast<std::size_t>(p);
    if (placement.mountingVisible[i]) fields.MountingVisible(p, *placement.mountingVisible[i]);
    if (placement.columnVisible[i]) fields.ShowFixtureColumn(p, in.doubled[i], *placement.columnVisible[i]);
    if (placement.columnSet[i]) {
      const SideSetPlaces places = PlacesOf(*placement.columnSet[i]);
      fields.FixtureLeft(p, places.luminaire);
      const QPoint setback = placement.setbackAt[i].value_or(QPoint(places.setback, kSetbackTop));
      const QPoint height = placement.heightAt[i].value_or(QPoint(places.height, kHeightTop));
      fields.PoleAt(p, setback.x(), setback.y());
      fields.OverhangLeft(p, places.overhang);
      fields.HeightAt(p, height.x(), height.y());
      fields.InclinationLeft(p, places.inclination);
    }
  }
  if (placement.laneCountVisible) fields.LaneCountVisible(*placement.laneCountVisible);
  if (placement.laneRowX) fields.LaneRowLeft(*placement.laneRowX);
  if (placement.hardShoulderVisible) fields.HardShoulderVisible(*placement.hardShoulderVisible);
  if (placement.hardShoulderX) fields[kEmergency].x = *placement.hardShoulderX;
  if (placement.hardShoulderLabelX) fields[kLblEmergency].x = *placement.hardShoulderLabelX;
  if (placement.spacingAt) fields.SpacingAt(placement.spacingAt->x(), placement.spacingAt->y());
  if (placement.centralX) fields.CentralLeft(*placement.centralX);
  if (placement.centralVisible) fields.CentralVisible(*placement.centralVisible);
  for (const auto& [name, place] : placement.tabs) fields.tabs.Assign(name, place);
  if (placement.secondCarriageway) flags.secondCarriageway = *placement.secondCarriageway;
  if (placement.leftHandTraffic) flags.leftHandTraffic = *placement.leftHandTraffic;
  if (placement.hardShoulderFlag) flags.hardShoulder = *placement.hardShoulderFlag;
}

}  // namespace varizove::standard
