// The grids collection: slot sizing on Add, removal hooks, the standard-project
// hop, result bookkeeping, virtual and typed access, and its stream.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::Grid;

namespace {

class GridsCollection : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { project = hvtest::FakeProject::Create(); }
  std::shared_ptr<hvtest::FakeProject> project;
};

TEST_F(GridsCollection, AddSizesTheSlotsAndMarksTheProject) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->cameras->Add().ok());
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  auto added = project->grids->Add();
  ASSERT_TRUE(added.ok());
  auto grid = *added;
  EXPECT_EQ(grid->ID(), 1);
  EXPECT_EQ(grid->Parent().get(), project->grids.get());
  EXPECT_TRUE(grid->Changed());
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvRadialIlluminance, true).ok());
  // Every point: two configurations, one radial value each.
  for (std::int32_t p = 0; p < 4; ++p) {
    EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 1, p, -1, 0).ok());
    EXPECT_EQ(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 2, p, -1, 0), Code::IndexOutOfLimit);
    EXPECT_EQ(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 1, p, -1, 1), Code::IndexOutOfLimit);
  }
  EXPECT_EQ(*project->grids->CountConfigurations_(), 2);
  EXPECT_EQ(*project->grids->CountCameras_(), 1);
  // A grid that belongs somewhere is refused; a freed one is adopted with a new ID.
  auto other = hvtest::FakeProject::Create();
  EXPECT_EQ(other->grids->Add(grid).status(), Code::E_INVALIDARG);
  ASSERT_TRUE(project->grids->Remove(0).ok());
  EXPECT_EQ(grid->ID(), -1);
  ASSERT_TRUE(project->grids->Add()->get() != nullptr);
  ASSERT_TRUE(other->grids->Add()->get() != nullptr);
  auto adopted = other->grids->Add(grid);
  ASSERT_TRUE(adopted.ok());
  EXPECT_EQ(grid->ID(), 2);
}

TEST_F(GridsCollection, RemovalTellsTheProjectTheIdentifier) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(project->grids->Add().ok());
  (*project->grids->Item(0))->ID_(7);
  project->ResetChanged(false);
  ASSERT_TRUE(project->grids->Remove(0).ok());
  ASSERT_TRUE(project->grids->RemoveFromID(3).ok());
  EXPECT_EQ(project->grids->RemoveFromID(3), Code::IndexOutOfLimit);
  EXPECT_EQ(project->grids->Remove(5), Code::IndexOutOfLimit);
  ASSERT_TRUE(project->grids->RemoveAll().ok());
  EXPECT_EQ(project->gridRemoved, (std::vector<std::int32_t>{7, 3, -1}));
  EXPECT_TRUE(project->grids->Changed());
  EXPECT_TRUE(project->Changed());
  EXPECT_EQ(project->grids->Count(), 0);
}

TEST_F(GridsCollection, StandardProjectsKeepGridChangesToThemselves) {
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  project->standard = true;
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(grid->Count(3).ok());
  EXPECT_TRUE(project->grids->Changed());
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  ASSERT_TRUE(project->grids->Remove(0).ok());
  EXPECT_FALSE(project->Changed());
  project->standard = false;
  ASSERT_TRUE(project->grids->Add().ok());
  EXPECT_TRUE(project->Changed());
}

