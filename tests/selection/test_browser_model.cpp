// The browser's decisions without its window: the check of preset records,
// catalogue and file records, selection, maintenance changes and the preview.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/photometric/polardiagram.h"
#include "selection/matrix_browser_model.h"
#include "selection_test_util.h"

namespace {

using hv::selection::hvFixture;
using hv::selection::hvMFMode;
using hv::selection::MatrixBrowserModel;
using selection_test::ScriptedSink;

class BrowserModel : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
    model.FixtureManager(manager);
    (void)model.Events().Advise(sink);
  }
  hvFixture Preset(std::int32_t id, const std::string& number, std::int32_t fmt) {
    hvFixture r;
    r.ID = id;
    r.Number = number;
    r.Fmt = fmt;
    r.IP = 3;
    r.PC = 2;
    r.CC = 1;
    r.LMF = 0.8f;
    r.LDF = 0.92f;
    r.MF = r.LMF * r.LDF;
    return r;
  }
  int RowOf(std::int32_t id) const { return model.RowOfID(id); }

  hvtest::TempFolder folder;
  std::shared_ptr<hv::selection::hvFixtureManager> manager;
  MatrixBrowserModel model;
  std::shared_ptr<ScriptedSink> sink = std::make_shared<ScriptedSink>();
};

TEST_F(BrowserModel, IntegrityRenumbersARecordWhoseMatrixMoved) {
  model.Fixtures().Add(Preset(5, "LUM7", 2));  // LUM7 is nID 9 now
  model.Fixtures().Add(Preset(-1, "", 3))->Filename = "/home/u/own.ies";
  sink->log.clear();
  model.Initialization();
  ASSERT_EQ(model.Fixtures().Count(), 2);
  EXPECT_EQ(model.Fixtures().Item(1)->ID, 9);
  EXPECT_EQ(model.Fixtures().Item(2)->ID, -1);  // a file record is left alone
  ASSERT_EQ(sink->errors.size(), 1u);
  EXPECT_EQ(sink->errors[0].first, 25);
  EXPECT_EQ(sink->errors[0].second, "The integrity has changed the ID of 1 fixtures");
  EXPECT_EQ(model.Current(), model.Fixtures().Item(1));  // opens on the first record
}

TEST_F(BrowserModel, IntegrityRemovesRecordsWhoseMatrixIsGone) {
  model.Fixtures().Add(Preset(3, "GONE1", 3));
  model.Fixtures().Add(Preset(12, "AREA60", 3));
  model.Fixtures().Add(Preset(4, "GONE2", 3));
  model.Fixtures().Add(Preset(14, "OLD1", 3));  // withdrawn, yet still in the catalogue
  sink->log.clear();
  model.Initialization();
  ASSERT_EQ(model.Fixtures().Count(), 2);
  EXPECT_EQ(model.Fixtures().Item(1)->Number, "AREA60");
  EXPECT_EQ(model.Fixtures().Item(2)->Number, "OLD1");
  ASSERT_EQ(sink->errors.size(), 1u);
  EXPECT_EQ(sink->errors[0], (std::pair<std::int32_t, std::string>{26, "The integrity has removed 2 fixtures"}));
  EXPECT_EQ(sink->Count("countChanged"), 1);
}

TEST_F(BrowserModel, IntegrityOnUnchangedRecordsRaisesNothing) {
  model.Fixtures().Add(Preset(12, "AREA60", 3));
  model.Fixtures().Add(Preset(5, "123456AB", 1));
  sink->log.clear();
  model.Initialization();
  EXPECT_EQ(model.Fixtures().Count(), 2);
  EXPECT_TRUE(sink->errors.empty());
  EXPECT_EQ(sink->Count("countChanged"), 0);
}

TEST_F(BrowserModel, IntegrityPrefersTheRowOfTheRecordsFormatAndLeavesRecordsWithoutACatalogue) {
  // Two rows share a matrix name in different formats.
  ASSERT_EQ(catalog_test::Exec(manager->Databasename(),
                               "INSERT INTO hvFixture (nID, cMatrix, nFmt) VALUES (30, 'AREA60', 6);"),
            "");
  model.Fixtures().Add(Preset(12, "AREA60", 6));
  model.Initialization();
  EXPECT_EQ(model.Fixtures().Item(1)->ID, 30);

  MatrixBrowserModel closed;  // no catalogue: nothing can be judged, nothing is removed
  closed.Fixtures().Add(Preset(3, "GONE1", 3));
  closed.Initialization();
  EXPECT_EQ(closed.Fixtures().Count(), 1);
}

