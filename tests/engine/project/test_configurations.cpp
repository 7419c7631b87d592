// Luminaire-group collections, configurations and the configurations
// collection with the hooks it calls on its project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"
#include "project/groups_support.h"

using hv::Code;
using hv::Configuration;
using hv::GroupLuminaires;
using hv::GroupsLuminaires;
using hv::hvGlobalSystem;

namespace {

std::shared_ptr<GroupLuminaires> Linear(std::int32_t count, float x0) {
  auto g = GroupLuminaires::Create();
  EXPECT_TRUE(g->Type(hv::hvLinearGroup).ok());
  EXPECT_TRUE(g->StartPoint().value()->SetPosition(x0, 0, 8).ok());
  EXPECT_TRUE(g->SpaceX(10).ok());
  EXPECT_TRUE(g->CountX(count).ok());
  return g;
}

std::shared_ptr<GroupLuminaires> OfType(int type) {
  auto g = GroupLuminaires::Create();
  EXPECT_TRUE(g->Type(type).ok());
  return g;
}

std::vector<std::int32_t> Ids(const GroupsLuminaires& groups) {
  std::vector<std::int32_t> ids;
  for (const auto& g : groups.NewEnum_()) ids.push_back(g->ID());
  return ids;
}

std::vector<std::int32_t> Ids(const hv::Configurations& configurations) {
  std::vector<std::int32_t> ids;
  for (const auto& c : configurations.NewEnum_()) ids.push_back(c->ID());
  return ids;
}

class GroupsAndConfigurations : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    project = hvtest::ProjectStandIn::Create();
    configuration = project->configurations->Add().value();
    groups = configuration->GroupsLuminaires();
    project->ResetChanged(false);
    project->configurations->ResetChanged(false);
    project->configurations->ResetRecalculate(false);
    project->ResetRecalculate(false);
    project->changedCalls = 0;
    project->calls.clear();
  }

  // Every flag from a group up to the project.
  std::vector<bool> ChangedChain(const GroupLuminaires& g) const {
    return {g.Changed(), groups->Changed(), configuration->Changed(),
            project->configurations->Changed(), project->Changed()};
  }

  std::shared_ptr<hvtest::ProjectStandIn> project;
  std::shared_ptr<Configuration> configuration;
  std::shared_ptr<GroupsLuminaires> groups;
};

TEST_F(GroupsAndConfigurations, AddingAGroupMarksEveryoneAbove) {
  auto g = groups->Add().value();
  EXPECT_EQ(g->ID(), 1);
  EXPECT_EQ(g->Type(), hv::hvUndefinedGroup);
  EXPECT_EQ(g->Parent(), groups);
  EXPECT_EQ(groups->Parent(), configuration);
  EXPECT_EQ(configuration->Parent(), project->configurations);
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_TRUE(project->Recalculate());
  EXPECT_TRUE(project->calls.empty());  // groups call no hooks
  EXPECT_EQ(groups->Add(g).status(), Code::E_INVALIDARG);
}

