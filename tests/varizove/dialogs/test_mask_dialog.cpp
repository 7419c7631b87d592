// The mask dialog over a real engine mask: the three window states set by
// the two type lists, help numbers by type, the outer boundary validated
// first, the picks, fields kept across a type change, and the grids redrawn
// after the mask.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialog_fixture.h"
#include "engine/geometry/point3d.h"
#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "support/recording_sink.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_mask_properties.h"
#include "varizove/dialogs/point_list.h"
#include "varizove/dialogs/mask_dialog_model.h"

namespace {

using varizove::FrmMaskProperties;
using Layout = FrmMaskProperties::Layout;
using varizove::MaskDialogModel;

// Each step chooses one block's type; an undefined external outline takes
// the internal one with it.
TEST(MaskDialogModel, TypesSetTheLayoutThePictureAndEachOther) {
  // The rows run in order against one model, so what a row expects depends on the types the rows
  // before it left behind. The third row, for example, touches just the external block and still
  // expects a circular internal type, which came from the second row.
  struct Step {
    int block, type;
    Layout layout;
    // The first letter stands for the external type and the second for the internal one: "PC" is a
    // polyline outside and a circle inside.
    const char* key;
    int internal;  // the internal type after the step
  };
  const Step steps[] = {
      {0, hv::hvRectangularBoundary, Layout::InternalRow, "RU", hv::hvUndefinedBoundary},
      {1, hv::hvCircularBoundary, Layout::BothBlocks, "RC", hv::hvCircularBoundary},
      {0, hv::hvPolylineBoundary, Layout::BothBlocks, "PC", hv::hvCircularBoundary},
      {1, hv::hvUndefinedBoundary, Layout::InternalRow, "PU", hv::hvUndefinedBoundary},
      {1, hv::hvRectangularBoundary, Layout::BothBlocks, "PR", hv::hvRectangularBoundary},
      {0, hv::hvUndefinedBoundary, Layout::ExternalRow, "UU", hv::hvUndefinedBoundary},
  };
  MaskDialogModel model;
  std::vector<int> told;
  // Records the block of each notification. Six choices give seven entries, because undefining the
  // external block in the last row also changes the internal one.
  model.typeChanged = [&](int b) { told.push_back(b); };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    model.cboType[step.block].Choose(step.type);
    EXPECT_EQ(model.Layout(), step.layout);
    EXPECT_EQ(model.PictureKey(), step.key);
    EXPECT_EQ(model.Type(1), step.internal);
  }
  // The last step told the internal block first, then the external one.
  EXPECT_EQ(told, (std::vector<int>{0, 1, 0, 1, 1, 1, 0}));
}

