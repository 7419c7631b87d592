// The luminaire-group dialog over real engine groups of a configuration:
// sections, captions and help numbers by type, the size rule, the target
// point and the aiming angles, the picks, reading a luminaire into the
// browser's selection and writing it back, the refusals, the write-back's
// label and drawing, the browser's answers, a free group and the pictures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "catalog/db/catalog_db.h"
#include "dialog_fixture.h"
#include "refused_texts.h"
#include "base/text.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/hvcompute.h"
#include "platform/widgets/help_window.h"
#include "platform/widgets/text_field.h"
#include "selection/fixture_manager.h"
#include "selection/matrix_browser.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "support/temp_folder.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/group_dialog_model.h"
#include "varizove/services/help.h"

namespace {

using hv::selection::hvFixture;
using varizove::FieldHelp;
using varizove::FromText;
using varizove::FrmGroupProperties;
using varizove::GroupDialogModel;

// The catalogue luminaire of tests/data/services/catalogue.sql.
void CatalogueLuminaire(hv::Fixture& f) {
  ASSERT_TRUE(f.Format(hv::hvEULUMDATFormat).ok());
  ASSERT_TRUE(f.Matrix(u"peak200").ok());
  ASSERT_TRUE(f.ID(7).ok());
  ASSERT_TRUE(f.Description(u"Road S").ok());
  ASSERT_TRUE(f.Flux(17500).ok());
  ASSERT_TRUE(f.MF(0.8f).ok());
}

// A photometric file of the user, as the browser hands it back.
hvFixture FileRecord() {
  hvFixture r;
  r.Number = "peak200";  // the name its file stands for
  r.Filename = HV_TEST_DATA "/services/peak200.ldt";
  r.ID = -1;
  r.Flux = 12000;
  r.MF = 0.7f;
  r.LMF = 0.93f;
  r.LDF = 0.9f;
  r.IP = 66;
  r.PC = 2;
  r.CC = 3;
  r.Description = "Road 150";
  r.Source = "HPS";
  r.Wattage = 150;
  r.Fmt = hv::hvEULUMDATFormat;
  r.Catalog = "road.pdf";
  r.Comment = "note";
  r.PictureName = "road.jpg";
  r.Category = 4;
  return r;
}

class GroupDialogTest : public ::testing::Test {
 protected:
  GroupDialogTest() {
    const std::string catalogue = folder.File("Fixture.db");
    EXPECT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
    EXPECT_EQ(catalog_test::Exec(catalogue, catalog_test::ReadText(HV_TEST_DATA "/services/catalogue.sql")), "");
    context.manager = std::make_shared<hv::selection::hvFixtureManager>();
    EXPECT_TRUE(context.manager->OpenDatabase(catalogue));
    context.pathOfPictures = QString::fromStdString(folder.Path().string() + "/");
    configuration = *host.project->Configurations()->Add();
  }

  // A new group of the configuration; defined groups carry the catalogue
  // luminaire.
  std::shared_ptr<hv::GroupLuminaires> AddGroup(hv::hvGroupType type) {
    auto group = *configuration->GroupsLuminaires()->Add();
    EXPECT_TRUE(group->Type(type).ok());
    if (type != hv::hvUndefinedGroup) CatalogueLuminaire(**group->Fixture());
    return group;
  }
  // A linear row of 5 at 30 m from (0, 0, 10).
  std::shared_ptr<hv::GroupLuminaires> Linear() {
    auto group = AddGroup(hv::hvLinearGroup);
    EXPECT_TRUE((*group->StartPoint())->SetPosition(0, 0, 10).ok());
    EXPECT_TRUE(group->CountX(5).ok());
    EXPECT_TRUE(group->SpaceX(30).ok());
    return group;
  }
  // One luminaire 10 m above the origin.
  std::shared_ptr<hv::GroupLuminaires> OneAboveTheOrigin() {
    auto group = AddGroup(hv::hvLinearGroup);
    EXPECT_TRUE((*group->StartPoint())->SetPosition(0, 0, 10).ok());
    EXPECT_TRUE(group->CountX(1).ok());
    return group;
  }
  // A grid of one illuminance point, at the origin.
  auto IlluminanceAtTheOrigin() {
    auto grid = *host.project->Grids()->Add();
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->CountX(1).ok() && grid->CountY(1).ok());
    EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    return grid;
  }
  // Three rings of 4 radials, 10 degrees apart, 2 m apart.
  std::shared_ptr<hv::GroupLuminaires> Polar() {
    auto group = AddGroup(hv::hvPolarGroup);
    EXPECT_TRUE(group->CountX(3).ok());
    EXPECT_TRUE(group->SpaceX(2).ok());
    EXPECT_TRUE(group->CountY(4).ok());
    EXPECT_TRUE(group->SpaceY(10).ok());
    return group;
  }
  std::unique_ptr<FrmGroupProperties> Open(const hv::GroupLuminaires& group) {
    auto dialog = std::make_unique<FrmGroupProperties>(context);
    dialog->nId->SetValue(configuration->ID(), group.ID(), -1);
    return dialog;
  }
  const std::pair<QString, int>& LastStatus() const { return sink.shown.back(); }

  hvtest::TempFolder folder;
  mdlGlobal::MatrixSelectionContext context;
  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::Configuration> configuration;
};

