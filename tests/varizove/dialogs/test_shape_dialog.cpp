// The shape dialog's model without its window (the sizes' bounds by type, a
// line read and written back, Filled closing a polyline), then the dialog
// over a real engine shape: fields shared across the types,
// captions, minimums and help numbers by type, the engine's refusals, Filled
// closing a polyline, the picks, the tree label and the pen style kept.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialog_fixture.h"
#include "refused_texts.h"
#include "engine/geometry/point3d.h"
#include "engine/project/shape.h"
#include "engine/project/shapes.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "support/recording_sink.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_shape_properties.h"
#include "varizove/dialogs/point_list.h"
#include "varizove/dialogs/shape_dialog_model.h"

namespace {

using varizove::FrmShapeProperties;
using varizove::ShapeDialogModel;

// Each step chooses a type; a type without the second size (the circle) or
// without sizes leaves the bound as the type before set it.
TEST(ShapeDialogModel, SizeBoundsFollowTheTypeChosen) {
  // The minimums are those expected after the step, not those of the type alone, so the rows
  // depend on their order.
  struct Step {
    hv::hvShapeType type;
    double minimum0, minimum1;
  };
  // The second bound shows the carrying over: the line sets it to -1000000, the circle and the
  // polyline leave it there, and the rectangle makes it 0. The last row repeats the line's bounds
  // because the undefined type sets none.
  const Step steps[] = {{hv::hvLinearShape, -1000000, -1000000}, {hv::hvCircularShape, 0, -1000000},
                        {hv::hvPolylineShape, 0, -1000000},      {hv::hvRectangularShape, 0, 0},
                        {hv::hvLinearShape, -1000000, -1000000}, {hv::hvUndefinedShape, -1000000, -1000000}};
  ShapeDialogModel model;
  // Before a type is chosen the bound is 0, while the undefined type ends the table at -1000000:
  // the bound comes from the types chosen so far.
  EXPECT_EQ(model.SizeMinimum(0), 0);
  int told = 0;
  model.typeChanged = [&] { ++told; };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.type);
    model.cboType.Choose(step.type);
    EXPECT_EQ(model.SizeMinimum(0), step.minimum0);
    EXPECT_EQ(model.SizeMinimum(1), step.minimum1);
  }
  // Each of the six steps differs from the one before it, so each tells the listener once.
  // Choosing the same type twice in a row is not covered here.
  EXPECT_EQ(told, 6);
}

TEST(ShapeDialogModel, ALineIsReadAndWrittenBackByItsTwoPoints) {
  const auto shape = hv::Shape::Create();
  ASSERT_TRUE(shape->Type(hv::hvLinearShape).ok());
  ASSERT_TRUE(shape->StartPoint().value()->x(-2.5f).ok());
  ASSERT_TRUE(shape->EndPoint().value()->x(8).ok() && shape->EndPoint().value()->y(-1.1f).ok());
  ShapeDialogModel model;
  model.Read(*shape);
  EXPECT_EQ(model.Type(), hv::hvLinearShape);
  EXPECT_EQ(model.txtStart[0].Value(), -2.5);
  // For a line the size fields hold the end point's own coordinates, not the extent: x reads 8,
  // not the 10.5 between -2.5 and 8.
  EXPECT_EQ(model.txtSize[0].Value(), 8.0);
  // The engine holds the float -1.1f, which widened plainly to double is about -1.10000002. The
  // equality holds only when the model reads it as the double nearest to the decimal -1.1.
  EXPECT_EQ(model.txtSize[1].Value(), -1.1);
  EXPECT_EQ(model.SizeMinimum(1), -1000000);

  model.txtStart[1].Write(4.0);
  model.chkFilled.Set(true);
  // The target is a fresh shape, so its type and both points can come only from the model: the
  // start's y from the edit above, the end from what was read.
  const auto copy = hv::Shape::Create();
  model.WriteFields(*copy);
  EXPECT_EQ(copy->Type(), hv::hvLinearShape);
  EXPECT_TRUE(copy->Filled());
  EXPECT_EQ(copy->StartPoint().value()->y(), 4.0f);
  EXPECT_EQ(copy->EndPoint().value()->y(), -1.1f);
}

