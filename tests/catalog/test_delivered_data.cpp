// The data the build delivers beside the programs: the standard road surfaces
// as files and catalogue rows, and the starter catalogue's lamps and generic
// luminaires with their photometry and pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "engine/hvcompute.h"
#include "engine/photometry/lamp_flux.h"
#include "engine/settings_fixture.h"

namespace {

namespace fs = std::filesystem;
using catalog_test::Query;

fs::path Bin() { return fs::path(HV_BIN_DIR); }
fs::path Catalogue() { return Bin() / "Fixture.db"; }
fs::path Matrices() { return Bin() / "Matrices"; }
hv::Text T(const fs::path& p) { return hv::Text(hv::Utf8ToUtf16(p.string())); }

class DeliveredData : public hvtest::SettingsFixture {};

TEST_F(DeliveredData, RoadSurfacesHaveThePublishedQoAndS1) {
  // The published classes: Qo and S1 = r(0, 2) / r(0, 0).
  const struct {
    const char* name;
    float qo, s1;
  } classes[] = {{"R1", 0.10f, 0.25f}, {"R2", 0.07f, 0.58f}, {"R3", 0.07f, 1.11f},
                 {"R4", 0.08f, 1.55f}, {"C1", 0.10f, 0.24f}, {"C2", 0.07f, 0.97f}};
  std::vector<std::string> rows;
  for (const auto& c : classes) {
    auto table = hv::RoadMatrix::Create();
    ASSERT_TRUE(table->Filename(T(Matrices() / (std::string(c.name) + ".typ"))).ok()) << c.name;
    ASSERT_EQ(table->NumberOfBetas().value_or(0), 20) << c.name;
    ASSERT_EQ(table->NumberOfTgGammas().value_or(0), 29) << c.name;
    EXPECT_NEAR(table->QoByDefault().value_or(0), c.qo, 0.005) << c.name;
    // Row 8 is tan gamma 2 (0, 0.25 ... 2).
    ASSERT_FLOAT_EQ(table->TgGamma(8).value_or(0), 2.0f);
    const float s1 = table->ReflectionFactor(0, 8).value_or(0) / table->ReflectionFactor(0, 0).value_or(1);
    EXPECT_NEAR(s1, c.s1, 0.005) << c.name;
    rows.push_back(std::string(c.name) + "|" + (c.qo == 0.10f ? "0.1" : c.qo == 0.08f ? "0.08" : "0.07"));
  }
  // Every reflection-table list of the programs offers them, with the same Qo.
  EXPECT_EQ(Query(Catalogue(), "SELECT cNumber, dQo FROM hvRTable ORDER BY rowid"), rows);
}

TEST_F(DeliveredData, StarterLuminairesHaveTheirLampFilesAndPictures) {
  const auto lamps = Query(Catalogue(), "SELECT cSource, nWattage, dFlux FROM hvLamp WHERE dFlux < 1 OR dFlux > 100");
  EXPECT_TRUE(lamps.empty()) << "a lamp flux that is not in klm: " << lamps.front();
  const auto luminaires = Query(Catalogue(),
                                "SELECT f.cMatrix, f.nFmt, m.cExtension, f.cPicture, l.dFlux, f.nCompetitor, f.cType "
                                "FROM hvFixture f JOIN hvFmt m ON m.nID = f.nFmt "
                                "LEFT JOIN hvLamp l ON l.cSource = f.cSource AND l.nWattage = f.nWattage");
  ASSERT_GE(luminaires.size(), 4u);
  for (const std::string& row : luminaires) {
    std::vector<std::string> f;
    for (std::size_t start = 0, bar;; start = bar + 1) {
      bar = row.find('|', start);
      f.push_back(row.substr(start, bar - start));
      if (bar == std::string::npos) break;
    }
    ASSERT_EQ(f.size(), 7u) << row;
    EXPECT_NE(f[4], "<null>") << "no lamp row for " << row;
    EXPECT_EQ(f[5], "0") << row;
    EXPECT_EQ(f[6].rfind("Generic", 0), 0u) << row;
    const fs::path file = Matrices() / (f[0] + "." + f[2]);
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(fs::is_regular_file(Bin() / "Thumbnails" / f[3])) << f[3];
    // The file states the same lamp flux as the catalogue holds, in klm.
    const hv::FileLampFlux stated = hv::LampFluxOfFile(file.string(), static_cast<hv::hvMatrixFormat>(std::stoi(f[1])));
    EXPECT_EQ(stated.kind, hv::FileLampFlux::Kind::Stated) << file;
    EXPECT_NEAR(stated.klm, std::stod(f[4]), 1e-6) << file;
  }
  EXPECT_TRUE(Query(Catalogue(), "SELECT cMatrix FROM hvFixture GROUP BY nFmt, cMatrix HAVING count(*) > 1").empty());
}

// The flux of a table of cd/klm over the whole sphere by the trapezoid rule on
// its own angles: lm per 1000 lm of lamp, 1000 times the light output ratio.
double TableFlux(const hv::Matrix& m) {
  const double deg = 3.14159265358979323846 / 180;
  const int na = m.NumberOfAzimuths().value(), ns = m.NumberOfSites().value();
  double flux = 0;
  for (int a = 0; a + 1 < na; ++a) {
    const double da = (m.Azimuth(a + 1).value() - m.Azimuth(a).value()) * deg;
    for (int s = 0; s + 1 < ns; ++s) {
      const double s0 = m.Site(s).value() * deg, s1 = m.Site(s + 1).value() * deg;
      // The band's solid angle per radian of azimuth is cos s0 - cos s1.
      const double band = std::cos(s0) - std::cos(s1);
      const double mean = (m.Intensity(a, s).value() + m.Intensity(a, s + 1).value() +
                           m.Intensity(a + 1, s).value() + m.Intensity(a + 1, s + 1).value()) / 4;
      flux += mean * band * da;
    }
  }
  return flux;
}

TEST_F(DeliveredData, GenericPhotometryIsPlausible) {
  const auto rows = Query(Catalogue(), "SELECT f.cMatrix, f.nFmt, m.cExtension, f.nFlags FROM hvFixture f "
                                       "JOIN hvFmt m ON m.nID = f.nFmt");
  for (const std::string& row : rows) {
    const auto first = row.find('|'), second = row.find('|', first + 1), third = row.find('|', second + 1);
    const std::string name = row.substr(0, first);
    const int format = std::stoi(row.substr(first + 1, second - first - 1));
    const bool road = (std::stoi(row.substr(third + 1)) & 1) != 0;
    auto m = hv::Matrix::Create();
    ASSERT_TRUE(m->Format(static_cast<hv::hvMatrixFormat>(format)).ok());
    ASSERT_TRUE(m->Filename(T(Matrices() / (name + "." + row.substr(second + 1, third - second - 1)))).ok());
    ASSERT_TRUE(m->Loaded()) << name;
    // A luminaire gives out less than its lamps and more than half of it.
    const double flux = TableFlux(*m);
    EXPECT_GT(flux, 600) << name;
    EXPECT_LT(flux, 950) << name;
    // Nothing above the horizontal; a peak a road or area luminaire can have.
    for (int a = 0; a < m->NumberOfAzimuths().value(); ++a)
      for (int s = 0; s < m->NumberOfSites().value(); ++s)
        if (m->Site(s).value() > 90.0f) {
          ASSERT_EQ(m->Intensity(a, s).value(), 0.0f) << name;
        }
    EXPECT_LT(m->MaxIntensity().value(), 1000.0f) << name;
    if (road) {
      EXPECT_GE(m->SiteForMaxIntensity().value(), 55.0f) << name;
      EXPECT_LE(m->SiteForMaxIntensity().value(), 75.0f) << name;
    }
  }
}

TEST_F(DeliveredData, EulumdatFilesStateTheLightOutputRatioTheirIntensitiesGive) {
  for (const char* name : {"GenericRoadNarrow", "GenericRoadWide", "GenericRoadLong", "GenericRoadLED", "GenericAreaFlood"}) {
    const fs::path file = Matrices() / (std::string(name) + ".ldt");
    std::ifstream in(file);
    std::string line;
    for (int i = 0; i < 23; ++i) std::getline(in, line);  // line 23: the light output ratio, percent
    auto m = hv::Matrix::Create();
    ASSERT_TRUE(m->Format(hv::hvEULUMDATFormat).ok());
    ASSERT_TRUE(m->Filename(T(file)).ok());
    EXPECT_NEAR(TableFlux(*m), std::stod(line) * 10, std::stod(line) * 10 * 0.01) << name;
  }
}

}  // namespace
