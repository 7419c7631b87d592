// The command bars, on a small layout modelled on the main window's: a menu
// bar opening "ID_File" (with the submenu "ID_Export") and "ID_Tools", the
// toolbar "ID_General", the report bar "ID_Report" with the combo "ID_Zoom" and
// the edit "ID_Pages", the popup "ID_ResultObject", the status bar with
// "ID_Message" and the panes "ID_Hierarchy" and "ID_Properties".
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>

#include "platform/widgets/image_list.h"
#include "platform/widgets/toolbar_control.h"
#include "platform/widgets/widgets_status.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/picture_check.h"

namespace {

using namespace hv::widgets;

const QString kFile = QStringLiteral("ID_File");
const QString kGeneral = QStringLiteral("ID_General");
const QString kReport = QStringLiteral("ID_Report");
const QString kZoom = QStringLiteral("ID_Zoom");
const QString kPages = QStringLiteral("ID_Pages");
const QString kPrint = QStringLiteral("ID_Print");

// Tool names may repeat across bands: "ID_Print" and "ID_NewProject" stand both in the File menu
// and on the toolbar, and the tests of calls by name and by band rest on that. A submenu's fifth
// field names the band it opens. Tests also count on the contents as written, such as the three
// entries of "ID_ResultObject", so a change here can break expectations further down.
ToolbarLayout FixtureLayout() {
  using K = ToolKind;
  return {
      {"ID_Menu", BandKind::MenuBar, DockSide::Top,
       {{"ID_File", K::Submenu, "&File", false, "ID_File"}, {"ID_Tools", K::Submenu, "Tools", false, "ID_Tools"}}},
      {"ID_File", BandKind::DropDown, DockSide::Top,
       {{"ID_NewProject", K::Button, "&New project ..."},
        {"ID_Print", K::Button, "&Print", true},
        {"ID_Export", K::Submenu, "Export", false, "ID_Export"},
        {"ID_Exit", K::Button, "&Exit", true}}},
      {"ID_Export", BandKind::DropDown, DockSide::Top,
       {{"ID_ExportPDF", K::Button, "Export to PDF File ..."}, {"ID_ExportCAD", K::Button, "Export to CAD File ..."}}},
      {"ID_Tools", BandKind::DropDown, DockSide::Top, {{"ID_Options", K::Button, "Options"}}},
      {"ID_General", BandKind::Toolbar, DockSide::Top,
       {{"ID_NewProject", K::Button, "&New project ..."},
        {"ID_Print", K::Button, "&Print"},
        {"ID_UndefinedView", K::Check, "Undefined View", true},
        {"ID_DesignView", K::Check, "Design"}}},
      {"ID_Report", BandKind::Toolbar, DockSide::Top,
       {{"ID_LabelZoom", K::Label, "Zoom :"},
        {"ID_Zoom", K::Combo, "Zoom"},
        {"ID_PreviousPage", K::Button, "Previous page"},
        {"ID_Pages", K::Edit, "Pages"},
        {"ID_NextPage", K::Button, "Next page"}}},
      {"ID_ResultObject", BandKind::Popup, DockSide::Top,
       {{"ID_CopyResult", K::Button, "Copy"},
        {"ID_SelectAllResult", K::Button, "Select all"},
        {"ID_ExportResultExcel", K::Button, "&Export to Excel file ...", true}}},
      {"ID_StatusBar", BandKind::StatusBar, DockSide::Bottom, {{"ID_Message", K::Message, "mess"}}},
      {"ID_Hierarchy", BandKind::Pane, DockSide::Left, {{"FRM_Hierarchy", K::Pane, "Hierarchy"}}},
      {"ID_Properties", BandKind::Pane, DockSide::Left, {{"FRM_Properties", K::Pane, "Properties"}}},
  };
}

// gtest builds a new fixture for each test, so every test starts with its own window and untouched
// bars; no text, selection or disabled tool carries over from one to the next.
class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    // Create reports a status together with the pointer, so the result is checked before it is
    // dereferenced. A fatal failure in SetUp keeps gtest from running the test body, which would
    // otherwise work on a null bars_.
    auto created = ToolbarControl::Create(window_, FixtureLayout());
    ASSERT_TRUE(created.ok());
    bars_ = *created;
    // The lookup goes by object name, so it relies on the control naming the edit field after its
    // tool. The field belongs to the window's widget tree and must not be deleted here.
    pages_ = window_.findChild<QLineEdit*>(kPages);
    ASSERT_NE(pages_, nullptr);
  }

  // Needed by tests that depend on real keyboard focus or on opening popups; the other tests send
  // their events straight to a widget and leave the window hidden.
  void ShowActive() {
    window_.resize(900, 600);
    window_.show();
    window_.activateWindow();
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller would go
    // on with an inactive window and the test be marked as failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // Gives the combo five entries at the indexes 0 to 4. Tests use these numbers directly: 3 is
  // "Page width", 4 the last index and 5 the first one past the list.
  void FillZoom() {
    for (const char* item : {"100 %", "75 %", "50 %", "Page width", "Whole page"})
      ASSERT_TRUE(bars_->ComboAdd(kReport, kZoom, item).ok());
  }

  QMainWindow window_;
  // Both pointers are plain references into what SetUp built around window_; the fixture deletes
  // neither of them.
  ToolbarControl* bars_ = nullptr;
  QLineEdit* pages_ = nullptr;
};

