// A luminaire gives the light its file states, whatever is clicked after it,
// by every way the program's windows set a luminaire's flux. The four files
// of the flux rule (absolute and relative photometry, IES and EULUMDAT; see
// support/flux_files.h) are chosen as the user's file and as catalogue
// luminaires, each also followed by a lamp picked in the lamp list, in the
// group dialog, the photometry chooser of the properties pane, the groups
// list, the standard-road assistant and the search assistant's luminaires.
// Each time the flux the window shows is the one the engine computes with,
// and straight below the luminaire at 10 m with MF 1 the ground gets
// E = I(0) [cd/klm] x flux [klm] / 10^2, the file's own candela for a file
// of absolute photometry.
#include "end_to_end_fixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "controls/statebutton/state_button.h"
#include "support/flux_files.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using hvtest::FluxFile;
using hvtest::kFluxFiles;

// What a user does in a luminaire browser.
class BrowserUser {
 public:
  explicit BrowserUser(hv::selection::hvMatrixBrowser& browser) : b_(browser) {}

  // The file typed into the file row, in its format, and Enter.
  void ChooseFile(const FluxFile& f) {
    b_.findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(f.format - 1);
    auto* file = Field("txtFile");
    file->setFocus();
    file->selectAll();
    QTest::keyClicks(file, QString::fromStdString(hvtest::FluxFilePath(f).string()));
    QTest::keyClick(file, Qt::Key_Return);
  }
  // The catalogue luminaire found by its matrix and clicked; in a browser of
  // several luminaires, ticked.
  void ChooseCatalogue(const FluxFile& f) {
    auto* find = Field("txtFindMatrix");
    find->setFocus();
    find->selectAll();
    QTest::keyClicks(find, QString::fromLatin1(f.matrix));
    QAbstractItemModel& rows = *List("lstFixtures")->model();
    ASSERT_EQ(rows.rowCount(), 1) << f.matrix;
    if (b_.Model().MultiSelection()) {
      ASSERT_TRUE(rows.setData(rows.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    }
    List("lstFixtures")->setCurrentIndex(rows.index(0, 0));
  }
  // The lamp of `klm` clicked in the lamp list.
  void PickLamp(double klm) {
    QTableView* lamps = List("lstLamps");
    const QString flux = QLocale().toString(klm, 'f', 3);
    for (int row = 0; row < lamps->model()->rowCount(); ++row)
      if (lamps->model()->index(row, 2).data().toString() == flux) return lamps->setCurrentIndex(lamps->model()->index(row, 0));
    ADD_FAILURE() << "no lamp of " << klm << " klm";
  }
  // "User MF" chosen and 1 typed.
  void TypeUserMF1() {
    for (QRadioButton* option : b_.findChildren<QRadioButton*>())
      if (option->text() == mdlGlobal::UIText(2753, QStringLiteral("User MF"))) option->click();
    auto* mf = Field("txtMF");
    ASSERT_FALSE(mf->isReadOnly());
    mf->setFocus();
    mf->selectAll();
    QTest::keyClicks(mf, QStringLiteral("1"));
    QTest::keyClick(mf, Qt::Key_Tab);  // the field is left
  }
  // The flux the browser shows of its current luminaire: the file row's for
  // the user's file; the catalogue row's for a catalogue luminaire, whose
  // file row then shows none.
  QString ShownFlux(bool file) {
    if (file) return Field("txtFlux")->text();
    EXPECT_EQ(Field("txtFlux")->text(), QString()) << "the file row shows a flux the luminaire does not get";
    QTableView* list = List("lstFixtures");
    return list->model()->index(list->currentIndex().row(), 7).data().toString();
  }

 private:
  QLineEdit* Field(const char* name) { return b_.findChild<QLineEdit*>(QString::fromLatin1(name)); }
  QTableView* List(const char* name) { return b_.findChild<QTableView*>(QString::fromLatin1(name)); }

  hv::selection::hvMatrixBrowser& b_;
};

// The ways a luminaire is chosen in a browser.
struct Route {
  const char* name;
  bool file;
  bool lamp;
};
const Route kRoutes[] = {
    {"file chosen", true, false},
    {"file, then a lamp clicked", true, true},
    {"catalogue luminaire", false, false},
    {"catalogue luminaire, then a lamp clicked", false, true},
};

// A catalogue luminaire keeps its own lamp, the 6.6 klm the catalogue pairs
// it with, whatever is clicked; the user's file takes the lamp clicked.
double LampOf(const Route& route) {
  if (!route.file) return hvtest::kCatalogueLampKlm;
  return route.lamp ? hvtest::kPickedLampKlm : 0.0;
}

// Does `route` for `f` in the browser and answers the flux it shows.
QString Choose(hv::selection::hvMatrixBrowser& browser, const FluxFile& f, const Route& route) {
  BrowserUser user(browser);
  if (route.file)
    user.ChooseFile(f);
  else
    user.ChooseCatalogue(f);
  if (route.lamp) user.PickLamp(hvtest::kPickedLampKlm);
  return user.ShownFlux(route.file);
}

// The number a window shows in the program's format.
double Shown(const QString& text) { return QLocale().toDouble(text); }

// E straight below a luminaire lit as `fixture` 10 m up, with MF 1, as the
// engine computes it.
double LitBelow(hv::Fixture& fixture) {
  auto project = hv::Project::Create();
  auto group = project->Configurations()->Add().value()->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
  auto lit = group->Fixture().value();
  EXPECT_TRUE(fixture.CopyTo(lit.get()).ok());
  EXPECT_TRUE(lit->MF(1.0f).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(0, 0, 10).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(1).ok() && grid->CountY(1).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->CalculateAll().ok());
  return grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value_or(-1);
}

class FluxRule : public EndToEndDriver {
 protected:
  FluxRule() : EndToEndDriver(true) {
    EXPECT_EQ(catalog_test::Exec(hv::catalog::DataFolder() / "Fixture.db", catalog_test::ReadText(hvtest::FluxCatalogueSql())),
              "");
    for (const FluxFile& f : kFluxFiles)
      fs::copy_file(hvtest::FluxFilePath(f), hv::catalog::DefaultMatrixFolder() / hvtest::FluxCatalogueName(f));
  }

  // A free project of one single luminaire 10 m above a grid of one point,
  // opened by the program with the group's node selected; its luminaire.
  std::shared_ptr<hv::Fixture> OpenOneLuminaire() {
    const QString file = ProjectFile("one luminaire.lpf");
    {
      auto project = hv::Project::Create();
      auto group = project->Configurations()->Add().value()->GroupsLuminaires()->Add().value();
      EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
      auto fixture = group->Fixture().value();
      EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
      EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
      EXPECT_TRUE(fixture->Flux(12).ok());
      EXPECT_TRUE(fixture->MF(0.8f).ok());
      EXPECT_TRUE(group->StartPoint().value()->SetPosition(0, 0, 10).ok());
      auto grid = project->Grids()->Add().value();
      EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
      EXPECT_TRUE(grid->CountX(1).ok() && grid->CountY(1).ok());
      EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
      EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    }
    Start({file});
    EXPECT_TRUE(W().CurrentProject()) << Status().toStdString();
    if (!W().CurrentProject()) return nullptr;
    Select(FirstKey(QStringLiteral("GRP_")));
    return W().CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value()->Fixture().value();
  }

  // The project's ground straight below its luminaire.
  double Below() {
    EXPECT_TRUE(W().CurrentProject()->CalculateAll().ok());
    return W().CurrentProject()->Grids()->Item(0).value()->Value(hv::hvIlluminance, 0, 0, -1, -1).value_or(-1);
  }

  // The luminaire `fixture` lights with the flux `shown` said, and the light
  // the rule gives for `f` and `lamp`.
  static void ExpectLit(hv::Fixture& fixture, const QString& shown, const FluxFile& f, double lamp) {
    const double flux = hvtest::FluxOf(f, lamp);
    EXPECT_NEAR(Shown(shown), flux, 0.0005) << shown.toStdString();
    EXPECT_NEAR(fixture.Flux(), flux, flux * 1e-6);
    const double below = hvtest::BelowAt10m(f, flux);
    EXPECT_NEAR(LitBelow(fixture), below, below * 1e-4);
  }

  EnglishNumbers numbers_;
  varizove::vedEdiradur* W_ = nullptr;
};

// The luminaire-group dialog: its browser's file row, lamp list and
// catalogue, User MF 1 typed, Ok.
TEST_F(FluxRule, TheGroupDialog) {
  const auto fixture = OpenOneLuminaire();
  ASSERT_TRUE(fixture);
  for (const FluxFile& f : kFluxFiles)
    for (const Route& route : kRoutes) {
      SCOPED_TRACE(std::string(f.file) + ", " + route.name);
      QString shown;
      modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                      auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                      shown = Choose(*dialog.hvMatrix, f, route);
                      BrowserUser(*dialog.hvMatrix).TypeUserMF1();
                      // The file row and the lamp list as the user sees them.
                      if (route.file && route.lamp)
                        hvtest::SavePicture(d.grab().toImage(), QStringLiteral("flux_rule_group_dialog_%1.png")
                                                                    .arg(QString::fromLatin1(f.file)));
                      dialog.cmdOk->click();
                    }});
      Click("ID_PropertiesGroup");
      ExpectLit(*fixture, shown, f, LampOf(route));
      EXPECT_EQ(fixture->MF(), 1.0f);
      const double below = hvtest::BelowAt10m(f, hvtest::FluxOf(f, LampOf(route)));
      EXPECT_NEAR(Below(), below, below * 1e-4);
    }
  CheckClean();
}

