#include "controls/viewer/arrangement.h"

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

Result<int> SelectArrangementPicture(const StandardViewSource& standard, ArrangementLayout& layout) {
  layout.ShowCentralReserve = false;
  layout.ShowSpacing = true;
  layout.ShowEmergency = false;

  GroupEntry& g1 = layout.Group[0];
  GroupEntry& g2 = layout.Group[1];
  const hvStandardType type = standard.Type();
  switch (type) {
    case hvBS2Standard:
      layout.RoadWidthX = 195;
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = false;
      break;
    case hvBS3Standard:
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = false;
      layout.RoadWidthX = 232;
      break;
    case hvBS10Standard:
      layout.RoadWidthX = 225;
      g1.GroupShown = true;
      g2.GroupShown = false;
      layout.HasHardShoulder = true;
      layout.ShowEmergency = true;
      break;
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
      layout.RoadWidthX = 200;
      layout.HasHardShoulder = false;
      g2.GroupShown = false;
      g2.GroupDoubled = false;
      break;
    case hvCEN2004Standard:
      layout.HasHardShoulder = false;
      g2.GroupShown = false;
      g2.GroupDoubled = false;
      break;
    default:
      return 0;
  }

  const hvArrangement arrangement = standard.Arrangement();
  if (!CellOf(type, arrangement, false, false)) return 0;

  bool luminance = false;
  bool emergency = false;
  if (type == hvCEN2004Standard) {
    HV_ASSIGN(luminance, standard.Calculation(hvSTDLuminance));
    if (luminance) {
      HV_ASSIGN(emergency, standard.HasAEmergency());
    }
  }
  const Cell& cell = *CellOf(type, arrangement, luminance, emergency);
  // BS2 and BS10 always take the left-driving row and never ask for the side.
  bool left = true;
  if (type != hvBS2Standard && type != hvBS10Standard && cell.right != cell.left)
    left = standard.Driving() == hvLeftDriving;
  const int picture = left ? cell.left : cell.right;

  // The arrangement's fields.
  auto doubled = [&](GroupEntry& g) -> Status {
    HV_ASSIGN(g.GroupDoubled, standard.Doubled(g.GroupPosition));
    return {};
  };
  auto reserve = [&](bool onLeft) {
    layout.ShowCentralReserve = true;
    layout.CentralReserveX = onLeft ? 407 : 34;
    layout.HasSecondCarriageway = true;
    layout.DrivesOnLeft = onLeft;
  };
  switch (arrangement) {
    case hvSingleSidedLeft:
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral:
      ShowGroup(g1, hvLateral, PositionSet::L);
      HV_TRY(doubled(g1));
      g2.GroupShown = false;
      layout.SpacingX = 385;
      layout.HasSecondCarriageway = false;
      break;
    case hvSingleSidedRight:
    case hvStaggeredRightWithoutCentral:
      ShowGroup(g1, hvLateral, PositionSet::R);
      HV_TRY(doubled(g1));
      g2.GroupShown = false;
      layout.SpacingX = 60;
      layout.HasSecondCarriageway = false;
      break;
    case hvTwin:
      ShowGroup(g1, hvCentral, left ? PositionSet::R : PositionSet::L);
      HV_TRY(doubled(g1));
      g2.GroupShown = false;
      layout.SpacingX = left ? 60 : 385;
      reserve(left);
      break;
    case hvTwinAndOpposite:
      ShowGroup(g1, hvLateral, left ? PositionSet::L : PositionSet::R);
      HV_TRY(doubled(g1));
      ShowGroup(g2, hvCentral, left ? PositionSet::R2 : PositionSet::L2);
      HV_TRY(doubled(g2));
      layout.SpacingX = left ? 60 : 385;
      reserve(left);
      break;
    case hvOppositeWithCentral:
      ShowGroup(g1, hvLateral, left ? PositionSet::L : PositionSet::R);
      HV_TRY(doubled(g1));
      g2.GroupShown = false;
      layout.SpacingX = left ? 385 : 60;
      reserve(left);
      break;
    case hvFreeWithoutCentral:
      g1.GroupShown = false;
      g1.GroupDoubled = false;
      g2.GroupShown = false;
      layout.SpacingX = 385;
      layout.ShowSpacing = false;
      layout.HasSecondCarriageway = false;
      break;
    case hvFreeWithCentral:
      g1.GroupShown = false;
      g1.GroupDoubled = false;
      g2.GroupShown = false;
      layout.SpacingX = left ? 60 : 385;
      layout.ShowSpacing = false;
      reserve(left);
      break;
    default:
      break;  // no picture: stopped above
  }

  // The standard's further fields.
  if (type == hvBS10Standard) {
    layout.EmergencyX = 128;
    layout.DrivesOnLeft = true;
  } else if (type == hvCEN2004Standard) {
    if (!luminance) {
      switch (arrangement) {
        case hvSingleSidedLeft: layout.RoadWidthX = 240; break;
        case hvSingleSidedRight: layout.RoadWidthX = 220; break;
        case hvFreeWithoutCentral: layout.RoadWidthX = 225; break;
        default: layout.RoadWidthX = 230; break;
      }
      layout.HasHardShoulder = false;
      layout.ShowEmergency = false;
    } else if (!emergency) {
      layout.RoadWidthX = 200;
      layout.HasHardShoulder = false;
      layout.ShowEmergency = false;
    } else {
      layout.HasHardShoulder = true;
      layout.ShowEmergency = true;
      layout.DrivesOnLeft = left;
      if (!left) {
        switch (arrangement) {
          case hvSingleSidedLeft:
          case hvFreeWithoutCentral: layout.RoadWidthX = 185; break;
          case hvSingleSidedRight:
          case hvStaggeredRightWithoutCentral: layout.RoadWidthX = 165; break;
          case hvStaggeredLeftWithoutCentral: layout.RoadWidthX = 170; break;
          default: layout.RoadWidthX = 175; break;
        }
        switch (arrangement) {
          case hvSingleSidedLeft:
          case hvFreeWithoutCentral: layout.EmergencyX = 350; break;
          case hvOppositeWithoutCentral:
          case hvStaggeredLeftWithoutCentral: layout.EmergencyX = 325; break;
          default: layout.EmergencyX = 330; break;
        }
      } else {
        switch (arrangement) {
          case hvSingleSidedLeft:
          case hvFreeWithoutCentral: layout.RoadWidthX = 240; break;
          case hvSingleSidedRight: layout.RoadWidthX = 220; break;
          case hvOppositeWithoutCentral:
          case hvStaggeredLeftWithoutCentral:
          case hvStaggeredRightWithoutCentral: layout.RoadWidthX = 230; break;
          default: layout.RoadWidthX = 225; break;
        }
        layout.EmergencyX =
            (arrangement == hvSingleSidedRight || arrangement == hvFreeWithoutCentral) ? 105 : 125;
      }
    }
  }
  return picture;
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
    centred(group.DescriptionX, namesY, TextOf(first.Description));
    if (group.GroupDoubled) {
      HV_ASSIGN(const FixtureView second, standard.Fixture(p, hvSecond));
      centred(group.DescriptionX, namesY + 13, TextOf(second.Description));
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