// SetEnabled and SetVisible take a tool name without a band, so one call has to reach the menu
// entry and the toolbar button alike. Both actions are fetched first and checked after each
// change.
TEST_F(Bars, StatesByNameHoldForEveryEntry) {
  QAction* menuEntry = bars_->Action(kFile, kPrint);
  QAction* button = bars_->Action(kGeneral, kPrint);
  ASSERT_TRUE(menuEntry && button);
  EXPECT_EQ(menuEntry->objectName(), kPrint);
  EXPECT_EQ(button->objectName(), kPrint);

  ASSERT_TRUE(bars_->SetEnabled(kPrint, false).ok());
  EXPECT_FALSE(menuEntry->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(*bars_->Enabled(kPrint));
  ASSERT_TRUE(bars_->SetEnabled(kPrint, true).ok());
  EXPECT_TRUE(menuEntry->isEnabled());
  EXPECT_TRUE(button->isEnabled());

  ASSERT_TRUE(bars_->SetVisible(kPrint, false).ok());
  EXPECT_FALSE(menuEntry->isVisible());
  EXPECT_FALSE(button->isVisible());

  // Disabling a combo by name disables its field.
  ASSERT_TRUE(bars_->SetEnabled(kZoom, false).ok());
  // isEnabledTo looks at the field and its parents below the window, so the answer does not depend
  // on the state of the window itself.
  EXPECT_FALSE(window_.findChild<QComboBox*>(kZoom)->isEnabledTo(&window_));
}

// The counterpart of the calls by name: caption and tip are addressed by band and tool, so after
// the File menu's entry is renamed the toolbar's "ID_Print" still reads "&Print" and has an empty
// tip.
TEST_F(Bars, CaptionAndTipActOnOneBandsEntry) {
  ASSERT_TRUE(bars_->SetCaption(kFile, kPrint, "Drucken").ok());
  ASSERT_TRUE(bars_->SetToolTip(kFile, kPrint, "Drucken").ok());
  EXPECT_EQ(bars_->Action(kFile, kPrint)->text(), "Drucken");
  EXPECT_EQ(bars_->Action(kGeneral, kPrint)->text(), "&Print");
  EXPECT_EQ(*bars_->ToolTip(kFile, kPrint), "Drucken");
  EXPECT_EQ(*bars_->ToolTip(kGeneral, kPrint), "");
  // A label shows its caption; a pane its title.
  ASSERT_TRUE(bars_->SetCaption(kReport, "ID_LabelZoom", "Zoom :").ok());
  EXPECT_EQ(window_.findChild<QLabel*>("ID_LabelZoom")->text(), "Zoom :");
  EXPECT_EQ(*bars_->Caption("ID_Hierarchy", "FRM_Hierarchy"), "Hierarchy");
}

TEST_F(Bars, TagKeepsAValueOfAnyType) {
  // Reading a tag that was never set succeeds and gives an invalid QVariant; it is not an error,
  // so callers tell "no tag" by isValid.
  EXPECT_FALSE(bars_->Tag(kPrint)->isValid());
  ASSERT_TRUE(bars_->SetTag(kPrint, QVariant(true)).ok());
  const QVariant tag = *bars_->Tag(kPrint);
  // The type is checked besides the value, because a bool stored as a number or a text would still
  // pass toBool.
  EXPECT_EQ(tag.typeId(), QMetaType::Bool);
  EXPECT_TRUE(tag.toBool());
  // One tag per name: the same for the menu entry and the button.
  EXPECT_EQ(bars_->ToolNames().count(kPrint), 1);
}

TEST_F(Bars, ComboAddingSelectsNothingAndRaisesNothing) {
  // The spy is connected before the combo is filled, so a change reported by any of the five
  // additions would be counted.
  QSignalSpy changes(bars_, &ToolbarControl::comboChanged);
  FillZoom();
  // A plain QComboBox selects the first entry added to an empty list by itself; the control has to
  // keep the index at -1 until the program or the user chooses.
  EXPECT_EQ(*bars_->ComboIndex(kReport, kZoom), -1);
  EXPECT_EQ(*bars_->ComboCount(kReport, kZoom), 5);
  EXPECT_EQ(*bars_->ComboItem(kReport, kZoom, 3), "Page width");
  // ComboNewIndex is the place of the entry added last, whatever is selected: 4 after five
  // additions, 5 after the sixth, and -1 once the list is cleared.
  EXPECT_EQ(*bars_->ComboNewIndex(kReport, kZoom), 4);
  EXPECT_EQ(changes.count(), 0);

  // Selecting by program reports the change once; the same entry again, never.
  ASSERT_TRUE(bars_->SetComboIndex(kReport, kZoom, 0).ok());
  // An ASSERT, since the lines below read the first recorded signal, which does not exist when the
  // count is 0.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toString(), kReport);
  EXPECT_EQ(changes.at(0).at(1).toString(), kZoom);
  ASSERT_TRUE(bars_->SetComboIndex(kReport, kZoom, 0).ok());
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(*bars_->Text(kReport, kZoom), "100 %");

  // Adding keeps the selection; clearing empties it without a report.
  ASSERT_TRUE(bars_->ComboAdd(kReport, kZoom, "200 %").ok());
  EXPECT_EQ(*bars_->ComboIndex(kReport, kZoom), 0);
  EXPECT_EQ(*bars_->ComboNewIndex(kReport, kZoom), 5);
  ASSERT_TRUE(bars_->ComboClear(kReport, kZoom).ok());
  EXPECT_EQ(*bars_->ComboIndex(kReport, kZoom), -1);
  EXPECT_EQ(*bars_->ComboNewIndex(kReport, kZoom), -1);
  ASSERT_TRUE(bars_->ComboAdd(kReport, kZoom, "100 %").ok());
  // The list was emptied just before, so this is again the case in which Qt would select the new
  // entry on its own.
  EXPECT_EQ(*bars_->ComboIndex(kReport, kZoom), -1);
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(Bars, ComboItemDataKeeps32BitValues) {
  FillZoom();
  // Both ends of the 32-bit range are here, and -1 and 0 as well, which must come back as ordinary
  // values and not be taken for "no data".
  const qint32 values[] = {INT_MIN, -1, 0, 7, INT_MAX};
  // All five values are written before the first is read back, so a value stored with the wrong
  // entry, or one that overwrites another, shows up.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(bars_->SetComboItemData(kReport, kZoom, i, values[i]).ok());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*bars_->ComboItemData(kReport, kZoom, i), values[i]);
}

TEST_F(Bars, UnknownNamesAndIndexesAreTheCallersErrors) {
  FillZoom();
  struct Case {
    const char* what;
    hv::Status status;
    hv::Code expected;
  };
  // The calls run in order while this array is built; the loop below only compares their codes.
  // With five entries in the combo, 5 is the first index too high. For selecting, -2 is the first
  // too low, as -1 stands for no selection, while item data has no entry at -1 either.
  const Case cases[] = {
      {"unknown tool", bars_->SetEnabled("ID_Nothing", true), kUnknownName},
      {"unknown tool read", bars_->Checked("ID_Nothing").status(), kUnknownName},
      {"unknown band", bars_->SetCaption("ID_Nothing", kPrint, "x"), kUnknownName},
      {"tool not in that band", bars_->SetCaption(kFile, kZoom, "x"), kUnknownName},
      {"unknown band visibility", bars_->SetBandVisible("ID_Nothing", false), kUnknownName},
      {"unknown popup", bars_->PopupBand("ID_Nothing"), kUnknownName},
      {"a toolbar is no popup", bars_->PopupBand(kGeneral), kWrongKind},
      {"index past the list", bars_->SetComboIndex(kReport, kZoom, 5), kBadIndex},
      {"index below none", bars_->SetComboIndex(kReport, kZoom, -2), kBadIndex},
      {"item past the list", bars_->ComboItem(kReport, kZoom, 5).status(), kBadIndex},
      {"item data past the list", bars_->SetComboItemData(kReport, kZoom, -1, 3), kBadIndex},
      {"combo text not in the list", bars_->SetText(kReport, kZoom, "33 %"), kBadIndex},
      {"a combo call on an edit", bars_->ComboAdd(kReport, kPages, "x"), kWrongKind},
      {"a pane call on a button", bars_->SetPaneEnabled(kGeneral, kPrint, true), kWrongKind},
  };
  for (const Case& c : cases) {
    // Adds the case's description to a failure message, since all cases fail on the same line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.status.code(), c.expected);
  }
}

TEST_F(Bars, KeyDownSetToZeroIsDiscarded) {
  ASSERT_TRUE(bars_->SetText(kReport, kPages, "12").ok());
  // With the cursor in front of "12", a Delete that gets through removes the "1", so the text
  // shows whether the key was discarded.
  pages_->setCursorPosition(0);
  std::vector<std::pair<int, int>> seen;
  // The handler takes the key code by reference, and the 0 it writes is what the control reads
  // once the signal returns. That works because the connection is direct: the lambda has run
  // before the key is handled further.
  auto discardDelete = QObject::connect(bars_, &ToolbarControl::keyDown, [&](const QString&, const QString&, int& code, int shift) {
    seen.emplace_back(code, shift);
    if (code == 46) code = 0;
  });
  QTest::keyClick(pages_, Qt::Key_Delete);
  EXPECT_EQ(pages_->text(), "12");
  ASSERT_EQ(seen.size(), 1u);
  // The Delete key arrives as key code 46 with no shift state. In keyPress the same number would
  // be the character ".", so the two signals must not share a table of codes.
  EXPECT_EQ(seen[0], std::make_pair(46, 0));
  // Without the disconnect the handler would discard the second Delete as well, and the text would
  // stay "12" instead of becoming "2".
  QObject::disconnect(discardDelete);
  // Left alone, the key deletes as usual.
  QTest::keyClick(pages_, Qt::Key_Delete);
  EXPECT_EQ(pages_->text(), "2");
}

TEST_F(Bars, KeyPressSetToZeroIsDiscarded) {
  std::vector<int> seen;
  // Unlike keyDown, this signal carries the character typed: "1,2" arrives as 49, 44 and 50.
  // Setting 44 to 0 drops the comma before it reaches the field.
  QObject::connect(bars_, &ToolbarControl::keyPress, [&](const QString& band, const QString& tool, int& ch) {
    EXPECT_EQ(band, kReport);
    EXPECT_EQ(tool, kPages);
    seen.push_back(ch);
    if (ch == 44) ch = 0;
  });
  QSignalSpy texts(bars_, &ToolbarControl::textChanged);
  QTest::keyClicks(pages_, "1,2");
  EXPECT_EQ(pages_->text(), "12");
  EXPECT_EQ(seen, (std::vector<int>{49, 44, 50}));
  // One change each for "1" and "2"; the discarded comma must not be reported as a change of text.
  EXPECT_EQ(texts.count(), 2);
}

TEST_F(Bars, KeypadDecimalTypesTheDecimalSeparator) {
  // The keypad modifier is what tells this key from the ordinary period. This first stroke counts
  // on a default locale whose decimal separator is a point.
  QTest::keyClick(pages_, Qt::Key_Period, Qt::KeypadModifier);
  EXPECT_EQ(pages_->text(), ".");
  // The field was built before the locale changes, so the separator has to be looked up at each
  // stroke. The default locale holds for the whole process, hence the return to English right
  // after the key, before other tests run.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTest::keyClick(pages_, Qt::Key_Period, Qt::KeypadModifier);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(pages_->text(), ".,");
}

TEST_F(Bars, EnterEndsTheInputAlsoWithAnUnchangedText) {
  // The text is set before the spies exist, so the change it causes is not counted and the 0 below
  // speaks for the Enter key alone.
  ASSERT_TRUE(bars_->SetText(kReport, kPages, "3/12").ok());
  QSignalSpy ended(bars_, &ToolbarControl::inputEnded);
  QSignalSpy texts(bars_, &ToolbarControl::textChanged);
  QTest::keyClick(pages_, Qt::Key_Return);
  ASSERT_EQ(ended.count(), 1);
  EXPECT_EQ(ended.at(0).at(1).toString(), kPages);
  EXPECT_EQ(texts.count(), 0);
}

TEST_F(Bars, FocusSelectsTheWholeText) {
  ShowActive();
  // The field is still empty, so selecting the whole text gives start 0 and length 0 and must not
  // fail.
  ASSERT_TRUE(bars_->SetFocus(kReport, kPages).ok());
  EXPECT_TRUE(pages_->hasFocus());
  EXPECT_EQ(*bars_->SelStart(kReport, kPages), 0);
  EXPECT_EQ(*bars_->SelLength(kReport, kPages), 0);

  ASSERT_TRUE(bars_->SetText(kReport, kPages, "12").ok());
  // Puts the cursor behind "12" with nothing selected, so the selection 0 to 2 found below can
  // come only from SetFocus. The field already has the focus at that point, and Qt sends no new
  // focus event then, so the selecting cannot rest on that event alone.
  ASSERT_TRUE(bars_->SetSelection(kReport, kPages, 2, 0).ok());
  ASSERT_TRUE(bars_->SetFocus(kReport, kPages).ok());
  EXPECT_EQ(*bars_->SelStart(kReport, kPages), 0);
  EXPECT_EQ(*bars_->SelLength(kReport, kPages), 2);

  // Focus leaving the field ends its input.
  QSignalSpy ended(bars_, &ToolbarControl::inputEnded);
  ASSERT_TRUE(bars_->SetFocus(kReport, kZoom).ok());
  EXPECT_EQ(ended.count(), 1);
}

TEST_F(Bars, PopupChoiceArrivesAsOneClickBeforeTheCallReturns) {
  hv::testing::ScriptedPresenter presenter;
  // The answer is scripted before the popup is asked for, because PopupBand gets its choice while
  // the call is still running.
  presenter.AnswerPopup(QStringLiteral("ID_CopyResult"));
  ASSERT_TRUE(bars_->SetEnabled("ID_SelectAllResult", false).ok());
  // Turns true only after PopupBand has returned. A click delivered later, through the event queue
  // for example, would not be in the list when it is compared.
  bool returned = false;
  QStringList clicks;
  QObject::connect(bars_, &ToolbarControl::toolClicked, [&](const QString& tool) {
    EXPECT_FALSE(returned);
    clicks << tool;
  });
  ASSERT_TRUE(bars_->PopupBand("ID_ResultObject", QPoint(10, 20)).ok());
  returned = true;
  EXPECT_EQ(clicks, QStringList{"ID_CopyResult"});

  const auto& request = presenter.Last<PopupRequest>();
  EXPECT_EQ(request.band, "ID_ResultObject");
  EXPECT_EQ(request.at, QPoint(10, 20));
  // Guards the access to entries[1]. A disabled entry is still handed to the presenter, marked as
  // not enabled, so the count stays at three.
  ASSERT_EQ(request.entries.size(), 3u);
  EXPECT_EQ(request.entries[1].tool, "ID_SelectAllResult");
  EXPECT_FALSE(request.entries[1].enabled);

  // Closed without a choice: no click. A disabled choice is refused.
  presenter.AnswerPopup(std::nullopt);
  ASSERT_TRUE(bars_->PopupBand("ID_ResultObject").ok());
  presenter.AnswerPopup(QStringLiteral("ID_SelectAllResult"));
  EXPECT_EQ(bars_->PopupBand("ID_ResultObject").code(), kWrongKind);
  // Still the one click of the first popup: neither the popup closed without a choice nor the
  // refused one added another.
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(Bars, OpeningAMenuClicksTheToolThatOpensIt) {
  ShowActive();
  // "ID_Tools" brings its entries up to date as the menu opens.
  QObject::connect(bars_, &ToolbarControl::toolClicked, [&](const QString& tool) {
    // This handler stands for a program that refreshes a menu on demand, so the click must arrive
    // before the menu is shown. The ASSERT inside leaves just the lambda.
    if (tool == "ID_Tools") {
      ASSERT_TRUE(bars_->SetEnabled("ID_Options", false).ok());
    }
  });
  QSignalSpy clicks(bars_, &ToolbarControl::toolClicked);
  QStringList opening;
  // The bool is the cancel flag; it is left alone here, so the band opens.
  QObject::connect(bars_, &ToolbarControl::bandOpening, [&](const QString& band, bool&) { opening << band; });
  auto* tools = qobject_cast<QMenu*>(bars_->BandWidget("ID_Tools"));
  ASSERT_NE(tools, nullptr);
  // popup returns at once, unlike exec, and the menu announces its opening within the call, so the
  // signals can be counted directly afterwards.
  tools->popup(window_.geometry().center());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toString(), "ID_Tools");
  EXPECT_EQ(opening, QStringList{"ID_Tools"});
  EXPECT_FALSE(bars_->Action("ID_Tools", "ID_Options")->isEnabled());
  // An open menu would remain the application's active popup, which another test in this program
  // takes as a failure.
  tools->close();
}

TEST_F(Bars, ACancelledBandStaysClosed) {
  ShowActive();
  // Writing true through the reference is what refuses the opening. The handler ignores the band's
  // name, so it holds for the menu and for the popup below.
  QObject::connect(bars_, &ToolbarControl::bandOpening, [](const QString&, bool& cancel) { cancel = true; });
  QSignalSpy clicks(bars_, &ToolbarControl::toolClicked);
  auto* file = qobject_cast<QMenu*>(bars_->BandWidget(kFile));
  file->popup(window_.geometry().center());
  // Lets a closing that was put off to the event loop take place before visibility is checked.
  QApplication::processEvents();
  EXPECT_FALSE(file->isVisible());
  // A cancelled popup never reaches the presenter (none is scripted here).
  hv::testing::ScriptedPresenter presenter;
  // A cancelled popup is a normal outcome and returns ok, not an error.
  ASSERT_TRUE(bars_->PopupBand("ID_ResultObject").ok());
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(Bars, ACheckToolIsCheckedByTheProgramOnly) {
  QSignalSpy clicks(bars_, &ToolbarControl::toolClicked);
  QAction* design = bars_->Action(kGeneral, "ID_DesignView");
  // Triggering a checkable QAction toggles it by itself. The control must put the state back and
  // still report one click, so that the mark changes only when the program calls SetChecked.
  design->trigger();
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_FALSE(design->isChecked());
  EXPECT_FALSE(*bars_->Checked("ID_DesignView"));
  ASSERT_TRUE(bars_->SetChecked("ID_DesignView", true).ok());
  EXPECT_TRUE(design->isChecked());
}

TEST_F(Bars, PanesHostAWindowWithTheirOwnEnabledState) {
  // Created without a parent. The pane takes the tree into the window's widget tree, which is why
  // its state can be asked relative to window_ below.
  auto* tree = new QTreeWidget;
  ASSERT_TRUE(bars_->SetPaneWindow("ID_Hierarchy", "FRM_Hierarchy", tree).ok());
  EXPECT_EQ(*bars_->PaneWindow("ID_Hierarchy", "FRM_Hierarchy"), tree);
  ASSERT_TRUE(bars_->SetPaneEnabled("ID_Hierarchy", "FRM_Hierarchy", false).ok());
  EXPECT_FALSE(tree->isEnabledTo(&window_));
  // Enabling the tool by name must not undo SetPaneEnabled(false): the two states are kept apart,
  // and the tree becomes usable again only through the pane's own call.
  ASSERT_TRUE(bars_->SetEnabled("FRM_Hierarchy", true).ok());
  EXPECT_FALSE(tree->isEnabledTo(&window_));
  ASSERT_TRUE(bars_->SetPaneEnabled("ID_Hierarchy", "FRM_Hierarchy", true).ok());
  EXPECT_TRUE(tree->isEnabledTo(&window_));

  // Clearing hands the window back.
  ASSERT_TRUE(bars_->SetPaneWindow("ID_Hierarchy", "FRM_Hierarchy", nullptr).ok());
  EXPECT_EQ(tree->parent(), nullptr);
  EXPECT_EQ(*bars_->PaneWindow("ID_Hierarchy", "FRM_Hierarchy"), nullptr);
  // Once handed back, the tree has no parent that would delete it, so whoever cleared the pane
  // owns it.
  delete tree;
}

TEST_F(Bars, TheWindowsOwnBarMenuNeverOpens) {
  ShowActive();
  // A context menu event that a widget does not handle passes on to its parent, so a toolbar or a
  // pane can reach the main window's menu too; all three starting points are tried.
  QWidget* targets[] = {bars_->BandWidget(kGeneral), bars_->BandWidget("ID_Hierarchy"), &window_};
  for (QWidget* target : targets) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << target->objectName().toStdString();
  }

  // The same event on a plain window's toolbar opens Qt's menu of bars.
  QMainWindow plain;
  plain.addToolBar(new QToolBar(QStringLiteral("bar")));
  plain.show();
  QWidget* bar = plain.findChild<QToolBar*>();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(bar, &event);
  QWidget* opened = QApplication::activePopupWidget();
  EXPECT_NE(opened, nullptr);
  // EXPECT does not end the test, so opened may be null here. The menu is closed so that it does
  // not stay the active popup after this test.
  if (opened) opened->close();
}

TEST(BarsLayout, MalformedLayoutsAreRefused) {
  using K = ToolKind;
  struct Case {
    const char* what;
    ToolbarLayout layout;
  };
  // Each layout is meant to break one rule. A tool counts as repeated even when its kind differs,
  // as with "ID_X" as button and check, and a submenu whose fifth field is left out opens nothing.
  const Case cases[] = {
      {"two bands of one name",
       {{"ID_A", BandKind::Popup, DockSide::Top, {}}, {"ID_A", BandKind::Toolbar, DockSide::Top, {}}}},
      {"a tool twice in a band",
       {{"ID_A", BandKind::Popup, DockSide::Top, {{"ID_X", K::Button, "x"}, {"ID_X", K::Check, "x"}}}}},
      {"a button in the status bar", {{"ID_S", BandKind::StatusBar, DockSide::Bottom, {{"ID_X", K::Button, "x"}}}}},
      {"a pane without its tool", {{"ID_P", BandKind::Pane, DockSide::Left, {}}}},
      {"a submenu opening a toolbar",
       {{"ID_A", BandKind::Popup, DockSide::Top, {{"ID_X", K::Submenu, "x", false, "ID_T"}}},
        {"ID_T", BandKind::Toolbar, DockSide::Top, {}}}},
      {"a submenu opening nothing", {{"ID_A", BandKind::Popup, DockSide::Top, {{"ID_X", K::Submenu, "x"}}}}},
      {"one band opened by two names",
       {{"ID_A", BandKind::Popup, DockSide::Top,
         {{"ID_X", K::Submenu, "x", false, "ID_B"}, {"ID_Y", K::Submenu, "y", false, "ID_B"}}},
        {"ID_B", BandKind::DropDown, DockSide::Top, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMainWindow window;
    EXPECT_EQ(ToolbarControl::Create(window, c.layout).status().code(), kWrongKind);
    // A refusal leaves no menus behind in the window, so a caller may go on using it.
    EXPECT_TRUE(window.findChildren<QMenu*>().isEmpty());
  }
  // A dialog takes popups and drop-downs only.
  QDialog dialog;
  const ToolbarLayout bar{{"ID_T", BandKind::Toolbar, DockSide::Top, {}}};
  EXPECT_EQ(ToolbarControl::Create(dialog, bar).status().code(), kWrongKind);
}

TEST(BarsLayout, AHiddenBarOnADialogHoldsAViewMenu) {
  using K = ToolKind;
  QDialog dialog;
  const ToolbarLayout layout{{"ID_View",
                              BandKind::DropDown,
                              DockSide::Top,
                              {{"ID_PolarDiagram", K::Button, "&Polar Diagram..."},
                               {"ID_KCurvesDiagram", K::Button, "&KCurve Diagram..."},
                               {"ID_I708090", K::Button, "I70-80-90 + G Class"},
                               {"ID_Separator", K::Separator},
                               {"ID_Catalogue", K::Button, "&Catalogue"}}}};
  auto created = ToolbarControl::Create(dialog, layout);
  ASSERT_TRUE(created.ok());
  // The first star opens the result, the second follows the pointer in it.
  ToolbarControl& view = **created;
  ASSERT_TRUE(view.SetVisible("ID_I708090", false).ok());
  ASSERT_TRUE(view.SetEnabled("ID_PolarDiagram", false).ok());

  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerPopup(QStringLiteral("ID_Catalogue"));
  QSignalSpy clicks(&view, &ToolbarControl::toolClicked);
  // The band is a DropDown, not a Popup, and no menu bar leads to it, yet PopupBand accepts it.
  ASSERT_TRUE(view.PopupBand("ID_View").ok());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toString(), "ID_Catalogue");
  QStringList offered;
  for (const PopupEntry& e : presenter.Last<PopupRequest>().entries) offered << e.tool;
  // Of the five tools in the layout three are offered, in their order: the hidden "ID_I708090" and
  // the separator are left out, while the disabled "ID_PolarDiagram" stays.
  EXPECT_EQ(offered, (QStringList{"ID_PolarDiagram", "ID_KCurvesDiagram", "ID_Catalogue"}));
}

TEST_F(Bars, PictureOfAWindowBuiltFromALayout) {
  FillZoom();
  ASSERT_TRUE(bars_->SetComboIndex(kReport, kZoom, 0).ok());
  ASSERT_TRUE(bars_->SetText(kReport, kPages, "3/12").ok());
  ASSERT_TRUE(bars_->SetChecked("ID_UndefinedView", true).ok());
  ASSERT_TRUE(bars_->SetEnabled(kPrint, false).ok());

  ImageList messageIcons;
  QPixmap warning(16, 16);
  // A new QPixmap has undefined contents, so it is cleared before the triangle is drawn.
  warning.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to the image list; a pixmap
    // should not be copied while it is still being painted on.
    QPainter p(&warning);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 180, 0));
    p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)}));
  }
  ASSERT_TRUE(messageIcons.Add("Warning", warning).ok());
  ASSERT_TRUE(bars_->SetMessage("ID_StatusBar", "ID_Message", "Calculation in progress ...",
                                *messageIcons.Picture("Warning"))
                  .ok());

  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  auto* project = new QTreeWidgetItem(tree, {"Project"});
  new QTreeWidgetItem(project, {"Grids"});
  new QTreeWidgetItem(project, {"Configurations"});
  project->setExpanded(true);
  ASSERT_TRUE(bars_->SetPaneWindow("ID_Hierarchy", "FRM_Hierarchy", tree).ok());
  ASSERT_TRUE(bars_->SetPaneWindow("ID_Properties", "FRM_Properties", new QLabel("Properties")).ok());
  auto* centre = new QLabel("design view");
  centre->setAlignment(Qt::AlignCenter);
  centre->setStyleSheet("background: #808080; color: white");
  window_.setCentralWidget(centre);
  // Runs after the texts, the message and the pane windows are set and before the window is shown,
  // so the picture has the final arrangement.
  bars_->Relayout();
  ShowActive();

  hvtest::SavePicture(window_, "widgets_command_bars.png");
  QWidget* file = bars_->BandWidget(kFile);
  // The menu is never opened here, so nothing has given it its size; it takes the size it asks for
  // before the picture is made.
  file->resize(file->sizeHint());
  hvtest::SavePicture(*file, "widgets_file_menu.png");
}

}  // namespace

