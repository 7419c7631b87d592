// The groups list's actions on its selected rows, offscreen over real engine
// configurations: the column set with the value editor, the photometry
// chooser (a real one on a small catalogue) and the CAD colour chooser, the
// cell buttons, the start-point pick, duplicate and mirror. Modal windows are
// answered one step per showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "dialog_fixture.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/project/group_luminaires.h"
#include "groups_list_fixture.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "selection/fixture_manager.h"
#include "selection/matrix_browser.h"
#include "support/format_folder.h"
#include "support/modal_steps.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "varizove/dialogs/frm_groups_change.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/frm_mirror.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"

namespace {

using namespace frmGroupsListRows;
using hv::selection::hvFixture;
using varizove::frmGroupsChange;
using varizove::frmGroupsList;
using varizove::frmMirror;

// The cast yields null both when no modal window is open and when the active one is of another
// class, so a step that asserts the result also proves which dialog came up.
template <class T>
T* Modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// An aggregate, so a test names the leading values and leaves the rest at their defaults:
// {hv::hvLinearGroup, 0, 0, 2000} is a linear group at the origin with a flux of 2000 and no
// description.
struct GroupValues {
  hv::hvGroupType type = hv::hvLinearGroup;
  float x = 0, y = 0;
  float flux = 1000;
  // Borrowed, not owned. Add copies the text before it returns, so a pointer into a temporary
  // built in the same call expression is good for long enough.
  const char* description = "";
};

// The groups are added to the project's own configuration before Open. The window then edits a
// working copy of it, and the tests read results through Copy and compare the project's side
// through configuration. A group added after Open would test something else.
class GroupsListActionsTest : public ::testing::Test {
 protected:
  // Captions and messages are compared as English text below, so the language has to be loaded
  // before a window is built.
  static void SetUpTestSuite() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  GroupsListActionsTest() { configuration = *host.project->Configurations()->Add(); }

  std::shared_ptr<hv::GroupLuminaires> Add(const GroupValues& s) {
    auto group = *configuration->GroupsLuminaires()->Add(hv::GroupLuminaires::Create());
    EXPECT_TRUE(group->Type(s.type).ok());
    // A single group has no count to set. The other types get one luminaire in each direction they
    // have, so a group starts with valid counts and a test changes just what it is about.
    if (s.type != hv::hvSingleGroup) {
      EXPECT_TRUE(group->CountX(1).ok());
    }
    if (s.type == hv::hvRectangularGroup || s.type == hv::hvPolarGroup) {
      EXPECT_TRUE(group->CountY(1).ok());
    }
    auto fixture = group->Fixture().value();
    // The name "1234", the angles 20, 5 and 10 and the height 8 set below are the marks later
    // tests look for when they check that a value was replaced or left alone.
    EXPECT_TRUE(fixture->Matrix(std::u16string(u"1234")).ok());
    EXPECT_TRUE(fixture->Flux(s.flux).ok());
    EXPECT_TRUE(fixture->SetAngle(20, 5, 10).ok());
    EXPECT_TRUE(group->Description(QString(s.description).toStdU16String()).ok());
    auto start = group->StartPoint().value();
    EXPECT_TRUE(start->x(s.x).ok() && start->y(s.y).ok() && start->z(8).ok());
    return group;
  }
  std::unique_ptr<frmGroupsList> Open() {
    // Setting the identifier is what loads the configuration into the window. The window is not
    // shown here, so a test that needs it on the screen calls show itself.
    auto window = std::make_unique<frmGroupsList>();
    window->nId->SetValue(configuration->ID(), -1, -1);
    return window;
  }
  // The working copy's group at collection index `index`.
  static std::shared_ptr<hv::GroupLuminaires> Copy(frmGroupsList& window, int index) {
    // The index runs over groups of all types, while a table row counts within the type displayed.
    // The two agree as long as a configuration holds one type; with linear and polar groups
    // alternating, linear row 1 is collection index 2.
    return window.EditedConfiguration()->GroupsLuminaires()->Item(index).value();
  }
  static float Flux(frmGroupsList& window, int index) { return Copy(window, index)->Fixture().value()->Flux(); }
  // The old selection is dropped first, so exactly the given rows are selected. A failed ASSERT
  // leaves this helper but not the calling test, which runs on with whatever selection was
  // reached.
  static void Select(frmGroupsList& window, std::initializer_list<int> rows) {
    auto& model = window.grdGroups->Model();
    ASSERT_TRUE(model.ClearSelection());
    for (int row : rows) ASSERT_TRUE(model.AddSelection(row));
  }

