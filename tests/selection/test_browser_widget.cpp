// The browser window offscreen: its captions, the file dialog's set-up, the
// lists it shows and a picture of it for a person to look at.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

#include "controls/commdlg/comm_dlg_ext.h"
#include "controls/photometric/polardiagram.h"
#include "platform/widgets/number_field.h"
#include "selection/matrix_browser.h"
#include "selection_test_util.h"
#include "tests/support/picture_check.h"

namespace {

using hv::selection::hvMatrixBrowser;

class BrowserWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)browser.Events().Advise(sink);
    browser.FixtureManager(selection_test::OpenManager(selection_test::MakeCatalogue(folder)));
    const char* pollution[] = {"High", "Medium", "Low"};
    for (int code = 1; code <= 3; ++code) browser.SetPollutionCategory(code, pollution[code - 1]);
    for (int code = 1; code <= 4; ++code)
      browser.SetCleaningCycle(code, QString::number(code == 1 ? 12 : code == 2 ? 18 : code == 3 ? 24 : 36) +
                                         QStringLiteral(" Month"));
    browser.PathOfPictures(QString::fromStdString(folder.Path().string()) + "/");
  }
  template <class W>
  W* Child(const char* name) {
    W* w = browser.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }

  hvtest::TempFolder folder;
  hvMatrixBrowser browser;
  std::shared_ptr<selection_test::ScriptedSink> sink = std::make_shared<selection_test::ScriptedSink>();
};

TEST_F(BrowserWidget, RessourceSetsACaptionAndIgnoresUnknownNumbers) {
  QLabel* find = Child<QLabel>("lblFindMatrix");
  ASSERT_TRUE(find);
  EXPECT_EQ(find->text(), "Matrix number :");
  browser.Ressource(hv::selection::hvIDFindMatrix, QStringLiteral("Numéro de matrice :"));
  EXPECT_EQ(find->text(), QStringLiteral("Numéro de matrice :"));
  const QList<QLabel*> before = browser.findChildren<QLabel*>();
  QStringList texts;
  for (QLabel* l : before) texts << l->text();
  browser.Ressource(hv::selection::hvIDTypeFlux + 1, QStringLiteral("changed"));
  browser.Ressource(0, QStringLiteral("changed"));
  QStringList after;
  for (QLabel* l : browser.findChildren<QLabel*>()) after << l->text();
  EXPECT_EQ(after, texts);
}

TEST_F(BrowserWidget, FindFieldAndSelectedSwitchFilterTheList) {
  browser.Initialization();
  auto* list = Child<QTableView>("lstFixtures");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->model()->rowCount(), 4);
  browser.FindMatrix(QStringLiteral("a"));  // ALPHA1, AREA60
  EXPECT_EQ(list->model()->rowCount(), 2);
  browser.FindMatrix(QString());
  browser.SelectRow(browser.Model().RowOfID(9));
  browser.ShowSelectedOnly(true);
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "LUM7");
  EXPECT_EQ(Child<QLabel>("lblCountValue")->text(), "1");
}

TEST_F(BrowserWidget, FileDialogSetUpAndItsAnswers) {
  browser.Initialization();
  hv::commdlg::CommDlgExt* seen = nullptr;
  browser.FileDialogRunner([&](hv::commdlg::CommDlgExt& d) {
    seen = &d;
    return hv::Status(hv::commdlg::kInvalidProcedureCall);  // the user cancelled
  });
  EXPECT_FALSE(browser.BrowseFile());  // the file row starts on IES
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->DefaultExt(), "*.ies");
  EXPECT_EQ(seen->Filter(), "IES (*.ies)|*.ies");
  EXPECT_EQ(seen->flags(), 2625540);
  EXPECT_TRUE(seen->CancelError());
  EXPECT_TRUE(seen->ShowPreview());
  EXPECT_EQ(seen->InitDir(), "/m/ies/");
  EXPECT_EQ(seen->hOwner(), &browser);
  EXPECT_EQ(browser.Fixtures().Count(), 0);
  EXPECT_TRUE(sink->validated.empty());

  // A dialog that ends without a file, but without failing, selects nothing either.
  browser.FileDialogRunner([](hv::commdlg::CommDlgExt& d) {
    d.FileName(QString());
    return hv::Status();
  });
  EXPECT_FALSE(browser.BrowseFile());
  EXPECT_EQ(browser.Fixtures().Count(), 0);

  browser.FileDialogRunner([](hv::commdlg::CommDlgExt& d) {
    d.FileName(QStringLiteral("/data/chosen.ies"));
    return hv::Status();
  });
  ASSERT_TRUE(browser.BrowseFile());
  EXPECT_EQ(sink->validated, (std::vector<std::string>{"/data/chosen.ies"}));
  ASSERT_EQ(browser.Fixtures().Count(), 1);
  EXPECT_EQ(browser.Fixtures().Item(1)->ID, -1);
  EXPECT_EQ(browser.FileDialog(), seen);  // one dialog object, made on first use

  // The next showing opens on the current file.
  browser.FileDialogRunner([&](hv::commdlg::CommDlgExt& d) {
    EXPECT_EQ(d.FileName(), "/data/chosen.ies");
    return hv::Status(hv::commdlg::kInvalidProcedureCall);
  });
  EXPECT_FALSE(browser.BrowseFile());
  EXPECT_EQ(browser.Fixtures().Item(1)->Filename, "/data/chosen.ies");
}

