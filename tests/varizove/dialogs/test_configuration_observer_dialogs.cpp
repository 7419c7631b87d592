// The configuration and observer property dialogs over a real engine
// project: their openers through the modal run, the write-back with what
// follows it, the observer's validation order, its visibility rules, the
// directions list and the picks in the design view.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "engine/core/stream.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "tests/varizove/dialogs/property_dialogs_fixture.h"
#include "tests/varizove/dialogs/refused_texts.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/help_page_check.h"
#include "varizove/dialogs/frm_configuration_properties.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/services/entry_guard.h"

namespace {

using varizove::frmConfigurationProperties;
using varizove::frmObserverProperties;

template <class T>
std::vector<std::uint8_t> Stream(T& object) {
  hv::MemoryStream out;
  EXPECT_TRUE(object.Save(out, false).ok());
  return out.Bytes();
}

class ConfigurationDialogTest : public hvtest::PropertyDialogsTest {
 protected:
  ConfigurationDialogTest() {
    for (int i = 0; i < 3; ++i) configuration = *host.project->Configurations()->Add();
    EXPECT_EQ(configuration->ID(), 3);
  }
  std::shared_ptr<hv::Configuration> configuration;
};

TEST_F(ConfigurationDialogTest, OkLabelsTheNodeByDescriptionOrKindAndNeverCallsTheCadLink) {
  struct Case {
    QString description;
    QString label;
  };
  for (const Case& c : {Case{"", "Configuration (3)"}, Case{"North", "North (3)"}}) {
    host.calls.clear();
    hvtest::ScriptedModalRun run;
    run.Answer("frmConfigurationProperties", {[&](QDialog& d) {
                 auto& dialog = static_cast<frmConfigurationProperties&>(d);
                 EXPECT_EQ(dialog.windowTitle(), "Configuration properties");
                 EXPECT_EQ(dialog.HelpContextId(), 14000);
                 dialog.txtDescription->SetText(c.description);
                 dialog.Ok();
               }});
    EXPECT_EQ(varizove::ShowConfigurationProperties(3, nullptr), QDialog::Accepted);
    EXPECT_EQ(varizove::FromText(configuration->Description()), c.description);
    EXPECT_EQ(host.calls, QStringList({"FillConfigurationProperties 3 mode 1", "Rename " + c.label}));
  }
}

TEST_F(ConfigurationDialogTest, ApplyDisablesAtOnceCancelKeepsItAndOkWritesTheSameAgain) {
  ASSERT_TRUE(configuration->Enabled());
  sink.shown.clear();
  mdlGlobal::ShowMessage("earlier", mdlGlobal::kInformation);
  hvtest::ScriptedModalRun run;
  run.Answer("frmConfigurationProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<frmConfigurationProperties&>(d);
               EXPECT_TRUE(dialog.chkEnabled->isChecked());
               dialog.chkEnabled->setChecked(false);
               dialog.txtDescription->SetText("South");
               dialog.Apply();
               EXPECT_FALSE(configuration->Enabled());
               // The write leaves the status bar as it was.
               EXPECT_EQ(LastStatus().first, "earlier");
               dialog.Cancel();
             }});
  run.Answer("frmConfigurationProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<frmConfigurationProperties&>(d);
               dialog.Apply();
               dialog.Ok();
             }});
  EXPECT_EQ(varizove::ShowConfigurationProperties(3, nullptr), QDialog::Rejected);
  EXPECT_FALSE(configuration->Enabled());
  EXPECT_EQ(LastStatus(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  const auto before = Stream(*configuration);
  EXPECT_EQ(varizove::ShowConfigurationProperties(3, nullptr), QDialog::Accepted);
  EXPECT_EQ(Stream(*configuration), before);
  EXPECT_EQ(varizove::FromText(configuration->Description()), "South");
}

// A write refused by the engine after the fields went into the copy.
class RefusingConfigurationDialog : public frmConfigurationProperties {
 protected:
  void WriteFields(hv::Configuration& copy) override {
    frmConfigurationProperties::WriteFields(copy);
    throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL), "The drive went away");
  }
};

