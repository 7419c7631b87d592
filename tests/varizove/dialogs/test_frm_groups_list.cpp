// The groups list window offscreen over real engine configurations, with a
// recording host for the status bar, the tree, the property grid and the drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QStringList>

#include "engine/core/stream.h"
#include "groups_list_fixture.h"
#include "support/modal_steps.h"
#include "support/scripted_presenter.h"
#include "engine/photometry/fixture.h"
#include "engine/project/configuration.h"
#include "engine/project/groups_luminaires.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/keyboard.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/picture_check.h"

namespace {

using namespace frmGroupsListRows;
using varizove::frmGroupsList;

using hvtest::StreamOf;

class GroupsListWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  GroupsListWindow() { configuration = *host.project->Configurations()->Add(); }
  std::shared_ptr<hv::GroupLuminaires> Add(hv::hvGroupType type, float flux = 1000, const char* description = "") {
    auto group = *configuration->GroupsLuminaires()->Add(hv::GroupLuminaires::Create());
    EXPECT_TRUE(group->Type(type).ok());
    if (type != hv::hvSingleGroup && type != hv::hvFreeGroup) {
      EXPECT_TRUE(group->CountX(1).ok());
    }
    EXPECT_TRUE(group->Fixture().value()->Matrix(std::u16string(u"1234")).ok());
    EXPECT_TRUE(group->Fixture().value()->Flux(flux).ok());
    EXPECT_TRUE(group->Fixture().value()->Description(QString(description).toStdU16String()).ok());
    return group;
  }
  // Loaded and handed the configuration as "ID_AssistantGroups" does.
  std::unique_ptr<frmGroupsList> Open(std::int32_t id = -1) {
    auto window = std::make_unique<frmGroupsList>();
    window->nId->SetValue(id < 0 ? configuration->ID() : id, -1, -1);
    return window;
  }

  hvtest::GroupsListRecordingHost host;
  std::shared_ptr<hv::Configuration> configuration;
};

TEST_F(GroupsListWindow, OpensOnTheFirstTypePresentWithItsColumns) {
  Add(hv::hvPolarGroup);
  auto window = Open();
  ASSERT_TRUE(window);
  auto& model = window->grdGroups->Model();
  EXPECT_EQ(window->cboType->currentText(), "Circular");
  EXPECT_EQ(window->windowTitle(), "Groups list");
  EXPECT_EQ(model.ColumnCount(), 39);
  EXPECT_EQ(model.RowCount(), 1);
  EXPECT_TRUE(model.ColumnShown(kCountX));
  EXPECT_TRUE(model.ColumnShown(kOffset));
  EXPECT_TRUE(model.ColumnShown(kRotation));
  EXPECT_EQ(model.Group(4).caption, "Radial size");
  EXPECT_EQ(model.Column(kSpacingX).width, 800);
  EXPECT_FALSE(model.ColumnShown(kFilename));

  window->ChooseType(kLinear);
  EXPECT_FALSE(model.ColumnShown(kOffset));
  EXPECT_FALSE(model.ColumnShown(kCountY));
  EXPECT_EQ(model.Column(kSpacingX).width, 800);  // kept once circular groups were shown
  window->ChooseType(kCircular);
  EXPECT_EQ(model.Group(4).caption, "Radial size");
  window->ChooseType(kRectangular);
  EXPECT_EQ(model.Group(4).caption, "Size Y");
}

TEST_F(GroupsListWindow, SingleFirstHidesSizesAndAnEmptyListDisablesTheSelectionButtons) {
  Add(hv::hvPolarGroup);
  Add(hv::hvSingleGroup);
  auto window = Open();
  ASSERT_TRUE(window);
  auto& model = window->grdGroups->Model();
  EXPECT_EQ(window->cboType->currentIndex(), kSingle);
  for (int col : {kCountX, kCountY, kRotation}) EXPECT_FALSE(model.ColumnShown(col)) << col;

  window->ChooseType(kRectangular);
  EXPECT_EQ(model.RowCount(), 0);
  EXPECT_FALSE(window->cmdDuplicate->isEnabled());
  EXPECT_FALSE(window->cmdSymmetry->isEnabled());
  window->cmdSelectAll->click();
  EXPECT_TRUE(model.SelectedRows().empty());

  window->ChooseType(kSingle);
  window->cmdSelectAll->click();
  EXPECT_TRUE(window->cmdDuplicate->isEnabled());
  EXPECT_TRUE(window->cmdSymmetry->isEnabled());
  EXPECT_EQ(host.shown.back(), std::make_pair(QString("Click on the column header to change the value of the selection"),
                                              int(mdlGlobal::kInformation)));
  window->ChooseType(kCircular);
  EXPECT_FALSE(window->cmdDuplicate->isEnabled());
}

