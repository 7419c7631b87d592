// The lamp flux that a photometric file states, read off each file by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/photometry/formats/formats.h"
#include "engine/photometry/lamp_flux.h"
#include "engine/photometry/matrix.h"

namespace {

using Kind = hv::FileLampFlux::Kind;

std::string Data(const char* name) { return std::string(HV_TEST_DATA) + "/" + name; }

TEST(LampFluxOfFile, WhatEachFileStates) {
  const struct {
    const char* file;
    hv::hvMatrixFormat format;
    Kind kind;
    double klm;
    double within = 1e-9;  // an integrated flux sums single-precision angles
  } cases[] = {
      // EULUMDAT line 29: the total flux of the first lamp set (2 lamps, 500 lm).
      {"third-party/photometry/ldt/relative.ldt", hv::hvEULUMDATFormat, Kind::Stated, 0.5},
      // Three sets of 500, 1200 and 500 lm: the later ones are alternatives.
      {"third-party/photometry/ldt/multiple_lamp_sets.ldt", hv::hvEULUMDATFormat, Kind::Stated, 0.5},
      // -2 lamps: absolute photometry, the set's 500 lm the luminaire's own.
      {"third-party/photometry/ldt/absolute.ldt", hv::hvEULUMDATFormat, Kind::Absolute, 0.5},
      {"photometry/flux/absolute.ldt", hv::hvEULUMDATFormat, Kind::Absolute, 6.0},
      {"photometry/flux/relative.ldt", hv::hvEULUMDATFormat, Kind::Stated, 8.0},
      {"photometry/flux/relative.ies", hv::hvIESFormat, Kind::Stated, 10.0},
      // 1800 cd over the lower half: 2 pi x 1800 = 3600 pi lm.
      {"photometry/flux/absolute.ies", hv::hvIESFormat, Kind::Absolute, 3.6 * 3.14159265358979, 1e-5},
      {"photometry/formats/isym4_comma.ldt", hv::hvEULUMDATFormat, Kind::Stated, 1.0},
      // IES: 1 lamp of 500 lm; the multiplier scales candela, not the flux.
      {"third-party/photometry/ies95/relative_photometry.ies", hv::hvIESFormat, Kind::Stated, 0.5},
      {"third-party/photometry/ies95/relative_photometry_with_multiplier.ies", hv::hvIESFormat, Kind::Stated, 0.5},
      // Lumens -1: the luminaire's flux, its candela table integrated (one
      // plane turned about the vertical, zones of 2.5 degrees):
      // 2 pi sum (cos g0 - cos g1) (I0 + I1) / 2 = 906.574 lm.
      {"third-party/photometry/ies95/absolute_photometry.ies", hv::hvIESFormat, Kind::Absolute, 0.906574, 1e-5},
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
    EXPECT_NEAR(flux.klm, c.klm, c.within) << c.file;
  }
}

// Absolute photometry is read as candela per 1000 lm of the luminaire's own
// flux: only that flux gives the file's candela back. The file: zones 0-60
// and 60-90 degrees, 2 pi (1 - 0.5) 1000 + 2 pi (0.5 - 0) (1000 + 400) / 2
// = 1700 pi lm = 5340.708 lm.
TEST(LampFluxOfFile, AnAbsoluteFileProposesTheFluxThatGivesItsCandelaBack) {
  const std::string file = Data("photometry/formats/absolute_1700pi_lm.ies");
  const auto lumens = hv::IESAbsoluteFlux(file);
  ASSERT_TRUE(lumens);
  EXPECT_NEAR(*lumens, 1700 * 3.14159265358979, 0.01);
  const hv::FileLampFlux proposed = hv::LampFluxOfFile(file, hv::hvIESFormat);
  EXPECT_EQ(proposed.kind, Kind::Absolute);
  EXPECT_NEAR(proposed.klm, 5.340708, 1e-5);
  hv::MatrixTable table;
  ASSERT_TRUE(hv::ReadIES(file, table).ok());
  // Straight down and at 90 degrees, in every plane: 1000 cd and 400 cd.
  std::int32_t horizontal = 0;
  while (horizontal < table.NumberOfSites() && std::abs(table.sites[horizontal] - 1.5707963f) > 1e-4f) ++horizontal;
  ASSERT_LT(horizontal, table.NumberOfSites());
  for (std::int32_t plane = 0; plane < table.NumberOfAzimuths(); ++plane) {
    EXPECT_NEAR(table.at(plane, 0) * proposed.klm, 1000, 0.05) << plane;
    EXPECT_NEAR(table.at(plane, horizontal) * proposed.klm, 400, 0.05) << plane;
  }
  // A relative file has no luminaire flux of its own to propose.
  EXPECT_FALSE(hv::IESAbsoluteFlux(Data("third-party/photometry/ies95/relative_photometry.ies")));
}

// An absolute file gives its own candela back only with its own flux, the
// one proposed for it: the zones of its one plane, 2 pi (cos a - cos b) times
// the mean of their ends' candela, are 2 pi x (0.5 x 400 + 0.5 x 250 + 1 x 50)
// = 750 pi = 2356.194 lm. Any other flux scales them.
TEST(LampFluxOfFile, AnAbsoluteFileGivesItsOwnCandelaWithTheProposedFlux) {
  const std::string file = Data("photometry/formats/absolute_400cd.ies");
  const hv::FileLampFlux flux = hv::LampFluxOfFile(file, hv::hvIESFormat);
  ASSERT_EQ(flux.kind, Kind::Absolute);
  EXPECT_NEAR(flux.klm, 0.75 * 3.14159265358979, 1e-6);

  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->AutoRead(true).ok());
  ASSERT_TRUE(m->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(m->Filename(std::u16string(file.begin(), file.end())).ok());
  ASSERT_TRUE(m->Loaded());
  const struct {
    float site, candela;
  } directions[] = {{0, 400}, {30, 400}, {60, 400}, {90, 100}, {180, 0}};
  for (const auto& d : directions) {
    const auto perKlm = m->IntensityByInterpolation(hv::hvLinearInterpolation, 0, d.site);
    ASSERT_TRUE(perKlm.ok()) << d.site;
    EXPECT_NEAR(*perKlm * flux.klm, d.candela, 1e-3) << d.site;
    EXPECT_NEAR(*perKlm * 10.0, d.candela * 10.0 / (0.75 * 3.14159265358979), 1e-2) << d.site;
  }
}

// A EULUMDAT file of absolute photometry (a negative number of lamps) is in
// cd/klm of its lamp set's flux, the luminaire's own: with that flux the
// intensities are the luminaire's candela, 400 cd/klm x 6 klm = 2400 cd.
TEST(LampFluxOfFile, AnAbsoluteEulumdatFileGivesItsCandelaWithItsSetsFlux) {
  const std::string file = Data("photometry/flux/absolute.ldt");
  const hv::FileLampFlux flux = hv::LampFluxOfFile(file, hv::hvEULUMDATFormat);
  ASSERT_EQ(flux.kind, Kind::Absolute);
  ASSERT_EQ(hv::OwnFlux(flux), 6.0);
  auto m = hv::Matrix::Create();
  ASSERT_TRUE(m->Format(hv::hvEULUMDATFormat).ok());
  ASSERT_TRUE(m->Filename(std::u16string(file.begin(), file.end())).ok());
  ASSERT_TRUE(m->Loaded());
  for (const float site : {0.0f, 45.0f, 90.0f}) {
    const auto perKlm = m->IntensityByInterpolation(hv::hvLinearInterpolation, 0, site);
    ASSERT_TRUE(perKlm.ok()) << site;
    EXPECT_NEAR(*perKlm * flux.klm, 2400, 1e-3) << site;
  }
  // A file that states no set flux has none of its own to give.
  EXPECT_FALSE(hv::OwnFlux({Kind::Absolute, 0}));
}

}  // namespace