TEST_F(BrowserModel, PresetRecordSetsTheMaintenanceMode) {
  hvFixture typed = Preset(5, "123456AB", 1);
  typed.MF = 0.65f;
  model.Fixtures().Add(typed);
  model.Initialization();
  EXPECT_EQ(model.Frame().mode, hvMFMode::UserMF);
  EXPECT_EQ(model.Frame().userMF, 0.65f);
  EXPECT_EQ(model.Frame().pc, 2);
}

TEST_F(BrowserModel, CatalogueRecordFilename) {
  struct Case {
    std::int32_t fmt;
    const char* number;
    const char* extension;
    const char* filename;
  };
  const Case cases[] = {
      {1, "123456AB", ".mat", "/m/mat/123456.mat"},
      {2, "LUM7", ".", "/m/inr/LUM7"},
      {2, "LUM7", ".*", "/m/inr/LUM7"},
      {3, "AREA60", ".ies", "/m/ies/AREA60.ies"},
      {3, "AREA60", "ies", "/m/ies/AREA60.ies"},
  };
  for (const Case& c : cases) {
    sink->extensions[c.fmt] = c.extension;
    EXPECT_EQ(model.CatalogueFilename(c.fmt, c.number), c.filename) << c.number << c.extension;
  }
}

TEST_F(BrowserModel, CatalogueRecordFields) {
  model.Initialization();
  model.SetPC(2);
  model.SetHours(8000);
  model.SetCurrentRow(RowOf(5));
  const auto r = model.Current();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Number, "123456AB");
  EXPECT_EQ(r->ID, 5);
  EXPECT_EQ(r->Fmt, 1);
  EXPECT_EQ(r->Description, "Road A/Glass/Alu/SON-T/150/Pos 1");
  EXPECT_EQ(r->Source, "SON-T");
  EXPECT_EQ(r->Wattage, 150);
  EXPECT_EQ(r->Flux, 17.5f);
  EXPECT_EQ(r->InclinationInLab, 5.0f);
  EXPECT_EQ(r->IP, 3);
  EXPECT_EQ(r->Catalog, "roada.pdf");
  EXPECT_EQ(r->Comment, "roada.rtf");
  EXPECT_EQ(r->PictureName, "roada.jpg");
  EXPECT_EQ(r->Category, 1);
  EXPECT_EQ(r->Filename, "/m/mat/123456.mat");
  EXPECT_EQ(r->PC, 2);
  EXPECT_EQ(r->CC, 1);
  EXPECT_EQ(r->LMF, 0.8f);
  EXPECT_EQ(r->LDF, 0.9f);
  EXPECT_EQ(r->MF, 0.8f * 0.9f);
}

TEST_F(BrowserModel, MaintenanceChangesApplyToTheSelection) {
  model.Initialization();
  model.SetPC(2);
  model.SetCurrentRow(RowOf(5));
  const auto r = model.Fixtures().Item(1);
  EXPECT_EQ(r->LDF, 0.92f);  // no hours chosen: the lamp's own
  sink->log.clear();
  model.SetMode(hvMFMode::UserLMF);
  ASSERT_TRUE(model.SetUserLMF(0.7f));
  EXPECT_EQ(r->LMF, 0.7f);
  EXPECT_EQ(r->MF, 0.7f * 0.92f);
  EXPECT_GE(sink->Count("Changed"), 1);
  EXPECT_FALSE(model.SetUserLMF(1.5f));
  EXPECT_EQ(r->LMF, 0.7f);
  model.SetMode(hvMFMode::UserMF);
  ASSERT_TRUE(model.SetUserMF(0.65f));
  EXPECT_EQ(r->MF, 0.65f);
  model.SetMode(hvMFMode::GlobalMF);
  model.SetCC(2);  // (3, 2, 2) is 0.78
  EXPECT_EQ(r->LMF, 0.78f);
  EXPECT_EQ(r->CC, 2);
}

