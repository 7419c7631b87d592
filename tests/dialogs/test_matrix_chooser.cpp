// The photometry chooser around the real luminaire browser, on a catalogue made
// from tests/data/services/catalogue.sql (luminaire 7 only), and the callers'
// protocol that hands back the chosen record.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "controls/photometric/curves.h"
#include "controls/photometric/polardiagram.h"
#include "catalog/db/catalog_db.h"
#include "dialogs/status_recorder.h"
#include "selection/fixture_manager.h"
#include "selection/matrix_browser.h"
#include "support/scripted_modal_run.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "varizove/dialogs/matrix_selection.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;
using hv::selection::hvFixture;
using hv::testing::ScriptedPresenter;

class Chooser : public ::testing::Test {
 protected:
  Chooser() {
    const std::string catalogue = dir_.File("Fixture.db");
    EXPECT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
    EXPECT_EQ(catalog_test::Exec(catalogue, catalog_test::ReadText(HV_TEST_DATA "/services/catalogue.sql")), "");
    context_.manager = std::make_shared<hv::selection::hvFixtureManager>();
    EXPECT_TRUE(context_.manager->OpenDatabase(catalogue));
    context_.pathOfPictures = QString::fromStdString(dir_.Path().string() + "/");
  }

  static hvFixture Luminaire(std::int32_t id) {
    hvFixture record;
    record.ID = id;
    record.Number = id == 7 ? "peak200" : "gone";
    record.Fmt = 6;
    return record;
  }

  hvtest::TempFolder dir_;
  MatrixSelectionContext context_;
};

void RaiseCurrentChange(frmMatrixSelection& dialog) {
  dialog.hvMatrix().Events().Raise([](hv::selection::hvMatrixBrowserEvents& sink) { sink.CurrentChange(); });
}

TEST_F(Chooser, RemovedLuminaireWarnsOnceOnTheFirstActivation) {
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  frmMatrixSelection dialog(context_);
  dialog.hvMatrix().Fixtures().Add(Luminaire(999));
  dialog.Activate();
  ASSERT_EQ(presenter.Requests().size(), 1u);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().icon, hv::widgets::MessageIcon::Warning);
  EXPECT_EQ(dialog.hvMatrix().Fixtures().Count(), 0);
  dialog.Activate();
  EXPECT_EQ(presenter.Requests().size(), 1u);
}

TEST_F(Chooser, ShowAndSelectFollowTheCurrentLuminaire) {
  frmMatrixSelection dialog(context_);
  // Everything is enabled until the browser says otherwise.
  EXPECT_TRUE(dialog.cmdShow().isEnabled() && dialog.cmdSelect().isEnabled());
  ASSERT_EQ(dialog.hvMatrix().Current(), nullptr);
  StatusRecorder status;
  RaiseCurrentChange(dialog);
  EXPECT_FALSE(dialog.cmdShow().isEnabled());
  EXPECT_FALSE(dialog.cmdSelect().isEnabled());
  EXPECT_EQ(status.messages, (std::vector<std::pair<QString, int>>{{QString(), kClear}}));

  dialog.hvMatrix().Fixtures().Add(Luminaire(7));
  dialog.Activate();
  ASSERT_NE(dialog.hvMatrix().Current(), nullptr);
  RaiseCurrentChange(dialog);
  EXPECT_TRUE(dialog.cmdShow().isEnabled());
  EXPECT_TRUE(dialog.cmdSelect().isEnabled());

  dialog.resize(dialog.sizeHint());
  hvtest::SavePicture(dialog, "dialogs_matrix_selection.png");
}

