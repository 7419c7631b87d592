// The main window's command dispatcher: the frame, the toggle conventions,
// the mode-dependent commands, the CAD view commands, the report pages, the
// toolbar choices and the result-display commands.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/photometric/isodiagram.h"
#include "engine/hvcompute.h"
#include "engine/project/extras.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "main_window_fixture.h"
#include "platform/cad/control.h"
#include "platform/cad/snap.h"
#include "platform/widgets/small_controls.h"
#include "support/qt_print.h"
#include "support/scripted_modal_run.h"
#include "varizove/dialogs/frm_layers.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"

namespace {

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;
using hvtest::MainWindowTest;
using varizove::vedEdiradur;

// A CAD view that writes down its named view commands and pans, with the
// design window's pick mode at the time of the pan.
struct RecordingView final : hv::cad::ViewCommands {
  // The view keeps a reference to the window, because Pan reads the design child at the time of
  // the call. A test creates the view locally after the window is loaded, so the window outlives
  // it.
  explicit RecordingView(vedEdiradur& w) : window(w) {}
  int PendingCommands() const override { return 0; }
  // The zoom arguments are dropped and the kind alone is recorded. A string_view need not end in a
  // null, so its length is passed along with the pointer.
  void Zoom(std::string_view kind, const hv::cad::ZoomArg&, const hv::cad::ZoomArg&) override {
    calls << "Zoom " + QString::fromUtf8(kind.data(), static_cast<int>(kind.size()));
  }
  // The pick mode is read while the pan is running, so a mode that is switched on for the pan and
  // put back afterwards still shows as 1 in the list.
  void Pan() override { calls << QString("Pan pick %1").arg(window.Children().design->PickMode()); }
  // Recorded so that an unexpected cancel adds an entry and breaks the exact comparisons of the
  // call list.
  void CancelCommand() override { calls << "Cancel"; }
  void AfterCancel() override {}
  void Regen() override {}
  void Redraw() override {}
  void WorldToUser(hv::cad::Vec3&) override {}
  void UserToWorld(hv::cad::Vec3&) override {}
  void TemporaryLine(hv::cad::Vec3, hv::cad::Vec3) override {}
  // The bare name is stored without a prefix, which lets a test compare the list directly with the
  // names it expects. Returning true reports each name as handled.
  bool RunViewCommand(std::string_view name) override {
    calls << QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    return true;
  }
  vedEdiradur& window;
  QStringList calls;
};

// Drives the loaded window by tool name and reads the outcome from its state. The window belongs
// to the base fixture; this class adds replaceable dialogs and a scripted drawing chooser, which
// have to be in the options before the window is loaded. The callbacks capture the fixture and
// read its members when called, so a test can change the chooser's answer after loading.
class Dispatcher : public MainWindowTest {
 protected:
  // The base fixture is fully constructed here, so its options and settings are ready for loading.
  // The members declared after w are not yet constructed while this runs, so the callbacks must
  // not be called before the constructor ends.
  Dispatcher() : w(LoadWithRecorders()) {}
  QString Status() const { return w.ToolEditText("ID_StatusBar", "ID_Message"); }
  // Goes straight to the dispatcher with the tool's name; no mouse event or toolbar widget is
  // involved.
  void Click(const char* tool) { w.DispatchTool(QString::fromLatin1(tool)); }
  // The window with the real dialogs, kept here so that a test may replace
  // one, and a drawing chooser that answers chosenDrawing_ (empty: cancelled)
  // and counts the detachments.
  vedEdiradur& LoadWithRecorders() {
    // The dialogs are held by a shared pointer that stays in options_, so a handler that a test
    // replaces after loading is the one the window calls.
    options_.laterDialogs = std::make_shared<varizove::LaterDialogs>();
    options_.lifeCycle.AttachCADFile = [this](vedEdiradur&) { return chosenDrawing_; };
    options_.lifeCycle.DettachCADFile = [this](vedEdiradur&) { ++detached_; };
    return LoadWindow();
  }
  varizove::LaterDialogs& Dialogs() { return *options_.laterDialogs; }
  vedEdiradur& w;
  QString chosenDrawing_;
  int detached_ = 0;
};

// Names without a command must still clear the status text, but leave the tools alone and ask the
// user nothing.
TEST_F(Dispatcher, ANameWithoutACommandOnlyClearsTheStatusMessage) {
  for (const char* tool : {"ID_File", "ID_LabelTemplate", "ID_UndefinedView", "ID_NoSuchTool"}) {
    SCOPED_TRACE(tool);
    // An old message is planted for each name; otherwise an empty status could simply mean that
    // nothing had been written yet.
    mdlGlobal::ShowMessage("Old news", mdlGlobal::kInformation);
    const auto before = hvtest::EnabledStates(w);
    Click(tool);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(hvtest::EnabledStates(w), before);
    EXPECT_TRUE(presenter_.Requests().empty());
  }
}

// The list of command names keeps the order of registration: the window's own commands come first
// and a late one lands at the end.
TEST_F(Dispatcher, CommandsAreAddedAfterTheWindowsOwnAndANameOnlyOnce) {
  const QStringList names = w.ToolCommandNames();
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.first(), "ID_FullWizard");
  EXPECT_LT(names.indexOf("ID_Cascade"), names.indexOf("ID_About"));
  EXPECT_LT(names.indexOf("ID_About"), names.indexOf("ID_SizeDown"));
  // ID_ZoomAll already has a command, so the second registration is refused with false instead of
  // replacing the first.
  EXPECT_FALSE(w.AddToolCommand("ID_ZoomAll", [](vedEdiradur&, const QString&) {}));
  QStringList heard;
  ASSERT_TRUE(w.AddToolCommand("ID_LaterCommand", [&](vedEdiradur&, const QString& tool) { heard << tool; }));
  EXPECT_EQ(w.ToolCommandNames().last(), "ID_LaterCommand");
  Click("ID_LaterCommand");
  EXPECT_EQ(heard, QStringList({"ID_LaterCommand"}));
}

