// A luminaire whose photometric file is of absolute photometry (IES, lumens
// -1; EULUMDAT, a negative number of lamps) gives the light of its file
// whatever lamp the catalogue pairs it with or the user picks, by every way
// the browser hands a luminaire on: the luminaire's flux is its own, never
// the lamp's.
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/text.h"
#include "engine/hvcompute.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "selection/catalogue_list.h"
#include "selection/matrix_browser_model.h"
#include "selection_test_util.h"
#include "support/flux_files.h"

namespace {

namespace fs = std::filesystem;
using hv::selection::hvFixture;
using hv::selection::MatrixBrowserModel;

// tests/data/catalog/absolute_7000pi_lm.ies: 3500 cd at every angle of the
// lower half; its flux is 2 pi sr x 3500 cd = 7000 pi lm = 21.99115 klm.
constexpr double kOwnFluxKlm = 7.0 * 3.14159265358979;
// Straight below at 10 m: E = I(0) / h^2 = 3500 / 10^2 = 35.0 lx (MF 1).
constexpr double kBelowAt10m = 35.0;

// E at the ground straight below one luminaire 10 m up, lit as `record` says
// with MF 1, as a project computes it.
double IlluminanceBelow(const hvFixture& record) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(static_cast<hv::hvMatrixFormat>(record.Fmt)).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16(record.Filename)).ok());
  EXPECT_TRUE(fixture->Flux(record.Flux).ok());
  EXPECT_TRUE(fixture->MF(1.0f).ok());
  EXPECT_TRUE(group->AddPosition(-1, 0, 0, 10).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(0, 0, 10).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(1).ok() && grid->CountY(1).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->CalculateAll().ok());
  return grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value_or(-1);
}

class AbsoluteRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string db = selection_test::MakeCatalogue(folder);
    // The absolute file imported with a lamp of 8 klm, and a relative
    // luminaire of the same lamp beside it.
    EXPECT_EQ(catalog_test::Exec(db,
                                 "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) "
                                 "VALUES ('LED', 60, 8.0, 1.0, 0);"
                                 "INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, "
                                 "nWattage, cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags) VALUES "
                                 "(40, 1, 'Absolute', 'Flat', 'R', 'LED', 60, 'S', 'abs7000', 3, 0, 6, 1);"),
              "");
    fs::create_directories(folder.Path() / "ies");
    fs::copy_file(fs::path(HV_TEST_DATA) / "catalog" / "absolute_7000pi_lm.ies",
                  folder.Path() / "ies" / "abs7000.ies");
    sink->paths[3] = (folder.Path() / "ies").string() + "/";
    model.FixtureManager(selection_test::OpenManager(db));
    (void)model.Events().Advise(sink);
    model.Initialization();
    row = model.RowOfID(40);
    ASSERT_GE(row, 0);
  }

  hvtest::TempFolder folder;
  MatrixBrowserModel model;
  std::shared_ptr<selection_test::ScriptedSink> sink = std::make_shared<selection_test::ScriptedSink>();
  int row = -1;
};

// The ways the browser hands a catalogue luminaire on: the single choice of
// the group dialog, the chooser and the standard-road assistant; the ticked
// rows of the search assistant and the search's luminaires; a row chosen
// after a file of the user's was the current record (the groups list and the
// pane's chooser open on the group's file).
TEST_F(AbsoluteRoutes, EveryWayOfChoosingGivesTheFilesOwnLight) {
  struct Route {
    const char* name;
    std::function<void(MatrixBrowserModel&, int)> choose;
  };
  const Route routes[] = {
      {"a row chosen", [](MatrixBrowserModel& m, int r) { m.SetCurrentRow(r); }},
      {"a row ticked among several",
       [](MatrixBrowserModel& m, int r) {
         m.MultiSelection(true);
         m.ToggleRow(m.RowOfID(12));
         m.ToggleRow(r);
       }},
      {"a row chosen over a file record",
       [](MatrixBrowserModel& m, int r) {
         ASSERT_TRUE(m.ChooseFile(HV_TEST_DATA "/photometry/formats/relative_2x10000lm.ies", 3));
         m.SetCurrentRow(r);
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    model.MultiSelection(false);
    model.SetCurrentRow(-1);
    route.choose(model, row);
    ASSERT_NE(model.Current(), nullptr);
    const hvFixture chosen = *model.Current();
    EXPECT_EQ(chosen.ID, 40);
    EXPECT_NEAR(chosen.Flux, kOwnFluxKlm, 1e-4);
    EXPECT_EQ(chosen.Source, "LED");  // the lamp still names the source and wattage
    EXPECT_NEAR(IlluminanceBelow(chosen), kBelowAt10m, kBelowAt10m * 0.001);
  }
  // A relative file of the same catalogue keeps its lamp's flux.
  model.SetCurrentRow(model.RowOfID(12));
  EXPECT_EQ(model.Current()->Flux, 7.0f);
}

// The list shows the flux each row gives when chosen, not its lamp's.
TEST_F(AbsoluteRoutes, TheListShowsTheFluxAChoiceGives) {
  hv::selection::CatalogueTable table(model);
  const auto shown = [&](int r) { return table.data(table.index(r, 7), Qt::DisplayRole).toString(); };
  const QLocale before;
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(shown(row), QStringLiteral("21.991"));  // 7000 pi lm
  EXPECT_EQ(shown(model.RowOfID(12)), QStringLiteral("7.000"));
  QLocale::setDefault(before);
}


// The four files of the flux rule, each as the user's file and as a
// catalogue luminaire of a 6.6 klm lamp, by every way the browser hands a
// luminaire on: a file of absolute photometry lights with its own flux
// whatever lamp is picked before or after it, a relative one with the lamp
// the user picked or, without one, the flux it states; a catalogue
// luminaire keeps its own lamp. The record's flux, the one the list and
// the file row show, is the one the engine computes with.
class FluxRule : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string db = selection_test::MakeCatalogue(folder);
    ASSERT_EQ(catalog_test::Exec(db, catalog_test::ReadText(hvtest::FluxCatalogueSql())), "");
    for (const auto& [format, sub] : {std::pair{3, "ies"}, std::pair{6, "ldt"}}) {
      fs::create_directories(folder.Path() / sub);
      sink->paths[format] = (folder.Path() / sub).string() + "/";
    }
    sink->extensions[6] = ".ldt";
    for (const hvtest::FluxFile& f : hvtest::kFluxFiles)
      fs::copy_file(hvtest::FluxFilePath(f), folder.Path() / (f.format == 3 ? "ies" : "ldt") / hvtest::FluxCatalogueName(f));
    model.FixtureManager(selection_test::OpenManager(db));
    (void)model.Events().Advise(sink);
    model.Initialization();
  }
  // The lamp list's row of the lamp of `klm`.
  int LampOf(double klm) const {
    const auto& lamps = model.Lamps();
    for (std::size_t i = 0; i < lamps.size(); ++i)
      if (std::abs(lamps[i].dFlux.value_or(0) - klm) < 1e-6) return static_cast<int>(i);
    ADD_FAILURE() << "no lamp of " << klm << " klm";
    return -1;
  }

  hvtest::TempFolder folder;
  MatrixBrowserModel model;
  std::shared_ptr<selection_test::ScriptedSink> sink = std::make_shared<selection_test::ScriptedSink>();
};

