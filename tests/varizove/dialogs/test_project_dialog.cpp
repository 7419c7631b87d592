// The project properties dialog over a real engine project: full and short
// modes by opener and project kind, the all-or-nothing write with the
// default extents crossing the partial copy whole, the description rule,
// the designer and extent picks, and pictures of both layouts.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/project/extras.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "support/temp_folder.h"
#include "tests/varizove/dialogs/property_dialogs_fixture.h"
#include "tests/varizove/dialogs/refused_texts.h"
#include "tests/support/help_page_check.h"
#include "varizove/dialogs/frm_project_properties.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace {

using varizove::frmProjectProperties;
using Six = std::array<float, 6>;

// Each test starts from a project with three known texts and a default box from 0 to 10 on all
// three axes. A test builds the dialog on that project, edits its widgets directly, then calls Ok,
// Apply or Cancel and compares the project with what was stored. host.calls records the rebuilds
// the dialog asks of the main window, so an empty list means that nothing was redrawn.
class ProjectDialogTest : public hvtest::PropertyDialogsTest {
 protected:
  // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function they
  // stand in and do not compile in a constructor.
  ProjectDialogTest() {
    hv::Project& p = *host.project;
    EXPECT_TRUE(p.ShortDescription(u"Main street").ok());
    EXPECT_TRUE(p.Description(u"Night works").ok());
    EXPECT_TRUE(p.Owner(u"A. Planner").ok());
    EXPECT_TRUE(p.SetLimitsByDefault(0, 0, 0, 10, 10, 10).ok());
  }
  // The order is the three minima, then the three maxima: 0 to 2 are X, Y, Z Min and 3 to 5 are X,
  // Y, Z Max. An extent that cannot be read shows as -1 in its place.
  Six Limits() const {
    Six six{};
    for (std::int32_t i = 0; i < 6; ++i) six[std::size_t(i)] = host.project->LimitByDefault(i).value_or(-1);
    return six;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with the fields typed so
  // far.
  static void TypeLimits(frmProjectProperties& dialog, const Six& six) {
    for (std::size_t i = 0; i < 6; ++i) ASSERT_TRUE(dialog.txtLimitUser[i]->SetValue(six[i]).ok());
  }
  // Asks isHidden and not isVisible, since a child of a dialog that was never shown is not visible
  // even when its layout includes it. Several tests here inspect the dialog without calling
  // show().
  static bool Shown(const QWidget* widget) { return !widget->isHidden(); }
  QString Title() const { return varizove::FromText(host.project->ShortDescription()); }
};

// Ok must write everything or nothing. Methods, texts and extents are all edited, one extent is
// bad, and afterwards each of them is compared with its old value.
TEST_F(ProjectDialogTest, RefusedExtentsReportAndLeaveEveryPartOfTheEditOutOfTheProject) {
  const auto interpolation = host.project->InterpolationMethod();
  const auto average = host.project->AverageMethod();
  frmProjectProperties dialog(true);
  dialog.show();
  ASSERT_TRUE(dialog.FullMode());
  dialog.cboInterpolation->setCurrentIndex(1);
  dialog.cboAverage->setCurrentIndex(1);
  dialog.txtShortDescription->SetText("Other street");
  dialog.txtDescription->SetText("Other works");
  dialog.txtOwner->SetText("Someone");
  // X Min 10 meets X Max 10, which leaves the box no width. The other five keep their stored
  // numbers, so only X Min can be at fault.
  TypeLimits(dialog, {10, 0, 0, 10, 10, 10});
  // The answer is queued first, because the message is raised and answered inside the call to Ok.
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog.Ok();
  // Told over the dialog by the field that holds the refused extent, which takes the focus.
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, "X Min: A value of the limits is not valid");
  EXPECT_EQ(dialog.focusWidget(), dialog.txtLimitUser[0]);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(host.project->InterpolationMethod(), interpolation);
  EXPECT_EQ(host.project->AverageMethod(), average);
  EXPECT_EQ(Title(), "Main street");
  EXPECT_EQ(varizove::FromText(host.project->Description()), "Night works");
  EXPECT_EQ(varizove::FromText(host.project->Owner()), "A. Planner");
  EXPECT_EQ(Limits(), Six({0, 0, 0, 10, 10, 10}));
  // No call recorded: the refusal comes before the tree, the grid or the drawing limits are
  // touched.
  EXPECT_TRUE(host.calls.isEmpty());
  // An extent emptied by the program (the user's emptying is refused by its
  // caption) is a conversion failure, told over the dialog the same way.
  dialog.txtLimitUser[4]->Empty();
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog.Apply();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().icon, hv::widgets::MessageIcon::Error);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, dialog.windowTitle());
  EXPECT_EQ(Limits(), Six({0, 0, 0, 10, 10, 10}));
}

