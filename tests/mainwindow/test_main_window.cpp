// The main window after its load: captions, initial states, the tool services,
// the lock, the CAD link's host, activation, closing, image lists.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <stdexcept>
#include <variant>
#include <vector>

#include "catalog/paths/data_folder.h"
#include "engine/photometry/fixture.h"
#include "base/text.h"
#include "engine/project/project.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "platform/widgets/small_controls.h"
#include "selection/fixture_manager.h"
#include "main_window_fixture.h"
#include "support/picture_check.h"
#include "support/qt_print.h"
#include "varizove/dialogs/frm_constraints.h"
#include "varizove/lifecycle/templates/templates.h"
#include "varizove/services/form_procedures.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/mainwindow/tool_layout.h"
#include "varizove/services/entry_guard.h"
#include "varizove/appdialogs/frm_splash.h"
#include "varizove/appdialogs/start.h"

namespace {

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;
using hvtest::EnabledStates;
using hvtest::MainWindowTest;
using varizove::vedEdiradur;

// A CAD view whose pending commands end when cancelled, except `stubborn` of them.
struct StubbornCommands final : hv::cad::ViewCommands {
  int PendingCommands() const override { return pending; }
  void Zoom(std::string_view, const hv::cad::ZoomArg&, const hv::cad::ZoomArg&) override {}
  void Pan() override {}
  void CancelCommand() override {
    if (pending > stubborn) --pending;
  }
  void AfterCancel() override {}
  void Regen() override {}
  void Redraw() override {}
  void WorldToUser(hv::cad::Vec3&) override {}
  void UserToWorld(hv::cad::Vec3&) override {}
  void TemporaryLine(hv::cad::Vec3, hv::cad::Vec3) override {}
  int pending = 0;
  int stubborn = 0;
};

TEST_F(MainWindowTest, CaptionsFromTheEnglishLibrary) {
  vedEdiradur& w = LoadWindow();
  const QStringList file = {"&New project ...", "&Open project", "&Close project", "&Save project",
                            "Save project &As ...", "Attach CAD file ...", "Detach CAD file", "&Print",
                            "Export", "&Exit"};
  const QStringList fileTools = {"ID_NewProject", "ID_OpenProject", "ID_CloseProject", "ID_SaveProject",
                                 "ID_SaveProjectAs", "ID_AttachCADFile", "ID_DettachCADFile", "ID_Print",
                                 "ID_Export", "ID_Exit"};
  for (int i = 0; i < file.size(); ++i)
    EXPECT_EQ(w.tlbMain().Caption("ID_File", fileTools[i]).value(), file[i]) << fileTools[i].toStdString();
  EXPECT_EQ(w.tlbMain().Caption("ID_Menu", "ID_File").value(), "&File");
  EXPECT_EQ(w.tlbMain().ToolTip("ID_Menu", "ID_File").value(), "");  // menu-bar tools get no tooltip
  EXPECT_EQ(w.tlbMain().Caption("ID_GroupEdition", "ID_LabelX").value(), "X :");
  EXPECT_EQ(w.tlbMain().Caption("ID_GroupEdition", "ID_FixtureSelect").value(), "Fixture :");
  EXPECT_EQ(w.tlbMain().Caption("ID_General", "ID_FullWizard").value(), "VI Rovovi");
  EXPECT_EQ(w.tlbMain().Caption("ID_View", "ID_UndefinedView").value(), "Undefined View");
  EXPECT_EQ(w.tlbMain().Caption("ID_GroupObject", "ID_MirrorGroup").value(), "&Mirror");
  EXPECT_EQ(w.tlbMain().Caption("ID_Hierarchy", "FRM_Hierarchy").value(), "Hierarchy");
  EXPECT_EQ(w.tlbMain().Caption("ID_Properties", "FRM_Properties").value(), "Properties");
  // Tooltips equal captions outside the menu bar.
  for (const varizove::BandRow& band : varizove::MainToolTable()) {
    if (band.kind == hv::widgets::BandKind::MenuBar) continue;
    for (const varizove::ToolRow& tool : band.tools) {
      if (tool.rule == varizove::CaptionRule::Keep) continue;
      EXPECT_EQ(w.tlbMain().ToolTip(band.name, tool.name).value(), w.tlbMain().Caption(band.name, tool.name).value())
          << band.name.toStdString() << "/" << tool.name.toStdString();
    }
  }
  // The window's caption is the brand name (the start procedure sets it after the load too).
  w.LoadToolCaptions();
  EXPECT_EQ(w.windowTitle(), "Quelvon");
}

// The two panes are titled in the interface's language, like every other tool.
TEST_F(MainWindowTest, ThePanesAreTitledInTheInterfacesLanguage) {
  vedEdiradur& w = LoadWindow();
  struct Case {
    const char* language;
    const char* hierarchy;
    const char* properties;
  };
  const Case cases[] = {{"DE", "Hierarchie", "Eigenschaften"},
                        {"HU", "Hierarchia", "Tulajdons\u00E1gok"},
                        {"UK", "Hierarchy", "Properties"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(c.language, HV_BIN_DIR).ok());
    w.LoadToolCaptions();
    for (const auto& [band, tool, title] : {std::tuple{"ID_Hierarchy", "FRM_Hierarchy", c.hierarchy},
                                            std::tuple{"ID_Properties", "FRM_Properties", c.properties}}) {
      EXPECT_EQ(w.tlbMain().Caption(band, tool).value(), QString::fromUtf8(title));
      const auto* dock = qobject_cast<QDockWidget*>(w.tlbMain().BandWidget(QString::fromLatin1(band)));
      ASSERT_TRUE(dock);
      EXPECT_EQ(dock->windowTitle(), QString::fromUtf8(title));
    }
    if (std::string(c.language) == "HU") {
      w.show();
      QApplication::processEvents();
      hvtest::SavePicture(w, "mainwindow_panes_hu.png");
    }
  }
}

TEST_F(MainWindowTest, WithoutTextObjectsNothingIsCaptioned) {
  vedEdiradur& w = LoadWindow();
  ASSERT_TRUE(w.tlbMain().SetCaption("ID_File", "ID_Print", "unchanged").ok());
  w.setWindowTitle("title");
  mdlGlobal::ReleaseTextObjects();
  w.LoadToolCaptions();
  EXPECT_EQ(w.tlbMain().Caption("ID_File", "ID_Print").value(), "unchanged");
  EXPECT_EQ(w.windowTitle(), "title");
}

TEST_F(MainWindowTest, InitialStatesAfterTheLoad) {
  settings_.setValue("General/Smoothing", "0");
  vedEdiradur& w = LoadWindow();
  EXPECT_EQ(w.Mode(), 0);
  EXPECT_FALSE(w.ToolbarVisible("ID_Properties"));
  EXPECT_TRUE(w.ToolbarVisible("ID_Hierarchy"));
  EXPECT_TRUE(w.ToolbarVisible("ID_General"));
  EXPECT_TRUE(w.ToolChecked("ID_UndefinedView"));
  for (const char* tool : {"ID_DesignView", "ID_ResultView", "ID_CADResultView", "ID_ReportView"})
    EXPECT_FALSE(w.ToolChecked(tool)) << tool;
  for (const char* tool : {"ID_DesignView", "ID_ResultView", "ID_Export", "ID_ExportCAD", "ID_ExportPDF",
                           "ID_CADResultView", "ID_ReportView", "ID_LabelTemplate", "ID_Template", "ID_Print",
                           "ID_AttachCADFile", "ID_DettachCADFile", "ID_SaveProject", "ID_SaveProjectAs",
                           "ID_CloseProject"})
    EXPECT_FALSE(w.ToolEnabled(tool)) << tool;
  EXPECT_TRUE(w.ToolEnabled("ID_NewProject"));
  EXPECT_TRUE(w.ToolEnabled("ID_OpenProject"));
  for (const char* tool : {"ID_AssistantStandard2", "ID_FullWizard", "ID_AssistantBatch2", "ID_StandardProject2",
                           "ID_LabelAverage", "ID_Average"})
    EXPECT_FALSE(w.ToolVisible(tool)) << tool;
  for (const char* band :
       {"ID_AddObject", "ID_Design", "ID_Report", "ID_Result", "ID_Solutions", "ID_CAD", "ID_GroupEdition"})
    EXPECT_FALSE(w.ToolbarVisible(band)) << band;
  EXPECT_FALSE(w.Smoothing);
  EXPECT_FALSE(w.ToolChecked("ID_SplineResult"));
  // The choices: five zooms, none chosen; two averages, the first chosen.
  EXPECT_EQ(w.ToolComboListCount("ID_Report", "ID_Zoom"), 5);
  EXPECT_EQ(w.ToolComboListIndex("ID_Report", "ID_Zoom"), -1);
  const QStringList zooms = {"100 %", "75 %", "50 %", "Page width", "Whole page"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.ToolComboList("ID_Report", "ID_Zoom", i), zooms[i]);
  EXPECT_EQ(w.ToolComboListCount("ID_General", "ID_Average"), 2);
  EXPECT_EQ(w.ToolComboList("ID_General", "ID_Average", 0), "Arithmetic");
  EXPECT_EQ(w.ToolComboList("ID_General", "ID_Average", 1), "Weighted");
  EXPECT_EQ(w.ToolComboListIndex("ID_General", "ID_Average"), 0);
  w.ResetZoom();
  EXPECT_EQ(w.ToolComboListIndex("ID_Report", "ID_Zoom"), 0);
  // The objects of the window.
  EXPECT_TRUE(w.Hosts().FixtureManager().IsOpen());
  ASSERT_TRUE(w.GroupEditionFixture());
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 0);
  ASSERT_TRUE(w.CadLink());
  EXPECT_EQ(w.CadLink()->View(), &w.Children().design->Control());
  EXPECT_EQ(w.CadLink()->Host(), &w.Hosts());
  // The panes: an empty tree and grid, the tree's pictures from the window's list.
  ASSERT_TRUE(w.Children().hierarchy && w.Children().properties && w.Panes());
  EXPECT_FALSE(w.Children().hierarchy->lstHierarchy().Model().HoldsNodes());
  EXPECT_EQ(w.Children().hierarchy->lstHierarchy().Model().Images(),
            &w.Pictures(vedEdiradur::PictureList::Hierarchy));
  EXPECT_EQ(w.Children().properties->lstProperties().Model().RowCount(), 0);
  EXPECT_EQ(w.tlbMain().PaneWindow("ID_Hierarchy", "FRM_Hierarchy").value(),
            w.Children().hierarchy);
  EXPECT_EQ(w.tlbMain().PaneWindow("ID_Properties", "FRM_Properties").value(),
            w.Children().properties);
  EXPECT_EQ(w.MdiArea().subWindowList().size(), 4);
  // The result window waits hidden in the document area, its panels hidden.
  ASSERT_TRUE(w.Children().result);
  EXPECT_TRUE(w.Children().result->parentWidget()->isHidden());
  EXPECT_TRUE(w.Children().result->pnlSummary()->isHidden());
  EXPECT_EQ(w.lastNode(), "");
  EXPECT_FALSE(w.ReportRunning());
}

