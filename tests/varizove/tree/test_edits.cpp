// The properties pane: routing committed values to the sheets with the redraw
// after them, the standard project's regeneration, the pane's help and focus,
// and the row buttons.
#include <QPushButton>

#include "selection/matrix_browser.h"
#include "support/scripted_modal_run.h"
#include "support/format_folder.h"
#include "support/scripted_presenter.h"
#include "tests/varizove/tree/pane_fixture.h"
#include "varizove/dialogs/frm_directions.h"

namespace {

using namespace treetest;
using namespace hv::browser;

struct Edits : Panes {
  Edits() {
    host.project = FreeProject();
    auto cfg = host.project->Configurations()->Add().value();
    (void)cfg->GroupsLuminaires()->Add();
    for (int i = 0; i < 3; ++i) (void)host.project->Grids()->Add();
    for (int i = 0; i < 2; ++i) (void)host.project->Cameras()->Add();
    for (int i = 0; i < 2; ++i) (void)host.project->Observers()->Add();
    (void)host.project->Masks()->Add();
    (void)host.project->Shapes()->Add();
    panes().FillDesignHierarchy(host.project, false, true);
  }
  // Commits a value in the grid as the user does.
  bool Commit(const QString& key, const QVariant& value) {
    QString k = key;
    QVariant v = value;
    bool cancel = false;
    emit host.properties().ValidateBeforeChange(0, k, v, cancel);
    return cancel;
  }
  void Press(const QString& key) {
    QString k = key;
    emit host.properties().ButtonClick(0, k);
  }
  // The rows of a sheet a test builds itself (the sheet of a kind not built yet).
  void Rows(std::initializer_list<std::pair<const char*, QVariant>> rows) {
    host.properties().Clear();
    for (const auto& [key, value] : rows) AddTestRow(key, value);
  }
  // A single, whole-number or text row by the value's type.
  void AddTestRow(const QString& key, const QVariant& value) {
    const hvStyle style = value.typeId() == QMetaType::Float ? hvSingle
                          : value.typeId() == QMetaType::Int ? hvLong
                                                             : hvText;
    ASSERT_TRUE(host.properties().Add(-1, 2, key, key, value, style, hvNone, 3).ok());
  }
  QVariant Row(const char* key) { return host.properties().Value(key).value(); }
  hv::GroupLuminaires& Group() {
    return *host.project->Configurations()->ItemFromID(1).value()->GroupsLuminaires()->ItemFromID(1).value();
  }
};

TEST_F(Edits, EachKindRoutesToItsSheetAndIsRedrawnHighlighted) {
  Click("CAMERA_2");
  Forget();
  EXPECT_FALSE(Commit("DESCRIPTION", "Gate"));
  EXPECT_EQ(tree().Text(tree().FindKey("CAMERA_2")), "Gate (2)");
  EXPECT_EQ(host.cad.calls, QStringList({"AddCamera(CAMERA_2, true)"}));

  struct Case {
    const char* node;
    QStringList cad;
  };
  const Case cases[] = {
      {"GRID_3", {"AddGrid(GRID_3, true) masks 1"}},
      {"GRP_1#1", {"AddGroup(GRP_1#1, true)"}},
      {"OBSERVER_2", {"AddObserver(OBSERVER_2, true)"}},
      {"PRJ", {}},
      {"CFG_1", {}},
      {"MASK_1", {"AddMask(MASK_1, true)", "UpdateGrids(3 grids, 1 masks)"}},
      {"SHAPE_1", {"AddShape(SHAPE_1, true)"}},
      {"GRIDS", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    Click(c.node);
    Forget();
    Commit("DESCRIPTION", "desc");
    EXPECT_TRUE(host.paneCalls.calls.isEmpty());
    EXPECT_EQ(host.cad.calls, c.cad);
  }
  for (const char* node : {"GRID_3", "CFG_1"})
    EXPECT_EQ(tree().Text(tree().FindKey(node)), "desc (" + QString(node).right(1) + ")");
  EXPECT_EQ(tree().Text(tree().FindKey("GRP_1#1")), "desc (1)");
  EXPECT_EQ(host.project->Grids()->ItemFromID(3).value()->Description(), hv::T("desc"));
  EXPECT_EQ(Group().Description(), hv::T("desc"));
  // The project sheet wrote the project's description and left the node's label.
  EXPECT_EQ(host.project->Description(), hv::T("desc"));
  EXPECT_EQ(tree().Text(tree().FindKey("PRJ")), "Project");
}

TEST_F(Edits, ARefusedCameraScaleIsSaidKeepsTheOldValueAndStillRedraws) {
  Click("CAMERA_1");
  auto camera = host.project->Cameras()->ItemFromID(1).value();
  const float before = camera->ScaleOfObject();
  Forget();
  EXPECT_TRUE(Commit("SCALEOFOBJECT", 0.0f));
  EXPECT_EQ(host.messages,
            std::vector<Message>({{"Scale of object : The value enterred is not valid. Type a number from 0.01 to "
                                   "100 with at most 2 decimals.",
                                   1}}));
  EXPECT_EQ(camera->ScaleOfObject(), before);
  EXPECT_EQ(host.cad.calls, QStringList({"AddCamera(CAMERA_1, true)"}));
}

TEST_F(Edits, WithoutASelectedNodeNothingIsWrittenAndCancelIsLeftAlone) {
  tree().RemoveAll();
  Forget();
  bool cancel = true;
  panes().ModifyObject("DESCRIPTION", "x", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  EXPECT_TRUE(host.cad.calls.isEmpty());
}

TEST_F(Edits, AStandardProjectEditRegeneratesRedrawsAndFollowsTheArrangement) {
  host.project = FreeProject();
  const auto standard = MakeStandard(host.project, hv::hvCEN2004Standard);
  ASSERT_TRUE(host.project->Configurations()->Add().ok());
  panes().FillDesignHierarchy(host.project, false, true);
  ASSERT_EQ(SelectedKey(), "STD");
  Forget();
  host.cad.mirror = &host.paneCalls.calls;
  EXPECT_FALSE(Commit("SPACING", 37.5f));
  EXPECT_EQ(standard->Spacing(), 37.5f);
  EXPECT_EQ(host.paneCalls.calls, QStringList({"ClearProject()", "GenerateProject()",
                                           "UpdateProject(0, true, -1)", "ZoomAllGridsOrSpacing()"}));
  // The sheet's own success clears the status bar; nothing else is said.
  EXPECT_EQ(host.messages, std::vector<Message>({{"", 3}}));

  // The arrangement list of the CEN family: 6 is free without central
  // reserve, 1 single sided on the left.
  Commit("ARR", 6);
  EXPECT_EQ(standard->Arrangement(), hv::hvFreeWithoutCentral);
  EXPECT_TRUE(host.window.contains("ActivateFullControl()"));
  EXPECT_TRUE(tree().Valid(tree().FindKey("GRPS_1")));
  Commit("ARR", 1);
  EXPECT_EQ(standard->Arrangement(), hv::hvSingleSidedLeft);
  EXPECT_FALSE(tree().Valid(tree().FindKey("GRPS_1")));

  host.paneCalls.generateAnswer = hv::Status(hv::Code::E_FAIL);
  Forget();
  Commit("SPACING", 30.0f);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].kind, 1);
  EXPECT_TRUE(host.paneCalls.calls.contains("ZoomAllGridsOrSpacing()"));
}

TEST_F(Edits, HelpAndFocusOfTheGrid) {
  emit host.properties().HelpContext();
  EXPECT_EQ(host.popups, QList<int>({50002}));
  emit host.propertiesPane.gridLostFocus();
  EXPECT_EQ(host.messages, std::vector<Message>({{"", 3}}));
}

// The picks run in the design view of `picks`, clicked by script.
struct RowButtons : Edits {
  RowButtons() {
    EXPECT_TRUE(Group().Type(hv::hvSingleGroup).ok());
    const auto start = Group().StartPoint().value();
    EXPECT_TRUE(start->x(1).ok() && start->y(2).ok() && start->z(8).ok());
    Show("GRP_1#1");
  }
  // Selects the node and fills its sheet again from the engine.
  void Show(const QString& key) { panes().SelectNode(false, tree().FindKey(key)); }
  // After every press: the picks ended, the window unlocked.
  void TearDown() override {
    EXPECT_EQ(picks.lockDepth, 0);
    EXPECT_FALSE(picks.pickMode);
  }
  hvtest::PickHost picks;
};

TEST_F(RowButtons, AzimuthIsMeasuredFromTheGroupsRotationExceptForASingleLuminaire) {
  struct Case {
    hv::hvGroupType type;
    float rotation;
    hv::cad::Vec3 target;  // clicked; the group stands at (1, 2)
    float azimuth;
  };
  const Case cases[] = {{hv::hvSingleGroup, 0, {5, 2, 0}, 90},     // along +x
                        {hv::hvSingleGroup, 0, {1, -3, 0}, -180},  // along -y
                        {hv::hvLinearGroup, 30, {5, 2, 0}, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    ASSERT_TRUE(Group().Type(c.type).ok());
    ASSERT_TRUE(Group().Orientation(c.rotation).ok());
    Show("GRP_1#1");
    picks.script.Click(c.target);
    Forget();
    Press("AZIMUTH");
    EXPECT_EQ(picks.script.Remaining(), 0u);
    EXPECT_EQ(Row("AZIMUTH").toFloat(), c.azimuth);
    EXPECT_EQ(Group().Fixture().value()->Azimuth(), c.azimuth);
    EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));
  }
  // A grid has no aiming: no pick.
  Show("GRID_1");
  Forget();
  Press("AZIMUTH");
  EXPECT_FALSE(picks.script.RanDry());
  EXPECT_TRUE(host.messages.empty());
}