TEST_F(FluxRule, EveryBrowserRouteGivesTheFluxItShows) {
  struct Route {
    const char* name;
    // Hands the luminaire of `f` on; the lamp flux it was given (0: none).
    std::function<double(const hvtest::FluxFile&)> choose;
  };
  const auto file = [this](const hvtest::FluxFile& f) {
    ASSERT_TRUE(model.ChooseFile(hvtest::FluxFilePath(f).string(), f.format));
  };
  const auto picked = [this] {
    const auto shown = model.SetFileLamp(LampOf(hvtest::kPickedLampKlm));
    // What the file row shows is the record's flux.
    EXPECT_EQ(shown, model.Current()->Flux);
    return hvtest::kPickedLampKlm;
  };
  const auto catalogue = [this](const hvtest::FluxFile& f) { model.SetCurrentRow(model.RowOfID(f.id)); };
  const auto several = [this] {
    model.MultiSelection(true);
    model.ToggleRow(model.RowOfID(12));
  };
  const Route routes[] = {
      {"file chosen",
       [&](const hvtest::FluxFile& f) {
         file(f);
         return 0.0;
       }},
      {"file, then a lamp picked",
       [&](const hvtest::FluxFile& f) {
         file(f);
         return picked();
       }},
      // A file that states its flux, or its own, comes before a lamp picked ahead.
      {"a lamp picked, then the file",
       [&](const hvtest::FluxFile& f) {
         EXPECT_FALSE(model.SetFileLamp(LampOf(hvtest::kPickedLampKlm)));
         file(f);
         return 0.0;
       }},
      {"catalogue luminaire",
       [&](const hvtest::FluxFile& f) {
         catalogue(f);
         return hvtest::kCatalogueLampKlm;
       }},
      {"catalogue luminaire, then a lamp picked",
       [&](const hvtest::FluxFile& f) {
         catalogue(f);
         EXPECT_FALSE(model.SetFileLamp(LampOf(hvtest::kPickedLampKlm)));
         return hvtest::kCatalogueLampKlm;
       }},
      {"catalogue luminaire ticked among several",
       [&](const hvtest::FluxFile& f) {
         several();
         model.ToggleRow(model.RowOfID(f.id));
         return hvtest::kCatalogueLampKlm;
       }},
      {"file among several, then a lamp picked",
       [&](const hvtest::FluxFile& f) {
         several();
         file(f);
         return picked();
       }},
  };
  for (const hvtest::FluxFile& f : hvtest::kFluxFiles) {
    for (const Route& route : routes) {
      SCOPED_TRACE(std::string(f.file) + ", " + route.name);
      model.MultiSelection(false);
      model.Fixtures().RemoveAll();
      model.SetCurrentRow(-1);
      (void)model.SetFileLamp(-1);
      const double lamp = route.choose(f);
      ASSERT_NE(model.Current(), nullptr);
      const hvFixture chosen = *model.Current();
      const double flux = hvtest::FluxOf(f, lamp);
      EXPECT_NEAR(chosen.Flux, flux, flux * 1e-6);
      if (chosen.ID > 0) {
        EXPECT_NEAR(model.ListedFlux(model.RowOfID(f.id)).value_or(-1), flux, flux * 1e-6);
      }
      const double expected = hvtest::BelowAt10m(f, flux);
      EXPECT_NEAR(IlluminanceBelow(chosen), expected, expected * 1e-4);
      // An absolute file's lamp still names the source.
      if (f.absolute && lamp == hvtest::kPickedLampKlm) {
        EXPECT_EQ(chosen.Wattage, 150);
      }
    }
  }
}

}  // namespace
