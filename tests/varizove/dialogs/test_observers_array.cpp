// The observer array's model without its window (the copies' positions, the
// copies made through the tree), then the dialog over a real engine
// project: the positions of the
// copies (worked out by hand with the factor 3.14159), the array check, the
// copies' labels and content, the base node selected afterwards, a failure
// on the way, and the rotation pick.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>

#include "dialog_fixture.h"
#include "engine/geometry/full_observer.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/observers_array_model.h"

namespace {

using varizove::FrmObserversArray;
using varizove::ObserversArrayModel;

// With the start at (1, 1), counts of 2 by 2 and spacings of 3 and 1, the columns give x = 1 and 4
// and the rows y = 1 and 2. X runs fastest and the start itself is left out, so (4, 1), (1, 2),
// (4, 2) remain.
TEST(ObserversArrayModel, PositionsGoRowByRowWithoutTheStart) {
  struct Case {
    std::optional<double> nx, ny;
    double sx, sy;
    bool defined;
    std::vector<std::array<float, 2>> positions;
  };
  const Case cases[] = {
      {2, 2, 3, 1, true, {{4, 1}, {1, 2}, {4, 2}}},
      {3, 1, 2, 7, true, {{3, 1}, {5, 1}}},
      {1, 1, 3, 1, false, {}},
      // An empty count makes no column.
      {std::nullopt, 1, 3, 1, false, {}},
  };
  for (const Case& c : cases) {
    // The -1 stands for an empty count in the trace text; the model still gets the empty value.
    SCOPED_TRACE(c.nx.value_or(-1));
    ObserversArrayModel model;
    model.txtStart[0].Write(1.0);
    model.txtStart[1].Write(1.0);
    model.txtCount[0].Write(c.nx);
    model.txtCount[1].Write(c.ny);
    model.txtSpace[0].Write(c.sx);
    model.txtSpace[1].Write(c.sy);
    EXPECT_EQ(model.Defined(), c.defined);
    EXPECT_EQ(model.Positions(), c.positions);
  }
}

// Reading resets the counts but leaves the spacing, so the 4 written beforehand becomes 1 while
// the 2.0 survives.
TEST(ObserversArrayModel, ReadingAnObserverStartsAtItWithCountsOfOne) {
  const auto observer = hv::FullObserver::Create();
  ASSERT_TRUE(observer->SetPosition(-7.5f, 1.1f, 1.5f).ok());
  ObserversArrayModel model;
  model.txtCount[0].Write(4.0);
  model.txtSpace[0].Write(2.0);
  model.Read(*observer);
  EXPECT_EQ(model.txtStart[0].Value(), -7.5);
  // The observer holds 1.1 as a single, which widened directly would be about 1.10000002. The
  // exact comparison with the double 1.1 therefore demands that the model read the single back as
  // its short decimal.
  EXPECT_EQ(model.txtStart[1].Value(), 1.1);
  EXPECT_EQ(model.txtStart[2].Value(), 1.5);
  EXPECT_EQ(model.txtCount[0].Value(), 1.0);
  EXPECT_EQ(model.txtSpace[0].Value(), 2.0);
}

// The tree as the array sees it: CloneObject on the project's observers, the
// selected node's identifier and MoveToNode.
struct TreeHost : varizove::ObserverArrayHost {
  // Installs itself as the current host and keeps the one it replaces, which the destructor puts
  // back. The object must stay in place while installed, because its own address is registered.
  explicit TreeHost(std::shared_ptr<hv::Project> p) : project(std::move(p)) {
    previous = varizove::SetObserverArrayHost(this);
  }
  ~TreeHost() override { varizove::SetObserverArrayHost(previous); }
  hv::Status CloneObserver(std::int32_t id, const QString& keyPrefix, const QString& label,
                           const QString& pictureKey) override {
    // The counter goes up before the comparison, so failAt names the failing call counted from 1,
    // and 0 lets every call through. The failure comes before the project is touched: with failAt
    // at 3, two copies exist and the third leaves nothing behind.
    if (++clones == failAt) return hv::Status(hv::Code::E_OUTOFMEMORY);
    auto observers = project->Observers();
    HV_ASSIGN(const auto source, observers->ItemFromID(id));
    HV_ASSIGN(const auto copy, source->Clone());
    HV_ASSIGN(const auto added, observers->Add(copy));
    // The selection moves to the new copy, as IDFirst then reports. Code that wants the base
    // selected afterwards has to ask for it through MoveToNode.
    selected = added->ID();
    nodes << QStringLiteral("%1%2 %3 (%4) %5").arg(keyPrefix).arg(selected).arg(label).arg(selected).arg(pictureKey);
    return {};
  }
  std::int32_t IDFirst() override { return selected; }
  bool MoveToNode(const QString& key) override {
    moves << key;
    // Cuts the prefix off the key and keeps the number: "OBSERVER_2" selects 2.
    selected = key.mid(QStringLiteral("OBSERVER_").size()).toInt();
    return true;
  }
  std::shared_ptr<hv::Project> project;
  std::int32_t selected = -1;
  int clones = 0;
  int failAt = 0;
  QStringList nodes;
  QStringList moves;
  varizove::ObserverArrayHost* previous = nullptr;
};

class ObserverArrayTest : public ::testing::Test {
 protected:
  // Two observers are added so that the base has identifier 2 at index 1, which keeps an
  // identifier from being mistaken for an index. Copies then start at index 2 with identifier 3.
  ObserverArrayTest() {
    (void)*host.project->Observers()->Add();
    base = *host.project->Observers()->Add();
    EXPECT_EQ(base->ID(), 2);
    EXPECT_TRUE(base->SetPosition(10, 20, 1.5f).ok());
    // This direction is the base's last one, by which a later test recognises that a copy carries
    // the directions too.
    EXPECT_TRUE(base->Add(135).ok());
    tree.selected = base->ID();
  }
  // The identifier is set first because that reads the observer and puts the counts back to 1;
  // values written earlier would be lost. The rotation is in degrees.
  std::unique_ptr<FrmObserversArray> Open(int nx, double sx, int ny, double sy, double rotation) {
    auto dialog = std::make_unique<FrmObserversArray>();
    dialog->nId->SetValue(base->ID(), -1, -1);
    dialog->Model().txtCount[0].Write(nx);
    dialog->Model().txtSpace[0].Write(sx);
    dialog->Model().txtCount[1].Write(ny);
    dialog->Model().txtSpace[1].Write(sy);
    dialog->Model().txtOrientation.Write(rotation);
    return dialog;
  }
  // The copies' positions, in the order they were added.
  std::vector<std::array<float, 3>> Copies() {
    std::vector<std::array<float, 3>> copies;
    auto observers = host.project->Observers();
    // Indices 0 and 1 are the fixture's own observers.
    for (std::int32_t i = 2; i < observers->Count(); ++i) {
      auto o = *observers->Item(i);
      copies.push_back({o->x(), o->y(), o->z()});
    }
    return copies;
  }