// Which objects the rotation button drags a figure for, on rows the test
// writes (under the grids node, whose edits go nowhere).
TEST_F(RowButtons, RotationPicksForALinearRectangularOrPolarShapeOnly) {
  struct Case {
    const char* kind;
    int type;
    bool picks;
  };
  const Case cases[] = {
      {"Grid", 4, false},  {"Group", 4, false}, {"Group", 5, false}, {"Camera", 1, false},
      {"Grid", 1, true},   {"Group", 2, true},  {"Grid", 3, true},   {"Obstruct", 0, true},
  };
  Click("GRIDS");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + std::to_string(c.type));
    Rows({{"OBJECT", c.kind},
          {"STARTX", 1.0f},
          {"STARTY", 2.0f},
          {"STARTZ", 3.0f},
          {"TYPE", c.type},
          {"SIZEX", 10.0f},
          {"SIZEY", 4.0f},
          {"ROTATION", 15.0f}});
    // Straight up from the start point: 90 degrees.
    if (c.picks) picks.script.Click({1, 7, 0});
    Forget();
    Press("ROTATION");
    EXPECT_TRUE(host.messages.empty() || host.messages.back() == (Message{"", 3}));
    EXPECT_EQ(picks.script.Remaining(), 0u);
    EXPECT_FALSE(picks.script.RanDry());
    EXPECT_EQ(Row("ROTATION").toFloat(), c.picks ? 90.0f : 15.0f);
  }
  // Along +x the turn is 0.
  Rows({{"OBJECT", "Grid"},
        {"STARTX", 1.0f},
        {"STARTY", 2.0f},
        {"STARTZ", 3.0f},
        {"TYPE", 1},
        {"SIZEX", 10.0f},
        {"SIZEY", 4.0f},
        {"ROTATION", 15.0f}});
  picks.script.Click({9, 2, 0});
  Press("ROTATION");
  EXPECT_EQ(Row("ROTATION").toFloat(), 0.0f);
}

