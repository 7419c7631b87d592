// Writing over a file that has become damaged: the storage layer refuses to
// write into a compound file whose insides it cannot read, so the user could
// never save under that name again. The user may instead have the damaged file
// moved aside (renamed, never deleted) and a new file written in its place.
#pragma once

#include <QString>

#include <functional>

#include "base/status.h"

namespace mdlGlobal {

// Whether a write was refused because the file already there is damaged (or
// is no compound file at all).
bool RefusedAsDamaged(const hv::Status& status);

// The free name beside `file` that a damaged file is moved to:
// "<file>.damaged", then "<file>.damaged2", "<file>.damaged3", ...
QString AsideName(const QString& file);

struct DamagedReplacement {
  hv::Status status;  // the write's, or the refusal kept on No
  QString keptAs;     // where the damaged file went; empty when it stayed
};

// After `refusal` of a write to the damaged `file`: one question, whether to
// replace it. No keeps the refusal. Yes moves the file aside and runs `write`
// again; when that fails too, the damaged file is put back under its name.
DamagedReplacement ReplaceDamaged(const QString& file, const hv::Status& refusal,
                                  const std::function<hv::Status()>& write);

// The message that says the new file was written and where the damaged one went.
QString KeptAsideText(const QString& file, const QString& keptAs);

}  // namespace mdlGlobal