// The exception leaves the command while a wait cursor and a lock are held. Their destructors run
// during unwinding, the lock before the cursor, and the dispatcher turns the error into status
// text instead of letting it escape.
TEST_F(Dispatcher, AFailureInsideACommandShowsItsTextAndReleasesCursorAndLock) {
  ASSERT_TRUE(w.AddToolCommand("ID_Failing", [](vedEdiradur& window, const QString&) {
    const mdlGlobal::WaitCursor hourglass;
    const vedEdiradur::LockGuard lock(window);
    throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG));
  }));
  // Taken before the click, so a tool state that changes with the lock has to be back in place
  // afterwards.
  const auto before = hvtest::EnabledStates(w);
  Click("ID_Failing");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(w.LockDepth(), 0);
  EXPECT_EQ(hvtest::EnabledStates(w), before);
  EXPECT_EQ(Status(), mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_INVALIDARG)));
  // Checked separately because the comparison above would also hold if both texts were empty.
  EXPECT_FALSE(Status().isEmpty());
}

TEST_F(Dispatcher, ExclusiveChoiceOfTheSortDirection) {
  auto batch = hv::StandardBatch::Create();
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(hv::Fixture::Create()).ok());
  batch->ResetRecalculate(false);
  ASSERT_TRUE(batch->Revalidate(false).ok());
  // The spacings 30, 10 and 20 get the indices 0, 1 and 2. Descending order is therefore 0, 2, 1
  // and ascending order 1, 2, 0; the unsorted input matches neither, so an order left as added
  // would be noticed.
  for (float spacing : {30.0f, 10.0f, 20.0f}) {
    auto s = hv::Solution::Create();
    s->Spacing_(spacing);
    s->Height_(8);
    s->IndexOfFixture_(0);
    ASSERT_TRUE((*batch->Solutions())->Add(s).ok());
  }
  w.InstallProject(w.CurrentProject(), batch);
  ASSERT_TRUE(w.Children().solutions->FillAll(batch).ok());
  // The rest of the test relies on the window starting in descending order.
  ASSERT_FALSE(w.Ascending());
  const auto descending = w.Children().solutions->DisplayedOrder();
  EXPECT_EQ(descending, (std::vector<std::int32_t>{0, 2, 1}));
  // Already checked: nothing.
  Click("ID_Descending");
  EXPECT_FALSE(w.ToolChecked("ID_Ascending"));
  EXPECT_EQ(w.Children().solutions->DisplayedOrder(), descending);
  Click("ID_Ascending");
  EXPECT_TRUE(w.ToolChecked("ID_Ascending"));
  EXPECT_FALSE(w.ToolChecked("ID_Descending"));
  EXPECT_EQ(w.Children().solutions->DisplayedOrder(), (std::vector<std::int32_t>{1, 2, 0}));
}

