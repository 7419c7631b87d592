// The obstruction dialog's model without its window (what each type writes
// back, the picks by type), then the dialog over a real engine obstruction:
// layouts and help numbers by type, the engine's refusals, the box's picks, the curtain's
// point list picked and taken from the drawing, and the tree label.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

#include "dialog_fixture.h"
#include "engine/geometry/point3d.h"
#include "engine/project/obstruct.h"
#include "platform/widgets/text_field.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/help_page_check.h"
#include "tests/varizove/dialogs/refused_texts.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/obstruct_dialog_model.h"

namespace {

using varizove::FrmObstructProperties;
using varizove::ObstructDialogModel;

// Every field is filled; only the chosen type's fields reach the obstruction.
TEST(ObstructDialogModel, WritesTheFieldsOfTheChosenTypeOnly) {
  struct Case {
    hv::hvObstructType type;
    float sizeX;  // -1: the engine has none for the type
    float height;
    int points;
  };
  const Case cases[] = {{hv::hvBoxObstruct, 4.0f, 6.0f, 0}, {hv::hvCurtainObstruct, -1.0f, 2.5f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ObstructDialogModel model;
    model.cboType.Choose(c.type);
    model.chkEnabled.Set(true);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 2.0}}) {
      model.txtStart[0].Write(x);
      model.txtStart[1].Write(y);
      model.points.Add();
    }
    model.txtStart[0].Write(1.0);
    model.txtStart[1].Write(2.0);
    model.txtStart[2].Write(3.0);
    for (int i = 0; i < 3; ++i) model.txtSize[i].Write(4.0 + i);
    model.txtOrientation[0].Write(30.0);
    model.txtHeight.Write(2.5);
    const auto copy = hv::Obstruct::Create();
    model.WriteFields(*copy);
    EXPECT_EQ(copy->Type(), c.type);
    EXPECT_TRUE(copy->Enabled());
    EXPECT_EQ(copy->SizeX().value_or(-1.0f), c.sizeX);
    EXPECT_EQ(copy->SizeZ().value(), c.height);
    EXPECT_EQ(copy->CountInPolyline().value_or(0), c.points);
    if (c.type == hv::hvBoxObstruct) {
      EXPECT_EQ(copy->StartPoint().value()->z(), 3.0f);
      EXPECT_EQ(copy->Orientation().value(), 30.0f);
    } else {
      EXPECT_EQ(copy->x(1).value(), 5.0f);
      EXPECT_FALSE(copy->Closed().value());
    }
  }
}

TEST(ObstructDialogModel, ReadingTellsTheTypeOnceAndUndefinedWritesTypeAndActivatedOnly) {
  const auto obstruct = hv::Obstruct::Create();
  ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE(obstruct->SizeY(7.5f).ok());
  ObstructDialogModel model;
  int told = 0;
  model.typeChanged = [&] { ++told; };
  model.Read(*obstruct);
  model.Read(*obstruct);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(model.Type(), hv::hvBoxObstruct);
  EXPECT_EQ(model.txtSize[1].Value(), 7.5);

  model.cboType.Choose(hv::hvUndefinedObstruct);
  model.chkEnabled.Set(false);
  model.txtSize[1].Write(-1.0);  // no longer written: not refused
  model.WriteFields(*obstruct);
  EXPECT_EQ(obstruct->Type(), hv::hvUndefinedObstruct);
  EXPECT_FALSE(obstruct->Enabled());
}

// "Pick +" picks a window for a box and a polyline for a curtain; "Select"
// answers only a curtain.
TEST(ObstructDialogModel, PicksFollowTheType) {
  hvtest::PickHost picks;
  ObstructDialogModel model;
  model.cboType.Choose(hv::hvBoxObstruct);
  picks.script.Click({2, 1, 0});
  picks.script.Click({6.5, 4, 0});
  EXPECT_TRUE(model.PickPlus());
  EXPECT_EQ(model.txtStart[0].Value(), 2.0);
  EXPECT_EQ(model.txtSize[0].Value(), 4.5);
  EXPECT_EQ(model.txtSize[1].Value(), 3.0);
  EXPECT_TRUE(model.points.Entries().isEmpty());
  EXPECT_FALSE(model.Select());

  model.cboType.Choose(hv::hvCurtainObstruct);
  picks.script.Click({0, 0, 0});
  picks.script.Click({3, 0, 0});
  picks.script.RightClick();
  EXPECT_TRUE(model.PickPlus());
  EXPECT_EQ(model.points.Entries(), QStringList({"(0.000;0.000)", "(3.000;0.000)"}));
  EXPECT_EQ(model.txtSize[0].Value(), 4.5);
  EXPECT_EQ(picks.lockDepth, 0);
}