TEST_F(MainWindowTest, TheTemplateChoiceOffersDefaultAndTheNamesOfTheOtherTemplates) {
  // A templates file of two: the first is offered as "Default" whatever its name.
  hv::lifecycle::Template first, second;
  first.Name = u"First";
  second.Name = u"Roads only";
  const std::vector<hv::lifecycle::Template> two{first, second};
  const std::string file = dir_.File("two.ltf");
  hvtest::WriteBytes(file, hv::lifecycle::TemplatesFileBytes(two));
  settings_.setValue("General/Templates", QString::fromStdString(file));
  vedEdiradur& w = LoadWindow();
  ASSERT_EQ(w.ToolComboListCount("ID_General", "ID_Template"), 2);
  EXPECT_EQ(w.ToolComboList("ID_General", "ID_Template", 0), "Default");
  EXPECT_EQ(w.ToolComboList("ID_General", "ID_Template", 1), "Roads only");
  EXPECT_EQ(w.ToolComboListIndex("ID_General", "ID_Template"), 0);
}

TEST_F(MainWindowTest, TemplatesThatFailToLoadLeaveTheDefault) {
  settings_.setValue("General/Templates", QString::fromStdString(dir_.File("missing.ltf")));
  vedEdiradur& w = LoadWindow();
  ASSERT_EQ(w.ToolComboListCount("ID_General", "ID_Template"), 1);
  EXPECT_EQ(w.ToolComboList("ID_General", "ID_Template", 0), "Default");
}

TEST_F(MainWindowTest, SmoothingChecksTheSplineTool) {
  settings_.setValue("General/Smoothing", "-1");
  vedEdiradur& w = LoadWindow();
  EXPECT_TRUE(w.Smoothing);
  EXPECT_TRUE(w.ToolChecked("ID_SplineResult"));
}

TEST_F(MainWindowTest, ReportLanguagesInDiscoveryOrderWithTheSettingsChoice) {
  const QStringList found = mdlGlobal::LibraryCodes(hv::texts::Family::Report, HV_BIN_DIR);
  ASSERT_TRUE(found.contains("FR"));
  vedEdiradur& w = LoadWindow();
  QStringList listed;
  for (int i = 0; i < w.ToolComboListCount("ID_Report", "ID_Language"); ++i)
    listed << w.ToolComboList("ID_Report", "ID_Language", i);
  EXPECT_EQ(listed, found);
  EXPECT_EQ(w.ToolComboList("ID_Report", "ID_Language", w.ToolComboListIndex("ID_Report", "ID_Language")), "FR");
  ASSERT_NE(mdlGlobal::ReportLanguage(), nullptr);
  EXPECT_EQ(mdlGlobal::ReportLanguage()->Library(), "ReportTextFR");

  // A code without its library selects nothing and makes no text object.
  mdlGlobal::ReleaseTextObjects();
  w.ReportLanguage = "XX";
  w.FillReportLanguages(HV_BIN_DIR);
  EXPECT_EQ(w.ToolComboListCount("ID_Report", "ID_Language"), found.size());
  EXPECT_EQ(w.ToolComboListIndex("ID_Report", "ID_Language"), -1);
  EXPECT_EQ(mdlGlobal::ReportLanguage(), nullptr);
}