TEST_F(BrowserModel, SingleSelectionReplacesMultipleSelectionAccumulatesInOrder) {
  model.Initialization();
  model.SetCurrentRow(RowOf(5));
  model.SetCurrentRow(RowOf(12));
  ASSERT_EQ(model.Fixtures().Count(), 1);
  EXPECT_EQ(model.Fixtures().Item(1)->ID, 12);
  EXPECT_EQ(model.Current(), model.Fixtures().Item(1));

  MatrixBrowserModel multi;
  multi.FixtureManager(manager);
  multi.MultiSelection(true);
  auto events = std::make_shared<ScriptedSink>();
  (void)multi.Events().Advise(events);
  multi.Initialization();
  multi.ToggleRow(multi.RowOfID(12));
  multi.ToggleRow(multi.RowOfID(5));
  multi.ToggleRow(multi.RowOfID(9));
  ASSERT_EQ(multi.Fixtures().Count(), 3);
  EXPECT_EQ(multi.Fixtures().Item(1)->ID, 12);
  EXPECT_EQ(multi.Fixtures().Item(2)->ID, 5);
  EXPECT_EQ(multi.Fixtures().Item(3)->ID, 9);
  EXPECT_EQ(events->Count("countChanged"), 3);
  EXPECT_EQ(events->Count("Changed"), 3);
  multi.ToggleRow(multi.RowOfID(5));  // a second time leaves it
  ASSERT_EQ(multi.Fixtures().Count(), 2);
  EXPECT_EQ(multi.Fixtures().Item(2)->ID, 9);
  EXPECT_EQ(multi.Current()->ID, 5);  // still under the cursor
  multi.SetCurrentRow(multi.RowOfID(20));  // moving the cursor selects nothing
  EXPECT_EQ(multi.Fixtures().Count(), 2);
  EXPECT_EQ(multi.Current()->ID, 20);
}

TEST_F(BrowserModel, CurrentAndCatalogNoticesFollowTheCurrentRow) {
  model.Initialization();
  sink->log.clear();
  model.SetCurrentRow(RowOf(5));  // catalogue document roada.pdf
  EXPECT_EQ(model.Catalog(), "roada.pdf");
  EXPECT_EQ(sink->Count("CurrentChange"), 1);
  EXPECT_EQ(sink->Count("CatalogChange"), 1);
  EXPECT_EQ(sink->Count("countChanged"), 1);
  sink->log.clear();
  model.SetCurrentRow(RowOf(20));  // no document
  EXPECT_EQ(model.Catalog(), "");
  EXPECT_EQ(sink->Count("CurrentChange"), 1);
  EXPECT_EQ(sink->Count("CatalogChange"), 1);
  sink->log.clear();
  model.SetCurrentRow(RowOf(9));  // no document either
  EXPECT_EQ(sink->Count("CurrentChange"), 1);
  EXPECT_EQ(sink->Count("CatalogChange"), 0);
  sink->log.clear();
  model.SetCurrentRow(RowOf(9));  // the same row again
  EXPECT_TRUE(sink->log.empty());
}

TEST_F(BrowserModel, FileNameCompletion) {
  struct Case {
    const char* typed;
    const char* extension;
    const char* asked;
    std::vector<std::string> questions;
  };
  const Case cases[] = {
      {"lum1", ".ies", "/m/ies/lum1.ies", {"GetPath", "GetExtension", "ValidateFile"}},
      {"lum1", ".*", "/m/ies/lum1", {"GetPath", "GetExtension", "ValidateFile"}},
      {"lum1.txt", ".ies", "/m/ies/lum1.txt", {"GetPath", "ValidateFile"}},
      {"/data/lum1", ".ies", "/data/lum1.ies", {"GetExtension", "ValidateFile"}},
      {"/data.v2/lum1", ".ies", "/data.v2/lum1.ies", {"GetExtension", "ValidateFile"}},
      {"/data/lum1.ies", ".ies", "/data/lum1.ies", {"ValidateFile"}},
  };
  model.Initialization();
  for (const Case& c : cases) {
    sink->extensions[3] = c.extension;
    sink->log.clear();
    sink->validated.clear();
    sink->valide = false;
    EXPECT_FALSE(model.ChooseFile(c.typed, 3, 1000.0f));
    ASSERT_EQ(sink->validated.size(), 1u);
    EXPECT_EQ(sink->validated[0], c.asked) << c.typed;
    EXPECT_EQ(sink->log, c.questions) << c.typed;
  }
}