// Filled closes a polyline that has the vertices to be closed; another type,
// or too few vertices, leaves Closed alone.
TEST(ShapeDialogModel, FilledClosesOnlyAPolylineThatMayBeClosed) {
  struct Case {
    hv::hvShapeType type;
    int vertices;
    bool closed;
  };
  // The rectangle has as many vertices as the polyline that closes, so its row shows the type
  // deciding; the two polylines show the count deciding.
  for (const Case c : {Case{hv::hvPolylineShape, 3, true}, Case{hv::hvPolylineShape, 2, false},
                       Case{hv::hvRectangularShape, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.vertices);
    ShapeDialogModel model;
    model.cboType.Choose(c.type);
    // Add takes the point standing in the two start fields. The squares give (0;0), (1;1) and
    // (2;4), distinct points that are not on one line.
    for (int i = 0; i < c.vertices; ++i) {
      model.txtStart[0].Write(i);
      model.txtStart[1].Write(i * i);
      model.points.Add();
    }
    // Filled comes last, when the type and the vertices it is judged by are already in place.
    model.chkFilled.Set(true);
    EXPECT_EQ(model.points.Closed(), c.closed);
  }
}

// Runs the dialog against one shape of a real engine project. A test prepares the shape, opens the
// dialog on it by identifier, works the widgets or the model, and then looks at the engine's shape
// directly. Answers to message boxes are queued in the presenter before the Ok that raises them.
// The shape must be prepared before Open, because giving the identifier is what ties the dialog to
// it.
class ShapeDialogTest : public ::testing::Test {
 protected:
  ShapeDialogTest() {
    shape = host.project->Shapes()->Add().value();
    // Two tests look for this style after Ok, so writing the other fields must leave it as it was.
    // The check is an EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(shape->PenStyle(hv::hvDashDotPen).ok());
  }
  // Each call gives a new dialog owned by the caller, on whatever `shape` points to at that
  // moment.
  std::unique_ptr<FrmShapeProperties> Open() {
    auto dialog = std::make_unique<FrmShapeProperties>();
    dialog->nId->SetValue(shape->ID(), -1, -1);
    return dialog;
  }
  // The corner is (1;2), the sizes are 5 by 3 and the turn is 20; the tests below rely on these
  // numbers. A failed ASSERT leaves only this helper, and the calling test goes on.
  void MakeRectangle() {
    ASSERT_TRUE(shape->Type(hv::hvRectangularShape).ok());
    ASSERT_TRUE(shape->StartPoint().value()->x(1).ok() && shape->StartPoint().value()->y(2).ok());
    ASSERT_TRUE(shape->SizeX(5).ok() && shape->SizeY(3).ok() && shape->Orientation(20).ok());
  }
  QString LastStatus() const { return sink.shown.empty() ? QString() : sink.shown.back().first; }

  // Members are destroyed in reverse order, so the shape pointer is released before the host whose
  // project made it.
  hvtest::RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::Shape> shape;
};

TEST_F(ShapeDialogTest, ANewShapeShowsTheGeneralSectionAndPassesAsUndefined) {
  auto dialog = Open();
  // isHidden is asked, not isVisible: the dialog has not been shown, and isVisible is false for
  // all widgets of such a window.
  EXPECT_TRUE(dialog->secGeometry->isHidden());
  EXPECT_EQ(dialog->HelpContextId(), 37000);
  dialog->chkFilled->setChecked(true);
  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(shape->Type(), hv::hvUndefinedShape);
  EXPECT_TRUE(shape->Filled());
  EXPECT_EQ(shape->PenStyle(), hv::hvDashDotPen);
}

TEST_F(ShapeDialogTest, ARectangleTurnedCircleKeepsItsCornerAndFirstSize) {
  MakeRectangle();
  auto dialog = Open();
  // The type's number serves as the combo's index, so the entries must stand in the order of
  // hvShapeType.
  dialog->cboType->setCurrentIndex(hv::hvCircularShape);
  EXPECT_EQ(dialog->lblSize[0]->text(), "Radius :");
  // The first size field is shared by the types: the rectangle's 5 along X becomes a radius of 5,
  // without halving.
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), 5.0);
  EXPECT_TRUE(dialog->secSecondSize->isHidden());
  dialog->Ok();
  EXPECT_EQ(shape->Type(), hv::hvCircularShape);
  EXPECT_EQ(shape->Radius().value(), 5.0f);
  EXPECT_EQ(shape->StartPoint().value()->x(), 1.0f);
  EXPECT_EQ(shape->StartPoint().value()->y(), 2.0f);
  EXPECT_EQ(shape->PenStyle(), hv::hvDashDotPen);
}