TEST_F(GroupDialogTest, SectionsCaptionsAndHelpNumbersFollowTheType) {
  auto undefined = AddGroup(hv::hvUndefinedGroup);
  auto dialog = Open(*undefined);
  GroupDialogModel& m = dialog->Model();
  EXPECT_EQ(dialog->HelpContextId(), 19000);
  EXPECT_EQ(dialog->cboType->currentIndex(), 0);
  EXPECT_EQ(dialog->cboType->count(), 5);
  EXPECT_EQ(dialog->cboType->itemText(3), "Circular");
  EXPECT_EQ(dialog->cboTargetPlan->currentIndex(), 2);
  EXPECT_FALSE(dialog->secGeometry->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->secLuminaire->isVisibleTo(dialog.get()));
  const int shortHeight = dialog->height();

  struct Case {
    int type;
    int form;
    std::array<FieldHelp, 3> rowX, rowY;
    bool rowX_, rowY_, offset, orientation;
  };
  const FieldHelp none;
  const Case cases[] = {
      {1, 19100, {{{19007, 19007}, {19008, 19008}, {19009, 19009}}}, {none, none, none}, true, false, false, true},
      {2, 18200, {{{19007, 19007}, {19008, 19008}, {19009, 19009}}}, {{{19201, 19201}, {19202, 19202}, {19203, 19203}}},
       true, true, false, true},
      {3, 18300, {{{19301, 19301}, {19302, 19302}, {18903, 19303}}}, {{{19305, 19305}, {19306, 19306}, {19307, 19307}}},
       true, true, true, true},
      {4, 18400, {none, none, none}, {none, none, none}, false, false, false, false},
  };
  for (const Case& c : cases) {
    auto fresh = Open(*undefined);
    FrmGroupProperties& d = *fresh;
    d.Model().ClickType(c.type);
    EXPECT_EQ(d.HelpContextId(), c.form) << c.type;
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(FrmGroupProperties::HelpOf(*d.rowFields[0][column]), c.rowX[column]) << c.type << " " << column;
      EXPECT_EQ(FrmGroupProperties::HelpOf(*d.rowFields[1][column]), c.rowY[column]) << c.type << " " << column;
    }
    EXPECT_TRUE(d.secGeometry->isVisibleTo(&d)) << c.type;
    EXPECT_TRUE(d.secLuminaire->isVisibleTo(&d)) << c.type;
    EXPECT_TRUE(d.hvMatrix->isVisibleTo(&d)) << c.type;
    EXPECT_EQ(d.rows[0]->isVisibleTo(&d), c.rowX_) << c.type;
    EXPECT_EQ(d.rows[1]->isVisibleTo(&d), c.rowY_) << c.type;
    EXPECT_EQ(d.secOffset->isVisibleTo(&d), c.offset) << c.type;
    EXPECT_EQ(d.secOrientation->isVisibleTo(&d), c.orientation) << c.type;
    EXPECT_EQ(d.cmdPickAngle->isVisibleTo(&d), c.orientation) << c.type;
    EXPECT_GT(d.height(), shortHeight) << c.type;
  }

  // The polar second row reads in radials and degrees; Rectangular brings
  // the Y captions and metres back and hides the offset.
  m.ClickType(3);
  EXPECT_EQ(dialog->lblRowY[0]->text(), "Radial N°. :");
  EXPECT_EQ(dialog->lblRowY[1]->text(), "Radial Step :");
  EXPECT_EQ(dialog->lblRowY[2]->text(), "Radial size :");
  EXPECT_EQ(dialog->lblUnitY[0]->text(), "°");
  EXPECT_TRUE(dialog->secOffset->isVisibleTo(dialog.get()));
  m.ClickType(2);
  EXPECT_EQ(dialog->lblRowY[0]->text(), "Count Y :");
  EXPECT_EQ(dialog->lblRowY[1]->text(), "Spacing Y :");
  EXPECT_EQ(dialog->lblRowY[2]->text(), "Size Y :");
  EXPECT_EQ(dialog->lblUnitY[1]->text(), "m");
  EXPECT_FALSE(dialog->secOffset->isVisibleTo(dialog.get()));
  // Back to Undefined: the help numbers of the fields stay as they were.
  m.ClickType(0);
  EXPECT_EQ(dialog->HelpContextId(), 19000);
  EXPECT_EQ(FrmGroupProperties::HelpOf(*dialog->rowFields[1][0]), (FieldHelp{19201, 19201}));
  EXPECT_EQ(dialog->height(), shortHeight);

  // Single: the group's orientation becomes 0 and hides, the aiming stays.
  for (auto& field : m.txtOrientation) field.Write(15);
  m.ClickType(4);
  for (auto& field : m.txtOrientation) EXPECT_EQ(field.Value(), 0.0);
  EXPECT_FALSE(dialog->secOrientation->isVisibleTo(dialog.get()));
}

TEST(GroupSizeRule, SizeIsSpacingTimesCountLessOneOrEmpty) {
  GroupDialogModel m;
  for (int row = 0; row < 2; ++row) {
    m.txtSpace[row].Write(30);
    m.txtCount[row].Write(5);
    EXPECT_EQ(m.txtSize[row].Value(), 120.0) << row;
    m.txtCount[row].Write(1);
    EXPECT_EQ(m.txtSize[row].Value(), 0.0) << row;
    m.txtCount[row].Write(0);
    EXPECT_FALSE(m.txtSize[row].Value()) << row;
    // The spacing alone sets it off too; typed sizes change nothing.
    m.txtCount[row].Write(3);
    m.txtSpace[row].Write(2.5);
    EXPECT_EQ(m.txtSize[row].Value(), 5.0) << row;
    m.txtSize[row].Write(99);
    EXPECT_EQ(m.txtCount[row].Value(), 3.0) << row;
    EXPECT_EQ(m.txtSpace[row].Value(), 2.5) << row;
  }
}

TEST(GroupAiming, TargetFollowsTheAnglesAndTheAnglesTheTypedTarget) {
  GroupDialogModel m;
  m.ClickType(hv::hvLinearGroup);
  m.ClickTargetPlan(hv::zPlan);
  m.txtStart[2].Write(10);
  const auto target = [&m] {
    std::array<std::optional<double>, 3> values;
    for (int axis = 0; axis < 3; ++axis) values[axis] = m.txtTarget[axis].Value();
    return values;
  };
  using Target = std::array<std::optional<double>, 3>;
  // Straight down onto the ground.
  EXPECT_EQ(target(), (Target{0.0, 0.0, 0.0}));
  // Parallel to the plane x = 5: the point the engine gives, 100 along the axis.
  m.ClickTargetPlan(hv::xPlan);
  m.txtTargetPosition.Write(5);
  EXPECT_EQ(target(), (Target{0.0, 0.0, -90.0}));
  // The plane z = 20 lies behind the luminaire.
  m.ClickTargetPlan(hv::zPlan);
  m.txtTargetPosition.Write(20);
  EXPECT_EQ(target(), (Target{std::nullopt, std::nullopt, std::nullopt}));

  // Typing a target 10 m east on the ground aims 45 degrees down towards it.
  m.txtTargetPosition.Write(0);
  m.txtTarget[0].Write(10);
  EXPECT_EQ(m.txtFOrientation[0].Value(), 90.0);
  EXPECT_EQ(m.txtFOrientation[1].Value(), 45.0);
  EXPECT_EQ(m.txtFOrientation[2].Value(), 0.0);
  EXPECT_EQ(m.targetPlan, hv::zPlan);
  EXPECT_EQ(m.txtTargetPosition.Value(), 0.0);
  EXPECT_EQ(target(), (Target{10.0, 0.0, 0.0}));
  EXPECT_TRUE(m.EventsEnabled);
}