TEST_F(MainWindowTest, ToolServicesByNameAndByBand) {
  vedEdiradur& w = LoadWindow();
  w.ToolEnabled("ID_Print", true);
  EXPECT_TRUE(w.tlbMain().Action("ID_File", "ID_Print")->isEnabled());
  EXPECT_TRUE(w.tlbMain().Action("ID_General", "ID_Print")->isEnabled());
  w.ToolCaption("ID_File", "ID_Print", "Print it");
  EXPECT_EQ(w.tlbMain().Caption("ID_General", "ID_Print").value(), "&Print");
  // Unknown names and bad values fail to the caller.
  EXPECT_THROW(w.ToolEnabled("ID_Nothing"), mdlGlobal::StatusError);
  EXPECT_THROW(w.ToolbarVisible("ID_Nothing", true), mdlGlobal::StatusError);
  EXPECT_THROW(w.ToolCaption("ID_General", "ID_Exit", "x"), mdlGlobal::StatusError);
  EXPECT_THROW(w.ToolComboListIndex("ID_Report", "ID_Zoom", 40000), mdlGlobal::StatusError);
  EXPECT_THROW(w.ToolComboList("ID_Report", "ID_Zoom", 5), mdlGlobal::StatusError);
  EXPECT_THROW(w.ToolComboItemData("ID_Report", "ID_Zoom", 0, QVariant("abc")), mdlGlobal::StatusError);
  w.ToolComboItemData("ID_Report", "ID_Zoom", 1, QVariant("75"));
  EXPECT_EQ(w.ToolComboItemData("ID_Report", "ID_Zoom", 1), 75);
}

// Every tool of a toolbar shows a picture, drawn (not blank), with its
// caption as its tooltip; the standard actions answer the platform's keys,
// shown in the menus, and one key names one action only.
TEST_F(MainWindowTest, EveryToolbarToolShowsAPictureAndItsCaptionAsTip) {
  vedEdiradur& w = LoadWindow();
  for (const varizove::BandRow& band : varizove::MainToolTable()) {
    if (band.kind != hv::widgets::BandKind::Toolbar) continue;
    for (const varizove::ToolRow& tool : band.tools) {
      if (tool.kind != hv::widgets::ToolKind::Button && tool.kind != hv::widgets::ToolKind::Check) continue;
      // A button captioned as a field's label ("Fixture :") reads as that label.
      if (tool.rule == varizove::CaptionRule::Label) continue;
      const QAction* action = w.tlbMain().Action(band.name, tool.name);
      ASSERT_TRUE(action) << tool.name.toStdString();
      const QImage picture = action->icon().pixmap(24, 24).toImage();
      ASSERT_FALSE(picture.isNull()) << tool.name.toStdString() << " has no picture";
      int drawn = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += qAlpha(picture.pixel(x, y)) > 128;
      EXPECT_GT(drawn, 20) << tool.name.toStdString() << "'s picture is blank";
      EXPECT_FALSE(action->toolTip().isEmpty()) << tool.name.toStdString();
      // The caption as it reads, without its mnemonic mark.
      EXPECT_FALSE(action->toolTip().contains(QLatin1Char('&'))) << tool.name.toStdString();
      EXPECT_TRUE(QString(action->text()).remove(QLatin1Char('&')).startsWith(action->toolTip().remove(QStringLiteral("...")).trimmed()))
          << tool.name.toStdString() << ": " << action->toolTip().toStdString();
    }
  }
  struct Keyed {
    const char* menu;
    const char* bar;  // the same tool on a toolbar, which takes no key of its own
    const char* tool;
    QKeySequence::StandardKey keys;
  };
  for (const Keyed& k : {Keyed{"ID_File", "ID_General", "ID_NewProject", QKeySequence::New},
                         Keyed{"ID_File", "ID_General", "ID_OpenProject", QKeySequence::Open},
                         Keyed{"ID_File", "ID_General", "ID_SaveProject", QKeySequence::Save},
                         Keyed{"ID_File", "ID_General", "ID_Print", QKeySequence::Print},
                         Keyed{"ID_Design", nullptr, "ID_ZoomIn", QKeySequence::ZoomIn},
                         Keyed{"ID_Design", nullptr, "ID_ZoomOut", QKeySequence::ZoomOut}}) {
    const QAction* first = w.tlbMain().Action(k.menu, k.tool);
    ASSERT_TRUE(first) << k.tool;
    EXPECT_EQ(first->shortcuts(), QKeySequence::keyBindings(k.keys)) << k.tool;
    EXPECT_FALSE(first->shortcut().isEmpty()) << k.tool;
    if (k.bar) {
      EXPECT_TRUE(w.tlbMain().Action(k.bar, k.tool)->shortcuts().isEmpty()) << k.tool;
    }
  }
  // Save As has the desktops' Ctrl+Shift+S even where the session's key
  // scheme names no key for it, first of its keys, as the menu shows it.
  const QAction* saveAs = w.tlbMain().Action("ID_File", "ID_SaveProjectAs");
  ASSERT_TRUE(saveAs);
  const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::SaveAs);
  EXPECT_EQ(saveAs->shortcut(), platform.isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Shift+S")) : platform.first());
  EXPECT_TRUE(saveAs->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
}

TEST_F(MainWindowTest, SortChoiceAndPageCounter) {
  vedEdiradur& w = LoadWindow();
  EXPECT_EQ(w.IndexSort(), 1);  // empty choice
  w.AddSort("Spacing", 4);
  w.AddSort("Height", 7);
  EXPECT_EQ(w.IndexSort(), 1);  // nothing selected
  w.IndexSort(7);
  EXPECT_EQ(w.IndexSort(), 7);
  EXPECT_EQ(w.ToolComboListIndex("ID_Solutions", "ID_Sort"), 1);
  w.IndexSort(99);  // no entry of that column: the selection stays
  EXPECT_EQ(w.ToolComboListIndex("ID_Solutions", "ID_Sort"), 1);
  w.ClearSort();
  EXPECT_EQ(w.ToolComboListCount("ID_Solutions", "ID_Sort"), 0);
  EXPECT_EQ(w.IndexSort(), 1);

  w.Ascending(true);
  w.Ascending(true);
  EXPECT_TRUE(w.ToolChecked("ID_Ascending"));
  EXPECT_FALSE(w.ToolChecked("ID_Descending"));
  EXPECT_TRUE(w.Ascending());
  w.Ascending(false);
  EXPECT_FALSE(w.ToolChecked("ID_Ascending"));
  EXPECT_TRUE(w.ToolChecked("ID_Descending"));

  struct Pages {
    int current, count;
    bool progress;
    const char* text;
  };
  for (const Pages& p : {Pages{0, 0, false, ""}, Pages{0, 0, true, ""}, Pages{3, 12, false, "3/12"},
                         Pages{7, 0, false, "7/0"}, Pages{4, 0, true, "4+"}, Pages{-2, 5, false, "-2/5"}}) {
    w.UpdatePages(p.current, p.count, p.progress);
    EXPECT_EQ(w.ToolEditText("ID_Report", "ID_Pages"), p.text) << p.current << "/" << p.count;
  }
}

TEST_F(MainWindowTest, TheSolutionsWindowSortsThroughTheSortChoice) {
  vedEdiradur& w = LoadWindow();
  ASSERT_TRUE(w.Children().solutions);
  EXPECT_EQ(w.Children().solutions->objectName(), "frmSolutions");
  // A BS3 batch holding three solutions: spacings 30, 10, 20 at heights 5, 9, 7.
  auto batch = hv::StandardBatch::Create();
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(hv::Fixture::Create()).ok());
  batch->ResetRecalculate(false);
  ASSERT_TRUE(batch->Revalidate(false).ok());
  for (auto [spacing, height] : {std::pair{30.0f, 5.0f}, std::pair{10.0f, 9.0f}, std::pair{20.0f, 7.0f}}) {
    auto s = hv::Solution::Create();
    s->Spacing_(spacing);
    s->Height_(height);
    s->IndexOfFixture_(0);
    ASSERT_TRUE((*batch->Solutions())->Add(s).ok());
  }
  w.InstallProject(w.CurrentProject(), batch);
  ASSERT_TRUE(w.Children().solutions->FillAll(batch).ok());
  EXPECT_EQ(w.ToolComboListCount("ID_Solutions", "ID_Sort"), 9);
  EXPECT_EQ(w.ToolComboList("ID_Solutions", "ID_Sort", 0), "Spacing");
  EXPECT_EQ(w.IndexSort(), 1);
  EXPECT_FALSE(w.Ascending());
  EXPECT_EQ(w.Children().solutions->DisplayedOrder(), (std::vector<std::int32_t>{0, 2, 1}));
  // The "Height" header selects its entry of the sort choice, which sorts by it.
  w.Children().solutions->spdSolutions().Model().UserPressColumnHeading(2, false);
  QApplication::processEvents();  // the sort runs once the click has been delivered
  EXPECT_EQ(w.IndexSort(), 2);
  EXPECT_EQ(w.Children().solutions->DisplayedOrder(), (std::vector<std::int32_t>{1, 2, 0}));
  // Activating the window selects the solutions node of the tree.
  w.InstallProject(hv::Project::Create(), w.CurrentBatch());
  w.Session().Mode(1);
  ASSERT_TRUE(w.CurrentProject()->HasABatch(true).ok());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  ASSERT_TRUE(w.IsNodeSelected("PRJ"));
  w.Children().solutions->Activate();
  EXPECT_TRUE(w.IsNodeSelected("SOL"));
  EXPECT_EQ(w.lastNode(), "SOL");
}