TEST_F(ShapeDialogTest, ARectangleThroughPolylineAndBackKeepsEverything) {
  MakeRectangle();
  auto dialog = Open();
  dialog->cboType->setCurrentIndex(hv::hvPolylineShape);
  EXPECT_EQ(dialog->lblTitleStart->text(), "Points list");
  EXPECT_TRUE(dialog->secSize->isHidden());
  // The rectangle's corner does not become a vertex: the list is still empty, so there is nothing
  // to close.
  EXPECT_FALSE(dialog->lstPoints->chkClosed->isEnabled());
  dialog->cboType->setCurrentIndex(hv::hvRectangularShape);
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 1.0);
  EXPECT_EQ(dialog->Model().txtSize[1].Value(), 3.0);
  dialog->Ok();
  EXPECT_EQ(shape->Type(), hv::hvRectangularShape);
  EXPECT_EQ(shape->StartPoint().value()->y(), 2.0f);
  EXPECT_EQ(shape->SizeX().value(), 5.0f);
  EXPECT_EQ(shape->SizeY().value(), 3.0f);
  EXPECT_NEAR(shape->Orientation().value(), 20.0f, 1e-4);
}

TEST_F(ShapeDialogTest, PicksFillTheFieldsOfTheType) {
  MakeRectangle();
  hvtest::PickHost picks;
  auto dialog = Open();
  picks.script.Click({5, 7, 0});
  picks.script.Click({2, 3, 0});
  // The clicks are opposite corners given from the far one: the start takes the smaller
  // coordinates (2;3), the sizes are the differences 5-2=3 and 7-3=4, and the orientation stays
  // 20.
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 2.0);
  EXPECT_EQ(dialog->Model().txtStart[1].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), 3.0);
  EXPECT_EQ(dialog->Model().txtSize[1].Value(), 4.0);
  EXPECT_NEAR(*dialog->Model().txtOrientation.Value(), 20.0, 1e-4);
  // A right click in place of a point gives the pick up, and the angle in the field is kept.
  picks.script.RightClick();
  dialog->PickAngle();
  EXPECT_NEAR(*dialog->Model().txtOrientation.Value(), 20.0, 1e-4);

  // A line by two points.
  dialog->cboType->setCurrentIndex(hv::hvLinearShape);
  picks.script.Click({-1, -2, 0});
  picks.script.Click({-6, 4, 0});
  // A line keeps the order of the clicks and takes the second point as it is: the end is (-6;4),
  // neither sorted nor turned into the difference (-5;6).
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), -1.0);
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), -6.0);
  EXPECT_EQ(dialog->Model().txtSize[1].Value(), 4.0);

  // An open polyline needs two points.
  dialog->cboType->setCurrentIndex(hv::hvPolylineShape);
  picks.script.Click({0, 0, 0});
  picks.script.Click({3, 0, 0});
  // Here the right click ends the list and keeps the two points already picked.
  picks.script.RightClick();
  dialog->PickPlus();
  EXPECT_EQ(dialog->Model().points.Entries(), QStringList({"(0.000;0.000)", "(3.000;0.000)"}));
  // Every pick above, the abandoned one included, must have given back the lock it took.
  EXPECT_EQ(picks.lockDepth, 0);
}

TEST_F(ShapeDialogTest, ANegativeEndKeptIntoARectangleIsRefusedByTheShape) {
  ASSERT_TRUE(shape->Type(hv::hvLinearShape).ok());
  auto dialog = Open();
  EXPECT_EQ(dialog->SizeMinimum(0), -1000000);
  // Written through the model, not typed, so the values reach the shape by Apply without passing
  // the field's key handling.
  dialog->Model().txtSize[0].Write(-3.0);
  dialog->Model().txtSize[1].Write(-4.0);
  dialog->Apply();
  EXPECT_EQ(shape->EndPoint().value()->x(), -3.0f);

  dialog->cboType->setCurrentIndex(hv::hvRectangularShape);
  EXPECT_EQ(dialog->SizeMinimum(0), 0);
  EXPECT_EQ(dialog->SizeMinimum(1), 0);
  EXPECT_EQ(dialog->Model().txtSize[0].Value(), -3.0);  // kept, not clamped
  // Typing cannot go below the new minimum.
  ASSERT_TRUE(dialog->txtSizeField[1]->SetValue(std::nullopt).ok());
  hvtest::Type(*dialog->txtSizeField[1], "-2");
  // Comparing optionals lets an empty field pass too: what matters is that -2 did not get in.
  EXPECT_NE(dialog->txtSizeField[1]->Value(), std::optional<double>(-2.0));
  // The second size is made valid again, so that -3 in the first is the one left to refuse.
  dialog->Model().txtSize[1].Write(1.0);

  // Taken after Apply, when the shape is a line ending at (-3;-4). The refused Ok must not leave
  // even the new type behind.
  const auto before = hvtest::Stream(*shape);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  // 0 is the result a dialog has before it is ended; with Accepted it would be 1.
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().icon, hv::widgets::MessageIcon::Error);
  EXPECT_FALSE(presenter.Last<hv::widgets::MessageRequest>().text.isEmpty());
  EXPECT_EQ(hvtest::Stream(*shape), before);
}

