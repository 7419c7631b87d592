// What is typed appears as typed: every text field of every window of the
// main program (and the CEN assistant it opens) and of the catalogue
// manager, opened as a user opens them, typed into by key events and read
// back (support/typed_fields_check.h), in English and in a language that
// writes numbers with a decimal comma.
#include "program_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include "catalog/keeper/frm_main.h"
#include "controls/statebutton/state_button.h"
#include "catalog/keeper/tab_import_files.h"
#include "keeper/keeper_test_util.h"
#include "support/typed_fields_check.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "window_catcher.h"

namespace layoutcheck {
namespace {

// The German run writes its numbers as a German user's system does.
class TypedFields : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  TypedFields() {
    QLocale::setDefault(QLatin1String(GetParam()) == QLatin1String("DE") ? QLocale(QLocale::German, QLocale::Germany)
                                                                         : QLocale(QLocale::English, QLocale::UnitedStates));
  }
  ~TypedFields() override { QLocale::setDefault(before_); }

  // The window's fields typed into; its findings said by its name. Typing
  // asks nothing.
  void TypeInto(QWidget& window, const std::function<bool(const QLineEdit&)>& skip = {}) {
    const qsizetype asked = refusals_.asked.size();
    const QStringList findings = hvtest::TypedFieldFindings(window, skip);
    EXPECT_TRUE(findings.isEmpty()) << WindowName(window).toStdString() << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(refusals_.asked.mid(asked), QStringList()) << WindowName(window).toStdString() << " asked";
  }
  // `tool` run with its window expected: typed into, then cancelled.
  void Open(const char* window, const char* tool, const char* select = nullptr) {
    if (select) Select(QString::fromLatin1(select));
    catcher_.Expect(QString::fromLatin1(window), [this](QDialog& d) { TypeInto(d); });
    W().DispatchTool(QString::fromLatin1(tool));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << window << " did not open from " << tool;
  }
  void ChooseNew(const char* key) {
    catcher_.Expect(QStringLiteral("frmOpen"), [key](QDialog& d) {
      auto& open = static_cast<mdlGlobal::frmOpen&>(d);
      emit open.lstNewIntl().keyClicked(QString::fromLatin1(key));
      open.cmdOpen().click();
    });
  }