TEST_F(RowButtons, PointPicksWriteThePlanPositionAndARightClickChangesNothing) {
  picks.script.Click({7.5, -3.25, 0});
  Forget();
  Press("START");
  const auto start = Group().StartPoint().value();
  EXPECT_EQ(Row("STARTX").toFloat(), 7.5f);
  EXPECT_EQ(Row("STARTY").toFloat(), -3.25f);
  EXPECT_EQ(Row("STARTZ").toFloat(), 8.0f);
  EXPECT_EQ(start->x(), 7.5f);
  EXPECT_EQ(start->y(), -3.25f);
  EXPECT_EQ(start->z(), 8.0f);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));

  ASSERT_TRUE(Group().Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(Group().Orientation(15).ok());
  Show("GRP_1#1");
  const float azimuth = Group().Fixture().value()->Azimuth();
  for (const char* button : {"START", "ROTATION", "AZIMUTH"}) {
    SCOPED_TRACE(button);
    picks.script.RightClick();
    Forget();
    Press(button);
    EXPECT_EQ(picks.script.Remaining(), 0u);
    EXPECT_TRUE(host.cad.calls.isEmpty());
    // The pick's prompt came and went: the status bar is empty.
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), (Message{"", 3}));
  }
  EXPECT_EQ(Row("STARTX").toFloat(), 7.5f);
  EXPECT_EQ(Row("ROTATION").toFloat(), 15.0f);
  EXPECT_EQ(start->x(), 7.5f);
  EXPECT_EQ(Group().Orientation().value(), 15.0f);
  EXPECT_EQ(Group().Fixture().value()->Azimuth(), azimuth);
}

