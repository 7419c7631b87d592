// The object dialog frame over a small dialog that edits a real engine grid's
// general fields: the family table, the write-back and what follows it, the
// colour field, the modal run with the pick step, and the field states.
// Headless: recording stand-ins for the status bar, the tree, the property
// grid and the CAD link; picks answered by a scripted pick source.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/stream.h"
#include "engine/geometry/camera.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "platform/cad/interaction.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "support/modal_steps.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"
#include "dialog_fixture.h"
#include "support/scripted_modal_run.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "platform/widgets/help_window.h"
#include "varizove/services/help.h"
#include "varizove/services/picking.h"

namespace {

using varizove::FamilyOf;
using varizove::ObjectFamily;

// The grid's general fields: description and colour (the frame's), the
// calculation code typed as a number, the spacing along x, and a picked point.
class GridGeneralDialog : public varizove::ObjectDialogOf<hv::Grid> {
 public:
  explicit GridGeneralDialog(QWidget* owner = nullptr) : ObjectDialogOf(ObjectFamily::Grid, owner) {
    txtCalculation = new hv::widgets::TextField(this);
    spaceField = new hv::widgets::DecimalField(this);
    cmdPick = new QPushButton(QStringLiteral("Pick"), this);
    Body()->addWidget(new QLabel(QStringLiteral("Calculation code"), this));
    Body()->addWidget(txtCalculation);
    Body()->addWidget(new QLabel(QStringLiteral("Spacing X"), this));
    Body()->addWidget(spaceField);
    Body()->addWidget(cmdPick);
    varizove::Bind(spaceX, *spaceField);
    connect(cmdPick, &QPushButton::clicked, this, [this] { PickPoint(); });
  }

  void PickPoint() {
    float x = 0, y = 0, z = 0;
    varizove::PickStep(
        *this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
        [&] {
          pointX.Write(x);
          pointY.Write(y);
        });
  }

  hv::widgets::TextField* txtCalculation;
  hv::widgets::DecimalField* spaceField;
  QPushButton* cmdPick;
  varizove::NumberFieldState spaceX;
  varizove::NumberFieldState pointX, pointY;

 protected:
  void ReadFields(const hv::Grid& grid) override {
    txtCalculation->SetText(QString::number(grid.Calculation_()));
    if (auto space = grid.SpaceX()) spaceX.Write(double(*space));
  }
  void WriteFields(hv::Grid& copy) override {
    const double code = varizove::NumberFromText(txtCalculation->Text());
    mdlGlobal::ThrowIfFailed(copy.ResetCalculation());
    if (code != 0) mdlGlobal::ThrowIfFailed(copy.Calculation(static_cast<std::int32_t>(code), true));
    mdlGlobal::ThrowIfFailed(copy.SpaceX(static_cast<float>(spaceX.ValueOrZero())));
  }
};

using hvtest::RecordingHost;
using hvtest::PickHost;
using hvtest::SavePicture;
using hvtest::Stream;
using hvtest::Type;

class ObjectDialogTest : public ::testing::Test {
 protected:
  ObjectDialogTest() {
    for (int i = 0; i < 3; ++i) grids.push_back(*host.project->Grids()->Add());
    grid = grids[2];
    EXPECT_EQ(grid->ID(), 3);
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    for (auto status : {grid->CountX(2), grid->CountY(2), grid->SpaceX(1), grid->SpaceY(1)}) EXPECT_TRUE(status.ok());
  }

  std::unique_ptr<GridGeneralDialog> Open(std::int32_t id = 3) {
    auto dialog = std::make_unique<GridGeneralDialog>();
    dialog->nId->SetValue(id, -1, -1);
    return dialog;
  }
  const std::pair<QString, int>& LastStatus() const { return sink.shown.back(); }

