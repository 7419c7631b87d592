// The levels text and the levels dialog: the lists accepted and how they are
// rewritten, the lists refused, the buttons' enabled state, Ok, Apply,
// Cancel and Default against a result window, and a picture of the dialog.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "tests/support/recording_sink.h"
#include "varizove/results/frm_levels.h"
#include "varizove/results/levels_text.h"
#include "varizove/results/result_window_fixture.h"
#include "tests/support/picture_check.h"

namespace resultstest {
namespace {

// Follows a list of levels from typed text to the grid and the drawing. The first test feeds texts
// straight to CheckLevels, which gives sorted levels or nothing. The others open the dialog on a
// filled result window, type or set a text, press a button and compare the grid's stored levels
// with what the window shows. Both parts use this list of 17 numbers, one more than is accepted.
QString Seventeen(bool twoClose) {
  QStringList texts;
  for (int i = 1; i <= 17; ++i) texts.append(QString::number(i));
  // Replaces 17 by a number 0.00005 from 16. It is dropped as a near duplicate, which leaves 16
  // levels and a valid list, so the limit applies after the dropping.
  if (twoClose) texts[16] = "16.00005";
  return texts.join(' ');
}

TEST(LevelsText, ValidListsAreSortedAndNearDuplicatesDropped) {
  const QLocale point(QLocale::English, QLocale::UnitedKingdom);
  const QLocale comma(QLocale::German, QLocale::Germany);
  struct Case {
    QString text;
    QLocale locale;
    std::optional<QString> checked;  // none: not valid
  };
  // Spaces and semicolons separate, in any number, but a tab does not. A level 0.0001 from the one
  // kept is dropped, as 1.0001 is beside 1, and one 0.0002 away stays. A group separator makes the
  // list invalid, as in "1,000" with a decimal point.
  const Case cases[] = {
      {"30; 10 20", point, "10 20 30"},
      {"  ;;5 ;  7;  ", point, "5 7"},
      {"5\t7", point, std::nullopt},
      {"5 seven", point, std::nullopt},
      {"", point, std::nullopt},
      {" ; ", point, std::nullopt},
      {"1 1.00005 1.0001", point, "1"},
      {"1 1.0002", point, "1 1.0002"},
      {Seventeen(false), point, std::nullopt},
      {Seventeen(true), point, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
      {"1.234568E+07 5", point, "5 1.234568E+07"},
      {"1E-05 2", point, "1E-05 2"},
      {"0,5 2", comma, "0.5 2"},
      {"1.000", comma, std::nullopt},
      {"1,000", point, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const auto levels = varizove::CheckLevels(c.text, c.locale);
    // Stops the test here on a mismatch, since the expected text is read below only when the list
    // was valid.
    ASSERT_EQ(levels.has_value(), c.checked.has_value());
    if (levels) {
      // LevelsText is not given the case's locale, so "0,5 2" read with a comma is expected back
      // as "0.5 2".
      EXPECT_EQ(varizove::LevelsText(*levels), *c.checked);
    }
  }
  // Read from the right end of the text to its left.
  EXPECT_EQ(varizove::ParseLevels("30; 10 20", point), (std::vector<float>{20, 10, 30}));
}

class LevelsDialog : public ResultWindow {
 protected:
  void SetUp() override {
    ResultWindow::SetUp();
    Precisions(2);
    window.Beep = [] {};
    project = hv::Project::Create();
    Item(project->Configurations()->Add());
    grid = RectangularGrid(*project, hv::hvIlluminance, 3, 3, {});
    SetValues(*grid, hv::hvIlluminance, {3.2f, 10, 20, 15, 25, 35, 30, 40, 47.8f});
    project->ResetRecalculate(false);
    // The view has to be filled before the dialog opens, because the dialog takes its text from
    // the view's levels.
    window.FillView(false, *project, hv::hvIlluminance, 0, 0, -1);
    dialog = std::make_unique<varizove::frmLevels>(window, *project);
    dialog->Open();
    dialog->show();
    QApplication::processEvents();
  }
  // An empty vector means that nothing is stored for the grid.
  std::vector<float> Stored() const {
    return grid->Levels(hv::hvIlluminance, 0, -1).value().ToFloatVector().value_or(std::vector<float>{});
  }
  // Selects the old text first, so the keys replace it, and types through the field as a user
  // would.
  void Type(const QString& text) {
    dialog->txtLevels->setFocus();
    dialog->txtLevels->selectAll();
    QTest::keyClicks(dialog->txtLevels, text);
  }

  hvtest::RecordingSink status;
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::Grid> grid;
  // Declared last, so the dialog is destroyed before the project, and before the window, which
  // belongs to the base class.
  std::unique_ptr<varizove::frmLevels> dialog;
};

TEST_F(LevelsDialog, OpensOnTheViewsLevelsWithItsCaptions) {
  EXPECT_EQ(dialog->windowTitle(), "Levels");
  EXPECT_EQ(dialog->lblLevels->text(), "Levels :");
  EXPECT_EQ(dialog->cmdDefault->text(), "Default");
  EXPECT_EQ(dialog->cmdOk->text(), "Ok");
  EXPECT_EQ(dialog->cmdApply->text(), "Apply");
  EXPECT_EQ(dialog->cmdCancel->text(), "Cancel");
  EXPECT_EQ(dialog->cmdHelp->text(), "Help");
  EXPECT_EQ(dialog->txtLevels->text(), "5 10 15 20 25 30 35 40 45");
  EXPECT_EQ(dialog->Model().DefaultText(), "5 10 15 20 25 30 35 40 45");
  EXPECT_EQ(dialog->Model().Count(), 9);
  hvtest::SavePicture(*dialog, "levels_dialog.png");

  dialog->txtLevels->clear();
  EXPECT_FALSE(dialog->cmdOk->isEnabled());
  EXPECT_FALSE(dialog->cmdApply->isEnabled());
  Type("7");
  EXPECT_TRUE(dialog->cmdOk->isEnabled());
  EXPECT_TRUE(dialog->cmdApply->isEnabled());
}

TEST_F(LevelsDialog, OkRightAfterTypingStoresTheTypedLevels) {
  Type("30; 10 20");
  // Return in the field acts as Ok without the focus leaving it first, so the text just typed has
  // to be taken as it stands.
  QTest::keyClick(dialog->txtLevels, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Stored(), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(window.GetLevels(), "10 20 30");
}

TEST_F(LevelsDialog, AnInvalidListIsShownAndNothingStored) {
  // A tab comes in by pasting.
  dialog->txtLevels->setText("10\t20");
  dialog->cmdOk->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->txtLevels->text(), "10\t20");
  ASSERT_FALSE(status.shown.empty());
  EXPECT_EQ(status.shown.back(), (std::pair<QString, int>{"The list of levels is not valid", 1}));
  EXPECT_TRUE(Stored().empty());
  // Typed while the dialog is still open after the refusal; 17 levels fail through Apply just as
  // the tab failed through Ok.
  Type(Seventeen(false));
  dialog->cmdApply->click();
  EXPECT_EQ(status.shown.back().second, 1);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(LevelsDialog, ApplyRedrawsAndStaysOpenAndCancelKeepsIt) {
  Type("12 24");
  dialog->cmdApply->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Stored(), (std::vector<float>{12, 24}));
  EXPECT_EQ(window.vwIso().Levels()->Count(), 2);
  dialog->cmdCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  // Cancel closes the dialog but does not undo what Apply stored.
  EXPECT_EQ(Stored(), (std::vector<float>{12, 24}));
  EXPECT_EQ(dialog->Model().Count(), 0);
}

TEST_F(LevelsDialog, DefaultThenOkStoresTheDefaultLevels) {
  Type("12 24");
  dialog->cmdDefault->click();
  EXPECT_EQ(dialog->txtLevels->text(), "5 10 15 20 25 30 35 40 45");
  dialog->cmdOk->click();
  // Ok stores the default levels in the grid like typed ones, whereas the view alone draws them
  // without storing.
  EXPECT_EQ(Stored(), (std::vector<float>{5, 10, 15, 20, 25, 30, 35, 40, 45}));
}

TEST_F(LevelsDialog, TheExponentFormOfTheViewIsAccepted) {
  Type("1.234568E+07 5");
  dialog->cmdOk->click();
  // The text has seven significant digits, which a float of this size holds exactly, so 12345680
  // is written back in the same form.
  EXPECT_EQ(Stored(), (std::vector<float>{5, 12345680}));
  EXPECT_EQ(window.GetLevels(), "5 1.234568E+07");
}

}  // namespace
}  // namespace resultstest