// Near and InsertBlock exclude each other, and the drawing's snap mode follows whichever is on, or
// none when both are off.
TEST_F(Dispatcher, NearAndInsertBlockSwitchEachOtherAndTheSnap) {
  const hv::cad::Document& drawing = w.Children().design->Control().Drawing();
  w.ToolChecked("ID_InsertBlock", true);
  w.ToolChecked("ID_Near", true);
  // With both tools ticked beforehand, the click keeps Near and drops InsertBlock. The next click
  // finds Near alone and turns it off, which also clears the snap.
  Click("ID_Near");
  EXPECT_TRUE(w.ToolChecked("ID_Near"));
  EXPECT_FALSE(w.ToolChecked("ID_InsertBlock"));
  EXPECT_EQ(drawing.SnapMode(), hv::cad::kSnapNearest);
  Click("ID_Near");
  EXPECT_FALSE(w.ToolChecked("ID_Near"));
  EXPECT_EQ(drawing.SnapMode(), hv::cad::kSnapNone);
  Click("ID_InsertBlock");
  EXPECT_EQ(drawing.SnapMode(), hv::cad::kSnapInsertion);
}

TEST_F(Dispatcher, ViewToolsSendTheirNamedViewsAndPanKeepsThePick) {
  RecordingView view(w);
  // The control is given the address of a local object, so the view has to be detached again
  // before the test ends.
  w.Children().design->Control().AttachView(&view);
  QStringList sent;
  // Walks the window's own table of tools and names; the literal list below then fixes both its
  // content and its order.
  for (const auto& [tool, name] : vedEdiradur::ViewCommands()) {
    Click(tool);
    sent << name;
  }
  EXPECT_EQ(sent, QStringList({"VTOP", "VLEFT", "VRIGHT", "VBACK", "VBOTTOM", "VFRONT", "VINE", "VINW", "VISW",
                               "VISE", "VROT", "WIRE", "HIDE", "SHADEON", "SHADE"}));
  // An exact match also shows that no zoom, pan or cancel slipped in between the named views.
  EXPECT_EQ(view.calls, sent);
  // The pan runs with pick mode on (no cancel) and leaves the mode and the picked points as found.
  for (const bool picking : {false, true}) {
    view.calls.clear();
    w.Children().design->PickMode(picking);
    // One picked point is planted, so a pan that cleared the temporary line would leave a size of
    // 0 instead of 1.
    w.Children().design->vTempPolyline = {{1, 2, 0}};
    Click("ID_Pan");
    EXPECT_EQ(view.calls, QStringList({"Pan pick 1"}));
    EXPECT_EQ(w.Children().design->PickMode(), picking);
    EXPECT_EQ(w.Children().design->vTempPolyline.size(), 1u);
  }
  // Detached while the view still exists, because the window is destroyed later, in the fixture's
  // destructor.
  w.Children().design->Control().AttachView(nullptr);
}

