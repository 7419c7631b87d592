// The lamp flux a photometric file states, so that choosing a file can
// propose the flux of its lamps instead of leaving the user to find it.
#pragma once

#include <optional>
#include <string>

#include "engine/photometry/photometry_types.h"

namespace hv {

struct FileLampFlux {
  enum class Kind {
    Stated,    // the file's lamps give `klm`
    Absolute,  // absolute photometry: the file states no lamp flux to scale by; `klm`
               // is the luminaire's own flux (EULUMDAT: its lamp set's; IES: the
               // one its candela integrate to), 0 where the file gives none
    Unknown,   // a format that states no flux, or a file that cannot be read
  };
  Kind kind = Kind::Unknown;
  double klm = 0;  // Stated: the lamps' total flux in klm; Absolute: see above
};

// EULUMDAT: the total flux of the first lamp set, which the intensities refer
// to (absolute photometry when its number of lamps is negative: that flux is
// the luminaire's own). IES: lumens per lamp times the number of lamps
// (absolute photometry when the lumens are -1, with the flux the file's
// candela integrate to, which alone gives them back). Other formats: Unknown.
FileLampFlux LampFluxOfFile(const std::string& filename, hvMatrixFormat format);

// The luminaire's own flux (klm) where the file is of absolute photometry and
// states it: the flux that gives its intensities back, whatever lamp goes
// with the luminaire. None for every other file.
inline std::optional<double> OwnFlux(const FileLampFlux& stated) {
  if (stated.kind == FileLampFlux::Kind::Absolute && stated.klm > 0) return stated.klm;
  return std::nullopt;
}
inline std::optional<double> OwnFluxOfFile(const std::string& filename, hvMatrixFormat format) {
  return OwnFlux(LampFluxOfFile(filename, format));
}

}  // namespace hv
