// Where the assistant's fields stand on the road picture: from the standard
// type, the pressed arrangement button, the driving side, the doubled
// buttons, the hard-shoulder box and the luminance option, the picture to
// show, which field groups are shown and where, the tab places given in the
// order they are given, the lane field's caption and the three sketch flags.
// A pure function; ApplyPlacement writes its record into the field model.
#pragma once

#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "varizove/standard/standard_fields.h"

namespace varizove::standard {

struct PlaceInputs {
  int type = 0;
  int button = -1;
  bool leftHand = true;  // optDriving(0) pressed
  std::array<bool, 2> doubled{false, false};
  bool hardShoulder = false;  // chkHS ticked
  bool luminance = true;
};

// The two mirrored side sets of a field column's luminaire and mounting groups.
enum class SideSet { L, R };

// Each member left empty leaves that part of the form as it was.
struct Placement {
  bool applies = false;  // false for a type outside 1 to 7: nothing changes
  std::optional<int> picture;
  std::optional<bool> hardShoulderBoxVisible;  // chkHS
  std::optional<bool> spacingVisible;
  std::array<std::optional<bool>, 2> mountingVisible;
  std::array<std::optional<bool>, 2> doubledVisible;
  std::array<std::optional<bool>, 2> columnVisible;  // ShowFixtureColumn with the doubled state
  std::array<std::optional<SideSet>, 2> columnSet;
  std::optional<QPoint> spacingAt;  // the spacing field's top-left
  // Where a column that takes a side set has its setback or height field
  // away from the set's place and the designed row: the field's top-left.
  std::array<std::optional<QPoint>, 2> setbackAt, heightAt;
  std::optional<bool> centralVisible;
  std::optional<int> centralX;
  std::optional<bool> laneCountVisible;
  std::optional<int> laneRowX;
  std::optional<bool> hardShoulderVisible;
  std::optional<int> hardShoulderX;
  std::optional<int> hardShoulderLabelX;
  std::optional<int> laneCaption;  // UI text of lblLane: 1514 "Lane width" or 1515 "Road width"
  std::vector<std::pair<QString, int>> tabs;  // control name and place, in the order given
  std::optional<bool> secondCarriageway, leftHandTraffic, hardShoulderFlag;
};

// The places of a side set: luminaire column, setback, overhang, mounting
// height, inclination.
struct SideSetPlaces {
  int luminaire, setback, overhang, height, inclination;
};
SideSetPlaces PlacesOf(SideSet set);

Placement PlaceFields(const PlaceInputs& in);

// The sketch flags the placement writes.
struct SketchFlags {
  bool secondCarriageway = false;
  bool leftHandTraffic = false;
  bool hardShoulder = false;
};

// Writes the record into the fields and the flags; the form itself applies
// the picture, the caption, the hard-shoulder box and the doubled buttons.
void ApplyPlacement(const Placement& placement, const PlaceInputs& in, StandardFields& fields,
                    SketchFlags& flags);

}  // namespace varizove::standard