TEST_F(Dispatcher, ModeDependentCommands) {
  for (int mode = 0; mode <= 4; ++mode) {
    w.Session().Mode(mode);
    // The tool starts in the opposite of the expected state: disabled for modes 0 and 1, enabled
    // for 2 to 4. A command that did nothing would fail in each mode.
    w.ToolEnabled("ID_Options", mode >= 2);
    Click("ID_Tools");
    EXPECT_EQ(w.ToolEnabled("ID_Options"), mode <= 1) << mode;
  }
  // Printing and PDF do nothing in the result mode.
  w.Session().Mode(2);
  Click("ID_Print");
  Click("ID_ExportPDF");
  EXPECT_TRUE(presenter_.Requests().empty());
  EXPECT_EQ(Status(), "");
}

// A chosen drawing becomes an extra of the project, enables the detach tool and adds a row to the
// properties. Detaching undoes all three, and a cancelled choice leaves the project and the tool
// unchanged.
TEST_F(Dispatcher, AttachingADrawingRecordsItAndDetachingForgetsIt) {
  w.InstallProject(hv::Project::Create());
  w.Session().Mode(1);
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  // Set by hand so that the cancelled attempt starts from a known state and must leave the tool
  // disabled.
  w.ToolEnabled("ID_DettachCADFile", false);
  Click("ID_AttachCADFile");  // cancelled
  EXPECT_EQ(w.CurrentProject()->Extras()->Count(), 0);
  EXPECT_FALSE(w.ToolEnabled("ID_DettachCADFile"));

  chosenDrawing_ = "/drawings/site.dxf";
  Click("ID_AttachCADFile");
  ASSERT_EQ(w.CurrentProject()->Extras()->Count(), 1);
  EXPECT_EQ(w.CurrentProject()->Extras()->At(0).value(),
            hv::ExtraValue::String(hv::T("/drawings/site.dxf")));
  EXPECT_TRUE(w.ToolEnabled("ID_DettachCADFile"));
  // The pane shows the project again, with its attachment row.
  EXPECT_TRUE(w.Children().properties->lstProperties().SearchIndex("ATTACHMENT").ok());

  Click("ID_DettachCADFile");
  // The counter is raised by the fixture's callback, so 1 means the command called the life cycle
  // exactly once.
  EXPECT_EQ(detached_, 1);
  EXPECT_EQ(w.CurrentProject()->Extras()->Count(), 0);
  EXPECT_FALSE(w.ToolEnabled("ID_DettachCADFile"));
  EXPECT_FALSE(w.Children().properties->lstProperties().SearchIndex("ATTACHMENT").ok());
}

// Answering No must leave both the batch and the project's own flag in place; Yes clears both and
// rebuilds the design tree.
TEST_F(Dispatcher, RemovingTheSolutionsAsksFirst) {
  w.InstallProject(hv::Project::Create());
  w.Session().Mode(1);
  // The project's flag and the installed batch are separate pieces of state, so both are set here
  // and both are checked after each answer.
  ASSERT_TRUE(w.CurrentProject()->HasABatch(true).ok());
  w.InstallProject(w.CurrentProject(), hv::StandardBatch::Create());
  presenter_.AnswerMessage(MessageAnswer::No);
  Click("ID_RemoveSolutions");
  ASSERT_EQ(presenter_.Requests().size(), 1u);
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "Are you sure to remove solutions of this project ?");
  EXPECT_EQ(presenter_.Last<MessageRequest>().buttons, hv::widgets::MessageButtons::YesNo);
  EXPECT_TRUE(w.CurrentBatch());
  EXPECT_TRUE(w.CurrentProject()->HasABatch());
  // The selection of the project node serves as the sign of a rebuild: it must be absent after No
  // and present after Yes.
  EXPECT_FALSE(w.IsNodeSelected("PRJ"));  // no rebuild

  presenter_.AnswerMessage(MessageAnswer::Yes);
  Click("ID_RemoveSolutions");
  EXPECT_FALSE(w.CurrentBatch());
  EXPECT_FALSE(w.CurrentProject()->HasABatch());
  EXPECT_TRUE(w.IsNodeSelected("PRJ"));  // the design mode was rebuilt
  // An empty key means that the node was not found, so the solutions have left the tree.
  EXPECT_EQ(w.Hosts().FindNode("SOL"), "");
}

