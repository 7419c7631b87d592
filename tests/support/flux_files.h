// The four photometric files of the flux rule (tests/data/photometry/flux/):
// IES and EULUMDAT, each of absolute and of relative photometry, with what
// each states worked out by hand from its lines, and the illuminance a
// luminaire of it gives straight below at 10 m with MF 1:
// E = I(0) [cd/klm] x flux [klm] / h^2.
#pragma once

#include <filesystem>
#include <string>

namespace hvtest {

struct FluxFile {
  const char* file;    // in tests/data/photometry/flux/
  int format;          // hvMatrixFormat: 3 IES, 6 EULUMDAT
  const char* matrix;  // its catalogue matrix (catalogue.sql), the name of its copy
  int id;              // its catalogue luminaire's ID
  bool absolute;
  double ownKlm;       // absolute: the luminaire's own flux; relative: the lamp flux the file states
  double cdPerKlm;     // I(0) as the engine holds it, per klm of that flux
};

// absolute.ies: 1800 cd over the lower half, so 2 pi x 1800 = 3600 pi lm of
// its own, and 1800 / 11.309734 = 159.15494 cd/klm. absolute.ldt: lamps -1,
// its set's 6000 lm its own, 400 cd/klm (2400 cd). relative.ies: one lamp of
// 10000 lm, 2500 cd = 250 cd/klm. relative.ldt: one lamp of 8000 lm, 350 cd/klm.
inline constexpr double kPi = 3.14159265358979323846;
inline const FluxFile kFluxFiles[] = {
    {"absolute.ies", 3, "FLUXAI", 61, true, 3.6 * kPi, 1800 / (3.6 * kPi)},
    {"absolute.ldt", 6, "FLUXAL", 62, true, 6.0, 400},
    {"relative.ies", 3, "FLUXRI", 63, false, 10.0, 250},
    {"relative.ldt", 6, "FLUXRL", 64, false, 8.0, 350},
};

// The catalogue's lamps: the one each luminaire is paired with, and the one
// a user picks in the lamp list.
inline constexpr double kCatalogueLampKlm = 6.6;  // HPS 70
inline constexpr double kPickedLampKlm = 17.5;    // HPS 150, LDF 0.90

inline std::filesystem::path FluxFilePath(const FluxFile& f) {
  return std::filesystem::path(HV_TEST_DATA) / "photometry" / "flux" / f.file;
}
inline std::filesystem::path FluxCatalogueSql() {
  return std::filesystem::path(HV_TEST_DATA) / "photometry" / "flux" / "catalogue.sql";
}
// The catalogue's name of the file's copy in its format's folder.
inline std::string FluxCatalogueName(const FluxFile& f) {
  return std::string(f.matrix) + (f.format == 3 ? ".ies" : ".ldt");
}

// The flux a luminaire of the file lights with when `lampKlm` is the lamp's
// the user or the catalogue gave it (0: none, the file's own word): an
// absolute file's own whatever the lamp.
inline double FluxOf(const FluxFile& f, double lampKlm) {
  return f.absolute || lampKlm == 0 ? f.ownKlm : lampKlm;
}
// E straight below at 10 m with MF 1.
inline double BelowAt10m(const FluxFile& f, double flux) { return f.cdPerKlm * flux / (10.0 * 10.0); }

}  // namespace hvtest