// A search whose file holds solutions that do not fit its variation lists
// opens with an empty list, and one message naming the file says that the
// search must run again; a search saved before it ran, or whose solutions
// fit, opens without a word.
TEST_F(MainWindowTest, ASearchSavedWithSolutionsThatDoNotFitItsListsSaysToRunItAgain) {
  vedEdiradur& w = LoadWindow();
  w.show();
  const auto saved = [&](const char* name, int solutions) {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->HasABatch(true).ok());
    auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
    EXPECT_TRUE(batch->Type(hv::hvBS3Standard).ok());
    EXPECT_TRUE(batch->Fixtures()->Add(hv::Fixture::Create()).ok());
    EXPECT_TRUE(batch->Spacings()->Set(30, 40, 10).ok());  // 30 and 40: two combinations
    EXPECT_EQ(batch->CountIterations().value_or(-1), 2);
    if (solutions > 0) {  // as a finished search leaves them, whatever their count
      batch->ResetRecalculate(false);
      EXPECT_TRUE(batch->Revalidate(false).ok());
      for (int i = 0; i < solutions; ++i) {
        auto s = hv::Solution::Create();
        s->Spacing_(30.0f + 10.0f * static_cast<float>(i % 2));
        s->Height_(8);
        s->IndexOfFixture_(0);
        EXPECT_TRUE((*batch->Solutions())->Add(s).ok());
      }
    }
    const std::string file = dir_.File(name);
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(file))).ok());
    return QString::fromStdString(file);
  };
  const struct {
    const char* file;
    int solutions;
    bool told;
  } cases[] = {{"unfit.lpf", 3, true}, {"unsearched.lpf", 0, false}, {"searched.lpf", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString file = saved(c.file, c.solutions);
    const std::size_t before = presenter_.Requests().size();
    if (c.told) presenter_.AnswerMessage(MessageAnswer::Ok);
    varizove::WindowLifeCycle().OpenProjectFile(w, file);
    ASSERT_TRUE(w.CurrentBatch());
    std::vector<QString> messages;
    for (std::size_t i = before; i < presenter_.Requests().size(); ++i)
      if (const auto* message = std::get_if<MessageRequest>(&presenter_.Requests()[i])) messages.push_back(message->text);
    if (c.told) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], QStringLiteral("The search \u201Cunfit.lpf\u201D was saved with 3 solutions that do not "
                                            "fit its variation lists, so none is listed. They stay in the file until "
                                            "the search runs again or its lists change. Run the search again to "
                                            "list its solutions."));
      EXPECT_TRUE(w.CurrentBatch()->Recalculate());
      EXPECT_TRUE(w.Children().solutions->DisplayedOrder().empty());
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(w.Children().solutions->DisplayedOrder().size(),
                static_cast<std::size_t>(c.solutions));
    }
    w.CurrentProject()->ResetChanged(false);
    w.CurrentBatch()->ResetChanged(false);
  }
}

TEST_F(MainWindowTest, LockDisablesAllButTheViewToolsAndTheUnlockRestores) {
  vedEdiradur& w = LoadWindow();
  w.ToolEnabled("ID_ZoomIn", false);  // a kept tool stays as it was
  w.ToolFRMEnabled("ID_Properties", "FRM_Properties", false);
  const auto before = EnabledStates(w);
  ASSERT_FALSE(before.at("ID_Print"));
  ASSERT_TRUE(before.at("ID_NewProject"));

  w.Locked(true);
  for (const auto& [tool, enabled] : EnabledStates(w)) {
    if (varizove::KeptByLock(tool))
      EXPECT_EQ(enabled, before.at(tool)) << tool.toStdString();
    else
      EXPECT_FALSE(enabled) << tool.toStdString();
  }
  EXPECT_FALSE(w.ToolEnabled("ID_Message"));
  EXPECT_TRUE(w.ToolEnabled("ID_Pan"));
  EXPECT_FALSE(w.ToolFRMEnabled("ID_Hierarchy", "FRM_Hierarchy"));
  EXPECT_FALSE(w.Children().hierarchy->isEnabled());
  // A nested lock and its unlock leave the window locked.
  w.Locked(true);
  w.Locked(false);
  EXPECT_FALSE(w.ToolEnabled("ID_NewProject"));
  EXPECT_EQ(w.LockDepth(), 1);

  w.Locked(false);
  EXPECT_EQ(EnabledStates(w), before);
  EXPECT_TRUE(w.ToolFRMEnabled("ID_Hierarchy", "FRM_Hierarchy"));
  EXPECT_TRUE(w.ToolFRMEnabled("ID_Properties", "FRM_Properties"));  // enabled whatever it was
  EXPECT_EQ(w.LockDepth(), 0);
  w.Locked(false);  // an unlock without a lock changes nothing
  EXPECT_EQ(EnabledStates(w), before);
}