TEST_F(Dispatcher, ReportPagesStopAtTheEndsAndRewriteTheCounter) {
  w.InstallProject(hv::Project::Create());
  w.Children().report->Regen();
  // Lets pending events run before the pages are counted.
  QApplication::processEvents();
  const hv::report::ReportViewer& viewer = w.Children().report->vwReport();
  // A free project's report: the master's own page and the one it breaks to.
  ASSERT_EQ(viewer.PageCount(), 2);
  // A dummy text is planted so that the counter must be rewritten even though the page cannot move
  // back. Pages count from 0 in the viewer and from 1 in the text, so page 0 of 2 reads 1/2.
  w.ToolEditText("ID_Report", "ID_Pages", "x");
  Click("ID_PreviousPage");
  EXPECT_EQ(viewer.CurrentPage(), 0);
  EXPECT_EQ(w.ToolEditText("ID_Report", "ID_Pages"), "1/2");
  Click("ID_NextPage");
  w.ToolEditText("ID_Report", "ID_Pages", "x");
  // The previous click already reached the last page, so this one must stay on page 1 and still
  // replace the dummy text with 2/2.
  Click("ID_NextPage");
  EXPECT_EQ(viewer.CurrentPage(), 1);
  EXPECT_EQ(w.ToolEditText("ID_Report", "ID_Pages"), "2/2");
  // The export cancelled writes nothing and says nothing.
  w.Session().Mode(3);
  presenter_.AnswerFile(std::nullopt);
  Click("ID_ExportPDF");
  ASSERT_EQ(presenter_.Requests().size(), 1u);
  const auto& request = presenter_.Last<hv::widgets::FileRequest>();
  EXPECT_EQ(request.title, "Export to PDF File");
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(Status(), "");
}

TEST_F(Dispatcher, ZoomEntriesAndDecimalPlaces) {
  EXPECT_EQ(varizove::ZoomOfEntry(0), 100);
  EXPECT_EQ(varizove::ZoomOfEntry(1), 75);
  EXPECT_EQ(varizove::ZoomOfEntry(2), 50);
  EXPECT_EQ(varizove::ZoomOfEntry(3), -1);
  EXPECT_EQ(varizove::ZoomOfEntry(4), -2);
  EXPECT_EQ(varizove::ZoomOfEntry(-1), std::nullopt);
  for (int entry = 0; entry < 5; ++entry) {
    // Choosing the list entry from code also runs its command, which is why the viewer's zoom can
    // be checked straight away.
    w.ToolComboListIndex("ID_Report", "ID_Zoom", entry);
    EXPECT_EQ(w.Children().report->vwReport().Zoom(), *varizove::ZoomOfEntry(entry));
  }

  struct Key {
    const char* key;
    hv::hvPrecisionCode code;
  };
  // The part of the key before the underscore selects the precision, so IL and ILE share one. A
  // key that matches no prefix falls back to the illuminance precision.
  for (const Key k : {Key{"IL_1#2", hv::hvPrecisionIL}, Key{"ILE_1#2", hv::hvPrecisionIL},
                      Key{"IT_1#2", hv::hvPrecisionIN}, Key{"LU_1#2", hv::hvPrecisionLU},
                      Key{"RI_1#2#3", hv::hvPrecisionRAD}, Key{"HC_1#2#0", hv::hvPrecisionHC},
                      Key{"HS_1#2", hv::hvPrecisionHS}, Key{"NOTHING", hv::hvPrecisionIL}})
    EXPECT_EQ(varizove::PrecisionOfKey(k.key), k.code) << k.key;

  // With no node the illuminance precision moves, within 0 to 3.
  hv::Setting& setting = hv::EngineSetting();
  // The engine setting is not owned by the fixture, so its value is saved here and put back at the
  // end to keep it from leaking into later tests.
  const std::int32_t kept = setting.Precision(hv::hvPrecisionIL).value();
  ASSERT_TRUE(setting.Precision(hv::hvPrecisionIL, 2).ok());
  // From 2 the first step reaches 3 and the other two are held there. The five steps down then
  // pass 2 and 1 to 0, where the last two are held.
  for (int i = 0; i < 3; ++i) w.ModifyDecimalPlace(true);
  EXPECT_EQ(setting.Precision(hv::hvPrecisionIL).value(), 3);
  for (int i = 0; i < 5; ++i) w.ModifyDecimalPlace(false);
  EXPECT_EQ(setting.Precision(hv::hvPrecisionIL).value(), 0);
  ASSERT_TRUE(setting.Precision(hv::hvPrecisionIL, kept).ok());
}