// A different mask receives the fields, so the outlines compared at the end can have come from
// nowhere but the model. The numbers used are exact in single precision, which lets the checks
// compare with plain equality.
TEST(MaskDialogModel, ReadThenWriteGivesBothOutlinesBack) {
  const auto mask = hv::Mask::Create();
  const auto outside = mask->Boundary(hv::hvOutsideBoundary).value();
  ASSERT_TRUE(outside->Type(hv::hvRectangularBoundary).ok());
  ASSERT_TRUE(outside->StartPoint().value()->x(-4).ok() && outside->StartPoint().value()->y(2.5f).ok());
  ASSERT_TRUE(outside->SizeX(20).ok() && outside->SizeY(12).ok() && outside->Orientation(15).ok());
  const auto inside = mask->Boundary(hv::hvInsideBoundary).value();
  ASSERT_TRUE(inside->Type(hv::hvCircularBoundary).ok());
  ASSERT_TRUE(inside->StartPoint().value()->x(6).ok() && inside->StartPoint().value()->y(8).ok());
  ASSERT_TRUE(inside->Radius(1.5f).ok());
  ASSERT_TRUE(mask->Enabled(false).ok());

  MaskDialogModel model;
  model.Read(*mask);
  EXPECT_FALSE(model.chkEnabled.value);
  EXPECT_EQ(model.PictureKey(), "RC");
  // Start and size fields lie in one flat array with two entries per block: 0 and 1 belong to the
  // external outline, 2 and 3 to the internal one. Orientation has one entry per block. For a
  // circle the block's first size entry holds the radius, so index 2 is the inner 1.5.
  EXPECT_EQ(model.txtStart[1].Value(), 2.5);
  EXPECT_EQ(model.txtSize[1].Value(), 12.0);
  EXPECT_EQ(model.txtOrientation[0].Value(), 15.0);
  EXPECT_EQ(model.txtStart[2].Value(), 6.0);
  EXPECT_EQ(model.txtSize[2].Value(), 1.5);

  // An edit between reading and writing: the copy must end up with radius 2, while the mask that
  // was read still holds 1.5.
  model.txtSize[2].Write(2.0);
  const auto copy = hv::Mask::Create();
  model.WriteFields(*copy);
  EXPECT_FALSE(copy->Enabled());
  const auto outsideCopy = copy->Boundary(hv::hvOutsideBoundary).value();
  EXPECT_EQ(outsideCopy->Type(), hv::hvRectangularBoundary);
  EXPECT_EQ(outsideCopy->StartPoint().value()->x(), -4.0f);
  EXPECT_EQ(outsideCopy->SizeX().value(), 20.0f);
  EXPECT_EQ(outsideCopy->Orientation().value(), 15.0f);
  const auto insideCopy = copy->Boundary(hv::hvInsideBoundary).value();
  EXPECT_EQ(insideCopy->Type(), hv::hvCircularBoundary);
  EXPECT_EQ(insideCopy->StartPoint().value()->y(), 8.0f);
  EXPECT_EQ(insideCopy->Radius().value(), 2.0f);
}

// Each block's picks write that block's fields only.
TEST(MaskDialogModel, PicksWriteTheirBlockOnly) {
  // Clicks are queued on this host before a pick is started, and the pick then takes them in order
  // without a real drawing view.
  hvtest::PickHost picks;
  MaskDialogModel model;
  model.cboType[0].Choose(hv::hvRectangularBoundary);
  model.cboType[1].Choose(hv::hvCircularBoundary);
  // The first click is the centre, the second a point on the circle. From (5, 6) to (5, 7.5) the
  // distance is 1.5, the radius expected below.
  picks.script.Click({5, 6, 0});
  picks.script.Click({5, 7.5, 0});
  EXPECT_TRUE(model.PickPlus(1));
  EXPECT_EQ(model.txtStart[2].Value(), 5.0);
  EXPECT_EQ(model.txtStart[3].Value(), 6.0);
  EXPECT_EQ(model.txtSize[2].Value(), 1.5);
  // Nothing was read into this model, so the external fields start empty. They must still have no
  // value after the pick, which is different from holding 0.
  EXPECT_FALSE(model.txtStart[0].Value().has_value());
  EXPECT_FALSE(model.txtSize[0].Value().has_value());
  // Only a polyline outline is taken from the drawing.
  EXPECT_FALSE(model.Select(0));
  // Every view lock taken during the picks has been given back, including on the refused
  // selection.
  EXPECT_EQ(picks.lockDepth, 0);
}

