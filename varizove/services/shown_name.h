// A file name as the program's messages show it (hv::ShownName).
#pragma once

#include <QString>

#include "base/shown_name.h"

namespace mdlGlobal {

inline QString ShownFileName(const QString& file) {
  return file.size() <= static_cast<qsizetype>(hv::kShownNameChars) ? file
                                                                    : QString::fromStdString(hv::ShownName(file.toStdString()));
}

}  // namespace mdlGlobal