  RecordingHost host;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::vector<std::shared_ptr<hv::Grid>> grids;
  std::shared_ptr<hv::Grid> grid;
};

TEST(ObjectFamilyTable, RowsCarryTextsHelpSheetsAndCadCalls) {
  const auto& grid = FamilyOf(ObjectFamily::Grid);
  EXPECT_EQ(grid.caption, 551);
  EXPECT_EQ(grid.help, 18000);
  EXPECT_EQ(grid.labelText, 585);
  EXPECT_EQ(grid.sheet, varizove::PropertySheet::Grid);
  EXPECT_EQ(grid.cad, varizove::CadCall::AddGrid);
  EXPECT_FALSE(grid.cancelClearsStatus);

  const auto& group = FamilyOf(ObjectFamily::Group);
  EXPECT_EQ(group.caption, 601);
  EXPECT_EQ(group.help, 19000);
  EXPECT_EQ(group.labelText, 639);
  EXPECT_TRUE(group.labelBySecond);
  EXPECT_EQ(group.cad, varizove::CadCall::AddGroup);
  EXPECT_FALSE(group.cancelRunsEvents);

  const auto& mask = FamilyOf(ObjectFamily::Mask);
  EXPECT_EQ(mask.cad, varizove::CadCall::AddMask);
  EXPECT_TRUE(mask.redrawsGrids);

  const auto& camera = FamilyOf(ObjectFamily::Camera);
  EXPECT_EQ(camera.help, 11000);
  EXPECT_EQ(camera.labelText, 1666);
  EXPECT_FALSE(camera.writeBackClearsStatus);

  const auto& array = FamilyOf(ObjectFamily::ObserverArray);
  EXPECT_EQ(array.help, 30000);
  EXPECT_EQ(array.labelText, 0);
  EXPECT_EQ(array.sheet, varizove::PropertySheet::None);
  EXPECT_FALSE(array.hasApply);
  EXPECT_FALSE(array.workingCopy);
  EXPECT_FALSE(array.cancelClearsStatus);
}

TEST_F(ObjectDialogTest, OkWritesBackThenFillsRenamesDrawsAndRefreshes) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Grid properties");
  EXPECT_EQ(dialog->txtCalculation->Text(), "1");
  SavePicture(*dialog, "object_dialog_frame.png");

  dialog->Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(host.calls, QStringList({"Fill 1 3 mode 2", "Rename Grid (3)", "Draw 0 3", "Refresh"}));
  EXPECT_EQ(LastStatus(), std::make_pair(QString(), int(mdlGlobal::kClear)));

  host.calls.clear();
  dialog = Open();
  dialog->txtDescription->SetText("North");
  dialog->Ok();
  EXPECT_EQ(host.calls.at(1), "Rename North (3)");
  EXPECT_EQ(varizove::FromText(grid->Description()), "North");
}

