// What the CAD link tests share: a real drawing behind a control, a CAD link
// with a stand-in host, the CfgChanged events heard, the English texts, small
// makers of engine objects and lookups of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "platform/cad/control.h"
#include "varizove/cadview/cad_link.h"
#include "tests/support/fake_session.h"
#include "varizove/cadview/cad_link_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace cadtest {

using hv::cad::Block;
using hv::cad::Entity;
using hv::cad::EntityKind;
using hv::cad::InsertData;
using hv::cad::Vec3;

class StandInHost : public varizove::CADLinkHost {
 public:
  bool PickMode() const override { return false; }
  const mdlGlobal::ProjectSession& Session() const override { return session_.Of(project, {}, mode); }
  bool IsNodeChecked(const QString&) const override { return false; }
  bool Smoothing() const override { return false; }

  std::shared_ptr<hv::Project> project;
  std::int32_t mode = 1;

 private:
  hvtest::FakeSession session_;
};

// OLE colours of palette indexes 1 (red), 3 (green), 5 (blue) and one that no index has.
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kGreen = 0x00FF00;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kNotInPalette = 0x010203;

using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

class CadLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }

  void SetUp() override {
    link.View(&control);
    QObject::connect(&link, &varizove::CADLink::CfgChanged,
                     [this](std::int32_t n, std::int32_t o) { events.emplace_back(n, o); });
    link.Reset();
    events.clear();
  }

  hv::cad::Document& doc() { return control.Drawing(); }

  // The model-space entity labelled `key`; null when none.
  hv::cad::EntityView Insert(const std::string& key) {
    return doc().ModelSpace().FindByLabel(key).Get();
  }
  const Block* BlockNamed(const std::string& key) { return doc().BlockNamed(key); }
  // The entities of block `key` of one kind.
  std::vector<hv::cad::EntityView> Drawn(const std::string& key, EntityKind kind) {
    std::vector<hv::cad::EntityView> found;
    if (const Block* b = BlockNamed(key))
      for (std::size_t i = 0; i < b->Entities().Count(); ++i)
        if (hv::cad::EntityView e = b->Entities().Item(i); e->Kind() == kind) found.push_back(e);
    return found;
  }
  std::size_t DrawnCount(const std::string& key) {
    const Block* b = BlockNamed(key);
    return b ? b->Entities().Count() : 0;
  }
  bool LayerExists(const std::string& name) { return doc().LayerNamed(name) != nullptr; }
  bool Hidden(const std::string& name) {
    const hv::cad::Layer* l = doc().LayerNamed(name);
    return l && l->Hidden();
  }
  // Labels of model space, in order.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    const auto& model = doc().ModelSpaceEntities();
    for (std::size_t i = 0; i < model.Count(); ++i) labels.push_back(model.Item(i)->Label());
    return labels;
  }
  int Regens() {
    int n = 0;
    for (const std::string& call : control.Headless().Calls()) n += call == "Regen";
    return n;
  }

  hv::cad::Control control;
  StandInHost host;
  varizove::CADLink link{&host};
  Events events;
};

// --- Engine objects ----------------------------------------------------------------------------

inline void Check(hv::Status s, std::source_location at = std::source_location::current()) {
  ASSERT_TRUE(s.ok()) << std::hex << static_cast<std::uint32_t>(s.code()) << " at line " << std::dec
                      << at.line();
}

// A rectangular grid of nx by ny points `space` apart from (x, y, z).
inline void RectGrid(hv::Grid& grid, float x, float y, float z, int nx, int ny, float space = 1) {
  Check(grid.Type(hv::hvRectangularGrid));
  Check((*grid.StartPoint())->SetPosition(x, y, z));
  Check(grid.SpaceX(space));
  Check(grid.SpaceY(space));
  Check(grid.CountX(nx));
  Check(grid.CountY(ny));
}

// A single luminaire at (x, y, z) aimed straight down.
inline void SingleGroup(hv::GroupLuminaires& group, float x, float y, float z) {
  Check(group.Type(hv::hvSingleGroup));
  Check((*group.StartPoint())->SetPosition(x, y, z));
}