  // Declared before configuration because the constructor takes the configuration from this host's
  // project. Members go in reverse order, so the configuration pointer is released before the
  // host.
  hvtest::GroupsListRecordingHost host;
  std::shared_ptr<hv::Configuration> configuration;
};

// ---- setting a column ----------------------------------------------------------

TEST_F(GroupsListActionsTest, ColumnSetWritesTheCurrentRowsValueOrTheOneTypedIntoTheSelectedGroups) {
  // Four different fluxes, so that the result tells which row a written value came from.
  for (float flux : {1000.f, 2000.f, 3000.f, 4000.f}) Add({hv::hvLinearGroup, 0, 0, flux});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  ASSERT_TRUE(model.MoveTo(1, kFlux));  // the current row is not among the selected ones
  Select(*window, {0, 2, 3});
  QString label;
  std::optional<double> preset;
  // The heading click does not return until its modal window is closed, so the step runs inside
  // that call. The locals captured by reference are therefore filled in by the time the checks
  // after the click read them.
  hvtest::ModalSteps steps({
      [&] {
        auto* editor = Modal<frmGroupsChange>();
        ASSERT_TRUE(editor);
        label = editor->lblColumn->text();
        preset = editor->txtSingle->Value();
        EXPECT_TRUE(editor->txtSingle->isVisibleTo(editor));
        EXPECT_FALSE(editor->txtLong->isVisibleTo(editor) || editor->txtText->isVisibleTo(editor) ||
                     editor->chkBoolean->isVisibleTo(editor));
        // Set on the field after the preset was read. The preset must be 2000, from current row 1,
        // although that row is not selected.
        ASSERT_TRUE(editor->txtSingle->SetValue(800).ok());
        editor->cmdOk->click();
      },
      // Ok without a change writes the current row's value.
      [&] { Modal<frmGroupsChange>()->cmdOk->click(); },
  });
  model.UserClickHeading(kFlux);
  EXPECT_EQ(label, "Flux (klm) :");
  EXPECT_EQ(preset, 2000.0);
  // Row 1 keeps its 2000: the current row supplies the preset, but the value is written to the
  // selected rows 0, 2 and 3.
  for (auto [index, flux] : {std::pair{0, 800.f}, {1, 2000.f}, {2, 800.f}, {3, 800.f}}) EXPECT_EQ(Flux(*window, index), flux);
  EXPECT_EQ(model.DisplayText(0, kFlux), "800.00");

  // The current row is set again because it decides the preset. The selection is not renewed, so
  // the 2000 found in rows 0, 2 and 3 afterwards also shows that it outlived the first column set.
  ASSERT_TRUE(model.MoveTo(1, kFlux));
  model.UserClickHeading(kFlux);
  EXPECT_EQ(steps.Started(), 2u);
  for (int index : {0, 2, 3}) EXPECT_EQ(Flux(*window, index), 2000.f);
  // The project waits for Ok or Apply.
  EXPECT_EQ(configuration->GroupsLuminaires()->Item(0).value()->Fixture().value()->Flux(), 1000.f);
}

TEST_F(GroupsListActionsTest, CancelTheCloseBoxAndHeadingsWithoutAValueChangeNothing) {
  Add({});
  Add({});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  // The whole working copy is serialised, so a change to any stored value would show, not just one
  // to the column clicked.
  const auto before = hvtest::StreamOf(*window->EditedConfiguration());
  hvtest::ModalSteps steps({
      [&] {
        ASSERT_TRUE(Modal<frmGroupsChange>()->txtSingle->SetValue(5).ok());
        Modal<frmGroupsChange>()->cmdCancel->click();
      },
      [&] {
        ASSERT_TRUE(Modal<frmGroupsChange>()->txtSingle->SetValue(5).ok());
        Modal<frmGroupsChange>()->close();
      },
  });
  // No selection: no heading opens anything.
  for (int col : {kFlux, kMatrix, kColor}) model.UserClickHeading(col);
  model.UserClickGroupHeading(kGroupFixture);
  // From here on there is a selection, so what keeps the next two headings shut is the column
  // itself and no longer the lack of selected rows.
  Select(*window, {0, 1});
  // "#" and "Fmt" are never set.
  model.UserClickHeading(kID);
  model.UserClickHeading(kFmt);
  model.UserClickHeading(kStartX);
  model.UserClickHeading(kStartX);
  // Two steps are scripted and both belong to the start X clicks. A higher count would mean that
  // one of the earlier headings opened a window too.
  EXPECT_EQ(steps.Started(), 2u);
  EXPECT_EQ(hvtest::StreamOf(*window->EditedConfiguration()), before);

  // The new-row line has no value to preset the editor with.
  ASSERT_TRUE(model.MoveTo(model.RowCount(), kFlux));
  // Rows count from 0, so RowCount() is the line after the last group. The refusal there comes as
  // a message, which the presenter answers, and not as an editor, so the count of steps stays at
  // 2.
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  model.UserClickHeading(kFlux);
  EXPECT_EQ(steps.Started(), 2u);
  EXPECT_TRUE(hvtest::RefusalOver(presenter, *window).startsWith(model.Column(kFlux).caption + ": "));
}

TEST_F(GroupsListActionsTest, EditorIsPreparedForTheColumn) {
  // Rectangular groups, because the steps below also open the count in the second direction. Only
  // the first group has a description, and as row 0 is made current, "lantern" is the preset
  // expected.
  Add({hv::hvRectangularGroup, 0, 0, 1000, "lantern"});
  Add({hv::hvRectangularGroup});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  Select(*window, {0, 1});
  // The steps are taken in the order of the headings clicked below: Active, MF, the second count,
  // Description. The two lists have to be changed together.
  hvtest::ModalSteps steps({
      [&] {  // "Active": the check box carries the caption, the label is hidden
        auto* editor = Modal<frmGroupsChange>();
        EXPECT_FALSE(editor->lblColumn->isVisibleTo(editor));
        EXPECT_EQ(editor->chkBoolean->text(), "Active");
        EXPECT_TRUE(editor->chkBoolean->isChecked());
        editor->chkBoolean->setChecked(false);
        editor->cmdOk->click();
      },
      [&] {  // MF: 0 to 1 with 2 decimals; what it cannot take stays as typed, unaccepted
        auto* field = Modal<frmGroupsChange>()->txtSingle;
        // One text breaks the upper limit and the other the number of decimals. The field is
        // emptied before each, since typed keys are added to what is already there.
        for (const char* refused : {"1.01", "0.855"}) {
          ASSERT_TRUE(field->SetText(QString()).ok());
          hvtest::Type(*field, refused);
          EXPECT_EQ(field->Text(), refused);
          EXPECT_FALSE(field->Accepted());
        }
        ASSERT_TRUE(field->SetText(QString()).ok());
        hvtest::Type(*field, "0.85");
        EXPECT_EQ(field->Value(), 0.85);
        Modal<frmGroupsChange>()->cmdOk->click();
      },
      [&] {  // Count: 0 to 9999
        auto* field = Modal<frmGroupsChange>()->txtLong;
        EXPECT_EQ(field->Value(), 1);
        // Without this the typed digits would join the 1 that the editor was preset with.
        field->SetValue(std::nullopt);
        hvtest::Type(*field, "99999");
        EXPECT_EQ(field->Text(), "99999");
        EXPECT_FALSE(field->Accepted());
        Modal<frmGroupsChange>()->cmdCancel->click();
      },
      [&] {  // Description: the text, no length limit
        auto* field = Modal<frmGroupsChange>()->txtText;
        EXPECT_EQ(field->Text(), "lantern");
        EXPECT_EQ(field->MaxLength(), 0);
        field->SetText(QString(300, QChar('w')));
        Modal<frmGroupsChange>()->cmdOk->click();
      },
  });
  ASSERT_TRUE(model.MoveTo(0, kFlux));
  for (int col : {kActive, kMF, kCountY, kDescription}) model.UserClickHeading(col);
  EXPECT_EQ(steps.Started(), 4u);
  // Three of the four dialogs ended with Ok and must show in both groups. The count was cancelled,
  // so it is still the 1 given by Add.
  for (int index : {0, 1}) {
    auto group = Copy(*window, index);
    EXPECT_FALSE(group->Enabled());
    EXPECT_FLOAT_EQ(group->Fixture().value()->MF(), 0.85f);
    EXPECT_EQ(group->Description().value_or(u"").size(), 300u);
    EXPECT_EQ(group->CountY().value(), 1);
  }
}

TEST_F(GroupsListActionsTest, EngineRefusalStopsTheColumnSetAndTheTableShowsTheWorkingCopy) {
  Add({hv::hvLinearGroup});
  Add({hv::hvLinearGroup});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  Select(*window, {0, 1});
  // The editor's field takes -2. The refusal comes after Ok, as a message over the list, which is
  // why a presenter answer is needed besides the modal step.
  hvtest::ModalSteps negative({[&] {
    ASSERT_TRUE(Modal<frmGroupsChange>()->txtSingle->SetValue(-2).ok());
    Modal<frmGroupsChange>()->cmdOk->click();
  }});
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  model.UserClickHeading(kSpacingX);
  EXPECT_EQ(hvtest::RefusalOver(presenter, *window), "The value must be positive");
  // The first group is refused already, so the run stops there and both groups keep their spacing
  // of 0.
  for (int index : {0, 1}) EXPECT_EQ(Copy(*window, index)->SpaceX().value(), 0.0f);

  // Three circular groups: 40 degrees fit 4 and 8 luminaires round, not 10.
  configuration = *host.project->Configurations()->Add();
  // The count in the second direction is the number of luminaires round the circle. At 40 degrees,
  // 8 of them take 320 degrees, while 10 would need 400, more than a full turn.
  for (int count : {4, 8, 10}) EXPECT_TRUE(Add({hv::hvPolarGroup})->CountY(count).ok());
  // Open takes the configuration member, which now points to the new configuration, so this window
  // holds just the three circular groups.
  auto circular = Open();
  auto& rows = circular->grdGroups->Model();
  Select(*circular, {0, 1, 2});
  hvtest::ModalSteps angle({[&] {
    ASSERT_TRUE(Modal<frmGroupsChange>()->txtSingle->SetValue(40).ok());
    Modal<frmGroupsChange>()->cmdOk->click();
  }});
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  rows.UserClickHeading(kSpacingY);
  EXPECT_FALSE(hvtest::RefusalOver(presenter, *circular).isEmpty());
  // Groups are written one after the other and nothing is rolled back: the two before the refusal
  // keep 40, the third stays at 0. The table has to show the same mixture as the working copy.
  for (auto [index, spacing] : {std::pair{0, 40.0}, {1, 40.0}, {2, 0.0}}) {
    EXPECT_NEAR(Copy(*circular, index)->SpaceY().value(), spacing, 1e-4) << index;
    EXPECT_NEAR(rows.CellValue(index, kSpacingY).toDouble(), spacing, 1e-4) << index;
  }
}

// ---- the photometry chooser ----------------------------------------------------------

class GroupsListChooserTest : public GroupsListActionsTest {
 protected:
  GroupsListChooserTest() {
    // The order matters: the catalogue file is created, then filled from the script, and only then
    // opened by the manager that the chooser gets through the host.
    const std::string catalogue = dir_.File("Fixture.db");
    EXPECT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
    EXPECT_EQ(catalog_test::Exec(catalogue, catalog_test::ReadText(HV_TEST_DATA "/services/catalogue.sql")), "");
    host.matrixContext.manager = std::make_shared<hv::selection::hvFixtureManager>();
    EXPECT_TRUE(host.matrixContext.manager->OpenDatabase(catalogue));
    host.matrixContext.pathOfPictures = QString::fromStdString(dir_.Path().string() + "/");
  }