TEST_F(GroupsListWindow, StaleIdentifierShowsTheErrorAndOpensNothing) {
  hvtest::ModalSteps steps({[] { ADD_FAILURE() << "shown"; }});
  EXPECT_EQ(varizove::ShowGroupsList(99, nullptr), QDialog::Rejected);
  EXPECT_EQ(steps.Started(), 0u);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown.back().second, int(mdlGlobal::kError));
  EXPECT_FALSE(host.shown.back().first.isEmpty());
}

TEST_F(GroupsListWindow, ApplyWritesTheCopyBackAndOkRefreshesInOrder) {
  Add(hv::hvLinearGroup);
  Add(hv::hvFreeGroup);
  auto window = Open();
  ASSERT_TRUE(window);
  auto& model = window->grdGroups->Model();
  ASSERT_TRUE(model.MoveTo(0, kFlux));
  ASSERT_TRUE(model.SetCell(kFlux, 2500.0).ok());
  window->cmdApply->click();
  EXPECT_EQ(window->result(), QDialog::Rejected);  // not accepted: Apply keeps the window
  EXPECT_EQ(StreamOf(*configuration), StreamOf(*window->EditedConfiguration()));
  EXPECT_FLOAT_EQ(configuration->GroupsLuminaires()->Item(0).value()->Fixture().value()->Flux(), 2500.0f);
  host.calls.clear();

  // A pending invalid row stops Ok; the project keeps the applied value. The
  // refusal names the column and its cell becomes the current one.
  ASSERT_TRUE(model.SetCell(kMF, 0.0).ok());
  ASSERT_TRUE(model.MoveTo(0, kStartX));
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  const std::size_t shownBefore = host.shown.size();
  window->cmdOk->click();
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_EQ(hvtest::RefusalOver(presenter, *window), model.Column(kMF).caption + ": A value for this group is not valid");
  EXPECT_EQ(model.CurrentCol(), kMF);
  EXPECT_EQ(model.CurrentRow(), 0);
  for (std::size_t i = shownBefore; i < host.shown.size(); ++i)
    EXPECT_NE(host.shown[i].second, int(mdlGlobal::kError)) << host.shown[i].first.toStdString();
  ASSERT_TRUE(model.SetCell(kMF, 0.5).ok());
  window->cmdOk->click();
  const QString id = QString::number(configuration->ID());
  EXPECT_EQ(host.calls, (QStringList{"FillGroupsHierarchy " + id, "FillCollectionProperties 2",
                                     "ClearConfiguration " + id, "AddGroup 1 " + id + " 0",
                                     "AddGroup 2 " + id + " 0", "Refresh"}));
  EXPECT_FLOAT_EQ(configuration->GroupsLuminaires()->Item(0).value()->Fixture().value()->MF(), 0.5f);
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(configuration->GroupsLuminaires()->Item(1).value()->Type(), hv::hvFreeGroup);
}

TEST_F(GroupsListWindow, ShownModallyUntilCancelAndLeavingOkOrApplyClearsTheStatusBar) {
  Add(hv::hvLinearGroup);
  bool visibleInLoop = false;
  hvtest::ModalSteps steps({[&] {
    auto* window = qobject_cast<frmGroupsList*>(QApplication::activeModalWidget());
    ASSERT_TRUE(window);
    visibleInLoop = window->isVisible() && window->cboType->currentIndex() == kLinear;
    for (QPushButton* button : {window->cmdOk, window->cmdApply}) {
      host.shown.clear();
      QFocusEvent left(QEvent::FocusOut);
      QCoreApplication::sendEvent(button, &left);
      EXPECT_EQ(host.shown, (std::vector<std::pair<QString, int>>{{QString(), int(mdlGlobal::kClear)}}));
    }
    window->cmdCancel->click();
  }});
  EXPECT_EQ(varizove::ShowGroupsList(configuration->ID(), nullptr), QDialog::Rejected);
  EXPECT_TRUE(visibleInLoop);
  EXPECT_EQ(steps.Started(), 1u);
}