class MaskDialogTest : public ::testing::Test {
 protected:
  MaskDialogTest() { mask = host.project->Masks()->Add().value(); }
  // The ID is the dialog's one link to the mask, and setting it fills the fields. Outlines that a
  // test wants to see in the dialog must therefore be made before this call.
  std::unique_ptr<FrmMaskProperties> Open() {
    auto dialog = std::make_unique<FrmMaskProperties>();
    dialog->nId->SetValue(mask->ID(), -1, -1);
    return dialog;
  }
  // The cast relies on the engine's numbering of the two boundaries agreeing with the dialog's
  // block index: 0 is outside, 1 is inside.
  std::shared_ptr<hv::Boundary> Outline(int b) { return mask->Boundary(static_cast<hv::hvBoundaryOfMask>(b)).value(); }
  // Returns void because the ASSERT macros need it. A failed one leaves this helper but does not
  // end the test that called it.
  void MakeRectangle(int b, float x, float y, float sizeX, float sizeY) {
    auto outline = Outline(b);
    ASSERT_TRUE(outline->Type(hv::hvRectangularBoundary).ok());
    ASSERT_TRUE(outline->StartPoint().value()->x(x).ok() && outline->StartPoint().value()->y(y).ok());
    ASSERT_TRUE(outline->SizeX(sizeX).ok() && outline->SizeY(sizeY).ok());
  }
  // Sets no centre, so a test that cares about the circle's position has to set the start point
  // itself.
  void MakeCircle(int b, float radius) {
    ASSERT_TRUE(Outline(b)->Type(hv::hvCircularBoundary).ok());
    ASSERT_TRUE(Outline(b)->Radius(radius).ok());
  }
  QString LastStatus() const { return sink.shown.empty() ? QString() : sink.shown.back().first; }

  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::Mask> mask;
};

TEST_F(MaskDialogTest, ANewMaskOpensOnTheExternalTypeRowAndStaysUndefined) {
  auto dialog = Open();
  EXPECT_EQ(dialog->cboType[0]->currentText(), "Undefined");
  // The dialog is not shown here, so isVisible() would be false for every child. isHidden() tells
  // whether this part was hidden on its own account.
  EXPECT_TRUE(dialog->blocks[1].header->isHidden());
  EXPECT_TRUE(dialog->blocks[0].geometry->isHidden());
  EXPECT_EQ(dialog->CurrentLayout(), Layout::ExternalRow);
  EXPECT_EQ(dialog->HelpContextId(), 25000);
  EXPECT_EQ(dialog->PictureKey(), "UU");
  dialog->Apply();
  EXPECT_EQ(Outline(0)->Type(), hv::hvUndefinedBoundary);
  EXPECT_EQ(Outline(1)->Type(), hv::hvUndefinedBoundary);
  // The grids are redrawn after the mask, before the view's refresh.
  const QString draw = QStringLiteral("Draw %1 %2").arg(int(varizove::CadCall::AddMask)).arg(mask->ID());
  // This has to hold before the positions are compared. indexOf gives -1 for a missing entry, and
  // -1 + 1 would match an UpdateGrids standing first in the list.
  ASSERT_TRUE(host.calls.contains(draw));
  EXPECT_EQ(host.calls.indexOf("UpdateGrids"), host.calls.indexOf(draw) + 1);
  EXPECT_EQ(host.calls.back(), "Refresh");
}