// The photometry chooser of the properties pane's luminaire row: the pane
// then shows the flux the luminaire lights with.
TEST_F(FluxRule, ThePanesChooser) {
  const auto fixture = OpenOneLuminaire();
  ASSERT_TRUE(fixture);
  for (const FluxFile& f : kFluxFiles)
    for (const Route& route : kRoutes) {
      SCOPED_TRACE(std::string(f.file) + ", " + route.name);
      QString shown;
      modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                      auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                      chooser.Activate();
                      shown = Choose(chooser.hvMatrix(), f, route);
                      BrowserUser(chooser.hvMatrix()).TypeUserMF1();
                      chooser.cmdSelect().click();
                    }});
      QString matrix = QStringLiteral("MATRIX");
      emit W().Hosts().lstProperties().ButtonClick(0, matrix);
      ExpectLit(*fixture, shown, f, LampOf(route));
      hv::browser::PropertiesBrowser& pane = W().Hosts().lstProperties();
      bool listed = false;
      for (int i = 0; pane.CheckIndex(i).ok(); ++i) {
        if (*pane.Key(i) != QLatin1String("FLUX")) continue;
        listed = true;
        EXPECT_NEAR(pane.Value(i)->toDouble(), fixture->Flux(), 0.0005);
      }
      EXPECT_TRUE(listed) << "the pane shows no flux";
      const double below = hvtest::BelowAt10m(f, hvtest::FluxOf(f, LampOf(route)));
      EXPECT_NEAR(Below(), below, below * 1e-4);
    }
  CheckClean();
}

