// The camera dialog over a real engine camera: its model without the window
// (reading, writing back, the pick), then the window: reading, the refused
// texts, the position pick, Apply then Cancel, the status bar, Enter and
// Escape.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>

#include "dialog_fixture.h"
#include "refused_texts.h"
#include "engine/geometry/camera.h"
#include "platform/widgets/text_field.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/camera_dialog_model.h"
#include "varizove/dialogs/frm_camera_properties.h"
#include "varizove/dialogs/modal_run.h"

namespace {

using varizove::CameraDialogModel;
using varizove::FrmCameraProperties;

// A single shows as its short text: 1.1f reads 1.1, not 1.10000002.
TEST(CameraDialogModel, ReadThenWriteGivesTheCameraBack) {
  const auto camera = hv::Camera::Create();
  ASSERT_TRUE(camera->SetPosition(-12.5f, 1.1f, 7.25f).ok());
  ASSERT_TRUE(camera->ScaleOfObject(0.35f).ok());
  CameraDialogModel model;
  model.Read(*camera);
  EXPECT_EQ(model.txtScaleOfObject.Value(), 0.35);
  EXPECT_EQ(model.txtStart[0].Value(), -12.5);
  EXPECT_EQ(model.txtStart[1].Value(), 1.1);
  EXPECT_EQ(model.txtStart[2].Value(), 7.25);

  model.txtStart[2].Write(30.0);
  const auto copy = hv::Camera::Create();
  model.WriteFields(*copy);
  EXPECT_FLOAT_EQ(copy->ScaleOfObject(), 0.35f);
  EXPECT_FLOAT_EQ(copy->x(), -12.5f);
  EXPECT_FLOAT_EQ(copy->y(), 1.1f);
  EXPECT_FLOAT_EQ(copy->z(), 30.0f);
  // Only the copy was written.
  EXPECT_FLOAT_EQ(camera->z(), 7.25f);
}

TEST(CameraDialogModel, ARefusedScaleThrowsAndAnEmptyFieldWritesZero) {
  CameraDialogModel model;
  model.txtScaleOfObject.Write(0.0);
  const auto copy = hv::Camera::Create();
  EXPECT_THROW(model.WriteFields(*copy), mdlGlobal::StatusError);

  model.txtScaleOfObject.Write(1.0);
  model.txtStart[0].Empty();
  ASSERT_TRUE(copy->x(5.0f).ok());
  model.WriteFields(*copy);
  EXPECT_FLOAT_EQ(copy->x(), 0.0f);
}

TEST(CameraDialogModel, PickTakesXAndYToThreeDecimalsAndKeepsZ) {
  hvtest::PickHost picks;
  CameraDialogModel model;
  model.txtStart[2].Write(4.5);
  picks.script.Click({-3.00049, 250.1236, 9});
  EXPECT_TRUE(model.PickStart());
  EXPECT_EQ(model.txtStart[0].Value(), -3.0);
  EXPECT_EQ(model.txtStart[1].Value(), 250.124);
  EXPECT_EQ(model.txtStart[2].Value(), 4.5);
  picks.script.RightClick();
  EXPECT_FALSE(model.PickStart());
  EXPECT_EQ(model.txtStart[1].Value(), 250.124);
}

class CameraDialogTest : public ::testing::Test {
 protected:
  CameraDialogTest() {
    for (int i = 0; i < 4; ++i) camera = *host.project->Cameras()->Add();
    EXPECT_EQ(camera->ID(), 4);
    EXPECT_TRUE(camera->SetPosition(3, 4, 1.5f).ok());
    EXPECT_TRUE(camera->ScaleOfObject(2.5f).ok());
  }
  std::unique_ptr<FrmCameraProperties> Open() {
    auto dialog = std::make_unique<FrmCameraProperties>();
    dialog->nId->SetValue(camera->ID(), -1, -1);
    return dialog;
  }

  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::Camera> camera;
};

TEST_F(CameraDialogTest, ReadsTheCameraAndSavesAPicture) {
  ASSERT_TRUE(camera->Description(u"Gate").ok());
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Camera properties");
  EXPECT_EQ(dialog->txtDescription->Text(), "Gate");
  EXPECT_EQ(dialog->Model().txtScaleOfObject.Value(), 2.5);
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 1.5);
  hvtest::SavePicture(*dialog, "camera_properties.png");
}