TEST_F(BrowserWidget, HelpKeyAsksTheHostForHelp) {
  browser.Initialization();
  QLineEdit* find = Child<QLineEdit>("txtFindMatrix");
  ASSERT_TRUE(find);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(find, &f1);  // not taken by the field: it reaches the browser
  EXPECT_EQ(sink->Count("HelpContext"), 1);
  QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QApplication::sendEvent(&browser, &other);
  EXPECT_EQ(sink->Count("HelpContext"), 1);
}

TEST_F(BrowserWidget, ALargeCatalogueIsReadOnceAndFilteredWithoutTheCatalogue) {
  hvtest::TempFolder big;
  const std::string path = selection_test::MakeCatalogue(big);
  ASSERT_EQ(catalog_test::Exec(path,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                               " INSERT INTO hvFixture (cType, cSource, nWattage, cMatrix, nFmt, nFlags)"
                               " SELECT 'Bulk', 'SON-T', 150, printf('B%05d', i), 3, 1 FROM n;"),
            "");
  auto manager = selection_test::OpenManager(path);
  browser.FixtureManager(manager);
  browser.Initialization();
  auto* list = Child<QTableView>("lstFixtures");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->model()->rowCount(), 20004);
  ASSERT_FALSE(manager->OpenDatabase(big.File("none.db")));  // from here on no query can answer
  browser.FindMatrix(QStringLiteral("b1999"));  // B19990 .. B19999
  EXPECT_EQ(list->model()->rowCount(), 10);
  browser.FindMatrix(QString());
  browser.SelectRow(browser.Model().RowOfID(5));
  browser.ShowSelectedOnly(true);
  EXPECT_EQ(list->model()->rowCount(), 1);
}