  // A catalogue luminaire (ID above 0) or a file (ID -1), each value its own.
  hvFixture Record(std::int32_t id) const {
    // The sign of the identifier decides which of Number and Filename is filled, and the other
    // stays empty. Record(7) is peak200 from the catalogue, Record(-1) the road file, and all
    // other values are the same.
    hvFixture r;
    r.ID = id;
    r.Number = id > 0 ? "peak200" : "";
    r.Filename = id > 0 ? "" : RoadFile();
    r.Flux = 17500;
    r.IP = 66;
    r.PC = 2;
    r.CC = 3;
    r.LMF = 0.9f;
    r.LDF = 0.8f;
    r.MF = 0.75f;
    r.Description = "Road S";
    r.Source = "SON-T";
    r.Wattage = 150;
    r.InclinationInLab = 5;
    r.Fmt = 3;
    r.Catalog = "road.pdf";
    r.Comment = "kept";
    r.PictureName = "road.png";
    r.Category = 1;
    return r;
  }
  // Answers the chooser with `records` (Select when `select`), noting what it opened on.
  std::function<void()> Answer(std::vector<hvFixture> records, bool select = true) {
    // The records are captured by value because the step runs later, when the argument of Answer
    // is gone. The this pointer is there for openings, which outlasts the single showing.
    return [this, records, select] {
      auto* chooser = Modal<mdlGlobal::frmMatrixSelection>();
      ASSERT_TRUE(chooser);
      auto& fixtures = chooser->hvMatrix().Fixtures();
      std::vector<hvFixture> opened;
      // This collection counts from 1, unlike the groups. The records are copied out before
      // RemoveAll empties it, so openings keeps what the chooser was given and not the answer.
      for (int i = 1; i <= fixtures.Count(); ++i) opened.push_back(*fixtures.Item(i));
      openings.push_back(opened);
      fixtures.RemoveAll();
      for (const hvFixture& record : records) fixtures.Add(record);
      chooser->bSelect = select;
      // Either call closes the chooser and lets the waiting click go on, so the records and
      // bSelect must be in place before it.
      select ? chooser->accept() : chooser->reject();
    };
  }
  // A name the engine cannot give becomes an empty string, so the comparisons fail with a readable
  // value instead of reading an absent result.
  static QString Filename(hv::Fixture& f) {
    const auto filename = f.Filename();
    return filename ? varizove::FromText(*filename) : QString();
  }
  // The luminaire holds the record; the engine names the file of a matrix
  // and the matrix of a file itself, so only the one set is compared, and the
  // one it replaced is gone.
  void ExpectLuminaire(hv::Fixture& f, const hvFixture& r) const {
    if (r.ID > 0) {
      EXPECT_EQ(varizove::FromText(f.Matrix()), QString::fromStdString(r.Number));
      EXPECT_NE(Filename(f).toStdString(), RoadFile());
    } else {
      EXPECT_EQ(Filename(f), QString::fromStdString(r.Filename));
      EXPECT_NE(varizove::FromText(f.Matrix()), "1234");
    }
    EXPECT_EQ(f.Format(), r.Fmt);
    EXPECT_EQ(f.Flux(), r.Flux);
    EXPECT_EQ(f.MF(), r.MF);
    // Angles are compared with a tolerance, the plain numbers around them exactly.
    EXPECT_NEAR(f.InclinationInLab(), r.InclinationInLab, 1e-4);
    EXPECT_EQ(f.Description(), hv::Text(u"Road S"));
    EXPECT_EQ(f.ID(), r.ID);
    EXPECT_EQ(f.IP(), 66);
    EXPECT_EQ(f.PC(), 2);
    EXPECT_EQ(f.CC(), 3);
    EXPECT_EQ(f.LDF(), 0.8f);
    EXPECT_EQ(f.LMF(), 0.9f);
    EXPECT_EQ(f.Source(), hv::Text(u"SON-T"));
    EXPECT_EQ(f.Wattage(), 150);
    EXPECT_EQ(f.Catalog(), hv::Text(u"road.pdf"));
    EXPECT_EQ(f.Comment(), hv::Text(u"kept"));
    EXPECT_EQ(f.Picture(), hv::Text(u"road.png"));
    EXPECT_EQ(f.Category(), 1);
    // These are the angles Add gave the group. The record has no aiming of its own, so writing it
    // must leave them as they were.
    EXPECT_NEAR(f.Azimuth(), 20, 1e-4);  // the aiming stays
    EXPECT_NEAR(f.Inclination(), 5, 1e-4);
    EXPECT_NEAR(f.Rotation(), 10, 1e-4);
  }

