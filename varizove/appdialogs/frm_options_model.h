// What the options dialog decides, without its widgets: the folders of
// "same for all", the check of a new templates file, and the engine's mirror
// of the settings.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "varizove/services/app_settings.h"

namespace mdlGlobal {

// With SameForAll, the first format's folder (MAT) becomes that of every
// photometric format; the road reflection tables keep theirs.
void ApplySameForAll(AppSettings& values);

// Why the templates file cannot be taken: none when it reads as templates.
std::optional<QString> TemplatesFileProblem(const QString& file);

// The engine's precisions 0 to 10 now.
std::array<std::int32_t, kDecimalPlaces> EnginePrecisions();
// The matrix folders and the precisions into the engine's settings object
// (a value it refuses is left as it was).
void MirrorIntoEngine(const AppSettings& values, const std::array<std::int32_t, kDecimalPlaces>& places);

}  // namespace mdlGlobal