TEST_F(MainWindowTest, TheLockGuardUnlocksOnEveryPath) {
  vedEdiradur& w = LoadWindow();
  const auto before = EnabledStates(w);
  try {
    vedEdiradur::LockGuard outer(w);
    vedEdiradur::LockGuard inner(w);
    EXPECT_EQ(w.LockDepth(), 2);
    throw std::runtime_error("pick failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(w.LockDepth(), 0);
  EXPECT_EQ(EnabledStates(w), before);
  EXPECT_TRUE(w.Children().hierarchy->isEnabled());
}

TEST_F(MainWindowTest, TheCADLinkReadsItsHostThroughTheWindow) {
  vedEdiradur& w = LoadWindow();
  const varizove::CADLinkHost& host = *w.CadLink()->Host();
  w.InstallProject(hv::Project::Create());
  w.Children().design->PickMode(true);
  w.Session().Mode(4);
  // A CAD-result tree with one checked node.
  hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
  for (const char* key : {"IL_1#2", "LU_1#2"}) {
    const auto node = tree.AddChild(tree.Root(), QString::fromLatin1(key));
    tree.SetKey(node, QString::fromLatin1(key));
    tree.SetCheckStyle(node, hv::widgets::MarkStyle::CheckBox);
  }
  tree.SetCheckState(tree.FindKey("IL_1#2"), 1);
  EXPECT_TRUE(host.PickMode());
  EXPECT_EQ(host.Session().Mode(), 4);
  EXPECT_TRUE(host.IsNodeChecked("IL_1#2"));
  EXPECT_FALSE(host.IsNodeChecked("LU_1#2"));
  EXPECT_EQ(host.Session().Project(), w.CurrentProject());
  w.Smoothing = true;
  EXPECT_TRUE(host.Smoothing());
  w.Smoothing = false;
  EXPECT_FALSE(host.Smoothing());
  w.Children().design->PickMode(false);
  EXPECT_FALSE(host.PickMode());
}

// A Database setting that names no catalogue: the message names the file and
// the reason and offers the delivered catalogue. No ends the start; Yes opens
// the delivered one and the setting names it from then on.
TEST_F(MainWindowTest, AnUnopenedCatalogueOffersTheDeliveredOneOrEndsTheStart) {
  const QString missing = QString::fromStdString(dir_.File("missing.db"));
  const QString delivered = QString::fromStdString(hv::catalog::DefaultCatalogue().string());
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
    settings_.setValue("General/Database", missing);
    mdlGlobal::StartOptions start;
    start.programFolder = HV_BIN_DIR;
    start.settings = &settings_;
    start.splashMilliseconds = 0;
    const auto requests = presenter_.Requests().size();
    presenter_.AnswerMessage(answer);
    auto* window = qobject_cast<vedEdiradur*>(mdlGlobal::Main([&] { return vedEdiradur::Load(options_); }, start));
    ASSERT_EQ(presenter_.Requests().size(), requests + 1);
    const auto& box = presenter_.Last<MessageRequest>();
    EXPECT_EQ(box.text, "Error opening the catalogue: " + missing + "\n\nThe file does not exist.\n\n" +
                            "Use the catalogue delivered with the program instead?\n" + delivered +
                            "\nThe settings will name it from now on.\n" +
                            "No: the program ends, as it cannot work without a catalogue.");
    EXPECT_EQ(box.buttons, hv::widgets::MessageButtons::YesNo);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Error);
    if (answer == MessageAnswer::No) {
      EXPECT_EQ(window, nullptr);
      EXPECT_EQ(settings_.value("General/Database").toString(), missing);
      for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->objectName() == "vedEdiradur");
    } else {
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->DatabaseName, delivered);
      EXPECT_TRUE(window->Hosts().FixtureManager().IsOpen());
      EXPECT_EQ(settings_.value("General/Database").toString(), delivered);
      mdlGlobal::EndStartingUp();  // as the first activation, which this test does not run, does
      window->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

// The same box in the interface's language the start reads from the
// settings, No ending the start as the box says it does; the one box of a
// delivered catalogue that cannot be opened either says the program ends.
TEST_F(MainWindowTest, AnUnopenedCatalogueIsToldInTheInterfacesLanguage) {
  struct Case {
    const char* code;
    const char* title;
    const char* opening;
    const char* noFile;
    const char* useDelivered;
    const char* noEnds;
  } cases[] = {
      {"DE", "Fehler", "Fehler beim \u00D6ffnen des Katalogs:", "Die Datei existiert nicht.",
       "Stattdessen den mit dem Programm gelieferten Katalog verwenden?\n%1\nDie Einstellungen nennen ihn von nun an.",
       "Nein: Das Programm wird beendet, da es ohne Katalog nicht arbeiten kann."},
      {"Fr", "Erreur", "Erreur \u00E0 l'ouverture du catalogue :", "Le fichier n'existe pas.",
       "Utiliser plut\u00F4t le catalogue livr\u00E9 avec le programme ?\n%1\nLes r\u00E9glages le "
       "d\u00E9signeront d\u00E9sormais.",
       "Non : le programme se termine, car il ne peut pas fonctionner sans catalogue."},
      {"HU", "Hiba", "Hiba a katal\u00F3gus megnyit\u00E1sakor:", "A f\u00E1jl nem l\u00E9tezik.",
       "Helyette a programmal sz\u00E1ll\u00EDtott katal\u00F3gust haszn\u00E1lja?\n%1\nA be\u00E1ll\u00EDt\u00E1sok "
       "ezent\u00FAl ezt nevezik meg.",
       "Nem: a program kil\u00E9p, mert katal\u00F3gus n\u00E9lk\u00FCl nem tud m\u0171k\u00F6dni."},
  };
  const QString missing = QString::fromStdString(dir_.File("missing.db"));
  const QString delivered = QString::fromStdString(hv::catalog::DefaultCatalogue().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    mdlGlobal::WriteLanguageSettings(settings_, QString::fromLatin1(c.code), "UK", "Orvik");
    settings_.setValue("General/Database", missing);
    mdlGlobal::StartOptions start;
    start.programFolder = HV_BIN_DIR;
    start.settings = &settings_;
    start.splashMilliseconds = 0;
    presenter_.AnswerMessage(MessageAnswer::No);
    QWidget* window = mdlGlobal::Main([&] { return vedEdiradur::Load(options_); }, start);
    EXPECT_EQ(window, nullptr);
    const auto& box = presenter_.Last<MessageRequest>();
    EXPECT_EQ(box.text, QString::fromUtf8(c.opening) + " " + missing + "\n\n" + QString::fromUtf8(c.noFile) + "\n\n" +
                            QString::fromUtf8(c.useDelivered).arg(delivered) + "\n" + QString::fromUtf8(c.noEnds));
    EXPECT_EQ(box.title, QString::fromUtf8(c.title));
    EXPECT_EQ(settings_.value("General/Database").toString(), missing);
    mdlGlobal::ReleaseTextObjects();
  }
}

// Why a catalogue that is there does not open, in the interface's language:
// a text file is no database; a file that begins as a database and holds no
// catalogue is no catalogue. The line names the cause once, in the user's
// words.
TEST_F(MainWindowTest, WhyACatalogueDoesNotOpenIsToldInTheInterfacesLanguage) {
  dir_.Write("notes.db", "just text, no database\n");
  // A database's first 16 bytes, then nothing a catalogue holds.
  dir_.Write("damaged.db", std::string("SQLite format 3\0", 16) + std::string(200, 'x'));
  const std::string empty = dir_.File("damaged.db");
  struct Case {
    const char* code;
    const char* opening;
    const char* noDatabase;
    const char* noCatalogue;
  } cases[] = {
      {"UK", "Error opening the catalogue:", "The file is not a catalogue: it is not a database.",
       "The file is a database but not a catalogue: it lacks the tables or columns of a catalogue, or it is "
       "damaged."},
      {"Fr", "Erreur \u00E0 l'ouverture du catalogue :",
       "Le fichier n'est pas un catalogue : ce n'est pas une base de donn\u00E9es.",
       "Le fichier est une base de donn\u00E9es mais pas un catalogue : il lui manque les tables ou les colonnes "
       "d'un catalogue, ou il est endommag\u00E9."},
      {"HU", "Hiba a katal\u00F3gus megnyit\u00E1sakor:", "A f\u00E1jl nem katal\u00F3gus: nem adatb\u00E1zis.",
       "A f\u00E1jl adatb\u00E1zis, de nem katal\u00F3gus: hi\u00E1nyoznak bel\u0151le egy katal\u00F3gus "
       "t\u00E1bl\u00E1i vagy oszlopai, vagy s\u00E9r\u00FClt."},
  };
  for (const Case& c : cases) {
    for (const auto& [file, cause] : {std::pair{dir_.File("notes.db"), c.noDatabase}, std::pair{empty, c.noCatalogue}}) {
      SCOPED_TRACE(std::string(c.code) + " " + file);
      mdlGlobal::WriteLanguageSettings(settings_, QString::fromLatin1(c.code), "UK", "Orvik");
      settings_.setValue("General/Database", QString::fromStdString(file));
      mdlGlobal::StartOptions start;
      start.programFolder = HV_BIN_DIR;
      start.settings = &settings_;
      start.splashMilliseconds = 0;
      presenter_.AnswerMessage(MessageAnswer::No);
      QWidget* window = mdlGlobal::Main([&] { return vedEdiradur::Load(options_); }, start);
      EXPECT_EQ(window, nullptr);
      const QString text = presenter_.Last<MessageRequest>().text;
      EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.opening) + " " + QString::fromStdString(file) + "\n\n" +
                                  QString::fromUtf8(cause) + "\n\n"))
          << text.toStdString();
      EXPECT_FALSE(text.contains("not a database") && QLatin1String(c.code) != QLatin1String("UK"));
      mdlGlobal::ReleaseTextObjects();
    }
  }
}