TEST_F(ObjectDialogTest, RefusedWriteBackShowsTheErrorKeepsTheDialogAndTheObject) {
  const auto before = Stream(*grid);
  auto dialog = Open();
  bool finished = false;
  QObject::connect(dialog.get(), &QDialog::finished, [&] { finished = true; });

  // Validation refuses a grid without a calculation code.
  // Every refusal is said over the dialog, where the user is looking, as an
  // error with the dialog's title; the status bar behind it is left alone.
  const std::size_t shownBefore = sink.shown.size();
  const auto told = [&] {
    const auto& box = presenter.Last<hv::widgets::MessageRequest>();
    EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Error);
    EXPECT_EQ(box.title, dialog->windowTitle());
    return box.text;
  };
  dialog->txtCalculation->SetText("0");
  dialog->txtDescription->SetText("changed");
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  EXPECT_FALSE(finished);
  EXPECT_EQ(told(), "No calculation code defined");
  EXPECT_EQ(Stream(*grid), before);
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_EQ(sink.shown.size(), shownBefore);

  // A text converted to a number that is none, or empty.
  for (const char* text : {"abc", ""}) {
    dialog->txtCalculation->SetText(text);
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Apply();
    EXPECT_EQ(told(), "Type mismatch") << text;
    EXPECT_EQ(Stream(*grid), before);
  }

  // A value the engine refuses.
  dialog->txtCalculation->SetText("1");
  dialog->spaceX.Write(-5);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Apply();
  EXPECT_FALSE(told().isEmpty());
  EXPECT_EQ(Stream(*grid), before);

  // The object removed under the dialog: a message, the dialog stays open.
  ASSERT_TRUE(host.project->Grids()->RemoveFromID(3).ok());
  dialog->spaceX.Write(2);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  EXPECT_FALSE(finished);
  EXPECT_FALSE(told().isEmpty());
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ObjectDialogTest, ApplyRoundsStartFromTheProjectObjectAndCancelKeepsThem) {
  auto dialog = Open();
  dialog->txtDescription->SetText("first");
  dialog->Apply();
  EXPECT_EQ(varizove::FromText(grid->Description()), "first");
  // A change made to the project's object between two Applies survives the
  // second: the working copy is made afresh from the object.
  ASSERT_TRUE(grid->SpaceY(1.5f).ok());
  dialog->spaceX.Write(2.5);
  dialog->Apply();
  EXPECT_EQ(*grid->SpaceY(), 1.5f);
  EXPECT_EQ(*grid->SpaceX(), 2.5f);
  EXPECT_EQ(varizove::FromText(grid->Description()), "first");
  EXPECT_EQ(host.calls.filter("Rename").size(), 2);

  const auto afterApply = Stream(*grid);
  dialog->txtDescription->SetText("dropped");
  dialog->Cancel();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Stream(*grid), afterApply);
  EXPECT_EQ(host.calls.last(), "Refresh");

  // An object an adding command made, cancelled: it stays as it was added.
  auto added = *host.project->Grids()->Add();
  const auto asAdded = Stream(*added);
  host.calls.clear();
  dialog = Open(added->ID());
  dialog->txtDescription->SetText("never written");
  dialog->Cancel();
  EXPECT_EQ(Stream(*added), asAdded);
  EXPECT_EQ(host.project->Grids()->Count(), 4);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ObjectDialogTest, DescriptionTypingStopsAt50ButALongerOneReadComesBackWhole) {
  const QString sixty(60, QLatin1Char('d'));
  ASSERT_TRUE(grid->Description(varizove::ToText(sixty)).ok());
  auto dialog = Open();
  EXPECT_EQ(dialog->txtDescription->Text(), sixty);
  dialog->Ok();
  EXPECT_EQ(varizove::FromText(grid->Description()), sixty);

  dialog = Open();
  dialog->txtDescription->SetText(QString());
  Type(*dialog->txtDescription, sixty);
  EXPECT_EQ(dialog->txtDescription->Text().size(), 50);
}

TEST_F(ObjectDialogTest, ColourFieldOpensTheChooserOnAltDownAndItsButton) {
  ASSERT_TRUE(grid->Color(0x0000FF).ok());  // palette index 1
  auto dialog = Open();
  auto press = [&](Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Down, modifiers);
    QCoreApplication::sendEvent(dialog->txtColor, &event);
  };
  press(Qt::NoModifier);
  EXPECT_TRUE(presenter.Requests().empty());

  presenter.AnswerPaletteIndex(5);  // blue
  press(Qt::AltModifier);
  ASSERT_EQ(presenter.Requests().size(), 1u);
  EXPECT_EQ(presenter.Last<hv::widgets::PaletteRequest>().index, 1);
  EXPECT_EQ(dialog->txtColor->Colour(), 0xFF0000u);

  presenter.AnswerPaletteIndex(std::nullopt);  // cancelled
  auto* button = dialog->txtColor->findChild<QAction*>();
  ASSERT_NE(button, nullptr);
  button->trigger();
  EXPECT_EQ(presenter.Requests().size(), 2u);
  EXPECT_EQ(dialog->txtColor->Colour(), 0xFF0000u);

  dialog->Ok();
  EXPECT_EQ(grid->Color(), 0xFF0000);
}