TEST_F(GroupsAndConfigurations, SplitAppendsOneSingleGroupPerLuminaire) {
  auto a = groups->Add(Linear(1, 0)).value();
  auto b = groups->Add(Linear(4, 100)).value();
  auto c = groups->Add(OfType(hv::hvPolarGroup)).value();
  a->ID_(7);
  b->ID_(2);
  c->ID_(5);
  ASSERT_TRUE(b->Fixture().value()->Azimuth(15).ok());
  project->ResetChanged(false);
  project->configurations->ResetChanged(false);
  ASSERT_TRUE(groups->Split(1).ok());
  EXPECT_EQ(groups->Count(), 6);
  EXPECT_EQ(Ids(*groups), (std::vector<std::int32_t>{7, 5, 8, 9, 10, 11}));
  EXPECT_FALSE(b->HasParent_());
  EXPECT_EQ(b->ID(), -1);
  EXPECT_EQ(b->Count().value(), 4);  // the split group itself is left whole
  for (std::int32_t k = 0; k < 4; ++k) {
    auto single = groups->Item(2 + k).value();
    EXPECT_EQ(single->Type(), hv::hvSingleGroup);
    EXPECT_EQ(single->Parent(), groups);
    EXPECT_NEAR(single->x(hvGlobalSystem, 0).value(), 100 + 10 * k, 1e-4);
    EXPECT_NEAR(single->GetAngle(0).value().Azimuth, 15, 1e-3);
  }
  EXPECT_TRUE(groups->Changed());
  EXPECT_TRUE(groups->Recalculate());
  EXPECT_TRUE(project->Changed());

  // A single group cannot be split; an undefined one goes and leaves nothing.
  EXPECT_EQ(groups->Split(3), Code::NotApplicable);
  EXPECT_EQ(groups->Split(3).text(), "Not applicable on this object");
  EXPECT_EQ(groups->Count(), 6);
  auto undefined = groups->Add().value();
  ASSERT_TRUE(groups->Split(6).ok());
  EXPECT_EQ(groups->Count(), 6);
  EXPECT_FALSE(undefined->HasParent_());
  EXPECT_EQ(groups->Split(6), Code::IndexOutOfLimit);
  EXPECT_EQ(groups->Split(-1), Code::IndexOutOfLimit);

  // Identifiers follow the largest one, counting from -1.
  auto loose = GroupsLuminaires::Create();
  auto row = loose->Add(Linear(2, 0)).value();
  row->ID_(-4);
  ASSERT_TRUE(loose->Split(0).ok());
  EXPECT_EQ(Ids(*loose), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(GroupsAndConfigurations, TypedAccessRenumberingAndVirtualGroups) {
  auto first = groups->Add(OfType(hv::hvLinearGroup)).value();
  ASSERT_TRUE(groups->Add(OfType(hv::hvPolarGroup)).ok());
  auto third = groups->Add(OfType(hv::hvLinearGroup)).value();
  EXPECT_EQ(groups->CountTyped(hv::hvLinearGroup), 2);
  EXPECT_EQ(groups->CountTyped(hv::hvFreeGroup), 0);
  EXPECT_EQ(groups->ItemTyped(0, hv::hvLinearGroup).value(), first);
  EXPECT_EQ(groups->ItemTyped(1, hv::hvLinearGroup).value(), third);
  EXPECT_EQ(groups->ItemTyped(2, hv::hvLinearGroup).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(groups->ItemTyped(-1, hv::hvLinearGroup).status(), Code::IndexOutOfLimit);

  groups->Item(0).value()->ID_(4);
  groups->Item(1).value()->ID_(9);
  groups->Item(2).value()->ID_(2);
  groups->ResetChanged(false);
  ASSERT_TRUE(groups->RegenID().ok());
  EXPECT_EQ(Ids(*groups), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FALSE(groups->Changed());

  // Virtual groups: their Changed stops at them, and they go without a trace.
  auto extra = groups->Add(OfType(hv::hvSingleGroup)).value();
  extra->Virtual_(true);
  groups->ResetChanged(false);
  ASSERT_TRUE(extra->Changed(true).ok());
  EXPECT_FALSE(groups->Changed());
  groups->Item(1).value()->Virtual_(true);
  ASSERT_TRUE(groups->RemoveAllVirtual_().ok());
  EXPECT_EQ(Ids(*groups), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(extra->ID(), -1);
  EXPECT_FALSE(extra->HasParent_());
  EXPECT_FALSE(groups->Changed());
}

TEST_F(GroupsAndConfigurations, GroupsStreamAndRemovals) {
  auto loaded = GroupsLuminaires::Create();
  ASSERT_TRUE(loaded->Add(Linear(5, 0)).ok());
  auto source = GroupsLuminaires::Create();
  ASSERT_TRUE(source->Add(Linear(3, 100)).ok());
  ASSERT_TRUE(source->Add(OfType(hv::hvPolarGroup)).ok());
  ASSERT_TRUE(source->Add(Linear(2, -50)).ok());
  source->Item(1).value()->ID_(6);
  const std::vector<std::uint8_t> bytes = hvtest::SavedBytes(*source);
  EXPECT_GE(source->GetSizeMax(), bytes.size());
  hv::MemoryStream in(bytes);
  loaded->ResetChanged(false);
  ASSERT_TRUE(loaded->Load(in).ok());
  EXPECT_EQ(Ids(*loaded), (std::vector<std::int32_t>{1, 6, 3}));
  EXPECT_FALSE(loaded->Changed());
  auto last = loaded->Item(2).value();
  EXPECT_EQ(last->Parent(), loaded);
  EXPECT_NEAR(last->x(hvGlobalSystem, 1).value(), -40, 1e-4);

  ASSERT_TRUE(groups->Add(Linear(1, 0)).ok());
  ASSERT_TRUE(groups->Add(Linear(1, 5)).ok());
  project->ResetChanged(false);
  project->configurations->ResetChanged(false);
  ASSERT_TRUE(groups->Remove(0).ok());
  EXPECT_TRUE(groups->Changed());
  EXPECT_TRUE(project->Changed());
  EXPECT_EQ(groups->RemoveFromID(1), Code::IndexOutOfLimit);
  ASSERT_TRUE(groups->RemoveFromID(2).ok());
  EXPECT_EQ(groups->Count(), 0);
  EXPECT_TRUE(project->calls.empty());
}

TEST_F(GroupsAndConfigurations, NewConfiguration) {
  auto c = Configuration::Create();
  EXPECT_TRUE(c->Enabled());
  EXPECT_EQ(c->ID(), -1);
  EXPECT_FALSE(c->Description().has_value());
  EXPECT_EQ(c->GroupsLuminaires()->Count(), 0);
  EXPECT_EQ(c->GroupsLuminaires()->Parent(), c);
  EXPECT_TRUE(c->Validate().ok());
  EXPECT_FALSE(c->Limit(hv::xMin).value().has_value());
  EXPECT_EQ(c->FixturesUsed().value()->Count(), 0);
  EXPECT_FALSE(c->Changed());
}

TEST_F(GroupsAndConfigurations, ConfigurationPropertiesAndExtent) {
  ASSERT_TRUE(configuration->Description(hv::T("Night")).ok());
  EXPECT_TRUE(project->Changed());
  EXPECT_FALSE(project->Recalculate());
  ASSERT_TRUE(configuration->Enabled(false).ok());
  EXPECT_TRUE(project->Recalculate());
  ASSERT_TRUE(groups->Add(Linear(3, 10)).ok());
  ASSERT_TRUE(groups->Add(GroupLuminaires::Create()).ok());  // no extent
  ASSERT_TRUE(groups->Add(Linear(1, -5)).ok());
  EXPECT_NEAR(configuration->Limit(hv::xMax).value().value(), 30, 1e-4);
  EXPECT_NEAR(configuration->Limit(hv::xMin).value().value(), -5, 1e-4);
  ASSERT_TRUE(configuration->Invert_(1).ok());
  EXPECT_NEAR(configuration->Limit(hv::yMin).value().value(), 2, 1e-4);
}

TEST_F(GroupsAndConfigurations, FixturesUsedComparesTheInclinationOnlyInTheSecondForm) {
  auto a = groups->Add(Linear(2, 0)).value();
  auto b = groups->Add(Linear(1, 50)).value();
  ASSERT_TRUE(groups->Add(GroupLuminaires::Create()).ok());  // undefined: skipped
  for (const auto& g : {a, b}) {
    ASSERT_TRUE(g->Fixture().value()->Format(hv::hvIESFormat).ok());
    ASSERT_TRUE(g->Fixture().value()->Filename(hv::T("/lamps/road.ies")).ok());
  }
  ASSERT_TRUE(b->Fixture().value()->Inclination(5).ok());
  auto used = configuration->FixturesUsed().value();
  ASSERT_EQ(used->Count(), 1);
  EXPECT_FALSE(used->Parent());
  auto copy = used->Item(0).value();
  EXPECT_NE(copy, a->Fixture().value());  // a copy, not the group's own luminaire
  EXPECT_EQ(copy->Parent(), used);
  EXPECT_EQ(a->Fixture().value()->Parent(), a);
  EXPECT_EQ(configuration->FixturesUsed2().value()->Count(), 2);
  // Another table makes another luminaire in both forms.
  ASSERT_TRUE(b->Fixture().value()->Filename(hv::T("/lamps/other.ies")).ok());
  EXPECT_EQ(configuration->FixturesUsed().value()->Count(), 2);
}

TEST_F(GroupsAndConfigurations, FlagChainOfAFreeProject) {
  auto g = groups->Add(Linear(1, 0)).value();
  project->ResetChanged(false);
  project->configurations->ResetChanged(false);
  ASSERT_TRUE(g->Changed(true).ok());
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{true, true, true, true, true}));
  // FALSE clears the own flag only.
  ASSERT_TRUE(g->Changed(false).ok());
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{false, true, true, true, true}));
  // The resets cascade down from the collection.
  project->configurations->ResetChanged(false);
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_FALSE(g->StartPoint().value()->Changed());
  EXPECT_FALSE(g->Fixture().value()->Changed());
}

TEST_F(GroupsAndConfigurations, FixedStandardKeepsItsChanged) {
  auto g = groups->Add(Linear(1, 0)).value();
  project->fixedStandard = true;
  project->ResetChanged(false);
  project->configurations->ResetChanged(false);
  project->configurations->ResetRecalculate(false);
  project->ResetRecalculate(false);
  project->changedCalls = 0;
  ASSERT_TRUE(g->Changed(true).ok());
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(project->changedCalls, 0);
  ASSERT_TRUE(g->Recalculate(true).ok());
  EXPECT_TRUE(project->Recalculate());
  // A removal puts the collection's flags: Changed stops here too.
  ASSERT_TRUE(project->configurations->Add().ok());
  ASSERT_TRUE(project->configurations->Remove(1).ok());
  EXPECT_EQ(project->changedCalls, 0);
  // A free project again hears of it.
  project->fixedStandard = false;
  ASSERT_TRUE(project->configurations->Changed(true).ok());
  EXPECT_EQ(project->changedCalls, 1);
}

TEST_F(GroupsAndConfigurations, VirtualConfigurationKeepsItsChanged) {
  auto g = groups->Add(Linear(1, 0)).value();
  configuration->Virtual_(true);
  project->ResetChanged(false);
  project->configurations->ResetChanged(false);
  project->configurations->ResetRecalculate(false);
  project->ResetRecalculate(false);
  ASSERT_TRUE(g->Changed(true).ok());
  EXPECT_EQ(ChangedChain(*g), (std::vector<bool>{true, true, true, false, false}));
  ASSERT_TRUE(g->Recalculate(true).ok());
  EXPECT_TRUE(project->configurations->Recalculate());
  EXPECT_TRUE(project->Recalculate());
  // Not part of the stream: a copy is not virtual.
  EXPECT_FALSE(configuration->Clone().value()->Virtual_());
}

TEST_F(GroupsAndConfigurations, RemoveAllVirtualConfigurations) {
  auto& all = *project->configurations;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(all.Add().ok());
  all.Item(1).value()->Virtual_(true);
  auto fourth = all.Item(3).value();
  fourth->Virtual_(true);
  project->calls.clear();
  all.ResetChanged(false);
  ASSERT_TRUE(all.RemoveAllVirtual_().ok());
  EXPECT_EQ(Ids(all), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(fourth->ID(), -1);
  EXPECT_FALSE(fourth->HasParent_());
  EXPECT_TRUE(project->calls.empty());
  EXPECT_FALSE(all.Changed());
}

TEST_F(GroupsAndConfigurations, ProjectHooks) {
  auto& all = *project->configurations;
  ASSERT_TRUE(all.Add().ok());
  EXPECT_EQ(project->calls, (std::vector<std::string>{"added"}));
  ASSERT_TRUE(all.Add().ok());
  ASSERT_TRUE(all.Remove(1).ok());  // the project's failure is not used
  EXPECT_EQ(project->calls.back(), "removed 1");
  ASSERT_TRUE(all.RemoveFromID(3).ok());
  EXPECT_EQ(project->calls.back(), "removed 1");
  EXPECT_EQ(all.RemoveFromID(3), Code::IndexOutOfLimit);

  // A refusal of the project is Add's answer; the configuration stays.
  project->addedAnswer = Code::E_OUTOFMEMORY;
  auto refused = Configuration::Create();
  EXPECT_EQ(all.Add(refused).status(), Code::E_OUTOFMEMORY);
  EXPECT_EQ(refused->Parent().get(), &all);
  EXPECT_EQ(all.Count(), 2);

  // Loading tells the project of each configuration read, whatever it answers.
  auto source = hv::Configurations::Create();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(source->Add().ok());
  hv::MemoryStream in(hvtest::SavedBytes(*source));
  ASSERT_TRUE(all.RemoveAll().ok());
  EXPECT_EQ(project->calls.back(), "all removed");
  project->calls.clear();
  ASSERT_TRUE(all.Load(in).ok());
  EXPECT_EQ(project->calls, (std::vector<std::string>(3, "added")));
  EXPECT_EQ(Ids(all), (std::vector<std::int32_t>{1, 2, 3}));

  // Without a project nothing is called and nothing fails.
  EXPECT_TRUE(source->Add().ok());
  EXPECT_TRUE(source->Remove(0).ok());
}

TEST_F(GroupsAndConfigurations, ConfigurationStream) {
  auto c = Configuration::Create();
  c->ID_(2);
  ASSERT_TRUE(c->Enabled(false).ok());
  // Written by hand: ID 2, no description, Enabled FALSE, no groups.
  const std::vector<std::uint8_t> empty = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(hvtest::SavedBytes(*c), empty);
  EXPECT_EQ(c->GetSizeMax(), empty.size());

  // Null and empty descriptions come back as they were.
  for (const hv::Text& text : {hv::Text(), hv::T("")}) {
    auto source = Configuration::Create();
    ASSERT_TRUE(source->Description(text).ok());
    ASSERT_TRUE(source->GroupsLuminaires()->Add(Linear(2, 7)).ok());
    auto copy = Configuration::Create();
    hv::MemoryStream in(hvtest::SavedBytes(*source));
    ASSERT_TRUE(copy->Load(in).ok());
    EXPECT_EQ(copy->Description(), text);
    EXPECT_EQ(copy->GroupsLuminaires()->Count(), 1);
    EXPECT_EQ(copy->GroupsLuminaires()->Item(0).value()->Parent(), copy->GroupsLuminaires());
  }

  // CopyTo hands over the flags; the target keeps its parent.
  configuration->ResetChanged(true);
  auto target = Configuration::Create();
  ASSERT_TRUE(configuration->CopyTo(*target).ok());
  EXPECT_TRUE(target->Changed());
  EXPECT_FALSE(target->Recalculate());
  EXPECT_EQ(target->ID(), configuration->ID());
}

}  // namespace