// A designer's setting naming the Access catalogue of the old suite: the
// question, then the imported catalogue opens and the setting names it. Its
// photometric files are not beside it here: the folder holding them is asked
// for (none given), and the luminaires left without one are listed.
TEST_F(MainWindowTest, AnAccessCatalogueSettingIsImportedOnYesAndOpened) {
  const std::string mdb = dir_.File("Fixture.mdb");
  std::filesystem::copy_file(std::filesystem::path(HV_JET_DIR) / "merge_backup.mdb", mdb);
  settings_.setValue("General/Database", QString::fromStdString(mdb));
  presenter_.AnswerMessage(MessageAnswer::Yes);
  presenter_.AnswerFolder(std::nullopt);
  presenter_.AnswerMessage(MessageAnswer::Ok);
  vedEdiradur& w = LoadWindow();
  const QString created = QString::fromStdString(dir_.File("Fixture.db"));
  EXPECT_EQ(w.DatabaseName, created);
  EXPECT_EQ(settings_.value("General/Database").toString(), created);
  ASSERT_EQ(presenter_.Requests().size(), 3u);
  EXPECT_EQ(std::get<MessageRequest>(presenter_.Requests().front()).buttons, hv::widgets::MessageButtons::YesNo);
  EXPECT_TRUE(presenter_.Last<MessageRequest>().text.contains(QStringLiteral("M1.ies")));
  EXPECT_TRUE(std::filesystem::is_regular_file(created.toStdString()));
}

