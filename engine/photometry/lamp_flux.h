// The lamp flux a photometric file states, so that choosing a file can
// propose the flux of its lamps instead of leaving the user to find it.
#pragma once

#include <string>

#include "engine/photometry/photometry_types.h"

namespace hv {

struct FileLampFlux {
  enum class Kind {
    Stated,    // the file's lamps give `klm`
    Absolute,  // absolute photometry: the file states no lamp flux to scale by;
               // `klm` is the luminaire's own flux where it can be integrated (IES), else 0
    Unknown,   // a format that states no flux, or a file that cannot be read
  };
  Kind kind = Kind::Unknown;
  double klm = 0;  // the lamps' total flux in klm (Stated), the luminaire's (Absolute)
};

// EULUMDAT: the total flux of the first lamp set, which the intensities refer
// to (absolute photometry when its number of lamps is negative). IES: lumens per lamp times the number of
// lamps (absolute photometry when the lumens are -1: the flux its candela
// table integrates to, which the engine normalises the file to, so that only
// this flux reproduces the file's candela). Other formats: Unknown.
FileLampFlux LampFluxOfFile(const std::string& filename, hvMatrixFormat format);

}  // namespace hv