  std::string RoadFile() const { return photometry_.Path("road.ies").string(); }

  hvtest::TempFolder dir_;
  // The photometric files of the records chosen: the catalogue's peak200 and
  // a file of the user's own.
  const hvtest::FormatFolder photometry_{hv::hvIESFormat, {"peak200.ies", "road.ies"}};
  // The records the chooser opened on, one list per opening.
  std::vector<std::vector<hvFixture>> openings;
};

TEST_F(GroupsListChooserTest, ChosenLuminaireReachesEverySelectedGroupAndTwoRecordsWriteNothing) {
  // Rows 0 to 2 hold the plain luminaire of Add, and row 3 gets all the values of Record(7). One
  // table thus offers both kinds of current row for the chooser to open on.
  for (int i = 0; i < 3; ++i) Add({hv::hvSingleGroup});
  auto catalogued = Add({hv::hvSingleGroup});
  auto f = catalogued->Fixture().value();
  const hvFixture current = Record(7);
  // Set on the project's group before Open, so that the window loads these values into its copy.
  ASSERT_TRUE(f->Matrix(std::u16string(u"peak200")).ok() && f->ID(7).ok() && f->Format(hv::hvIESFormat).ok() &&
              f->Flux(17500).ok() && f->IP(66).ok() && f->PC(2).ok() && f->CC(3).ok() && f->LMF(0.9f).ok() &&
              f->LDF(0.8f).ok() && f->MF(0.75f).ok() && f->Description(std::u16string(u"Road S")).ok() &&
              f->Source(std::u16string(u"SON-T")).ok() && f->Wattage(150).ok() && f->InclinationInLab(5).ok() &&
              f->Catalog(std::u16string(u"road.pdf")).ok() && f->Comment(std::u16string(u"kept")).ok() &&
              f->Picture(std::u16string(u"road.png")).ok() && f->Category(1).ok());
  auto window = Open();
  auto& model = window->grdGroups->Model();
  Select(*window, {0, 2});
  hvtest::ModalSteps steps({Answer({Record(7)}), Answer({Record(-1)}), Answer({Record(7), Record(7)})});
  ASSERT_TRUE(model.MoveTo(0, kFlux));  // a luminaire from a file: no record
  model.UserClickHeading(kMatrix);
  ExpectLuminaire(*Copy(*window, 0)->Fixture().value(), Record(7));
  ExpectLuminaire(*Copy(*window, 2)->Fixture().value(), Record(7));
  // Row 1 lies between the two selected rows and was not selected, so it keeps its own flux.
  EXPECT_EQ(Copy(*window, 1)->Fixture().value()->Flux(), 1000.f);

  ASSERT_TRUE(model.MoveTo(3, kFlux));  // a catalogue luminaire: its record
  // The current row is now 3 while rows 0 and 2 are still selected. The chooser opens on row 3's
  // luminaire, and the file chosen goes to the selected rows.
  model.UserClickGroupHeading(kGroupFixture);
  ExpectLuminaire(*Copy(*window, 2)->Fixture().value(), Record(-1));
  EXPECT_EQ(model.CellText(2, kFilename).toStdString(), RoadFile());

  const auto before = hvtest::StreamOf(*window->EditedConfiguration());
  // The third answer holds two records. With no single luminaire to take, nothing is written,
  // although the chooser was accepted.
  model.UserClickHeading(kMatrix);
  EXPECT_EQ(hvtest::StreamOf(*window->EditedConfiguration()), before);
  ASSERT_EQ(openings.size(), 3u);
  EXPECT_TRUE(openings[0].empty());
  ASSERT_EQ(openings[1].size(), 1u);
  hvFixture expected = current;
  expected.Filename = Filename(*f).toStdString();  // the row carries the engine's file name along
  hvFixture opened = openings[1][0];
  // The angle may differ in the last digits after its way through the engine. It is checked with a
  // tolerance and then made equal, so that the remaining fields can be compared exactly in one go.
  EXPECT_NEAR(opened.InclinationInLab, 5, 1e-4);
  opened.InclinationInLab = expected.InclinationInLab;
  EXPECT_EQ(opened, expected);
}

TEST_F(GroupsListChooserTest, MatrixButtonFillsTheRowWhichReachesTheGroupOnItsCommit) {
  Add({hv::hvSingleGroup});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  const auto before = hvtest::StreamOf(*window->EditedConfiguration());
  // The first showing is cancelled and the second accepted, both on the same row, so the first
  // must leave the row as if it had never been opened.
  hvtest::ModalSteps steps({Answer({Record(7)}, false), Answer({Record(7)})});
  model.UserClickButton(0, kMatrix);
  EXPECT_FALSE(model.IsRowChanged());
  EXPECT_EQ(model.CellText(kMatrix), "1234");

  model.UserClickButton(0, kMatrix);
  EXPECT_EQ(model.CellText(kMatrix), "peak200");
  EXPECT_EQ(model.CellText(kFmt), "IES");
  EXPECT_EQ(model.CellText(kFID), "7");
  EXPECT_EQ(model.CellText(kPicture), "road.png");
  EXPECT_NEAR(model.CellValue(0, kAzimuth).toDouble(), 20.0, 1e-4);
  // The cells show the new luminaire already, but the row is still being edited and the working
  // copy is unchanged. Update commits the row, and the group takes the record only then.
  EXPECT_EQ(hvtest::StreamOf(*window->EditedConfiguration()), before);
  ASSERT_TRUE(model.Update());
  ExpectLuminaire(*Copy(*window, 0)->Fixture().value(), Record(7));
}

// A luminaire whose photometric file is not there is refused by name over the
// list, from the heading and from the cell's button alike: no group and no
// row takes it, and the row's "Matrix" cell has the current cell and the focus.
TEST_F(GroupsListChooserTest, ALuminaireWithoutItsFileIsRefusedByNameOnTheMatrixCell) {
  for (int i = 0; i < 2; ++i) Add({hv::hvSingleGroup});
  auto window = Open();
  // The focus is checked below, so the list is really shown in this test.
  window->show();
  auto& model = window->grdGroups->Model();
  const QString caption = model.Column(kMatrix).caption;
  ASSERT_FALSE(caption.isEmpty());
  // The catalogue still lists peak200, but its file was taken away.
  ASSERT_TRUE(std::filesystem::remove(photometry_.Path("peak200.ies")));
  const hvFixture catalogued = Record(7);
  hvFixture own = Record(-1);
  own.Filename = photometry_.Path("gone.ies").string();
  hvFixture outside = Record(-1);
  // The parent step leads out of the photometry folder. This case expects a different message from
  // the other two, one about where the file lies and not about its absence.
  outside.Filename = photometry_.Path("../road.ies").string();
  const struct {
    hvFixture record;
    QString why;
  } cases[] = {
      {catalogued, QStringLiteral("The photometric file can't be found: %1")
                       .arg(QString::fromStdString(photometry_.Path("peak200.ies").string()))},
      {own, QStringLiteral("The photometric file can't be found: %1").arg(QString::fromStdString(own.Filename))},
      {outside, QStringLiteral("the photometric file \"%1\" lies outside the photometry folders")
                    .arg(QString::fromStdString(outside.Filename))},
  };
  const auto before = hvtest::StreamOf(*window->EditedConfiguration());
  // Called on the spot: a snapshot of row 1's cells, compared after each case to show that a
  // refused record left no trace in the row.
  const auto rowBefore = [&] {
    std::vector<QString> cells;
    for (int col = 0; col < kColumnCount; ++col) cells.push_back(model.CellText(1, col));
    return cells;
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why.toStdString());
    const QString expected = caption + QStringLiteral(": Luminaire \"Road S\" : ") + c.why;
    hv::testing::ScriptedPresenter presenter;
    // Each case is chosen twice, first from the heading and then from the cell's button, hence two
    // messages and two chooser answers. Pending() at 0 shows that both messages were really asked
    // for.
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    hvtest::ModalSteps steps({Answer({c.record}), Answer({c.record})});

    window->cmdSelectAll->click();
    ASSERT_TRUE(model.MoveTo(1, kFlux));
    // Both the current cell and the focus are moved away from the "Matrix" cell before each
    // attempt. Otherwise the checks would pass even if the refusal did not bring them back.
    window->cmdOk->setFocus();
    model.UserClickHeading(kMatrix);
    EXPECT_EQ(hvtest::RefusalOver(presenter, *window), expected);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(model.CurrentCol(), kMatrix);
    EXPECT_EQ(window->focusWidget(), window->grdGroups);

    ASSERT_TRUE(model.MoveTo(1, kFlux));
    window->cmdOk->setFocus();
    model.UserClickButton(1, kMatrix);
    EXPECT_EQ(hvtest::RefusalOver(presenter, *window), expected);
    EXPECT_EQ(model.CurrentCol(), kMatrix);
    EXPECT_EQ(window->focusWidget(), window->grdGroups);
    EXPECT_FALSE(model.IsRowChanged());
    EXPECT_EQ(presenter.Pending(), 0u);
    for (int col = 0; col < kColumnCount; ++col) EXPECT_EQ(model.CellText(1, col), rowBefore[col]) << col;
    EXPECT_EQ(hvtest::StreamOf(*window->EditedConfiguration()), before);
  }
}