inline void Rectangle(hv::Boundary& b, float x, float y, float sx, float sy) {
  Check(b.Type(hv::hvRectangularBoundary));
  Check((*b.StartPoint())->SetPosition(x, y, 0));
  Check(b.SizeX(sx));
  Check(b.SizeY(sy));
}

inline void Polygon(hv::Boundary& b, const std::vector<std::pair<float, float>>& vertices) {
  Check(b.Type(hv::hvPolylineBoundary));
  for (auto [x, y] : vertices) Check(b.AddPosition(-1, x, y));
}

// A new item of the collection.
template <class C>
auto Added(const std::shared_ptr<C>& collection) {
  auto item = collection->Add();
  EXPECT_TRUE(item.ok());
  return item.value_or(nullptr);
}

// A free project with 2 shapes, 2 grids, 2 configurations of 2 groups each,
// a mask, a box obstruction, 2 observers and a camera, coloured from the palette.
inline std::shared_ptr<hv::Project> FixtureProject() {
  auto project = hv::Project::Create();
  auto rectangle = Added(project->Shapes());
  Check(rectangle->Type(hv::hvRectangularShape));
  Check((*rectangle->StartPoint())->SetPosition(-2, -6, 0));
  Check(rectangle->SizeX(34));
  Check(rectangle->SizeY(4));
  Check(rectangle->Filled(true));
  Check(rectangle->Color(kBlue));
  auto circle = Added(project->Shapes());
  Check(circle->Type(hv::hvCircularShape));
  Check((*circle->StartPoint())->SetPosition(24, 12, 0));
  Check(circle->Radius(2));
  Check(circle->Color(kGreen));

  auto first = Added(project->Grids());
  RectGrid(*first, 0, 0, 0, 6, 4, 2);
  Check(first->Color(kRed));
  auto second = Added(project->Grids());
  RectGrid(*second, 14, 0, 0, 4, 4, 2);
  Check(second->Description(u"Kerb"));
  Check(second->Color(kGreen));

  for (int c = 0; c < 2; ++c) {
    auto configuration = Added(project->Configurations());
    for (int g = 0; g < 2; ++g) {
      auto group = Added(configuration->GroupsLuminaires());
      SingleGroup(*group, 12.0f * static_cast<float>(g) + 3.0f * static_cast<float>(c), -3, 8);
      Check(group->Color(c == 0 ? kRed : kBlue));
    }
  }

  auto mask = Added(project->Masks());
  Rectangle(*(*mask->Boundary(hv::hvOutsideBoundary)), 4, 2, 4, 3);
  Check(mask->Color(kRed));
  auto box = Added(project->Obstructs());
  Check(box->Type(hv::hvBoxObstruct));
  Check((*box->StartPoint())->SetPosition(26, 2, 0));
  Check(box->SizeX(2));
  Check(box->SizeY(3));
  Check(box->SizeZ(4));
  Check(box->Color(kBlue));
  for (int o = 0; o < 2; ++o) {
    auto observer = Added(project->Observers());
    Check(observer->SetPosition(-4, 2.0f + 4.0f * static_cast<float>(o), 1.5f));
    Check(observer->Color(kGreen));
  }
  auto camera = Added(project->Cameras());
  Check(camera->SetPosition(30, 10, 2));
  Check(camera->Color(kRed));
  return project;
}

// A right-driving EN 13201:2004 road of 7 m with an emergency lane of 2.5 m,
// lit from one side by poles of 10 m every 30 m, overhang 1.5 m, 5 degrees up.
inline void SingleSidedRoad(hv::StandardProject& road) {
  Check(road.Type(hv::hvCEN2004Standard));
  Check(road.Arrangement(hv::hvSingleSidedRight));
  Check(road.RoadWidth(7));
  Check(road.Emergency(2.5f));
  Check(road.Spacing(30));
  Check(road.Height(hv::hvLateral, 10));
  Check(road.Overhang(hv::hvLateral, 1.5f));
  Check(road.Pole(hv::hvLateral, 0));
  Check((*road.Fixture(hv::hvLateral, hv::hvFirst))->Inclination(5));
}

}  // namespace cadtest
