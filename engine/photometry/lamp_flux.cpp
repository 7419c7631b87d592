// The lamp flux that EULUMDAT and IES files state in their headers, and the
// luminaire's own flux of a file of absolute photometry.
#include "engine/photometry/lamp_flux.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "base/ordinary_file.h"
#include "engine/core/numbers.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

// Each header holds a few hundred bytes; a file this long before its numbers is no photometry.
constexpr std::size_t kMaxHeaderLines = 2000;

std::vector<std::string> Lines(const std::string& filename) {
  std::string bytes;
  std::vector<std::string> lines;
  if (ReadOrdinaryFile(filename, kMaxPhotometryBytes, bytes) != FileRefusal::None) return lines;
  std::istringstream in(std::move(bytes));
  std::string line;
  while (lines.size() < kMaxHeaderLines && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The line's leading number, with either decimal separator; none when the
// line starts with no number.
bool Number(std::string text, double& value) {
  for (char& c : text)
    if (c == ',') c = '.';
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  std::size_t used = 0;
  value = ParseDouble(std::string_view(text).substr(start), &used);
  return used > 0 && std::isfinite(value);
}

FileLampFlux Eulumdat(const std::vector<std::string>& lines) {
  // Line 26 holds the number of lamp sets; each set takes six lines from 27 on:
  // number of lamps, type, total flux in lm, colour, colour rendering, wattage.
  // The sets after the first are alternative equipment: the photometry is the
  // first set's. A negative number of lamps marks absolute photometry: the
  // set's flux is then the luminaire's own, the one its cd/klm refer to.
  double sets = 0, lamps = 0, lumens = 0;
  if (lines.size() < 29 || !Number(lines[25], sets) || sets < 1 || !Number(lines[26], lamps) ||
      !Number(lines[28], lumens))
    return {};
  if (lamps < 0) return {FileLampFlux::Kind::Absolute, lumens > 0 ? lumens / 1000 : 0};
  if (!(lumens > 0)) return {};
  return {FileLampFlux::Kind::Stated, lumens / 1000};
}

FileLampFlux Ies(const std::string& filename, const std::vector<std::string>& lines) {
  std::size_t tilt = 0;
  while (tilt < lines.size() && lines[tilt].rfind("TILT=", 0) != 0) ++tilt;
  if (tilt == lines.size()) return {};
  std::istringstream numbers;
  std::string rest;
  for (std::size_t i = tilt + 1; i < lines.size(); ++i) rest += lines[i] + ' ';
  for (char& c : rest)
    if (c == ',') c = ' ';
  numbers.str(rest);
  const auto next = [&numbers](double& v) {
    std::string token;
    if (!(numbers >> token)) return false;
    std::size_t used = 0;
    v = ParseDouble(token, &used);
    return used == token.size() && std::isfinite(v);
  };
  double v = 0;
  if (lines[tilt] == "TILT=INCLUDE") {
    // Lamp-to-luminaire geometry, the count of tilt angles, the angles and their factors.
    double count = 0;
    if (!next(v) || !next(count) || count < 0 || count > 1000) return {};
    for (int i = 0; i < 2 * static_cast<int>(count); ++i)
      if (!next(v)) return {};
  }
  double lamps = 0, lumens = 0;
  if (!next(lamps) || !next(lumens)) return {};
  if (lumens == -1) {
    const std::optional<double> flux = IESAbsoluteFlux(filename);
    return {FileLampFlux::Kind::Absolute, flux ? *flux / 1000 : 0};
  }
  if (!(lamps > 0) || !(lumens > 0)) return {};
  return {FileLampFlux::Kind::Stated, lamps * lumens / 1000};
}

}  // namespace

FileLampFlux LampFluxOfFile(const std::string& filename, hvMatrixFormat format) {
  switch (format) {
    case hvEULUMDATFormat: return Eulumdat(Lines(filename));
    case hvIESFormat: return Ies(filename, Lines(filename));
    default: return {};
  }
}

}  // namespace hv