TEST_F(GridsCollection, TypedAndVirtualAccess) {
  const hv::hvGridType types[] = {hv::hvRectangularGrid, hv::hvLinearGrid, hv::hvRectangularGrid};
  for (auto type : types) hvtest::AddGrid(*project, type);
  EXPECT_EQ(project->grids->CountTyped(hv::hvRectangularGrid), 2);
  EXPECT_EQ(project->grids->CountTyped(hv::hvPolarGrid), 0);
  EXPECT_EQ((*project->grids->ItemTyped(1, hv::hvRectangularGrid))->ID(), 3);
  EXPECT_EQ((*project->grids->ItemTyped(0, hv::hvLinearGrid))->ID(), 2);
  EXPECT_EQ(project->grids->ItemTyped(2, hv::hvRectangularGrid).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(project->grids->ItemTyped(-1, hv::hvRectangularGrid).status(), Code::IndexOutOfLimit);

  (*project->grids->Item(0))->Virtual_(true);
  auto last = *project->grids->Item(2);
  last->Virtual_(true);
  EXPECT_EQ(project->grids->CountVirtual_(), 2);
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(project->grids->RemoveAllVirtual_().ok());
  ASSERT_EQ(project->grids->Count(), 1);
  EXPECT_EQ((*project->grids->Item(0))->ID(), 2);
  EXPECT_EQ(last->ID(), -1);
  EXPECT_EQ(last->ParentObject(), nullptr);
  EXPECT_FALSE(project->grids->Changed());
  EXPECT_FALSE(project->Recalculate());
  EXPECT_TRUE(project->gridRemoved.empty());
}

TEST_F(GridsCollection, RemoveResultStopsAtTheFirstFailure) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  for (int i = 0; i < 3; ++i) {
    auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
    ASSERT_TRUE(grid->Count(1).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    ASSERT_TRUE(grid->IncreaseResult_(float(i + 1), hv::hvIlluminance, 1, 0).ok());
  }
  auto middle = *project->grids->Item(1);
  ASSERT_TRUE(middle->RemoveResult_(1).ok());  // now it has one slot only
  EXPECT_EQ(project->grids->RemoveResult_(1), Code::IndexOutOfLimit);
  auto first = *project->grids->Item(0);
  auto third = *project->grids->Item(2);
  EXPECT_EQ(first->IncreaseResult_(0, hv::hvIlluminance, 1, 0), Code::IndexOutOfLimit);
  EXPECT_TRUE(third->IncreaseResult_(0, hv::hvIlluminance, 1, 0).ok());
  // RemoveResults always succeeds.
  EXPECT_TRUE(project->grids->RemoveResults_().ok());
  EXPECT_EQ(third->IncreaseResult_(0, hv::hvIlluminance, 0, 0), Code::IndexOutOfLimit);
  EXPECT_TRUE(project->grids->AddResult_().ok());
  EXPECT_TRUE(third->IncreaseResult_(0, hv::hvIlluminance, 0, 0).ok());
}

TEST_F(GridsCollection, MasksLimitsAndStream) {
  project->inMask = [](float x, float, float) { return x > 5; };
  EXPECT_TRUE(*project->grids->PointNotInMasks_(1, 0, 0));
  EXPECT_FALSE(*project->grids->PointNotInMasks_(6, 0, 0));
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  EXPECT_FALSE(*grid->PointNotInMasks_(6, 0, 0));
  EXPECT_TRUE(*hv::Grids::Create()->PointNotInMasks_(6, 0, 0));

  ASSERT_TRUE(grid->SpaceX(2).ok());
  ASSERT_TRUE(grid->Count(3).ok());
  auto second = hvtest::AddGrid(*project, hv::hvFreeGrid);
  ASSERT_TRUE(second->AddPosition(-1, -3, 8, 1).ok());
  hvtest::AddGrid(*project, hv::hvUndefinedGrid);
  EXPECT_EQ(**project->grids->Limit2(hv::hvGlobalSystem, hv::xMin), -3.0f);
  EXPECT_EQ(**project->grids->Limit2(hv::hvGlobalSystem, hv::xMax), 4.0f);
  EXPECT_EQ(**project->grids->Limit(hv::yMax), 8.0f);

  // Loading creates each grid in the collection (slots sized for the project) and calls no hook.
  ASSERT_TRUE(project->AddConfiguration());
  hv::MemoryStream stream;
  ASSERT_TRUE(project->grids->Save(stream, false).ok());
  EXPECT_EQ(project->grids->GetSizeMax(), stream.Bytes().size() + 3 * 2);  // three null descriptions
  auto other = hvtest::FakeProject::Create(2);
  other->ResetChanged(false);
  stream.Seek(0);
  ASSERT_TRUE(other->grids->Load(stream).ok());
  ASSERT_EQ(other->grids->Count(), 3);
  auto loaded = *other->grids->Item(0);
  EXPECT_EQ(loaded->ID(), 1);
  EXPECT_EQ(loaded->Parent().get(), other->grids.get());
  EXPECT_TRUE(other->gridRemoved.empty());
  EXPECT_FALSE(other->Changed());
  EXPECT_FALSE(other->grids->Changed());
  ASSERT_TRUE(loaded->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(loaded->IncreaseResult_(1, hv::hvIlluminance, 1, 2).ok());
}

}  // namespace