TEST_F(BrowserWidget, PictureOfAMultipleSelectionWithAFileLuminaire) {
  // As a user would: find a matrix number, select two luminaires, type an
  // LMF, add a file luminaire.
  browser.MultiSelection(true);
  sink->curves = 4;
  browser.Initialization();
  browser.resize(1100, 640);
  browser.show();
  auto* list = Child<QTableView>("lstFixtures");
  ASSERT_TRUE(list);
  browser.FindMatrix(QStringLiteral("a"));
  ASSERT_EQ(list->model()->rowCount(), 2);
  for (int row = 0; row < 2; ++row)
    list->model()->setData(list->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(browser.Fixtures().Count(), 2);
  EXPECT_EQ(browser.Fixtures().Item(1)->Number, "ALPHA1");
  EXPECT_EQ(browser.Fixtures().Item(2)->Number, "AREA60");
  browser.Model().SetMode(hv::selection::hvMFMode::UserLMF);
  ASSERT_TRUE(browser.Model().SetUserLMF(0.75f));
  EXPECT_EQ(browser.Fixtures().Item(1)->LMF, 0.75f);
  Child<QLineEdit>("txtFile")->setText(QStringLiteral("own"));
  Child<QLineEdit>("txtFlux")->setText(QStringLiteral("12"));
  Child<QLineEdit>("txtFlux")->setModified(true);  // as typed
  ASSERT_TRUE(browser.ChooseFileOfRow());
  ASSERT_EQ(browser.Fixtures().Count(), 3);
  EXPECT_EQ(browser.Fixtures().Item(3)->Filename, "/m/ies/own.ies");
  EXPECT_EQ(browser.Fixtures().Item(3)->Flux, 12.0f);  // a file that states no flux keeps the typed one
  EXPECT_EQ(Child<QLabel>("lblCountValue")->text(), "3");
  QApplication::processEvents();
  hvtest::SavePicture(browser, "matrix_browser_multiple.png");
}

TEST_F(BrowserWidget, TheFileRowsFluxIsInKlmAndTypedAfterTheFileItCounts) {
  browser.Initialization();
  browser.show();
  // The built-in caption "Flux" gets its unit beside the field; a host's
  // caption that carries it needs none.
  EXPECT_EQ(Child<QLabel>("lblFluxUnit")->text(), QStringLiteral("klm"));
  EXPECT_TRUE(Child<QLabel>("lblFluxUnit")->isVisible());
  browser.Ressource(hv::selection::hvIDFlux, QStringLiteral("Flux (klm)"));
  EXPECT_FALSE(Child<QLabel>("lblFluxUnit")->isVisible());
  auto* flux = Child<QLineEdit>("txtFlux");
  Child<QLineEdit>("txtFile")->setText(QStringLiteral(HV_TEST_DATA "/third-party/photometry/ldt/relative.ldt"));
  Child<QComboBox>("cboFormat")->setCurrentIndex(6 - 1);
  ASSERT_TRUE(browser.ChooseFileOfRow());
  EXPECT_EQ(browser.Fixtures().Item(1)->Flux, 0.5f);  // the file's 500 lm
  EXPECT_EQ(QLocale().toFloat(flux->text()), 0.5f);
  flux->setText(QLocale().toString(12.5, 'f', 1));
  flux->setModified(true);
  emit flux->editingFinished();
  EXPECT_EQ(browser.Fixtures().Item(1)->Flux, 12.5f);

  // Absolute photometry: the field shows the luminaire's own flux (750 pi lm)
  // and says what it is; chosen again after a flux was typed for it, the
  // typed one stays and the field still tells the file's own.
  Child<QLineEdit>("txtFile")->setText(QStringLiteral(HV_TEST_DATA "/photometry/formats/absolute_400cd.ies"));
  Child<QComboBox>("cboFormat")->setCurrentIndex(3 - 1);
  flux->clear();
  ASSERT_TRUE(browser.ChooseFileOfRow());
  EXPECT_EQ(flux->text(), QLocale().toString(2.356, 'f', 3));
  EXPECT_NEAR(browser.Fixtures().Item(1)->Flux, 2.356194f, 1e-5f);
  EXPECT_TRUE(flux->toolTip().contains(QLocale().toString(2.356, 'f', 3))) << flux->toolTip().toStdString();
  EXPECT_TRUE(flux->placeholderText().isEmpty());
  flux->setText(QLocale().toString(3.0, 'f', 1));
  flux->setModified(true);  // as typed
  ASSERT_TRUE(browser.ChooseFileOfRow());
  EXPECT_EQ(browser.Fixtures().Item(1)->Flux, 3.0f);
  EXPECT_EQ(QLocale().toFloat(flux->text()), 3.0f);
  EXPECT_TRUE(flux->toolTip().contains(QLocale().toString(2.356, 'f', 3)));
}

// The file row as a user works it, keys and all: files chosen one after
// another, fluxes typed and lamps clicked in the lamp list between. The flux
// a record gets is the one typed or the lamp's picked after its file was
// chosen, else the one the file gives (a relative file's lamps, an absolute
// file's own flux), never the one the field still showed, nor the lamp
// picked, for the file before. A lamp picked for the file gives it the
// lamp's source and LDF too (SON-T 150: 17.5 klm, LDF 0.92; no LMF row
// applies, so MF = LDF), and the lamp list shows the lamp of the file shown.
// Own fluxes: 1200 cd over the lower half, 2 pi x 1200 = 2400 pi lm; 1000 cd
// to 60 degrees then 400 cd at 90, 1700 pi lm.
TEST_F(BrowserWidget, EachChosenFileGivesItsFluxUnlessOneWasTypedForIt) {
  const QString formats = QStringLiteral(HV_TEST_DATA "/photometry/formats/");
  const std::map<QString, std::pair<QString, int>> files{
      {"R", {formats + "relative_2x10000lm.ies", 3}},  // states 2 x 10000 lm
      {"A", {formats + "absolute_2400pi_lm.ies", 3}},  // absolute, own 2400 pi lm
      {"B", {formats + "absolute_1700pi_lm.ies", 3}},  // absolute, own 1700 pi lm
      {"N", {formats + "half.cen", 4}},                // states no flux
  };
  const float ownA = 2.4f * 3.14159265f, ownB = 1.7f * 3.14159265f;
  struct Case {
    const char* name;
    std::vector<const char*> steps;  // a file's letter, "T" and the flux typed, or "L": the lamp clicked
    float flux;                      // of the record chosen last, klm; 0: none, to be typed
    bool lamp = false;               // whether that record carries the lamp
  };
  const Case cases[] = {
      {"relative, then absolute", {"R", "A"}, ownA},
      {"absolute, then relative", {"A", "R"}, 20.0f},
      {"absolute, then another absolute", {"A", "B"}, ownB},
      {"flux typed after choosing the absolute file", {"A", "T6.5"}, 6.5f},
      {"... and the same file chosen again", {"A", "T6.5", "A"}, 6.5f},
      {"flux typed for a relative file, then an absolute chosen", {"R", "T6.5", "A"}, ownA},
      {"flux typed for an absolute file, then a relative chosen", {"A", "T6.5", "R"}, 20.0f},
      {"flux typed for an absolute file, then another absolute chosen", {"A", "T6.5", "B"}, ownB},
      {"a file stating no flux after a relative one", {"R", "N"}, 0.0f},
      {"a file stating no flux after an absolute one", {"A", "N"}, 0.0f},
      {"flux typed before any file, then a file stating none", {"T6.5", "N"}, 6.5f},
      {"flux typed before any file, then an absolute", {"T6.5", "A"}, ownA},
      // An absolute file keeps its own flux: the lamp names its source and wattage.
      {"a lamp picked for the absolute file shown", {"A", "L"}, ownA, true},
      {"a lamp picked for the relative file shown", {"R", "L"}, 17.5f, true},
      {"... and the same file chosen again", {"R", "L", "R"}, 17.5f, true},
      {"a flux typed after the lamp for the file", {"A", "L", "T6.5"}, 6.5f, true},
      {"a lamp picked for a relative file, then an absolute chosen", {"R", "L", "A"}, ownA},
      {"a lamp picked for an absolute file, then a relative chosen", {"A", "L", "R"}, 20.0f},
      {"a lamp picked for an absolute file, then another absolute", {"A", "L", "B"}, ownB},
      {"a lamp picked for a file, then a file stating no flux", {"A", "L", "N"}, 0.0f},
      {"a lamp picked before any file, then a relative", {"L", "R"}, 20.0f},
      {"a lamp picked before any file, then a file stating no flux", {"L", "N"}, 17.5f, true},
      {"a lamp picked before any file, then an absolute", {"L", "A"}, ownA, true},
      // A lamp clicked while the catalogue luminaire shows is not its: the
      // file row shows no flux of it, and the luminaire keeps its own.
      {"a lamp picked while a catalogue luminaire shows", {"L"}, 33.0f, false},
  };
  browser.Initialization();
  browser.show();
  auto* file = Child<QLineEdit>("txtFile");
  auto* format = Child<QComboBox>("cboFormat");
  auto* flux = Child<QLineEdit>("txtFlux");
  auto* lamps = Child<QTableView>("lstLamps");
  const int son150 = 1;  // lamps by source: CPO 60, SON-T 150, SON-T 250
  ASSERT_EQ(lamps->model()->index(son150, 2).data().toString(), QLocale().toString(17.5, 'f', 3));
  const auto typeOver = [](QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each sequence starts on a catalogue luminaire with an empty file row.
    browser.SelectRow(browser.Model().RowOfID(9));
    flux->clear();
    file->clear();
    for (const QString step : c.steps) {
      if (step.startsWith('T')) {
        typeOver(flux, QLocale().toString(step.mid(1).toDouble(), 'f', 1));
        continue;
      }
      if (step == QLatin1String("L")) {
        QTest::mouseClick(lamps->viewport(), Qt::LeftButton, {},
                          lamps->visualRect(lamps->model()->index(son150, 0)).center());
        ASSERT_EQ(lamps->currentIndex().row(), son150);
        continue;
      }
      const auto& [path, fmt] = files.at(step);
      format->setCurrentIndex(fmt - 1);
      const int before = int(sink->validated.size());
      typeOver(file, path);
      ASSERT_EQ(int(sink->validated.size()), before + 1);
      ASSERT_EQ(browser.Model().Current()->Filename, path.toStdString());
    }
    const auto record = browser.Model().Current();
    ASSERT_TRUE(record);
    EXPECT_NEAR(record->Flux, c.flux, 1e-5f);
    if (record->ID > 0) {
      EXPECT_EQ(flux->text(), QString());
      EXPECT_EQ(record->Source, "SON-T");
      EXPECT_EQ(record->Wattage, 250);
      continue;
    }
    EXPECT_EQ(browser.Model().FileFluxToType(), c.flux == 0.0f);
    EXPECT_EQ(record->Source, c.lamp ? "SON-T" : "");
    EXPECT_EQ(record->Wattage, c.lamp ? 150 : 0);
    EXPECT_NEAR(record->MF, c.lamp ? 0.92f : 1.0f, 1e-6f);
    EXPECT_EQ(lamps->currentIndex().row(), c.lamp ? son150 : -1);
    // The field shows the record's flux: as the program writes it, or as typed.
    if (c.flux == 0.0f)
      EXPECT_EQ(flux->text(), QString());
    else
      EXPECT_NEAR(QLocale().toFloat(flux->text()), c.flux, 0.0005f) << flux->text().toStdString();
  }
}

// Where the catalogue has no LMF row for the luminaire's IP, pollution
// category and cleaning cycle, the LMF field says that none applies instead
// of showing 1.00 as if the catalogue gave it; a typed LMF needs no row.
TEST_F(BrowserWidget, TheLMFFieldSaysWhenNoCatalogueRowApplies) {
  struct Case {
    std::int32_t pc;
    float lmf;
    QString shown;
    bool told;
  };
  for (const Case& c : {Case{2, 0.8f, QLocale().toString(0.8, 'f', 2), false},
                        Case{3, 1.0f, QStringLiteral("\u2014"), true}}) {
    SCOPED_TRACE(c.pc);
    browser.Fixtures().RemoveAll();
    browser.Fixtures().Add("123456AB", "", 17.5f, 3, c.pc, 1, c.lmf, 0.92f, c.lmf * 0.92f, 5,
                           "Road A/Glass/Alu/SON-T/150/Pos 1", "SON-T", 150, 5, 1, "", "", "", 1);
    browser.Initialization();
    ASSERT_TRUE(browser.Current());
    auto* lmf = Child<QLineEdit>("txtLMF");
    // The dash is no factor: the empty field says it in grey.
    EXPECT_EQ(lmf->text().isEmpty() ? lmf->placeholderText() : lmf->text(), c.shown);
    EXPECT_EQ(lmf->toolTip().contains(QStringLiteral("No maintenance factor row")), c.told) << lmf->toolTip().toStdString();
  }
  browser.Model().SetMode(hv::selection::hvMFMode::UserLMF);
  EXPECT_EQ(Child<QLineEdit>("txtLMF")->text(), QLocale().toString(1.0, 'f', 2));
  EXPECT_TRUE(Child<QLineEdit>("txtLMF")->toolTip().isEmpty());
}

// A factor typed in the browser is taken when its field takes it. One the
// field refuses (an MF of 0 gives no light) is told at the field with the
// field's name and range, stays as typed for the window's Ok to name, and
// the luminaire keeps its factor; what the browser shows next leaves it.
TEST_F(BrowserWidget, ATypedFactorIsTakenOrLeftAsTypedForOkToName) {
  browser.Fixtures().Add("123456AB", "", 17.5f, 3, 2, 1, 0.8f, 0.92f, 0.8f * 0.92f, 5,
                         "Road A/Glass/Alu/SON-T/150/Pos 1", "SON-T", 150, 5, 1, "", "", "", 1);
  browser.Ressource(hv::selection::hvIDUserMF, QStringLiteral("User MF"));
  browser.Initialization();
  browser.show();
  browser.Model().SetMode(hv::selection::hvMFMode::UserMF);
  auto* mf = Child<hv::widgets::NumberField>("txtMF");
  const auto type = [mf](const char* text) {
    mf->setFocus();
    mf->selectAll();
    QTest::keyClicks(mf, QString::fromLatin1(text));
    QTest::keyClick(mf, Qt::Key_Return);
  };
  const auto record = browser.Model().Current();
  ASSERT_TRUE(record);
  const float held = record->MF;
  type("0");
  EXPECT_FALSE(mf->Accepted());
  EXPECT_EQ(mf->text(), QStringLiteral("0"));
  EXPECT_EQ(mf->LastRefusal(),
            QStringLiteral("User MF: \u201C0\u201D is not accepted. Type a number from 0.01 to 1 with at most 2 decimals."));
  EXPECT_EQ(record->MF, held);
  browser.Model().SetPC(1);  // the frame changes: the refused text stays
  EXPECT_EQ(mf->text(), QStringLiteral("0"));
  type("0.5");
  EXPECT_TRUE(mf->Accepted());
  EXPECT_EQ(record->MF, 0.5f);
  EXPECT_EQ(mf->text(), QLocale().toString(0.5, 'f', 2));
}

TEST_F(BrowserWidget, PictureOfTheBrowserOnACurrentLuminaire) {
  // The current luminaire's picture, drawn here: a grey pole with a lantern.
  QImage photo(160, 120, QImage::Format_RGB32);
  photo.fill(QColor(200, 220, 240));
  {
    QPainter p(&photo);
    p.fillRect(76, 30, 8, 90, QColor(90, 90, 90));
    p.fillRect(60, 20, 50, 14, QColor(40, 40, 40));
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPoint(85, 38), 12, 6);
  }
  ASSERT_TRUE(photo.save(QString::fromStdString(folder.File("roada.jpg")), "JPG"));

  browser.Fixtures().Add("123456AB", "", 17.5f, 3, 2, 1, 0.8f, 0.92f, 0.8f * 0.92f, 5,
                         "Road A/Glass/Alu/SON-T/150/Pos 1", "SON-T",
                         150, 5, 1, "roada.pdf", "", "roada.jpg", 1);
  sink->curves = 6;
  browser.Initialization();
  browser.resize(1100, 640);
  browser.show();
  QApplication::processEvents();

  ASSERT_TRUE(browser.Current());
  EXPECT_EQ(browser.Current()->ID, 5);
  EXPECT_EQ(browser.Catalog(), "roada.pdf");
  EXPECT_EQ(browser.Preview().Curves()->Count(), 6);
  auto* picture = Child<QLabel>("imgPicture");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(Child<QTableView>("lstFixtures")->currentIndex().data().toString(), "123456AB");

  hvtest::SavePicture(browser, "matrix_browser.png");
}

}  // namespace

// Squeezed to its smallest, as in the search assistant's tab: a single choice
// keeps three luminaires in sight, ticking several to try keeps six, and the
// file row's name field still shows a file name.
TEST_F(BrowserWidget, SqueezedItKeepsRowsAndTheFileNameInSight) {
  browser.Initialization();
  browser.show();
  auto* list = Child<QTableView>("lstFixtures");
  auto* file = Child<QLineEdit>("txtFile");
  ASSERT_TRUE(list && file);
  for (const auto& [multiple, rows] : {std::pair{false, 3}, std::pair{true, 6}}) {
    SCOPED_TRACE(rows);
    browser.MultiSelection(multiple);
    browser.resize(browser.minimumSizeHint());
    QApplication::processEvents();
    EXPECT_GE(list->viewport()->height(), rows * list->verticalHeader()->defaultSectionSize());
    EXPECT_GE(file->width(), file->fontMetrics().horizontalAdvance(QStringLiteral("GenericRoad.ldt")));
    hvtest::SavePicture(browser, QStringLiteral("matrix_browser_squeezed_%1.png").arg(rows));
  }
}
