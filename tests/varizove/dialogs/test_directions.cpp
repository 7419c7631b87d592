// The directions list without widgets, and the directions dialog around it:
// the text handed in and read back, the insert, select and remove rules,
// the two picks, Ok, Cancel and the close box.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "dialog_fixture.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/help_page_check.h"
#include "tests/varizove/dialogs/refused_texts.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/directions_list.h"
#include "varizove/dialogs/frm_directions.h"

namespace {

using varizove::DirectionsList;
using varizove::FrmDirections;

TEST(DirectionsText, HandedInTextComesBackAfterOkOrAsItWasAfterCancel) {
  struct Case {
    const char* handedIn;
    QStringList entries;
    const char* afterOk;
  };
  for (const Case& c : {
           Case{"0; 90; 180; ", {"0", "90", "180"}, "0; 90; 180; "},
           // A last entry without its ";", as typed in the grid dialog, is one too.
           Case{"0; 90", {"0", "90"}, "0; 90; "},
           Case{"90", {"90"}, "90; "},
           Case{"0; 90;  ", {"0", "90"}, "0; 90; "},
           Case{" 15 ;  ; 30;", {"15", "", "30"}, "15; ; 30; "},
           Case{"", {}, ""},
           Case{"abc; 20;", {"abc", "20"}, "abc; 20; "},
       }) {
    FrmDirections ok;
    ok.SetDirections(c.handedIn);
    EXPECT_EQ(ok.List().Entries(), c.entries) << c.handedIn;
    EXPECT_FALSE(ok.List().Selected().has_value());
    EXPECT_FALSE(ok.cmdUpdate->isEnabled());
    ok.Ok();
    EXPECT_EQ(ok.GetDirections(), c.afterOk);

    FrmDirections cancel;
    cancel.SetDirections(c.handedIn);
    cancel.txtDirection.Write(45.0);
    cancel.Add();
    cancel.Cancel();
    EXPECT_EQ(cancel.GetDirections(), c.handedIn);
  }
}

// Entries, the selection (-1 none) and the value of one operation.
struct ListCase {
  const char* name;
  const char* start;
  int selectFirst;  // the selection before the operation (-1 none)
  char operation;   // 'a' Add, 'u' Update, 'r' Remove
  double value;
  QStringList entries;
  int selected;
};

TEST(DirectionsList, AddUpdateAndRemoveFollowTheWalk) {
  for (const ListCase& c : {
           ListCase{"insert in order", "10; 90; ", -1, 'a', 45, {"10", "45", "90"}, 1},
           ListCase{"equal entry selected", "10; 90; ", -1, 'a', 90, {"10", "90"}, 1},
           // An equal entry anywhere in the list, not only before the first greater one.
           ListCase{"equal entry after a greater one selected", "90; 10; ", -1, 'a', 10, {"90", "10"}, 1},
           ListCase{"equal entry written otherwise selected", "90; 22.5; ", -1, 'a', 22.50, {"90", "22.5"}, 1},
           ListCase{"a direction between whole degrees", "10; 90; ", -1, 'a', 33.3333, {"10", "33.3333", "90"}, 1},
           ListCase{"appended", "10; 90; ", -1, 'a', 180, {"10", "90", "180"}, 2},
           ListCase{"words and empties passed over", "abc; ; 30; ", -1, 'a', 20, {"abc", "", "20", "30"}, 2},
           ListCase{"remove the last", "10; 45; 90; ", 2, 'r', 0, {"10", "45"}, 1},
           ListCase{"remove in the middle", "10; 45; 90; ", 1, 'r', 0, {"10", "90"}, 1},
           ListCase{"remove the only one", "10; ", 0, 'r', 0, {}, -1},
           ListCase{"remove without a selection", "10; ", -1, 'r', 0, {"10"}, -1},
           ListCase{"update onto an existing value", "10; 45; 90; ", 1, 'u', 90, {"10", "90"}, 1},
           ListCase{"update moves the entry", "10; 45; 90; ", 0, 'u', 60, {"45", "60", "90"}, 1},
       }) {
    DirectionsList list;
    list.Fill(c.start, false);
    if (c.selectFirst >= 0) list.Select(c.selectFirst);
    if (c.operation == 'a') list.Add(c.value);
    if (c.operation == 'u') list.Update(c.value);
    if (c.operation == 'r') list.Remove();
    EXPECT_EQ(list.Entries(), c.entries) << c.name;
    EXPECT_EQ(list.Selected().value_or(-1), c.selected) << c.name;
    EXPECT_EQ(list.CanEdit(), c.selected >= 0) << c.name;
  }
}

// Entries are judged as the directions they give: both ends of the field's
// range are taken, with up to its four decimals, and a list is refused at
// its first entry the engine would not take.
TEST(DirectionsList, RefusalJudgesEachEntryAsTheDirectionItGives) {
  struct Case {
    QStringList entries;
    const char* starts;  // empty: taken
  };
  const Case cases[] = {
      {{}, ""},
      {{"0", "359"}, ""},
      {{"0", "360"}, "\u201C360\u201D is outside 0 to 359.9999."},
      {{"-0.4", "359"}, "\u201C-0.4\u201D is outside 0 to 359.9999."},
      {{"0.5", "1"}, ""},
      {{"0.5", "0.50"}, "\u201C0.50\u201D gives the angle 0.5 a second time."},
      {{"359.9999"}, ""},
      {{"359.99995"}, "\u201C359.99995\u201D is outside 0 to 359.9999."},
      {{"359.99985"}, "\u201C359.99985\u201D has more than 4 decimals."},
      {{"1", "2.0"}, ""},
      {{"1", "1.0"}, "\u201C1.0\u201D gives the angle 1 a second time."},
      {{"-0.6"}, "\u201C-0.6\u201D is outside 0 to 359.9999."},
      {{"359.5"}, ""},
      {{"abc", "-1"}, "\u201Cabc\u201D is not an angle."},
      {{"nan"}, "\u201Cnan\u201D is not an angle."},
      {{"10", ""}, "An entry before a \u201C;\u201D is empty."},
  };
  for (const Case& c : cases) {
    const QString why = DirectionsList::Refusal(c.entries);
    SCOPED_TRACE(c.entries.join(QStringLiteral("; ")).toStdString() + " -> " + why.toStdString());
    if (QString(c.starts).isEmpty())
      EXPECT_TRUE(why.isEmpty());
    else
      EXPECT_TRUE(why.startsWith(QString(c.starts)));
  }
}

TEST(DirectionsList, FillSelectsTheFirstOnlyWhenAskedAndPicksReplaceUnselected) {
  DirectionsList list;
  list.Fill("30; 60; ", true);
  EXPECT_EQ(list.Selected(), 0);
  list.Replace({270, 0, 270});
  EXPECT_EQ(list.Entries(), QStringList({"270", "0", "270"}));
  EXPECT_FALSE(list.CanEdit());
  EXPECT_EQ(list.Text(), "270; 0; 270; ");
}

class DirectionsDialogTest : public ::testing::Test {
 protected:
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  hvtest::PickHost picks;
};

TEST_F(DirectionsDialogTest, SelectingAnEntryFillsTheValueAndEnablesUpdateAndRemove) {
  FrmDirections dialog;
  dialog.SetDirections("10; 45; 90; ");
  EXPECT_EQ(dialog.windowTitle(), "Directions");
  EXPECT_EQ(dialog.txtDirection.Value(), 0.0);
  dialog.lstDirections->setCurrentRow(1);
  EXPECT_EQ(dialog.List().Selected(), 1);
  EXPECT_EQ(dialog.txtDirection.Value(), 45.0);
  EXPECT_TRUE(dialog.cmdUpdate->isEnabled());
  EXPECT_TRUE(dialog.cmdRemove->isEnabled());
  dialog.show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {dialog.lstDirections};
  hvtest::SavePicture(dialog, "directions.png", needs);
  dialog.cmdRemove->click();
  EXPECT_EQ(dialog.List().Entries(), QStringList({"10", "90"}));
  EXPECT_EQ(dialog.lstDirections->currentRow(), 1);
}

TEST_F(DirectionsDialogTest, PickOneAddsItsAnglePickSeveralReplacesTheList) {
  FrmDirections dialog;
  dialog.x = 10;
  dialog.y = 20;
  dialog.SetDirections("0; 10; 200; ");
  picks.script.Click({10, 30, 0});  // 90 degrees from the base point
  dialog.PickDirection();
  EXPECT_EQ(dialog.List().Entries(), QStringList({"0", "10", "90", "200"}));
  EXPECT_EQ(dialog.List().Selected(), 2);

  dialog.List().Fill("300; ", false);  // five entries
  picks.script.RightClick();
  dialog.PickDirections();
  EXPECT_EQ(dialog.List().Entries().size(), 5);

  picks.script.Click({20, 20, 0});  // 0
  picks.script.Click({10, 10, 0});  // 270
  picks.script.Click({0, 20, 0});   // 180
  picks.script.RightClick();
  dialog.PickDirections();
  EXPECT_EQ(dialog.List().Entries(), QStringList({"0", "270", "180"}));
  EXPECT_FALSE(dialog.cmdRemove->isEnabled());
  EXPECT_EQ(picks.lockDepth, 0);
  dialog.Ok();
  EXPECT_EQ(dialog.GetDirections(), "0; 270; 180; ");
}

// A pick just short of east (359.7 degrees) gives the whole degree 0: it
// selects the 0 the list holds, or goes in as "0", and Ok takes the list.
TEST_F(DirectionsDialogTest, APickJustShortOfAFullTurnGivesZero) {
  const struct {
    const char* handedIn;
    QStringList entries;
    int selected;
    const char* taken;
  } cases[] = {
      {"0; 10; 200; ", {"0", "10", "200"}, 0, "0; 10; 200; "},
      {"10; 200; ", {"0", "10", "200"}, 0, "0; 10; 200; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handedIn);
    FrmDirections dialog;
    dialog.x = 10;
    dialog.y = 20;
    dialog.SetDirections(QString::fromLatin1(c.handedIn));
    picks.script.Click({19.999862922474268, 19.947640361685806, 0});  // 359.7 degrees from the base point
    dialog.PickDirection();
    EXPECT_EQ(dialog.List().Entries(), c.entries);
    EXPECT_EQ(dialog.List().Selected(), c.selected);
    dialog.Ok();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetDirections(), QString::fromLatin1(c.taken));
  }
}

TEST_F(DirectionsDialogTest, EditDirectionsAnswersOkCancelAndTheCloseBox) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmDirections", {[](QDialog& d) {
               auto& dialog = static_cast<FrmDirections&>(d);
               dialog.txtDirection.Write(45.0);
               dialog.Add();
               dialog.cmdOk->click();
             }});
  run.Answer("frmDirections", {[](QDialog& d) {
               auto& dialog = static_cast<FrmDirections&>(d);
               dialog.List().Remove();
               dialog.show();
               dialog.close();
             }});
  run.Answer("frmDirections", {[](QDialog& d) { static_cast<FrmDirections&>(d).reject(); }});
  EXPECT_EQ(varizove::EditDirections(0, 0, 0, "0; 90"), "0; 45; 90; ");
  EXPECT_EQ(varizove::EditDirections(0, 0, 0, "0; 90"), "0; 90");
  EXPECT_EQ(varizove::EditDirections(0, 0, 0, "7; x"), "7; x");
}