TEST_F(Dispatcher, TheAverageChoice) {
  w.InstallProject(hv::Project::Create());
  w.Session().Mode(1);
  ASSERT_TRUE(w.CurrentProject()->AverageMethod(hv::hvWeightedAverage).ok());
  // The changed flag is cleared after the setup, so a write-back while the choice is being shown
  // would set it again and be caught.
  w.CurrentProject()->ResetChanged(false);
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  // Shown without being written back.
  w.UpdateInternalAverage();
  EXPECT_EQ(w.ToolComboListIndex("ID_General", "ID_Average"), 1);
  EXPECT_FALSE(w.CurrentProject()->Changed());
  // The user's choice with the project node selected refills its sheet.
  (void)w.Children().properties->lstProperties().Add(-1, 1, "STALE", "Stale", QString(),
                                                     hv::browser::hvStatic, hv::browser::hvNone);
  w.ToolComboListIndex("ID_General", "ID_Average", 0);
  EXPECT_EQ(w.CurrentProject()->AverageMethod(), hv::hvArithmeticAverage);
  EXPECT_FALSE(w.Children().properties->lstProperties().SearchIndex("STALE").ok());
  // The refilled row must carry the new choice as well: 0 for the arithmetic average, where the
  // weighted one was 1.
  EXPECT_EQ(w.Children()
                .properties->lstProperties()
                .Value(*w.Children().properties->lstProperties().SearchIndex("AVERAGE"))
                ->toInt(),
            0);
}

// Exactly one of the three result views is checked at a time, and it decides which tools are
// enabled and whether the diagram or the grid pane shows.
TEST_F(Dispatcher, ResultDisplayStates) {
  struct State {
    const char* after;
    bool grid, shading, iso, isotropic, spline, levels, diagram;
  };
  // The rows run in order without a reset, so each click starts from the state the row before it
  // left. Each click thus changes to a different view.
  const State states[] = {
      {"ID_ViewShading", false, true, false, true, false, true, true},
      {"ID_ViewGrid", true, false, false, false, false, false, false},
      {"ID_ViewIsoCurves", false, false, true, true, true, true, true},
  };
  // Starts from the curves, so that the first click, on shading, is a real change and not a click
  // on the checked view.
  w.ToolChecked("ID_ViewIsoCurves", true);
  for (const State& s : states) {
    SCOPED_TRACE(s.after);
    Click(s.after);
    EXPECT_EQ(w.ToolChecked("ID_ViewGrid"), s.grid);
    EXPECT_EQ(w.ToolChecked("ID_ViewShading"), s.shading);
    EXPECT_EQ(w.ToolChecked("ID_ViewIsoCurves"), s.iso);
    EXPECT_EQ(w.ToolEnabled("ID_Isotropic"), s.isotropic);
    EXPECT_EQ(w.ToolEnabled("ID_SplineResult"), s.spline);
    EXPECT_EQ(w.ToolEnabled("ID_Levels"), s.levels);
    // isHidden tells whether the panel itself was hidden. isVisible would also depend on its
    // parents being shown, and this test does not show the window.
    EXPECT_EQ(!w.Children().result->pnlResult()->isHidden(), s.diagram);
    EXPECT_EQ(!w.Children().result->pnlGrid()->isHidden(), !s.diagram);
  }
  EXPECT_EQ(w.Children().result->vwIso().Mode(), hv::photometric::hvIsoCurves);
  // The grid view keeps the diagram's mode; the checked view again changes nothing.
  Click("ID_ViewShading");
  Click("ID_ViewGrid");
  EXPECT_EQ(w.Children().result->vwIso().Mode(), hv::photometric::hvShading);
  // Enabled by hand against the grid view's own rule. If the click on the already checked view
  // applied the states again, the tool would be disabled.
  w.ToolEnabled("ID_Levels", true);
  Click("ID_ViewGrid");
  EXPECT_TRUE(w.ToolEnabled("ID_Levels"));
  EXPECT_TRUE(w.Children().result->pnlResult()->isHidden());

  // Isotropic twice: tool and diagram as they were (the tool starts showing the diagram's state).
  w.ToolChecked("ID_Isotropic", w.Children().result->vwIso().Isotropic());
  const bool tool = w.ToolChecked("ID_Isotropic"),
             diagram = w.Children().result->vwIso().Isotropic();
  Click("ID_Isotropic");
  EXPECT_NE(w.Children().result->vwIso().Isotropic(), diagram);
  EXPECT_EQ(w.Children().result->vwIso().Isotropic(), w.ToolChecked("ID_Isotropic"));
  Click("ID_Isotropic");
  EXPECT_EQ(w.ToolChecked("ID_Isotropic"), tool);
  EXPECT_EQ(w.Children().result->vwIso().Isotropic(), diagram);
}