class ObstructDialogTest : public ::testing::Test {
 protected:
  ObstructDialogTest() { obstruct = host.project->Obstructs()->Add().value(); }
  std::unique_ptr<FrmObstructProperties> Open() {
    auto dialog = std::make_unique<FrmObstructProperties>();
    dialog->nId->SetValue(obstruct->ID(), -1, -1);
    return dialog;
  }
  void MakeBox() {
    ASSERT_TRUE(obstruct->Type(hv::hvBoxObstruct).ok());
    auto start = obstruct->StartPoint().value();
    ASSERT_TRUE(start->x(1).ok() && start->y(2).ok() && start->z(3).ok());
    ASSERT_TRUE(obstruct->SizeX(4).ok() && obstruct->SizeY(5).ok() && obstruct->SizeZ(6).ok());
    ASSERT_TRUE(obstruct->SetRevolving(30, 10, 5).ok());
  }
  QString LastStatus() const { return sink.shown.empty() ? QString() : sink.shown.back().first; }
  // A refusal is said over the dialog, where the user is looking.
  QString Told() const { return presenter.Last<hv::widgets::MessageRequest>().text; }

  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::Obstruct> obstruct;
};

TEST_F(ObstructDialogTest, LayoutsAndHelpNumbersFollowTheType) {
  auto dialog = Open();
  EXPECT_EQ(dialog->cboType->currentIndex(), 0);
  EXPECT_TRUE(dialog->secGeometry->isHidden());
  EXPECT_EQ(dialog->HelpContextId(), 31000);
  dialog->adjustSize();
  const int shortHeight = dialog->height();

  struct Case {
    int type;
    int form, x, y, pickPlus;
    const char* tip;
    const char* startTitle;
  };
  for (const Case c : {Case{1, 31100, 31101, 31102, 207, "Pick a rectangle", "Start position"},
                       Case{2, 31200, 31201, 31202, 212, "Pick a polyline", "Points list"}}) {
    dialog->cboType->setCurrentIndex(c.type);
    EXPECT_EQ(dialog->HelpContextId(), c.form);
    EXPECT_EQ(FrmObstructProperties::ControlHelp(dialog->txtStartField[0]), c.x);
    EXPECT_EQ(FrmObstructProperties::ControlHelp(dialog->txtStartField[1]), c.y);
    EXPECT_EQ(FrmObstructProperties::ControlHelp(dialog->cmdPickPlus), c.pickPlus);
    EXPECT_EQ(dialog->cmdPickPlus->toolTip(), c.tip);
    EXPECT_EQ(dialog->lblTitleStart->text(), c.startTitle);
    EXPECT_EQ(dialog->secSize->isHidden(), c.type == 2);
    EXPECT_EQ(dialog->secZ->isHidden(), c.type == 2);
    EXPECT_EQ(dialog->secCurtain->isHidden(), c.type == 1);
    EXPECT_EQ(dialog->cmdPickPlus->isHidden(), false);
    EXPECT_EQ(dialog->cmdPickPlus->parentWidget(), c.type == 1 ? dialog->secSize : dialog->secCurtain);
    dialog->adjustSize();
    EXPECT_GT(dialog->height(), shortHeight);
  }
  // Back to Undefined: the short window, the control numbers as the last type set them.
  dialog->cboType->setCurrentIndex(0);
  EXPECT_EQ(dialog->HelpContextId(), 31000);
  EXPECT_EQ(FrmObstructProperties::ControlHelp(dialog->txtStartField[0]), 31201);
  EXPECT_TRUE(dialog->cmdPickPlus->toolTip().isEmpty());
  dialog->adjustSize();
  EXPECT_EQ(dialog->height(), shortHeight);
}