TEST_F(GroupDialogTest, PicksWriteTheirFieldsOnlyOnSuccess) {
  hvtest::PickHost picks;
  auto group = Linear();
  auto dialog = Open(*group);
  GroupDialogModel& m = dialog->Model();

  // The start pick keeps Z.
  picks.script.Click({4.5, -2, 0});
  dialog->PickStart();
  EXPECT_EQ(m.txtStart[0].Value(), 4.5);
  EXPECT_EQ(m.txtStart[1].Value(), -2.0);
  EXPECT_EQ(m.txtStart[2].Value(), 10.0);

  // The azimuth: -(theta - 90 - rotation), not brought into 0 to 360.
  m.txtOrientation[0].Write(20);
  picks.script.Click({14.5, -2, 0});  // due east: theta 0
  dialog->PickFAngle();
  EXPECT_EQ(m.txtFOrientation[0].Value(), 110.0);
  m.txtOrientation[0].Write(0);
  picks.script.Click({4.5 - 5, -2 + 8.660254, 0});  // theta 120
  dialog->PickFAngle();
  EXPECT_EQ(m.txtFOrientation[0].Value(), -30.0);

  // The target in the ground plane: the picked x and y, z the position,
  // then the angles towards it, which put the target back in the plane.
  m.txtFOrientation[1].Write(0);
  picks.script.Click({7.5, 2, 3});  // 3 m east and 4 m north of the start, 10 m below it
  dialog->PickTarget();
  EXPECT_EQ(m.txtTarget[2].Value(), 0.0);
  EXPECT_NEAR(*m.txtTarget[0].Value(), 7.5, 0.002);
  EXPECT_NEAR(*m.txtTarget[1].Value(), 2.0, 0.002);
  // 5 m away, 10 m down: atan(5 / 10) is 26.565 degrees.
  EXPECT_NEAR(*m.txtFOrientation[1].Value(), 26.565, 0.001);
  EXPECT_TRUE(m.EventsEnabled);

  // A right click changes nothing.
  const auto before = m.txtTarget[0].Value();
  const auto azimuth = m.txtFOrientation[0].Value();
  picks.script.RightClick();
  dialog->PickTarget();
  picks.script.RightClick();
  dialog->PickStart();
  EXPECT_EQ(m.txtTarget[0].Value(), before);
  EXPECT_EQ(m.txtFOrientation[0].Value(), azimuth);
  EXPECT_EQ(m.txtStart[0].Value(), 4.5);
  EXPECT_EQ(picks.lockDepth, 0);
}

TEST(GroupReading, ALuminaireNamingItsPhotometrySeedsOneRecordInTheBrowsersOrder) {
  auto group = hv::GroupLuminaires::Create();
  ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
  auto& f = **group->Fixture();
  const hvFixture expected = FileRecord();
  ASSERT_TRUE(f.Format(hv::hvEULUMDATFormat).ok());
  ASSERT_TRUE(f.Filename(hv::Utf8ToUtf16(HV_TEST_DATA "/services/peak200.ldt")).ok());
  ASSERT_TRUE(f.ID(-1).ok());
  ASSERT_TRUE(f.Flux(12000).ok());
  ASSERT_TRUE(f.MF(0.7f).ok());
  ASSERT_TRUE(f.LMF(0.93f).ok());
  ASSERT_TRUE(f.LDF(0.9f).ok());
  ASSERT_TRUE(f.IP(66).ok());
  ASSERT_TRUE(f.PC(2).ok());
  ASSERT_TRUE(f.CC(3).ok());
  ASSERT_TRUE(f.Description(u"Road 150").ok());
  ASSERT_TRUE(f.Source(u"HPS").ok());
  ASSERT_TRUE(f.Wattage(150).ok());
  ASSERT_TRUE(f.Catalog(u"road.pdf").ok());
  ASSERT_TRUE(f.Comment(u"note").ok());
  ASSERT_TRUE(f.Picture(u"road.jpg").ok());
  ASSERT_TRUE(f.Category(4).ok());

  hv::selection::hvFixtures selection;
  GroupDialogModel m;
  m.fixtures = &selection;
  m.ReadObject(*group);
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(*selection.Item(1), expected);
  EXPECT_TRUE(m.EventsEnabled);

  // The engine's ID 0 beside a file of its own is a file luminaire all the
  // same; a luminaire that names no photometry gives no record.
  ASSERT_TRUE(f.ID(0).ok());
  hv::selection::hvFixtures ofID0;
  GroupDialogModel again;
  again.fixtures = &ofID0;
  again.ReadObject(*group);
  ASSERT_EQ(ofID0.Count(), 1);
  EXPECT_EQ(ofID0.Item(1)->Filename, expected.Filename);
  auto bare = hv::GroupLuminaires::Create();
  ASSERT_TRUE(bare->Type(hv::hvSingleGroup).ok());
  hv::selection::hvFixtures empty;
  GroupDialogModel none;
  none.fixtures = &empty;
  none.ReadObject(*bare);
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(GroupDialogTest, OkWithoutAChoiceKeepsTheLuminaire) {
  auto group = Linear();
  auto dialog = Open(*group);
  EXPECT_EQ(dialog->hvMatrix->Fixtures().Count(), 1);
  dialog->Model().txtCount[0].Write(7);
  dialog->hvMatrix->Fixtures().RemoveAll();
  dialog->Ok();
  EXPECT_EQ(*group->CountX(), 7);
  const auto& f = **group->Fixture();
  EXPECT_EQ(f.ID(), 7);
  EXPECT_EQ(FromText(f.Matrix()), "peak200");

  // A luminaire without an identifier opens with nothing chosen; one with
  // neither matrix nor file then fails the validation.
  auto bare = AddGroup(hv::hvLinearGroup);
  ASSERT_TRUE(bare->CountX(1).ok());
  ASSERT_TRUE((*bare->Fixture())->ID(0).ok());
  ASSERT_TRUE((*bare->Fixture())->Matrix(hv::Text()).ok());
  const auto before = hvtest::Stream(*bare);
  auto empty = Open(*bare);
  EXPECT_EQ(empty->hvMatrix->Fixtures().Count(), 0);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  empty->Ok();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, "Luminaire: The matrix is not defined");
  EXPECT_EQ(empty->result(), 0);
  EXPECT_EQ(hvtest::Stream(*bare), before);
}

