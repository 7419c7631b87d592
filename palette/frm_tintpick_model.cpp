/*
 * Turns the window's design places, given in twips, into whole pixels with a separate scale for
 * each axis.
 */
#include "palette/frm_tintpick_model.h"

#include <cmath>

namespace hv::palette {

TintpickLayout LayOutTintpick(double twipsPerPixelX, double twipsPerPixelY) {
  const auto x = [&](double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelX)); };
  const auto y = [&](double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelY)); };
  // Position and size are rounded separately. At 15 twips per pixel box 1 starts at (90 + 435) /
  // 15 = 35 and is 420 / 15 = 28 pixels wide.
  const auto rect = [&](double left, double top, double width, double height) {
    return QRect(x(left), y(top), x(width), y(height));
  };
  TintpickLayout layout;
  layout.client = QSize(x(7575), y(1065));
  for (std::size_t i = 0; i < kPaletteSize; ++i) layout.boxes[i] = rect(90 + 435.0 * i, 90, 420, 330);
  layout.minLabel = QPoint(x(173), y(450));
  layout.maxLabel = QPoint(x(7140), y(450));
  layout.generate = rect(585, 600, 1545, 375);
  layout.bicolor = rect(2205, 600, 1545, 375);
  layout.load = rect(3810, 600, 1545, 375);
  layout.save = rect(5415, 600, 1545, 375);
  return layout;
}

}  // namespace hv::palette
