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
};

TEST_F(Edits, EachKindRoutesToItsSheetAndIsRedrawnHighlighted) {
  Click("CAMERA_2");
  Forget();
  EXPECT_FALSE(Commit("DESCRIPTION", "Gate"));
  EXPECT_EQ(tree().Text(tree().FindKey("CAMERA_2")), "Gate (2)");
  EXPECT_EQ(host.cad.calls, QStringList({"AddCamera(CAMERA_2, true)"}));

  struct Case {
    const char* node;
    QStringList later, cad;
  };
  const Case cases[] = {
      {"GRID_3", {"ModifyGridProperty(3, DESCRIPTION, desc)"}, {"AddGrid(GRID_3, true) masks 1"}},
      {"GRP_1#1", {"ModifyGroupProperty(1, DESCRIPTION, desc)"}, {"AddGroup(GRP_1#1, true)"}},
      {"OBSERVER_2", {}, {"AddObserver(OBSERVER_2, true)"}},
      {"PRJ", {}, {}},
      {"CFG_1", {}, {}},
      {"MASK_1", {}, {"AddMask(MASK_1, true)", "UpdateGrids(3 grids, 1 masks)"}},
      {"SHAPE_1", {}, {"AddShape(SHAPE_1, true)"}},
      {"GRIDS", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    Click(c.node);
    Forget();
    Commit("DESCRIPTION", "desc");
    EXPECT_EQ(host.later.calls, c.later);
    EXPECT_EQ(host.cad.calls, c.cad);
  }
  EXPECT_EQ(tree().Text(tree().FindKey("CFG_1")), "desc (1)");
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
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(host.project->Standard().value());
  ASSERT_TRUE(standard->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(host.project->Configurations()->Add().ok());
  panes().FillDesignHierarchy(host.project, false, true);
  ASSERT_EQ(SelectedKey(), "STD");
  Forget();
  host.cad.mirror = &host.later.calls;
  Commit("LANES", 2);
  EXPECT_EQ(host.later.calls,
            QStringList({"ModifyStandardProperty(LANES, 2)", "ClearProject()", "GenerateProject()",
                         "UpdateProject(0, true, -1)", "ZoomAllGridsOrSpacing()"}));
  EXPECT_TRUE(host.messages.empty());

  // The stand-in sheet does not write the arrangement: the test does.
  ASSERT_TRUE(standard->Arrangement(hv::hvFreeWithoutCentral).ok());
  Commit("ARR", 10);
  EXPECT_TRUE(tree().Valid(tree().FindKey("GRPS_1")));
  ASSERT_TRUE(standard->Arrangement(hv::hvSingleSidedLeft).ok());
  Commit("ARR", 0);
  EXPECT_FALSE(tree().Valid(tree().FindKey("GRPS_1")));

  host.later.generateAnswer = hv::Status(hv::Code::E_FAIL);
  Forget();
  Commit("LANES", 3);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].kind, 1);
  EXPECT_TRUE(host.later.calls.contains("ZoomAllGridsOrSpacing()"));
}

TEST_F(Edits, HelpAndFocusOfTheGrid) {
  emit host.properties().HelpContext();
  EXPECT_EQ(host.popups, QList<int>({50002}));
  emit host.propertiesPane.gridLostFocus();
  EXPECT_EQ(host.messages, std::vector<Message>({{"", 3}}));
}

struct RowButtons : Edits {
  RowButtons() { Click("GRP_1#1"); }
};

TEST_F(RowButtons, AzimuthIsMeasuredFromTheGroupsRotationExceptForASingleLuminaire) {
  struct Case {
    int type;
    float rotation, picked, azimuth;
  };
  for (const Case& c : {Case{4, 0, 0, 90}, Case{4, 0, 270, -180}, Case{1, 30, 0, 120}}) {
    SCOPED_TRACE(c.picked);
    Rows({{"OBJECT", "Group"},
          {"STARTX", 1.0f},
          {"STARTY", 2.0f},
          {"STARTZ", 8.0f},
          {"TYPE", c.type},
          {"ROTATION", c.rotation},
          {"AZIMUTH", 45.0f}});
    host.later.pickedAngle = c.picked;
    Forget();
    Press("AZIMUTH");
    EXPECT_EQ(Row("AZIMUTH").toFloat(), c.azimuth);
    EXPECT_EQ(host.later.calls.first(), "PickAzimuth(1, 2, 8, 45, true)");
    EXPECT_EQ(host.later.calls.last(),
              "ModifyGroupProperty(1, AZIMUTH, " + QString::number(c.azimuth) + ")");
  }
  Rows({{"OBJECT", "Grid"},
        {"STARTX", 1.0f},
        {"STARTY", 2.0f},
        {"STARTZ", 8.0f},
        {"AZIMUTH", 45.0f}});
  Forget();
  Press("AZIMUTH");
  EXPECT_TRUE(host.later.calls.isEmpty());
}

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
    if (!c.pick) {
      EXPECT_TRUE(host.later.calls.isEmpty());
      EXPECT_EQ(Row("ROTATION").toFloat(), 15.0f);
      continue;
    }
    EXPECT_EQ(host.later.calls.first(), c.pick);
    EXPECT_EQ(Row("ROTATION").toFloat(), 0.0f);  // a picked 360 is 0
  }
}

