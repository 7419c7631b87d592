// The command bars as built: every band with its kind, place and tools in
// order, and every command name of the dispatcher a tool of some band.
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include "support/qt_print.h"
#include "varizove/mainwindow/tool_layout.h"

namespace {

using hv::widgets::BandKind;
using hv::widgets::DockSide;

// Checks the command bars against a table written out by hand. The first test builds them on an
// empty main window and compares each band with the entry at the same index, turning its actions
// back into the table's tool string. The second reads the program's own table without building
// anything and checks the tool kinds that other code depends on. The third builds the bars again
// and looks up each dispatcher command among the tool names.
struct ExpectedBand {
  // Both the name expected in the program's table and the key under which the built band is looked
  // up.
  const char* name;
  BandKind kind;
  // Compared for toolbars only. Menus have no dock area, and panes are checked against the left
  // area directly.
  DockSide side;
  // Tools in order: "," between neighbours, ";" where a separator line stands.
  const char* tools;
};

// Written down from the product's layout, independently of the table in code.
const ExpectedBand kBands[] = {
    {"ID_Menu", BandKind::MenuBar, DockSide::Top, "ID_File,ID_View,ID_Tools,ID_Window,ID_Help"},
    {"ID_File", BandKind::DropDown, DockSide::Top,
     "ID_NewProject,ID_OpenProject,ID_CloseProject;ID_SaveProject,ID_SaveProjectAs;ID_AttachCADFile,"
     "ID_DettachCADFile;ID_Print,ID_Export;ID_Exit"},
    {"ID_Export", BandKind::DropDown, DockSide::Top, "ID_ExportPDF,ID_ExportCAD"},
    {"ID_View", BandKind::DropDown, DockSide::Top,
     "ID_UndefinedView,ID_DesignView,ID_ResultView,ID_CADResultView,ID_ReportView;ID_ViewObjectBrowser,"
     "ID_ViewStatusBar"},
    {"ID_Tools", BandKind::DropDown, DockSide::Top,
     "ID_ConstraintsManager,ID_TemplatesManager;ID_Options,ID_LanguageOption;ID_Layers"},
    {"ID_Window", BandKind::DropDown, DockSide::Top, "ID_Cascade,ID_TileHorizontally,ID_TileVertically"},
    {"ID_Help", BandKind::DropDown, DockSide::Top, "ID_HelpTopics;ID_About"},
    {"ID_General", BandKind::Toolbar, DockSide::Top,
     "ID_NewProject,ID_OpenProject,ID_SaveProject,ID_SaveProjectAs,ID_Print;ID_UndefinedView,ID_DesignView,"
     "ID_ResultView,ID_CADResultView,ID_ReportView;ID_LabelTemplate,ID_Template;ID_LabelAverage,ID_Average;"
     "ID_AssistantStandard2;ID_AssistantBatch2;ID_FullWizard;ID_StandardProject2"},
    {"ID_Solutions", BandKind::Toolbar, DockSide::Top, "ID_LabelSort,ID_Sort,ID_Ascending,ID_Descending"},
    {"ID_CAD", BandKind::Toolbar, DockSide::Top, "ID_CADValues,ID_CADIsocurves;ID_SizeUp,ID_SizeDown"},
    {"ID_Report", BandKind::Toolbar, DockSide::Top,
     "ID_LabelLanguage,ID_Language,ID_LabelZoom,ID_Zoom,ID_PreviousPage,ID_NextPage,ID_Pages,ID_MultiPage;"
     "ID_Refresh"},
    {"ID_Result", BandKind::Toolbar, DockSide::Top,
     "ID_ViewGrid,ID_ViewShading,ID_ViewIsoCurves;ID_Isotropic,ID_IncreaseDecimal,ID_DecreaseDecimal,"
     "ID_SplineResult,ID_Levels"},
    {"ID_GroupEdition", BandKind::Toolbar, DockSide::Top,
     "ID_FixtureSelect,ID_Fixture,ID_PickPoint,ID_LabelX,ID_X,ID_LabelY,ID_Y,ID_LabelZ,ID_Z,"
     "ID_FixedFixtureImpact,ID_FixtureImpact,ID_LabelInclination,ID_Inclination,ID_FixedFixtureRotation,"
     "ID_FixtureRotation"},
    {"ID_Design", BandKind::Toolbar, DockSide::Top,
     "ID_TopView,ID_LeftView,ID_FrontView,ID_BottomView,ID_RightView,ID_BackView,ID_SudWestView,ID_SudEstView,"
     "ID_NordEstView,ID_NordWestView,ID_RotationView,ID_WireView,ID_HideView,ID_ShadingView,"
     "ID_WireAndShadingView;ID_Pan,ID_ZoomAll,ID_ZoomExtend,ID_ZoomAllGrids,ID_ZoomWindow,ID_ZoomIn,ID_ZoomOut,"
     "ID_ZoomPrevious;ID_Near,ID_InsertBlock;ID_Refresh"},
    {"ID_AddObject", BandKind::Toolbar, DockSide::Left,
     "ID_AddGrid2,ID_AddConfiguration2,ID_AddGroup2,ID_AddMask2,ID_AddObstruct2,ID_AddCamera2,ID_AddObserver2,"
     "ID_AddShape2"},
    {"ID_StatusBar", BandKind::StatusBar, DockSide::Bottom, "ID_Message"},
    {"ID_Hierarchy", BandKind::Pane, DockSide::Left, "FRM_Hierarchy"},
    {"ID_Properties", BandKind::Pane, DockSide::Left, "FRM_Properties"},
    {"ID_SolutionsObject", BandKind::Popup, DockSide::Top,
     "ID_CopySolutions,ID_SelectAllSolutions,ID_CopyToQuick;ID_Ascending,ID_Descending,ID_Sort;"
     "ID_ExportSolutionsExcel,ID_PrintSolutions,ID_ExportSolutionsPDF;ID_RemoveSolutions;ID_AssistantBatch;"
     "ID_PropertiesProject2"},
    {"ID_ResultObject", BandKind::Popup, DockSide::Top, "ID_CopyResult,ID_SelectAllResult;ID_ExportResultExcel"},
    {"ID_ProjectObject", BandKind::Popup, DockSide::Top,
     "ID_StandardProject,ID_ClearProject;ID_ExpandAllProject;ID_PropertiesProject"},
    {"ID_StandardObject", BandKind::Popup, DockSide::Top, "ID_AssistantStandard"},
    {"ID_GridsObject", BandKind::Popup, DockSide::Top, "ID_AddGrid,ID_RemoveAllGrids"},
    {"ID_ConfigurationsObject", BandKind::Popup, DockSide::Top, "ID_AddConfiguration,ID_RemoveAllConfigurations"},
    {"ID_GroupsObject", BandKind::Popup, DockSide::Top, "ID_AddGroup,ID_RemoveAllGroups;ID_AssistantGroups;ID_RegenID"},
    {"ID_ObstructsObject", BandKind::Popup, DockSide::Top, "ID_AddObstruct,ID_RemoveAllObstructs"},
    {"ID_MasksObject", BandKind::Popup, DockSide::Top, "ID_AddMask,ID_RemoveAllMasks"},
    {"ID_CamerasObject", BandKind::Popup, DockSide::Top, "ID_AddCamera,ID_RemoveAllCameras"},
    {"ID_ObserversObject", BandKind::Popup, DockSide::Top, "ID_AddObserver,ID_RemoveAllObservers"},
    {"ID_ShapesObject", BandKind::Popup, DockSide::Top, "ID_AddShape,ID_RemoveAllShapes"},
    {"ID_GridObject", BandKind::Popup, DockSide::Top, "ID_DuplicateGrid,ID_RemoveGrid;ID_PropertiesGrid"},
    {"ID_ConfigurationObject", BandKind::Popup, DockSide::Top,
     "ID_ActivedConfiguration;ID_DuplicateConfiguration,ID_RemoveConfiguration;ID_PropertiesConfiguration"},
    {"ID_ObstructObject", BandKind::Popup, DockSide::Top,
     "ID_DuplicateObstruct,ID_RemoveObstruct;ID_PropertiesObstruct"},
    {"ID_MaskObject", BandKind::Popup, DockSide::Top, "ID_DuplicateMask,ID_RemoveMask;ID_PropertiesMask"},
    {"ID_CameraObject", BandKind::Popup, DockSide::Top, "ID_DuplicateCamera,ID_RemoveCamera;ID_PropertiesCamera"},
    {"ID_ObserverObject", BandKind::Popup, DockSide::Top,
     "ID_DuplicateObserver,ID_ArrayObserver,ID_RemoveObserver;ID_PropertiesObserver"},
    {"ID_ShapeObject", BandKind::Popup, DockSide::Top, "ID_DuplicateShape,ID_RemoveShape;ID_PropertiesShape"},
    {"ID_GroupObject", BandKind::Popup, DockSide::Top,
     "ID_DuplicateGroup,ID_SplitGroup,ID_MirrorGroup,ID_RemoveGroup;ID_PropertiesGroup"},
};

// The tools of a built menu, menu bar or toolbar in the form above.
QString BuiltTools(const QWidget& band) {
  QString text;
  // Remembers a separator until the next tool is met, so the mark is written between two tools
  // only. Topics, separator, About gives "ID_HelpTopics;ID_About"; several separators in a row
  // give one ";", and one at the start or the end gives nothing.
  bool separator = false;
  for (const QAction* action : band.actions()) {
    if (action->isSeparator()) {
      separator = true;
      continue;
    }
    if (!text.isEmpty()) text += separator ? QLatin1Char(';') : QLatin1Char(',');
    separator = false;
    // The object name carries the tool's name, which stays the same in every interface language,
    // unlike the caption. Labels, combos and edits of a toolbar must also be named actions to
    // appear in the string.
    text += action->objectName();
  }
  return text;
}

Qt::ToolBarArea ToolBarArea(DockSide side) {
  // A side other than Left or Bottom counts as Top.
  return side == DockSide::Left ? Qt::LeftToolBarArea : side == DockSide::Bottom ? Qt::BottomToolBarArea
                                                                                  : Qt::TopToolBarArea;
}

TEST(MainLayout, EveryBandWithItsKindPlaceAndToolsInOrder) {
  // Declared before the control so that it is destroyed after it; the control works on this
  // window's bars.
  QMainWindow host;
  auto control = hv::widgets::ToolbarControl::Create(host, varizove::MainToolbarLayout());
  ASSERT_TRUE(control.ok());
  // Must hold before the loop, which uses one index for both tables and would otherwise read past
  // the end of the shorter one. It also means that a band added to the program needs an entry here
  // at the same position.
  ASSERT_EQ(varizove::MainToolTable().size(), static_cast<qsizetype>(std::size(kBands)));
  for (qsizetype i = 0; i < varizove::MainToolTable().size(); ++i) {
    const ExpectedBand& expected = kBands[i];
    const varizove::BandRow& row = varizove::MainToolTable()[i];
    // Adds the band's name to each failure below, which would otherwise show only values from
    // somewhere in the loop.
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(row.name, expected.name);
    EXPECT_EQ(row.kind, expected.kind);
    QWidget* band = (*control)->BandWidget(expected.name);
    // The cases below dereference the widget, so a band that was not built ends the test here.
    ASSERT_NE(band, nullptr);
    switch (expected.kind) {
      case BandKind::MenuBar:
        // QMainWindow creates an empty menu bar when asked for one it lacks, so the test compares
        // pointers: the band has to be the very bar the window uses.
        EXPECT_EQ(host.menuBar(), band);
        EXPECT_EQ(BuiltTools(*band), expected.tools);
        break;
      case BandKind::DropDown:
      case BandKind::Popup:
        // Drop-downs and popups are both plain menus once built; only the kind compared above
        // tells them apart.
        ASSERT_TRUE(qobject_cast<QMenu*>(band));
        EXPECT_EQ(BuiltTools(*band), expected.tools);
        break;
      case BandKind::Toolbar:
        ASSERT_TRUE(qobject_cast<QToolBar*>(band));
        // Qt answers NoToolBarArea for a toolbar that was never added to the window, so this also
        // proves that the bar belongs to the host.
        EXPECT_EQ(host.toolBarArea(qobject_cast<QToolBar*>(band)), ToolBarArea(expected.side));
        EXPECT_EQ(BuiltTools(*band), expected.tools);
        break;
      case BandKind::StatusBar:
        EXPECT_TRUE(qobject_cast<QStatusBar*>(band));
        // The status bar is not read through its actions. Its entry must hold a single tool name,
        // and the test asks only that the lookup succeeds, whatever the caption is.
        EXPECT_TRUE((*control)->Caption(expected.name, expected.tools).ok());
        break;
      case BandKind::Pane:
        ASSERT_TRUE(qobject_cast<QDockWidget*>(band));
        EXPECT_EQ(host.dockWidgetArea(qobject_cast<QDockWidget*>(band)), Qt::LeftDockWidgetArea);
        // The entry is a single name here too. No content window has been put into the pane, so
        // only the status of the lookup counts.
        EXPECT_TRUE((*control)->PaneWindow(expected.name, expected.tools).ok());
        break;
    }
  }
}

// Kinds that the rest of the program relies on.
TEST(MainLayout, ComboEditAndCheckTools) {
  using hv::widgets::ToolKind;
  // Keyed by band and tool because one tool name can stand in several bands with a different role
  // in each: ID_Sort is a combo in ID_Solutions and also an entry of the ID_SolutionsObject popup.
  QHash<QString, ToolKind> kinds;
  for (const varizove::BandRow& band : varizove::MainToolTable())
    for (const varizove::ToolRow& tool : band.tools) kinds.insert(band.name + "/" + tool.name, tool.kind);
  for (const char* combo :
       {"ID_General/ID_Template", "ID_General/ID_Average", "ID_Solutions/ID_Sort", "ID_Report/ID_Language",
        "ID_Report/ID_Zoom"})
    EXPECT_EQ(kinds.value(combo), ToolKind::Combo) << combo;
  // These tools are read and written as text. The page counter, for example, puts "3/12" into
  // ID_Pages.
  for (const char* edit : {"ID_GroupEdition/ID_Fixture", "ID_GroupEdition/ID_X", "ID_GroupEdition/ID_Y",
                           "ID_GroupEdition/ID_Z", "ID_GroupEdition/ID_Inclination", "ID_Report/ID_Pages"})
    EXPECT_EQ(kinds.value(edit), ToolKind::Edit) << edit;
  // These tools carry a checked state, as the view choice, the sort direction and the smoothing of
  // the result curves do.
  for (const char* check :
       {"ID_View/ID_UndefinedView", "ID_General/ID_DesignView", "ID_General/ID_ResultView",
        "ID_View/ID_CADResultView", "ID_View/ID_ReportView", "ID_Solutions/ID_Ascending",
        "ID_Solutions/ID_Descending", "ID_Result/ID_ViewGrid", "ID_Result/ID_ViewIsoCurves",
        "ID_Result/ID_Isotropic", "ID_Result/ID_SplineResult", "ID_CAD/ID_CADValues",
        "ID_ConfigurationObject/ID_ActivedConfiguration", "ID_Design/ID_Near", "ID_Design/ID_InsertBlock"})
    EXPECT_EQ(kinds.value(check), ToolKind::Check) << check;
  // Takes the part after the slash, so "ID_Report/ID_LabelZoom" is tested as "ID_LabelZoom". Going
  // by the prefix covers a label added later without a list to extend.
  for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
    if (it.key().section('/', 1).startsWith("ID_Label")) {
      EXPECT_EQ(it.value(), ToolKind::Label) << it.key().toStdString();
    }
}

TEST(MainLayout, EveryDispatcherCommandIsATool) {
  // Holds the 116 commands spelled out one by one; the loops below append the regular ones. For
  // "Grid" these are ID_AddGrid, ID_AddGrid2, ID_DuplicateGrid, ID_RemoveGrid, ID_RemoveAllGrids
  // and ID_PropertiesGrid.
  QStringList commands = {
      "ID_NewProject", "ID_OpenProject", "ID_SaveProject", "ID_SaveProjectAs", "ID_ExportCAD", "ID_AttachCADFile",
      "ID_DettachCADFile", "ID_CloseProject", "ID_Print", "ID_ExportPDF", "ID_Exit", "ID_FullWizard",
      "ID_HelpTopics", "ID_LanguageOption", "ID_Tools", "ID_Options", "ID_TemplatesManager",
      "ID_ConstraintsManager", "ID_Layers", "ID_DesignView", "ID_CADResultView", "ID_ResultView", "ID_ReportView",
      "ID_ExportSolutionsExcel", "ID_CopySolutions", "ID_CopyToQuick", "ID_SelectAllSolutions",
      "ID_ExportResultExcel", "ID_PrintSolutions", "ID_ExportSolutionsPDF", "ID_CopyResult", "ID_SelectAllResult",
      "ID_Ascending", "ID_Descending", "ID_RemoveSolutions", "ID_Pan", "ID_ZoomAllGrids", "ID_ZoomAll",
      "ID_ZoomExtend", "ID_ZoomWindow", "ID_ZoomIn", "ID_ZoomOut", "ID_ZoomPrevious", "ID_Near", "ID_InsertBlock",
      "ID_TopView", "ID_LeftView", "ID_RightView", "ID_BackView", "ID_BottomView", "ID_FrontView",
      "ID_NordEstView", "ID_NordWestView", "ID_SudWestView", "ID_SudEstView", "ID_RotationView", "ID_WireView",
      "ID_HideView", "ID_WireAndShadingView", "ID_ShadingView", "ID_NextPage", "ID_PreviousPage", "ID_MultiPage",
      "ID_Refresh", "ID_ViewStatusBar", "ID_ViewObjectBrowser", "ID_TileHorizontally", "ID_TileVertically",
      "ID_Cascade", "ID_ArrayObserver", "ID_StandardProject", "ID_StandardProject2", "ID_ClearProject",
      "ID_ExpandAllProject", "ID_PropertiesProject", "ID_PropertiesProject2", "ID_AssistantStandard",
      "ID_AssistantStandard2", "ID_AddConfiguration2", "ID_AddConfiguration", "ID_DuplicateConfiguration",
      "ID_RemoveConfiguration", "ID_RemoveAllConfigurations", "ID_PropertiesConfiguration",
      "ID_ActivedConfiguration", "ID_AddGroup2", "ID_AddGroup", "ID_DuplicateGroup", "ID_RemoveGroup",
      "ID_RemoveAllGroups", "ID_PropertiesGroup", "ID_MirrorGroup", "ID_SplitGroup", "ID_AssistantGroups",
      "ID_RegenID", "ID_About", "ID_Isotropic", "ID_ViewShading", "ID_ViewIsoCurves", "ID_ViewGrid",
      "ID_IncreaseDecimal", "ID_DecreaseDecimal", "ID_SplineResult", "ID_AssistantBatch", "ID_AssistantBatch2",
      "ID_CADValues", "ID_CADIsocurves", "ID_Levels", "ID_FixtureSelect", "ID_PickPoint", "ID_FixtureRotation",
      "ID_FixtureImpact", "ID_FixedFixtureRotation", "ID_FixedFixtureImpact", "ID_SizeUp", "ID_SizeDown"};
  // The commands on the objects of each kind.
  for (const char* kind : {"Grid", "Mask", "Obstruct", "Camera", "Observer", "Shape"})
    for (const auto& [verb, ending] : {std::pair{"ID_Add", ""}, std::pair{"ID_Add", "2"}, std::pair{"ID_Duplicate", ""},
                                       std::pair{"ID_Remove", ""}, std::pair{"ID_RemoveAll", "s"},
                                       std::pair{"ID_Properties", ""}})
      commands << QLatin1String(verb) + QLatin1String(kind) + QLatin1String(ending);
  // 116 written out plus 6 kinds times 6 forms makes 152. A command added to or taken from the
  // list has to change both counts.
  ASSERT_EQ(commands.size(), 152);
  // The set drops repeats, so an equal size proves each name distinct. The count alone would let a
  // name entered twice hide one left out.
  ASSERT_EQ(QSet<QString>(commands.begin(), commands.end()).size(), 152);

  QMainWindow host;
  auto control = hv::widgets::ToolbarControl::Create(host, varizove::MainToolbarLayout());
  ASSERT_TRUE(control.ok());
  // Checked in one direction only: tools without a command here, such as labels or ID_Message, are
  // allowed. A missing command does not stop the loop, so one run names them all.
  for (const QString& command : commands) EXPECT_TRUE((*control)->ToolNames().contains(command)) << command.toStdString();
}

}  // namespace