  hvtest::RecordingHost host;
  // Declared after host, whose project it takes when constructed; members are initialised in the
  // order of declaration.
  TreeHost tree{host.project};
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  std::shared_ptr<hv::FullObserver> base;
};

TEST_F(ObserverArrayTest, OpensOnTheObserversPositionWithCountsOfOne) {
  auto dialog = std::make_unique<FrmObserversArray>();
  dialog->nId->SetValue(base->ID(), -1, -1);
  EXPECT_EQ(dialog->windowTitle(), "Array of Observers");
  EXPECT_EQ(dialog->Model().txtStart[0].Value(), 10.0);
  EXPECT_EQ(dialog->Model().txtStart[1].Value(), 20.0);
  EXPECT_EQ(dialog->Model().txtStart[2].Value(), 1.5);
  EXPECT_EQ(dialog->Model().txtCount[0].Value(), 1.0);
  EXPECT_EQ(dialog->Model().txtCount[1].Value(), 1.0);
  EXPECT_EQ(dialog->Model().txtSpace[0].Value(), 0.0);
  EXPECT_EQ(dialog->Model().txtOrientation.Value(), 0.0);
  // isVisibleTo asks whether the button would show if the dialog did. Plain isVisible would be
  // false for every child here, since the dialog has not been shown.
  EXPECT_FALSE(dialog->cmdApply->isVisibleTo(dialog.get()));
  hvtest::SavePicture(*dialog, "observers_array.png");
}

TEST_F(ObserverArrayTest, CopiesGoRowByRowWithoutTheStartAndTheBaseStays) {
  const auto before = hvtest::Stream(*base);
  auto dialog = Open(3, 5, 2, 4, 0);
  dialog->Ok();
  // Three columns 5 apart and two rows 4 apart make 6 places, less the start at (10, 20): 5
  // copies, each with the base's height of 1.5.
  const std::vector<std::array<float, 3>> expected{
      {15, 20, 1.5f}, {20, 20, 1.5f}, {10, 24, 1.5f}, {15, 24, 1.5f}, {20, 24, 1.5f}};
  EXPECT_EQ(Copies(), expected);
  EXPECT_EQ(hvtest::Stream(*base), before);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(tree.moves, QStringList({"OBSERVER_2"}));
  // Each clone moved the selection on, up to 7, so a 2 here comes from the single move back to the
  // base.
  EXPECT_EQ(tree.selected, 2);
  EXPECT_EQ(host.calls.filter("Draw 6").size(), 5);
  EXPECT_EQ(host.calls.last(), "Refresh");
  EXPECT_EQ(sink.shown.back().second, int(mdlGlobal::kClear));

  // Each copy carries the base's directions; without a description its
  // label is the kind's text.
  auto copy = *host.project->Observers()->Item(2);
  EXPECT_EQ(copy->Count(), base->Count());
  EXPECT_EQ(*copy->Direction(base->Count() - 1), 135.0f);
  EXPECT_EQ(tree.nodes.first(), QStringLiteral("OBSERVER_3 Observer (3) OBSERVER"));
}

TEST_F(ObserverArrayTest, RotatedPositionsUseTheFactor314159) {
  // cos and sin of 30 x 3.14159 / 180 are 0.8660256 and 0.4999996; of 90,
  // 0.0000013 and 1.
  struct Case {
    double rotation;
    std::size_t copy;
    float x, y;
  };
  // Copy 0 is offset by (5, 0): turned by 30 degrees it lands at 10 + 5 x 0.8660256 = 14.330128
  // and 20 + 5 x 0.4999996 = 22.499998. Copy 2 is offset by (0, 4): 10 - 4 x 0.4999996 = 8.000002
  // and 20 + 4 x 0.8660256 = 23.464102.
  for (const Case& c : {Case{30, 0, 14.330128f, 22.499998f}, Case{30, 2, 8.000002f, 23.464102f},
                        Case{90, 0, 10.000007f, 25.0f}}) {
    // Every case starts again from the fixture's two observers, so that the copy's index counts
    // within its own run.
    tree.nodes.clear();
    while (host.project->Observers()->Count() > 2) ASSERT_TRUE(host.project->Observers()->Remove(2).ok());
    auto dialog = Open(3, 5, 2, 4, c.rotation);
    dialog->Ok();
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 5u);
    // The tolerance is tight enough to tell the factors apart: with a full-precision pi the first
    // y would be 22.5, about 2e-6 away.
    EXPECT_NEAR(copies[c.copy][0], c.x, 1e-6) << c.rotation;
    EXPECT_NEAR(copies[c.copy][1], c.y, 1e-6) << c.rotation;
  }
}

