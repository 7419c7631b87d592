/*
 * Converts palettes between 17 numbers in memory and their 68 bytes on disk. ReadPalette() takes
 * the values as they are, and ReadColourPalette() adds the test that each is a colour. Both report
 * a refusal as an empty result with a cause in words, while WritePalette() passes on the storage
 * layer's status.
 */
#include "palette/palette_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/ordinary_file.h"
#include "base/storage/atomic_file.h"

namespace hv::palette {

std::optional<Palette> ReadPalette(const std::filesystem::path& path, std::string* why) {
  // Returns the empty result for a refusal and sets the cause only when the caller asked for one.
  const auto fail = [why](std::string cause) -> std::optional<Palette> {
    if (why) *why = std::move(cause);
    return std::nullopt;
  };
  // A palette is a few hundred bytes; what is larger is read no further
  // than a palette's length.
  std::string read;
  switch (ReadOrdinaryFile(path, kMaxSettingsFileBytes, read)) {
    case FileRefusal::None: break;
    case FileRefusal::Folder: return fail("it is a folder");
    case FileRefusal::Missing:
      return fail(std::string("it cannot be opened (") + std::strerror(ENOENT) + ")");
    case FileRefusal::Denied:
      return fail(std::string("it cannot be opened (") + std::strerror(EACCES) + ")");
    case FileRefusal::Pipe:
    case FileRefusal::Device:
    case FileRefusal::Socket:
    case FileRefusal::Link: return fail("it is not an ordinary file");
    case FileRefusal::TooLarge: return fail("it is far larger than a palette");
    case FileRefusal::Unreadable: return fail("it cannot be read to its end");
  }
  if (read.size() < kPaletteFileSize)
    return fail("it holds " + std::to_string(read.size()) + " bytes; a palette holds " +
                std::to_string(kPaletteFileSize));
  std::array<std::uint8_t, kPaletteFileSize> bytes{};
  std::memcpy(bytes.data(), read.data(), bytes.size());
  Palette colours{};
  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    const std::uint8_t* b = &bytes[4 * i];
    // The bytes 10 20 30 00 (hexadecimal) give 0x00302010. Each byte is widened to the unsigned
    // 32-bit Colour before its shift, so a fourth byte of 80 or more does not overflow a signed
    // int.
    colours[i] = Colour{b[0]} | Colour{b[1]} << 8 | Colour{b[2]} << 16 | Colour{b[3]} << 24;
  }
  return colours;
}

std::optional<Palette> ReadColourPalette(const std::filesystem::path& path, std::string* why) {
  // ReadPalette() has already filled `why` when it fails, so nothing is added here.
  const std::optional<Palette> colours = ReadPalette(path, why);
  if (!colours) return std::nullopt;
  for (std::size_t i = 0; i < kPaletteSize; ++i)
    if ((*colours)[i] > 0xFFFFFFu) {
      if (why) {
        // Eight hexadecimal digits and the closing null take 9 of the 16 characters.
        char value[16];
        std::snprintf(value, sizeof value, "%08X", static_cast<unsigned>((*colours)[i]));
        *why = "its value " + std::to_string(i + 1) + " of " + std::to_string(kPaletteSize) + " (hexadecimal " + value +
               ") is no colour: it is not a palette";
      }
      return std::nullopt;
    }
  return colours;
}

Status WritePalette(const std::filesystem::path& path, const Palette& colours) {
  // The inverse of the loop in ReadPalette(): byte k of a value is its bits from 8 * k up, lowest
  // first.
  std::array<std::uint8_t, kPaletteFileSize> bytes{};
  for (std::size_t i = 0; i < kPaletteSize; ++i)
    for (std::size_t k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(colours[i] >> (8 * k));
  return storage::WriteFileAtomically(path, bytes);
}

}  // namespace hv::palette