// Every default extent, emptied or typed as a text no field takes, is
// refused by Ok by its caption; the project keeps its extents. The derived
// extents are only shown.
TEST_F(ProjectDialogTest, OkRefusesEveryTextAnExtentCannotTake) {
  const Six before = Limits();
  frmProjectProperties dialog(true, nullptr);
  dialog.show();
  // The callback is the helper's check that a refused text left all six stored extents alone.
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(dialog, *dialog.cmdOk, presenter, [&] {
    EXPECT_EQ(Limits(), before);
  });
  // Six fields tried means the editable extents and none of the read-only derived ones; on a
  // mismatch the names of those tried are printed.
  EXPECT_EQ(tried.size(), 6) << tried.join(", ").toStdString();
}

// Each default extent at each end of what it takes: the project takes it, or
// the refusal says why.
TEST_F(ProjectDialogTest, EveryNumberAnExtentTakesIsWrittenOrRefusedWithAReason) {
  frmProjectProperties dialog(true, nullptr);
  dialog.show();
  // Uses Apply, which leaves the dialog open after a successful write, where Ok would close it.
  const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(dialog, *dialog.cmdApply);
  EXPECT_EQ(tried.size(), 6) << tried.join(", ").toStdString();
}

// Compares the stored floats exactly, so a bound that is clipped, swapped or slightly shifted on
// its way into the project fails the case.
TEST_F(ProjectDialogTest, DefaultExtentsReachTheProjectExactlyAsTypedOrStayAsStored) {
  struct Case {
    const char* what;
    Six stored;
    bool activeAll;
    // Without a value the fields are left as the dialog filled them and simply confirmed.
    std::optional<Six> typed;
    Six expected;
  };
  // In the first two cases the new box does not overlap the old one in plan. Written bound by
  // bound, X Min 20 would for a moment stand above the old X Max 10, so the six have to arrive
  // together. In the third case 0.0004 and 10.0004 differ from the stored 0 and 10 by less than
  // 0.001, and the stored numbers stay.
  const std::vector<Case> cases{
      {"moved wholly above", {0, 0, 0, 10, 10, 10}, true, Six{20, 20, 0, 30, 30, 10}, {20, 20, 0, 30, 30, 10}},
      {"moved wholly below", {0, 0, 0, 10, 10, 10}, true, Six{-30, -30, -5, -20, -20, -1},
       {-30, -30, -5, -20, -20, -1}},
      {"within 0.001 of the stored", {0, 0, 0, 10, 10, 10}, true, Six{0.0004f, 0, 0, 10.0004f, 10, 10},
       {0, 0, 0, 10, 10, 10}},
      {"confirmed in full mode", {200, 0, 0, 300, 100, 100}, true, std::nullopt, {200, 0, 0, 300, 100, 100}},
      {"confirmed in short mode", {200, 0, 0, 300, 100, 100}, false, std::nullopt, {200, 0, 0, 300, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Six& s = c.stored;
    // Stored anew for each case, since the Apply of the case before has changed the project.
    ASSERT_TRUE(host.project->SetLimitsByDefault(s[0], s[1], s[2], s[3], s[4], s[5]).ok());
    // Cleared so that the first call found below belongs to this Apply.
    host.calls.clear();
    frmProjectProperties dialog(c.activeAll);
    if (c.typed) TypeLimits(dialog, *c.typed);
    dialog.Apply();
    EXPECT_EQ(LastStatus().second, int(mdlGlobal::kClear));
    EXPECT_EQ(Limits(), c.expected);
    if (c.activeAll) {
      // Only the plan extents are passed on, as X Min, Y Min, X Max, Y Max (indexes 0, 1, 3, 4);
      // the first case gives "Limits 20 20 30 30". The call is also made when nothing was typed.
      EXPECT_EQ(host.calls.first(),
                QStringLiteral("Limits %1 %2 %3 %4").arg(c.expected[0]).arg(c.expected[1]).arg(c.expected[3]).arg(
                    c.expected[4]));
    } else {
      // Opened with false, the dialog rebuilds nothing, even after a successful Apply.
      EXPECT_TRUE(host.calls.isEmpty());
    }
  }
}

// Full mode needs both an opener that passes true and a project that is not a standard. Each block
// below takes one of the two away.
TEST_F(ProjectDialogTest, ModesFollowTheOpenerAndTheProjectKind) {
  // The list is given its size before slot 0 is filled; that first extra is the text the
  // attachment field shows.
  ASSERT_TRUE(host.project->Extras()->Count(1).ok());
  ASSERT_TRUE(host.project->Extras()->At(0, hv::ExtraValue::String(u"site.dxf")).ok());
  ASSERT_TRUE(host.project->SetLimitsByDefault(200, 0, 0, 300, 100, 100).ok());
  const auto interpolation = host.project->InterpolationMethod();
  {
    SCOPED_TRACE("free project from the solutions: short, attachment, texts only, nothing rebuilt");
    hvtest::ScriptedModalRun run;
    // Scripted before ShowProjectProperties is called, because that call returns only once the
    // dialog has closed.
    run.Answer("frmProjectProperties", {[&](QDialog& d) {
                 auto& dialog = static_cast<frmProjectProperties&>(d);
                 EXPECT_FALSE(dialog.FullMode());
                 EXPECT_FALSE(Shown(dialog.extents));
                 EXPECT_TRUE(Shown(dialog.txtAttachment));
                 EXPECT_EQ(dialog.txtAttachment->Text(), "site.dxf");
                 EXPECT_TRUE(dialog.txtAttachment->isReadOnly());
                 EXPECT_FALSE(dialog.cboInterpolation->isEnabled());
                 EXPECT_FALSE(dialog.cboAverage->isEnabled());
                 // Disabling a combo box stops the user, not the program, so the index does change
                 // here. That the method stays the same below shows that short mode does not write
                 // it.
                 dialog.cboInterpolation->setCurrentIndex(1);
                 dialog.txtShortDescription->SetText("Solutions title");
                 dialog.Ok();
               }});
    EXPECT_EQ(varizove::ShowProjectProperties(false, nullptr), QDialog::Accepted);
    EXPECT_EQ(Title(), "Solutions title");
    EXPECT_EQ(host.project->InterpolationMethod(), interpolation);
    EXPECT_EQ(Limits(), Six({200, 0, 0, 300, 100, 100}));
    EXPECT_TRUE(host.calls.isEmpty());
  }
  {
    SCOPED_TRACE("standard project from the project node: short, no attachment, tree and grid rebuilt");
    // Being a standard is enough for short mode, although the dialog below is opened with true.
    ASSERT_TRUE(host.project->IsAStandard(true).ok());
    host.calls.clear();
    frmProjectProperties dialog(true);
    EXPECT_FALSE(dialog.FullMode());
    EXPECT_FALSE(Shown(dialog.txtAttachment));
    EXPECT_FALSE(Shown(dialog.lblAttachment));
    EXPECT_FALSE(dialog.cboInterpolation->isEnabled());
    dialog.txtOwner->SetText("Standard designer");
    dialog.Ok();
    EXPECT_EQ(varizove::FromText(host.project->Owner()), "Standard designer");
    // The opener's true still brings the tree and grid rebuild, but there is no "Limits" call,
    // since short mode leaves the extents alone.
    EXPECT_EQ(host.calls, QStringList({"FillDesignHierarchy 0 0", "FillProjectProperties mode 1"}));
  }
}

// The row is hidden, yet its combo box still holds the method read from the project. Full mode
// writes from that box, so a wrong index in it would change the project unseen.
TEST_F(ProjectDialogTest, OldProjectHidesTheAverageRowAndFullModeWritesTheMethodRead) {
  hv::MemoryStream stream(hvtest::ReadBytes(std::string(HV_TEST_DATA) + "/project/files/contents_1_0_0.bin"));
  ASSERT_TRUE(host.project->Load(stream).ok());
  ASSERT_EQ(host.project->Version(), hv::Text(u"1.0.0"));
  const auto average = host.project->AverageMethod();
  frmProjectProperties dialog(true);
  ASSERT_TRUE(dialog.FullMode());
  EXPECT_FALSE(Shown(dialog.cboAverage));
  EXPECT_FALSE(Shown(dialog.lblAverage));
  // The list index is the method's number less one, so method 2 sits at index 1.
  EXPECT_EQ(dialog.cboAverage->currentIndex(), int(average) - 1);
  dialog.Ok();
  EXPECT_EQ(LastStatus().second, int(mdlGlobal::kClear));
  EXPECT_EQ(host.project->AverageMethod(), average);
}

TEST_F(ProjectDialogTest, FullModeWritesMethodsAndDerivedExtentsAreShownOnly) {
  frmProjectProperties dialog(true);
  EXPECT_EQ(dialog.windowTitle(), "Project properties");
  EXPECT_EQ(dialog.HelpContextId(), 34000);
  // An empty project gives no derived extent.
  for (auto* derived : dialog.txtLimitDerived) {
    EXPECT_TRUE(derived->IsEmpty());
    EXPECT_TRUE(derived->isReadOnly());
  }
  dialog.cboInterpolation->setCurrentIndex(1);
  dialog.cboAverage->setCurrentIndex(1);
  dialog.Apply();
  EXPECT_EQ(host.project->InterpolationMethod(), hv::hvInterpolationMethod(2));
  EXPECT_EQ(host.project->AverageMethod(), hv::hvWeightedAverage);
  // The order counts: the drawing limits are set first, then the tree and the property grid are
  // filled. The limits are passed on although only the methods were edited.
  EXPECT_EQ(host.calls, QStringList({"Limits 0 0 10 10", "FillDesignHierarchy 0 0", "FillProjectProperties mode 1"}));
}

// Corner 0 fills the minima (fields 0 to 2) and corner 1 the maxima (fields 3 to 5).
TEST_F(ProjectDialogTest, PickFillsOneCornerKeepingZAndACancelledPickNothing) {
  frmProjectProperties dialog(true);
  dialog.show();
  // The clicked point carries Z 7, but a pick supplies X and Y only, so Z Max keeps its 10 below.
  picks.script.Click({55.5, 66.25, 7});
  dialog.PickLimit(1);
  EXPECT_EQ(dialog.txtLimitUser[3]->Value(), 55.5);
  EXPECT_EQ(dialog.txtLimitUser[4]->Value(), 66.25);
  EXPECT_EQ(dialog.txtLimitUser[5]->Value(), 10.0);
  EXPECT_EQ(dialog.txtLimitUser[0]->Value(), 0.0);
  picks.script.RightClick();
  dialog.PickLimit(0);
  EXPECT_EQ(dialog.txtLimitUser[0]->Value(), 0.0);
  EXPECT_TRUE(dialog.isVisible());
  // Back at zero, so the locks taken for both picks were released, including those of the
  // cancelled one.
  EXPECT_EQ(picks.lockDepth, 0);
}

TEST_F(ProjectDialogTest, EditedDescriptionOf256CharactersCannotBeLeftButALongerOneReadStaysWhole) {
  // 300 characters is over the limit for typing, but the text comes from the project and must
  // survive an Apply that changes another field.
  const QString read(300, QChar('d'));
  ASSERT_TRUE(host.project->Description(varizove::ToText(read)).ok());
  {
    frmProjectProperties dialog(true);
    EXPECT_EQ(dialog.txtDescription->Text(), read);
    EXPECT_TRUE(dialog.LeaveDescription());
    dialog.txtShortDescription->SetText("Kept long");
    dialog.Apply();
    EXPECT_EQ(varizove::FromText(host.project->Description()), read);
  }
  frmProjectProperties dialog(true);
  dialog.show();
  dialog.txtDescription->setFocus();
  dialog.txtDescription->setSelection(0, 44);  // 256 left after the deletion
  // Sent as a key press so that it counts as the user's own edit, which puts the length rule in
  // force; a text set by the program does not.
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.txtDescription, &erase);
  ASSERT_EQ(dialog.txtDescription->Text().size(), 256);
  EXPECT_FALSE(dialog.LeaveDescription());
  EXPECT_TRUE(Beeped());
  dialog.txtShortDescription->SetText("Not written");
  // Ok asks the same rule as leaving the field, so the dialog stays open and the new title is not
  // written either.
  dialog.Ok();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Title(), "Kept long");
  // Deleting the selection left the cursor at position 0, where Backspace has nothing to remove.
  // At the end it takes one character, and 255 is the longest text accepted.
  dialog.txtDescription->end(false);
  QCoreApplication::sendEvent(dialog.txtDescription, &erase);  // 255
  EXPECT_TRUE(dialog.LeaveDescription());
  dialog.Ok();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(host.project->Description()->size(), 255u);
}

