// A row of a window's parts that may stand one under the other: where the
// window is given too little width for them side by side (a small screen, a
// help window beside it), the window's fitting folds the row, so that only
// its height ever scrolls.
#pragma once

#include <QBoxLayout>

namespace hv::widgets {

inline constexpr char kFoldsToFit[] = "hvFoldsToFit";

inline void MayFold(QBoxLayout& row) { row.setProperty(kFoldsToFit, true); }

inline bool Folds(const QLayout& layout) { return layout.property(kFoldsToFit).toBool(); }

}  // namespace hv::widgets