// The engine's refusal is said over the dialog headed by the caption of the
// field it is about, and that field takes the focus.
TEST_F(ShapeDialogTest, TheEngineRefusesShapesWithoutSize) {
  struct Case {
    int type;
    double size0, size1;
    int entries;
    const char* message;
    // A function, not a pointer, because each case opens its own dialog and the widget does not
    // exist yet when the table is made.
    std::function<QWidget*(FrmShapeProperties&)> field;
  };
  // One stream serves all the cases, since each is refused and must leave the same undefined shape
  // to the next.
  const auto before = hvtest::Stream(*shape);
  for (const Case& c :
       {Case{hv::hvRectangularShape, 5, 0, 0, "Size Y: The size is not defined",
             [](FrmShapeProperties& d) -> QWidget* { return d.txtSizeField[1]; }},
        Case{hv::hvRectangularShape, 0, 5, 0, "Size X: The size is not defined",
             [](FrmShapeProperties& d) -> QWidget* { return d.txtSizeField[0]; }},
        Case{hv::hvCircularShape, 0, 0, 0, "Radius: The radius is not defined",
             [](FrmShapeProperties& d) -> QWidget* { return d.txtSizeField[0]; }},
        Case{hv::hvPolylineShape, 0, 0, 1, "Points: No points defined",
             [](FrmShapeProperties& d) -> QWidget* { return d.lstPoints->lstPoints; }}}) {
    auto dialog = Open();
    dialog->show();
    dialog->cboType->setCurrentIndex(c.type);
    dialog->Model().txtSize[0].Write(c.size0);
    dialog->Model().txtSize[1].Write(c.size1);
    // The point the list takes: (0;0), both fields filled.
    for (auto& field : dialog->Model().txtStart) field.Write(0);
    // The polyline's case adds one point, which is still refused as no points.
    for (int i = 0; i < c.entries; ++i) dialog->Model().points.Add();
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Ok();
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.message) << c.type;
    // focusWidget is the dialog's own record of its focused child, so the window need not be the
    // active one.
    EXPECT_EQ(dialog->focusWidget(), c.field(*dialog)) << c.type;
    EXPECT_EQ(dialog->result(), 0) << c.type;
    EXPECT_EQ(hvtest::Stream(*shape), before) << c.type;
  }
}

TEST_F(ShapeDialogTest, FilledClosesAPolylineThatMayBeClosed) {
  for (const int count : {4, 2}) {
    auto dialog = Open();
    dialog->cboType->setCurrentIndex(hv::hvPolylineShape);
    // With y kept at 0 the four points lie on one line and the polyline may still be closed: the
    // number of points decides, not their shape.
    dialog->Model().txtStart[1].Write(0);
    for (int i = 0; i < count; ++i) {
      dialog->Model().txtStart[0].Write(i);
      dialog->Model().points.Add();
    }
    dialog->chkFilled->setChecked(true);
    EXPECT_EQ(dialog->lstPoints->chkClosed->isChecked(), count == 4) << count;
    EXPECT_EQ(dialog->lstPoints->chkClosed->isEnabled(), count == 4) << count;
    // Closed may be unchecked again.
    dialog->lstPoints->chkClosed->setChecked(false);
    // Filled is still checked here, so it closes the polyline when it is set and does not hold it
    // closed afterwards.
    EXPECT_FALSE(dialog->Model().points.Closed()) << count;
  }
}