TEST_F(ObstructDialogTest, ABoxWithoutSizeIsRefusedAndOneHeightIsEnough) {
  MakeBox();
  auto dialog = Open();
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtOrientation[0].Value(), 30.0);
  dialog->show();
  for (auto& size : dialog->Model().txtSize) size.Write(0.0);
  const auto before = hvtest::Stream(*obstruct);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  // Headed by the first size, which takes the focus.
  EXPECT_EQ(Told(), "d X: The size is not defined");
  EXPECT_EQ(dialog->focusWidget(), dialog->txtSizeField[0]);
  EXPECT_EQ(hvtest::Stream(*obstruct), before);
  EXPECT_EQ(dialog->result(), 0);

  dialog->Model().txtSize[2].Write(2.0);
  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(obstruct->SizeZ().value(), 2.0f);
  EXPECT_EQ(obstruct->SizeX().value(), 0.0f);
  EXPECT_NEAR(obstruct->Slope().value(), 10.0f, 1e-4);
}

TEST_F(ObstructDialogTest, ABoxTurnedCurtainWithoutPointsStaysABox) {
  MakeBox();
  auto dialog = Open();
  const auto before = hvtest::Stream(*obstruct);
  dialog->show();
  dialog->cboType->setCurrentIndex(hv::hvCurtainObstruct);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  EXPECT_EQ(Told(), "Points: No points defined");
  EXPECT_EQ(dialog->focusWidget(), dialog->lstPoints->lstPoints);
  EXPECT_EQ(obstruct->Type(), hv::hvBoxObstruct);
  EXPECT_EQ(hvtest::Stream(*obstruct), before);
  EXPECT_EQ(dialog->result(), 0);

  // Two points and a height of 0 make a curtain.
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}}) {
    dialog->Model().txtStart[0].Write(x);
    dialog->Model().txtStart[1].Write(y);
    dialog->Model().points.Add();
  }
  dialog->Model().txtHeight.Write(0.0);
  dialog->Apply();
  EXPECT_EQ(obstruct->Type(), hv::hvCurtainObstruct);
  EXPECT_EQ(obstruct->CountInPolyline().value(), 2);
  EXPECT_EQ(obstruct->x(1).value(), 5.0f);
  EXPECT_FALSE(obstruct->Closed().value());
  EXPECT_EQ(obstruct->SizeZ().value(), 0.0f);
}

TEST_F(ObstructDialogTest, BoxPicksFillTheirFieldsAndKeepTheRest) {
  MakeBox();
  hvtest::PickHost picks;
  auto dialog = Open();
  picks.script.Click({10, 5, 0});
  picks.script.Click({4, 8, 0});
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 4.0);
  EXPECT_EQ(dialog->Model().txtStart[1].Value(), 5.0);
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), 6.0);
  EXPECT_EQ(dialog->Model().txtSize[1].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtSize[2].Value(), 6.0);
  EXPECT_EQ(dialog->Model().txtOrientation[0].Value(), 30.0);
  // The banking as read: 5 degrees kept in radians reads back one step off
  // 5, and the field holds that single to the bit.
  EXPECT_EQ(dialog->Model().txtOrientation[2].Value(), varizove::SingleValue(obstruct->Banking().value()));
  EXPECT_NEAR(*dialog->Model().txtOrientation[2].Value(), 5.0, 1e-5);

  // Pick moves X and Y only.
  picks.script.Click({-1.5, 2.25, 7});
  dialog->PickStart();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), -1.5);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 3.0);

  // 6.28318 radians from the start point is 359.99981 degrees: a whole turn.
  picks.script.Click({-1.5 + 10 * std::cos(6.28318), 2.25 + 10 * std::sin(6.28318), 0});
  dialog->PickAngle();
  EXPECT_EQ(dialog->Model().txtOrientation[0].Value(), 0.0);
  EXPECT_NEAR(*dialog->Model().txtOrientation[1].Value(), 10.0, 1e-4);
  // A right click keeps the angle.
  dialog->Model().txtOrientation[0].Write(12.0);
  picks.script.RightClick();
  dialog->PickAngle();
  EXPECT_EQ(dialog->Model().txtOrientation[0].Value(), 12.0);
  EXPECT_EQ(picks.lockDepth, 0);
}