// A scale of 0, which the engine cannot take, is refused by the field before
// anything is written, as is every other text a field cannot take; the
// camera, the tree and the drawing stay as they were.
TEST_F(CameraDialogTest, OkRefusesAScaleOf0AndEveryTextAFieldCannotTake) {
  const auto before = hvtest::Stream(*camera);
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(*dialog, *dialog->cmdOk, presenter, [&] {
    EXPECT_EQ(hvtest::Stream(*camera), before);
    EXPECT_TRUE(host.calls.isEmpty());
  });
  for (const char* caption : {"Scale of object", "X", "Y", "Z"})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

// Each field at each end of what it takes: the camera takes it, or the
// refusal says why.
TEST_F(CameraDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(
      *dialog, dialog->cmdApply->isVisible() ? *dialog->cmdApply : *dialog->cmdOk);
  EXPECT_TRUE(tried.contains("Scale of object")) << tried.join(", ").toStdString();
}

TEST_F(CameraDialogTest, PositionPickFillsXAndYAndKeepsZ) {
  hvtest::PickHost picks;
  auto dialog = Open();
  picks.script.Click({12.3456, 7, 0});
  dialog->PickStart();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 12.346);
  EXPECT_EQ(dialog->Model().txtStart[1].Value(), 7.0);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 1.5);
  EXPECT_EQ(picks.lockDepth, 0);

  // A right click changes nothing.
  picks.script.RightClick();
  dialog->PickStart();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 12.346);

  dialog->Ok();
  EXPECT_FLOAT_EQ(camera->x(), 12.346f);
  EXPECT_FLOAT_EQ(camera->y(), 7.0f);
  EXPECT_FLOAT_EQ(camera->z(), 1.5f);
}

TEST_F(CameraDialogTest, ApplyThenCancelKeepsTheAppliedValuesLabelAndDrawing) {
  auto dialog = Open();
  dialog->Model().txtStart[1].Write(8.25);
  // An earlier message stays through a successful Apply.
  mdlGlobal::ShowMessage(QStringLiteral("earlier"), mdlGlobal::kInformation);
  const auto shown = sink.shown.size();
  dialog->Apply();
  EXPECT_EQ(sink.shown.size(), shown);
  EXPECT_EQ(host.calls, QStringList({"Fill 6 4 mode 2", "Rename Camera (4)", "Draw 5 4", "Refresh"}));
  dialog->ButtonLeft();
  EXPECT_EQ(sink.shown.back().second, int(mdlGlobal::kClear));

  const auto applied = hvtest::Stream(*camera);
  dialog->Model().txtStart[1].Write(-1.0);
  dialog->Cancel();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(hvtest::Stream(*camera), applied);
  EXPECT_FLOAT_EQ(camera->y(), 8.25f);

  host.calls.clear();
  dialog = Open();
  dialog->txtDescription->SetText(QStringLiteral("North gate"));
  dialog->Apply();
  EXPECT_EQ(host.calls.at(1), "Rename North gate (4)");
}

TEST_F(CameraDialogTest, EnterActsAsOkAndEscapeAsCancel) {
  {
    hvtest::ScriptedModalRun run;
    run.Answer("frmCameraProperties", {[](QDialog& d) {
                 auto& dialog = static_cast<FrmCameraProperties&>(d);
                 dialog.show();  // the default button answers a shown window
                 dialog.Model().txtStart[2].Write(2.0);
                 QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                 QCoreApplication::sendEvent(&dialog, &enter);
               }});
    EXPECT_EQ(varizove::ShowCameraProperties(4), QDialog::Accepted);
  }
  EXPECT_FLOAT_EQ(camera->z(), 2.0f);
  {
    hvtest::ScriptedModalRun run;
    run.Answer("frmCameraProperties", {[](QDialog& d) {
                 auto& dialog = static_cast<FrmCameraProperties&>(d);
                 dialog.show();
                 dialog.Model().txtStart[2].Write(5.0);
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QCoreApplication::sendEvent(&dialog, &escape);
               }});
    EXPECT_EQ(varizove::ShowCameraProperties(4), QDialog::Rejected);
  }
  EXPECT_FLOAT_EQ(camera->z(), 2.0f);
  EXPECT_EQ(sink.shown.back().second, int(mdlGlobal::kClear));
}

// Help opens the camera's page, which names every caption of the dialog;
// every number of a field opens a page.
TEST_F(CameraDialogTest, HasItsHelpPage) {
  auto dialog = Open();
  hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
}

}  // namespace