TEST_F(MaskDialogTest, TheTypeListsSetTheThreeWindowStates) {
  auto dialog = Open();
  // The window has not been shown, so its size must be fitted to its contents before each
  // measurement. This first height is the one the dialog must return to at the end.
  dialog->adjustSize();
  const int external = dialog->height();
  // The engine's type value is used directly as the row number, so the entries of the type list
  // must keep the order of the enumeration.
  dialog->cboType[0]->setCurrentIndex(hv::hvRectangularBoundary);
  EXPECT_FALSE(dialog->blocks[1].header->isHidden());
  EXPECT_EQ(dialog->cboType[1]->currentText(), "Undefined");
  EXPECT_TRUE(dialog->blocks[1].geometry->isHidden());
  EXPECT_EQ(dialog->CurrentLayout(), Layout::InternalRow);
  EXPECT_EQ(dialog->PictureKey(), "RU");
  dialog->adjustSize();
  const int internalRow = dialog->height();
  const int internalWidth = dialog->width();
  EXPECT_GT(internalRow, external);

  dialog->cboType[1]->setCurrentIndex(hv::hvCircularBoundary);
  EXPECT_EQ(dialog->CurrentLayout(), Layout::BothBlocks);
  EXPECT_EQ(dialog->PictureKey(), "RC");
  EXPECT_EQ(dialog->blocks[1].lblSize0->text(), "Radius :");
  dialog->adjustSize();
  // The inside boundary stands beside the outside one where the screen has room.
  EXPECT_TRUE(dialog->height() > internalRow || dialog->width() > internalWidth);

  // Undefined outside takes the inside with it.
  dialog->Model().txtSize[0].Write(3.0);
  dialog->Model().txtSize[1].Write(3.0);
  dialog->Model().txtSize[2].Write(1.0);
  dialog->cboType[0]->setCurrentIndex(hv::hvUndefinedBoundary);
  EXPECT_EQ(dialog->cboType[1]->currentIndex(), hv::hvUndefinedBoundary);
  EXPECT_TRUE(dialog->blocks[1].header->isHidden());
  EXPECT_EQ(dialog->CurrentLayout(), Layout::ExternalRow);
  EXPECT_EQ(dialog->PictureKey(), "UU");
  dialog->adjustSize();
  EXPECT_EQ(dialog->height(), external);
  // Sizes 3, 3 and 1 were written before the type went back to undefined. Ok must go by the type
  // and leave both outlines undefined in spite of them.
  dialog->Ok();
  EXPECT_EQ(Outline(0)->Type(), hv::hvUndefinedBoundary);
  EXPECT_EQ(Outline(1)->Type(), hv::hvUndefinedBoundary);
}

TEST_F(MaskDialogTest, TheEngineRefusesOutlinesOuterFirst) {
  // Each case opens a new dialog on the same valid rectangle and spoils it through the fields. The
  // cases can share one mask because a refused Ok must leave it untouched.
  struct Case {
    const char* name;
    std::function<void(FrmMaskProperties&)> edit;
    const char* message;
    // The field that takes the focus.
    std::function<QWidget*(FrmMaskProperties&)> field;
  };
  const Case cases[] = {
      {"rectangle of Size Y 0", [](FrmMaskProperties& d) { d.Model().txtSize[1].Write(0.0); },
       "Size Y: The size is not defined", [](FrmMaskProperties& d) { return d.blocks[0].sizeFields[1]; }},
      {"outer Size X 0, inner radius 0",
       [](FrmMaskProperties& d) {
         // Both outlines are wrong in this case: the outer size and the inner radius are 0. The
         // message and the focus must be about the outer one, which shows the order of validation.
         d.Model().txtSize[0].Write(0.0);
         d.cboType[1]->setCurrentIndex(hv::hvCircularBoundary);
         d.Model().txtSize[2].Write(0.0);
       },
       "Size X: The size is not defined", [](FrmMaskProperties& d) { return d.blocks[0].sizeFields[0]; }},
      {"inner radius 0",
       [](FrmMaskProperties& d) {
         // The outer rectangle stays valid at 10 by 8, so validation gets past it and reaches the
         // inner circle.
         d.cboType[1]->setCurrentIndex(hv::hvCircularBoundary);
         d.Model().txtSize[2].Write(0.0);
       },
       "Radius: The radius is not defined", [](FrmMaskProperties& d) { return d.blocks[1].sizeFields[0]; }},
      {"polyline of two entries",
       [](FrmMaskProperties& d) {
         d.cboType[0]->setCurrentIndex(hv::hvPolylineBoundary);
         d.Model().points[0].Replace({{0, 0, 0}, {5, 0, 0}});
       },
       "Points: No points defined",
       [](FrmMaskProperties& d) -> QWidget* { return d.blocks[0].lstPoints->lstPoints; }},
  };
  MakeRectangle(0, 1, 2, 10, 8);
  // A snapshot of the whole mask, so a partial write of any streamed value would show up, not just
  // a changed size.
  const auto before = hvtest::Stream(*mask);
  for (const Case& c : cases) {
    auto dialog = Open();
    dialog->show();
    c.edit(*dialog);
    // The answer is queued first because the message box is raised inside Ok.
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Ok();
    // Said over the dialog, where the user is looking.
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.message) << c.name;
    // focusWidget() gives the child that has the focus or would get it, so the check does not
    // depend on the window being the active one.
    EXPECT_EQ(dialog->focusWidget(), c.field(*dialog)) << c.name;
    EXPECT_EQ(hvtest::Stream(*mask), before) << c.name;
    // 0 is a dialog's starting result as well as QDialog::Rejected, so this says that Ok did not
    // accept.
    EXPECT_EQ(dialog->result(), 0) << c.name;
  }
}