TEST_F(ConfigurationDialogTest, EngineErrorShowsAnErrorKeepsTheConfigurationAndRefreshesNothing) {
  const auto before = Stream(*configuration);
  RefusingConfigurationDialog dialog;
  dialog.nId->SetValue(3, -1, -1);
  dialog.show();
  dialog.chkEnabled->setChecked(false);
  const std::size_t shownBefore = sink.shown.size();
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog.Apply();
  // Told over the dialog, where the user is looking, not in the status bar behind it.
  const auto& told = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(told.text, "The drive went away");
  EXPECT_EQ(told.title, "Configuration properties");
  EXPECT_EQ(told.icon, hv::widgets::MessageIcon::Error);
  EXPECT_EQ(sink.shown.size(), shownBefore);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.chkEnabled->isChecked());
  EXPECT_EQ(Stream(*configuration), before);
  EXPECT_TRUE(host.calls.isEmpty());
  SavePicture(dialog, "configuration_properties.png");
}

class ObserverDialogTest : public hvtest::PropertyDialogsTest {
 protected:
  ObserverDialogTest() {
    // Grid 1 computes luminance, grid 2 illuminance, grid 3 nothing asked here.
    for (int i = 0; i < 3; ++i) {
      grids.push_back(*host.project->Grids()->Add());
      EXPECT_TRUE(grids.back()->Type(hv::hvRectangularGrid).ok());
    }
    EXPECT_TRUE(grids[0]->Calculation(hv::hvLuminance, true).ok());
    EXPECT_TRUE(grids[0]->Description(u"Road").ok());
    EXPECT_TRUE(grids[1]->Calculation(hv::hvIlluminance, true).ok());
    for (int i = 0; i < 5; ++i) observer = *host.project->Observers()->Add();
    EXPECT_EQ(observer->ID(), 5);
    EXPECT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
    EXPECT_EQ(observer->Count(), 1);  // a new observer looks along 0
    EXPECT_TRUE(observer->z(1.5f).ok());
  }
  std::unique_ptr<frmObserverProperties> Open() {
    auto dialog = std::make_unique<frmObserverProperties>();
    dialog->nId->SetValue(5, -1, -1);
    return dialog;
  }
  static bool Shown(const QWidget* widget) { return !widget->isHidden(); }

  std::vector<std::shared_ptr<hv::Grid>> grids;
  std::shared_ptr<hv::FullObserver> observer;
};

TEST_F(ObserverDialogTest, ReferenceListsHoldNoneThenTheGridsComputingTheQuantity) {
  auto dialog = Open();
  ASSERT_EQ(dialog->cboGridTI->count(), 2);
  EXPECT_EQ(dialog->cboGridTI->itemText(0), "None");
  EXPECT_EQ(dialog->cboGridTI->itemData(0).toInt(), -1);
  EXPECT_EQ(dialog->cboGridTI->itemText(1), "Road (1)");
  ASSERT_EQ(dialog->cboGridGR->count(), 2);
  EXPECT_EQ(dialog->cboGridGR->itemText(1), "Grid (2)");
  EXPECT_EQ(dialog->cboGridGR->itemData(1).toInt(), 2);
  EXPECT_EQ(dialog->windowTitle(), "Observer properties");
  EXPECT_EQ(dialog->HelpContextId(), 29000);
}