TEST_F(ObjectDialogTest, HelpOpensTheFormsCurrentNumberAndF1TheControls) {
  hvtest::TempFolder pages;
  for (const char* page : {"18000.html", "18200.html", "18123.html"}) pages.Write(page, "<html></html>");
  const QString before = mdlGlobal::HelpFile();
  mdlGlobal::SetHelpFile(QString::fromStdString(pages.Path().string()));
  auto dialog = Open();
  dialog->Help();
  ASSERT_NE(mdlGlobal::frmHelp(), nullptr);
  EXPECT_EQ(mdlGlobal::frmHelp()->CurrentPage(), "18000.html");
  dialog->SetHelpContextId(18200);  // a dialog's number follows its object's type
  dialog->Help();
  EXPECT_EQ(mdlGlobal::frmHelp()->CurrentPage(), "18200.html");
  dialog->SetControlHelp(dialog->txtCalculation, 18123);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog->txtCalculation, &f1);
  EXPECT_EQ(mdlGlobal::frmHelp()->CurrentPage(), "18123.html");
  mdlGlobal::SetHelpFile(before);
}

// A dialog of the frame with no fields of its own, for the switches of the
// camera's row.
class CameraFrameDialog : public varizove::ObjectDialogOf<hv::Camera> {
 public:
  CameraFrameDialog() : ObjectDialogOf(ObjectFamily::Camera, nullptr) {}

 protected:
  void ReadFields(const hv::Camera&) override {}
  void WriteFields(hv::Camera&) override {}
};

TEST_F(ObjectDialogTest, CameraWriteBackKeepsTheStatusBarItsCancelClearsIt) {
  auto camera = *host.project->Cameras()->Add();
  CameraFrameDialog dialog;
  dialog.nId->SetValue(camera->ID(), -1, -1);
  EXPECT_EQ(dialog.windowTitle(), "Camera properties");
  const auto shown = sink.shown.size();
  dialog.txtDescription->SetText("Gate");
  dialog.Apply();
  EXPECT_EQ(sink.shown.size(), shown);
  EXPECT_EQ(host.calls, QStringList({QStringLiteral("Fill 6 %1 mode 2").arg(camera->ID()),
                                     QStringLiteral("Rename Gate (%1)").arg(camera->ID()),
                                     QStringLiteral("Draw 5 %1").arg(camera->ID()), "Refresh"}));
  dialog.Cancel();
  EXPECT_EQ(sink.shown.size(), shown + 1);
  EXPECT_EQ(LastStatus().second, int(mdlGlobal::kClear));
}

// The real modal loop, each step run once the dialog shows again.
class ModalLoopTest : public ObjectDialogTest {
 protected:
  // Runs `steps` one after the other from the modal loop, one per showing of
  // the dialog, recording whether the modal show had returned at each.
  int RunModal(GridGeneralDialog& dialog, std::vector<std::function<void()>> steps) {
    returned = false;
    for (auto& step : steps) {
      step = [this, step] {
        EXPECT_FALSE(returned);
        step();
      };
    }
    const std::size_t count = steps.size();
    hvtest::ModalSteps driver(std::move(steps));
    const int result = varizove::ShowModal(dialog);
    returned = true;
    EXPECT_EQ(driver.Started(), count);
    return result;
  }
  PickHost picks;
  bool returned = false;
};

TEST_F(ModalLoopTest, PickStepWritesOnSuccessAndTheDialogStaysModalUntilClosed) {
  auto dialog = Open();
  int lockDuring = -1;
  picks.script.Then([&] { lockDuring = picks.lockDepth; });
  picks.script.Click({12.3456, -4, 0});
  const int result = RunModal(*dialog, {
      [&] { dialog->cmdPick->click(); },
      [&] {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->pointX.Value(), 12.346f);
        EXPECT_EQ(dialog->pointY.Value(), -4.0);
        picks.script.RightClick();
        dialog->cmdPick->click();
      },
      [&] {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->pointX.Value(), 12.346f);
        dialog->cmdOk->click();
      },
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(lockDuring, 1);
  EXPECT_EQ(picks.lockDepth, 0);
  EXPECT_EQ(picks.script.Remaining(), 0u);
}

