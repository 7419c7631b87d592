// Projects for the result, CAD-result and report trees: grids with chosen
// quantities, configurations, cameras and glare observers.
#pragma once

#include <initializer_list>

#include "tests/varizove/tree/pane_fixture.h"

namespace treetest {

// A grid of `type` computing the bits of `calc` (rectangular and polar grids
// get nx by ny points; a semi-cylindrical grid gets the directions given,
// none by default).
inline std::shared_ptr<hv::Grid> AddGrid(hv::Project& project, const char* description,
                                         hv::hvGridType type, std::int32_t calc, int nx = 3,
                                         int ny = 3, std::initializer_list<float> directions = {}) {
  auto grid = project.Grids()->Add().value();
  EXPECT_TRUE(grid->Description(hv::T(description)).ok());
  EXPECT_TRUE(grid->Type(type).ok());
  if (type == hv::hvRectangularGrid || type == hv::hvPolarGrid) {
    EXPECT_TRUE(grid->CountX(nx).ok());
    EXPECT_TRUE(grid->CountY(ny).ok());
  }
  for (std::int32_t bit = 1; bit <= hv::hvILE; bit <<= 1)
    if (calc & bit) {
      EXPECT_TRUE(grid->Calculation(bit, true).ok()) << bit;
    }
  if (calc & hv::hvHemiCylindric) {
    auto list = grid->Directions().value();
    EXPECT_TRUE(list->RemoveAll().ok());
    for (float d : directions) {
      EXPECT_TRUE(list->Add(d).ok());
    }
  }
  if (calc & hv::hvIlluminance) {
    EXPECT_TRUE(grid->Facet().value()->Code(hv::hvZPositive).ok());
  }
  if (calc & hv::hvLuminance) {
    auto observer = grid->Observer().value();
    EXPECT_TRUE(observer->x(hv::hvGlobalSystem, 12.5f).ok());
    EXPECT_TRUE(observer->y(hv::hvGlobalSystem, -3.0f).ok());
    EXPECT_TRUE(observer->z(hv::hvGlobalSystem, 1.5f).ok());
  }
  return grid;
}

inline std::shared_ptr<hv::Configuration> AddConfiguration(hv::Project& project,
                                                           bool enabled = true,
                                                           const char* description = "") {
  auto cfg = project.Configurations()->Add().value();
  EXPECT_TRUE(cfg->Enabled(enabled).ok());
  EXPECT_TRUE(cfg->Description(hv::T(description)).ok());
  return cfg;
}

inline std::shared_ptr<hv::Camera> AddCamera(hv::Project& project, float x, float y, float z) {
  auto camera = project.Cameras()->Add().value();
  EXPECT_TRUE(camera->SetPosition(x, y, z).ok());
  return camera;
}

// The keys of the tree, depth first.
inline QStringList Keys(const hv::widgets::TreeModel& tree) {
  QStringList keys;
  for (NodeRef n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n))
    keys.append(tree.Key(n));
  return keys;
}

// The keys of checked nodes, depth first.
inline QStringList Checked(const hv::widgets::TreeModel& tree) {
  QStringList keys;
  for (NodeRef n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n))
    if (tree.CheckState(n) != 0) keys.append(tree.Key(n));
  return keys;
}

}  // namespace treetest