TEST_F(ShapeDialogTest, HelpNumbersByTypeAndFixed) {
  struct Case {
    int type, form, start0, start1, size0, size1, pickPlus;
  };
  // One dialog serves all the rows because numbers carry over: type 3 keeps 37202 from type 2, and
  // type 0 changes the form's number alone.
  auto dialog = Open();
  // Each row sets its numbers; a 0 keeps what the type before set.
  for (const Case c : {Case{1, 37100, 37003, 37004, 37101, 37102, 203}, Case{2, 37200, 37003, 37004, 37201, 37202, 207},
                       Case{3, 37300, 37003, 37004, 37301, 37202, 209}, Case{4, 37400, 37401, 37402, 37301, 37202, 211},
                       Case{0, 37000, 37401, 37402, 37301, 37202, 211}}) {
    dialog->cboType->setCurrentIndex(c.type);
    EXPECT_EQ(dialog->HelpContextId(), c.form) << c.type;
    EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->txtStartField[0]), c.start0) << c.type;
    EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->txtStartField[1]), c.start1) << c.type;
    EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->txtSizeField[0]), c.size0) << c.type;
    EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->txtSizeField[1]), c.size1) << c.type;
    EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->cmdPickPlus), c.pickPlus) << c.type;
  }
  EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->cboType), 37001);
  EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->lstPoints->chkClosed), 37407);
  EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->cmdSelect), 211);
  EXPECT_EQ(FrmShapeProperties::ControlHelp(dialog->txtDescription), 301);
}

TEST_F(ShapeDialogTest, AnEmptyDescriptionIsLabelledByKindAndIdentifier) {
  // The fixture has already added one shape, so six more give the last one identifier 7, and
  // `shape` now points to it.
  for (int i = 0; i < 6; ++i) shape = host.project->Shapes()->Add().value();
  ASSERT_EQ(shape->ID(), 7);
  auto dialog = Open();
  dialog->Apply();
  // The description was left empty, so the text in brackets shows the identifier standing in for
  // it.
  EXPECT_TRUE(host.calls.contains("Rename Shape (7)"));
  EXPECT_EQ(dialog->txtDescription->MaxLength(), 50);
}

TEST_F(ShapeDialogTest, SavesPicturesOfRectangleAndPolyline) {
  MakeRectangle();
  auto dialog = Open();
  hvtest::SavePicture(*dialog, "shape_rectangle.png");
  dialog->cboType->setCurrentIndex(hv::hvPolylineShape);
  dialog->Model().points.Replace({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
  // The polyline shows other sections than the rectangle did, so the window is fitted again before
  // its picture is taken.
  dialog->adjustSize();
  dialog->show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {dialog->lstPoints->lstPoints};
  hvtest::SavePicture(*dialog, "shape_polyline.png", needs);
}

// Each type opens its help page, which names every caption the dialog shows
// for it; every number of a field opens a page.
TEST_F(ShapeDialogTest, EveryTypeHasItsHelpPage) {
  for (const int type : {hv::hvUndefinedShape, hv::hvLinearShape, hv::hvRectangularShape, hv::hvCircularShape,
                         hv::hvPolylineShape}) {
    // A new dialog for each type, so that no help number is carried over from the type before.
    auto dialog = Open();
    dialog->cboType->setCurrentIndex(type);
    SCOPED_TRACE(type);
    hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
  }
}

// Every text a field of a rectangle cannot take is refused by Ok by its
// caption with the focus in the field; the shape stays as it was.
TEST_F(ShapeDialogTest, OkRefusesEveryTextAFieldOfARectangleCannotTake) {
  MakeRectangle();
  const auto before = hvtest::Stream(*shape);
  auto dialog = Open();
  dialog->show();
  // The check handed over looks at the shape and at the host's calls: a refused Ok must neither
  // change the one nor reach the other.
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(*dialog, *dialog->cmdOk, presenter, [&] {
    EXPECT_EQ(hvtest::Stream(*shape), before);
    EXPECT_TRUE(host.calls.isEmpty());
  });
  // A lower bound on what was tried, so that the test cannot pass because the helper found no
  // fields.
  EXPECT_GE(tried.size(), 4) << tried.join(", ").toStdString();
}

// Each field of a rectangle at each end of what it takes: the shape takes it,
// or the refusal says why.
TEST_F(ShapeDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  MakeRectangle();
  auto dialog = Open();
  // The dialog must be shown before Apply is asked for its visibility below, or the choice would
  // fall on Ok every time.
  dialog->show();
  const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(
      *dialog, dialog->cmdApply->isVisible() ? *dialog->cmdApply : *dialog->cmdOk);
  EXPECT_GE(tried.size(), 4) << tried.join(", ").toStdString();
}

}  // namespace