// The groups list: a row's luminaire cell opens the chooser; the row's flux
// cell shows what the chooser gave, and Ok hands it to the group.
TEST_F(FluxRule, TheGroupsList) {
  ASSERT_TRUE(OpenOneLuminaire());
  for (const FluxFile& f : kFluxFiles)
    for (const Route& route : kRoutes) {
      SCOPED_TRACE(std::string(f.file) + ", " + route.name);
      Select(FirstKey(QStringLiteral("GRPS_")));
      QString shown, row;
      modal_.Answer(QStringLiteral("frmGroupsList"), {[&](QDialog& d) {
                      auto& list = static_cast<varizove::frmGroupsList&>(d);
                      hv::widgets::DataGridModel& grid = list.grdGroups->Model();
                      ASSERT_EQ(grid.RowCount(), 1);
                      modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& c) {
                                      auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(c);
                                      chooser.Activate();
                                      shown = Choose(chooser.hvMatrix(), f, route);
                                      chooser.cmdSelect().click();
                                    }});
                      grid.UserClickButton(0, frmGroupsListRows::kMatrix);
                      row = grid.DisplayText(0, frmGroupsListRows::kFlux);
                      list.cmdOk->click();
                    }});
      Click("ID_AssistantGroups");
      EXPECT_NEAR(Shown(row), Shown(shown), 0.0005) << row.toStdString();
      // The list writes its copy of the configuration back: the group's
      // luminaire is a new object.
      const auto written = W().CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value();
      ExpectLit(*written->Fixture().value(), row, f, LampOf(route));
    }
  CheckClean();
}

