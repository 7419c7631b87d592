// Glare observers and their collection: defaults, TI/GR selection, averages and
// reference grids, results, geometry, stream, and the searches.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "support/fake_project.h"

using hv::Code;
using hv::FullObserver;

namespace {

class GlareObserver : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    project = hvtest::FakeProject::Create();
  }
  std::shared_ptr<FullObserver> Added() {
    auto observer = project->observers->Add();
    EXPECT_TRUE(observer.ok());
    return *observer;
  }
  std::shared_ptr<hvtest::FakeProject> project;
};

TEST_F(GlareObserver, Defaults) {
  auto observer = FullObserver::Create();
  EXPECT_EQ(observer->Count(), 1);
  EXPECT_EQ(*observer->Direction(0), 0.0f);
  EXPECT_EQ(observer->ScaleOfObject(), 1.0f);
  EXPECT_EQ(observer->Calculation_(), 0);
  EXPECT_EQ(observer->ID(), -1);
  EXPECT_TRUE(observer->Changed());
  EXPECT_TRUE(observer->Recalculate());
  EXPECT_EQ(observer->Validate(), Code::NoCalculationCode);
  EXPECT_EQ(observer->Validate().source(), "FullObserver.FullObserver.1");
  ASSERT_TRUE(observer->Calculation(hv::hvTI | hv::hvGR, true).ok());
  EXPECT_EQ(*observer->Rau(), 0.3f);
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), -1);
  EXPECT_EQ(*observer->IDOfReferenceGridForGR(), -1);
  EXPECT_FALSE(observer->HasParent_());
}

TEST_F(GlareObserver, SelectionGuardsTheTIAndGRMembers) {
  auto observer = FullObserver::Create();
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  EXPECT_TRUE(observer->LAve(1.5f).ok());
  EXPECT_EQ(observer->ILAve().status(), Code::GRNotSelected);
  EXPECT_EQ(observer->Rau(0.5f), Code::GRNotSelected);
  EXPECT_EQ(observer->ReferenceGridForGR(nullptr), Code::GRNotSelected);
  EXPECT_TRUE(observer->Validate().ok());
  ASSERT_TRUE(observer->AddResults_(1).ok());
  EXPECT_EQ(observer->Value(hv::hvVLForGR, 0, 0).status(), Code::DataNotComputed);
  EXPECT_EQ(observer->Value(hv::hvGR, 0, 0).status(), Code::DataNotComputed);

  // Calculation reads TRUE only when every bit is there.
  EXPECT_FALSE(observer->Calculation(hv::hvTI | hv::hvGR));
  ASSERT_TRUE(observer->Calculation(hv::hvTI | hv::hvGR, true).ok());
  EXPECT_TRUE(observer->Calculation(hv::hvTI | hv::hvGR));
  EXPECT_EQ(observer->Validate(), Code::NoILAveReference);
  EXPECT_EQ(observer->Rau(1.5f), Code::E_INVALIDARG);
  EXPECT_EQ(observer->LAve(-1), Code::E_INVALIDARG);
  ASSERT_TRUE(observer->ILAve(20).ok());
  EXPECT_TRUE(observer->Validate().ok());
  ASSERT_TRUE(observer->LAve(0).ok());
  EXPECT_EQ(observer->Validate(), Code::NoLAveReference);
  ASSERT_TRUE(observer->RemoveAll().ok());
  EXPECT_EQ(observer->Validate(), Code::DirectionsNotDefined);
  // Clearing marks the observer changed but keeps the results current.
  observer->ResetChanged(false);
  observer->ResetRecalculate(false);
  ASSERT_TRUE(observer->Calculation(hv::hvGR, false).ok());
  EXPECT_TRUE(observer->Changed());
  EXPECT_FALSE(observer->Recalculate());
}