// Opened as the program opens it, the list shows its directions whatever
// brings it the focus, with and without a current direction.
TEST_F(DirectionsDialogTest, TheDirectionsShowWhateverBringsTheFocus) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmDirections", {hvtest::ShowsRowsThenCancel(
                                  [](QDialog& d) { return static_cast<FrmDirections&>(d).lstDirections; },
                                  "directions_focused_list")});
  (void)varizove::EditDirections(0, 0, 0, "0; 45; 90; 135; 180");
}

// Add and Update take only a number the field takes: every other text is
// refused by the field's name and range, stays as typed, and the list keeps
// its entries (never the number the field held before).
TEST_F(DirectionsDialogTest, AddAndUpdateRefuseATextTheFieldCannotTake) {
  FrmDirections dialog;
  dialog.SetDirections("10; 45; ");
  dialog.show();
  const QString range = QStringLiteral(" Type a number from 0 to 359.9999 with at most 4 decimals.");
  for (const bool update : {false, true}) {
    for (const hvtest::RefusedText& c : hvtest::kRefusedTexts) {
      SCOPED_TRACE(std::string(c.typed) + (update ? " Update" : " Add"));
      dialog.lstDirections->setCurrentRow(update ? 1 : -1);
      hvtest::TypeOver(dialog.txtDirectionField, QString::fromLatin1(c.typed));
      presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
      (update ? dialog.cmdUpdate : dialog.cmdAdd)->click();
      EXPECT_EQ(presenter.Pending(), 0u);
      QString told = QStringLiteral("Value: ") + QString::fromUtf8(c.told);
      told.chop(QStringLiteral(" Type ").size());
      if (QString(c.typed).contains(',')) told += range + QStringLiteral(" The decimal separator is \u201C.\u201D.");
      else told += range;
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, told);
      EXPECT_EQ(dialog.txtDirectionField->Text(), QString::fromLatin1(c.typed));
      EXPECT_EQ(dialog.List().Entries(), QStringList({"10", "45"}));
    }
  }
  // A number it takes goes in.
  dialog.lstDirections->setCurrentRow(-1);
  dialog.txtDirectionField->selectAll();
  QTest::keyClicks(dialog.txtDirectionField, "90");
  dialog.cmdAdd->click();
  EXPECT_EQ(dialog.List().Entries(), QStringList({"10", "45", "90"}));
}

// Help opens the directions' page, which names every caption of the dialog;
// every number of a field opens a page.
TEST_F(DirectionsDialogTest, HasItsHelpPage) {
  FrmDirections dialog;
  hvtest::ExpectHelpForWindow(dialog, 17000);
}

}  // namespace