TEST_F(ObstructDialogTest, CurtainPointsArePickedOrTakenFromTheDrawing) {
  ASSERT_TRUE(obstruct->Type(hv::hvCurtainObstruct).ok());
  for (float x : {0.f, 1.f, 2.f}) ASSERT_TRUE(obstruct->AddPosition(-1, x, 0).ok());
  ASSERT_TRUE(obstruct->Closed(true).ok());
  hvtest::PickHost picks;
  auto dialog = Open();
  EXPECT_EQ(dialog->Model().points.Entries().size(), 3);
  EXPECT_TRUE(dialog->Model().points.Closed());
  EXPECT_EQ(dialog->lstPoints->lstPoints->count(), 3);

  // The list's click fills X and Y; Update and Remove follow the selection.
  EXPECT_FALSE(dialog->lstPoints->cmdRemove->isEnabled());
  dialog->lstPoints->lstPoints->setCurrentRow(1);
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 1.0);
  EXPECT_TRUE(dialog->lstPoints->cmdRemove->isEnabled());

  // Ended by the right click after one point: the list stays.
  picks.script.Click({7, 7, 0});
  picks.script.RightClick();
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().points.Entries().size(), 3);

  // Two points replace the list and open it.
  picks.script.Click({7, 7, 0});
  picks.script.Click({9, 7, 0});
  picks.script.RightClick();
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().points.Entries(), QStringList({"(7.000;7.000)", "(9.000;7.000)"}));
  EXPECT_FALSE(dialog->lstPoints->chkClosed->isChecked());
  EXPECT_FALSE(dialog->lstPoints->chkClosed->isEnabled());

  // A drawing polyline, its vertices rounded into the entries.
  hv::cad::Document& drawing = picks.control.Drawing();
  drawing.ModelSpace().AddPolyline({{1.23456, 0, 0}, {1.23456, 10, 0}, {-3, 10, 0}});
  drawing.ModelSpace().AddLine({0, -20, 0}, {5, -20, 0});
  picks.view.Zoom("E", {}, {});
  picks.script.Click({2, -20, 0});  // a line: nothing
  dialog->Select();
  EXPECT_EQ(dialog->Model().points.Entries().size(), 2);
  picks.script.Click({1.23456, 5, 0});
  dialog->Select();
  EXPECT_EQ(dialog->Model().points.Entries().first(), "(1.235;0.000)");
  dialog->Ok();
  EXPECT_EQ(obstruct->CountInPolyline().value(), 3);
  EXPECT_EQ(obstruct->x(0).value(), 1.235f);
  EXPECT_EQ(obstruct->y(2).value(), 10.0f);
}

// The curtain's Add and Update take only numbers the X and Y fields take:
// every other text is refused by the field's name, stays as typed, and the
// list keeps its entries (never the number the field held before).
TEST_F(ObstructDialogTest, CurtainAddAndUpdateRefuseATextAPointFieldCannotTake) {
  ASSERT_TRUE(obstruct->Type(hv::hvCurtainObstruct).ok());
  for (float x : {0.f, 1.f}) ASSERT_TRUE(obstruct->AddPosition(-1, x, 0).ok());
  auto dialog = Open();
  dialog->show();
  const QStringList entries = dialog->Model().points.Entries();
  ASSERT_EQ(entries, QStringList({"(0.000;0.000)", "(1.000;0.000)"}));
  for (const int axis : {0, 1}) {
    auto* field = static_cast<hv::widgets::NumberField*>(dialog->txtStartField[axis]);
    for (const bool update : {false, true}) {
      for (const hvtest::RefusedText& c : hvtest::kRefusedTexts) {
        SCOPED_TRACE(std::string(axis == 0 ? "X " : "Y ") + c.typed + (update ? " Update" : " Add"));
        dialog->lstPoints->lstPoints->setCurrentRow(update ? 1 : -1);
        hvtest::TypeOver(field, QString::fromLatin1(c.typed));
        presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
        (update ? dialog->lstPoints->cmdUpdate : dialog->lstPoints->cmdAdd)->click();
        EXPECT_EQ(presenter.Pending(), 0u);
        const QString told = presenter.Last<hv::widgets::MessageRequest>().text;
        EXPECT_TRUE(told.startsWith((axis == 0 ? QStringLiteral("X: ") : QStringLiteral("Y: ")) + QString::fromUtf8(c.told)))
            << told.toStdString();
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog->Model().points.Entries(), entries);
      }
    }
    // Back to a number the field takes, so that the other field is the only one refused.
    hvtest::TypeOver(field, QStringLiteral("2"));
  }
  // Numbers both fields take go in (X again: the last selection filled it).
  dialog->lstPoints->lstPoints->setCurrentRow(-1);
  hvtest::TypeOver(static_cast<hv::widgets::NumberField*>(dialog->txtStartField[0]), QStringLiteral("2"));
  dialog->lstPoints->cmdAdd->click();
  EXPECT_EQ(dialog->Model().points.Entries(), QStringList({"(0.000;0.000)", "(1.000;0.000)", "(2.000;2.000)"}));
}