// Every number the dialog writes back, emptied or typed as a text no field
// takes, is refused by Ok by its caption; the observer stays as it was.
TEST_F(ObserverDialogTest, OkRefusesEveryTextAFieldCannotTake) {
  const auto before = hvtest::Stream(*observer);
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(*dialog, *dialog->cmdOk, presenter, [&] {
    EXPECT_EQ(hvtest::Stream(*observer), before);
  });
  for (const char* caption : {"X", "Y", "Z"})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

// Each field at each end of what it takes: the observer takes it, or the
// refusal says why.
TEST_F(ObserverDialogTest, EveryNumberAFieldTakesIsWrittenOrRefusedWithAReason) {
  auto dialog = Open();
  dialog->show();
  const QStringList tried = hvtest::ExpectEveryTakenTextIsWrittenOrExplained(
      *dialog, dialog->cmdApply->isVisible() ? *dialog->cmdApply : *dialog->cmdOk);
  EXPECT_TRUE(tried.contains("Scale of object")) << tried.join(", ").toStdString();
}

TEST_F(ObserverDialogTest, ValidationRefusesInOrderAndLeavesTheObserverAndTheDialog) {
  struct Case {
    const char* what;
    std::function<void(frmObserverProperties&)> edit;
    QString message;  // empty: validates
    std::function<QWidget*(frmObserverProperties&)> field;  // the one given the focus
  };
  const std::vector<Case> cases{
      {"no box", [](frmObserverProperties& d) { d.chkCalculation[0]->setChecked(false); },
       "No calculation code defined", [](frmObserverProperties& d) -> QWidget* { return d.chkCalculation[0]; }},
      {"no direction", [](frmObserverProperties& d) { d.RemoveDirection(); }, "The directions aren't defined",
       [](frmObserverProperties& d) -> QWidget* { return d.txtDirection; }},
      {"GR on None, EAve 0",
       [](frmObserverProperties& d) {
         d.chkCalculation[2]->setChecked(true);
         d.chkCalculation[1]->setChecked(true);  // TI also refused, but GR is judged first
       },
       "No value or reference for Eave", [](frmObserverProperties& d) -> QWidget* { return d.txtEAve; }},
      {"TI on None, LAve 0", [](frmObserverProperties& d) { d.chkCalculation[1]->setChecked(true); },
       "No value or reference for Lave", [](frmObserverProperties& d) -> QWidget* { return d.txtLAve; }},
      // Two picked angles of the same whole degree: refused before the engine,
      // which would take the list one angle at a time.
      {"the same direction twice", [](frmObserverProperties& d) { d.Model().directions.Replace({10.2f, 9.8f}); },
       "Directions: \u201C10\u201D gives the angle 10 a second time. Type angles from 0 to 359.9999 degrees with at "
       "most 4 decimals, each once, separated by \u201C;\u201D.",
       [](frmObserverProperties& d) -> QWidget* { return d.txtDirection; }},
      {"VL with one direction", [](frmObserverProperties&) {}, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.calls.clear();
    const auto before = Stream(*observer);
    auto dialog = Open();
    dialog->show();
    c.edit(*dialog);
    if (!c.message.isEmpty()) presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    dialog->Apply();
    if (c.message.isEmpty()) {
      EXPECT_EQ(LastStatus().second, int(mdlGlobal::kClear));
      EXPECT_EQ(host.calls, QStringList({"FillObserverProperties 5 mode 1", "Rename Observer (5)", "AddObserver 5 1",
                                         "Refresh"}));
    } else {
      const QString told = presenter.Last<hv::widgets::MessageRequest>().text;
      EXPECT_TRUE(told.endsWith(c.message)) << told.toStdString();
      EXPECT_EQ(dialog->focusWidget(), c.field(*dialog));
      EXPECT_EQ(Stream(*observer), before);
      EXPECT_TRUE(host.calls.isEmpty());
      EXPECT_TRUE(dialog->isVisible());
    }
  }
}

TEST_F(ObserverDialogTest, VisibilityFollowsTheBoxesAndTheListsWhoeverChangesThem) {
  auto dialog = Open();
  EXPECT_FALSE(Shown(dialog->cboGridTI));
  EXPECT_FALSE(Shown(dialog->txtLAve));
  EXPECT_FALSE(Shown(dialog->txtRau));

  dialog->chkCalculation[1]->setChecked(true);
  EXPECT_TRUE(Shown(dialog->cboGridTI));
  EXPECT_TRUE(Shown(dialog->txtLAve));
  EXPECT_EQ(dialog->txtLAve->Value(), 0.0);  // the load-time content
  dialog->cboGridTI->setCurrentIndex(1);
  EXPECT_FALSE(Shown(dialog->txtLAve));
  dialog->chkCalculation[1]->setChecked(false);
  EXPECT_EQ(dialog->cboGridTI->currentIndex(), 0);
  EXPECT_FALSE(Shown(dialog->cboGridTI));
  EXPECT_FALSE(Shown(dialog->lblLAve));
  dialog->chkCalculation[1]->setChecked(true);
  EXPECT_EQ(dialog->cboGridTI->currentIndex(), 0);
  EXPECT_TRUE(Shown(dialog->txtLAve));

  dialog->chkCalculation[2]->setChecked(true);
  EXPECT_TRUE(Shown(dialog->cboGridGR));
  EXPECT_TRUE(Shown(dialog->txtEAve));
  EXPECT_TRUE(Shown(dialog->txtRau));
  EXPECT_EQ(dialog->txtRau->Value(), 0.3);
  dialog->cboGridGR->setCurrentIndex(1);
  EXPECT_FALSE(Shown(dialog->txtEAve));
  EXPECT_TRUE(Shown(dialog->txtRau));
  dialog->chkCalculation[0]->setChecked(false);  // VL changes nothing else
  EXPECT_TRUE(Shown(dialog->cboGridGR));
}

TEST_F(ObserverDialogTest, StoredReferenceThatNoLongerComputesShowsNoneAndOkWritesTheTypedValue) {
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->IDOfReferenceGridForTI(1).ok());
  ASSERT_TRUE(grids[0]->Calculation(hv::hvLuminance, false).ok());
  auto dialog = Open();
  EXPECT_EQ(dialog->cboGridTI->count(), 1);
  EXPECT_EQ(dialog->cboGridTI->currentIndex(), 0);
  EXPECT_TRUE(Shown(dialog->txtLAve));
  ASSERT_TRUE(dialog->txtLAve->SetValue(2.5).ok());
  dialog->Ok();
  EXPECT_EQ(observer->IDOfReferenceGridForTI().value_or(0), -1);
  EXPECT_EQ(observer->LAve().value_or(0), 2.5f);
}

TEST_F(ObserverDialogTest, ReadShowsReferencesAndValuesOfComputedQuantitiesOnly) {
  ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
  ASSERT_TRUE(observer->IDOfReferenceGridForGR(2).ok());
  ASSERT_TRUE(observer->Rau(0.5f).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->LAve(4).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvTI, false).ok());
  auto dialog = Open();
  EXPECT_EQ(dialog->cboGridGR->currentIndex(), 1);
  EXPECT_FALSE(Shown(dialog->txtEAve));
  EXPECT_EQ(dialog->txtRau->Value(), 0.5f);
  // TI is off: checking it shows the field with its load-time 0, not 4.
  dialog->chkCalculation[1]->setChecked(true);
  EXPECT_EQ(dialog->txtLAve->Value(), 0.0);
}

