#include "palette/palette_file.h"

#include <fstream>

#include "base/storage/atomic_file.h"

namespace hv::palette {

std::optional<Palette> ReadPalette(const std::filesystem::path& path) {
  std::array<std::uint8_t, kPaletteFileSize> bytes{};
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
  Palette colours{};
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    const std::uint8_t* b = &bytes[4 * i];
    colours[i] = Colour{b[0]} | Colour{b[1]} << 8 | Colour{b[2]} << 16 | Colour{b[3]} << 24;
  }
  return colours;
}

std::optional<Palette> ReadColourPalette(const std::filesystem::path& path) {
  const std::optional<Palette> colours = ReadPalette(path);
  if (!colours) return std::nullopt;
  for (const Colour c : *colours)
    if (c > 0xFFFFFFu) return std::nullopt;
  return colours;
}

Status WritePalette(const std::filesystem::path& path, const Palette& colours) {
  std::array<std::uint8_t, kPaletteFileSize> bytes{};
  for (std::size_t i = 0; i < kPaletteSize; ++i)
    for (std::size_t k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(colours[i] >> (8 * k));
  return storage::WriteFileAtomically(path, bytes);
}

}  // namespace hv::palette