// A luminaire taken from a file (absolute photometry, lumens -1) in the
// chooser: its preview draws the file's curves, each named by the file, and
// the flux field proposes the luminaire's own flux (750 pi lm).
TEST_F(Chooser, AFileLuminaireGetsItsPreviewAndItsOwnFlux) {
  frmMatrixSelection dialog(context_);
  dialog.Activate();
  auto& browser = dialog.hvMatrix();
  browser.findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(3 - 1);
  browser.findChild<QLineEdit*>(QStringLiteral("txtFile"))
      ->setText(QStringLiteral(HV_TEST_DATA "/photometry/formats/absolute_400cd.ies"));
  ASSERT_TRUE(browser.ChooseFileOfRow());
  EXPECT_EQ(browser.findChild<QLineEdit*>(QStringLiteral("txtFlux"))->text(), QLocale().toString(2.356, 'f', 3));
  const auto curves = browser.Preview().Curves();
  // A file without a category: the four main planes and the maximum's two.
  ASSERT_EQ(curves->Count(), 6);
  for (std::int32_t i = 0; i < curves->Count(); ++i)
    EXPECT_EQ((*curves->Item(i))->Matrix(), QStringLiteral("absolute_400cd.ies")) << i;
  // The legend's plane column: C0, C180, C90 and C270 for the main planes.
  const float planes[] = {0, 180, 90, 270};
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ((*curves->Item(i))->Plan(), planes[i]) << i;
  // The legend heads its columns.
  EXPECT_EQ(browser.Preview().TitleOfMatrix(), QStringLiteral("Matrix"));
  EXPECT_TRUE(browser.Preview().LegendVisible());
  // 400 cd straight down per klm of the luminaire's own flux.
  EXPECT_NEAR((*curves->Item(0))->IntensityMax(), 400.0f / 2.356194f, 0.05f);
  dialog.resize(dialog.sizeHint());
  hvtest::PictureNeeds needs;
  needs.colours = {QColor(255, 0, 0), QColor(0, 255, 0)};
  needs.tolerance = 40;
  hvtest::SavePicture(dialog, "dialogs_matrix_selection_file.png", needs);
}

TEST_F(Chooser, CancelClearsTheStatusBarAndSelectDoesNot) {
  StatusRecorder status;
  frmMatrixSelection cancelled(context_);
  cancelled.cmdCancel().click();
  EXPECT_FALSE(cancelled.bSelect);
  EXPECT_EQ(status.messages.size(), 1u);
  frmMatrixSelection selected(context_);
  selected.cmdSelect().click();
  EXPECT_TRUE(selected.bSelect);
  EXPECT_EQ(status.messages.size(), 1u);
}

TEST_F(Chooser, ProtocolHandsBackOnlyOneSelectedRecord) {
  struct Case {
    const char* what;
    std::int32_t presetId;
    int added;       // records the user adds
    bool select;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {"kept preset", 7, 0, true, "peak200"},
      {"cancel", 7, 0, false, std::nullopt},
      {"no luminaire yet", 0, 0, true, std::nullopt},
      {"two records", 7, 1, true, std::nullopt},
  };
  for (const Case& c : cases) {
    int presetCount = -1;
    hvtest::ScriptedModalRun run;
    run.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& shown) {
                 auto& dialog = static_cast<frmMatrixSelection&>(shown);
                 presetCount = dialog.hvMatrix().Fixtures().Count();
                 for (int i = 0; i < c.added; ++i) dialog.hvMatrix().Fixtures().Add(Luminaire(7));
                 (c.select ? dialog.cmdSelect() : dialog.cmdCancel()).click();
               }});
    const auto result = ChooseMatrix(context_, Luminaire(c.presetId), nullptr);
    EXPECT_EQ(presetCount, c.presetId != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(result ? std::optional(result->Number) : std::nullopt, c.chosen) << c.what;
  }
}

