// Helpers of the calculation tests: a stand-in project that owns the
// collections the calculation reads (configurations, grids, glare observers,
// cameras, obstructions) and keeps their result slots in step, and builders of
// luminaire groups, grids and observers from the tables in tests/data/calculation.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/project/calculation.h"

namespace hvtest {

inline std::string CalcData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/calculation/" + name;
}

// The project as the calculation sees it, without the project class.
class CalcScene : public hv::Object, public hv::ProjectServices, public hv::ConfigurationServices {
 public:
  static std::shared_ptr<CalcScene> Create() {
    auto s = hv::MakeObject<CalcScene>();
    s->configurations = hv::Configurations::Create();
    s->grids = hv::Grids::Create();
    s->observers = hv::FullObservers::Create();
    s->cameras = hv::Cameras::Create();
    s->obstructs = hv::Obstructs::Create();
    for (hv::Object* child : s->Children()) child->Parent_(s.get());
    return s;
  }
  ~CalcScene() override {
    for (hv::Object* child : Children()) child->Parent_(nullptr);
  }
  std::string_view ProgID() const override { return "Test.CalcScene"; }

  hv::CalculationScene Scene() const {
    hv::CalculationScene scene;
    scene.Configurations = configurations;
    scene.Grids = grids;
    scene.Observers = observers;
    scene.Obstructs = obstructs;
    scene.Cameras = cameras;
    scene.InterpolationMethod = interpolation;
    scene.Unit = unit;
    return scene;
  }

  hv::Result<hv::ComputeEnd> Compute(bool virtualLuminaires = false,
                                     hv::CalculationProgress* progress = nullptr) {
    return hv::ComputeResults(Scene(), virtualLuminaires, progress);
  }

  // A new enabled configuration (every grid and observer gets its slot).
  std::shared_ptr<hv::Configuration> AddConfiguration() {
    auto added = configurations->Add();
    EXPECT_TRUE(added.ok());
    return *added;
  }

  std::shared_ptr<hv::Configurations> configurations;
  std::shared_ptr<hv::Grids> grids;
  std::shared_ptr<hv::FullObservers> observers;
  std::shared_ptr<hv::Cameras> cameras;
  std::shared_ptr<hv::Obstructs> obstructs;
  hv::hvInterpolationMethod interpolation = hv::hvLinearInterpolation;
  hv::hvUnit unit = hv::hvMeter;
  // Points inside a mask (they still get values; the summaries leave them out).
  std::function<bool(float, float, float)> inMask;

  // --- What the collections ask of a project ---------------------------------------------
  bool IsAStandard() const override { return false; }
  hv::Result<std::int32_t> CountConfigurations_() const override { return configurations->Count(); }
  hv::Result<std::int32_t> CountCameras_() const override { return cameras->Count(); }
  hv::Result<bool> PointNotInMasks_(float x, float y, float z) const override {
    return !(inMask && inMask(x, y, z));
  }
  hv::Result<std::shared_ptr<hv::Grid>> GridFromID_(std::int32_t id) const override {
    return grids->ItemFromID(id);
  }
  hv::Status GridRemoved_(std::int32_t id) override { return observers->RefreshReferenceGrid_(id); }
  hv::Status CameraAdded_() override { return grids->AddRadial_(); }
  hv::Status CameraRemoved_(std::int32_t index) override { return grids->RemoveRadial_(index); }
  hv::Status CamerasRemoved_() override { return grids->RemoveRadials_(); }
  bool IsAFixedStandard_() const override { return false; }
  hv::Status ConfigurationAdded_() override {
    HV_TRY(grids->AddResult_());
    return observers->AddResult_();
  }
  hv::Status ConfigurationRemoved_(std::int32_t index) override {
    HV_TRY(grids->RemoveResult_(index));
    return observers->RemoveResult_(index);
  }
  hv::Status ConfigurationsRemoved_() override {
    grids->RemoveResults_().ignore();
    return observers->RemoveResults_();
  }

 protected:
  CalcScene() = default;
  void ForEachChild(const std::function<void(hv::Object&)>& visit) override {
    for (hv::Object* child : Children()) visit(*child);
  }

 private:
  std::vector<hv::Object*> Children() const {
    return {configurations.get(), grids.get(), observers.get(), cameras.get(), obstructs.get()};
  }
};

// One luminaire of a free group: position and aiming in degrees.
struct Placed {
  float x, y, z;
  float azimuth = 0, inclination = 0, rotation = 0;
};

// A free group of luminaires of one table in a configuration. Flux in klm
// (the table is in cd/klm).
inline std::shared_ptr<hv::GroupLuminaires> AddFreeGroup(hv::Configuration& configuration,
                                                         const std::string& table, float flux,
                                                         float mf,
                                                         const std::vector<Placed>& luminaires,
                                                         float orientation = 0) {
  auto added = configuration.GroupsLuminaires()->Add();
  EXPECT_TRUE(added.ok());
  auto group = *added;
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = *group->Fixture();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::T(CalcData(table))).ok());
  EXPECT_TRUE(fixture->Flux(flux).ok());
  EXPECT_TRUE(fixture->MF(mf).ok());
  if (orientation != 0) {
    EXPECT_TRUE(group->Orientation(orientation).ok());
  }
  for (std::size_t i = 0; i < luminaires.size(); ++i) {
    const Placed& p = luminaires[i];
    EXPECT_TRUE(group->AddPosition(-1, p.x, p.y, p.z).ok());
    EXPECT_TRUE(group->SetAngle(static_cast<std::int32_t>(i), -1, p.azimuth, p.inclination,
                                p.rotation).ok());
  }
  return group;
}

// A free grid of the given points computing the given codes.
inline std::shared_ptr<hv::Grid> AddFreeGrid(CalcScene& scene, const std::vector<hv::Vec3f>& points,
                                             std::int32_t codes) {
  auto added = scene.grids->Add();
  EXPECT_TRUE(added.ok());
  auto grid = *added;
  EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
  for (const hv::Vec3f& p : points) EXPECT_TRUE(grid->AddPosition(-1, p.x, p.y, p.z).ok());
  for (std::int32_t bit = 1; bit <= hv::hvILE; bit <<= 1) {
    if (codes & bit) {
      EXPECT_TRUE(grid->Calculation(bit, true).ok()) << bit;
    }
  }
  return grid;
}

// The grid's road surface set to a table and Qo.
inline void SetRoad(hv::Grid& grid, const std::string& table, float qo) {
  auto surface = *grid.RoadSurface();
  ASSERT_TRUE(surface);
  ASSERT_TRUE(surface->Filename(hv::T(CalcData(table))).ok());
  ASSERT_TRUE(surface->Qo(qo).ok());
}

inline float GridValue(const hv::Grid& grid, std::int32_t code, std::int32_t point,
                       std::int32_t configuration = 0, std::int32_t ext = -1) {
  auto v = grid.Value(code, configuration, point, -1, ext);
  EXPECT_TRUE(v.ok()) << "code " << code << " point " << point;
  return v.value_or(-1.0f);
}

inline float ObserverValue(const hv::FullObserver& observer, std::int32_t code,
                           std::int32_t direction, std::int32_t configuration = 0) {
  auto v = observer.Value(code, configuration, direction, -1);
  EXPECT_TRUE(v.ok()) << "code " << code << " direction " << direction;
  return v.value_or(-1.0f);
}

// A relative comparison for values worked out in double.
inline ::testing::AssertionResult Near(double actual, double expected, double relative,
                                       double absolute = 1e-9) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected) + absolute)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

}  // namespace hvtest