TEST_F(ProjectDialogTest, CurrentUserReplacesTheNameAndApplyThenCancelKeepsTheApplied) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmProjectProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<frmProjectProperties&>(d);
               dialog.txtOwner->SetText("Typed name");
               dialog.cmdOwner->click();
               EXPECT_EQ(dialog.txtOwner->Text(), mdlGlobal::WindowsUserName());
               EXPECT_FALSE(dialog.txtOwner->Text().isEmpty());
               dialog.txtShortDescription->SetText("Applied");
               // Apply writes at once, and Cancel then drops only what was typed after it.
               dialog.Apply();
               dialog.txtShortDescription->SetText("Cancelled");
               dialog.Cancel();
             }});
  // Rejected does not mean unchanged: the applied title and owner are already in the project.
  EXPECT_EQ(varizove::ShowProjectProperties(true, nullptr), QDialog::Rejected);
  EXPECT_EQ(Title(), "Applied");
  EXPECT_EQ(varizove::FromText(host.project->Owner()), mdlGlobal::WindowsUserName());
  EXPECT_EQ(LastStatus(), std::make_pair(QString(), int(mdlGlobal::kClear)));
}

TEST_F(ProjectDialogTest, PicturesOfTheFullAndTheShortLayout) {
  frmProjectProperties full(true);
  full.show();
  SavePicture(full, "project_properties_full.png");
  frmProjectProperties brief(false);
  brief.show();
  SavePicture(brief, "project_properties_short.png");
  // Short mode has to give up the room of the extents, not merely leave it blank.
  EXPECT_LT(brief.sizeHint().height(), full.sizeHint().height());
}

// Help opens the project's page, which names every caption of the dialog.
TEST_F(ProjectDialogTest, HasItsHelpPage) {
  frmProjectProperties dialog(true);
  hvtest::ExpectHelpForWindow(dialog, 34000);
}

}  // namespace
