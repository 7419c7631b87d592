/*
 * Unpacks a layout's 32-bit colour value into a QColor.
 */
#include "platform/report/report_types.h"

namespace hv::report {

QColor ColorFromBgr(std::uint32_t value) {
  // Tested first: its top byte is set, so the next test would turn it black.
  if (value == kButtonShadow) return QColor(128, 128, 128);
  if (value & 0xFF000000u) return QColor(Qt::black);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace hv::report
