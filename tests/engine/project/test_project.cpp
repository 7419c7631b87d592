#include <gtest/gtest.h>

#include "project/test_project_support.h"

using hv::Code;
using hv::Project;
using hvtest::LinearGrid;
using hvtest::ProjectFixture;
using hvtest::Radials;
using hvtest::Slots;
using hvtest::StandInMakers;

namespace {

class ProjectTest : public ProjectFixture {};

float Value(const hv::Result<hv::Extent>& e) {
  EXPECT_TRUE(e.ok());
  EXPECT_TRUE(e.ok() && e->has_value());
  return e.ok() ? e->value_or(-1e30f) : -1e30f;
}

std::shared_ptr<hv::Fixture> FixtureOfNewGroup(hv::Configuration& configuration, hv::hvGroupType type) {
  auto group = configuration.GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(type).ok());
  return group->Fixture().value();
}

}  // namespace

TEST_F(ProjectTest, NewProject) {
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_EQ(project->Version(), hv::T("1.0.4"));
  EXPECT_FALSE(project->Filename().has_value());
  EXPECT_FALSE(project->ShortDescription().has_value());
  for (int t = hv::xMin; t <= hv::zMax; ++t) {
    const float expected[] = {-100, 0, 0, 100, 100, 100};
    EXPECT_FLOAT_EQ(*project->LimitByDefault(t), expected[t]) << t;
  }
  EXPECT_EQ(project->LimitByDefault(6).status(), Code::E_INVALIDARG);
  EXPECT_EQ(project->InterpolationMethod(), hv::hvLinearInterpolation);
  EXPECT_EQ(project->AverageMethod(), hv::hvArithmeticAverage);
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_FALSE(project->HasABatch());
  EXPECT_FALSE(project->IsAFixedStandard_());
  EXPECT_EQ(project->Standard().status(), Code::ProjectIsNotStandard);
  EXPECT_EQ(project->Standard().status().source(), "Project.Project.1");
  EXPECT_EQ(project->Batch().status(), Code::ProjectHasNoBatch);
  ASSERT_TRUE(project->Limit(hv::xMin).ok());
  EXPECT_FALSE(project->Limit(hv::xMin)->has_value());
  EXPECT_TRUE(project->Validate().ok());
  // The collections are the project's, and out of date with it.
  EXPECT_EQ(project->Grids()->Parent(), project);
  EXPECT_EQ(project->Walls()->Parent(), project);
  EXPECT_EQ(project->Shapes()->Parent(), project);
  EXPECT_TRUE(project->Configurations()->Recalculate());
  EXPECT_FALSE(project->Configurations()->Changed());
  // The unit is the settings' at construction.
  settings().Unit(hv::hvFeet).ignore();
  EXPECT_EQ(Project::Create()->Unit(), hv::hvFeet);
}

TEST_F(ProjectTest, ReleasedProjectLeavesNoDanglingParents) {
  auto grids = project->Grids();
  auto shapes = project->Shapes();
  project.reset();
  EXPECT_FALSE(grids->HasParent_());
  EXPECT_FALSE(shapes->HasParent_());
  ASSERT_TRUE(shapes->Add().ok());  // no project to tell: nothing breaks
}

TEST_F(ProjectTest, DefaultLimitRules) {
  auto sink = Connect();
  // A minimum must stay strictly below its maximum, a maximum above its minimum.
  EXPECT_EQ(project->LimitByDefault(hv::xMin, 100), Code::LimitValueInvalid);
  EXPECT_EQ(project->LimitByDefault(hv::xMin, 100).source(), "Project.Project.1");
  EXPECT_EQ(project->LimitByDefault(hv::zMax, 0), Code::LimitValueInvalid);
  EXPECT_EQ(project->LimitByDefault(-1, 0), Code::E_INVALIDARG);
  EXPECT_EQ(sink->Count("Changed"), 0);
  ASSERT_TRUE(project->LimitByDefault(hv::xMin, 99.5f).ok());
  EXPECT_FLOAT_EQ(*project->LimitByDefault(hv::xMin), 99.5f);
  ASSERT_TRUE(project->LimitByDefault(hv::yMax, 100).ok());  // the same value still reports
  EXPECT_EQ(sink->Count("Changed"), 2);
  EXPECT_EQ(sink->Count("Recalculate"), 0);

  // All six at once: within 0.001 of each held value is no change at all.
  ASSERT_TRUE(project->SetLimitsByDefault(-10, 0, 0, 10, 20, 30).ok());
  EXPECT_EQ(sink->Count("Changed"), 3);
  ASSERT_TRUE(project->SetLimitsByDefault(-10.0009f, 0.0009f, 0, 10, 20, 29.9991f).ok());
  EXPECT_EQ(sink->Count("Changed"), 3);
  EXPECT_FLOAT_EQ(*project->LimitByDefault(hv::zMax), 30);
  EXPECT_EQ(project->SetLimitsByDefault(5, 0, 0, 5, 1, 1), Code::LimitValueInvalid);
  EXPECT_EQ(project->SetLimitsByDefault(0, 2, 0, 5, 1, 1), Code::LimitValueInvalid);
  EXPECT_FLOAT_EQ(*project->LimitByDefault(hv::xMin), -10);  // a refusal changes nothing
  EXPECT_EQ(sink->Count("Changed"), 3);
}