// A stored angle reads as stored (12.6, as the pane and the printouts show
// it), and the direction field takes it as it reads.
TEST_F(ObserverDialogTest, DirectionButtonsFollowTheSelectionAndStoredDegreesStayAsStored) {
  ASSERT_TRUE(observer->RemoveAll().ok());
  ASSERT_TRUE(observer->Add(12.6f).ok());
  auto dialog = Open();
  ASSERT_EQ(dialog->lstDirections->count(), 1);
  EXPECT_EQ(dialog->lstDirections->item(0)->text(), "12.6");
  EXPECT_EQ(dialog->txtDirection->Value(), 12.6);
  EXPECT_TRUE(dialog->cmdRemove->isEnabled());
  dialog->RemoveDirection();
  EXPECT_EQ(dialog->lstDirections->count(), 0);
  EXPECT_FALSE(dialog->cmdRemove->isEnabled());
  EXPECT_FALSE(dialog->cmdUpdate->isEnabled());
  ASSERT_TRUE(dialog->txtDirection->SetValue(13).ok());
  dialog->AddDirection();
  ASSERT_TRUE(dialog->txtDirection->SetValue(200).ok());
  dialog->AddDirection();
  dialog->lstDirections->setCurrentRow(0);  // the list click copies the entry
  EXPECT_EQ(dialog->txtDirection->Value(), 13);
  EXPECT_TRUE(dialog->cmdUpdate->isEnabled());
  dialog->Ok();
  ASSERT_EQ(observer->Count(), 2);
  EXPECT_FLOAT_EQ(observer->Direction(0).value_or(0), 13.0f);
  EXPECT_FLOAT_EQ(observer->Direction(1).value_or(0), 200.0f);
}

TEST_F(ObserverDialogTest, PickedDirectionsReplaceTheListInPickOrderAndADuplicateIsRefusedAtOk) {
  auto dialog = Open();
  dialog->show();
  ASSERT_TRUE(dialog->txtStart[0]->SetValue(10).ok());
  ASSERT_TRUE(dialog->txtStart[1]->SetValue(10).ok());
  // From the typed base (10, 10): straight down, up, up.
  picks.script.Click({10, 0, 0});
  picks.script.Click({10, 20, 0});
  picks.script.Click({10, 30, 0});
  picks.script.RightClick();
  dialog->PickDirections();
  QStringList shown;
  for (int i = 0; i < dialog->lstDirections->count(); ++i) shown << dialog->lstDirections->item(i)->text();
  EXPECT_EQ(shown, QStringList({"270", "90", "90"}));
  EXPECT_FALSE(dialog->Directions().Selected().has_value());
  EXPECT_FALSE(dialog->cmdRemove->isEnabled());
  EXPECT_EQ(picks.lockDepth, 0);

  const auto before = Stream(*observer);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  // Named by the field and the angle, before the engine is asked.
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "Directions: \u201C90\u201D gives the angle 90 a second time. Type angles from 0 to 359.9999 degrees "
            "with at most 4 decimals, each once, separated by \u201C;\u201D.");
  EXPECT_EQ(dialog->focusWidget(), dialog->txtDirection);
  EXPECT_EQ(Stream(*observer), before);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->lstDirections->count(), 3);
}