TEST_F(MainWindowTest, TheFirstActivationOpensTheCommandLineProject) {
  const QString t = QString::fromStdString(dir_.Path().string());
  struct Case {
    QStringList arguments;
    QString opened;  // empty: the New/Open choice
  };
  const Case cases[] = {
      {{"\"" + t + "/a b.lpf\""}, t + "/a b.lpf"},
      {{t + "/a b.lpf"}, t + "/a b.lpf"},
      {{t + "/a", "b.lpf"}, t + "/a b.lpf"},
      {{"\"abc.lpf"}, "abc.lp"},
      {{}, ""},
      {{"\""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    options_.arguments = c.arguments;
    opened_.clear();
    newOrOpen_ = 0;
    vedEdiradur& w = LoadWindow();
    mdlGlobal::StartingUp() = true;
    w.FirstActivation();
    EXPECT_FALSE(mdlGlobal::StartingUp());
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(opened_.isEmpty());
      EXPECT_EQ(newOrOpen_, 1);  // with the New choices
    } else {
      EXPECT_EQ(opened_, QStringList{c.opened});
      EXPECT_EQ(newOrOpen_, 0);
    }
    w.FirstActivation();  // a second activation opens nothing
    EXPECT_EQ(opened_.size(), c.opened.isEmpty() ? 0 : 1);
    EXPECT_EQ(newOrOpen_, c.opened.isEmpty() ? 1 : 0);
  }
}

// The first project comes through nested loops that may release windows
// Qt is still notifying: the show and the activation only post it, once,
// and the splash goes when it runs.
TEST_F(MainWindowTest, TheFirstShowPostsTheFirstActivationOnce) {
  const QString file = QString::fromStdString(dir_.File("first.lpf"));
  options_.arguments = {file};
  vedEdiradur& w = LoadWindow();
  mdlGlobal::StartingUp() = true;
  ASSERT_NE(mdlGlobal::ShowSplash(), nullptr);
  w.show();
  QApplication::setActiveWindow(&w);
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_FALSE(mdlGlobal::StartingUp());
  EXPECT_NE(mdlGlobal::CurrentSplash(), nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(opened_, QStringList{file});
  EXPECT_EQ(mdlGlobal::CurrentSplash(), nullptr);
  // Hidden and shown again, activated again: nothing more opens.
  w.hide();
  w.show();
  QApplication::setActiveWindow(&w);
  QCoreApplication::processEvents();
  EXPECT_EQ(opened_, QStringList{file});
  EXPECT_EQ(newOrOpen_, 0);
}

// The window a user first sees: its design size at least, most of a larger
// screen, centred at the top; each pane keeps room for three rows.
TEST_F(MainWindowTest, OpensAtLeastAtItsDesignSizeCentredAtTheTop) {
  vedEdiradur& w = LoadWindow();
  // The desktop's room: the screen's, less a panel it does not report and
  // the title bar a desktop puts over the window.
  const QRect screen = mdlGlobal::DesktopArea(*w.screen());
  const int titleBar = mdlGlobal::WindowFrame(w).top();
  EXPECT_GE(w.width(), std::min(794, screen.width()));
  EXPECT_GE(w.height(), std::min(617, screen.height() - titleBar));
  EXPECT_LE(w.frameGeometry().width(), screen.width() + 1);
  EXPECT_LE(w.geometry().bottom(), screen.bottom());
  EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 2);
  EXPECT_LE(w.geometry().top() - titleBar - screen.top(), 1);
  const int threeRows = 4 * std::max(18, w.fontMetrics().height() + 4);
  EXPECT_GE(w.Children().hierarchy->minimumHeight(), threeRows);
  EXPECT_GE(w.Children().properties->minimumHeight(), threeRows);
}

TEST_F(MainWindowTest, ClosingAChangedProjectAsksOnceAndCancelKeepsIt) {
  vedEdiradur& w = LoadWindow();
  w.show();
  // The project the window's life cycle opened, changed since.
  const std::string file = dir_.File("changed.lpf");
  ASSERT_TRUE(hv::Project::Create()->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(file))).ok());
  varizove::WindowLifeCycle().OpenProjectFile(w, QString::fromStdString(file));
  const auto project = w.CurrentProject();
  ASSERT_TRUE(project);
  ASSERT_TRUE(project->Changed(true).ok());
  presenter_.AnswerMessage(MessageAnswer::Cancel);
  EXPECT_FALSE(w.close());
  ASSERT_EQ(presenter_.Requests().size(), 1u);
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "The project has been changed. Save it ?");
  EXPECT_EQ(presenter_.Last<MessageRequest>().buttons, hv::widgets::MessageButtons::YesNoCancel);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.CurrentProject(), project);

  w.Session().Mode(1);
  presenter_.AnswerMessage(MessageAnswer::No);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(presenter_.Requests().size(), 2u);
  EXPECT_FALSE(w.CurrentProject());
  EXPECT_EQ(w.Mode(), 0);
  EXPECT_EQ(w.CadLink()->IDCfg(), -1);   // the drawing was reset
  EXPECT_FALSE(w.Children().hierarchy);  // the panes are gone
  EXPECT_FALSE(w.Panes());
  EXPECT_EQ(w.tlbMain().PaneWindow("ID_Hierarchy", "FRM_Hierarchy").value(), nullptr);
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileDisabledOrReportingOrWithOpenCADCommands) {
  vedEdiradur& w = LoadWindow();
  w.show();
  w.setEnabled(false);
  EXPECT_FALSE(w.close());
  w.setEnabled(true);
  w.ProcessReport(true);
  EXPECT_FALSE(w.close());
  w.ProcessReport(false);
  EXPECT_TRUE(presenter_.Requests().empty());  // refused without a message

  // A view holding two commands, one of which refuses to end.
  StubbornCommands commands;
  commands.pending = 2;
  commands.stubborn = 1;
  w.Children().design->Control().AttachView(&commands);
  presenter_.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(w.close());
  ASSERT_EQ(presenter_.Requests().size(), 1u);
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "There are Open Commands in CAD View. Try Again or press Esc");
  EXPECT_EQ(presenter_.Last<MessageRequest>().title, "Quelvon");
  EXPECT_EQ(presenter_.Last<MessageRequest>().buttons, hv::widgets::MessageButtons::Ok);

  // Commands that end when asked let the window close; an unchanged project asks nothing.
  commands.pending = 2;
  commands.stubborn = 0;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(presenter_.Requests().size(), 1u);
  EXPECT_EQ(commands.pending, 0);
  w.Children().design->Control().AttachView(nullptr);
}

TEST_F(MainWindowTest, TheReportWindowReportsTheCurrentProjectAndSetsThePageCounter) {
  vedEdiradur& w = LoadWindow();
  ASSERT_TRUE(w.Children().report);
  EXPECT_EQ(w.Children().report->windowTitle(), "Report");
  w.InstallProject(hv::Project::Create());
  w.Children().report->Regen();
  EXPECT_FALSE(w.ReportRunning());  // the run has ended
  ASSERT_TRUE(w.Children().report->vwReport().ReportSource());
  QApplication::processEvents();
  // A free project's report breaks the page after the master's own content.
  EXPECT_EQ(w.ToolEditText("ID_Report", "ID_Pages"), "1/2");
  EXPECT_EQ(w.Mode(), 0);

  // Without a project the generation fails: back to the design mode.
  w.InstallProject(nullptr);
  w.Children().report->Regen();
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_FALSE(w.ReportRunning());
  EXPECT_FALSE(w.Children().report->vwReport().ReportSource());
}

// The report's CAD pictures borrow the design window's own view: what the
// report reads of it is what the view shows.
TEST_F(MainWindowTest, TheReportBorrowsTheDesignWindowsView) {
  vedEdiradur& w = LoadWindow();
  ASSERT_TRUE(w.Children().design && w.Children().design->vdDesign());
  hv::reports::DesignView* view = w.ReportDesignView();
  ASSERT_NE(view, nullptr);
  view->Height(42.0);
  EXPECT_DOUBLE_EQ(w.ReportDesignView()->Height(), 42.0);
}

TEST_F(MainWindowTest, WindowArrangements) {
  vedEdiradur& w = LoadWindow();
  w.show();
  const QList<QMdiSubWindow*> children = w.MdiArea().subWindowList();
  children[0]->show();
  children[1]->show();
  const QRect area = w.MdiArea().viewport()->rect();
  w.Arrange(1);  // side by side
  EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  EXPECT_EQ(children[1]->geometry(), QRect(area.width() / 2, 0, area.width() / 2, area.height()));
  w.Arrange(2);  // one above the other
  EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  EXPECT_EQ(children[1]->geometry(), QRect(0, area.height() / 2, area.width(), area.height() / 2));
  w.Arrange(0);  // cascade: the second below and right of the first
  EXPECT_GT(children[1]->y(), children[0]->y());
}

