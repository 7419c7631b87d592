// The properties pane: routing committed values to the sheets with the redraw
// after them, the standard project's regeneration, the pane's help and focus,
// and the row buttons.
#include "tests/varizove/tree/pane_fixture.h"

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
    EXPECT_TRUE(host.later.calls.isEmpty());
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
  EXPECT_EQ(host.messages, std::vector<Message>({{"The value enterred is not valid", 1}}));
  EXPECT_EQ(camera->ScaleOfObject(), before);
  EXPECT_EQ(host.cad.calls, QStringList({"AddCamera(CAMERA_1, true)"}));
}

TEST_F(Edits, WithoutASelectedNodeNothingIsWrittenAndCancelIsLeftAlone) {
  tree().RemoveAll();
  Forget();
  bool cancel = true;
  panes().ModifyObject("DESCRIPTION", "x", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(host.later.calls.isEmpty());
  EXPECT_TRUE(host.cad.calls.isEmpty());
}

TEST_F(Edits, AStandardProjectEditRegeneratesRedrawsAndFollowsTheArrangement) {
  host.project = FreeProject();
  const auto standard = MakeStandard(host.project, hv::hvCEN2004Standard);
  ASSERT_TRUE(host.project->Configurations()->Add().ok());
  panes().FillDesignHierarchy(host.project, false, true);
  ASSERT_EQ(SelectedKey(), "STD");
  Forget();
  host.cad.mirror = &host.later.calls;
  EXPECT_FALSE(Commit("SPACING", 37.5f));
  EXPECT_EQ(standard->Spacing(), 37.5f);
  EXPECT_EQ(host.later.calls, QStringList({"ClearProject()", "GenerateProject()",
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

  host.later.generateAnswer = hv::Status(hv::Code::E_FAIL);
  Forget();
  Commit("SPACING", 30.0f);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].kind, 1);
  EXPECT_TRUE(host.later.calls.contains("ZoomAllGridsOrSpacing()"));
}

TEST_F(Edits, HelpAndFocusOfTheGrid) {
  emit host.properties().HelpContext();
  EXPECT_EQ(host.popups, QList<int>({50002}));
  emit host.propertiesPane.gridLostFocus();
  EXPECT_EQ(host.messages, std::vector<Message>({{"", 3}}));
}

struct RowButtons : Edits {
  RowButtons() {
    EXPECT_TRUE(Group().Type(hv::hvSingleGroup).ok());
    const auto start = Group().StartPoint().value();
    EXPECT_TRUE(start->x(1).ok() && start->y(2).ok() && start->z(8).ok());
    Show("GRP_1#1");
  }
  // Selects the node and fills its sheet again from the engine.
  void Show(const QString& key) { panes().SelectNode(false, tree().FindKey(key)); }
};

TEST_F(RowButtons, AzimuthIsMeasuredFromTheGroupsRotationExceptForASingleLuminaire) {
  struct Case {
    hv::hvGroupType type;
    float rotation, picked, azimuth;
  };
  for (const Case& c : {Case{hv::hvSingleGroup, 0, 0, 90}, Case{hv::hvSingleGroup, 0, 270, -180},
                        Case{hv::hvLinearGroup, 30, 0, 120}}) {
    SCOPED_TRACE(c.picked);
    ASSERT_TRUE(Group().Type(c.type).ok());
    ASSERT_TRUE(Group().Orientation(c.rotation).ok());
    Show("GRP_1#1");
    host.later.pickedAngle = c.picked;
    Forget();
    Press("AZIMUTH");
    EXPECT_EQ(Row("AZIMUTH").toFloat(), c.azimuth);
    EXPECT_EQ(Group().Fixture().value()->Azimuth(), c.azimuth);
    ASSERT_EQ(host.later.calls.size(), 1);
    EXPECT_TRUE(host.later.calls[0].startsWith("PickAzimuth(1, 2, 8, ")) << host.later.calls[0].toStdString();
    EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));
  }
  // A grid has no aiming: no pick.
  Show("GRID_1");
  Forget();
  Press("AZIMUTH");
  EXPECT_TRUE(host.later.calls.isEmpty());
  EXPECT_TRUE(host.messages.empty());
}