TEST_F(ObserverArrayTest, AnArrayWithoutExtentIsRefusedAndAddsNothing) {
  struct Case {
    int nx;
    double sx;
    int ny;
    double sy;
    bool defined;
  };
  // A count of 1 gives no extent whatever its spacing, and neither does a spacing of 0 whatever
  // its count. One axis with both is enough, even at 0.001.
  for (const Case& c : {Case{1, 5, 1, 4, false}, Case{3, 0, 2, 0, false}, Case{5, 0, 2, 10, true},
                        Case{2, 0.001, 1, 0, true}}) {
    EXPECT_EQ(varizove::ArrayDefined(c.nx, c.sx, c.ny, c.sy), c.defined) << c.nx << " " << c.sx;
  }
  auto dialog = Open(1, 5, 1, 4, 0);
  // The answer is queued before Ok, because the message is raised and answered while Ok is still
  // running.
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  // Said over the dialog, not in the status bar behind it.
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, "Error in the definition of the array");
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, dialog->windowTitle());
  EXPECT_EQ(host.project->Observers()->Count(), 2);
  // The result is still 0 because the dialog was not accepted.
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_TRUE(tree.moves.isEmpty());

  // Stacked copies pass: five per row at the same place.
  dialog = Open(5, 0, 2, 10, 0);
  dialog->Ok();
  // 5 x 2 places less the start make 9: four copies lie on the base itself and five at y = 30.
  EXPECT_EQ(host.project->Observers()->Count(), 2 + 9);
}

TEST_F(ObserverArrayTest, DescriptionLabelsTheCopies) {
  ASSERT_TRUE(base->Description(u"Driver").ok());
  auto dialog = Open(2, 1, 1, 0, 0);
  dialog->Ok();
  ASSERT_EQ(tree.nodes.size(), 1);
  EXPECT_EQ(tree.nodes.first(), QStringLiteral("OBSERVER_3 Driver (3) OBSERVER"));
  EXPECT_EQ(varizove::FromText((*host.project->Observers()->Item(2))->Description()), "Driver");
}

