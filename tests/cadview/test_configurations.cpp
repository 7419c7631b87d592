// Configurations as layers: which layer shows, the active identifier and the
// CfgChanged events of every operation.
#include <gtest/gtest.h>

#include <functional>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

class ConfigurationLayers : public CadLinkTest {
 protected:
  void SetUp() override {
    CadLinkTest::SetUp();
    for (int i = 0; i < 3; ++i) configurations.push_back(Added(project->Configurations()));
  }
  // Layers CFG_1 and CFG_2, the first active.
  void TwoLayersFirstActive() {
    link.AddConfiguration(configurations[0], true);
    link.AddConfiguration(configurations[1], false);
    events.clear();
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const char* name : {"CFG_1", "CFG_2", "CFG_3"})
      if (LayerExists(name) && !Hidden(name)) shown.push_back(name);
    return shown;
  }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
  std::vector<std::shared_ptr<hv::Configuration>> configurations;
};

TEST_F(ConfigurationLayers, EachOperationSwitchesLayersIdentifierAndEvent) {
  struct Row {
    const char* name;
    std::function<void(varizove::CADLink&, std::vector<std::shared_ptr<hv::Configuration>>&)> op;
    std::vector<std::string> shown;
    std::int32_t idCfg;
    Events events;
    std::vector<std::string> layers;
  };
  using Cs = std::vector<std::shared_ptr<hv::Configuration>>;
  const std::vector<std::string> both = {"CFG_1", "CFG_2"};
  const Row rows[] = {
      {"add, not selected", [](auto& l, Cs& c) { l.AddConfiguration(c[2], false); }, {"CFG_1"}, 1, {},
       {"CFG_1", "CFG_2", "CFG_3"}},
      {"add, selected", [](auto& l, Cs& c) { l.AddConfiguration(c[1], true); }, {"CFG_2"}, 2,
       {{2, 1}}, both},
      {"select, layer found", [](auto& l, Cs&) { l.SelectConfiguration("CFG_2"); }, {"CFG_2"}, 2,
       {{2, 1}}, both},
      {"select, layer missing", [](auto& l, Cs&) { l.SelectConfiguration("CFG_7"); }, {}, 1, {}, both},
      {"change, layer found", [](auto& l, Cs&) { EXPECT_EQ(l.ChangeConfiguration(2), 1); }, {"CFG_2"},
       2, {}, both},
      {"change, layer missing", [](auto& l, Cs&) { EXPECT_EQ(l.ChangeConfiguration(7), 1); }, {}, 1,
       {}, both},
      {"remove the active one", [](auto& l, Cs& c) { l.RemoveConfiguration(c[0]); }, {}, -1,
       {{-1, 1}}, {"CFG_2"}},
      {"remove another one", [](auto& l, Cs& c) { l.RemoveConfiguration(c[1]); }, {"CFG_1"}, 1, {},
       {"CFG_1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    link.Reset();
    TwoLayersFirstActive();
    row.op(link, configurations);
    EXPECT_EQ(Shown(), row.shown);
    EXPECT_EQ(link.IDCfg(), row.idCfg);
    EXPECT_EQ(events, row.events);
    std::vector<std::string> layers;
    for (const char* name : {"CFG_1", "CFG_2", "CFG_3"})
      if (LayerExists(name)) layers.push_back(name);
    EXPECT_EQ(layers, row.layers);
  }
}

TEST_F(ConfigurationLayers, EdgeCases) {
  TwoLayersFirstActive();
  // The active one again: hidden and shown, it stays shown; the event names it twice.
  const int regens = Regens();
  link.AddConfiguration(configurations[0], true);
  EXPECT_EQ(events, (Events{{1, 1}}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"CFG_1"});
  // An existing layer added again keeps its flag and only regenerates.
  events.clear();
  link.AddConfiguration(configurations[1], false);
  EXPECT_TRUE(Hidden("CFG_2"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Regens(), regens + 2);

  // Nothing active: ChangeConfiguration answers -1 and still shows the layer asked for.
  link.ClearProject();
  link.AddConfiguration(configurations[0], false);
  EXPECT_EQ(link.ChangeConfiguration(1), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"CFG_1"});
  EXPECT_EQ(link.IDCfg(), 1);
  // And back: the caller restores with the answer, which here shows nothing.
  EXPECT_EQ(link.ChangeConfiguration(-1), 1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ConfigurationLayers, KeyThatIsNoNumberFailsAfterShowingTheLayer) {
  doc().AddLayer("CFG_X").Hidden(true);
  try {
    link.SelectConfiguration("CFG_X");
    ADD_FAILURE() << "no failure";
  } catch (const mdlGlobal::StatusError& e) {
    EXPECT_EQ(e.status().code(), hv::Code::DISP_E_TYPEMISMATCH);
  }
  EXPECT_FALSE(Hidden("CFG_X"));
  EXPECT_EQ(link.CfgLayer(), "CFG_X");
  EXPECT_EQ(link.IDCfg(), -1);
  EXPECT_TRUE(events.empty());
}

TEST_F(ConfigurationLayers, GroupsFollowTheirLayer) {
  auto group = Added(configurations[1]->GroupsLuminaires());
  SingleGroup(*group, 0, 0, 8);
  // Drawn before its layer exists: on a layer the table lacks, so it shows...
  link.AddGroup(group, 2, false);
  EXPECT_EQ(Insert("GRP_2#1")->Layer(), "CFG_2");
  EXPECT_FALSE(LayerExists("CFG_2"));
  EXPECT_TRUE(doc().IsShown(*Insert("GRP_2#1")));
  // ...until its configuration makes the layer, hidden.
  link.AddConfiguration(configurations[1], false);
  EXPECT_FALSE(doc().IsShown(*Insert("GRP_2#1")));
  link.ChangeConfiguration(2);
  EXPECT_TRUE(doc().IsShown(*Insert("GRP_2#1")));

  // Removing every configuration removes each group twice without harm.
  link.RemoveAllConfigurations(project->Configurations());
  EXPECT_EQ(Insert("GRP_2#1"), nullptr);
  EXPECT_EQ(BlockNamed("GRP_2#1"), nullptr);
  EXPECT_FALSE(LayerExists("CFG_2"));
  EXPECT_EQ(link.IDCfg(), -1);
}

}  // namespace
}  // namespace cadtest
