// The text a person reads for a failure: the engine's codes by their number,
// anything else by its description.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "base/status.h"

namespace mdlGlobal {

// A user-interface text by number.
using TextByNumber = std::function<QString(std::int32_t)>;

// For an engine number (0x8000xxxx whose low 16 bits are a code of the
// engine's table) the user-interface text 6000 + code where the text library
// holds one for that code, else the code's fixed English text ending
// "(Internal error)"; for any other number `description`, or
// "(Internal error)" when it is empty. `uiText` answers the user-interface
// texts; the form without it asks UILanguage (without one, the engine's
// English text of the code is shown).
QString EngineErrorText(std::uint32_t number, const QString& description, const TextByNumber& uiText);
QString EngineErrorText(std::uint32_t number, const QString& description);
// The same for a status: its code, with the description `description` (the
// status's own text when none is given).
QString EngineErrorText(const hv::Status& status, const QString& description = QString());

// Whether the user-interface library holds text 6000 + code for an engine code.
bool HasInterfaceText(std::uint32_t code);

}  // namespace mdlGlobal