TEST_F(ObserverArrayTest, AFailureOnTheWayKeepsTheCopiesMadeAndSelectsTheBase) {
  // The third of five copies fails, so two remain, each already drawn.
  tree.failAt = 3;
  auto dialog = Open(3, 5, 2, 4, 0);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog->Ok();
  EXPECT_EQ(host.project->Observers()->Count(), 2 + 2);
  EXPECT_EQ(host.calls.filter("Draw 6").size(), 2);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_OUTOFMEMORY)));
  EXPECT_EQ(tree.moves, QStringList({"OBSERVER_2"}));
  // Unlike a refused array, a failure part way still closes the dialog as accepted, since copies
  // have been added to the project.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(host.calls.last(), "Refresh");
}

// The model alone: each copy drawn as it is placed; the failure ends the
// walk with the copies made so far kept.
TEST_F(ObserverArrayTest, TheModelPlacesEachCopyThenStopsAtAFailure) {
  ObserversArrayModel model;
  model.Read(*base);
  // Reading left the row count at 1, so this is one row of three copies at x = 12.5, 15 and 17.5,
  // the last of which is not reached.
  model.txtCount[0].Write(4.0);
  model.txtSpace[0].Write(2.5);
  tree.failAt = 3;
  std::vector<std::int32_t> drawn;
  EXPECT_THROW(model.MakeCopies(tree, *host.project->Observers(), base->ID(),
                                [&](std::int32_t id) { drawn.push_back(id); }),
               mdlGlobal::StatusError);
  // The callback gets the identifiers of the copies, which follow the base's 2; the failed one is
  // not reported.
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{3, 4}));
  ASSERT_EQ(Copies().size(), 2u);
  EXPECT_EQ(Copies()[1], (std::array<float, 3>{15, 20, 1.5f}));
  // No observer of that identifier: nothing is cloned.
  tree.clones = 0;
  // With the scripted failure off, the exception below can come only from the unknown identifier
  // 99.
  tree.failAt = 0;
  EXPECT_THROW(model.MakeCopies(tree, *host.project->Observers(), 99, {}), mdlGlobal::StatusError);
  EXPECT_EQ(tree.clones, 0);
}

TEST_F(ObserverArrayTest, AHundredByAHundredArrayAddsEveryCopy) {
  auto dialog = Open(100, 1, 100, 1, 0);
  dialog->Ok();
  // 100 x 100 places less the start. The last copy is 99 steps from the base on both axes: 10 + 99
  // = 109 and 20 + 99 = 119.
  ASSERT_EQ(host.project->Observers()->Count(), 2 + 9999);
  auto last = *host.project->Observers()->Item(2 + 9998);
  EXPECT_EQ(last->x(), 109.0f);
  EXPECT_EQ(last->y(), 119.0f);
}

TEST_F(ObserverArrayTest, RotationPickTurnsTheArraysExtentAboutTheStart) {
  hvtest::PickHost picks;
  auto dialog = Open(3, 5, 2, 4, 0);
  picks.script.Click({10, 30, 0});  // straight up from the start
  dialog->PickAngle();
  EXPECT_NEAR(*dialog->Model().txtOrientation.Value(), 90.0, 0.001);
  // The pick has released every lock it took on the host.
  EXPECT_EQ(picks.lockDepth, 0);
  // A right click ends the pick without a point, and the angle found before stays.
  picks.script.RightClick();
  dialog->PickAngle();
  EXPECT_NEAR(*dialog->Model().txtOrientation.Value(), 90.0, 0.001);
}

TEST_F(ObserverArrayTest, CancelAddsNothingAndLeavesTheStatusBar) {
  hvtest::ScriptedModalRun run;
  // The script is laid down before the dialog is opened, since ShowObserversArray returns only
  // after the modal run has ended. The values it writes would make three copies if they were
  // accepted.
  run.Answer("frmObserversArray", {[](QDialog& d) {
               auto& dialog = static_cast<FrmObserversArray&>(d);
               dialog.Model().txtCount[0].Write(4.0);
               dialog.Model().txtSpace[0].Write(2.0);
               dialog.Cancel();
             }});
  // Counted before the dialog opens, so that a text shown while opening or cancelling would be
  // noticed too.
  const auto shown = sink.shown.size();
  EXPECT_EQ(varizove::ShowObserversArray(base->ID()), QDialog::Rejected);
  EXPECT_EQ(host.project->Observers()->Count(), 2);
  EXPECT_EQ(sink.shown.size(), shown);
}

// Help opens the array's page, which names every caption of the dialog;
// every number of a field opens a page.
TEST_F(ObserverArrayTest, HasItsHelpPage) {
  auto dialog = Open(2, 5, 1, 0, 0);
  hvtest::ExpectHelpForWindow(*dialog, dialog->HelpContextId());
}

}  // namespace