TEST_F(GroupDialogTest, RefusalsShowTheirTextAndLeaveTheGroupAsItWas) {
  struct Case {
    const char* name;
    std::function<void(FrmGroupProperties&)> edit;
    QString text;
    // The field that takes the focus, where the refusal is about one.
    std::function<QWidget*(FrmGroupProperties&)> field = nullptr;
  };
  const auto luminaire = [](FrmGroupProperties& d) -> QWidget* { return d.hvMatrix; };
  const auto choose = [](FrmGroupProperties& d, std::function<void(hvFixture&)> change) {
    hvFixture r = FileRecord();
    change(r);
    d.hvMatrix->Fixtures().RemoveAll();
    d.hvMatrix->Fixtures().Add(r);
  };
  const std::vector<Case> cases{
      {"five radials of 90 degrees",
       [](FrmGroupProperties& d) {
         d.Model().txtCount[1].Write(5);
         d.Model().txtSpace[1].Write(90);
       },
       "The spacing in Y  isn't valid"},
      {"no rings", [](FrmGroupProperties& d) { d.Model().txtCount[0].Write(0); }, "Count X: No points defined",
       [](FrmGroupProperties& d) { return d.rowFields[0][0]; }},
      {"three rings 0 apart",
       [](FrmGroupProperties& d) {
         d.Model().txtCount[0].Write(3);
         d.Model().txtSpace[0].Write(0);
       },
       "Spacing X: No points defined", [](FrmGroupProperties& d) { return d.rowFields[0][1]; }},
      {"radials emptied", [](FrmGroupProperties& d) { d.Model().txtCount[1].Empty(); },
       "Radial N\u00B0.: No points defined", [](FrmGroupProperties& d) { return d.rowFields[1][0]; }},
      {"no flux", [&](FrmGroupProperties& d) { choose(d, [](hvFixture& r) { r.Flux = 0; }); }, "The flux is invalid"},
      {"MF above 1", [&](FrmGroupProperties& d) { choose(d, [](hvFixture& r) { r.MF = 1.2f; }); }, "The MF isn't valid"},
      // The engine would keep the old photometry under the record's data.
      {"file record without file",
       [&](FrmGroupProperties& d) {
         choose(d, [](hvFixture& r) {
           r.Filename.clear();
           r.Number.clear();
         });
       },
       "Luminaire: The matrix is not defined", luminaire},
      {"catalogue record without number",
       [&](FrmGroupProperties& d) {
         choose(d, [](hvFixture& r) {
           r.ID = 9;
           r.Number.clear();
           r.Filename.clear();
         });
       },
       "Luminaire: The matrix is not defined", luminaire},
  };
  auto polar = Polar();
  for (const Case& c : cases) {
    const auto before = hvtest::Stream(*polar);
    auto dialog = Open(*polar);
    dialog->show();
    c.edit(*dialog);
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Ok();
    // Said over the dialog, where the user is looking.
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.text) << c.name;
    if (c.field) {
      QWidget* field = c.field(*dialog);
      EXPECT_TRUE(dialog->focusWidget() == field || field->isAncestorOf(dialog->focusWidget())) << c.name;
    }
    EXPECT_EQ(dialog->result(), 0) << c.name;
    EXPECT_EQ(hvtest::Stream(*polar), before) << c.name;
  }

  // Four radials of 90 degrees make a full turn and pass; so do five of 60
  // where the group held a step that five radials would not take.
  for (const auto& [count, step] : {std::pair{4, 90.0}, std::pair{5, 60.0}}) {
    ASSERT_TRUE(polar->CountY(3).ok());
    ASSERT_TRUE(polar->SpaceY(100).ok());
    auto dialog = Open(*polar);
    dialog->Model().txtCount[1].Write(count);
    dialog->Model().txtSpace[1].Write(step);
    dialog->Ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << count;
    EXPECT_EQ(*polar->CountY(), count);
    EXPECT_FLOAT_EQ(*polar->SpaceY(), float(step));
  }
}

// Every number the dialog writes back, emptied or typed as a text no field
// takes, is refused by Ok by its caption; the group is never written with a 0
// in its place. The sizes, which are only shown, may be emptied.
TEST_F(GroupDialogTest, OkRefusesEveryTextAWrittenFieldCannotTake) {
  auto polar = Polar();
  const auto before = hvtest::Stream(*polar);
  hvtest::ScriptedModalRun run;
  QStringList tried;
  run.Answer("frmGroupProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGroupProperties&>(d);
               tried = hvtest::ExpectOkRefusesEveryText(d, *dialog.cmdOk, presenter, [&] {
                 EXPECT_EQ(hvtest::Stream(*polar), before);
               });
               dialog.Cancel();
             }});
  EXPECT_EQ(varizove::ShowGroupProperties(configuration->ID(), polar->ID(), context), QDialog::Rejected);
  EXPECT_EQ(hvtest::Stream(*polar), before);
  // The start point and the target, the rings and radials, the turns and the aiming.
  for (const char* caption : {"X", "Y", "Z", "Count X", "Spacing X", "Radial N\u00B0.", "Radial Step", "Rotation",
                              "Tilt", "Banking", "Azimuth", "Incl."})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

