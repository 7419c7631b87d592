// Twips (1/1440 inch), the unit of the suite's layouts and report positions,
// and screen pixels: plain arithmetic given the logical DPI (96 DPI gives 15
// twips per pixel). The screen's own DPI is read by ScreenTwipsPerPixel in
// desktop.h. Standard C++ only.
#pragma once

namespace hv::display {

inline constexpr double kTwipsPerInch = 1440.0;

// `dpi` must be positive.
constexpr double TwipsPerPixel(double dpi) { return kTwipsPerInch / dpi; }
constexpr double PixelsFromTwips(double twips, double dpi) { return twips * dpi / kTwipsPerInch; }
constexpr double TwipsFromPixels(double pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

}  // namespace hv::display