// The standard-road assistant: its luminaire field's chooser; the field of
// the flux shows what the road's luminaire gets.
TEST_F(FluxRule, TheStandardRoadAssistant) {
  using namespace varizove::standard;
  for (const FluxFile& f : kFluxFiles)
    for (const Route& route : kRoutes) {
      SCOPED_TRACE(std::string(f.file) + ", " + route.name);
      QString chosen, field;
      const bool first = !W_;
      if (first) AnswerNew(QStringLiteral("CEN2004"));
      modal_.Answer(QStringLiteral("frmStandardAssistant"), {[&](QDialog& d) {
                      auto& form = static_cast<frmStandardAssistant&>(d);
                      form.Activate();
                      StandardAssistant& model = form.Model();
                      FillOneSidedRoad(model, QStringLiteral("RT7"));
                      modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& c) {
                                      auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(c);
                                      chooser.Activate();
                                      chosen = Choose(chooser.hvMatrix(), f, route);
                                      chooser.cmdSelect().click();
                                    }});
                      emit static_cast<hv::widgets::TextField*>(form.Control(Fixture(0)))->buttonClicked();
                      field = static_cast<hv::widgets::NumberField*>(form.Control(Flux(0)))->text();
                      form.Sync();
                      form.cmdOk().click();
                    }});
      // The road is made once; the assistant then opens on it again.
      if (first) {
        W_ = &Start();
      } else {
        Select(QStringLiteral("STD"));
        Click("ID_AssistantStandard2");
      }
      ASSERT_TRUE(W().CurrentProject() && W().CurrentProject()->IsAStandard()) << Status().toStdString();
      const auto road = std::dynamic_pointer_cast<hv::StandardProject>(W().CurrentProject()->Standard().value());
      EXPECT_NEAR(Shown(field), Shown(chosen), 0.0005) << field.toStdString();
      ExpectLit(*road->Slot_(0), field, f, LampOf(route));
    }
  CheckClean();
}

// The search assistant's luminaires: each catalogue luminaire ticked and a
// lamp clicked after it, each file chosen among them and a lamp clicked
// after it; the search's luminaires, written by Save As, light as the list
// and the file row showed.
TEST_F(FluxRule, TheSearchAssistantsLuminaires) {
  const QString saved = ProjectFile("search.lpf");
  std::map<std::string, QString> shown;  // by catalogue ID or file
  AnswerNew(QStringLiteral("SFCEN2004"));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
                  d.show();  // the first activation reads the batch
                  const auto field = [&d](const char* name) {
                    return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
                  };
                  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
                  for (const auto& [name, value] :
                       {std::pair{"txtCount", "2"}, {"txtLane", "3.5"}, {"txtMinSpacing", "30"}, {"txtMaxSpacing", "30"},
                        {"txtStepSpacing", "0"}, {"txtMinHeight", "10"}, {"txtMaxHeight", "10"}, {"txtStepHeight", "0"},
                        {"txtMinOverhang", "0"}, {"txtMaxOverhang", "0"}, {"txtStepOverhang", "0"},
                        {"txtMinInclination", "0"}, {"txtMaxInclination", "0"}, {"txtStepInclination", "0"}})
                    ASSERT_TRUE(field(name)->SetText(QString::fromLatin1(value)).ok()) << name;
                  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                  f.cboRTable_Click();
                  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
                  f.TabChanged(QStringLiteral("FIXTURES"));
                  for (const FluxFile& file : kFluxFiles)
                    for (const bool fromFile : {false, true}) {
                      const Route route{fromFile ? "file" : "catalogue", fromFile, true};
                      shown[fromFile ? hvtest::FluxFilePath(file).string() : std::to_string(file.id)] =
                          Choose(*d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix")), file, route);
                    }
                  presenter_.AnswerFile(saved);
                  f.cmdSaveAs_Click();
                  f.cmdCancel_Click();
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  const auto luminaires = w.CurrentBatch()->Fixtures();
  ASSERT_EQ(luminaires->Count(), 8);
  for (std::int32_t i = 0; i < luminaires->Count(); ++i) {
    const auto fixture = luminaires->Item(i).value();
    const bool fromFile = fixture->ID() < 1;
    const std::string key = fromFile ? hv::Utf16ToUtf8(fixture->Filename().value().value_or(u"")) : std::to_string(fixture->ID());
    SCOPED_TRACE(key);
    ASSERT_EQ(shown.count(key), 1u);
    for (const FluxFile& f : kFluxFiles)
      if (fromFile ? key == hvtest::FluxFilePath(f).string() : fixture->ID() == f.id)
        ExpectLit(*fixture, shown[key], f, fromFile ? hvtest::kPickedLampKlm : hvtest::kCatalogueLampKlm);
  }
  CheckClean();
}

}  // namespace
}  // namespace endtoend
