// The design window's decisions, without a widget.
#include "varizove/cadview/frm_design_model.h"

#include <QStringList>

#include <cmath>

#include "varizove/services/procedures.h"

namespace varizove {

// FixedText is asked for "0.000" per coordinate; the parts are joined afterwards, so the " ; "
// stays apart from any decimal separator.
QString CursorText(const hv::cad::Vec3& world) {
  const QString pattern = QStringLiteral("0.000");
  return QStringList{mdlGlobal::FixedText(world.x, pattern), mdlGlobal::FixedText(world.y, pattern),
                     mdlGlobal::FixedText(world.z, pattern)}
      .join(QStringLiteral(" ; "));
}

// Four points give three open segments, 0-1, 1-2 and 2-3; the last point is not joined back to the
// first.
std::vector<hv::cad::Segment3> RubberBandSegments(const std::vector<hv::cad::Vec3>& points) {
  std::vector<hv::cad::Segment3> segments;
  if (points.size() < 3) return segments;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) segments.push_back({points[i], points[i + 1]});
  return segments;
}

QString ActivationNode(std::int32_t applicationMode, bool standardProject) {
  return applicationMode == 1 && standardProject ? QStringLiteral("STD") : QStringLiteral("PRJ");
}

std::optional<int> HelpContextOfMode(std::int32_t applicationMode) {
  if (applicationMode == 1) return 16000;
  if (applicationMode == 4) return 16500;
  return std::nullopt;
}

// At 15 twips per pixel 66.67 becomes 67. The 1e-9 stops a quotient a rounding error above a whole
// number from gaining a pixel. twipsPerPixel must be above 0.
int LeastFormPixels(double twipsPerPixel) {
  constexpr double kLeastTwips = 1000;
  return static_cast<int>(std::ceil(kLeastTwips / twipsPerPixel - 1e-9));
}

}  // namespace varizove
