// The lamp flux that a photometric file states, read off each file by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/photometry/lamp_flux.h"

namespace {

using Kind = hv::FileLampFlux::Kind;

std::string Data(const char* name) { return std::string(HV_TEST_DATA) + "/" + name; }

TEST(LampFluxOfFile, WhatEachFileStates) {
  const struct {
    const char* file;
    hv::hvMatrixFormat format;
    Kind kind;
    double klm;
  } cases[] = {
      // EULUMDAT line 29: the total flux of the first lamp set (2 lamps, 500 lm).
      {"third-party/photometry/ldt/relative.ldt", hv::hvEULUMDATFormat, Kind::Stated, 0.5},
      // Three sets of 500, 1200 and 500 lm: the later ones are alternatives.
      {"third-party/photometry/ldt/multiple_lamp_sets.ldt", hv::hvEULUMDATFormat, Kind::Stated, 0.5},
      // -2 lamps: absolute photometry.
      {"third-party/photometry/ldt/absolute.ldt", hv::hvEULUMDATFormat, Kind::Absolute, 0},
      {"photometry/formats/isym4_comma.ldt", hv::hvEULUMDATFormat, Kind::Stated, 1.0},
      // IES: 1 lamp of 500 lm; the multiplier scales candela, not the flux.
      {"third-party/photometry/ies95/relative_photometry.ies", hv::hvIESFormat, Kind::Stated, 0.5},
      {"third-party/photometry/ies95/relative_photometry_with_multiplier.ies", hv::hvIESFormat, Kind::Stated, 0.5},
      {"third-party/photometry/ies95/absolute_photometry.ies", hv::hvIESFormat, Kind::Absolute, 0},
      // Two lamps of 1250 lm behind a tilt table.
      {"photometry/formats/tilt_include_2x1250lm.ies", hv::hvIESFormat, Kind::Stated, 2.5},
      // Formats that state no lamp flux, a missing file, a file of another format.
      {"photometry/formats/half.cen", hv::hvCENFormat, Kind::Unknown, 0},
      {"photometry/formats/missing.ies", hv::hvIESFormat, Kind::Unknown, 0},
      {"photometry/formats/quadrant.phl", hv::hvEULUMDATFormat, Kind::Unknown, 0},
      {"photometry/formats/isym4_comma.ldt", hv::hvIESFormat, Kind::Unknown, 0},
  };
  for (const auto& c : cases) {
    const hv::FileLampFlux flux = hv::LampFluxOfFile(Data(c.file), c.format);
    EXPECT_EQ(flux.kind, c.kind) << c.file;
    EXPECT_NEAR(flux.klm, c.klm, 1e-9) << c.file;
  }
}

}  // namespace