TEST_F(RowButtons, ShapeRotationAndMaskBoundaryRotationRunOnTheirRealSheets) {
  auto shape = host.project->Shapes()->ItemFromID(1).value();
  ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
  Click("SHAPE_1");
  picks.script.Click({0, 30, 0});
  Forget();
  Press("ROTATION");
  EXPECT_EQ(picks.script.Remaining(), 0u);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), (Message{"", 3}));
  EXPECT_EQ(host.cad.calls, QStringList({"AddShape(SHAPE_1, true)"}));

  auto boundary =
      host.project->Masks()->ItemFromID(1).value()->Boundary(hv::hvOutsideBoundary).value();
  ASSERT_TRUE(boundary->Type(hv::hvRectangularBoundary).ok());
  Click("MASK_1");
  picks.script.Click({0, 30, 0});
  Forget();
  Press("EROTATION");
  EXPECT_EQ(picks.script.Remaining(), 0u);
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), (Message{"", 3}));
  EXPECT_EQ(host.cad.calls.first(), "AddMask(MASK_1, true)");
}

TEST_F(RowButtons, ColourAndDirectionsChosenOrCancelled) {
  constexpr std::int32_t kRed = 0x0000FF, kBlue = 0xFF0000;  // palette indexes 1 and 5
  ASSERT_TRUE(Group().Color(kRed).ok());
  Show("GRP_1#1");
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerPaletteIndex(std::nullopt);
  Forget();
  Press("COLOR");
  EXPECT_EQ(presenter.Last<hv::widgets::PaletteRequest>().index, 1);
  EXPECT_EQ(Group().Color(), kRed);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));
  presenter.AnswerPaletteIndex(5);
  Press("COLOR");
  EXPECT_EQ(Group().Color(), kBlue);
  EXPECT_EQ(Row("COLOR").toInt(), kBlue);

  auto grid = host.project->Grids()->ItemFromID(1).value();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());  // the one with directions
  auto directions = grid->Directions().value();
  ASSERT_TRUE(directions->RemoveAll().ok());
  for (const float d : {0.0f, 90.0f}) ASSERT_TRUE(directions->Add(d).ok());
  Show("GRID_1");
  const QString before = Row("DVALUES").toString();
  {
    hvtest::ScriptedModalRun run;
    run.Answer("frmDirections", {[](QDialog& d) { d.reject(); }});
    Forget();
    Press("DVALUES");
  }
  EXPECT_EQ(Row("DVALUES").toString(), before);
  EXPECT_EQ(directions->Count(), 2);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGrid(GRID_1, true) masks 1"}));
  {
    // A direction picked in the dialog and kept with Ok.
    hvtest::ScriptedModalRun run;
    run.Answer("frmDirections", {[](QDialog& d) {
                 auto& dialog = static_cast<varizove::FrmDirections&>(d);
                 dialog.txtDirection.Write(180.0);
                 dialog.Add();
                 dialog.Ok();
               }});
    Press("DVALUES");
  }
  EXPECT_EQ(directions->Count(), 3);
}