// A click in the design view during a pick moves the tree's selection (to the
// project's node, as the design window's activation does): Ok relabels the
// node the dialog was opened from all the same, and Apply before and after.
TEST_F(ModalLoopTest, OkAfterAPickThatMovedTheSelectionRelabelsTheNodeOpenedFrom) {
  host.selectedKey = "GRID_3";
  auto dialog = Open();
  picks.script.Then([&] { host.selectedKey = "PRJ"; });
  picks.script.Click({1, 2, 0});
  const int result = RunModal(*dialog, {
      [&] { dialog->cmdPick->click(); },
      [&] {
        dialog->txtDescription->SetText("Kerb");
        dialog->cmdOk->click();
      },
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(host.renamedKeys, QStringList({"GRID_3"}));
  EXPECT_TRUE(host.calls.contains("Rename Kerb (3)"));
}

TEST_F(ModalLoopTest, FailedPickShowsTheDialogAgainWithTheErrorAndCancelAndCloseBoxReturn) {
  auto dialog = Open();
  picks.script.Then([] { throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL), "lost the view"); });
  int result = RunModal(*dialog, {
      [&] { dialog->cmdPick->click(); },
      [&] {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->pointX.Value().has_value());
        EXPECT_EQ(LastStatus(), std::make_pair(QString("lost the view"), int(mdlGlobal::kError)));
        EXPECT_EQ(picks.lockDepth, 0);
        dialog->cmdCancel->click();
      },
  });
  EXPECT_EQ(result, QDialog::Rejected);

  dialog = Open();
  result = RunModal(*dialog, {[&] { dialog->close(); }});
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ObjectDialogTest, ScriptedRunAnswersWithoutAnEventLoopAndFailsOnAnUnexpectedWindow) {
  {
    hvtest::ScriptedModalRun run;
    run.Answer("frmGridProperties", {[](QDialog& d) {
                 auto& dialog = static_cast<GridGeneralDialog&>(d);
                 dialog.txtDescription->SetText("Scripted");
                 dialog.Ok();
               }});
    run.Answer("frmGridProperties", {[](QDialog& d) { static_cast<GridGeneralDialog&>(d).Cancel(); }});
    auto dialog = Open();
    EXPECT_EQ(varizove::ShowModal(*dialog), QDialog::Accepted);
    EXPECT_EQ(varizove::FromText(grid->Description()), "Scripted");
    dialog = Open();
    EXPECT_EQ(varizove::ShowModal(*dialog), QDialog::Rejected);
  }
  EXPECT_NONFATAL_FAILURE(
      {
        hvtest::ScriptedModalRun run;
        auto dialog = Open();
        (void)varizove::ShowModal(*dialog);
      },
      "unexpected modal window frmGridProperties");
}

TEST(FieldStates, ReactOnlyToRealChangesAndEmptyIsNoValue) {
  varizove::NumberFieldState field;
  int reactions = 0;
  field.onChange = [&] { ++reactions; };
  field.Write(2.5);
  field.Write(2.5);
  EXPECT_EQ(reactions, 1);
  field.Empty();
  EXPECT_FALSE(field.Value().has_value());
  EXPECT_EQ(reactions, 2);
  field.Write(0.0);  // 0 differs from the empty state
  EXPECT_EQ(reactions, 3);

  // Bound to a widget: the program's write shows, the user's emptying gives
  // no value.
  hv::widgets::DecimalField widget;
  varizove::Bind(field, widget);
  field.Write(7.25);
  EXPECT_EQ(widget.Text(), QLocale().toString(7.25, 'f', 2));
  ASSERT_TRUE(widget.SetText(QString()).ok());
  EXPECT_FALSE(field.Value().has_value());
  EXPECT_EQ(reactions, 5);
}

TEST(FieldStates, AWholeNumberFieldShowsItsStateAndGivesTheUsersNumber) {
  varizove::NumberFieldState field({0, 100, 0, false});
  hv::widgets::WholeNumberField widget;
  varizove::Bind(field, widget);
  field.Write(12);
  EXPECT_EQ(widget.Value(), 12);
  field.Empty();
  EXPECT_TRUE(widget.IsEmpty());
  ASSERT_TRUE(widget.SetText(QStringLiteral("40")).ok());
  EXPECT_EQ(field.Value(), 40.0);
  // The state's rule says whether the user may empty the field.
  EXPECT_FALSE(widget.Rule().mayBeEmpty);
}