// Which figure the rotation button drags, on rows the test writes (under the
// grids node, whose edits go nowhere).
TEST_F(RowButtons, RotationPicksTheFigureOfTheObjectsType) {
  struct Case {
    const char* kind;
    int type;
    const char* pick;  // nullptr: no pick
  };
  const Case cases[] = {
      {"Grid", 4, nullptr},
      {"Group", 4, nullptr},
      {"Group", 5, nullptr},
      {"Camera", 1, nullptr},
      {"Grid", 1, "PickOrientation(1, 2, 3, 10, 0, 15, true)"},
      {"Group", 2, "PickOrientation(1, 2, 3, 10, 4, 15, true)"},
      {"Grid", 3, "PickArcOrientation(1, 2, 3, 10, 4, 15, true)"},
      {"Obstruct", 0, "PickOrientation(1, 2, 3, 10, 4, 15, true)"},
  };
  Click("GRIDS");
  host.later.pickedAngle = 360.0f;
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
    Forget();
    Press("ROTATION");
    EXPECT_TRUE(host.messages.empty());
    if (!c.pick) {
      EXPECT_TRUE(host.later.calls.isEmpty());
      EXPECT_EQ(Row("ROTATION").toFloat(), 15.0f);
      continue;
    }
    EXPECT_EQ(host.later.calls, QStringList({c.pick}));
    EXPECT_EQ(Row("ROTATION").toFloat(), 0.0f);  // a picked 360 is 0
  }
}

TEST_F(RowButtons, PointPicksWriteThePlanPositionAndARightClickChangesNothing) {
  host.later.pickedPoint = std::pair{7.5f, -3.25f};
  Forget();
  Press("START");
  const auto start = Group().StartPoint().value();
  EXPECT_EQ(Row("STARTX").toFloat(), 7.5f);
  EXPECT_EQ(Row("STARTY").toFloat(), -3.25f);
  EXPECT_EQ(Row("STARTZ").toFloat(), 8.0f);
  EXPECT_EQ(start->x(), 7.5f);
  EXPECT_EQ(start->y(), -3.25f);
  EXPECT_EQ(start->z(), 8.0f);
  EXPECT_EQ(host.later.calls, QStringList({"PickPoint(true)"}));
  EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));

  host.later.pickedPoint.reset();
  host.later.pickedAngle.reset();
  ASSERT_TRUE(Group().Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE(Group().Orientation(15).ok());
  Show("GRP_1#1");
  const float azimuth = Group().Fixture().value()->Azimuth();
  for (const char* button : {"START", "ROTATION", "AZIMUTH"}) {
    SCOPED_TRACE(button);
    Forget();
    Press(button);
    EXPECT_EQ(host.later.calls.size(), 1);  // the pick only
    EXPECT_TRUE(host.cad.calls.isEmpty());
    EXPECT_TRUE(host.messages.empty());
  }
  EXPECT_EQ(Row("STARTX").toFloat(), 7.5f);
  EXPECT_EQ(Row("ROTATION").toFloat(), 15.0f);
  EXPECT_EQ(start->x(), 7.5f);
  EXPECT_EQ(Group().Orientation().value(), 15.0f);
  EXPECT_EQ(Group().Fixture().value()->Azimuth(), azimuth);
}

TEST_F(RowButtons, ShapeRotationAndMaskBoundaryRotationRunOnTheirRealSheets) {
  host.later.pickedAngle = 30.0f;
  auto shape = host.project->Shapes()->ItemFromID(1).value();
  ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
  Click("SHAPE_1");
  Forget();
  Press("ROTATION");
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), (Message{"", 3}));
  EXPECT_TRUE(host.later.calls.first().startsWith("PickOrientation("));
  EXPECT_EQ(host.cad.calls, QStringList({"AddShape(SHAPE_1, true)"}));

  auto boundary =
      host.project->Masks()->ItemFromID(1).value()->Boundary(hv::hvOutsideBoundary).value();
  ASSERT_TRUE(boundary->Type(hv::hvRectangularBoundary).ok());
  Click("MASK_1");
  Forget();
  Press("EROTATION");
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back(), (Message{"", 3}));
  EXPECT_TRUE(host.later.calls.first().startsWith("PickOrientation("));
  EXPECT_EQ(host.cad.calls.first(), "AddMask(MASK_1, true)");
}

