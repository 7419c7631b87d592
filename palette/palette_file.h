// Palette files ("*.lrf"): the 17 colours of the result views' value ranges,
// read by the main program and written and read by Tintpick. The file is the
// 17 values and nothing else: 4 bytes each, little-endian, in index order
// (red, green, blue, 0 in file order), 68 bytes in all. Plain C++.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/status.h"

namespace hv::palette {

// A colour as the suite stores it: red + 256 x green + 65536 x blue, top byte 0.
using Colour = std::uint32_t;

inline constexpr std::size_t kPaletteSize = 17;
inline constexpr std::size_t kPaletteFileSize = 4 * kPaletteSize;

// Index 0 is the "Min" colour, index 16 the "Max" colour.
using Palette = std::array<Colour, kPaletteSize>;

// The 17 values as the file's first 68 bytes hold them, top bytes included
// (nothing is checked: whether a value is a colour is the caller's question).
// None when the file cannot be opened or holds fewer than 68 bytes; bytes
// after the 68th are ignored. `why`, when given, receives the cause of a
// failure as a person reads it ("it holds 40 bytes; a palette holds 68").
std::optional<Palette> ReadPalette(const std::filesystem::path& path, std::string* why = nullptr);
// A palette of colours only: none also when a value has a top byte, which no
// colour has (a file that is not a palette, but 68 bytes or more long).
std::optional<Palette> ReadColourPalette(const std::filesystem::path& path, std::string* why = nullptr);

// Writes the 17 values as the whole file, through the storage layer's safe
// replacement: a failure leaves any former file as it was. The failures of
// hv::storage::WriteFileAtomically (STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED,
// STG_E_MEDIUMFULL, STG_E_WRITEFAULT, E_OUTOFMEMORY).
[[nodiscard]] Status WritePalette(const std::filesystem::path& path, const Palette& colours);

}  // namespace hv::palette