TEST_F(MainWindowTest, ImageListsHoldEveryKeyAndAMissingKeyFails) {
  vedEdiradur& w = LoadWindow();
  using List = vedEdiradur::PictureList;
  const hv::widgets::ImageList& hierarchy = w.Pictures(List::Hierarchy);
  const hv::widgets::ImageList& buttons = w.Pictures(List::Buttons);
  const hv::widgets::ImageList& messages = w.Pictures(List::Messages);
  EXPECT_EQ(w.ButtonImages(), &buttons);
  EXPECT_EQ(hierarchy.Keys().size(), 38);
  for (const char* key : {"SOL", "PRJ", "STD", "GRID", "CFG", "GRP", "MASK", "OBSTRUCT", "CAMERA", "OBSERVER",
                          "SHAPE", "CURRENTVIEW", "CADVALUES", "3D"})
    EXPECT_TRUE(hierarchy.Contains(key)) << key;
  EXPECT_EQ(
      buttons.Keys(),
      QStringList({"OneWayLeft", "Left", "OneWayRight", "Right", "TwoWay", "ARLeft", "ARRight",
                   "AROppositeWithout", "ARStaggeredLeftWithout", "ARStaggeredRightWithout",
                   "AROppositeWith", "ARTwin", "ARTwinAndOpposite", "ARStaggeredLeftWith",
                   "ARStaggeredRightWith", "ARFreeWithout", "ARFreeWith", "ARFreeWithDisabled"}));
  for (int kind : {mdlGlobal::kInformation, mdlGlobal::kError, mdlGlobal::kWarning, mdlGlobal::kProgress})
    EXPECT_TRUE(messages.Contains(varizove::MessageKey(kind))) << kind;

  w.ToolPicture("ID_General", "ID_NewProject", hierarchy, "PRJ");
  EXPECT_FALSE(w.tlbMain().Action("ID_General", "ID_NewProject")->icon().isNull());
  // A missing key leaves the tool's own picture.
  const qint64 own = w.tlbMain().Action("ID_General", "ID_OpenProject")->icon().cacheKey();
  EXPECT_THROW(w.ToolPicture("ID_General", "ID_OpenProject", buttons, "Nowhere"),
               mdlGlobal::StatusError);
  EXPECT_EQ(w.tlbMain().Action("ID_General", "ID_OpenProject")->icon().cacheKey(), own);
  // Under the entry-point guard the failure shows in the status bar.
  EXPECT_FALSE(mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    w.ToolPicture("ID_General", "ID_OpenProject", buttons, "Nowhere");
  }));
  EXPECT_FALSE(w.ToolEditText("ID_StatusBar", "ID_Message").isEmpty());
}

// The traffic pictures of the report's "Driving" and "Way" and of the
// assistant's direction button, read lane by lane: the arrow in each lane and
// the way it points (its wide head above or below the middle), and whether
// the line between the lanes is solid (two directions) or broken (one).
TEST_F(MainWindowTest, TrafficPicturesShowTheDrivingSideAndTheDirections) {
  vedEdiradur& w = LoadWindow();
  const hv::widgets::ImageList& buttons = w.Pictures(vedEdiradur::PictureList::Buttons);
  const QColor arrowColour(255, 210, 0);
  // +1 an arrow pointing up, -1 down, 0 none.
  const auto wayOf = [&](const QImage& image, int from, int to) {
    int widestRow = -1, widest = 0;
    for (int y = 0; y < image.height(); ++y) {
      int count = 0;
      for (int x = from; x <= to; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - arrowColour.red()) < 40 && std::abs(c.green() - arrowColour.green()) < 40 &&
            c.blue() < 60)
          ++count;
      }
      if (count > widest) widest = count, widestRow = y;
    }
    if (widest == 0) return 0;
    return widestRow < image.height() / 2 ? 1 : -1;
  };
  struct Case {
    const char* key;
    int left, right;
    bool solidMiddle;
  };
  for (const Case& c : {Case{"Left", 1, 0, false}, Case{"Right", 0, 1, false}, Case{"TwoWay", 1, 1, false},
                        Case{"OneWayLeft", 1, -1, true}, Case{"OneWayRight", -1, 1, true}}) {
    SCOPED_TRACE(c.key);
    const auto picture = buttons.Picture(QString::fromLatin1(c.key));
    ASSERT_TRUE(picture);
    const QImage image = picture->toImage();
    hvtest::PictureNeeds needs;
    needs.colours = {QColor(90, 90, 90), arrowColour};
    hvtest::SavePicture(image, QStringLiteral("traffic_") + QString::fromLatin1(c.key), needs);
    const int middle = image.width() / 2;
    EXPECT_EQ(wayOf(image, 0, middle - 2), c.left);
    EXPECT_EQ(wayOf(image, middle + 2, image.width() - 1), c.right);
    int lineRows = 0;
    for (int y = 0; y < image.height(); ++y) lineRows += qGray(image.pixel(middle, y)) > 200;
    EXPECT_EQ(lineRows == image.height(), c.solidMiddle) << lineRows;
  }
}

TEST_F(MainWindowTest, StatusMessagesGoToTheStatusBar) {
  vedEdiradur& w = LoadWindow();
  mdlGlobal::ShowMessage("Calculation in progress ...", mdlGlobal::kProgress);
  EXPECT_EQ(w.ToolEditText("ID_StatusBar", "ID_Message"), "Calculation in progress ...");
  mdlGlobal::ShowMessage("", mdlGlobal::kClear);
  EXPECT_EQ(w.ToolEditText("ID_StatusBar", "ID_Message"), "");
}

// A child window the program made fill the document area keeps filling it
// whichever way the area changes; one the user sized keeps its size; each
// project shows the design window over the whole area again.
TEST_F(MainWindowTest, ChildWindowsFollowTheDocumentArea) {
  vedEdiradur& w = LoadWindow();
  w.resize(1000, 700);
  w.show();
  w.InstallProject(hv::Project::Create());
  w.ModeDesign(true, false);
  QCoreApplication::processEvents();
  QMdiSubWindow* design = nullptr;
  for (QMdiSubWindow* sub : w.MdiArea().subWindowList())
    if (sub->widget() == w.Children().design) design = sub;
  ASSERT_NE(design, nullptr);
  const auto area = [&w] { return w.MdiArea().viewport()->rect(); };
  ASSERT_TRUE(design->isVisible());
  EXPECT_EQ(design->geometry(), area());
  for (const QSize size : {QSize(1200, 760), QSize(900, 650)}) {
    w.resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(design->geometry(), area()) << size.width();
  }
  // Sized by the user: left as it is.
  const QRect own(10, 10, 300, 200);
  design->setGeometry(own);
  w.resize(1100, 720);
  QCoreApplication::processEvents();
  EXPECT_EQ(design->geometry(), own);
  // The next project's design window fills the area again.
  w.InstallProject(hv::Project::Create());
  w.ModeDesign(true, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(design->geometry(), area());
}

TEST_F(MainWindowTest, PicturesOfTheMainWindow) {
  vedEdiradur& w = LoadWindow();
  w.setWindowTitle(mdlGlobal::BrandText(51));
  w.show();
  mdlGlobal::ShowMessage("Ready", mdlGlobal::kInformation);
  QCoreApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_after_load.png");
  for (const varizove::BandRow& band : varizove::MainToolTable())
    if (band.kind == hv::widgets::BandKind::Toolbar || band.kind == hv::widgets::BandKind::Pane)
      w.ToolbarVisible(band.name, true);
  for (const char* tool : {"ID_AssistantStandard2", "ID_FullWizard", "ID_AssistantBatch2", "ID_StandardProject2",
                           "ID_LabelAverage", "ID_Average"})
    w.ToolVisible(tool, true);
  w.resize(1280, 800);
  w.RefreshToolbar();
  QCoreApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_every_band.png");
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ConstraintsManagerIsModalOverTheWindowAndReturnsWhenItCloses) {
  auto& window = LoadWindow();
  window.ConstraintsFilename = QString::fromStdString(dir_.File("none.lcf"));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<frmConstraintsForm::frmConstraints*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = dialog->isModal() && dialog->parentWidget() == &window;
    EXPECT_EQ(dialog->cboStandard->count(), 6);
    dialog->cmdCancel_Click();
  });
  window.ConstraintsManager();
  EXPECT_TRUE(seen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("none.lcf")));
}

}  // namespace