TEST_F(MaskDialogTest, AClosedOutlineRepeatingItsFirstPointIsWritten) {
  auto dialog = Open();
  dialog->cboType[0]->setCurrentIndex(hv::hvPolylineBoundary);
  dialog->Model().points[0].Replace({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}});
  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Outline(0)->Type(), hv::hvPolylineBoundary);
  EXPECT_EQ(Outline(0)->Count().value(), 4);
  // Points are counted from 0, so index 3 is the repeated closing point, which is stored and not
  // dropped.
  EXPECT_EQ(Outline(0)->x(3).value(), 0.0f);
}

TEST_F(MaskDialogTest, PicksFillTheirBlockAndKeepTheRotation) {
  MakeRectangle(0, 1, 2, 10, 8);
  ASSERT_TRUE(Outline(0)->Orientation(15).ok());
  hvtest::PickHost picks;
  auto dialog = Open();
  // The two corners are clicked right to left. The start becomes the smaller coordinate on each
  // axis, 2 and 5, and the sizes the differences, 10 - 2 = 8 and 8 - 5 = 3.
  picks.script.Click({10, 5, 0});
  picks.script.Click({2, 8, 0});
  dialog->PickPlus(0);
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 2.0);
  EXPECT_EQ(dialog->Model().txtStart[1].Value(), 5.0);
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), 8.0);
  EXPECT_EQ(dialog->Model().txtSize[1].Value(), 3.0);
  EXPECT_NEAR(*dialog->Model().txtOrientation[0].Value(), 15.0, 1e-4);

  // An inner circle by its centre and a point on it.
  dialog->cboType[1]->setCurrentIndex(hv::hvCircularBoundary);
  picks.script.Click({5, 6, 0});
  picks.script.Click({5, 7.5, 0});
  dialog->PickPlus(1);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 5.0);
  EXPECT_EQ(dialog->Model().txtSize[2].Value(), 1.5);
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 2.0);  // the other block stays

  // A closed boundary needs three points: a two-point pick changes nothing.
  dialog->cboType[1]->setCurrentIndex(hv::hvPolylineBoundary);
  // Three entries are in place beforehand, so a pick that wrongly stored its two points would
  // change the count to 2.
  dialog->Model().points[1].Replace({{3, 6, 0}, {7, 6, 0}, {5, 7.5, 0}});
  picks.script.Click({1, 1, 0});
  picks.script.Click({2, 2, 0});
  picks.script.RightClick();
  dialog->PickPlus(1);
  EXPECT_EQ(dialog->Model().points[1].Entries().size(), 3);
  EXPECT_EQ(picks.lockDepth, 0);

  // The picks filled fields only; Ok is what carries them to the engine. The third inner point
  // still has y = 7.5 from the list set before the abandoned pick.
  dialog->Ok();
  EXPECT_EQ(Outline(0)->SizeX().value(), 8.0f);
  EXPECT_EQ(Outline(1)->Type(), hv::hvPolylineBoundary);
  EXPECT_EQ(Outline(1)->y(2).value(), 7.5f);
}