// ---- colours --------------------------------------------------------------------------

TEST_F(GroupsListActionsTest, ColourChoosersSetTheSelectionOrTheCellAndCancelKeepsTheColour) {
  for (int i = 0; i < 3; ++i) Add({hv::hvSingleGroup});
  auto window = Open();
  auto& model = window->grdGroups->Model();
  hv::testing::ScriptedPresenter presenter;
  Select(*window, {1, 2});
  // No index stands for a cancelled colour choice. All three groups then still have the colour 0
  // they started with.
  presenter.AnswerPaletteIndex(std::nullopt);
  model.UserClickHeading(kColor);
  for (int index : {0, 1, 2}) EXPECT_EQ(Copy(*window, index)->Color(), 0);
  presenter.AnswerPaletteIndex(5);  // blue
  model.UserClickHeading(kColor);
  // The colour is stored with blue in the high byte and red in the low one: index 5, blue, gives
  // 0xFF0000, and index 1, red, gives 0x0000FF below.
  for (auto [index, colour] : {std::pair{0, 0}, {1, 0xFF0000}, {2, 0xFF0000}}) EXPECT_EQ(Copy(*window, index)->Color(), colour);

  presenter.AnswerPaletteIndex(std::nullopt);
  // The button fills the cell of the row being edited, while the heading writes to the selected
  // groups. Cancelled on row 2, it leaves the blue set just before.
  model.UserClickButton(2, kColor);
  EXPECT_EQ(model.Cell(kColor).toInt(), 0xFF0000);
  presenter.AnswerPaletteIndex(1);  // red
  model.UserClickButton(0, kColor);
  EXPECT_EQ(model.Cell(kColor).toInt(), 0x0000FF);
  EXPECT_EQ(presenter.Requests().size(), 4u);
}

