// A file name as the program's messages show it (hv::ShownName).
#pragma once

#include <QString>

#include "base/shown_name.h"

namespace mdlGlobal {

// Cut to `most` characters and with its control characters escaped.
inline QString ShownFileName(const QString& file, std::size_t most = hv::kShownNameChars) {
  return QString::fromStdString(hv::ShownName(file.toStdString(), most));
}

}  // namespace mdlGlobal
