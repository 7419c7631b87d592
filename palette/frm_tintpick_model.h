// Where frmTintpick's controls go, worked out from their places in twips and
// the screen's twips per pixel. No widget; tests call it directly.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

#include "palette/palette_file.h"

namespace hv::palette {

struct TintpickLayout {
  QSize client;
  std::array<QRect, kPaletteSize> boxes;  // pctColor(0) to pctColor(16)
  QPoint minLabel;                        // top left of "Min"; the label takes its text's size
  QPoint maxLabel;                        // top left of "Max"
  QRect generate;                         // "Generate A"
  QRect bicolor;                          // "Generate B"
  QRect load;                             // "Load Palette"
  QRect save;                             // "Save As ..."
};

// Pixels rounded to the nearest; both arguments positive.
TintpickLayout LayOutTintpick(double twipsPerPixelX, double twipsPerPixelY);

}  // namespace hv::palette