// ---- the start point picked in the design view ---------------------------------------

TEST_F(GroupsListActionsTest, StartPointPickedWhileTheListStandsAside) {
  // The groups start at (1, 1), (2, 2), (3, 3) and (4, 4), all at height 8, so a point that was
  // written cannot be taken for one that was kept.
  for (float x : {1.f, 2.f, 3.f, 4.f}) Add({hv::hvLinearGroup, x, x});
  hvtest::PickHost picks;
  // Filled in by the first step and used by the later ones. The start helper captures it by
  // reference, so it may be called only after that step has run.
  frmGroupsList* window = nullptr;
  bool returned = false;
  auto start = [&](int index) {
    auto p = Copy(*window, index)->StartPoint().value();
    return std::vector<float>{p->x(), p->y(), p->z()};
  };
  // The list leaves the screen for a pick and comes back afterwards, which counts as a new
  // showing. That is why one list takes three steps, each of the first two ending with the pick
  // that leads to the next.
  hvtest::ModalSteps steps({
      [&] {
        window = Modal<frmGroupsList>();
        ASSERT_TRUE(window);
        window->grdGroups->Model().UserClickGroupHeading(kGroupStart);  // no selection: nothing
        Select(*window, {0, 1, 3});
        // The click has to be scripted before the heading starts the pick. Its height of 9 is not
        // taken over: the groups get 3.5 and 7.25 and keep their 8.
        picks.script.Click({3.5, 7.25, 9});
        window->grdGroups->Model().UserClickGroupHeading(kGroupStart);
      },
      [&] {
        // ShowGroupsList is still running although its window was hidden for the pick, so the
        // caller does not take the pick for the end of the dialog.
        EXPECT_FALSE(returned);
        EXPECT_TRUE(window->isVisible());
        for (int index : {0, 1, 3}) EXPECT_EQ(start(index), (std::vector<float>{3.5f, 7.25f, 8.f}));
        EXPECT_EQ(start(2), (std::vector<float>{3.f, 3.f, 8.f}));
        EXPECT_EQ(window->grdGroups->Model().CellValue(3, kStartY).toDouble(), 7.25);
        EXPECT_EQ(picks.lockDepth, 0);
        // A right click ends the pick without a point. The third step then finds the picked groups
        // and the untouched one exactly as before.
        picks.script.RightClick();
        window->grdGroups->Model().UserClickGroupHeading(kGroupStart);
      },
      [&] {
        EXPECT_EQ(start(2), (std::vector<float>{3.f, 3.f, 8.f}));
        EXPECT_EQ(start(0), (std::vector<float>{3.5f, 7.25f, 8.f}));
        window->cmdCancel->click();
      },
  });
  // Blocks until the third step clicks Cancel, so all the steps have run when it returns.
  EXPECT_EQ(varizove::ShowGroupsList(configuration->ID(), nullptr), QDialog::Rejected);
  returned = true;
  EXPECT_EQ(steps.Started(), 3u);
  EXPECT_EQ(picks.lockDepth, 0);
}

// ---- duplicate and mirror -------------------------------------------------------------

