// Projects saved, closed and opened again through the life cycle.
#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/status_messages.h"

namespace lifecycletest {
namespace {

using RoundTrip = LifeCycleTest;

TEST_F(RoundTrip, ANewFreeProjectComesBackWithItsGrid) {
  New(QStringLiteral("SUPER"));
  auto grid = *Project()->Grids()->Add();
  ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 2, 3, 0).ok());
  // The project has no file name yet, so SaveProject asks for one; the answer has to be queued
  // before the call.
  presenter.AnswerFile(File("free.lpf"));
  ASSERT_TRUE(cycle.SaveProject());
  cycle.CloseProject();  // saved: no question
  ASSERT_EQ(Project(), nullptr);
  EXPECT_EQ(host.caption, Brand());

  // Queues the choice the dialog will make, so it must come before NewOrOpenProject shows it.
  ChooseFile(File("free.lpf"));
  cycle.NewOrOpenProject(false);
  ASSERT_NE(Project(), nullptr);
  EXPECT_EQ(host.caption, Brand() + " (" + File("free.lpf") + ")");
  ASSERT_EQ(Project()->Grids()->Count(), 1);
  // A count that fails reads as 0 and so fails the check, since one point was saved.
  EXPECT_EQ(Project()->Grids()->Item(0).value()->Count().value_or(0), 1);
  EXPECT_EQ(host.drawing.Labels().count("GRID_1"), 1u);
  EXPECT_EQ(host.log.back(), "ZoomExtend");
  EXPECT_EQ(host.recents.front(), File("free.lpf"));
}

TEST_F(RoundTrip, AReopenedRoadIsUnchangedBecauseItsEventsCameDuringTheRead) {
  const QString file = Saved(Road(), "road.lpf");
  cycle.OpenProjectFile(file);
  ASSERT_NE(Project(), nullptr);
  // The road was generated while it was read, with the window listening.
  ASSERT_NE(host.events, nullptr);
  // Exactly one: a second generation once the reading is through would make it 2.
  EXPECT_EQ(host.events->generated, 1);
  EXPECT_GT(host.events->descriptions, 0);
  EXPECT_GT(Project()->Shapes()->Count(), 0);
  EXPECT_FALSE(Project()->Changed());
  // Closing at once asks nothing (the scripted presenter has no answer).
  cycle.CloseProject();
  EXPECT_EQ(Project(), nullptr);
  EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(RoundTrip, AnAttachedDrawingIsReadBeforeTheProjectIsDrawn) {
  New(QStringLiteral("SUPER"));
  auto grid = *Project()->Grids()->Add();
  ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  ASSERT_TRUE(grid->AddPosition(-1, 20, 6, 0).ok());
  presenter.AnswerFile(Data("site_plan.dxf"));
  const QString attached = cycle.AttachCADFile();
  ASSERT_EQ(attached, Data("site_plan.dxf"));
  // What the attach command records in the project.
  ASSERT_TRUE(Project()->Extras()->Count(1).ok());
  // The open looks for the drawing's path in extra 0, as a string; a number there gives a warning
  // instead.
  ASSERT_TRUE(Project()->Extras()->At(0, hv::ExtraValue::String(attached.toStdU16String())).ok());
  presenter.AnswerFile(File("attached.lpf"));
  ASSERT_TRUE(cycle.SaveProject());
  cycle.CloseProject();
  // With the model space empty here, the labels counted after the reopening can only come from
  // that reopening.
  EXPECT_EQ(host.drawing.control.Drawing().ModelSpaceEntities().Count(), 0u);

  // indexOf below takes the first match, so entries logged before the reopening must go.
  host.log.clear();
  cycle.OpenProjectFile(File("attached.lpf"));
  const auto from = host.log.indexOf("OpenDrawing(site_plan.dxf)");
  ASSERT_GE(from, 0);
  // Three entries in a row: the drawing is opened before UpdateProject draws the project.
  EXPECT_EQ(host.log.mid(from, 3), (QStringList{"OpenDrawing(site_plan.dxf)", "start", "UpdateProject(0, true, -1)"}));
  const auto labels = host.drawing.Labels();
  // Layers and grid label together show that drawing the project does not wipe out the attached
  // drawing.
  EXPECT_EQ(labels.count("layer SITE"), 2u);
  EXPECT_EQ(labels.count("layer TREES"), 1u);
  EXPECT_EQ(labels.count("GRID_1"), 1u);
  // A drawing that could not be shown would leave its warning as the last message.
  EXPECT_EQ(LastMessage(), std::make_pair(QString(), int(mdlGlobal::kClear)));
}

TEST_F(RoundTrip, AHundredOpensAndClosesLeaveNoEngineObjectBehind) {
  const QString file = Saved(SearchProject({30, 35}), "search.lpf");
  // Weak pointers, because shared ones would themselves keep the objects alive.
  std::vector<std::weak_ptr<hv::Object>> seen;
  for (int i = 0; i < 100; ++i) {
    cycle.OpenProjectFile(file);
    ASSERT_NE(cycle.masterBatch(), nullptr);
    seen.push_back(Project());
    seen.push_back(cycle.masterBatch());
    seen.push_back(RoadOf(*Project()));
    cycle.CloseProject();
  }
  // 300 pointers are checked, three a round. An object leaked in every round counts 100; one held
  // only until the next open still counts 1, from the last round.
  std::size_t alive = 0;
  for (const auto& object : seen) alive += object.expired() ? 0 : 1;
  EXPECT_EQ(alive, 0u);
}

}  // namespace
}  // namespace lifecycletest
