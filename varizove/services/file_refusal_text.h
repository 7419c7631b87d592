// Why a file another file names was not read, as the user reads it.
#pragma once

#include <QString>

#include "base/ordinary_file.h"

namespace mdlGlobal {

// The cause in the user's language, for "<message> "<file>": <cause>".
// `maxBytes` is the bound the file was opened with, told for TooLarge.
QString FileRefusalText(hv::FileRefusal refusal, std::uint64_t maxBytes);

// `message` "`file`": `cause`, the file shown as every message shows a name.
QString NamedFileText(const QString& message, const QString& file, const QString& cause);

}  // namespace mdlGlobal