  QLocale before_;
  // A question the tools ask (the project changed by the objects added: not
  // saved) is answered No.
  Refusals refusals_;
  hv::widgets::ScopedPresenter presenting_{refusals_};
  WindowCatcher catcher_;
};

TEST_P(TypedFields, MainProgram) {
  varizove::vedEdiradur& w = StartIn(QString::fromLatin1(GetParam()), {WriteProjectWithLinearGroup(ProjectFile("street.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  Open("frmProjectProperties", "ID_PropertiesProject");
  Open("frmConfigurationProperties", "ID_PropertiesConfiguration", "CFG_1");
  Open("frmGroupProperties", "ID_PropertiesGroup", "GRP_1#2");
  Open("frmMirror", "ID_MirrorGroup", "GRP_1#1");
  Open("frmGroupsList", "ID_AssistantGroups", "CFG_1");
  Open("frmObserversArray", "ID_ArrayObserver", "OBSERVER_1");
  // The grid dialog shows the most fields rectangular, of luminance.
  catcher_.Expect(QStringLiteral("frmGridProperties"), [this](QDialog& d) {
    auto& grid = static_cast<varizove::FrmGridProperties&>(d);
    grid.Model().ClickType(2);
    grid.Model().chkCalculation[1].Set(true);
    TypeInto(grid);
  });
  W().DispatchTool(QStringLiteral("ID_AddGrid2"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the grid dialog did not open";
  for (const auto& [window, tool] : {std::pair{"frmObstructProperties", "ID_AddObstruct2"},
                                     std::pair{"frmMaskProperties", "ID_AddMask2"},
                                     std::pair{"frmShapeProperties", "ID_AddShape2"},
                                     std::pair{"frmCameraProperties", "ID_AddCamera2"},
                                     std::pair{"frmObserverProperties", "ID_AddObserver2"},
                                     std::pair{"frmLayers", "ID_Layers"}, std::pair{"frmOptions", "ID_Options"},
                                     std::pair{"frmConstraints", "ID_ConstraintsManager"},
                                     std::pair{"frmTemplates", "ID_TemplatesManager"},
                                     std::pair{"frmOpen", "ID_OpenProject"}})
    Open(window, tool);
  // The main window's own fields: its panes and toolbars. The group bar's
  // luminaire is chosen with its button, never typed: it takes no key.
  TypeInto(w, [](const QLineEdit& field) { return field.objectName() == QLatin1String("ID_Fixture"); });

  // A new search: the assistant with a road of two lanes on each tab, and
  // the CEN assistant its constraints tab opens.
  ChooseNew("SFCEN2004");
  catcher_.Expect(QStringLiteral("frmSolutionsAssistant"), [this](QDialog& d) {
    auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
    f.Model().optArrangement.Press(0);
    f.Model().txtCount.Write(2);
    f.Model().txtLane.Write(3.5);
    TypeInto(f);
    catcher_.Expect(QStringLiteral("frmAssistantCEN"), [this](QDialog& cen) { TypeInto(cen); });
    f.cmdQueryConstraint_Click();
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the new search's windows did not open";

  // A new standard road, a single-sided arrangement chosen: the road's
  // fields on its picture.
  ChooseNew("CEN2004");
  catcher_.Expect(QStringLiteral("frmStandardAssistant"), [this](QDialog& d) {
    auto& road = static_cast<varizove::standard::frmStandardAssistant&>(d);
    road.optArrangement(0).Value(true);
    TypeInto(road);
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the new standard road's assistant did not open";
}

// The catalogue manager in maintainer mode (every tab shown), its Import
// Files tab on a folder of one IES file, the file chosen so that the
// luminaire's fields take keys; the folder and the filter are typed last,
// as typing them lets the file go.
TEST_P(TypedFields, CatalogueManager) {
  const std::filesystem::path catalogue = folder_.Path() / "small.db";
  keeper_test::MakeSmallCatalogue(catalogue);
  std::filesystem::create_directories(folder_.Path() / "source");
  std::filesystem::create_directories(folder_.Path() / "IES");
  folder_.Write("source/lum1.ies", "IESNA:LM-63-2002\nTILT=NONE\n1\n2\n3\n");
  folder_.Write("Velluce.ini", "[%General]\nDatabase=" + catalogue.string() + "\n[MatrixPath]\nIES=" +
                                   folder_.File("IES") + "/\n");
  folder_.Write("CatalogKeeper.ini", "[Settings]\nUpdateDB=281739\n");
  hv::keeper::KeeperPlaces places;
  places.velluceSettings = QString::fromStdString(folder_.File("Velluce.ini"));
  places.keeperSettings = QString::fromStdString(folder_.File("CatalogKeeper.ini"));
  places.libraryFolder = HV_BIN_DIR;
  places.helpFolder = QStringLiteral(HV_BIN_DIR "/help/CatalogKeeper");
  places.splash = false;
  hv::keeper::FrmMain window(places);
  window.Load();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  window.Tabs().setCurrentIndex(hv::keeper::FrmMain::ImportFiles - 1);
  hv::keeper::TabImportFiles& tab = window.ImportFilesTab();
  const int ies = tab.FormatList().findText(QStringLiteral("IES"));
  ASSERT_GE(ies, 0);
  tab.FormatList().setCurrentIndex(ies);
  emit tab.FormatList().activated(ies);
  tab.SetFolder(QString::fromStdString(folder_.File("source")));
  auto* files = tab.findChild<QListWidget*>(QStringLiteral("flbMatPathImpFiles"));
  ASSERT_EQ(files->count(), 1);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  ASSERT_TRUE(tab.findChild<QLineEdit*>(QStringLiteral("txtFlux"))->isEnabled()) << "no file chosen";

  const QStringList last = {QStringLiteral("txtMatPathImpFiles"), QStringLiteral("txtFilter")};
  QStringList findings =
      hvtest::TypedFieldFindings(window, [&](const QLineEdit& field) { return last.contains(field.objectName()); });
  window.Tabs().setCurrentIndex(hv::keeper::FrmMain::ImportFiles - 1);
  for (const QString& name : last) {
    auto* field = tab.findChild<QLineEdit*>(name);
    ASSERT_TRUE(field) << name.toStdString();
    if (const QString finding = hvtest::TypedFieldFinding(*field); !finding.isEmpty()) findings << name + ": " + finding;
  }
  EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedFields, ::testing::Values("UK", "DE"));

}  // namespace
}  // namespace layoutcheck