// Each written field at each end of what it takes: the group takes it, or the
// refusal says why; the scale of the lantern symbol starts above 0, which the
// group cannot draw, and says so when 0 is typed.
TEST_F(GroupDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  for (auto group : {Polar(), Linear()}) {
    hvtest::ScriptedModalRun run;
    QStringList tried;
    run.Answer("frmGroupProperties", {[&](QDialog& d) {
                 auto& dialog = static_cast<FrmGroupProperties&>(d);
                 tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(d, *dialog.cmdApply);
                 dialog.Cancel();
               }});
    varizove::ShowGroupProperties(configuration->ID(), group->ID(), context);
    EXPECT_TRUE(tried.contains("Scale of lantern symbol")) << tried.join(", ").toStdString();
  }
  auto group = Linear();
  const auto before = hvtest::Stream(*group);
  hvtest::ScriptedModalRun run;
  run.Answer("frmGroupProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGroupProperties&>(d);
               hv::widgets::NumberField* scale = nullptr;
               for (auto* field : d.findChildren<hv::widgets::NumberField*>())
                 if (field->Caption() == "Scale of lantern symbol") scale = field;
               ASSERT_NE(scale, nullptr);
               hvtest::TypeOver(scale, "0");
               presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
               dialog.cmdOk->click();
               // Refused by its caption, with the range that leaves 0 out.
               const QString told = presenter.Last<hv::widgets::MessageRequest>().text;
               EXPECT_TRUE(told.startsWith("Scale of lantern symbol: \u201C0\u201D is not accepted.")) << told.toStdString();
               EXPECT_TRUE(told.contains("0.01")) << told.toStdString();
               EXPECT_EQ(d.focusWidget(), scale);
               EXPECT_EQ(hvtest::Stream(*group), before);
               hvtest::TypeOver(scale, "0.01");
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGroupProperties(configuration->ID(), group->ID(), context), QDialog::Accepted);
  EXPECT_FLOAT_EQ(group->ScaleOfFixtureBox(), 0.01f);
}

TEST_F(GroupDialogTest, WritesWhatTheTypeAsks) {
  // An undefined group writes its general fields only, even with a record chosen.
  auto undefined = AddGroup(hv::hvUndefinedGroup);
  auto reference = *undefined->Clone();
  ASSERT_TRUE(reference->Description(u"East").ok());
  ASSERT_TRUE(reference->Enabled(false).ok());
  ASSERT_TRUE(reference->ScaleOfFixtureBox(2.5f).ok());
  auto dialog = Open(*undefined);
  GroupDialogModel& m = dialog->Model();
  dialog->hvMatrix->Fixtures().Add(FileRecord());
  m.chkEnabled.Set(false);
  m.txtScaleOfFixtureBox.Write(2.5);
  dialog->txtDescription->SetText("East");
  dialog->Ok();
  ASSERT_EQ(dialog->result(), QDialog::Accepted) << LastStatus().first.toStdString();
  EXPECT_EQ(hvtest::Stream(*undefined), hvtest::Stream(*reference));

  // Undefined made Linear is aimed at the Z plane, whatever the group held.
  auto hidden = AddGroup(hv::hvLinearGroup);
  ASSERT_TRUE(hidden->TargetPlan(hv::xPlan).ok());
  ASSERT_TRUE(hidden->Type(hv::hvUndefinedGroup).ok());
  auto made = Open(*hidden);
  made->Model().ClickType(hv::hvLinearGroup);
  made->Model().txtCount[0].Write(2);
  made->Model().txtSpace[0].Write(3);
  made->hvMatrix->Fixtures().Add(FileRecord());
  made->Ok();
  ASSERT_EQ(made->result(), QDialog::Accepted) << LastStatus().first.toStdString();
  EXPECT_EQ(*hidden->TargetPlan(), hv::zPlan);
  EXPECT_FLOAT_EQ(*hidden->SpaceX(), 3.0f);

  // A file chosen for a catalogue luminaire: the file, no matrix number, and
  // the record's data.
  auto linear = Linear();
  auto chosen = Open(*linear);
  chosen->hvMatrix->Fixtures().RemoveAll();
  chosen->hvMatrix->Fixtures().Add(FileRecord());
  chosen->Model().txtFOrientation[1].Write(15);
  chosen->Ok();
  ASSERT_EQ(chosen->result(), QDialog::Accepted) << LastStatus().first.toStdString();
  const auto& f = **linear->Fixture();
  EXPECT_EQ(FromText(*f.Filename()), HV_TEST_DATA "/services/peak200.ldt");
  EXPECT_FALSE(f.StoredMatrix_() && !f.StoredMatrix_()->empty());
  EXPECT_EQ(f.ID(), -1);
  EXPECT_EQ(FromText(f.Description()), "Road 150");
  EXPECT_FLOAT_EQ(f.Flux(), 12000);
  EXPECT_FLOAT_EQ(f.MF(), 0.7f);
  EXPECT_FLOAT_EQ(f.LMF(), 0.93f);
  EXPECT_FLOAT_EQ(f.LDF(), 0.9f);
  EXPECT_EQ(f.Format(), hv::hvEULUMDATFormat);
  EXPECT_EQ(FromText(f.Picture()), "road.jpg");
  EXPECT_EQ(f.Category(), 4);
  EXPECT_NEAR(f.Inclination(), 15.0, 1e-4);

  // A single luminaire takes its place and aiming; its group stays unturned.
  auto single = AddGroup(hv::hvSingleGroup);
  auto one = Open(*single);
  one->Model().txtStart[0].Write(12);
  one->Model().txtFOrientation[0].Write(40);
  one->Ok();
  ASSERT_EQ(one->result(), QDialog::Accepted) << LastStatus().first.toStdString();
  EXPECT_FLOAT_EQ((*single->StartPoint())->x(), 12);
  EXPECT_NEAR((*single->Fixture())->Azimuth(), 40, 1e-4);
  EXPECT_EQ(*single->Orientation(), 0);
}

