// Small helpers the CAD link's source files share: object keys, colours,
// texts and points in the drawing's types.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/hvcompute.h"
#include "platform/cad/math3d.h"
#include "platform/cad/palette.h"
#include "varizove/services/entry_guard.h"

namespace varizove::detail {

// A prefix followed by the identifier in decimal: "GRID_12".
inline std::string Key(std::string_view prefix, std::int32_t id) {
  return std::string(prefix) + std::to_string(id);
}
inline std::string GroupKey(std::int32_t configurationId, std::int32_t groupId) {
  return Key("GRP_", configurationId) + "#" + std::to_string(groupId);
}

// The first palette index whose colour is the RGB colour, 0 when none is. A
// value beyond 24 bits is no RGB colour, so no palette colour equals it.
inline int CadPaletteIndex(std::int32_t color) {
  const auto ole = static_cast<std::uint32_t>(color);
  if (ole > 0xFFFFFFu) return 0;
  return hv::cad::Palette::IndexOf(hv::cad::RgbColor::FromOle(ole));
}

inline QString ToQString(const hv::Text& text) {
  return text ? QString::fromStdU16String(*text) : QString();
}

inline hv::cad::Vec3 At(float x, float y, float z) { return {x, y, z}; }
inline hv::cad::Vec3 At(const hv::Point3D& p) { return {p.x(), p.y(), p.z()}; }
// Point `row` of an n x 3 array of the engine (vertex, coordinate).
inline hv::cad::Vec3 At(const hv::FloatArray& a, std::int32_t row) {
  return {a.at(row, 0), a.at(row, 1), a.at(row, 2)};
}

// The value of an engine answer; a failure leaves the member as a StatusError.
using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

}  // namespace varizove::detail