TEST_F(RowButtons, CancelledColourAndDirectionsRouteTheOldValues) {
  ASSERT_TRUE(Group().Color(255).ok());
  Show("GRP_1#1");
  Forget();
  Press("COLOR");
  EXPECT_EQ(host.later.calls, QStringList({"ChooseCadColor(255)"}));
  EXPECT_EQ(Group().Color(), 255);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGroup(GRP_1#1, true)"}));

  auto grid = host.project->Grids()->ItemFromID(1).value();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());  // the one with directions
  auto directions = grid->Directions().value();
  ASSERT_TRUE(directions->RemoveAll().ok());
  for (const float d : {0.0f, 90.0f}) ASSERT_TRUE(directions->Add(d).ok());
  Show("GRID_1");
  const QString before = Row("DVALUES").toString();
  Forget();
  Press("DVALUES");
  ASSERT_EQ(host.later.calls.size(), 1);
  EXPECT_TRUE(host.later.calls[0].startsWith("frmDirections(")) << host.later.calls[0].toStdString();
  EXPECT_EQ(Row("DVALUES").toString(), before);
  EXPECT_EQ(directions->Count(), 2);
  EXPECT_EQ(host.cad.calls, QStringList({"AddGrid(GRID_1, true) masks 1"}));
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

TEST_F(RowButtons, TheChooserOpensOnTheGroupsLuminaireAndItsChoiceFillsTheRows) {
  // Rows the test writes, under the grids node, show what the chooser opens on.
  Click("GRIDS");
  for (int id : {0, -1, 7}) {
    SCOPED_TRACE(id);
    host.properties().Clear();
    for (const auto& [key, value] : LuminaireRows(true, "", id)) AddTestRow(key, value);
    host.later.chosenMatrix.reset();
    Forget();
    Press("MATRIX");
    ASSERT_TRUE(host.later.chooserCurrent);
    const hv::selection::hvFixture& current = *host.later.chooserCurrent;
    EXPECT_EQ(current.ID, id);
    EXPECT_EQ(current.Filename, id < 0 ? "lamp.ies" : "");
    EXPECT_EQ(current.Number, id > 0 ? "M-12" : "");
    EXPECT_EQ(current.Fmt, id == 0 ? 0 : 3);
    EXPECT_EQ(host.later.calls.size(), 1);  // cancelled: nothing routed
  }
  // On the group's own sheet the choice reaches the group's luminaire.
  Show("GRP_1#1");
  host.later.chosenMatrix = Chosen();
  Forget();
  Press("MATRIX");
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
  host.project = FreeProject();
  const auto standard = MakeStandard(host.project, hv::hvCIE140Standard);
  // Lateral luminaires and a central one (suffix 3).
  ASSERT_TRUE(standard->Arrangement(hv::hvTwinAndOpposite).ok());
  ASSERT_TRUE(host.project->Configurations()->Add().ok());
  panes().FillDesignHierarchy(host.project, false, true);
  host.properties().Clear();
  for (const char* suffix : {"", "3"})
    for (const auto& [key, value] : LuminaireRows(false, suffix, 0)) AddTestRow(key, value);
  host.later.chosenMatrix = Chosen();
  Forget();
  Press("FMAT3");
  EXPECT_EQ(Row("FID3").toInt(), 42);
  EXPECT_EQ(Row("FCATEGORY3").toInt(), 4);
  EXPECT_EQ(Row("FID").toInt(), 0);
  // "F3" is the central luminaire.
  EXPECT_EQ(standard->Fixture(hv::hvCentral, hv::hvFirst).value()->ID(), 42);
  EXPECT_TRUE(host.later.calls.contains("GenerateProject()"));
  Forget();
  Press("FMAT");
  EXPECT_EQ(Row("FID").toInt(), 42);
  EXPECT_EQ(standard->Fixture(hv::hvLateral, hv::hvFirst).value()->ID(), 42);
}

}  // namespace