// The chooser as the properties pane, the group-edition bar and the
// standard-road assistant open it: on the group's luminaire of a file, its
// flux in the file row. Another file chosen there gives its own flux, not the
// one the row showed nor a lamp picked for the group's file; a flux typed or
// a lamp picked after choosing it is the one handed back, the lamp with its
// LDF (HPS 150 W: 17.5 klm, LDF 0.90; no LMF row applies, so MF = LDF).
// Own flux of the absolute file: 2 pi x 1200 cd = 2400 pi lm.
TEST_F(Chooser, AFileChosenOverTheGroupsFileGivesItsOwnFlux) {
  const QString formats = QStringLiteral(HV_TEST_DATA "/photometry/formats/");
  // The lamp list: HPS 150 before the catalogue's SON-T 150, by source.
  EXPECT_EQ(catalog_test::Exec(dir_.File("Fixture.db"),
                               "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) "
                               "VALUES ('HPS', 150, 17.5, 0.90, 0);"),
            "");
  const auto fileRecord = [&](const char* name, float flux) {
    hvFixture record;
    record.ID = -1;
    record.Fmt = 3;
    record.Filename = (formats + name).toStdString();
    record.Number = name;
    record.Flux = flux;
    record.LMF = record.LDF = record.MF = 1.0f;
    return record;
  };
  const float ownAbsolute = 2.4f * 3.14159265f;
  struct Case {
    const char* what;
    hvFixture held;
    std::vector<const char*> steps;  // a file chosen, "L": the HPS lamp clicked, "T": 6.5 klm typed
    float flux, mf;
  };
  const Case cases[] = {
      {"relative held, absolute chosen", fileRecord("relative_2x10000lm.ies", 20.0f), {"absolute_2400pi_lm.ies"},
       ownAbsolute, 1.0f},
      {"absolute held with a flux of the user's, relative chosen", fileRecord("absolute_2400pi_lm.ies", 9.0f),
       {"relative_2x10000lm.ies"}, 20.0f, 1.0f},
      {"relative held, absolute chosen, flux typed", fileRecord("relative_2x10000lm.ies", 20.0f),
       {"absolute_2400pi_lm.ies", "T"}, 6.5f, 1.0f},
      {"lamp picked for the held absolute file, then a relative chosen", fileRecord("absolute_2400pi_lm.ies", 9.0f),
       {"L", "relative_2x10000lm.ies"}, 20.0f, 1.0f},
      {"lamp picked for the held relative file, then an absolute chosen", fileRecord("relative_2x10000lm.ies", 20.0f),
       {"L", "absolute_2400pi_lm.ies"}, ownAbsolute, 1.0f},
      // The lamp names the source of an absolute file's light, not its amount.
      {"absolute chosen, then the lamp picked", fileRecord("relative_2x10000lm.ies", 20.0f),
       {"absolute_2400pi_lm.ies", "L"}, ownAbsolute, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString shown;
    hvtest::ScriptedModalRun run;
    run.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                 auto& dialog = static_cast<frmMatrixSelection&>(d);
                 dialog.show();
                 dialog.Activate();  // what the first activation does before the user types
                 auto& browser = dialog.hvMatrix();
                 auto* flux = browser.findChild<QLineEdit*>(QStringLiteral("txtFlux"));
                 auto* file = browser.findChild<QLineEdit*>(QStringLiteral("txtFile"));
                 auto* lamps = browser.findChild<QTableView*>(QStringLiteral("lstLamps"));
                 ASSERT_EQ(lamps->model()->index(0, 0).data().toString(), QStringLiteral("HPS"));
                 shown = flux->text();
                 for (const QString step : c.steps) {
                   if (step == QLatin1String("L")) {
                     QTest::mouseClick(lamps->viewport(), Qt::LeftButton, {},
                                       lamps->visualRect(lamps->model()->index(0, 0)).center());
                   } else if (step == QLatin1String("T")) {
                     flux->setFocus();
                     flux->selectAll();
                     QTest::keyClicks(flux, QLocale().toString(6.5, 'f', 1));
                     QTest::keyClick(flux, Qt::Key_Return);
                   } else {
                     file->setFocus();
                     file->selectAll();
                     QTest::keyClicks(file, formats + step);
                     QTest::keyClick(file, Qt::Key_Return);
                   }
                 }
                 dialog.cmdSelect().click();
               }});
    const auto result = ChooseMatrix(context_, c.held, nullptr);
    EXPECT_EQ(shown, QLocale().toString(c.held.Flux, 'f', 3));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Filename, (formats + c.steps[c.steps[0] == std::string("L") ? 1 : 0]).toStdString());
    EXPECT_NEAR(result->Flux, c.flux, 1e-5f);
    EXPECT_NEAR(result->MF, c.mf, 1e-6f);
    EXPECT_EQ(result->Source, c.mf < 1.0f ? "HPS" : "");
  }
}

}  // namespace