// The 19 luminaire rows of a group sheet, or of luminaire `suffix` of a
// standard-project sheet.
std::vector<std::pair<QString, QVariant>> LuminaireRows(bool group, const QString& suffix, int id) {
  const char* keys[][2] = {{"ID", "FID"},
                           {"MATRIX", "FMAT"},
                           {"FILENAME", "FFILE"},
                           {"MATDES", "FDES"},
                           {"FMT", "FFMT"},
                           {"FLUX", "FFLU"},
                           {"MF", "FMF"},
                           {"IP", "FIP"},
                           {"PC", "FPC"},
                           {"CC", "FCC"},
                           {"LDF", "FLDF"},
                           {"LMF", "FLMF"},
                           {"SOURCE", "FSOURCE"},
                           {"WATTAGE", "FWATTAGE"},
                           {"INCLABO", "FINCLABO"},
                           {"CATALOG", "FCATALOG"},
                           {"COMMENT", "FCOMMENT"},
                           {"PICTURE", "FPICTURE"},
                           {"CATEGORY", "FCATEGORY"}};
  const QVariant values[] = {id,   "M-12", "lamp.ies", "Lantern", 2,    12000.0f, 0.8f,
                             65,   1,      2,          70.0f,     0.9f, "SON",    150,
                             0.0f, "cat",  "note",     "pic",     3};
  std::vector<std::pair<QString, QVariant>> rows;
  for (int i = 0; i < 19; ++i)
    rows.emplace_back(QString(keys[i][group ? 0 : 1]) + suffix, values[i]);
  return rows;
}

hv::selection::hvFixture Chosen() {
  hv::selection::hvFixture f;
  f.ID = 42;
  f.Number = "N-42";
  f.Filename = "n42.ldt";
  f.Description = "Globe";
  f.Fmt = 1;
  f.Flux = 5000;
  f.MF = 0.7f;
  f.InclinationInLab = 2.5f;
  f.Category = 4;
  return f;
}

// A CIE 140 road of lateral luminaires and a central one (suffix 3) in a new
// project, with the luminaire rows of both on the pane, listed.
std::shared_ptr<hv::StandardProject> TwinAndOppositeRoad(Edits& test) {
  test.host.project = FreeProject();
  const auto standard = MakeStandard(test.host.project, hv::hvCIE140Standard);
  EXPECT_TRUE(standard->Arrangement(hv::hvTwinAndOpposite).ok());
  EXPECT_TRUE(test.host.project->Configurations()->Add().ok());
  test.panes().FillDesignHierarchy(test.host.project, false, true);
  test.host.properties().Clear();
  for (const char* suffix : {"", "3"})
    for (const auto& [key, value] : LuminaireRows(false, suffix, 0)) test.AddTestRow(key, value);
  test.host.properties().Update();
  return standard;
}

// The chooser answered by script: what it opened on, then Select with
// `choice`, or Cancel without one.
struct ChooserScript {
  explicit ChooserScript(std::optional<hv::selection::hvFixture> choice) {
    run.Answer("frmMatrixSelection", {[this, choice](QDialog& d) {
                 auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                 hv::selection::hvFixtures& fixtures = chooser.hvMatrix().Fixtures();
                 if (fixtures.Count() == 1) openedOn = *fixtures.Item(1);
                 if (!choice) {
                   chooser.cmdCancel().click();
                   return;
                 }
                 fixtures.RemoveAll();
                 fixtures.Add(*choice);
                 chooser.cmdSelect().click();
               }});
  }
  hvtest::ScriptedModalRun run;
  std::optional<hv::selection::hvFixture> openedOn;
};

TEST_F(RowButtons, TheChooserOpensOnTheGroupsLuminaireAndItsChoiceFillsTheRows) {
  // Rows the test writes, under the grids node, show what the chooser opens on.
  Click("GRIDS");
  for (int id : {0, -1, 7}) {
    SCOPED_TRACE(id);
    host.properties().Clear();
    for (const auto& [key, value] : LuminaireRows(true, "", id)) AddTestRow(key, value);
    std::optional<hv::selection::hvFixture> current;
    {
      ChooserScript chooser(std::nullopt);
      Press("MATRIX");
      current = chooser.openedOn;
    }
    // Nothing selected when the ID is 0.
    ASSERT_EQ(current.has_value(), id != 0);
    if (!current) continue;
    EXPECT_EQ(current->ID, id);
    EXPECT_EQ(current->Filename, id < 0 ? "lamp.ies" : "");
    if (id > 0) {
      EXPECT_EQ(current->Number, "M-12");
    }
    EXPECT_EQ(current->Fmt, 3);
    EXPECT_EQ(Row("ID").toInt(), id);  // cancelled: nothing written
  }
  // On the group's own sheet the choice reaches the group's luminaire.
  Show("GRP_1#1");
  Forget();
  // N-42 is a MAT table: its file takes the matrix's first six characters.
  const hvtest::FormatFolder files(hv::hvMATFormat, {"N-42.mat"});
  {
    ChooserScript chooser(Chosen());
    Press("MATRIX");
  }
  EXPECT_EQ(Row("ID").toInt(), 42);
  EXPECT_EQ(Row("MATRIX").toString(), "N-42");
  EXPECT_EQ(Row("FMT").toInt(), 0);
  EXPECT_EQ(Row("INCLABO").toFloat(), 2.5f);
  EXPECT_EQ(Row("CATEGORY").toInt(), 4);
  const auto fixture = Group().Fixture().value();
  EXPECT_EQ(fixture->ID(), 42);
  EXPECT_FLOAT_EQ(fixture->InclinationInLab(), 2.5f);
  EXPECT_EQ(fixture->Category(), 4);
  // The list row counts from 0, the engine's formats from 1.
  EXPECT_EQ(static_cast<int>(fixture->Format()), 1);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));
}