namespace {

// The status bar's message in a window narrower than its text: the quoted
// name gives way, the sentence around it is shown whole, the whole text is
// what the program reads back, and a wider window shows more of the name.
TEST_F(Bars, AMessageTooLongForTheBarCutsItsNameNotItsSentence) {
  ShowActive();
  // The 120 letters make the name far wider than the bar at 700 pixels, while the folder at its
  // start and the file name at its end stay recognisable.
  const QString name =
      "/home/designer/projects/" + QString(120, QLatin1Char('n')) + "/site plan.dxf";
  const QString text =
      "The CAD file \"" + name + "\" was not read: it is a named pipe, not a file";
  ASSERT_TRUE(bars_->SetMessage("ID_StatusBar", "ID_Message", text, {}).ok());
  QApplication::processEvents();
  EXPECT_EQ(*bars_->Text("ID_StatusBar", "ID_Message"), text);
  QLabel* label = nullptr;
  // The label is found by the words in front of the quoted name, since these remain in place
  // however much of the name is cut.
  for (QLabel* l : window_.statusBar()->findChildren<QLabel*>())
    if (l->text().startsWith("The CAD file")) label = l;
  ASSERT_NE(label, nullptr);
  const auto shownAt = [&](int width) {
    // The message is fitted again when the label changes its size, so the layout events have to
    // run before the text is read.
    window_.resize(width, 600);
    QApplication::processEvents();
    return label->text();
  };
  // Narrow: the sentence whole, the name's start and end around "…", and
  // all of it within the label.
  const QString narrow = shownAt(700);
  EXPECT_TRUE(narrow.startsWith("The CAD file \"/home/"))
      << narrow.toStdString();
  EXPECT_TRUE(narrow.endsWith("plan.dxf\" was not read: it is a named pipe, not a file"))
      << narrow.toStdString();
  EXPECT_TRUE(narrow.contains(QChar(0x2026)));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(narrow), label->contentsRect().width());
  hvtest::SavePicture(window_, "widgets_status_bar_long_name.png");
  // Wider: more of the name; wide enough, all of it.
  const QString wider = shownAt(1100);
  EXPECT_GT(wider.size(), narrow.size());
  // The 200 pixels beyond the text's own width leave room for margins and whatever else the bar
  // holds, so the name needs no cut.
  EXPECT_EQ(shownAt(label->fontMetrics().horizontalAdvance(text) + 200), text);
  // The window never grew for the text.
  EXPECT_LT(window_.minimumSizeHint().width(), label->fontMetrics().horizontalAdvance(text));
}