// A newly chosen luminaire whose photometry cannot be read is refused by name
// over the dialog, the luminaire field has the focus again, and the group
// keeps every byte; the luminaire the group already holds is not looked at
// again.
TEST_F(GroupDialogTest, AChosenLuminaireWithoutReadablePhotometryIsRefusedByName) {
  struct Case {
    const char* file;
    QString said;
  };
  const QString gone = QString::fromStdString(folder.File("gone.ldt"));
  const Case cases[] = {
      {"gone.ldt", QStringLiteral("Luminaire \"Road 150\" : The photometric file can't be found: %1").arg(gone)},
      {"../services/peak200.ldt",
       QStringLiteral("Luminaire \"Road 150\" : the photometric file \"%1\" lies outside the photometry folders")
           .arg(QString::fromStdString(folder.Path().string()) + "/../services/peak200.ldt")},
  };
  auto linear = Linear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto before = hvtest::Stream(*linear);
    auto dialog = Open(*linear);
    dialog->show();
    hvFixture r = FileRecord();
    r.Filename = folder.Path().string() + "/" + c.file;
    dialog->hvMatrix->Fixtures().RemoveAll();
    dialog->hvMatrix->Fixtures().Add(r);
    dialog->rowFields[0][0]->setFocus();
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Ok();
    EXPECT_EQ(dialog->result(), 0);
    const auto& said = presenter.Last<hv::widgets::MessageRequest>();
    EXPECT_EQ(said.text, QStringLiteral("Luminaire: ") + c.said);
    EXPECT_EQ(said.title, dialog->windowTitle());
    QWidget* focus = dialog->focusWidget();
    EXPECT_TRUE(focus == dialog->hvMatrix || dialog->hvMatrix->isAncestorOf(focus));
    EXPECT_EQ(hvtest::Stream(*linear), before);
  }
}

TEST_F(GroupDialogTest, ApplyThenOkWritesTheChosenLuminaireAgain) {
  auto linear = Linear();
  ASSERT_TRUE(linear->Description(u"East row").ok());
  auto dialog = Open(*linear);
  dialog->hvMatrix->Fixtures().RemoveAll();
  dialog->hvMatrix->Fixtures().Add(FileRecord());
  dialog->Apply();
  EXPECT_EQ(FromText((*linear->Fixture())->Description()), "Road 150");
  // What happens to the group meanwhile is overwritten by the next write.
  ASSERT_TRUE((*linear->Fixture())->Description(u"changed").ok());
  dialog->Ok();
  EXPECT_EQ(FromText((*linear->Fixture())->Description()), "Road 150");
  const QString cfg = QString::number(configuration->ID());
  EXPECT_EQ(host.calls, (QStringList{"Fill 2 " + cfg + " mode 2", "Rename East row (" + QString::number(linear->ID()) + ")",
                                     "Draw 1 " + cfg, "Refresh", "Fill 2 " + cfg + " mode 2",
                                     "Rename East row (" + QString::number(linear->ID()) + ")", "Draw 1 " + cfg,
                                     "Refresh"}));
}

TEST_F(GroupDialogTest, AFluxTypedAfterChoosingTheFileLightsTheGroundAsItShould) {
  // One luminaire 10 m above the origin; the user chooses the isotropic table
  // (250 cd/klm) in the file row, then types 4 klm and MF 1.
  auto group = OneAboveTheOrigin();
  auto dialog = Open(*group);
  dialog->show();
  auto* browser = dialog->hvMatrix;
  browser->findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(hv::hvMATFormat - 1);
  browser->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(QStringLiteral(HV_TEST_DATA "/calculation/isotropic.mat"));
  ASSERT_TRUE(browser->ChooseFileOfRow());
  auto* flux = browser->findChild<QLineEdit*>(QStringLiteral("txtFlux"));
  flux->setText(QStringLiteral("4"));
  flux->setModified(true);
  emit flux->editingFinished();
  browser->Model().SetMode(hv::selection::hvMFMode::UserMF);
  ASSERT_TRUE(browser->Model().SetUserMF(1.0f));
  dialog->Ok();
  const auto& f = **group->Fixture();
  EXPECT_EQ(f.Flux(), 4.0f);
  EXPECT_EQ(f.MF(), 1.0f);

  // E straight below = I / h^2 = 250 cd/klm x 4 klm / 10^2 = 10 lx.
  auto grid = IlluminanceAtTheOrigin();
  ASSERT_TRUE(host.project->CalculateAll().ok());
  EXPECT_NEAR(grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value(), 10.0, 10.0 * 0.001);
}

// An IES file of absolute photometry chosen with no flux typed: the field
// shows the luminaire's own flux (750 pi lm from the file's candela), Ok
// writes it, and the ground gets the file's own candela: 400 cd straight down
// from 10 m, 400 / 10^2 = 4 lx; with 10 klm typed after choosing it the same
// point gets 4 x 10 / 2.356194 = 16.977 lx.
TEST_F(GroupDialogTest, AnAbsoluteFileProposesTheFluxThatGivesItsOwnCandela) {
  auto group = OneAboveTheOrigin();
  auto grid = IlluminanceAtTheOrigin();
  const auto lit = [&](const QString& typed) {
    auto dialog = Open(*group);
    dialog->show();
    auto* browser = dialog->hvMatrix;
    browser->findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(hv::hvIESFormat - 1);
    browser->findChild<QLineEdit*>(QStringLiteral("txtFile"))
        ->setText(QStringLiteral(HV_TEST_DATA "/photometry/formats/absolute_400cd.ies"));
    auto* flux = browser->findChild<QLineEdit*>(QStringLiteral("txtFlux"));
    EXPECT_TRUE(browser->ChooseFileOfRow());
    EXPECT_EQ(flux->text(), QLocale().toString(2.356, 'f', 3));
    if (!typed.isEmpty()) {
      flux->setText(typed);
      flux->setModified(true);
      emit flux->editingFinished();
    }
    browser->Model().SetMode(hv::selection::hvMFMode::UserMF);
    EXPECT_TRUE(browser->Model().SetUserMF(1.0f));
    dialog->Ok();
    EXPECT_TRUE(host.project->CalculateAll().ok());
    return grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value_or(-1);
  };
  EXPECT_NEAR(lit(QString()), 4.0, 4.0 * 0.001);
  EXPECT_NEAR((**group->Fixture()).Flux(), 2.356194f, 1e-5f);
  EXPECT_NEAR(lit(QStringLiteral("10")), 16.977, 16.977 * 0.001);
  EXPECT_EQ((**group->Fixture()).Flux(), 10.0f);
}