// A single read into a field goes back to the object bit for bit: the
// field's value is the shortest decimal that reads back as the single.
// Reference: the fewest significant digits printf needs for the round trip.
TEST(FieldStates, ASingleReadIsTheShortestDecimalThatReadsBackTheSame) {
  const auto shortest = [](float value) {
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, double(value));
      if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
  };
  struct Known {
    float single;
    double field;
  };
  for (const Known k : {Known{1.1f, 1.1}, Known{2.0f + 1.0f / 3.0f, 2.3333333}, Known{0.1f, 0.1}, Known{33.3f, 33.3},
                        Known{12.345678f, 12.345678}, Known{0.0f, 0.0}, Known{-7.7f, -7.7}}) {
    EXPECT_EQ(varizove::SingleValue(k.single), k.field) << k.single;
  }
  // Every 9973rd single from 1e-6 to 1e7, both signs.
  std::uint32_t from = 0, to = 0;
  const float low = 1e-6f, high = 1e7f;
  std::memcpy(&from, &low, sizeof from);
  std::memcpy(&to, &high, sizeof to);
  for (std::uint32_t bits = from; bits < to; bits += 9973) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    for (const float v : {value, -value}) {
      const double field = varizove::SingleValue(v);
      ASSERT_EQ(static_cast<float>(field), v) << bits;
      ASSERT_EQ(field, shortest(v)) << bits;
    }
  }
}

// A text field written back: the object's own text while the field shows
// it, an absent text staying absent; else the field's text.
TEST(FieldStates, ATextWrittenBackIsTheObjectsOwnUntilEdited) {
  struct Case {
    hv::Text held;
    const char* shown;
    hv::Text written;
  };
  const Case cases[] = {
      {hv::Text(), "", hv::Text()},
      {hv::Text(u""), "", hv::Text(u"")},
      {hv::Text(u"Kerb"), "Kerb", hv::Text(u"Kerb")},
      {hv::Text(), "Kerb", hv::Text(u"Kerb")},
      {hv::Text(u"Kerb"), "", hv::Text(u"")},
      {hv::Text(u"Kerb"), "Kerb line", hv::Text(u"Kerb line")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(varizove::TextAsEdited(c.held, QString::fromUtf8(c.shown)), c.written);
  }
}

// "No points defined" that an object was read with is not the user's while
// the field it is about holds what was read; a refusal moved to another
// field, or of a field the user changed, is.
TEST(FieldStates, APointsRefusalIsTheStoredOneOnlyOnTheFieldAsRead) {
  using varizove::PointValues;
  struct Case {
    const char* what;
    PointValues read, now;  // count X, spacing X, count Y, spacing Y
    std::array<bool, 2> shown;
    bool asRead;
  };
  const Case cases[] = {
      {"count 0 as read", {0, 2, 1, 0}, {0, 2, 1, 0}, {true, false}, true},
      {"spacing changed beside count 0", {0, 2, 1, 0}, {0, 2.5, 1, 0}, {true, false}, true},
      {"count typed to 3", {0, 2, 1, 0}, {3, 2, 1, 0}, {true, false}, false},
      {"count typed beside spacing 0", {0, 0, 1, 0}, {3, 0, 1, 0}, {true, false}, false},
      {"spacing 0 as read", {3, 0, 1, 0}, {3, 0, 1, 0}, {true, false}, true},
      {"spacing typed below the engine's", {3, 2, 1, 0}, {3, 0.00005, 1, 0}, {true, false}, false},
      {"count Y 0 as read", {4, 2, 0, 3}, {4, 2, 0, 3}, {true, true}, true},
      {"count Y 0 of a hidden row", {4, 2, 0, 3}, {4, 2, 0, 3}, {true, false}, false},
      {"count Y 0 after count X typed from 0", {0, 2, 0, 3}, {4, 2, 0, 3}, {true, true}, false},
      {"nothing refused", {4, 2, 3, 3}, {4, 2, 3, 3}, {true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(varizove::PointsRefusalAsRead(c.read, c.now, c.shown), c.asRead);
  }
}

}  // namespace
