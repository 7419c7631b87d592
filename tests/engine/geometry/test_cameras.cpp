// Cameras: the symbol, flags, stream, copies and the project hooks of the collection.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Camera;
using hv::Code;

namespace {

class Cameras : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { project = hvtest::FakeProject::Create(); }
  std::shared_ptr<hvtest::FakeProject> project;
};

TEST_F(Cameras, SymbolOfANewAndOfAScaledCamera) {
  auto camera = Camera::Create();
  EXPECT_EQ(camera->ID(), -1);
  EXPECT_EQ(camera->ScaleOfObject(), 1.0f);
  EXPECT_EQ(camera->Color(), 0);
  EXPECT_TRUE(camera->Validate().ok());
  auto symbol = *camera->GetObjectPolyline();
  ASSERT_EQ(symbol.counts, (std::vector<std::int32_t>{9, 3}));
  EXPECT_EQ(symbol.at(0, 0), -0.5f);
  EXPECT_EQ(symbol.at(0, 1), 0.5f);
  EXPECT_EQ(symbol.at(8, 0), -0.5f);
  EXPECT_EQ(symbol.at(8, 1), 0.5f);

  ASSERT_TRUE(camera->SetPosition(10, 20, 3).ok());
  ASSERT_TRUE(camera->ScaleOfObject(2).ok());
  symbol = *camera->GetObjectPolyline();
  // (u, v) offsets of the outline times the scale, around (10, 20) at height 3.
  const float expected[9][2] = {{9, 21}, {11, 21}, {11, 20}, {12, 21}, {12, 19},
                                {11, 20}, {11, 19}, {9, 19}, {9, 21}};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(symbol.at(i, 0), expected[i][0]) << i;
    EXPECT_EQ(symbol.at(i, 1), expected[i][1]) << i;
    EXPECT_EQ(symbol.at(i, 2), 3.0f) << i;
  }
  EXPECT_EQ(camera->ScaleOfObject(-1), Code::E_INVALIDARG);
  EXPECT_EQ(camera->ScaleOfObject(0), Code::E_INVALIDARG);
  ASSERT_TRUE(camera->ScaleOfObject(1).ok());
  EXPECT_EQ((*camera->GetObjectPolyline()).at(3, 0), 11.0f);
  EXPECT_EQ(**camera->Limit(hv::zMax), 3.0f);
  EXPECT_EQ(**camera->Limit(hv::yMin), 20.0f);
  EXPECT_FALSE(camera->Limit(7)->has_value());
}

TEST_F(Cameras, OnlyTheCoordinateSettersRaiseFlags) {
  auto added = project->cameras->Add();
  ASSERT_TRUE(added.ok());
  auto camera = *added;
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(camera->SetPosition(5, 0, 0).ok());
  ASSERT_TRUE(camera->Move(1, 1, 1).ok());
  EXPECT_FALSE(camera->Changed());
  EXPECT_FALSE(project->Changed());
  EXPECT_EQ(camera->x(), 6.0f);
  ASSERT_TRUE(camera->x(7).ok());
  EXPECT_TRUE(camera->Changed());
  EXPECT_TRUE(camera->Recalculate());
  EXPECT_TRUE(project->cameras->Changed());
  EXPECT_TRUE(project->Recalculate());
  // Description and colour: Changed only.
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(camera->Description(hv::T("gate")).ok());
  ASSERT_TRUE(camera->Color(5).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
  camera->ResetChanged(false);
  ASSERT_TRUE(camera->Description(hv::T("gate")).ok());
  EXPECT_FALSE(camera->Changed());
  ASSERT_TRUE(camera->Description(hv::T("Gate")).ok());
  EXPECT_TRUE(camera->Changed());
  // The point handed out is a copy.
  auto point = *camera->GetPoint();
  ASSERT_TRUE(point->Move(1, 0, 0).ok());
  EXPECT_EQ(camera->x(), 7.0f);
}

TEST_F(Cameras, CollectionHooksAndIdentifiers) {
  auto first = *project->cameras->Add();
  auto second = *project->cameras->Add();
  first->ID_(4);
  second->ID_(9);
  auto third = *project->cameras->Add();
  EXPECT_EQ(third->ID(), 10);
  EXPECT_EQ(project->cameraAdded, 3);
  EXPECT_EQ(project->cameras->Count(), 3);
  project->ResetChanged(false);
  ASSERT_TRUE(project->cameras->Remove(0).ok());
  EXPECT_EQ(project->cameraRemoved, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(first->ID(), -1);
  EXPECT_FALSE(first->HasParent_());
  EXPECT_TRUE(project->Changed());
  ASSERT_TRUE(project->cameras->RemoveFromID(10).ok());
  EXPECT_EQ(project->cameraRemoved, (std::vector<std::int32_t>{0, 1}));
  ASSERT_TRUE(project->cameras->RemoveAll().ok());
  EXPECT_EQ(project->camerasRemoved, 1);
  EXPECT_EQ(project->cameras->Count(), 0);
  // Grids keep one radial value per camera through the project.
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(grid->Count(1).ok());
  ASSERT_TRUE(project->cameras->Add().ok());
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 0, 0, -1, 0).ok());
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvRadialIlluminance, 0, 0, -1, 1), Code::IndexOutOfLimit);
}

TEST_F(Cameras, StreamCopiesAndLoadingTellsTheProject) {
  auto camera = Camera::Create();
  camera->ID_(3);
  ASSERT_TRUE(camera->Color(0x00FF00).ok());
  ASSERT_TRUE(camera->ScaleOfObject(0.5f).ok());
  ASSERT_TRUE(camera->Description(hv::T("c")).ok());
  ASSERT_TRUE(camera->SetPosition(1, 2, 3).ok());
  hv::MemoryStream stream;
  ASSERT_TRUE(camera->Save(stream, false).ok());
  const std::vector<std::uint8_t> expected = {
      0x03, 0, 0, 0,  0x00, 0xFF, 0x00, 0x00,  0x00, 0x00, 0x00, 0x3F,  // ID, Color, 0.5
      4, 0, 0, 0, 'c', 0, 0, 0,                                          // "c"
      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40};  // (1, 2, 3)
  EXPECT_EQ(stream.Bytes(), expected);
  EXPECT_EQ(camera->GetSizeMax(), 18u + 2 + 12);

  camera->ResetChanged(true);
  auto clone = *camera->Clone();
  EXPECT_EQ(clone->ID(), 3);
  EXPECT_FALSE(clone->HasParent_());
  EXPECT_TRUE(clone->Changed());
  EXPECT_EQ(clone->Description(), hv::T("c"));
  EXPECT_EQ(clone->z(), 3.0f);
  EXPECT_EQ(camera->CopyTo(nullptr), Code::E_POINTER);

  // A collection of three written and read back: the project hears three additions.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(project->cameras->Add().ok());
  hv::MemoryStream all;
  ASSERT_TRUE(project->cameras->Save(all, false).ok());
  auto other = hvtest::FakeProject::Create();
  all.Seek(0);
  ASSERT_TRUE(other->cameras->Load(all).ok());
  EXPECT_EQ(other->cameras->Count(), 3);
  EXPECT_EQ(other->cameraAdded, 3);
  EXPECT_EQ((*other->cameras->Item(2))->ID(), 3);
  EXPECT_FALSE(other->Changed());
  hv::MemoryStream cut(std::vector<std::uint8_t>(expected.begin(), expected.begin() + 25));
  EXPECT_EQ(Camera::Create()->Load(cut), Code::E_FAIL);
}

}  // namespace
