// The arrangement drawing of the viewer: which picture a standard gets, where
// its dimension texts go, and the lane lines and texts that every paint draws
// over the picture. The operations collect what they draw in an Overlay, so
// the decisions can be checked without a window.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls/viewer/standard_view_source.h"

class QFont;
class QPainter;

namespace hv::standardviewer {

// Designed inner size of the drawing surface, in pixels.
constexpr int kSurfaceWidth = 482;
constexpr int kSurfaceHeight = 283;

// One luminaire group whose values are printed.
struct GroupEntry {
  bool GroupShown = false;
  hvGroupPosition GroupPosition = hvLateral;
  bool GroupDoubled = false;
  std::int32_t DescriptionX = 0;  // centre of the luminaire names
  std::int32_t InclinationX = 0;  // centre of the inclination text
  std::int32_t PoleX = 0;
  std::int32_t OverhangX = 0;
  std::int32_t HeightX = 0;
  friend bool operator==(const GroupEntry&, const GroupEntry&) = default;
};

// Filled by SelectArrangementPicture, read by every paint. A refresh assigns
// only the fields its case names; the others keep their earlier values.
struct ArrangementLayout {
  bool HasHardShoulder = false;
  bool HasSecondCarriageway = false;
  bool DrivesOnLeft = false;
  bool ShowCentralReserve = false;
  bool ShowSpacing = false;
  bool ShowEmergency = false;
  std::int32_t RoadWidthX = 0;  // for BS3 the top edge of the road width text
  std::int32_t SpacingX = 0;
  std::int32_t CentralReserveX = 0;
  std::int32_t EmergencyX = 0;
  std::array<GroupEntry, 2> Group{};  // group 1, group 2
  friend bool operator==(const ArrangementLayout&, const ArrangementLayout&) = default;
};

// The fixed text positions of a group, by the side its poles stand on.
enum class PositionSet { L, R, L2, R2 };
void AssignPositionSet(GroupEntry& group, PositionSet set);

// The number of the picture for a case, 0 when there is none. luminance and
// emergency only matter for CEN 2004; driving only where the picture differs
// with it (BS2 and BS10 never look at it).
int ArrangementPictureNumber(hvStandardType type, hvArrangement arrangement, bool luminance,
                             bool emergency, hvDriving driving);

// What decides the layout of a standard and arrangement that have a picture.
struct ArrangementCase {
  hvStandardType type = hvUndefinedStandard;
  hvArrangement arrangement = hvUndefined;
  bool luminance = false;     // CEN 2004: luminance calculated
  bool emergency = false;     // CEN 2004 with luminance: an emergency lane
  bool drivesOnLeft = true;   // the left-driving picture: BS2, BS10 and one picture for both sides too
};

// The fields a refresh assigns before it reads the arrangement: the text
// switches, then the standard's own fields. False, with the switches alone
// assigned, for a standard without pictures.
bool LayOutStandard(hvStandardType type, ArrangementLayout& layout);

// The arrangement's fields, then the standard's further ones; every other
// field keeps its value. A shown group's GroupDoubled is left to be read
// from the standard at its position.
void LayOutArrangement(const ArrangementCase& c, ArrangementLayout& layout);

// Chooses the picture of the standard and fills the layout. Answers the
// picture's number, or 0 when the standard and arrangement have none (the
// layout then keeps every field but those set before the arrangement is read).
Result<int> SelectArrangementPicture(const StandardViewSource& standard, ArrangementLayout& layout);

struct DimensionText {
  QPointF topLeft;
  QString text;
  QColor colour;
  friend bool operator==(const DimensionText&, const DimensionText&) = default;
};

// What one paint draws over the picture: dotted white lane lines, then texts.
struct Overlay {
  std::vector<QLineF> lanes;
  std::vector<DimensionText> texts;
};

// Width of a text in pixels with the surface's font.
using TextWidth = std::function<double(const QString&)>;

// Clears the overlay, then adds the lane separation lines. On a refusal of
// the engine the lines added so far stay and the failure is answered.
Status DrawArrangementLanes(const StandardViewSource& standard, const ArrangementLayout& layout,
                            QSize surface, Overlay& overlay);

// Adds the dimension texts, stopping at the first refusal of the engine.
Status DrawDimensionTexts(const StandardViewSource& standard, const ArrangementLayout& layout,
                          QSize surface, const TextWidth& width, Overlay& overlay);

// A number with the user's decimal separator and the given count of
// decimals, without digit grouping ("0.000", "0.0", "0").
QString FormatNumber(double value, int decimals);

// Draws the overlay: lines dotted, texts transparent with their top-left
// corner at the position given.
void PaintOverlay(QPainter& painter, const Overlay& overlay, const QFont& font);

}  // namespace hv::standardviewer