// FitQuotedName against a plain reference: for every width, the longest cut
// of the name (its start, "…", its last third) that fits, found by trying
// every length; a text without quotes, or one that fits, as it is.
TEST(FitQuotedName, KeepsTheMostOfTheNameThatFitsAtEveryWidth) {
  const QFontMetrics metrics(QApplication::font());
  // German quotation marks, where the status bar test uses straight ones, so both kinds have to be
  // recognised as enclosing the name.
  const QString before = "Fehler beim Öffnen des Projekts „", after = "“: die Datei ist beschädigt";
  const QString name = "/srv/Straßen/Bürgersteig-Beleuchtung/Abschnitt 42/Projekt.lpf";
  const QString text = before + name + after;
  // Runs from no room at all to slightly more than the whole text needs, so it covers the shortest
  // cut, the growing cuts and the uncut text.
  for (int width = 0; width <= metrics.horizontalAdvance(text) + 20; width += 3) {
    SCOPED_TRACE(width);
    QString expected;
    if (metrics.horizontalAdvance(text) <= width) {
      expected = text;
    } else {
      // Six characters of the name at the fewest.
      for (qsizetype keep = 6; keep < name.size(); ++keep) {
        // A third of the kept characters, rounded down, comes from the end of the name. With keep
        // at 6 that is 4 and 2, giving "/srv…pf"; with 8 it is 6 and 2, and with 9 it is 6 and 3.
        const QString cut =
            before + name.left(keep - keep / 3) + QChar(0x2026) + name.right(keep / 3) + after;
        // The six-character cut is taken even when it is too wide, so at small widths the result
        // may exceed the width given.
        if (keep == 6 || metrics.horizontalAdvance(cut) <= width) expected = cut;
        // Each step keeps one more character, so once a cut is too wide the longer ones are not
        // tried and the last that fitted stands.
        if (metrics.horizontalAdvance(cut) > width) break;
      }
    }
    EXPECT_EQ(FitQuotedName(text, metrics, width), expected);
  }
  // Five pixels are far too few for this text, yet without a quoted name there is nothing that may
  // be cut.
  EXPECT_EQ(FitQuotedName("no quotes here at all", metrics, 5), "no quotes here at all");
}

}  // namespace