// The click flips the window's member and the tool together, but the stored setting must stay as
// it was.
TEST_F(Dispatcher, SplineChangesTheSmoothingAndWritesNoSetting) {
  // If the key is absent, an invalid QVariant is read both before and after, and the two compare
  // equal, so the check needs no stored value.
  const QVariant stored = settings_.value("General/Smoothing");
  const bool before = w.Smoothing;
  Click("ID_SplineResult");
  EXPECT_EQ(w.Smoothing, !before);
  EXPECT_EQ(w.ToolChecked("ID_SplineResult"), !before);
  EXPECT_EQ(settings_.value("General/Smoothing"), stored);
}

TEST_F(Dispatcher, CADResultChoicesAndLabelSizes) {
  w.InstallProject(hv::Project::Create());
  w.Session().Mode(4);
  auto grid = w.CurrentProject()->Grids()->Add().value();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  // The start value is chosen so that shrinking by 1.25 crosses the limit at the second step:
  // 0.0015 becomes 0.0012, then 0.00096.
  ASSERT_TRUE(grid->ScaleOfLabel(0.0015f).ok());
  w.ToolChecked("ID_CADValues", true);
  w.ToolChecked("ID_CADIsocurves", false);
  Click("ID_CADIsocurves");
  EXPECT_FALSE(w.ToolChecked("ID_CADValues"));
  EXPECT_TRUE(w.ToolChecked("ID_CADIsocurves"));
  EXPECT_EQ(Status(), "");
  Click("ID_CADIsocurves");  // checked already: nothing
  EXPECT_TRUE(w.ToolChecked("ID_CADIsocurves"));

  // Shrinking stops once the scale is 0.001 or less; enlarging always goes on.
  Click("ID_SizeDown");
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), 0.0015f / 1.25f);
  Click("ID_SizeDown");
  const float least = 0.0015f / 1.25f / 1.25f;
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), least);
  // The scale of 0.00096 is already below the limit, so a third click must not change it.
  // Enlarging from there gives 0.0012 again.
  Click("ID_SizeDown");
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), least);
  Click("ID_SizeUp");
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), least * 1.25f);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Status(), "");
}

