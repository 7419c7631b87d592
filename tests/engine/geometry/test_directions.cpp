// Viewing directions: angle rules, the grid's storage kept in step, and the stream.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::Directions;

namespace {

class ViewingDirections : public hvtest::SettingsFixture {
 protected:
  // A semi-cylindrical grid of two points in a project with one configuration:
  // its directions and their results.
  void SetUp() override {
    project = hvtest::FakeProject::Create();
    ASSERT_TRUE(project->AddConfiguration());
    grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
    ASSERT_TRUE(grid->Count(2).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
    directions = *grid->Directions();
  }

  // The value of direction `d` at point 1 of configuration 0.
  float ValueAt(std::int32_t d) { return *grid->Value(hv::hvHemiCylindric, 0, 1, -1, d); }

  std::shared_ptr<hvtest::FakeProject> project;
  std::shared_ptr<hv::Grid> grid;
  std::shared_ptr<Directions> directions;
};

TEST_F(ViewingDirections, DegreesInAndOut) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  ASSERT_TRUE(directions->RemoveAll().ok());
  ASSERT_TRUE(directions->Add(90).ok());
  EXPECT_EQ(*directions->At_(0), 1.5707964f);
  EXPECT_NEAR(*directions->At(0), 90.0f, 1e-5);
  EXPECT_TRUE(directions->Add(360).ok());
  EXPECT_EQ(*directions->At_(1), 6.2831855f);
  EXPECT_EQ(directions->Add(361), Code::E_INVALIDARG);
  EXPECT_EQ(directions->Add(-1), Code::E_INVALIDARG);
  EXPECT_EQ(directions->Add(90), Code::E_INVALIDARG);  // already there
  EXPECT_EQ(directions->Count(), 2);
  EXPECT_EQ(directions->At(2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(directions->At_(-1).status(), Code::E_INVALIDARG);
}

TEST_F(ViewingDirections, DefaultIsOneDirectionZero) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_EQ(directions->Count(), 1);
  EXPECT_EQ(*directions->At(0), 0.0f);
  EXPECT_EQ(grid->CountDirections_(), 1);
  EXPECT_EQ(directions->Add(0), Code::E_INVALIDARG);
  EXPECT_EQ(directions->Add(1e-8f), Code::E_INVALIDARG);
  EXPECT_TRUE(directions->Add(1e-6f).ok());
}

TEST_F(ViewingDirections, ReplacingAnAngle) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(directions->Add(1).ok());
  directions->ResetChanged(false);
  grid->ResetChanged(false);
  EXPECT_TRUE(directions->At(1, 1.0f + 1e-8f).ok());
  EXPECT_FALSE(directions->Changed());
  // No duplicate test here.
  EXPECT_TRUE(directions->At(1, 0.0f).ok());
  EXPECT_TRUE(directions->Changed());
  EXPECT_TRUE(grid->Changed());
  EXPECT_EQ(directions->At(1, 7.0f), Code::E_INVALIDARG);
  EXPECT_EQ(directions->At(2, 1.0f), Code::E_INVALIDARG);
}

TEST_F(ViewingDirections, TheGridKeepsOneValuePerDirection) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(directions->Add(1).ok());
  ASSERT_TRUE(directions->Add(2).ok());
  EXPECT_EQ(grid->CountDirections_(), 3);
  for (std::int32_t d = 0; d < 3; ++d)
    ASSERT_TRUE(grid->IncreaseResult_(10.0f * (d + 1), hv::hvHemiCylindric, 0, 1, -1, d).ok());
  grid->ResetRecalculate(false);
  // Removing direction 0 moves the others' results with them.
  ASSERT_TRUE(directions->Remove(0).ok());
  EXPECT_EQ(ValueAt(0), 20.0f);
  EXPECT_EQ(ValueAt(1), 30.0f);
  EXPECT_EQ(grid->Value(hv::hvHemiCylindric, 0, 1, -1, 2).status(), Code::IndexOutOfLimit);
  EXPECT_FALSE(grid->Recalculate());
  EXPECT_TRUE(grid->Changed());
  EXPECT_EQ(directions->Remove(2), Code::IndexOutOfLimit);
  EXPECT_EQ(directions->Remove(2).source(), "Directions.Directions.1");
  // Adding appends a zero value.
  ASSERT_TRUE(directions->Add(3).ok());
  EXPECT_EQ(ValueAt(2), 0.0f);
  EXPECT_TRUE(grid->Recalculate());
  ASSERT_TRUE(directions->RemoveAll().ok());
  EXPECT_EQ(grid->CountDirections_(), 0);
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvHemiCylindric, 0, 1, -1, 0), Code::IndexOutOfLimit);
  // Switching the code off and on starts again with one direction and one value.
  ASSERT_TRUE(directions->Add(1).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, false).ok());
  EXPECT_EQ(directions->ParentObject(), nullptr);
  ASSERT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
  EXPECT_EQ(grid->CountDirections_(), 1);
  EXPECT_EQ(ValueAt(0), 0.0f);
  EXPECT_EQ(grid->Value(hv::hvHemiCylindric, 0, 1, -1, 1).status(), Code::IndexOutOfLimit);
}

TEST_F(ViewingDirections, StreamLoadResizesTheListAndTellsTheGrid) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  for (float a : {1.0f, 2.0f, 3.0f, 4.0f}) ASSERT_TRUE(directions->Add(a).ok());
  EXPECT_EQ(grid->CountDirections_(), 5);
  // Three angles, written by hand: 0.5, 1.5, 2.5 radians.
  hv::MemoryStream stream(std::vector<std::uint8_t>{3, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F,
                                                    0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0x40});
  directions->ResetChanged(false);
  ASSERT_TRUE(directions->Load(stream).ok());
  EXPECT_EQ(directions->Count(), 3);
  EXPECT_EQ(*directions->At_(0), 0.5f);
  EXPECT_EQ(*directions->At_(2), 2.5f);
  EXPECT_EQ(grid->CountDirections_(), 3);
  EXPECT_TRUE(grid->IncreaseResult_(1, hv::hvHemiCylindric, 0, 1, -1, 2).ok());
  EXPECT_EQ(grid->IncreaseResult_(1, hv::hvHemiCylindric, 0, 1, -1, 3), Code::IndexOutOfLimit);
  EXPECT_FALSE(directions->Changed());

  hv::MemoryStream out;
  ASSERT_TRUE(directions->Save(out, false).ok());
  EXPECT_EQ(out.Bytes(), stream.Bytes());
  EXPECT_EQ(directions->GetSizeMax(), 16u);
  // A count larger than what follows is refused before anything is allocated.
  hv::MemoryStream hostile(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
  EXPECT_EQ(Directions::Create()->Load(hostile), Code::E_FAIL);
}

TEST_F(ViewingDirections, SetDefaultOnALongerList) {
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  ASSERT_TRUE(directions->Add(2).ok());
  ASSERT_TRUE(directions->At(0, 1.0f).ok());
  ASSERT_TRUE(directions->SetDefault().ok());
  EXPECT_EQ(directions->Count(), 1);
  EXPECT_EQ(*directions->At_(0), 0.0f);
  EXPECT_EQ(grid->CountDirections_(), 1);
  EXPECT_EQ(grid->Value(hv::hvHemiCylindric, 0, 1, -1, 1).status(), Code::IndexOutOfLimit);
}

}  // namespace