TEST_F(ProjectTest, ExtentMergesTheCollections) {
  LinearGrid(*project, 0, 4, 10);  // x 0 .. 30
  auto mask = project->Masks()->Add().value();
  auto outline = mask->Boundary(hv::hvOutsideBoundary).value();
  ASSERT_TRUE(outline->Type(hv::hvCircularBoundary).ok());
  ASSERT_TRUE((*outline->StartPoint())->SetPosition(40, 0, 0).ok());
  ASSERT_TRUE(outline->Radius(5).ok());
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::xMax)), 45);
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::xMin)), 0);
  // Walls have no extent; a shape and a camera do.
  ASSERT_TRUE(project->Walls()->Add().ok());
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::xMax)), 45);
  auto line = project->Shapes()->Add().value();
  ASSERT_TRUE(line->Type(hv::hvLinearShape).ok());
  ASSERT_TRUE((*line->EndPoint())->SetPosition(-7, 50, 0).ok());
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::xMin)), -7);
  ASSERT_TRUE(project->Cameras()->Add().value()->SetPosition(0, 0, 80).ok());
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::zMax)), 80);
  EXPECT_FLOAT_EQ(Value(project->Limit(hv::yMax)), 50);
}

TEST_F(ProjectTest, Methods) {
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(project->AverageMethod(hv::hvWeightedAverage).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
  project->ResetChanged(false);
  ASSERT_TRUE(project->InterpolationMethod(hv::hvQuadraticAndLinearInterpolation).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_EQ(project->InterpolationMethod(hv::hvDefaultInterpolation), Code::E_INVALIDARG);
  EXPECT_EQ(project->InterpolationMethod(hv::hvDefaultInterpolation).source(), "");

  // A standard project fixes both; the underscore members store regardless.
  ASSERT_TRUE(project->IsAStandard(true).ok());
  EXPECT_EQ(project->AverageMethod(hv::hvArithmeticAverage), Code::ProjectIsStandard);
  EXPECT_EQ(project->InterpolationMethod(hv::hvLinearInterpolation), Code::ProjectIsStandard);
  EXPECT_EQ(project->InterpolationMethod(hv::hvDefaultInterpolation), Code::E_INVALIDARG);
  auto sink = Connect();
  project->AverageMethod_(hv::hvArithmeticAverage);
  project->InterpolationMethod_(hv::hvLinearInterpolation);
  EXPECT_EQ(project->AverageMethod(), hv::hvArithmeticAverage);
  EXPECT_EQ(project->InterpolationMethod(), hv::hvLinearInterpolation);
  EXPECT_TRUE(sink->log.empty());
}

TEST_F(ProjectTest, NotifySwitchesTheTwoFlagEvents) {
  auto sink = Connect();
  ASSERT_TRUE(project->Changed(true).ok());
  ASSERT_TRUE(project->Changed(true).ok());
  ASSERT_TRUE(project->Recalculate(false).ok());
  EXPECT_EQ(sink->log, (std::vector<std::string>{"Changed TRUE", "Changed TRUE", "Recalculate FALSE"}));
  EXPECT_FALSE(project->Recalculate());

  settings().Notify(false).ignore();
  sink->log.clear();
  ASSERT_TRUE(project->Changed(false).ok());
  ASSERT_TRUE(project->Description(hv::T("a road")).ok());
  EXPECT_TRUE(project->Changed());  // the flag follows, the event does not come
  ASSERT_TRUE(project->Recalculate(true).ok());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_TRUE(sink->log.empty());

  // The resets raise nothing either way.
  settings().Notify(true).ignore();
  project->ResetChanged(false);
  project->ResetRecalculate(true);
  EXPECT_TRUE(sink->log.empty());
}

TEST_F(ProjectTest, TextSetters) {
  auto sink = Connect();
  ASSERT_TRUE(project->Owner(hv::Text()).ok());  // absent over absent: nothing
  ASSERT_TRUE(project->Owner(hv::Text(u"")).ok());  // empty differs from absent
  ASSERT_TRUE(project->Owner(hv::Text(u"")).ok());
  ASSERT_TRUE(project->ShortDescription(hv::T("N12")).ok());
  ASSERT_TRUE(project->Description(hv::T("Bypass")).ok());
  ASSERT_TRUE(project->Description(hv::T("Bypass")).ok());
  EXPECT_EQ(sink->Count("Changed"), 3);
  EXPECT_EQ(project->Owner(), hv::Text(u""));
  EXPECT_EQ(project->ShortDescription(), hv::T("N12"));
}

// Every change below the project arrives as one Changed report.
TEST_F(ProjectTest, ChangesBelowReachTheProject) {
  auto grid = LinearGrid(*project, 0, 2, 1);
  auto wall = project->Walls()->Add().value();
  auto sink = Connect();
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE((*grid->StartPoint())->SetPosition(5, 5, 0).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_GE(sink->Count("Changed TRUE"), 1);
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(wall->Color(3).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
}

TEST_F(ProjectTest, ResetsSkipTheShapes) {
  auto shape = project->Shapes()->Add().value();
  auto wall = project->Walls()->Add().value();
  auto grid = LinearGrid(*project, 0, 2, 1);
  ASSERT_TRUE(project->IsAStandard(false).ok());
  EXPECT_TRUE(project->Shapes()->Changed());
  project->ResetChanged(false);
  EXPECT_FALSE(project->Changed());
  EXPECT_FALSE(wall->Changed());
  EXPECT_FALSE(grid->Changed());
  EXPECT_FALSE(project->Walls()->Changed());
  EXPECT_TRUE(project->Shapes()->Changed());
  EXPECT_TRUE(shape->Changed());
  project->ResetRecalculate(false);
  EXPECT_FALSE(wall->Recalculate());
  EXPECT_FALSE(grid->Recalculate());
  project->ResetRecalculate(true);
  EXPECT_TRUE(project->Obstructs()->Recalculate());
  EXPECT_TRUE(project->Walls()->Recalculate());
}

// Every grid keeps one result slot per configuration and one radial value per
// camera; every glare observer one slot per configuration.
TEST_F(ProjectTest, ResultSlotsFollowConfigurationsAndCameras) {
  auto grid = LinearGrid(*project, 0, 3, 1);
  auto observer = project->Observers()->Add().value();
  EXPECT_EQ(Slots(*grid), 0);
  auto configurations = project->Configurations();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(configurations->Add().ok());
  EXPECT_EQ(*project->CountConfigurations_(), 3);
  EXPECT_EQ(Slots(*grid), 3);
  EXPECT_EQ(Slots(*observer), 3);
  ASSERT_TRUE(configurations->Remove(1).ok());
  EXPECT_EQ(Slots(*grid), 2);
  EXPECT_EQ(Slots(*observer), 2);

  ASSERT_TRUE(project->Cameras()->Add().ok());
  ASSERT_TRUE(project->Cameras()->Add().ok());
  EXPECT_EQ(*project->CountCameras_(), 2);
  EXPECT_EQ(Radials(*grid), 2);
  ASSERT_TRUE(project->Cameras()->Remove(0).ok());
  EXPECT_EQ(Radials(*grid), 1);
  // A grid added now is sized for what the project holds.
  auto late = LinearGrid(*project, 0, 2, 1);
  EXPECT_EQ(Slots(*late), 2);
  EXPECT_EQ(Radials(*late), 1);
  ASSERT_TRUE(project->Cameras()->RemoveAll().ok());
  EXPECT_EQ(Radials(*grid), 0);
  ASSERT_TRUE(configurations->RemoveAll().ok());
  EXPECT_EQ(Slots(*grid), 0);
  EXPECT_EQ(Slots(*observer), 0);
}

// Reading a project into one that held other configurations and cameras
// leaves exactly the slots of what was read.
TEST_F(ProjectTest, ResultSlotsAfterLoading) {
  auto source = Project::Create();
  ASSERT_TRUE(source->Configurations()->Add().ok());
  ASSERT_TRUE(source->Cameras()->Add().ok());
  LinearGrid(*source, 0, 2, 1);
  ASSERT_TRUE(source->Observers()->Add().ok());

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(project->Configurations()->Add().ok());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(project->Cameras()->Add().ok());
  LinearGrid(*project, 0, 4, 1);
  ASSERT_TRUE(source->CopyTo(project.get()).ok());

  ASSERT_EQ(project->Grids()->Count(), 1);
  auto grid = project->Grids()->Item(0).value();
  EXPECT_EQ(Slots(*grid), 1);
  EXPECT_EQ(Radials(*grid), 1);
  EXPECT_EQ(Slots(*project->Observers()->Item(0).value()), 1);
  // And the bookkeeping goes on from there.
  ASSERT_TRUE(project->Configurations()->Add().ok());
  EXPECT_EQ(Slots(*grid), 2);
}

TEST_F(ProjectTest, BecomingAStandardEmptiesTheProject) {
  LinearGrid(*project, 0, 2, 1);
  ASSERT_TRUE(project->Masks()->Add().ok());
  ASSERT_TRUE(project->Shapes()->Add().ok());
  ASSERT_TRUE(project->Walls()->Add().ok());
  ASSERT_TRUE(project->Cameras()->Add().ok());
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(project->Configurations()->Add().ok());
  ASSERT_TRUE(project->Extras()->Count(2).ok());
  project->ResetChanged(false);
  project->ResetRecalculate(false);

  ASSERT_TRUE(project->IsAStandard(true).ok());
  EXPECT_TRUE(project->IsAStandard());
  EXPECT_TRUE(project->IsAFixedStandard_());
  auto standard = project->Standard().value();
  EXPECT_EQ(standard->ParentObject(), project.get());
  for (int count : {project->Grids()->Count(), project->Masks()->Count(), project->Shapes()->Count(),
                    project->Walls()->Count(), project->Cameras()->Count(),
                    project->Observers()->Count(), project->Obstructs()->Count()})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(project->Configurations()->Count(), 1);
  EXPECT_EQ(project->Extras()->Count(), 2);
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());

  // TRUE again keeps the standard and only reports.
  project->ResetChanged(false);
  ASSERT_TRUE(project->IsAStandard(true).ok());
  EXPECT_EQ(project->Standard().value(), standard);
  EXPECT_TRUE(project->Changed());
  // FALSE lets the standard go; what it had stays.
  ASSERT_TRUE(project->IsAStandard(false).ok());
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_FALSE(standard->HasParent_());
  EXPECT_EQ(project->Configurations()->Count(), 1);
}

TEST_F(ProjectTest, WithoutAMakerThereIsNoStandardOrBatch) {
  auto standardMaker = hv::SetStandardMaker(nullptr);
  auto batchMaker = hv::SetBatchMaker(nullptr);
  LinearGrid(*project, 0, 2, 1);
  EXPECT_EQ(project->IsAStandard(true), Code::E_NOTIMPL);
  EXPECT_EQ(project->HasABatch(true), Code::E_NOTIMPL);
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_EQ(project->Grids()->Count(), 1);  // nothing was emptied
  hv::SetStandardMaker(standardMaker);
  hv::SetBatchMaker(batchMaker);
}

TEST_F(ProjectTest, Attach) {
  ASSERT_TRUE(project->IsAStandard(true).ok());
  auto former = project->Standard().value();
  // A standard that belongs to another project is refused.
  auto other = Project::Create();
  ASSERT_TRUE(other->IsAStandard(true).ok());
  EXPECT_EQ(project->Attach(other->Standard().value()), Code::StandardHasParent);
  EXPECT_EQ(project->Attach(nullptr), Code::E_POINTER);
  EXPECT_EQ(project->Standard().value(), former);

  // A free one replaces the former; the configurations start again, the rest stays.
  LinearGrid(*project, 0, 2, 1);
  ASSERT_TRUE(project->Configurations()->Add().ok());
  ASSERT_TRUE(project->Walls()->Add().ok());
  auto free = hvtest::StandInStandard::Create();
  project->ResetChanged(false);
  ASSERT_TRUE(project->Attach(free).ok());
  EXPECT_EQ(project->Standard().value(), free);
  EXPECT_EQ(free->ParentObject(), project.get());
  EXPECT_FALSE(former->HasParent_());
  EXPECT_EQ(project->Configurations()->Count(), 1);
  EXPECT_EQ(project->Configurations()->Item(0).value()->GroupsLuminaires()->Count(), 0);
  EXPECT_EQ(project->Grids()->Count(), 1);
  EXPECT_EQ(project->Walls()->Count(), 1);
  EXPECT_TRUE(project->Changed());
  // The standard decides whether it is a fixed one.
  free->fixed = false;
  EXPECT_FALSE(project->IsAFixedStandard_());
}

TEST_F(ProjectTest, Batch) {
  project->ResetRecalculate(false);
  ASSERT_TRUE(project->HasABatch(true).ok());
  auto batch = project->Batch().value();
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
  ASSERT_TRUE(project->HasABatch(true).ok());
  EXPECT_EQ(project->Batch().value(), batch);
  EXPECT_FALSE(batch->HasParent_());
  ASSERT_TRUE(project->HasABatch(false).ok());
  EXPECT_FALSE(project->HasABatch());
  EXPECT_EQ(project->Batch().status(), Code::ProjectHasNoBatch);
}

TEST_F(ProjectTest, Clear) {
  ASSERT_TRUE(project->Description(hv::T("d")).ok());
  ASSERT_TRUE(project->Owner(hv::T("o")).ok());
  ASSERT_TRUE(project->AverageMethod(hv::hvWeightedAverage).ok());
  ASSERT_TRUE(project->SetLimitsByDefault(0, 0, 0, 1, 1, 1).ok());
  ASSERT_TRUE(project->HasABatch(true).ok());
  ASSERT_TRUE(project->IsAStandard(true).ok());
  auto standard = project->Standard().value();
  ASSERT_TRUE(project->IsAStandard(false).ok());
  ASSERT_TRUE(project->Attach(standard).ok());
  ASSERT_TRUE(project->Shapes()->Add().ok());
  ASSERT_TRUE(project->Walls()->Add().ok());
  ASSERT_TRUE(project->Extras()->Count(3).ok());
  project->ResetChanged(false);
  project->ResetRecalculate(false);

  ASSERT_TRUE(project->Clear().ok());
  EXPECT_EQ(project->Version(), hv::T("1.0.4"));
  EXPECT_FALSE(project->Description().has_value());
  EXPECT_FALSE(project->Owner().has_value());
  EXPECT_FALSE(project->IsAStandard());
  EXPECT_FALSE(standard->HasParent_());
  EXPECT_EQ(project->Configurations()->Count(), 0);
  EXPECT_EQ(project->Shapes()->Count(), 0);
  EXPECT_EQ(project->Walls()->Count(), 0);
  EXPECT_EQ(project->Extras()->Count(), 0);
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  EXPECT_TRUE(project->Grids()->Changed());
  // What a clear keeps.
  EXPECT_TRUE(project->HasABatch());
  EXPECT_EQ(project->AverageMethod(), hv::hvWeightedAverage);
  EXPECT_FLOAT_EQ(*project->LimitByDefault(hv::xMax), 1);
}

TEST_F(ProjectTest, FixturesUsed) {
  auto first = project->Configurations()->Add().value();
  auto second = project->Configurations()->Add().value();
  auto a = FixtureOfNewGroup(*first, hv::hvLinearGroup);
  auto b = FixtureOfNewGroup(*second, hv::hvSingleGroup);
  auto c = FixtureOfNewGroup(*second, hv::hvSingleGroup);
  ASSERT_TRUE(first->GroupsLuminaires()->Add().ok());  // undefined group: skipped
  for (const auto& f : {a, b}) {
    ASSERT_TRUE(f->Format(hv::hvIESFormat).ok());
    ASSERT_TRUE(f->Filename(hv::T("/lamps/road.ies")).ok());
  }
  ASSERT_TRUE(b->Inclination(10).ok());
  ASSERT_TRUE(c->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(c->Filename(hv::T("/lamps/park.ies")).ok());

  EXPECT_EQ(project->FixturesUsed().value()->Count(), 2);   // road, park
  EXPECT_EQ(project->FixturesUsed2().value()->Count(), 3);  // road twice by inclination
  ASSERT_TRUE(second->Enabled(false).ok());
  EXPECT_EQ(project->FixturesUsedAndEnabled().value()->Count(), 1);
  EXPECT_EQ(project->FixturesUsedAndEnabled2().value()->Count(), 1);
  // A group's own switch plays no part.
  ASSERT_TRUE(first->GroupsLuminaires()->Item(0).value()->Enabled(false).ok());
  EXPECT_EQ(project->FixturesUsedAndEnabled().value()->Count(), 1);
  // Copies, not the groups' own luminaires.
  EXPECT_NE(project->FixturesUsed().value()->Item(0).value(), a);
}

TEST_F(ProjectTest, ServicesOfTheCollections) {
  auto grid = LinearGrid(*project, 0, 2, 1);
  EXPECT_EQ(project->GridFromID_(grid->ID()).value(), grid);
  EXPECT_EQ(project->GridFromID_(99).status(), Code::IndexOutOfLimit);
  EXPECT_TRUE(*project->PointNotInMasks_(0, 0, 0));

  // A grid that leaves takes the observers' references to it along.
  auto observer = project->Observers()->Add().value();
  ASSERT_TRUE(observer->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(observer->IDOfReferenceGridForTI(grid->ID()).ok());
  ASSERT_TRUE(project->Grids()->RemoveFromID(grid->ID()).ok());
  EXPECT_EQ(*observer->IDOfReferenceGridForTI(), -1);

  auto sink = Connect();
  sink->act = [](const std::string&, bool*, hv::Text* text) {
    if (text) *text = hv::T("Driving lane");
  };
  hv::Text name = hv::T("Grid 1");
  ASSERT_TRUE(project->QueryStandardGridDescription_(4, name).ok());
  EXPECT_EQ(name, hv::T("Driving lane"));
  EXPECT_EQ(sink->log, std::vector<std::string>{"StandardGridDescription 4 Grid 1"});
}

// --- The obstruction, shape and wall collections ------------------------------------------------

TEST_F(ProjectTest, IdentifiersAndTheirReuse) {
  auto shapes = project->Shapes();
  auto a = shapes->Add().value();
  EXPECT_EQ(a->ID(), 1);
  ASSERT_TRUE(shapes->Remove(0).ok());
  EXPECT_EQ(a->ID(), -1);
  EXPECT_EQ(shapes->Add().value()->ID(), 1);  // the largest went: its value comes back
  auto walls = project->Walls();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(walls->Add().ok());
  ASSERT_TRUE(walls->RemoveFromID(3).ok());
  ASSERT_TRUE(walls->RemoveFromID(4).ok());
  EXPECT_EQ(walls->Add().value()->ID(), 6);  // 1, 2, 5 held
  EXPECT_EQ(*walls->IndexFromID(5), 2);
  EXPECT_EQ(walls->IndexFromID(4).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(walls->RemoveFromID(4), Code::IndexOutOfLimit);
  EXPECT_EQ(walls->Item(walls->Count()).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(walls->Item(-1).status().source(), "Walls.Walls.1");
  ASSERT_TRUE(walls->Remove(0).ok());
  EXPECT_EQ(walls->Item(0).value()->ID(), 2);  // no renumbering
}

TEST_F(ProjectTest, ItemsChangeCollectionOnlyWhenFree) {
  auto other = Project::Create();
  auto obstruct = project->Obstructs()->Add().value();
  EXPECT_EQ(other->Obstructs()->Add(obstruct).status(), Code::E_INVALIDARG);
  EXPECT_EQ(other->Obstructs()->Count(), 0);
  EXPECT_EQ(obstruct->ID(), 1);
  ASSERT_TRUE(other->Obstructs()->Add().ok());
  ASSERT_TRUE(project->Obstructs()->Remove(0).ok());
  auto adopted = other->Obstructs()->Add(obstruct).value();
  EXPECT_EQ(adopted, obstruct);  // the very object, not a copy
  EXPECT_EQ(obstruct->ID(), 2);
  EXPECT_EQ(obstruct->Parent(), other->Obstructs());
  auto wall = hv::Wall::Create();
  ASSERT_TRUE(project->Walls()->Add(wall).ok());
  EXPECT_EQ(other->Walls()->Add(wall).status(), Code::E_INVALIDARG);
}

TEST_F(ProjectTest, ShapesOfAStandardProjectDoNotMarkIt) {
  ASSERT_TRUE(project->IsAStandard(true).ok());
  project->ResetChanged(false);
  auto shape = project->Shapes()->Add().value();
  ASSERT_TRUE(shape->Type(hv::hvLinearShape).ok());
  ASSERT_TRUE(project->Shapes()->RemoveAll().ok());
  EXPECT_FALSE(project->Changed());
  EXPECT_TRUE(project->Shapes()->Changed());
  ASSERT_TRUE(project->Walls()->Add().ok());
  EXPECT_TRUE(project->Changed());
  // A free project hears its shapes.
  ASSERT_TRUE(project->IsAStandard(false).ok());
  project->ResetChanged(false);
  ASSERT_TRUE(project->Shapes()->Add().ok());
  EXPECT_TRUE(project->Changed());
}

TEST_F(ProjectTest, FlagsOfTheCollections) {
  // An empty obstruction collection emptied again still marks the project.
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(project->Obstructs()->RemoveAll().ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_TRUE(project->Recalculate());
  // Shapes mark Changed only: adding and removing leave Recalculate alone.
  project->ResetChanged(false);
  project->ResetRecalculate(false);
  auto shapes = project->Shapes();
  auto shape = shapes->Add().value();
  EXPECT_TRUE(shape->Changed());
  ASSERT_TRUE(shapes->Remove(0).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
  EXPECT_FALSE(shapes->Recalculate());
  EXPECT_EQ(shapes->Recalculate(true), Code::DISP_E_UNKNOWNNAME);
  // Walls mark both.
  ASSERT_TRUE(project->Walls()->Add().ok());
  EXPECT_TRUE(project->Recalculate());
}

TEST_F(ProjectTest, TypedAccessAndMerging) {
  auto obstructs = project->Obstructs();
  for (auto type : {hv::hvBoxObstruct, hv::hvCurtainObstruct, hv::hvBoxObstruct})
    ASSERT_TRUE(obstructs->Add().value()->Type(type).ok());
  EXPECT_EQ(obstructs->CountTyped(hv::hvBoxObstruct), 2);
  EXPECT_EQ(obstructs->ItemTyped(1, hv::hvBoxObstruct).value(), obstructs->Item(2).value());
  EXPECT_EQ(obstructs->ItemTyped(2, hv::hvBoxObstruct).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(obstructs->ItemTyped(0, hv::hvUndefinedObstruct).status(), Code::IndexOutOfLimit);

  auto shapes = project->Shapes();
  auto low = shapes->Add().value();
  ASSERT_TRUE(shapes->Add().ok());  // undefined: no extent
  auto high = shapes->Add().value();
  for (const auto& s : {low, high}) ASSERT_TRUE(s->Type(hv::hvCircularShape).ok());
  ASSERT_TRUE((*low->StartPoint())->SetPosition(1, 0, 0).ok());
  ASSERT_TRUE(low->Radius(3).ok());   // xMin -2
  ASSERT_TRUE((*high->StartPoint())->SetPosition(4, 0, 0).ok());
  ASSERT_TRUE(high->Radius(1).ok());  // xMin 3
  EXPECT_FLOAT_EQ(Value(shapes->Limit(hv::xMin)), -2);
  EXPECT_EQ(shapes->CountTyped(hv::hvCircularShape), 2);
  EXPECT_EQ(shapes->ItemTyped(0, hv::hvUndefinedShape).value(), shapes->Item(1).value());

  // The shading test over no obstruction lets every luminaire count.
  auto empty = Project::Create();
  auto p = hv::Point3D::Create();
  auto q = hv::Point3D::Create();
  ASSERT_TRUE(q->SetPosition(10, 0, 10).ok());
  EXPECT_TRUE(empty->Obstructs()->MustBeCalculated2(*p, *q));
}

// A collection read in part holds only the items it read whole.
TEST_F(ProjectTest, PartlyReadCollectionHasNoEmptyPlaces) {
  auto walls = project->Walls();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(walls->Add().ok());
  hvtest::Bytes bytes = hvtest::ByteBuilder()
                            .I32(3)
                            .I32(7).I32(0).NullText().Bool(true)
                            .I32(8).I32(0)  // cut inside the second wall
                            .bytes();
  EXPECT_EQ(hvtest::LoadFrom(*walls, bytes), Code::E_FAIL);
  ASSERT_EQ(walls->Count(), 2);
  EXPECT_EQ(walls->Item(0).value()->ID(), 7);
  EXPECT_EQ(walls->Item(1).value()->ID(), 8);  // what was read of it stays
  for (const auto& w : walls->NewEnum_()) EXPECT_TRUE(w);
}
