// Why a file another file names was not read, as the user reads it.
#pragma once

#include <QString>

#include "base/ordinary_file.h"
#include "base/status.h"

namespace hv {
class Project;
class StandardBatch;
}  // namespace hv

namespace mdlGlobal {

// The cause in the user's language, for "<message> "<file>": <cause>".
// `maxBytes` is the bound the file was opened with, told for TooLarge.
QString FileRefusalText(hv::FileRefusal refusal, std::uint64_t maxBytes);

// `message` "`file`": `cause`, the file shown as every message shows a name
// (control characters escaped; the status bar shortens it further where the
// sentence would not fit).
QString NamedFileText(const QString& message, const QString& file, const QString& cause);

// What a person reads for a calculation of `project` that failed with
// `status`: for a road table that cannot be read, the table, its file and
// why; for a luminaire's photometric file, its configuration and group, the
// file and why, as the project's check names it; else the engine's text.
QString CalculationFailureText(const hv::Project& project, const hv::Status& status);

// The same for a solution search of `batch` (the search as it ran) that
// failed with `status`: for a file that cannot be read, the road's table or
// the first luminaire whose photometry does not read, its file and why;
// else the engine's text.
QString SearchFailureText(const hv::StandardBatch& batch, const hv::Status& status);

}  // namespace mdlGlobal
