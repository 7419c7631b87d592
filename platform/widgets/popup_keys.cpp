/*
 * Holds the process's one popup place, empty until first set.
 */
#include "platform/widgets/popup_keys.h"

namespace hv::widgets {

std::optional<QPoint>& KeyboardPopupAt::Slot() {
  static std::optional<QPoint> at;
  return at;
}

}  // namespace hv::widgets