TEST_F(BrowserModel, ARefusedFileSelectsNothingAnAcceptedOneIsAFileRecord) {
  model.Initialization();
  model.SetCurrentRow(RowOf(12));
  const auto before = model.Current();
  sink->valide = false;
  EXPECT_FALSE(model.ChooseFile("lum1", 3, 5000.0f));
  EXPECT_EQ(model.Current(), before);
  EXPECT_EQ(model.Fixtures().Count(), 1);
  EXPECT_EQ(model.Fixtures().Item(1)->ID, 12);

  sink->valide = true;
  sink->incLab = 15.0f;
  // SON-T 150 (lamps by source: CPO 60, SON-T 150, ...) picked while the
  // catalogue luminaire shows: it keeps its own lamp, no flux of this one is
  // its, and the lamp waits for the next file.
  EXPECT_FALSE(model.SetFileLamp(1));
  EXPECT_EQ(model.Current(), before);
  EXPECT_EQ(model.Current()->Flux, 7.0f);
  ASSERT_TRUE(model.ChooseFile("lum1.v2", 3, 16.0f));
  ASSERT_EQ(model.Fixtures().Count(), 1);
  const auto r = model.Fixtures().Item(1);
  EXPECT_EQ(model.Current(), r);
  EXPECT_EQ(r->ID, -1);
  EXPECT_EQ(r->Filename, "/m/ies/lum1.v2");
  EXPECT_EQ(r->Number, "lum1");
  EXPECT_EQ(r->Description, "lum1.v2");
  EXPECT_EQ(r->Fmt, 3);
  EXPECT_EQ(r->Source, "SON-T");
  EXPECT_EQ(r->Wattage, 150);
  EXPECT_EQ(r->Flux, 16.0f);
  EXPECT_EQ(r->InclinationInLab, 15.0f);
  EXPECT_EQ(r->LDF, 0.92f);
}