TEST_F(RowButtons, PointPicksWriteThePlanPositionAndARightClickChangesNothing) {
  Rows({{"OBJECT", "Group"}, {"STARTX", 1.0f}, {"STARTY", 2.0f}, {"STARTZ", 5.0f}});
  host.later.pickedPoint = std::pair{7.5f, -3.25f};
  Forget();
  Press("START");
  EXPECT_EQ(Row("STARTX").toFloat(), 7.5f);
  EXPECT_EQ(Row("STARTY").toFloat(), -3.25f);
  EXPECT_EQ(Row("STARTZ").toFloat(), 5.0f);
  EXPECT_EQ(host.later.calls, QStringList({"PickPoint(true)", "ModifyGroupProperty(1, START, 0)"}));
  EXPECT_TRUE(host.cad.calls.contains("AddGroup(GRP_1#1, true)"));

  host.later.pickedPoint.reset();
  host.later.pickedAngle.reset();
  Rows({{"OBJECT", "Group"},
        {"STARTX", 1.0f},
        {"STARTY", 2.0f},
        {"STARTZ", 5.0f},
        {"TYPE", 1},
        {"SIZEX", 10.0f},
        {"ROTATION", 15.0f},
        {"AZIMUTH", 45.0f}});
  for (const char* button : {"START", "ROTATION", "AZIMUTH"}) {
    Forget();
    Press(button);
    EXPECT_EQ(host.later.calls.size(), 1);  // the pick only
    EXPECT_TRUE(host.cad.calls.isEmpty());
    EXPECT_TRUE(host.messages.empty());
  }
  EXPECT_EQ(Row("STARTX").toFloat(), 1.0f);
  EXPECT_EQ(Row("ROTATION").toFloat(), 15.0f);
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
  Rows({{"OBJECT", "Group"},
        {"STARTX", 1.0f},
        {"STARTY", 2.0f},
        {"STARTZ", 5.0f},
        {"COLOR", 255},
        {"DVALUES", "0; 90; "}});
  Forget();
  Press("COLOR");
  EXPECT_EQ(host.later.calls,
            QStringList({"ChooseCadColor(255)", "ModifyGroupProperty(1, COLOR, 255)"}));
  Forget();
  Press("DVALUES");
  EXPECT_EQ(host.later.calls,
            QStringList({"frmDirections(1, 2, 5, 0; 90; )", "ModifyGroupProperty(1, DVALUES, 0)"}));
  EXPECT_EQ(Row("DVALUES").toString(), "0; 90; ");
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
  host.later.chosenMatrix = Chosen();
  Forget();
  Press("MATRIX");
  EXPECT_EQ(Row("ID").toInt(), 42);
  EXPECT_EQ(Row("MATRIX").toString(), "N-42");
  EXPECT_EQ(Row("FMT").toInt(), 0);
  EXPECT_EQ(Row("INCLABO").toFloat(), 2.5f);
  EXPECT_EQ(Row("CATEGORY").toInt(), 4);
  EXPECT_EQ(host.later.calls.last(), "ModifyGroupProperty(1, F, )");
}

TEST_F(RowButtons, AStandardProjectLuminaireButtonWritesItsSuffixedRowsAndRoutesItsKey) {
  host.project = FreeProject();
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  ASSERT_TRUE(std::dynamic_pointer_cast<hv::StandardProject>(host.project->Standard().value())
                  ->Type(hv::hvCIE140Standard)
                  .ok());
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
  EXPECT_TRUE(host.later.calls.contains("ModifyStandardProperty(F3, )"));
  Forget();
  Press("FMAT");
  EXPECT_EQ(Row("FID").toInt(), 42);
  EXPECT_TRUE(host.later.calls.contains("ModifyStandardProperty(F, )"));
}

}  // namespace
