/*
 * Carries what a contouring has generated into a diagram that draws it. The shading picture is
 * replaced whole, while levels, ranges and regions are each cleared and added again item by item,
 * so copying twice does not pile entries up. The functions share no state and do not depend on one
 * another's order, but they read what the contouring holds at the time of the call, so its levels
 * and curves must be generated before.
 */
#include "varizove/results/iso_view_copy.h"

#include <QImage>

#include "controls/photometric/engine_array.h"
#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "controls/photometric/picture.h"
#include "engine/project/clipping.h"
#include "engine/project/contouring.h"
#include "engine/project/curves.h"
#include "engine/project/levels.h"
#include "engine/project/ranges.h"
#include "engine/project/shading.h"

namespace varizove {

hv::Status CopyIsoShading(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view) {
  const std::shared_ptr<const hv::RgbImage> shading = contouring.Shading();
  if (!shading) return view.PutRefShading(nullptr);
  // This QImage only borrows the bytes of the shading. The row length is passed because the rows
  // are packed, while QImage otherwise expects rows padded to 4 bytes: at width 5 a row is 15
  // bytes, not 16. The deep copy below lets the picture outlive the shading.
  const QImage rows(shading->rgb.data(), shading->width, shading->height, 3 * shading->width, QImage::Format_RGB888);
  return view.PutRefShading(hv::photometric::Picture::FromImage(rows.copy()));
}

hv::Status CopyIsoLevels(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view) {
  view.Levels()->RemoveAll();
  const std::shared_ptr<hv::Levels> levels = contouring.Levels();
  for (std::int32_t i = 0; i < levels->Count(); ++i) {
    HV_ASSIGN(const std::shared_ptr<hv::Level> level, levels->Item(i));
    HV_ASSIGN(const std::shared_ptr<hv::photometric::IsoLevel> shown, view.Levels()->Add(level->Value()));
    for (const std::shared_ptr<hv::Curve>& curve : level->Curves()->NewEnum_()) {
      HV_ASSIGN(const std::shared_ptr<hv::photometric::IsoCurve> drawn, shown->Curves()->Add());
      HV_ASSIGN(const hv::FloatArray points, curve->Points());
      HV_TRY(drawn->Points(hv::photometric::FromEngineArray(points)));
    }
  }
  return {};
}

hv::Status CopyIsoRanges(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view) {
  view.Ranges()->RemoveAll();
  const std::shared_ptr<hv::Ranges> ranges = contouring.Ranges();
  for (std::int32_t i = 0; i < ranges->Count(); ++i) {
    HV_ASSIGN(const std::shared_ptr<hv::Range> range, ranges->Item(i));
    // The added range itself is not needed, so only its status is looked at.
    HV_TRY(view.Ranges()->Add(range->Min(), range->Max(), range->Color()).status());
  }
  return {};
}

hv::Status CopyIsoRegions(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view) {
  view.Regions()->RemoveAll();
  for (const std::shared_ptr<hv::ClippingRegion>& region : contouring.ClippingRegions()->NewEnum_()) {
    HV_ASSIGN(const std::shared_ptr<hv::photometric::IsoRegion> shown, view.Regions()->Add());
    HV_ASSIGN(const hv::FloatArray points, region->Points());
    HV_TRY(shown->Points(hv::photometric::FromEngineArray(points)));
  }
  return {};
}

}  // namespace varizove
