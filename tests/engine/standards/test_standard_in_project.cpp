// A standard road inside a real project: made by the project, shaping the
// project's methods, filling its collections, naming grids through the
// project's event and travelling in the project's stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

class Renamer : public IProjectEvent_ {
 public:
  Status StandardGridDescription(std::int32_t index, Text& description) override {
    heard.emplace_back(index, description.value_or(u""));
    if (index == 1) description = Text(u"Voie de l'observateur");
    return Status();
  }
  std::vector<std::pair<std::int32_t, std::u16string>> heard;
};

class StandardInProjectTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    project = Project::Create();
    ASSERT_TRUE(project);
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<StandardProject>(*project->Standard());
    ASSERT_TRUE(road) << "the project made no standard road of this engine";
  }

  std::shared_ptr<Project> project;
  std::shared_ptr<StandardProject> road;
};

TEST_F(StandardInProjectTest, TheTypeSetsTheProjectsMethods) {
  EXPECT_EQ(road->ParentObject(), project.get());
  ASSERT_TRUE(road->Type(hvBS3Standard).ok());
  EXPECT_EQ(project->AverageMethod(), hvWeightedAverage);
  EXPECT_EQ(project->InterpolationMethod(), hvLinearInterpolation);
  ASSERT_TRUE(road->Type(hvCIE140Standard).ok());
  EXPECT_EQ(project->InterpolationMethod(), hvQuadraticAndLinearInterpolation);
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(road->Spacing(25.0f).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
}

TEST_F(StandardInProjectTest, GenerationFillsTheProject) {
  auto renamer = std::make_shared<Renamer>();
  project->Events().Advise(renamer);
  ASSERT_TRUE(project->Shapes()->Add().ok());
  ASSERT_TRUE(road->Type(hvBS2Standard).ok());
  ASSERT_TRUE(road->Arrangement(hvOppositeWithoutCentral).ok());
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());

  ASSERT_TRUE(project->GenerateStandard_(true).ok());
  EXPECT_EQ(project->Shapes()->Count(), 0);
  ASSERT_EQ(project->Grids()->Count(), 4);
  EXPECT_EQ(project->Grids()->CountVirtual_(), 2);
  EXPECT_EQ((*project->Grids()->Item(0))->Description(), Text(u"Main carriageway"));
  EXPECT_EQ((*project->Grids()->Item(1))->Description(), Text(u"Voie de l'observateur"));
  using Heard = std::pair<std::int32_t, std::u16string>;
  EXPECT_EQ(renamer->heard, (std::vector<Heard>{{0, u"Main carriageway"}, {1, u"Observer lane"}}));
  auto groups = (*project->Configurations()->Item(0))->GroupsLuminaires();
  EXPECT_EQ(groups->Count(), 2);
  ASSERT_EQ(project->Observers()->Count(), 1);
  // Every grid and observer has its result slot for the one configuration.
  EXPECT_EQ(*(*project->Grids()->Item(2))->CountConfigurations_(), 1);
  EXPECT_EQ(*(*project->Observers()->Item(0))->CountConfigurations_(), 1);
  EXPECT_EQ(*(*project->Observers()->Item(0))->IDOfReferenceGridForTI(),
            (*project->Grids()->Item(0))->ID());
}

TEST_F(StandardInProjectTest, TheRoadTravelsInTheProjectsStream) {
  ASSERT_TRUE(road->Type(hvBS10Standard).ok());
  ASSERT_TRUE(road->Arrangement(hvTwin).ok());
  ASSERT_TRUE(road->CentralReserve(4.0f).ok());
  ASSERT_TRUE(road->Emergency(3.3f).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12.0f).ok());
  ASSERT_TRUE((*road->RoadSurface())->Number(Text(u"C2")).ok());

  MemoryStream memory;
  ASSERT_TRUE(project->Save(memory, false).ok());
  EXPECT_GE(project->GetSizeMax(), memory.Bytes().size());
  memory.Seek(0);
  auto copy = Project::Create();
  ASSERT_TRUE(copy->Load(memory).ok());
  auto loaded = std::dynamic_pointer_cast<StandardProject>(*copy->Standard());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ParentObject(), copy.get());
  EXPECT_EQ(loaded->Type(), hvBS10Standard);
  EXPECT_EQ(loaded->Arrangement(), hvTwin);
  EXPECT_FLOAT_EQ(*loaded->CentralReserve(), 4.0f);
  EXPECT_FLOAT_EQ(*loaded->Emergency(), 3.3f);
  EXPECT_FLOAT_EQ(*loaded->Height(hvCentral), 12.0f);
  EXPECT_EQ((*loaded->RoadSurface())->StoredNumber_(), Text(u"C2"));
}

// The road and a searched batch go to a file and come back; saved again, the
// file's project stream is the same byte for byte.
TEST_F(StandardInProjectTest, ARoadWithASearchedBatchSavesBackByteForByte) {
  ASSERT_TRUE(road->Type(hvBS3Standard).ok());
  ASSERT_TRUE(road->Arrangement(hvSingleSidedRight).ok());
  ASSERT_TRUE(road->Spacing(32.0f).ok());
  ASSERT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<StandardBatch>(*project->Batch());
  ASSERT_TRUE(batch);
  ASSERT_TRUE(batch->Type(hvBS3Standard).ok());
  ASSERT_TRUE(batch->Arrangement(hvSingleSidedRight).ok());
  ASSERT_TRUE(batch->RoadWidth(7.0f).ok());
  auto fixture = Fixture::Create();
  ASSERT_TRUE(fixture->Format(hvMATFormat).ok());
  ASSERT_TRUE(fixture->Filename(Text(Utf8ToUtf16(std::string(HV_TEST_DATA) +
                                                 "/calculation/isotropic.mat")))
                  .ok());
  ASSERT_TRUE(fixture->Flux(10.0f).ok());
  ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  ASSERT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
  ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_EQ((*batch->Solutions())->Count(), 2);

  const std::string dir = ::testing::TempDir() + "/road_with_batch";
  std::filesystem::create_directories(dir);
  const Text file(Utf8ToUtf16(dir + "/road.lpf"));
  ASSERT_TRUE(project->Save(hvCompoundProjectFileFormat, file).ok());
  MemoryStream first;
  ASSERT_TRUE(project->Save(first, false).ok());

  auto copy = Project::Create();
  ASSERT_TRUE(copy->Load(hvCompoundProjectFileFormat, file).ok());
  auto loadedRoad = std::dynamic_pointer_cast<StandardProject>(*copy->Standard());
  auto loadedBatch = std::dynamic_pointer_cast<StandardBatch>(*copy->Batch());
  ASSERT_TRUE(loadedRoad && loadedBatch);
  EXPECT_EQ(loadedRoad->Spacing(), 32.0f);
  EXPECT_EQ(loadedBatch->RoadWidth(), 7.0f);
  auto solutions = *loadedBatch->Solutions();
  ASSERT_EQ(solutions->Count(), 2);
  EXPECT_EQ((*solutions->Item(0))->Height(), 10.0f);
  EXPECT_EQ((*solutions->Item(0))->EAve(), (*(*batch->Solutions())->Item(0))->EAve());

  MemoryStream again;
  ASSERT_TRUE(copy->Save(again, false).ok());
  EXPECT_EQ(again.Bytes(), first.Bytes());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace standards_test