TEST_F(ObserverDialogTest, PositionPickKeepsZAndACancelledPickChangesNothing) {
  host.selectedKey = "OBSERVER_5";
  auto dialog = Open();
  dialog->show();
  picks.script.RightClick();
  dialog->PickStart();
  picks.script.RightClick();
  dialog->PickDirection();
  picks.script.RightClick();
  dialog->PickDirections();
  EXPECT_EQ(dialog->txtStart[0]->Value(), 0.0);
  ASSERT_EQ(dialog->lstDirections->count(), 1);
  EXPECT_TRUE(dialog->isVisible());

  // The click moves the tree's selection to the project's node, as the
  // design window's activation does.
  picks.script.Then([&] { host.selectedKey = "PRJ"; });
  picks.script.Click({3.25, -7.5, 99});
  dialog->PickStart();
  EXPECT_EQ(dialog->txtStart[0]->Value(), 3.25);
  EXPECT_EQ(dialog->txtStart[1]->Value(), -7.5);
  EXPECT_EQ(dialog->txtStart[2]->Value(), 1.5);

  // One direction from the typed position, added to the list in order.
  picks.script.Click({3.25, 10, 0});
  dialog->PickDirection();
  EXPECT_EQ(dialog->Directions().Entries(), QStringList({"0", "90"}));
  EXPECT_EQ(dialog->Directions().Selected(), 1);
  // Just short of east (359.7 degrees) is the whole degree 0: the 0 held is
  // selected, nothing is added, and Ok takes the list.
  picks.script.Click({13.249862922474268, -7.552359638314195, 0});
  dialog->PickDirection();
  EXPECT_EQ(dialog->Directions().Entries(), QStringList({"0", "90"}));
  EXPECT_EQ(dialog->Directions().Selected(), 0);
  dialog->Ok();
  EXPECT_EQ(observer->x(), 3.25f);
  EXPECT_EQ(observer->z(), 1.5f);
  EXPECT_EQ(observer->Count(), 2);
  EXPECT_EQ(picks.lockDepth, 0);
  // The node the dialog was opened from takes the label, not the selected one.
  EXPECT_EQ(host.renamedKeys, QStringList({"OBSERVER_5"}));
}

TEST_F(ObserverDialogTest, OpenerShowsTheDialogModallyAndOkRedrawsTheObserverThenRefreshes) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmObserverProperties", {[&](QDialog& d) {
               auto& dialog = static_cast<frmObserverProperties&>(d);
               dialog.chkCalculation[1]->setChecked(true);
               dialog.cboGridTI->setCurrentIndex(1);
               dialog.txtDescription->SetText("");
               dialog.Ok();
             }});
  EXPECT_EQ(varizove::ShowObserverProperties(5, nullptr), QDialog::Accepted);
  EXPECT_EQ(observer->IDOfReferenceGridForTI().value_or(0), 1);
  EXPECT_EQ(host.calls, QStringList({"FillObserverProperties 5 mode 1", "Rename Observer (5)", "AddObserver 5 1",
                                     "Refresh"}));
}

TEST_F(ObserverDialogTest, PictureOfTheDialog) {
  ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
  ASSERT_TRUE(observer->Add(90).ok());
  auto dialog = Open();
  dialog->show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {dialog->lstDirections};
  SavePicture(*dialog, "observer_properties.png", needs);
}

// Opened as the program opens it, the directions list shows its directions
// whatever brings it the focus, with and without a current direction.
TEST_F(ObserverDialogTest, TheDirectionsShowWhateverBringsTheFocus) {
  for (float angle : {30.0f, 90.0f, 180.0f}) ASSERT_TRUE(observer->Add(angle).ok());
  hvtest::ScriptedModalRun run;
  run.Answer("frmObserverProperties",
             {hvtest::ShowsRowsThenCancel(
                 [](QDialog& d) { return static_cast<frmObserverProperties&>(d).lstDirections; },
                 "observer_focused_directions")});
  (void)varizove::ShowObserverProperties(5, nullptr);
}

// Help opens the observer's page, which names every caption the dialog shows
// with each quantity ticked; every number of a field opens a page.
TEST_F(ObserverDialogTest, HasItsHelpPage) {
  auto dialog = Open();
  for (QCheckBox* box : dialog->chkCalculation) box->setChecked(true);
  hvtest::ExpectHelpForWindow(*dialog, 29000);
}

}  // namespace