TEST_F(GroupsListActionsTest, DuplicatesTakeTheNextIdentifiersInRowOrderInTheWorkingCopyOnly) {
  for (int i = 1; i <= 12; ++i)
    Add({i % 2 ? hv::hvLinearGroup : hv::hvPolarGroup, 0, 0, 1000, QString("g%1").arg(i).toLatin1().constData()});
  const auto before = hvtest::StreamOf(*configuration);
  auto window = Open();  // linear: rows 0..5 are groups 1, 3, ..., 11
  auto& model = window->grdGroups->Model();
  // The rows are selected in the order 4, 1, 2, but the copies follow the row order: rows 1, 2 and
  // 4 are groups 3, 5 and 9, which become 13, 14 and 15.
  ASSERT_TRUE(model.UserSelectRow(4, false, false));
  ASSERT_TRUE(model.UserSelectRow(1, true, false));
  ASSERT_TRUE(model.UserSelectRow(2, true, false));
  window->cmdDuplicate->click();
  EXPECT_EQ(model.RowCount(), 9);
  QStringList added;
  for (int row = 6; row < 9; ++row)
    added << model.CellText(row, kID) + " " + model.CellText(row, kDescription);
  EXPECT_EQ(added, (QStringList{"13 g3", "14 g5", "15 g9"}));

  // The polar groups 2, 4, ..., 12 are rows 0 to 5 here, so the copy of g2 lands in row 6. Its
  // identifier is 16 because identifiers run on over all types.
  window->ChooseType(kCircular);
  Select(*window, {0});
  window->cmdDuplicate->click();
  EXPECT_EQ(model.CellText(6, kID), "16");
  EXPECT_EQ(model.CellText(6, kDescription), "g2");
  EXPECT_EQ(hvtest::StreamOf(*configuration), before);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(GroupsListActionsTest, MirroredCopiesFollowThePassesAndTheSourcesStay) {
  auto a = Add({hv::hvSingleGroup, 1, 2});
  auto b = Add({hv::hvSingleGroup, 4, 6});
  auto window = Open();
  Select(*window, {0, 1});
  auto answer = [&](const char* x, const char* y, bool multiple) {
    // The inner step is returned and runs later, so it copies its arguments. The pointers stay
    // good because they point to string literals.
    return [=] {
      auto* mirror = Modal<frmMirror>();
      ASSERT_TRUE(mirror);
      ASSERT_TRUE(mirror->txtX->SetText(x).ok());
      ASSERT_TRUE(mirror->txtY->SetText(y).ok());
      // Clicked after both positions are set, since the box is enabled only when both axes are
      // given. A click before that would have no effect.
      if (multiple) mirror->chkMulti->click();
      mirror->cmdOk->click();
    };
  };
  // The first answer adds six copies, three for each source, the second adds two, and closing the
  // dialog adds none: 2 + 6 + 2 = 10 groups.
  hvtest::ModalSteps steps({answer("10", "5", true), answer("10", "5", false), [] { Modal<frmMirror>()->close(); }});
  window->cmdSymmetry->click();
  window->cmdSymmetry->click();
  window->cmdSymmetry->click();
  EXPECT_EQ(steps.Started(), 3u);
  // A mirrored coordinate is twice the axis position less the old one. With 10 and 5, (1, 2) gives
  // x = 20 - 1 = 19 and y = 10 - 2 = 8, and (4, 6) gives 16 and 4.
  QStringList starts;
  const auto& groups = *window->EditedConfiguration()->GroupsLuminaires();
  for (int i = 0; i < groups.Count(); ++i) {
    auto p = groups.Item(i).value()->StartPoint().value();
    starts << QStringLiteral("%1 (%2 %3)").arg(groups.Item(i).value()->ID()).arg(p->x()).arg(p->y());
  }
  // A|x B|x A|y B|y A|xy B|xy, then one half turn about (10, 5) each.
  EXPECT_EQ(starts, (QStringList{"1 (1 2)", "2 (4 6)", "3 (19 2)", "4 (16 6)", "5 (1 8)", "6 (4 4)", "7 (19 8)",
                                 "8 (16 4)", "9 (19 8)", "10 (16 4)"}));
  EXPECT_EQ(window->grdGroups->Model().RowCount(), 10);
  // The copy mirrored in x turns the azimuth the other way: 20 becomes 360 - 20 = 340.
  EXPECT_NEAR(Copy(*window, 2)->Fixture().value()->Azimuth(), 340, 1e-3);
}

TEST_F(GroupsListActionsTest, LinearGroupMirroredAboutXKeepsItsRowButTurnsIt) {
  auto source = Add({hv::hvLinearGroup, 2, 1});
  ASSERT_TRUE(source->CountX(3).ok() && source->SpaceX(5).ok() && source->Orientation(30).ok());
  auto window = Open();
  Select(*window, {0});
  hvtest::ModalSteps steps({[] {
    auto* mirror = Modal<frmMirror>();
    // The Y field stays empty, which means one axis only, so y and the height must come through
    // unchanged.
    ASSERT_TRUE(mirror->txtX->SetText("10").ok());
    mirror->cmdOk->click();
  }});
  window->cmdSymmetry->click();
  auto copy = Copy(*window, 1);
  auto p = copy->StartPoint().value();
  EXPECT_FLOAT_EQ(p->x(), 18.f);  // 2 * 10 - 2
  EXPECT_FLOAT_EQ(p->y(), 1.f);
  EXPECT_FLOAT_EQ(p->z(), 8.f);
  EXPECT_EQ(copy->CountX().value(), 3);
  EXPECT_EQ(copy->SpaceX().value(), 5.f);
  // Mirroring in x turns a direction of 30 degrees into 180 - 30 = 150. The row keeps its count
  // and spacing, and its turned direction is what puts the luminaires in their mirrored places.
  EXPECT_NEAR(copy->Orientation().value(), 150, 1e-3);
  // The last luminaire: 10 along 30 degrees from the start, mirrored.
  EXPECT_NEAR(copy->x(hv::hvGlobalSystem, 2).value(), 20 - (2 + 10 * std::cos(std::numbers::pi / 6)), 1e-3);
  // Index 2 is the third luminaire, two spacings of 5 from the start. Its y is not mirrored: 1 +
  // 10 * 0.5 = 6.
  EXPECT_NEAR(copy->y(hv::hvGlobalSystem, 2).value(), 1 + 10 * std::sin(std::numbers::pi / 6), 1e-3);
  EXPECT_EQ(Copy(*window, 0)->StartPoint().value()->x(), 2.f);
  EXPECT_NEAR(Copy(*window, 0)->Orientation().value(), 30, 1e-3);
}

// ---- the mirror dialog ----------------------------------------------------------------

TEST(MirrorDialog, UpdateAxesAndTheMultipleBox) {
  using varizove::MirrorView;
  struct Case {
    const char* what;
    MirrorView view;
    MirrorView expected;
  };
  const MirrorView both = varizove::UpdateAxes(true, true);
  // The six flags are given by position. The first is true only with both axes, the last as soon
  // as one is given, and of the third to fifth exactly one is true in every row. The last case
  // shows that a click without both axes leaves the view as it was.
  const Case cases[] = {
      {"opening", varizove::UpdateAxes(false, false), {false, false, true, false, false, false}},
      {"X only", varizove::UpdateAxes(true, false), {false, false, true, false, false, true}},
      {"Y only", varizove::UpdateAxes(false, true), {false, false, true, false, false, true}},
      {"both", both, {true, false, false, true, false, true}},
      {"multiple ticked", varizove::MultiClicked(both, true), {true, true, false, false, true, true}},
      {"multiple cleared", varizove::MultiClicked(varizove::MultiClicked(both, true), false),
       {true, false, false, true, false, true}},
      {"disabled box", varizove::MultiClicked(varizove::UpdateAxes(true, false), true),
       {false, false, true, false, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.view, c.expected) << c.what;
}

TEST(MirrorDialog, AnswersAndPictures) {
  (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR);
  // The same rules as in the table above, now seen through the real widgets and typed keys.
  frmMirror dialog;
  EXPECT_EQ(dialog.windowTitle(), "Mirror");
  EXPECT_EQ(dialog.lblStart[1]->text(), "Position of Y axis in X direction :");
  EXPECT_FALSE(dialog.cmdOk->isEnabled());
  dialog.show();
  hvtest::Type(*dialog.txtX, "10");
  EXPECT_TRUE(dialog.cmdOk->isEnabled());
  EXPECT_FALSE(dialog.chkMulti->isEnabled());
  hvtest::Type(*dialog.txtY, "5");
  EXPECT_TRUE(dialog.chkMulti->isEnabled());
  EXPECT_TRUE(dialog.Image3->isVisible());
  EXPECT_FALSE(dialog.Image1->isVisible());
  hvtest::SavePicture(dialog, "groups_mirror_both_axes.png");
  dialog.chkMulti->click();
  EXPECT_TRUE(dialog.Image4->isVisible());
  EXPECT_FALSE(dialog.Image3->isVisible());
  hvtest::SavePicture(dialog, "groups_mirror_multiple.png");
  // The key is added to the 5, so the position becomes 56. That is a change like any other, and
  // "Multiple" has to be ticked again for the new axes.
  hvtest::Type(*dialog.txtY, "6");  // a changed position takes "Multiple" back
  EXPECT_FALSE(dialog.chkMulti->isChecked());
  ASSERT_TRUE(dialog.txtX->SetText(QString()).ok());
  ASSERT_TRUE(dialog.txtY->SetText(QString()).ok());
  EXPECT_FALSE(dialog.cmdOk->isEnabled());

  // Only Y is given when Ok is clicked, so the answer has no x at all, which is not the same as x
  // at 0. The answer can still be read after the dialog has closed.
  ASSERT_TRUE(dialog.txtY->SetText("5").ok());
  dialog.cmdOk->click();
  EXPECT_FALSE(dialog.isVisible());
  const auto axes = dialog.Axes();
  ASSERT_TRUE(axes);
  EXPECT_FALSE(axes->x);
  EXPECT_EQ(axes->y, 5.0);
  EXPECT_FALSE(axes->multiple);

  // A position was entered here, but the window was closed without Ok: there must be no answer,
  // whatever the fields hold.
  frmMirror closed;
  closed.show();
  ASSERT_TRUE(closed.txtX->SetText("3").ok());
  closed.close();
  EXPECT_TRUE(closed.Cancelled);
  EXPECT_FALSE(closed.Axes());
}

// ---- the value dialog -----------------------------------------------------------------

TEST(ValueDialog, DecimalInputFromZeroToOneAndItsPicture) {
  frmGroupsChange dialog;
  EXPECT_EQ(dialog.windowTitle(), "Change");
  // Cancelled is true from the start and becomes false with Ok, so a dialog that goes away by any
  // other route needs no handling of its own.
  EXPECT_TRUE(dialog.Cancelled);
  dialog.lblColumn->setText("MF :");
  ASSERT_TRUE(dialog.txtSingle->SetRange(0, 1).ok());
  ASSERT_TRUE(dialog.txtSingle->SetDecimals(2).ok());
  ASSERT_TRUE(dialog.txtSingle->SetValue(0.5).ok());
  // The list is not involved here, so the test itself prepares the number field and makes it
  // visible, then shows the dialog.
  dialog.txtSingle->show();
  dialog.show();
  ASSERT_TRUE(dialog.txtSingle->SetText(QString()).ok());
  hvtest::Type(*dialog.txtSingle, "0.85");
  EXPECT_EQ(dialog.txtSingle->Value(), 0.85);
  hvtest::Type(*dialog.txtSingle, "9");  // a third decimal: shown, not taken
  EXPECT_EQ(dialog.txtSingle->Text(), "0.859");
  // Text and value part ways here: the text shows what was typed, the value stays at the last
  // input accepted.
  EXPECT_EQ(dialog.txtSingle->Value(), 0.85);
  EXPECT_FALSE(dialog.txtSingle->Accepted());
  ASSERT_TRUE(dialog.txtSingle->SetText(QString()).ok());
  // Out of range from the first key. No input was accepted since the field was cleared, so there
  // is no value to fall back on and it counts as empty, although a refused key was typed.
  hvtest::Type(*dialog.txtSingle, "2");
  EXPECT_TRUE(dialog.txtSingle->IsEmpty());
  EXPECT_FALSE(dialog.txtSingle->Accepted());
  // The refused input is cleared first, so that Ok closes the dialog over an accepted 0.85.
  ASSERT_TRUE(dialog.txtSingle->SetText(QString()).ok());
  hvtest::Type(*dialog.txtSingle, "0.85");
  hvtest::SavePicture(dialog, "groups_value_dialog.png");
  dialog.cmdOk->click();
  EXPECT_FALSE(dialog.Cancelled);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