TEST_F(Dispatcher, LayersDialogAndTheTwoAssistantNames) {
  // The layers dialog opens modally on the design window's drawing.
  {
    hvtest::ScriptedModalRun modal;
    // The answer is looked up by the dialog's name, which is what makes the cast to FrmLayers
    // valid. Clicking cancel ends the modal run, so Click can return.
    modal.Answer(QStringLiteral("frmLayers"), {[](QDialog& d) { static_cast<varizove::FrmLayers&>(d).cmdCancel->click(); }});
    Click("ID_Layers");
    EXPECT_EQ(modal.shown, 1);
  }
  QStringList calls;
  // Replaced after the window was loaded; both tool names must reach this one handler, once each.
  Dialogs().ShowSolutionsAssistant = [&](vedEdiradur&) { calls << "ShowSolutionsAssistant"; };
  Click("ID_AssistantBatch");
  Click("ID_AssistantBatch2");
  EXPECT_EQ(calls, QStringList({"ShowSolutionsAssistant", "ShowSolutionsAssistant"}));
  EXPECT_EQ(Status(), "");
}

}  // namespace

namespace {

// The application dialogs open modally over the window; closing them ends the command.
TEST_F(Dispatcher, ApplicationDialogsOpenModallyOverTheWindow) {
  // Each command blocks inside its dialog until the dialog is closed, so the checks on it have to
  // be made from within the modal loop.
  for (const char* tool : {"ID_About", "ID_Options", "ID_TemplatesManager", "ID_LanguageOption"}) {
    SCOPED_TRACE(tool);
    QString opened;
    QWidget* parent = nullptr;
    // The zero timer is set before the click and fires once the dialog's own event loop runs. Set
    // after the click it would never be reached, since the click waits for the dialog.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // A failed assertion leaves just this lambda, not the test; the empty class name then fails
      // the check after the click.
      ASSERT_NE(modal, nullptr);
      opened = QString::fromLatin1(modal->metaObject()->className());
      parent = modal->parentWidget();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    Click(tool);
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(parent, &w);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(w.ToolComboListCount("ID_General", "ID_Template"), 1);  // a cancelled manager refills nothing
}

}  // namespace

namespace {

TEST_F(Dispatcher, PaneAndStatusBarTogglesAndWindowArrangements) {
  // The starting state is read rather than assumed, and two clicks must bring the bar back to it.
  const bool bar = w.ToolChecked("ID_ViewStatusBar");
  Click("ID_ViewStatusBar");
  EXPECT_EQ(w.ToolChecked("ID_ViewStatusBar"), !bar);
  EXPECT_EQ(w.ToolbarVisible("ID_StatusBar"), !bar);
  Click("ID_ViewStatusBar");
  EXPECT_EQ(w.ToolbarVisible("ID_StatusBar"), bar);

  // Both panes hang on this one tool, so it is ticked first to make the next click hide them and
  // the one after it show them.
  w.ToolChecked("ID_ViewObjectBrowser", true);
  Click("ID_ViewObjectBrowser");
  EXPECT_FALSE(w.ToolbarVisible("ID_Hierarchy"));
  EXPECT_FALSE(w.ToolbarVisible("ID_Properties"));
  Click("ID_ViewObjectBrowser");
  EXPECT_TRUE(w.ToolbarVisible("ID_Hierarchy"));
  EXPECT_TRUE(w.ToolbarVisible("ID_Properties"));

  // Side by side and one above the other over two shown windows.
  w.resize(900, 700);
  w.show();
  // Tiling arranges the visible subwindows, so the two are shown first, inside a window given a
  // fixed size.
  w.MdiArea().subWindowList().at(0)->show();
  w.MdiArea().subWindowList().at(1)->show();
  Click("ID_TileHorizontally");
  const QRect a = w.MdiArea().subWindowList().at(0)->geometry(), b = w.MdiArea().subWindowList().at(1)->geometry();
  // Tiling horizontally puts the windows side by side, with equal tops and different left edges;
  // the vertical command gives equal left edges and different tops.
  EXPECT_EQ(a.top(), b.top());
  EXPECT_NE(a.left(), b.left());
  Click("ID_TileVertically");
  const QRect c = w.MdiArea().subWindowList().at(0)->geometry(), d = w.MdiArea().subWindowList().at(1)->geometry();
  EXPECT_EQ(c.left(), d.left());
  EXPECT_NE(c.top(), d.top());
}

}  // namespace