// Rectangle and circle share the block's first size field, so the 4 typed as Size X is read as the
// radius once the type changes. Size Y, here 3, loses its row, and the start point carries over.
TEST_F(MaskDialogTest, ARectangleTurnedCircleKeepsItsFirstSizeAsTheRadius) {
  MakeRectangle(0, 1, 2, 4, 3);
  auto dialog = Open();
  dialog->cboType[0]->setCurrentIndex(hv::hvCircularBoundary);
  EXPECT_EQ(dialog->blocks[0].lblSize0->text(), "Radius :");
  EXPECT_TRUE(dialog->blocks[0].secSecondSize->isHidden());
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), 4.0);
  dialog->Ok();
  EXPECT_EQ(Outline(0)->Type(), hv::hvCircularBoundary);
  EXPECT_EQ(Outline(0)->Radius().value(), 4.0f);
  EXPECT_EQ(Outline(0)->StartPoint().value()->x(), 1.0f);
}

TEST_F(MaskDialogTest, HelpNumbersFollowTheOrderOfTheTypeLists) {
  MakeCircle(0, 5);
  MakeRectangle(1, 0, 0, 1, 1);
  auto dialog = Open();
  EXPECT_EQ(dialog->HelpContextId(), 25100);
  EXPECT_EQ(FrmMaskProperties::ControlHelp(dialog->blocks[1].sizeFields[1]), 25102);
  EXPECT_EQ(FrmMaskProperties::ControlHelp(dialog->blocks[0].sizeFields[0]), 25201);
  EXPECT_EQ(FrmMaskProperties::ControlHelp(dialog->blocks[0].cmdPickPlus), 209);
  // The window's number follows the external block: another internal type leaves it at 25100,
  // while the external polyline below moves it to 25300.
  dialog->cboType[1]->setCurrentIndex(hv::hvCircularBoundary);
  EXPECT_EQ(dialog->HelpContextId(), 25100);
  dialog->cboType[0]->setCurrentIndex(hv::hvPolylineBoundary);
  EXPECT_EQ(dialog->HelpContextId(), 25300);
  // A field's number is set anew when its block changes type, so it must be asked for after the
  // change.
  EXPECT_EQ(FrmMaskProperties::ControlHelp(dialog->blocks[0].startFields[0]), 25301);
  EXPECT_EQ(dialog->blocks[0].lblTitleStart->text(), "Points list");
  EXPECT_EQ(dialog->blocks[0].cmdPickPlus->toolTip(), "Pick a polyline");
  EXPECT_EQ(dialog->PictureKey(), "PC");
}

TEST_F(MaskDialogTest, SavesAPictureWithBothBoundaries) {
  MakeRectangle(0, 0, 0, 20, 12);
  MakeCircle(1, 3);
  auto dialog = Open();
  hvtest::SavePicture(*dialog, "mask_rectangle_circle.png");
  dialog->cboType[0]->setCurrentIndex(hv::hvPolylineBoundary);
  // The corners of the same 20 by 12 rectangle, so both pictures show the same outer shape around
  // the circle of radius 3.
  dialog->Model().points[0].Replace({{0, 0, 0}, {20, 0, 0}, {20, 12, 0}, {0, 12, 0}});
  // The polyline type swaps the size fields for the points list, so the window is fitted again
  // before the second picture.
  dialog->adjustSize();
  dialog->show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {dialog->blocks[0].lstPoints->lstPoints};
  hvtest::SavePicture(*dialog, "mask_polyline_circle.png", needs);
}

// Each type of the external boundary opens its help page, which names every
// caption the dialog shows for it; every number of a field opens a page.
TEST_F(MaskDialogTest, EveryTypeHasItsHelpPage) {
  // Neither Ok nor Apply is called, so the mask stays undefined and each round starts from the
  // same state.
  for (const int type : {hv::hvUndefinedBoundary, hv::hvRectangularBoundary, hv::hvCircularBoundary,
                         hv::hvPolylineBoundary}) {
    auto dialog = Open();
    dialog->cboType[0]->setCurrentIndex(type);
    SCOPED_TRACE(type);
    // The number is read after the type has been chosen, since choosing the type is what sets it.
    hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
  }
}

}  // namespace