TEST_F(GlareObserver, AveragesFromValuesOrReferenceGrids) {
  ASSERT_TRUE(project->AddConfiguration());
  auto grid = hvtest::AddGrid(*project, hv::hvLinearGrid);
  ASSERT_TRUE(grid->Count(2).ok());
  ASSERT_TRUE(grid->Calculation(hv::hvLuminance, true).ok());
  ASSERT_TRUE(grid->IncreaseResult_(2, hv::hvLuminanceWithoutMF, 0, 0).ok());
  ASSERT_TRUE(grid->IncreaseResult_(4, hv::hvLuminanceWithoutMF, 0, 1).ok());
  auto observer = Added();
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  // Identifier 3 first, then LAve 2.0: the identifier goes back to -1.
  ASSERT_TRUE(observer->IDOfReferenceGridForTI(3).ok());
  ASSERT_TRUE(observer->LAve(2.0f).ok());
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), -1);
  EXPECT_EQ(*observer->LAve_(0), 2.0f);
  // The reverse order keeps both; the average then comes from the grid.
  ASSERT_TRUE(observer->ReferenceGridForTI(grid.get()).ok());
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), 1);
  EXPECT_EQ(*observer->LAve(), 2.0f);
  EXPECT_EQ(*observer->LAve_(0), 3.0f);
  EXPECT_EQ((*observer->ReferenceGridForTI()).get(), grid.get());
  EXPECT_TRUE(observer->Validate().ok());
  // A reference to a grid the project does not have.
  ASSERT_TRUE(observer->IDOfReferenceGridForTI(9).ok());
  EXPECT_EQ(observer->Validate(), Code::IndexOutOfLimit);
  EXPECT_EQ(observer->LAve_(0).status(), Code::IndexOutOfLimit);
  ASSERT_TRUE(observer->ReferenceGridForTI(nullptr).ok());
  EXPECT_EQ(*observer->ReferenceGridForTI(), nullptr);
  // Without a collection there is nobody to ask.
  auto loose = FullObserver::Create();
  ASSERT_TRUE(loose->Calculation(hv::hvGR, true).ok());
  EXPECT_EQ(loose->ReferenceGridForGR().status(), Code::E_FAIL);
  ASSERT_TRUE(loose->IDOfReferenceGridForGR(2).ok());
  EXPECT_TRUE(loose->Validate().ok());
}

