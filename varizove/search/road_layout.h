// The configuration tab without its widgets: the arrangement buttons each
// standard offers, the caption and help of each standard, and the layout of
// the fields over the road picture as a record (picture, visible groups, left
// positions, tab order, the lane label and the three lane-line flags). The
// window keeps one record, lets these steps change it, and shows it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "engine/standards/standard_types.h"
#include "varizove/services/caption_placement.h"

namespace varizove {

// --- Arrangement buttons and captions ---------------------------------------------------

struct ArrangementButton {
  const char* imageKey;
  int tooltip;  // user-interface text
};
// The buttons a standard offers, in index order (none for an undefined type).
std::vector<ArrangementButton> ArrangementButtons(hv::hvStandardType type);

struct StandardCaption {
  int caption, name;  // two texts joined by a blank
  int helpContext;
};
std::optional<StandardCaption> CaptionOfStandard(hv::hvStandardType type);

// --- The fields over the road picture --------------------------------------------------

// Lefts of a label and its three range fields.
struct RangeLefts {
  int label, min, max, step;
  bool operator==(const RangeLefts&) const = default;
};

// A range group's lefts from its anchor: to the right of an anchor in the left
// half of the picture, ending at it otherwise; `d` is the field pitch.
RangeLefts RangeGroupAt(int x, int d);
// The spacing group centred on its anchor.
RangeLefts SpacingGroupAt(int x);

struct FieldLayout {
  int picture = 0;  // the road picture's number, 0 while none is loaded
  // Groups shown.
  bool fixture = false;      // luminaires selected
  bool ranges = false;       // inclination, height, overhang
  bool spacing = false;
  bool lane = false;         // the lane-width label and field
  bool laneCount = false;    // lane count, X, =, road width
  bool roadSurface = false;  // r-table and Qo
  bool hardShoulder = false;
  bool central = false;
  bool ditto = false;
  bool hardShoulderBox = false;  // chkHS, below the picture
  // Lefts, in picture pixels (tops never change).
  int fixtureLeft = 110;
  RangeLefts inclination{183, 183, 235, 287};
  RangeLefts height{10, 10, 59, 108};
  RangeLefts overhang{182, 182, 229, 276};
  RangeLefts spacingLefts{18, 18, 67, 116};
  int laneRow = 163;  // the count; X + 41, lane width + 58, = + 106, road width + 120
  int hardShoulderLabel = 118, hardShoulderField = 120;
  int centralLabel = 408, centralField = 407;
  int dittoLeft = 435;
  int laneLabelText = 1413;  // "Lane width"; 1414 and 1515 read "Road width", 1514 "Lane width"
  // What the lane lines are drawn for.
  bool HardShoulderShown = false;
  bool DualCarriageway = false;
  bool LeftHandLayout = false;
  // The tab order of the fields, from tab index 15 on.
  QStringList tabOrder{QStringLiteral("chkHS"),
                       QStringLiteral("txtFixture"),
                       QStringLiteral("txtMinInclination"),
                       QStringLiteral("txtMaxInclination"),
                       QStringLiteral("txtStepInclination"),
                       QStringLiteral("txtMinHeight"),
                       QStringLiteral("txtMaxHeight"),
                       QStringLiteral("txtStepHeight"),
                       QStringLiteral("txtMinOverhang"),
                       QStringLiteral("txtMaxOverhang"),
                       QStringLiteral("txtStepOverhang"),
                       QStringLiteral("txtMinSpacing"),
                       QStringLiteral("txtMaxSpacing"),
                       QStringLiteral("txtStepSpacing"),
                       QStringLiteral("cboRTable"),
                       QStringLiteral("txtQo"),
                       QStringLiteral("txtEmergency"),
                       QStringLiteral("txtCount"),
                       QStringLiteral("txtLane"),
                       QStringLiteral("txtRoad"),
                       QStringLiteral("txtCentral")};
  static constexpr int kFirstTabIndex = 15;

  int TabIndex(const QString& field) const;
  // Puts `field` at tab index n; the fields between move by one.
  void SetTabIndex(const QString& field, int n);
  // Keeps the three spacing fields consecutive whichever way they move.
  void SetSpacingTabIndex(int n);
};

// What the placement depends on.
struct PlacementInput {
  hv::hvStandardType type = hv::hvUndefinedStandard;
  int index = -1;  // the arrangement button, -1 for none
  bool leftDriving = true;
  bool luminance = true;      // CalcLuminance
  bool hardShoulder = false;  // chkHS ticked
};

// The groups shown at the first arrangement choice.
void ShowFieldGroups(FieldLayout& layout, hv::hvStandardType type, bool luminance);
// The placement of the fields for a standard, arrangement and driving side;
// an index the standard does not offer applies only what does not depend on it.
void PlaceFields(FieldLayout& layout, const PlacementInput& in);

// --- Captions clear of the drawing ------------------------------------------------------

// The captions placed as PlaceCaptions places them; where a caption whose
// group may move finds no clear place beside it, the group moves a little,
// caption and fields together, to the nearest place where the caption then
// stands clear and fewer captions fail. `movable[i]` is the index in
// `obstacles.fields` of caption i's group when it may move; `first[i]`, where
// given, a move to try before the others (the one the group made last).
struct ClearedCaptions {
  std::vector<hv::roadpictures::PlacedCaption> places;
  std::vector<QPoint> moves;  // how far each caption's group moved
};
ClearedCaptions PlaceCaptionsMovingGroups(std::vector<hv::roadpictures::CaptionToPlace> captions,
                                          hv::roadpictures::PictureObstacles obstacles,
                                          const std::vector<std::optional<std::size_t>>& movable,
                                          const std::vector<QPoint>& first = {});

// The same search without the placings kept from the last calls: what a
// road costs the first time it is placed.
ClearedCaptions SearchCaptionsMovingGroups(std::vector<hv::roadpictures::CaptionToPlace> captions,
                                           hv::roadpictures::PictureObstacles obstacles,
                                           const std::vector<std::optional<std::size_t>>& movable,
                                           const std::vector<QPoint>& first = {});

// Whether the caption at `box` fails the placement's rules: off the picture,
// over a field or another caption in `taken`, over the drawing (its ink, or
// the box over a line or lamp), or, naming the field `own`, away from it or
// as near to another field.
bool CaptionFails(const QRect& box, const std::vector<QPoint>& ink, const std::optional<QRect>& own,
                  const hv::roadpictures::PictureObstacles& obstacles, const std::vector<QRect>& taken);

// A caption that names no field: its top-left nearest to `designed` within
// `reach` (a step sideways weighing twice a step up or down) where it does
// not fail; none when every place there fails.
std::optional<QPoint> ClearPlaceNear(QPoint designed, QSize size, const std::vector<QPoint>& ink, QSize reach,
                                     const hv::roadpictures::PictureObstacles& obstacles,
                                     const std::vector<QRect>& taken);

// --- Road width ------------------------------------------------------------------------

// The lane count the lines are drawn for: the count's whole number within the
// engine's lane range, none for an empty count.
std::optional<int> LaneCountForLines(const std::optional<double>& count);
// Lane count times lane width, none when either is empty.
std::optional<double> RoadWidthOf(const std::optional<double>& count, const std::optional<double>& lane);

}  // namespace varizove