// The luminaire-file row of the group dialog as a user works it: a relative
// file (2 x 10000 lm) chosen, then an absolute one over it. The group gets
// the absolute file's own flux, 2 pi x 1200 cd = 2400 pi lm, so the ground
// straight below the luminaire at 10 m gets the file's own 1200 cd:
// 1200 / 10^2 = 12 lx, not the 12 x 20 / 7.5398 = 31.83 lx the relative
// file's flux would give.
TEST_F(GroupDialogTest, AnAbsoluteFileChosenOverARelativeOneLightsWithItsOwnFlux) {
  auto group = OneAboveTheOrigin();
  auto grid = IlluminanceAtTheOrigin();
  const QString formats = QStringLiteral(HV_TEST_DATA "/photometry/formats/");
  QStringList shown;  // the flux field after each file
  hvtest::ScriptedModalRun run;
  run.Answer("frmGroupProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGroupProperties&>(d);
               auto* browser = dialog.hvMatrix;
               auto* file = browser->findChild<QLineEdit*>(QStringLiteral("txtFile"));
               auto* flux = browser->findChild<QLineEdit*>(QStringLiteral("txtFlux"));
               browser->findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(hv::hvIESFormat - 1);
               for (const char* name : {"relative_2x10000lm.ies", "absolute_2400pi_lm.ies"}) {
                 file->setFocus();
                 file->selectAll();
                 QTest::keyClicks(file, formats + name);
                 QTest::keyClick(file, Qt::Key_Return);
                 shown << flux->text();
               }
               browser->Model().SetMode(hv::selection::hvMFMode::UserMF);
               EXPECT_TRUE(browser->Model().SetUserMF(1.0f));
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGroupProperties(configuration->ID(), group->ID(), context), QDialog::Accepted);
  EXPECT_EQ(shown, (QStringList{QLocale().toString(20.0, 'f', 3), QLocale().toString(7.540, 'f', 3)}));
  const auto& f = **group->Fixture();
  EXPECT_NEAR(f.Flux(), 2.4f * 3.14159265f, 1e-5f);
  ASSERT_TRUE(host.project->CalculateAll().ok());
  EXPECT_NEAR(grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value(), 12.0, 12.0 * 0.001);
}

// A lamp picked in the lamp list for the file shown stays with that file:
// the user picks HPS 150 W (17.5 klm, LDF 0.90) for a relative file, then
// chooses an absolute one (1200 cd over the lower half, own flux 2400 pi lm).
// The group gets the absolute file's own flux and, without the lamp, LDF and
// MF 1.00 (no LMF row applies), so straight below the luminaire at 10 m:
// 1200 x 1.00 / 10^2 = 12 lx, not the 1200 x 17.5 / 7.5398 x 0.90 / 10^2 =
// 25.07 lx of the lamp carried over.
TEST_F(GroupDialogTest, ALampPickedForOneFileIsNotCarriedToTheNext) {
  EXPECT_EQ(catalog_test::Exec(folder.File("Fixture.db"),
                               "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) "
                               "VALUES ('HPS', 150, 17.5, 0.90, 0);"),
            "");
  auto group = OneAboveTheOrigin();
  auto grid = IlluminanceAtTheOrigin();
  const QString formats = QStringLiteral(HV_TEST_DATA "/photometry/formats/");
  QStringList shown;  // the flux field and MF after each step
  hvtest::ScriptedModalRun run;
  run.Answer("frmGroupProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<FrmGroupProperties&>(d);
               dialog.show();
               auto* browser = dialog.hvMatrix;
               auto* file = browser->findChild<QLineEdit*>(QStringLiteral("txtFile"));
               auto* flux = browser->findChild<QLineEdit*>(QStringLiteral("txtFlux"));
               auto* lamps = browser->findChild<QTableView*>(QStringLiteral("lstLamps"));
               ASSERT_EQ(lamps->model()->index(0, 0).data().toString(), QStringLiteral("HPS"));
               browser->Model().SetMode(hv::selection::hvMFMode::GlobalMF);
               browser->findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(hv::hvIESFormat - 1);
               const auto choose = [&](const char* name) {
                 file->setFocus();
                 file->selectAll();
                 QTest::keyClicks(file, formats + name);
                 QTest::keyClick(file, Qt::Key_Return);
                 shown << flux->text() + QStringLiteral(" MF ") + QString::number(browser->Current()->MF, 'f', 2);
               };
               choose("relative_2x10000lm.ies");
               QTest::mouseClick(lamps->viewport(), Qt::LeftButton, {},
                                 lamps->visualRect(lamps->model()->index(0, 0)).center());
               shown << flux->text() + QStringLiteral(" MF ") + QString::number(browser->Current()->MF, 'f', 2);
               choose("absolute_2400pi_lm.ies");
               dialog.cmdOk->click();
             }});
  EXPECT_EQ(varizove::ShowGroupProperties(configuration->ID(), group->ID(), context), QDialog::Accepted);
  EXPECT_EQ(shown, (QStringList{QLocale().toString(20.0, 'f', 3) + " MF 1.00",
                                QLocale().toString(17.5, 'f', 3) + " MF 0.90",
                                QLocale().toString(7.540, 'f', 3) + " MF 1.00"}));
  const auto& f = **group->Fixture();
  EXPECT_NEAR(f.Flux(), 2.4f * 3.14159265f, 1e-5f);
  EXPECT_NEAR(f.MF(), 1.0f, 1e-6f);
  ASSERT_TRUE(host.project->CalculateAll().ok());
  EXPECT_NEAR(grid->Value(hv::hvIlluminance, 0, 0, -1, -1).value(), 12.0, 12.0 * 0.001);
}

TEST_F(GroupDialogTest, TreeLabelCarriesTheGroupIdentifier) {
  std::shared_ptr<hv::GroupLuminaires> seventh;
  for (int i = 0; i < 7; ++i) seventh = AddGroup(hv::hvUndefinedGroup);
  ASSERT_EQ(seventh->ID(), 7);
  Open(*seventh)->Ok();
  EXPECT_TRUE(host.calls.contains("Rename Group (7)")) << host.calls.join(", ").toStdString();
}