TEST_F(GlareObserver, ResultsPerDirectionAndConfiguration) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  auto observer = Added();
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->Add(90).ok());
  ASSERT_TRUE(observer->Add(180).ok());
  ASSERT_TRUE(observer->SetResult_(4.2f, hv::hvTI, 1, 2).ok());
  EXPECT_EQ(*observer->Value(hv::hvTI, 1, 2), 4.2f);
  EXPECT_EQ(observer->SetResult_(1, hv::hvTI, 2, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(observer->SetResult_(1, hv::hvTI, 0, 3), Code::IndexOutOfLimit);
  EXPECT_TRUE(observer->SetResult_(1.0f, 16, 0, 0).ok());
  ASSERT_TRUE(observer->IncreaseResult_(1.5f, hv::hvVLForTI, 0, 1).ok());
  ASSERT_TRUE(observer->IncreaseResult_(2.0f, hv::hvVLForTI, 0, 1).ok());
  EXPECT_EQ(*observer->Value(hv::hvVLForTI, 0, 1), 3.5f);
  EXPECT_EQ(*observer->Value(16, 0, 1), 0.0f);
  EXPECT_EQ(observer->Value(hv::hvTI, 2, 0).status(), Code::IndexOutOfLimit);
  // Directions removed keep the others' results.
  ASSERT_TRUE(observer->Remove(0).ok());
  EXPECT_EQ(*observer->Value(hv::hvTI, 1, 1), 4.2f);
  EXPECT_EQ(*observer->Value(hv::hvVLForTI, 0, 0), 3.5f);
  EXPECT_EQ(observer->Remove(2), Code::IndexOutOfLimit);
  // A configuration more, then the first one gone.
  ASSERT_TRUE(project->AddConfiguration());
  EXPECT_EQ(*observer->Value(hv::hvTI, 2, 1), 0.0f);
  ASSERT_TRUE(project->configurations->Remove(0).ok());
  EXPECT_EQ(*observer->Value(hv::hvTI, 0, 1), 4.2f);
  EXPECT_EQ(observer->RemoveResult_(2), Code::IndexOutOfLimit);
  EXPECT_EQ(observer->ResetResult_(-1), Code::IndexOutOfLimit);
  ASSERT_TRUE(observer->ResetResult_(0).ok());
  EXPECT_EQ(*observer->Value(hv::hvTI, 0, 1), 0.0f);
}

TEST_F(GlareObserver, DirectionRules) {
  auto observer = FullObserver::Create();
  EXPECT_EQ(observer->Add(0), Code::E_INVALIDARG);
  EXPECT_EQ(observer->Add(1e-6f), Code::E_INVALIDARG);  // within 1.19e-7 rad of 0
  EXPECT_EQ(observer->Add(361), Code::E_INVALIDARG);
  ASSERT_TRUE(observer->Add(90).ok());
  EXPECT_NEAR(*observer->Direction_(1), 1.5707964f, 1e-7);
  ASSERT_TRUE(observer->Direction(1, 0).ok());  // no duplicate test here
  EXPECT_EQ(observer->Direction(2, 0), Code::E_INVALIDARG);
  EXPECT_EQ(observer->Direction(0, -5), Code::E_INVALIDARG);
  ASSERT_TRUE(observer->SetDefault().ok());
  EXPECT_EQ(observer->Count(), 1);
}

TEST_F(GlareObserver, DrawingGeometry) {
  auto observer = FullObserver::Create();
  ASSERT_TRUE(observer->SetPosition(10, 5, 1.5f).ok());
  ASSERT_TRUE(observer->ScaleOfObject(2).ok());
  auto vertex = observer->GetVertexOfDirection(0);
  ASSERT_TRUE(vertex.ok());
  ASSERT_EQ(vertex->counts, (std::vector<std::int32_t>{2, 3}));
  const float tip0[2][3] = {{10, 5, 1.5f}, {12, 5, 1.5f}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(vertex->at(i, k), tip0[i][k], 1e-6);
  ASSERT_TRUE(observer->Add(90).ok());
  auto up = *observer->GetVertexOfDirection(1);
  EXPECT_NEAR(up.at(1, 0), 10, 1e-5);
  EXPECT_NEAR(up.at(1, 1), 7, 1e-5);
  EXPECT_NEAR(up.at(1, 2), 1.5, 1e-6);
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(observer->GetTargetPositionFromDirection(1, 3, x, y, z).ok());
  EXPECT_NEAR(y, 8, 1e-5);
  EXPECT_EQ(observer->GetTargetPositionFromDirection(1, 0, x, y, z), Code::E_INVALIDARG);
  EXPECT_EQ(observer->GetVertexOfDirection(2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(observer->ScaleOfObject(0), Code::E_INVALIDARG);
  EXPECT_EQ(**observer->Limit(hv::zMax), 1.5f);
  EXPECT_EQ(**observer->Limit(hv::xMin), 10.0f);
  auto point = *observer->GetPoint();
  ASSERT_TRUE(point->Move(1, 1, 1).ok());
  EXPECT_EQ(observer->x(), 10.0f);
}

TEST_F(GlareObserver, StreamAndCopies) {
  ASSERT_TRUE(project->AddConfiguration());
  ASSERT_TRUE(project->AddConfiguration());
  auto observer = Added();
  ASSERT_TRUE(observer->Calculation(hv::hvTI | hv::hvGR, true).ok());
  ASSERT_TRUE(observer->LAve(1.25f).ok());
  ASSERT_TRUE(observer->IDOfReferenceGridForGR(4).ok());
  ASSERT_TRUE(observer->Rau(0.5f).ok());
  ASSERT_TRUE(observer->Description(hv::T("eye")).ok());
  ASSERT_TRUE(observer->SetPosition(1, 2, 3).ok());
  ASSERT_TRUE(observer->Add(180).ok());
  ASSERT_TRUE(observer->Color(0x123456).ok());
  ASSERT_TRUE(observer->SetResult_(7, hv::hvTI, 1, 1).ok());
  hv::MemoryStream stream;
  ASSERT_TRUE(observer->Save(stream, false).ok());
  // 9 fixed fields, "eye" (4 + 8), the point, the count and two angles.
  EXPECT_EQ(stream.Bytes().size(), 36u + 12 + 12 + 4 + 8);
  EXPECT_EQ(observer->GetSizeMax(), stream.Bytes().size());

  // Loaded into an observer of a collection: results rebuilt as zeros per configuration.
  auto other = Added();
  other->ResetChanged(false);
  stream.Seek(0);
  ASSERT_TRUE(other->Load(stream).ok());
  EXPECT_FALSE(other->Changed());
  EXPECT_EQ(other->ID(), 1);
  EXPECT_EQ(other->Color(), 0x123456);
  EXPECT_EQ(*other->LAve(), 1.25f);
  EXPECT_EQ(*other->IDOfReferenceGridForGR(), 4);
  EXPECT_EQ(*other->Rau(), 0.5f);
  EXPECT_EQ(other->Description(), hv::T("eye"));
  EXPECT_EQ(other->z(), 3.0f);
  EXPECT_EQ(other->Count(), 2);
  EXPECT_EQ(*other->Value(hv::hvTI, 1, 1), 0.0f);

  observer->ResetChanged(false);
  observer->ResetRecalculate(true);
  auto clone = observer->Clone();
  ASSERT_TRUE(clone.ok());
  EXPECT_FALSE((*clone)->HasParent_());
  EXPECT_EQ((*clone)->ID(), 1);
  EXPECT_FALSE((*clone)->Changed());
  EXPECT_TRUE((*clone)->Recalculate());
  EXPECT_EQ((*clone)->Value(hv::hvTI, 0, 0).status(), Code::IndexOutOfLimit);  // no configuration
  EXPECT_EQ(observer->CopyTo(nullptr), Code::E_POINTER);
  for (std::size_t cut : {3u, 40u, 60u, 70u}) {
    hv::MemoryStream shorter(
        std::vector<std::uint8_t>(stream.Bytes().begin(), stream.Bytes().begin() + cut));
    EXPECT_EQ(FullObserver::Create()->Load(shorter), Code::E_FAIL) << cut;
  }
}

TEST_F(GlareObserver, CollectionSizesResultsAndMarksTheProject) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(project->AddConfiguration());
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  auto observer = Added();
  EXPECT_EQ(observer->ID(), 1);
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
  EXPECT_EQ(*observer->Value(hv::hvVLForTI, 2, 0), 0.0f);
  ASSERT_TRUE(project->AddConfiguration());
  EXPECT_TRUE(observer->SetResult_(1, hv::hvVLForTI, 3, 0).ok());
  // In a standard project only Recalculate reaches the project.
  project->standard = true;
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(observer->x(4).ok());
  EXPECT_TRUE(project->observers->Changed());
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_EQ(project->observers->GridFromID_(1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(hv::FullObservers::Create()->GridFromID_(1).status(), Code::E_FAIL);
}

TEST_F(GlareObserver, RemovedGridsDropTheirReferences) {
  auto a = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  auto b = hvtest::AddGrid(*project, hv::hvRectangularGrid);
  auto observer = Added();
  ASSERT_TRUE(observer->Calculation(hv::hvTI | hv::hvGR, true).ok());
  ASSERT_TRUE(observer->ReferenceGridForTI(a.get()).ok());
  ASSERT_TRUE(observer->ReferenceGridForGR(b.get()).ok());
  observer->ResetChanged(false);
  ASSERT_TRUE(project->grids->RemoveFromID(a->ID()).ok());
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), -1);
  EXPECT_EQ(*observer->IDOfReferenceGridForGR(), 2);
  EXPECT_TRUE(observer->Changed());
  // Whatever the selection: a stale identifier would bind the next grid made.
  ASSERT_TRUE(observer->Calculation(hv::hvGR, false).ok());
  ASSERT_TRUE(project->grids->RemoveAll().ok());
  ASSERT_TRUE(observer->Calculation(hv::hvGR, true).ok());
  EXPECT_EQ(*observer->IDOfReferenceGridForGR(), -1);
}

TEST_F(GlareObserver, Searches) {
  ASSERT_TRUE(project->AddConfiguration());
  // TI per direction: observer 0 (1.0, 4.0), observer 1 (4.0, 2.0).
  const float ti[2][2] = {{1.0f, 4.0f}, {4.0f, 2.0f}};
  for (int o = 0; o < 2; ++o) {
    auto observer = Added();
    ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
    ASSERT_TRUE(observer->Add(180).ok());
    for (int d = 0; d < 2; ++d) ASSERT_TRUE(observer->SetResult_(ti[o][d], hv::hvTI, 0, d).ok());
  }
  std::int32_t o = 9, d = 9;
  ASSERT_TRUE(project->observers->RetrieveBestIndex(hv::hvTI, hv::hvMax, 0, -1, o, d).ok());
  EXPECT_EQ(o, 0);
  EXPECT_EQ(d, 1);
  ASSERT_TRUE(project->observers->RetrieveBestIndex(hv::hvTI, hv::hvMin, 0, -1, o, d).ok());
  EXPECT_EQ(o, 0);
  EXPECT_EQ(d, 0);
  o = d = 9;
  EXPECT_EQ(project->observers->RetrieveBestIndex(hv::hvTI, hv::hvAAve, 0, -1, o, d),
            Code::E_INVALIDARG);
  EXPECT_EQ(o, 9);
  EXPECT_EQ(d, 9);
  // Nobody computes GR: -1 and -1 with success.
  ASSERT_TRUE(project->observers->RetrieveBestIndex(hv::hvGR, hv::hvMax, 0, -1, o, d).ok());
  EXPECT_EQ(o, -1);
  EXPECT_EQ(d, -1);
  // Only the second computes TI.
  ASSERT_TRUE((*project->observers->Item(0))->Calculation(hv::hvTI, false).ok());
  ASSERT_TRUE(project->observers->RetrieveBestIndex(hv::hvTI, hv::hvMax, 0, -1, o, d).ok());
  EXPECT_EQ(o, 1);
  EXPECT_EQ(d, 0);

  // Highest value in one direction; ties keep the earlier observer.
  ASSERT_TRUE((*project->observers->Item(0))->Calculation(hv::hvTI, true).ok());
  EXPECT_EQ(*project->observers->RetrieveHighValue_(hv::hvTI, 0, 0), 1);
  EXPECT_EQ(*project->observers->RetrieveHighValue_(hv::hvTI, 0, 1), 0);
  EXPECT_EQ(*project->observers->RetrieveHighValue2_(hv::hvTI, 0, 0, -1, 0, 1), 0);
  EXPECT_EQ(*project->observers->RetrieveHighValue2_(hv::hvTI, 0, 0, -1, 1, 1), -1);
  EXPECT_EQ(project->observers->RetrieveHighValue2_(hv::hvTI, 0, 0, -1, 0, 3).status(),
            Code::IndexOutOfLimit);
  EXPECT_EQ(project->observers->RetrieveHighValue2_(hv::hvTI, 0, 0, -1, -1, 1).status(),
            Code::IndexOutOfLimit);
  ASSERT_TRUE((*project->observers->Item(1))->Calculation(hv::hvTI, false).ok());
  EXPECT_EQ(project->observers->RetrieveHighValue_(hv::hvTI, 0, 0).status(), Code::DataNotComputed);
  // Nobody computes TI any more.
  ASSERT_TRUE((*project->observers->Item(0))->Calculation(hv::hvTI, false).ok());
  ASSERT_TRUE(project->observers->RetrieveBestIndex(hv::hvTI, hv::hvMin, 0, -1, o, d).ok());
  EXPECT_EQ(o, -1);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(*hv::FullObservers::Create()->RetrieveHighValue_(hv::hvTI, 0, 0), -1);
}

}  // namespace
