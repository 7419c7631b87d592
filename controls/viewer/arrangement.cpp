#include "controls/viewer/arrangement.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>

namespace hv::standardviewer {
namespace {

// Columns of the picture table.
enum Column { kBS2, kBS3, kBS10, kCIE, kCEN2004Plain, kCEN2004Luminance, kCEN2004Emergency, kColumns };

// A cell: the picture for traffic keeping right and for traffic keeping left
// (the same number when the picture does not depend on it); 0 for none.
struct Cell {
  int right = 0;
  int left = 0;
};

constexpr Cell One(int n) { return {n, n}; }
constexpr Cell Two(int right, int left) { return {right, left}; }
constexpr Cell None() { return {0, 0}; }

// Rows: arrangements 0 to 11.
constexpr std::array<std::array<Cell, kColumns>, 12> kPictures = {{
    {One(117), None(), None(), One(117), One(127), One(117), Two(129, 128)},
    {One(109), One(124), None(), One(109), One(124), One(109), Two(125, 126)},
    {One(108), One(123), None(), One(108), One(123), One(108), Two(131, 130)},
    {One(110), None(), One(112), Two(111, 110), Two(141, 140), Two(111, 110), Two(142, 112)},
    {One(103), One(134), None(), One(103), One(134), One(103), Two(136, 135)},
    {One(101), One(121), None(), One(101), One(121), One(101), Two(133, 132)},
    {None(), None(), None(), Two(106, 107), Two(152, 150), Two(106, 107), Two(153, 151)},
    {None(), None(), One(118), Two(116, 119), Two(144, 143), Two(116, 119), Two(145, 118)},
    {None(), None(), None(), None(), None(), None(), None()},
    {None(), None(), None(), None(), None(), None(), None()},
    {None(), None(), None(), One(114), One(137), One(114), Two(139, 138)},
    {None(), None(), None(), Two(113, 115), Two(156, 154), Two(113, 115), Two(157, 155)},
}};

// The column of a standard; for CEN 2004 the plain column stands for all three
// when only the presence of a picture matters (they are empty on the same rows).
int ColumnOf(hvStandardType type, bool luminance, bool emergency) {
  switch (type) {
    case hvBS2Standard: return kBS2;
    case hvBS3Standard: return kBS3;
    case hvBS10Standard: return kBS10;
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard: return kCIE;
    case hvCEN2004Standard:
      if (!luminance) return kCEN2004Plain;
      return emergency ? kCEN2004Emergency : kCEN2004Luminance;
    default: return -1;
  }
}

const Cell* CellOf(hvStandardType type, hvArrangement arrangement, bool luminance, bool emergency) {
  const int column = ColumnOf(type, luminance, emergency);
  if (column < 0 || arrangement < 0 || arrangement >= static_cast<int>(kPictures.size())) return nullptr;
  const Cell& cell = kPictures[static_cast<std::size_t>(arrangement)][static_cast<std::size_t>(column)];
  return cell.right == 0 ? nullptr : &cell;
}

struct SetPositions {
  std::int32_t description, pole, overhang, height, inclination;
};

constexpr SetPositions kSets[] = {
    {160, 68, 162, 10, 182},   // L
    {320, 376, 278, 430, 305}, // R
    {160, 68, 182, 10, 182},   // L2
    {320, 376, 258, 430, 288}, // R2
};

void ShowGroup(GroupEntry& group, hvGroupPosition position, PositionSet set) {
  group.GroupShown = true;
  group.GroupPosition = position;
  AssignPositionSet(group, set);
}

QString TextOf(const Text& text) {
  if (!text) return QString();
  return QString::fromUtf16(text->data(), static_cast<qsizetype>(text->size()));
}

}  // namespace

void AssignPositionSet(GroupEntry& group, PositionSet set) {
  const SetPositions& p = kSets[static_cast<int>(set)];
  group.DescriptionX = p.description;
  group.PoleX = p.pole;
  group.OverhangX = p.overhang;
  group.HeightX = p.height;
  group.InclinationX = p.inclination;
}

int ArrangementPictureNumber(hvStandardType type, hvArrangement arrangement, bool luminance,
                             bool emergency, hvDriving driving) {
  const Cell* cell = CellOf(type, arrangement, luminance, emergency);
  if (!cell) return 0;
  if (type == hvBS2Standard || type == hvBS10Standard) return cell->left;
  return driving == hvLeftDriving ? cell->left : cell->right;
}

bool LayOutStandard(hvStandardType type, ArrangementLayout& layout) {
  layout.ShowCentralReserve = false;
  layout.ShowSpacing = true;
  layout.ShowEmergency = false;
  GroupEntry& g1 = layout.Group[0];
  GroupEntry& g2 = layout.Group[1];
  switch (type) {
    case hvBS2Standard:
      layout.RoadWidthX = 195;
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = false;
      return true;
    case hvBS3Standard:
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = false;
      layout.RoadWidthX = 232;
      return true;
    case hvBS10Standard:
      layout.RoadWidthX = 225;
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = true;
      layout.ShowEmergency = true;
      return true;
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
      layout.RoadWidthX = 200;
      layout.HasHardShoulder = false;
      g2.GroupShown = false;
      g2.GroupDoubled = false;
      return true;
    case hvCEN2004Standard:
      layout.HasHardShoulder = false;
      g2.GroupShown = false;
      g2.GroupDoubled = false;
      return true;
    default:
      return false;
  }
}

namespace {

// The arrangement's fields: the groups shown, their positions and text
// positions, the spacing and the central reserve.
void LayOutArrangementFields(hvArrangement arrangement, bool left, ArrangementLayout& layout) {
  GroupEntry& g1 = layout.Group[0];
  GroupEntry& g2 = layout.Group[1];
  auto reserve = [&] {
    layout.ShowCentralReserve = true;
    layout.CentralReserveX = left ? 407 : 34;
    layout.HasSecondCarriageway = true;
    layout.DrivesOnLeft = left;
  };
  auto noGroups = [&] {
    g1.GroupShown = false;
    g1.GroupDoubled = false;
    g2.GroupShown = false;
    layout.ShowSpacing = false;
  };
  switch (arrangement) {
    case hvSingleSidedLeft:
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral:
    case hvSingleSidedRight:
    case hvStaggeredRightWithoutCentral: {
      const bool rightSide = arrangement == hvSingleSidedRight || arrangement == hvStaggeredRightWithoutCentral;
      ShowGroup(g1, hvLateral, rightSide ? PositionSet::R : PositionSet::L);
      g2.GroupShown = false;
      layout.SpacingX = rightSide ? 60 : 385;
      layout.HasSecondCarriageway = false;
      break;
    }
    case hvTwin:
      ShowGroup(g1, hvCentral, left ? PositionSet::R : PositionSet::L);
      g2.GroupShown = false;
      layout.SpacingX = left ? 60 : 385;
      reserve();
      break;
    case hvTwinAndOpposite:
      ShowGroup(g1, hvLateral, left ? PositionSet::L : PositionSet::R);
      ShowGroup(g2, hvCentral, left ? PositionSet::R2 : PositionSet::L2);
      layout.SpacingX = left ? 60 : 385;
      reserve();
      break;
    case hvOppositeWithCentral:
      ShowGroup(g1, hvLateral, left ? PositionSet::L : PositionSet::R);
      g2.GroupShown = false;
      layout.SpacingX = left ? 385 : 60;
      reserve();
      break;
    case hvFreeWithoutCentral:
      noGroups();
      layout.SpacingX = 385;
      layout.HasSecondCarriageway = false;
      break;
    case hvFreeWithCentral:
      noGroups();
      layout.SpacingX = left ? 60 : 385;
      reserve();
      break;
    default:
      break;  // no picture
  }
}

// The CEN 2004 road width and emergency lane texts of a road with an
// emergency lane.
void LayOutEmergencyLane(hvArrangement arrangement, bool left, ArrangementLayout& layout) {
  layout.HasHardShoulder = true;
  layout.ShowEmergency = true;
  layout.DrivesOnLeft = left;
  const auto a = arrangement;
  if (left) {
    if (a == hvSingleSidedLeft || a == hvFreeWithoutCentral) layout.RoadWidthX = 240;
    else if (a == hvSingleSidedRight) layout.RoadWidthX = 220;
    else if (a == hvOppositeWithoutCentral || a == hvStaggeredLeftWithoutCentral ||
             a == hvStaggeredRightWithoutCentral)
      layout.RoadWidthX = 230;
    else layout.RoadWidthX = 225;
    layout.EmergencyX = (a == hvSingleSidedRight || a == hvFreeWithoutCentral) ? 105 : 125;
    return;
  }
  if (a == hvSingleSidedLeft || a == hvFreeWithoutCentral) layout.RoadWidthX = 185;
  else if (a == hvSingleSidedRight || a == hvStaggeredRightWithoutCentral) layout.RoadWidthX = 165;
  else if (a == hvStaggeredLeftWithoutCentral) layout.RoadWidthX = 170;
  else layout.RoadWidthX = 175;
  if (a == hvSingleSidedLeft || a == hvFreeWithoutCentral) layout.EmergencyX = 350;
  else if (a == hvOppositeWithoutCentral || a == hvStaggeredLeftWithoutCentral) layout.EmergencyX = 325;
  else layout.EmergencyX = 330;
}

// The standard's further fields, after the arrangement's.
void LayOutStandardFields(const ArrangementCase& c, ArrangementLayout& layout) {
  if (c.type == hvBS10Standard) {
    layout.EmergencyX = 128;
    layout.DrivesOnLeft = true;
    return;
  }
  if (c.type != hvCEN2004Standard) return;
  if (c.luminance && c.emergency) {
    LayOutEmergencyLane(c.arrangement, c.drivesOnLeft, layout);
    return;
  }
  if (c.luminance) layout.RoadWidthX = 200;
  else if (c.arrangement == hvSingleSidedLeft) layout.RoadWidthX = 240;
  else if (c.arrangement == hvSingleSidedRight) layout.RoadWidthX = 220;
  else if (c.arrangement == hvFreeWithoutCentral) layout.RoadWidthX = 225;
  else layout.RoadWidthX = 230;
  layout.HasHardShoulder = false;
  layout.ShowEmergency = false;
}

}  // namespace

void LayOutArrangement(const ArrangementCase& c, ArrangementLayout& layout) {
  LayOutArrangementFields(c.arrangement, c.drivesOnLeft, layout);
  LayOutStandardFields(c, layout);
}

Result<int> SelectArrangementPicture(const StandardViewSource& standard, ArrangementLayout& layout) {
  ArrangementCase c;
  c.type = standard.Type();
  if (!LayOutStandard(c.type, layout)) return 0;
  c.arrangement = standard.Arrangement();
  if (!CellOf(c.type, c.arrangement, false, false)) return 0;
  if (c.type == hvCEN2004Standard) {
    HV_ASSIGN(c.luminance, standard.Calculation(hvSTDLuminance));
    if (c.luminance) {
      HV_ASSIGN(c.emergency, standard.HasAEmergency());
    }
  }
  const Cell& cell = *CellOf(c.type, c.arrangement, c.luminance, c.emergency);
  // BS2 and BS10 always take the left-driving row and never ask for the side.
  if (c.type != hvBS2Standard && c.type != hvBS10Standard && cell.right != cell.left)
    c.drivesOnLeft = standard.Driving() == hvLeftDriving;
  LayOutArrangement(c, layout);
  for (GroupEntry& g : layout.Group)
    if (g.GroupShown) {
      HV_ASSIGN(g.GroupDoubled, standard.Doubled(g.GroupPosition));
    }
  return c.drivesOnLeft ? cell.left : cell.right;
}

Status DrawArrangementLanes(const StandardViewSource& standard, const ArrangementLayout& layout,
                            QSize surface, Overlay& overlay) {
  overlay.lanes.clear();
  overlay.texts.clear();

  const hvStandardType type = standard.Type();
  if (type == hvBS3Standard) return {};
  if (type == hvCEN2004Standard) {
    HV_ASSIGN(const bool luminance, standard.Calculation(hvSTDLuminance));
    if (!luminance) return {};
  }
  const double w = layout.HasHardShoulder ? 204.0 : 254.0;
  HV_ASSIGN(const std::int32_t n, standard.CountLanes());

  const double sw = surface.width();
  const double sh = surface.height();
  const QPointF vanishing(sw / 2 - 2, sh / 2 + 13);
  const double nearY = sh * 8 / 10 + 15;
  auto carriageway = [&](double x0) {
    for (std::int32_t i = 1; i < n; ++i)
      overlay.lanes.emplace_back(vanishing, QPointF(i * w / n + x0, nearY));
  };
  carriageway(layout.HasHardShoulder && layout.DrivesOnLeft ? 164.0 : 114.0);
  if (layout.HasSecondCarriageway) carriageway(layout.DrivesOnLeft ? 390.0 : -163.0);
  return {};
}

Status DrawDimensionTexts(const StandardViewSource& standard, const ArrangementLayout& layout,
                          QSize surface, const TextWidth& width, Overlay& overlay) {
  const int sw = surface.width();
  const int sh = surface.height();
  const QColor white(255, 255, 255);
  auto print = [&](double x, double y, const QString& text, const QColor& colour = QColor(0, 0, 0)) {
    overlay.texts.push_back({QPointF(x, y), text, colour});
  };
  auto centred = [&](double centre, double y, const QString& text) {
    print(centre - width(text) / 2, y, text);
  };
  // A luminaire's name is centred over its pole where the picture has room,
  // else moved or shortened to stay whole on the picture.
  auto name = [&](double centre, double y, QString text) {
    constexpr double kMargin = 4;
    const double room = sw - 2 * kMargin;
    if (width(text) > room) {
      const QString ellipsis(QChar(0x2026));
      while (!text.isEmpty() && width(text + ellipsis) > room) text.chop(1);
      text += ellipsis;
    }
    const double w = width(text);
    print(std::clamp(centre - w / 2, kMargin, sw - kMargin - w), y, text);
  };

  // 1. The road.
  const hvStandardType type = standard.Type();
  if (type == hvBS3Standard) {
    print(sw / 2 - 10, layout.RoadWidthX, FormatNumber(standard.RoadWidth(), 3));
  } else {
    bool luminance = true;
    if (type == hvCENStandard || type == hvCIE140Standard || type == hvCEN2004Standard) {
      HV_ASSIGN(luminance, standard.Calculation(hvSTDLuminance));
    }
    if (luminance) {
      HV_ASSIGN(const RoadSurfaceView surfaceView, standard.RoadSurface());
      print(sw / 2 - 30, sh - 75,
            TextOf(surfaceView.Number) + QStringLiteral(" ( ") + FormatNumber(surfaceView.Qo, 2) +
                QStringLiteral(")"),
            white);
    }
    if (type == hvCEN2004Standard && !luminance) {
      print(layout.RoadWidthX, sh - 32, FormatNumber(standard.RoadWidth(), 3));
    } else {
      HV_ASSIGN(const std::int32_t lanes, standard.CountLanes());
      HV_ASSIGN(const float laneWidth, standard.LaneWidth());
      print(layout.RoadWidthX, sh - 32,
            FormatNumber(lanes, 0) + QStringLiteral(" x ") + FormatNumber(laneWidth, 3) +
                QStringLiteral(" = ") + FormatNumber(standard.RoadWidth(), 3));
    }
  }

  // 2 to 4. Spacing, central reserve, emergency lane.
  if (layout.ShowSpacing) print(layout.SpacingX, sh - 85, FormatNumber(standard.Spacing(), 3));
  if (layout.ShowCentralReserve) {
    HV_ASSIGN(const float reserve, standard.CentralReserve());
    print(layout.CentralReserveX, sh - 32, FormatNumber(reserve, 3));
  }
  if (layout.ShowEmergency) {
    HV_ASSIGN(const float emergency, standard.Emergency());
    print(layout.EmergencyX, sh - 32, FormatNumber(emergency, 3));
  }

  // 5. The luminaire groups.
  for (std::size_t g = 0; g < layout.Group.size(); ++g) {
    const GroupEntry& group = layout.Group[g];
    if (!group.GroupShown) continue;
    const hvGroupPosition p = group.GroupPosition;
    HV_ASSIGN(const float height, standard.Height(p));
    print(group.HeightX, sh - 132, FormatNumber(height, 3));
    HV_ASSIGN(const float overhang, standard.Overhang(p));
    print(group.OverhangX, sh - 125, FormatNumber(overhang, 3));
    HV_ASSIGN(const float pole, standard.Pole(p));
    print(group.PoleX, sh - 125, FormatNumber(pole, 3));
    HV_ASSIGN(const FixtureView first, standard.Fixture(p, hvFirst));
    centred(group.InclinationX, sh - 230, FormatNumber(first.Inclination, 1) + QChar(0x00B0));
    const int namesY = g == 0 ? sh - 258 : sh - 283;
    name(group.DescriptionX, namesY, TextOf(first.Description));
    if (group.GroupDoubled) {
      HV_ASSIGN(const FixtureView second, standard.Fixture(p, hvSecond));
      name(group.DescriptionX, namesY + 13, TextOf(second.Description));
    }
  }
  return {};
}

QString FormatNumber(double value, int decimals) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', decimals);
}

void PaintOverlay(QPainter& painter, const Overlay& overlay, const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen lane(QColor(255, 255, 255));
  lane.setStyle(Qt::DotLine);
  lane.setCosmetic(true);
  painter.setPen(lane);
  for (const QLineF& line : overlay.lanes) painter.drawLine(line);

  painter.setFont(font);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QFontMetricsF metrics(font, painter.device());
  for (const DimensionText& t : overlay.texts) {
    painter.setPen(t.colour);
    painter.drawText(QPointF(t.topLeft.x(), t.topLeft.y() + metrics.ascent()), t.text);
  }
  painter.restore();
}

}  // namespace hv::standardviewer