TEST_F(BrowserModel, AChosenFileProposesItsLampsFluxAndATypedFluxIsKept) {
  model.Initialization();
  sink->valide = true;
  const std::string data = HV_TEST_DATA "/third-party/photometry/";
  // klm read off each file: EULUMDAT line 29 (500 lm), IES lumens x lamps (500 lm).
  const struct {
    std::string file;
    std::int32_t format;
    float typed, flux;
    bool toType;
  } cases[] = {
      {data + "ldt/relative.ldt", 6, 0.0f, 0.5f, false},
      {data + "ldt/relative.ldt", 6, 9.0f, 0.5f, false},  // the file's proposal replaces an older entry
      {data + "ies95/relative_photometry.ies", 3, 0.0f, 0.5f, false},
      {data + "ldt/absolute.ldt", 6, 0.0f, 0.5f, false},   // absolute photometry: its set's, the luminaire's own
      {data + "ldt/absolute.ldt", 6, 3.0f, 0.5f, false},   // ... also over what was typed before
      {HV_TEST_DATA "/photometry/formats/half.cen", 4, 2.5f, 2.5f, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(model.ChooseFile(c.file, c.format, c.typed)) << c.file;
    EXPECT_EQ(model.Current()->Flux, c.flux) << c.file;
    EXPECT_EQ(model.FileFluxToType(), c.toType) << c.file;
  }
  // An IES file of absolute photometry (lumens -1) gives its luminaire's
  // own flux, 750 pi lm from its candela (worked out beside the file's engine
  // test), also over a flux typed before choosing it; one typed after
  // choosing it is kept when the same file is chosen again.
  const std::string absolute = HV_TEST_DATA "/photometry/formats/absolute_400cd.ies";
  ASSERT_TRUE(model.ChooseFile(absolute, 3, 0.0f));
  EXPECT_NEAR(model.Current()->Flux, 2.356194f, 1e-5f);
  EXPECT_FALSE(model.FileFluxToType());
  ASSERT_TRUE(model.FileOwnFlux());
  EXPECT_NEAR(*model.FileOwnFlux(), 2.356194f, 1e-5f);
  ASSERT_TRUE(model.ChooseFile(absolute, 3, 3.0f));
  EXPECT_NEAR(model.Current()->Flux, 2.356194f, 1e-5f);
  EXPECT_TRUE(model.SetFileFlux(3.0f));
  ASSERT_TRUE(model.ChooseFile(absolute, 3));
  EXPECT_EQ(model.Current()->Flux, 3.0f);
  EXPECT_NEAR(model.FileOwnFlux().value_or(0), 2.356194f, 1e-5f);
  // A file refused by the host changes nothing of the one chosen before.
  sink->valide = false;
  EXPECT_FALSE(model.ChooseFile(data + "ldt/relative.ldt", 6));
  EXPECT_EQ(model.Current()->Flux, 3.0f);
  EXPECT_NEAR(model.FileOwnFlux().value_or(0), 2.356194f, 1e-5f);
  sink->valide = true;
  // A file of relative photometry has no such flux.
  ASSERT_TRUE(model.ChooseFile(data + "ldt/relative.ldt", 6, 0.0f));
  EXPECT_FALSE(model.FileOwnFlux());

  // A lamp chosen from the list for the file is the user's: its flux stays.
  const auto lamp = model.SetFileLamp(1);
  ASSERT_TRUE(lamp);
  ASSERT_TRUE(model.ChooseFile(data + "ldt/relative.ldt", 6, *lamp));
  EXPECT_EQ(model.Current()->Flux, *lamp);
  (void)model.SetFileLamp(-1);

  // A flux typed after choosing is the one the record keeps.
  ASSERT_TRUE(model.ChooseFile(data + "ldt/relative.ldt", 6, 0.0f));
  EXPECT_TRUE(model.SetFileFlux(4.0f));
  EXPECT_EQ(model.Fixtures().Item(1)->Flux, 4.0f);
  EXPECT_FALSE(model.SetFileFlux(-1.0f));
  EXPECT_EQ(model.Fixtures().Item(1)->Flux, 4.0f);
  // A catalogue luminaire's flux is its lamp's: typing in the file row leaves it.
  model.SetCurrentRow(RowOf(12));
  const float catalogue = model.Current()->Flux;
  EXPECT_FALSE(model.SetFileFlux(4.0f));
  EXPECT_EQ(model.Current()->Flux, catalogue);
}

TEST_F(BrowserModel, PreviewAsksUntilTheHostHasNoMoreCurves) {
  model.Initialization();
  model.SetCurrentRow(RowOf(5));
  sink->curves = 6;
  auto diagram = hv::photometric::PolarDiagram::Create();
  model.FillPreview(*diagram);
  ASSERT_EQ(sink->curveRequests.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(sink->curveRequests[i].matrix, "123456");
    EXPECT_EQ(sink->curveRequests[i].i, static_cast<int>(i));
    EXPECT_EQ(sink->curveRequests[i].fmt, 1);
    EXPECT_EQ(sink->curveRequests[i].category, 1);
  }
  const auto curves = diagram->Curves();
  ASSERT_EQ(curves->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    const auto curve = *curves->Item(i);
    EXPECT_EQ(curve->Color(), 0x0000FFu << (8 * (i % 3))) << i;
    EXPECT_EQ(curve->Position(), i % 2 ? hv::photometric::hvRightPosition
                                       : hv::photometric::hvLeftPosition);
    EXPECT_EQ(curve->NumberOfValues(), 4);
    EXPECT_EQ(*curve->Intensity(0), 100.0f * static_cast<float>(i + 1));
    EXPECT_EQ(curve->Plan(), 90.0f * static_cast<float>(i)) << i;  // the legend's plane column
  }

  sink->curves = -1;  // a host that never stops
  model.SetCurrentRow(RowOf(12));
  sink->curveRequests.clear();
  model.FillPreview(*diagram);
  EXPECT_EQ(sink->curveRequests.size(), 16u);
  EXPECT_EQ(sink->curveRequests[0].matrix, "AREA60");  // not cut: not MAT
  EXPECT_EQ(diagram->Curves()->Count(), 16);

  sink->curveRequests.clear();
  model.SetCurrentRow(-1);
  model.FillPreview(*diagram);
  EXPECT_TRUE(sink->curveRequests.empty());
  EXPECT_EQ(diagram->Curves()->Count(), 0);
}

// The legend names the luminaire of each curve; the user's file is asked for
// by its full name (it has no matrix number) and named by its file name.
TEST_F(BrowserModel, PreviewCurvesNameTheirLuminaireAndAFileIsAskedByItsName) {
  model.Initialization();
  sink->valide = true;
  sink->curves = 2;
  auto diagram = hv::photometric::PolarDiagram::Create();
  model.SetCurrentRow(RowOf(12));
  model.FillPreview(*diagram);
  ASSERT_EQ(diagram->Curves()->Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ((*diagram->Curves()->Item(i))->Matrix(), "AREA60") << i;

  const std::string file = HV_TEST_DATA "/photometry/formats/absolute_400cd.ies";
  ASSERT_TRUE(model.ChooseFile(file, 3, 1.0f));
  sink->curveRequests.clear();
  model.FillPreview(*diagram);
  ASSERT_EQ(sink->curveRequests.size(), 3u);
  EXPECT_EQ(sink->curveRequests[0].matrix, file);
  EXPECT_EQ(sink->curveRequests[0].fmt, 3);
  ASSERT_EQ(diagram->Curves()->Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ((*diagram->Curves()->Item(i))->Matrix(), "absolute_400cd.ies") << i;
}

}  // namespace