TEST_F(ObstructDialogTest, UndefinedKeepsTheGeneralFieldsAndIsLabelledByKind) {
  MakeBox();
  ASSERT_TRUE(obstruct->Description(u"Wall").ok());
  auto dialog = Open();
  dialog->txtDescription->SetText(QString());
  dialog->chkEnabled->setChecked(false);
  dialog->cboType->setCurrentIndex(0);
  dialog->Ok();
  EXPECT_EQ(obstruct->Type(), hv::hvUndefinedObstruct);
  EXPECT_FALSE(obstruct->Enabled());
  EXPECT_TRUE(host.calls.contains(QStringLiteral("Rename Obstruction (%1)").arg(obstruct->ID())));
}

TEST_F(ObstructDialogTest, SavesPicturesOfBoxAndCurtain) {
  MakeBox();
  auto box = Open();
  hvtest::SavePicture(*box, "obstruct_box.png");
  box->cboType->setCurrentIndex(hv::hvCurtainObstruct);
  box->Model().points.Replace({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
  box->Model().txtHeight.Write(2.5);
  box->adjustSize();
  box->show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {box->lstPoints->lstPoints};
  hvtest::SavePicture(*box, "obstruct_curtain.png", needs);
}

// Opened as the program opens it, a curtain's point list shows its points
// whatever brings it the focus, with and without a current point.
TEST_F(ObstructDialogTest, ThePointsShowWhateverBringsTheFocus) {
  ASSERT_TRUE(obstruct->Type(hv::hvCurtainObstruct).ok());
  for (float x : {0.f, 1.f, 2.f, 3.f}) ASSERT_TRUE(obstruct->AddPosition(-1, x, 0).ok());
  hvtest::ScriptedModalRun run;
  run.Answer("frmObstructProperties",
             {hvtest::ShowsRowsThenCancel(
                 [](QDialog& d) { return static_cast<FrmObstructProperties&>(d).lstPoints->lstPoints; },
                 "obstruct_curtain_focused_points")});
  (void)varizove::ShowObstructProperties(obstruct->ID());
}

// Each type opens its help page, which names every caption the dialog shows
// for it; every number of a field opens a page.
TEST_F(ObstructDialogTest, EveryTypeHasItsHelpPage) {
  for (const int type : {hv::hvUndefinedObstruct, hv::hvBoxObstruct, hv::hvCurtainObstruct}) {
    auto dialog = Open();
    dialog->cboType->setCurrentIndex(type);
    SCOPED_TRACE(type);
    hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
  }
}

// Every text a field of a box cannot take is refused by Ok by its caption
// with the focus in the field; the obstruction stays as it was.
TEST_F(ObstructDialogTest, OkRefusesEveryTextAFieldOfABoxCannotTake) {
  MakeBox();
  const auto before = hvtest::Stream(*obstruct);
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(*dialog, *dialog->cmdOk, presenter, [&] {
    EXPECT_EQ(hvtest::Stream(*obstruct), before);
    EXPECT_TRUE(host.calls.isEmpty());
  });
  EXPECT_GE(tried.size(), 6) << tried.join(", ").toStdString();
}

// Each field of a box at each end of what it takes: the obstruction takes
// it, or the refusal says why.
TEST_F(ObstructDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  MakeBox();
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(
      *dialog, dialog->cmdApply->isVisible() ? *dialog->cmdApply : *dialog->cmdOk);
  EXPECT_GE(tried.size(), 6) << tried.join(", ").toStdString();
}

}  // namespace