TEST_F(GroupDialogTest, BrowserAnswersEnableShowAndOpenTheTypesHelp) {
  auto linear = Linear();
  auto dialog = Open(*linear);
  const auto raise = [&dialog] {
    dialog->hvMatrix->Events().Raise([](hv::selection::hvMatrixBrowserEvents& e) { e.CurrentChange(); });
  };
  ASSERT_NE(dialog->hvMatrix->Current(), nullptr);
  raise();
  EXPECT_TRUE(dialog->cmdShow->isEnabled());
  EXPECT_EQ(LastStatus(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  auto undefined = AddGroup(hv::hvUndefinedGroup);
  auto none = Open(*undefined);
  ASSERT_EQ(none->hvMatrix->Current(), nullptr);
  none->hvMatrix->Events().Raise([](hv::selection::hvMatrixBrowserEvents& e) { e.CatalogChange(); });
  EXPECT_FALSE(none->cmdShow->isEnabled());

  // Show pops the view menu of the current luminaire up: its diagrams, no
  // I 70-80-90 check unless the main window offers it, no catalogue document.
  presenter.AnswerPopup(std::nullopt);
  dialog->cmdShow->click();
  const auto& menu = presenter.Last<hv::widgets::PopupRequest>();
  EXPECT_EQ(menu.band, "ID_View");
  std::vector<std::pair<QString, bool>> tools;
  for (const auto& entry : menu.entries) tools.emplace_back(entry.tool, entry.enabled);
  EXPECT_EQ(tools, (std::vector<std::pair<QString, bool>>{
                       {"ID_PolarDiagram", true}, {"ID_KCurvesDiagram", true}, {"ID_Catalogue", false}}));

  hvtest::TempFolder pages;
  for (const char* page : {"19100.html", "18300.html"}) pages.Write(page, "<html></html>");
  const QString before = mdlGlobal::HelpFile();
  mdlGlobal::SetHelpFile(QString::fromStdString(pages.Path().string()));
  const auto help = [](FrmGroupProperties& d) {
    d.hvMatrix->Events().Raise([](hv::selection::hvMatrixBrowserEvents& e) { e.HelpContext(); });
    return mdlGlobal::frmHelp() ? mdlGlobal::frmHelp()->CurrentPage() : QString();
  };
  EXPECT_EQ(help(*dialog), "19100.html");
  dialog->Model().ClickType(hv::hvPolarGroup);
  EXPECT_EQ(help(*dialog), "18300.html");
  mdlGlobal::SetHelpFile(before);
}

TEST_F(GroupDialogTest, FreeGroupShowsItsGeneralFieldsAndKeepsItsPositions) {
  auto free = AddGroup(hv::hvFreeGroup);
  ASSERT_TRUE(free->AddPosition(-1, 1, 2, 8).ok());
  ASSERT_TRUE(free->AddPosition(-1, 5, 2, 8).ok());
  auto reference = *free->Clone();
  ASSERT_TRUE(reference->Description(u"Free").ok());
  auto dialog = Open(*free);
  EXPECT_FALSE(dialog->cboType->isEnabled());
  EXPECT_EQ(dialog->cboType->currentIndex(), -1);
  EXPECT_FALSE(dialog->secGeometry->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->hvMatrix->isVisibleTo(dialog.get()));
  dialog->hvMatrix->Fixtures().Add(FileRecord());
  dialog->txtDescription->SetText("Free");
  dialog->Ok();
  ASSERT_EQ(dialog->result(), QDialog::Accepted) << LastStatus().first.toStdString();
  EXPECT_EQ(hvtest::Stream(*free), hvtest::Stream(*reference));
}

TEST_F(GroupDialogTest, ShownThroughTheModalRunAndPictured) {
  auto undefined = AddGroup(hv::hvUndefinedGroup);
  auto linear = Linear();
  auto polar = Polar();
  hvtest::ScriptedModalRun run;
  const auto picture = [](const char* name, bool ok) {
    return [name, ok](QDialog& d) {
      hvtest::SavePicture(d, name);
      auto& dialog = static_cast<FrmGroupProperties&>(d);
      ok ? dialog.Ok() : dialog.Cancel();
    };
  };
  run.Answer("frmGroupProperties", {picture("group_properties_undefined.png", false)});
  run.Answer("frmGroupProperties", {[](QDialog& d) {
               auto& dialog = static_cast<FrmGroupProperties&>(d);
               dialog.Model().txtCount[0].Write(9);
               hvtest::SavePicture(d, "group_properties_linear.png");
               dialog.Cancel();
             }});
  run.Answer("frmGroupProperties", {picture("group_properties_polar.png", true)});
  const auto before = hvtest::Stream(*linear);
  const std::int32_t cfg = configuration->ID();
  EXPECT_EQ(varizove::ShowGroupProperties(cfg, undefined->ID(), context), QDialog::Rejected);
  EXPECT_EQ(varizove::ShowGroupProperties(cfg, linear->ID(), context), QDialog::Rejected);
  EXPECT_EQ(hvtest::Stream(*linear), before);
  EXPECT_EQ(LastStatus(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  EXPECT_EQ(varizove::ShowGroupProperties(cfg, polar->ID(), context), QDialog::Accepted);
}

// Each type opens its help page, which names every caption the dialog shows
// for it (the luminaire browser's own captions aside); every number of a
// field, its what's-this numbers included, opens a page.
TEST_F(GroupDialogTest, EveryTypeHasItsHelpPage) {
  auto undefined = AddGroup(hv::hvUndefinedGroup);
  for (const int type : {hv::hvUndefinedGroup, hv::hvLinearGroup, hv::hvRectangularGroup, hv::hvPolarGroup,
                         hv::hvSingleGroup}) {
    auto dialog = Open(*undefined);
    if (type != hv::hvUndefinedGroup) dialog->Model().ClickType(type);
    SCOPED_TRACE(type);
    hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId(), {dialog->hvMatrix});
  }
}

}  // namespace