TEST_F(RowButtons, AStandardProjectLuminaireButtonWritesItsSuffixedRowsAndRoutesItsKey) {
  const auto standard = TwinAndOppositeRoad(*this);
  Forget();
  // N-42 is a MAT table: its file takes the matrix's first six characters.
  const hvtest::FormatFolder files(hv::hvMATFormat, {"N-42.mat"});
  {
    ChooserScript chooser(Chosen());
    Press("FMAT3");
  }
  EXPECT_EQ(Row("FID3").toInt(), 42);
  EXPECT_EQ(Row("FCATEGORY3").toInt(), 4);
  EXPECT_EQ(Row("FID").toInt(), 0);
  // "F3" is the central luminaire.
  EXPECT_EQ(standard->Fixture(hv::hvCentral, hv::hvFirst).value()->ID(), 42);
  EXPECT_TRUE(host.paneCalls.calls.contains("GenerateProject()"));
  {
    ChooserScript chooser(Chosen());
    Press("FMAT");
  }
  EXPECT_EQ(Row("FID").toInt(), 42);
  EXPECT_EQ(standard->Fixture(hv::hvLateral, hv::hvFirst).value()->ID(), 42);
}

// A luminaire whose photometric file is not there is refused by name over
// the pane's window before anything is written: the rows and the luminaire
// keep what they had, and the row where it is chosen is current with the
// focus; a group's row and a standard project's suffixed row alike.
TEST_F(RowButtons, AChosenLuminaireWithoutItsFileIsRefusedByNameAndNothingIsWritten) {
  const hvtest::FormatFolder files(hv::hvMATFormat, {});
  const QString said = QStringLiteral("Luminaire \"Globe\" : The photometric file can't be found: %1")
                           .arg(QString::fromStdString(files.Path("N-42.mat").string()));
  QWidget& window = *host.properties().window();
  window.setWindowTitle(QStringLiteral("Design of the east car park"));
  hv::testing::ScriptedPresenter presenter;
  const auto fixture = Group().Fixture().value();
  const std::int32_t held = fixture->ID();
  Forget();
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  {
    ChooserScript chooser(Chosen());
    Press("MATRIX");
  }
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, said);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, "Design of the east car park");
  EXPECT_EQ(fixture->ID(), held);
  EXPECT_EQ(Row("ID").toInt(), held);
  EXPECT_EQ(host.properties().CurrentKey(), "MATRIX");
  EXPECT_TRUE(window.focusWidget() == &host.properties() || host.properties().isAncestorOf(window.focusWidget()));
  EXPECT_TRUE(host.cad.calls.isEmpty());

  const auto standard = TwinAndOppositeRoad(*this);
  Forget();
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  {
    ChooserScript chooser(Chosen());
    Press("FMAT3");
  }
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, said);
  EXPECT_EQ(Row("FID3").toInt(), 0);
  EXPECT_EQ(standard->Fixture(hv::hvCentral, hv::hvFirst).value()->ID(), 0);
  EXPECT_EQ(host.properties().CurrentKey(), "FMAT3");
  EXPECT_FALSE(host.paneCalls.calls.contains("GenerateProject()"));
  EXPECT_EQ(presenter.Pending(), 0u);
}

}  // namespace