TEST_F(GroupsListWindow, FiveThousandSingleGroupsListAndReachTheLastRow) {
  for (int i = 0; i < 5000; ++i) Add(hv::hvSingleGroup);
  Add(hv::hvLinearGroup);
  auto window = Open();
  auto& model = window->grdGroups->Model();
  EXPECT_EQ(model.RowCount(), 5000);
  ASSERT_TRUE(model.MoveLast());
  EXPECT_EQ(model.CurrentRow(), 4999);
  EXPECT_EQ(model.Cell(kID).toInt(), 5000);
  ASSERT_TRUE(model.MoveTo(2500, kFlux));
  EXPECT_EQ(model.Cell(kID).toInt(), 2501);
}

TEST_F(GroupsListWindow, CancelWritesNothingAndClearsTheStatusBar) {
  Add(hv::hvSingleGroup);
  const auto before = StreamOf(*configuration);
  auto window = Open();
  auto& model = window->grdGroups->Model();
  ASSERT_TRUE(model.MoveTo(0, kFlux));
  ASSERT_TRUE(model.SetCell(kMF, 0.0).ok());
  window->cmdCancel->click();
  EXPECT_EQ(host.shown.back(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  EXPECT_EQ(StreamOf(*configuration), before);
  EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(GroupsListWindow, PendingRowTheCheckRefusesStopsTheActionsButNotCancel) {
  Add(hv::hvSingleGroup);
  auto window = Open();
  auto& model = window->grdGroups->Model();
  window->cmdSelectAll->click();
  ASSERT_TRUE(model.MoveTo(0, kFlux));
  ASSERT_TRUE(model.SetCell(kFlux, 0.0).ok());
  hv::testing::ScriptedPresenter presenter;
  for (int i = 0; i < 3; ++i) presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  window->cmdDuplicate->click();
  model.UserClickGroupHeading(kGroupStart);
  window->cmdApply->click();
  EXPECT_EQ(presenter.Pending(), 0u);
  EXPECT_EQ(window->EditedConfiguration()->GroupsLuminaires()->Count(), 1);
  EXPECT_EQ(hvtest::RefusalOver(presenter, *window), model.Column(kFlux).caption + ": A value for this group is not valid");
  EXPECT_TRUE(model.IsRowChanged());
  EXPECT_TRUE(host.calls.isEmpty());
  window->cmdCancel->click();
  EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(GroupsListWindow, NonNumberInANumberCellIsRefusedByTheGridAndTheRowStays) {
  Add(hv::hvSingleGroup);
  auto window = Open();
  auto& model = window->grdGroups->Model();
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  ASSERT_TRUE(model.MoveTo(0, kFlux));
  EXPECT_FALSE(model.UserCommitCell("many"));
  EXPECT_EQ(presenter.Requests().size(), 1u);
  EXPECT_EQ(model.Cell(kFlux).toDouble(), 1000.0);
  EXPECT_FALSE(model.IsRowChanged());
  // Nothing that is not plainly a number the cell can keep turns into one;
  // each refusal names the column.
  const QString caption = model.Column(kFlux).caption;
  ASSERT_FALSE(caption.isEmpty());
  for (const char* typed : {"nan", "inf", "-inf", "1e308", "1e3", "999999999999", "2,5"}) {
    SCOPED_TRACE(typed);
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_FALSE(model.UserCommitCell(typed));
    EXPECT_TRUE(presenter.Last<hv::widgets::MessageRequest>().text.startsWith(
        caption + QStringLiteral(": \u201C") + QString::fromLatin1(typed) + QStringLiteral("\u201D is not accepted.")));
    EXPECT_EQ(model.Cell(kFlux).toDouble(), 1000.0);
    EXPECT_FALSE(model.IsRowChanged());
  }
}

TEST_F(GroupsListWindow, MinimumSizeAndTheTableGrowsWithTheWindow) {
  Add(hv::hvLinearGroup);
  auto window = Open();
  window->show();
  const QSize minimum = window->minimumSize();
  EXPECT_NEAR(minimum.width(), 7000 / hv::widgets::ScreenTwipsPerPixelX(), 1);
  EXPECT_NEAR(minimum.height(), 3000 / hv::widgets::ScreenTwipsPerPixelY(), 1);
  const QSize table = window->grdGroups->size();
  const int fromRight = window->width() - window->cmdHelp->geometry().right();
  window->resize(window->size() + QSize(200, 100));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->grdGroups->size(), table + QSize(200, 100));
  EXPECT_EQ(window->width() - window->cmdHelp->geometry().right(), fromRight);
  EXPECT_LT(window->cmdDuplicate->x(), window->cmdOk->x());
}

// The grid shows its groups whatever brings it the focus, with and without
// a current cell.
TEST_F(GroupsListWindow, TheGroupsShowWhateverBringsTheFocus) {
  Add(hv::hvLinearGroup, 1000, "Street lantern 70 W");
  Add(hv::hvLinearGroup, 2000, "Street lantern 150 W");
  Add(hv::hvLinearGroup, 3500, "Floodlight");
  auto window = Open();
  window->show();
  hvtest::ExpectRowsShownWhateverTheFocus(*window->grdGroups, "groups_list_focused");
}

TEST_F(GroupsListWindow, SavesAPictureWithARowInEditing) {
  Add(hv::hvLinearGroup, 1000, "Street lantern 70 W");
  Add(hv::hvLinearGroup, 2000, "Street lantern 150 W");
  Add(hv::hvLinearGroup, 3500, "Floodlight");
  auto window = Open();
  auto& model = window->grdGroups->Model();
  ASSERT_TRUE(model.MoveTo(1, kActive));  // the first columns in view
  ASSERT_TRUE(model.SetCell(kFlux, 1800.0).ok());
  window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->txtDescription->text(), "Street lantern 150 W");
  hvtest::SavePicture(*window, "groups_list.png");
}

}  // namespace

namespace {

// In every language, Select all keeps an access key no other control of the
// window has, and Alt with it selects every row of the shown window.
TEST_F(GroupsListWindow, SelectAllHasItsOwnAccessKeyInEveryLanguage) {
  Add(hv::hvSingleGroup);
  Add(hv::hvSingleGroup);
  Add(hv::hvSingleGroup);
  for (const char* language : {"UK", "DE", "HU", "Fr", "IT", "PT", "SP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(language, HV_BIN_DIR).ok());
    auto window = Open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString caption = window->cmdSelectAll->text();
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << caption.toStdString() << " has no access key";
    ASSERT_LT(amp + 1, caption.size());
    const QChar letter = caption[amp + 1].toLower();
    ASSERT_TRUE(letter.isLetter()) << caption.toStdString();
    for (const QAbstractButton* other : window->findChildren<QAbstractButton*>()) {
      if (other == window->cmdSelectAll) continue;
      const QString text = other->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      EXPECT_FALSE(at >= 0 && at + 1 < text.size() && text[at + 1].toLower() == letter)
          << text.toStdString() << " shares the key of " << caption.toStdString();
    }
    EXPECT_EQ(hv::widgets::WithoutMnemonic(caption), mdlGlobal::UIText(1632)) << "the caption's words changed";
    window->grdGroups->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(window->grdGroups->Model().SelectedRows().empty());
    QTest::keyClick(QApplication::focusWidget(), QKeySequence(QString(letter))[0].key(), Qt::AltModifier);
    // The button pressed by its key shows itself down a moment before it acts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->grdGroups->Model().SelectedRows().size() == 3u; }))
        << "Alt+" << QString(letter).toStdString() << " selected " << window->grdGroups->Model().SelectedRows().size();
  }
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

}  // namespace
