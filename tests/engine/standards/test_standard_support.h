// Helpers of the standard road tests: a small parent that owns the collections a
// standard road fills (grids, configurations with their groups, glare observers,
// shapes), answers what those collections ask of a project and records what the
// road asks of it; plus builders of valid luminaires and road surfaces.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"

namespace standards_test {

using hv::Code;

class RoadHost : public hv::Object,
                 public hv::ProjectServices,
                 public hv::ConfigurationServices,
                 public hv::StandardHost {
 public:
  // A host with the given number of configurations (a standard project has one).
  static std::shared_ptr<RoadHost> Create(int configurations = 1) {
    auto host = hv::MakeObject<RoadHost>();
    host->grids = hv::Grids::Create();
    host->configurations = hv::Configurations::Create();
    host->observers = hv::FullObservers::Create();
    host->shapes = hv::Shapes::Create();
    host->grids->Parent_(host.get());
    host->configurations->Parent_(host.get());
    host->observers->Parent_(host.get());
    host->shapes->Parent_(host.get());
    for (int i = 0; i < configurations; ++i) EXPECT_TRUE(host->configurations->Add().ok());
    return host;
  }
  ~RoadHost() override {
    grids->Parent_(nullptr);
    configurations->Parent_(nullptr);
    observers->Parent_(nullptr);
    shapes->Parent_(nullptr);
  }
  std::string_view ProgID() const override { return "Test.RoadHost"; }

  std::shared_ptr<hv::Grids> grids;
  std::shared_ptr<hv::Configurations> configurations;
  std::shared_ptr<hv::FullObservers> observers;
  std::shared_ptr<hv::Shapes> shapes;

  // What the road asked: (role index, default name) per naming request.
  std::vector<std::pair<std::int32_t, std::u16string>> namings;
  // Names the host gives instead of the defaults, by role index.
  std::map<std::int32_t, std::u16string> renames;
  std::vector<hv::hvInterpolationMethod> interpolations;
  std::vector<hv::hvAverageMethod> averages;

  // --- StandardHost ---
  std::shared_ptr<hv::Grids> Grids() const override { return grids; }
  std::shared_ptr<hv::Configurations> Configurations() const override { return configurations; }
  std::shared_ptr<hv::FullObservers> Observers() const override { return observers; }
  std::shared_ptr<hv::Shapes> Shapes() const override { return shapes; }
  hv::Status QueryStandardGridDescription_(std::int32_t index, hv::Text& description) override {
    namings.emplace_back(index, description.value_or(u"<null>"));
    if (auto it = renames.find(index); it != renames.end()) description = it->second;
    return hv::Status();
  }
  void InterpolationMethod_(hv::hvInterpolationMethod value) override {
    interpolations.push_back(value);
  }
  void AverageMethod_(hv::hvAverageMethod value) override { averages.push_back(value); }

  // --- ProjectServices ---
  bool IsAStandard() const override { return true; }
  hv::Result<std::int32_t> CountConfigurations_() const override {
    return configurations->Count();
  }
  hv::Result<std::int32_t> CountCameras_() const override { return 0; }
  hv::Result<bool> PointNotInMasks_(float, float, float) const override { return true; }
  hv::Result<std::shared_ptr<hv::Grid>> GridFromID_(std::int32_t id) const override {
    return grids->ItemFromID(id);
  }
  hv::Status GridRemoved_(std::int32_t id) override { return observers->RefreshReferenceGrid_(id); }
  hv::Status CameraAdded_() override { return hv::Status(); }
  hv::Status CameraRemoved_(std::int32_t) override { return hv::Status(); }
  hv::Status CamerasRemoved_() override { return hv::Status(); }

  // --- ConfigurationServices ---
  bool IsAFixedStandard_() const override { return true; }
  hv::Status ConfigurationAdded_() override {
    HV_TRY(grids->AddResult_());
    return observers->AddResult_();
  }
  hv::Status ConfigurationRemoved_(std::int32_t index) override {
    HV_TRY(grids->RemoveResult_(index));
    return observers->RemoveResult_(index);
  }
  hv::Status ConfigurationsRemoved_() override {
    HV_TRY(grids->RemoveResults_());
    return observers->RemoveResults_();
  }

  std::shared_ptr<hv::Grid> Grid(std::int32_t index) const { return *grids->Item(index); }
  std::shared_ptr<hv::GroupsLuminaires> Groups() const {
    return (*configurations->Item(0))->GroupsLuminaires();
  }
  std::shared_ptr<hv::GroupLuminaires> Group(std::int32_t index) const {
    return *Groups()->Item(index);
  }
  std::shared_ptr<hv::FullObserver> Observer(std::int32_t index) const {
    return *observers->Item(index);
  }

 protected:
  RoadHost() = default;
};

// A luminaire that passes its own validation.
inline void MakeValid(hv::Fixture& fixture, float flux = 1000.0f) {
  ASSERT_TRUE(fixture.Filename(hv::Text(u"lum.mat")).ok());
  ASSERT_TRUE(fixture.Flux(flux).ok());
}

inline void MakeValid(hv::RoadSurface& surface) {
  ASSERT_TRUE(surface.Number(hv::Text(u"R3")).ok());
  ASSERT_TRUE(surface.Qo(0.07f).ok());
}

// A new road attached to the host (its parent), of the given type.
inline std::shared_ptr<hv::StandardProject> NewRoad(RoadHost* host, hv::hvStandardType type) {
  auto road = hv::StandardProject::Create();
  EXPECT_TRUE(road);
  if (host) road->Parent_(host);
  if (type != hv::hvUndefinedStandard) {
    EXPECT_TRUE(road->Type(type).ok());
  }
  return road;
}

inline hv::Vec3f StartOf(const hv::Grid& grid) { return (*grid.StartPoint())->Position(); }
inline hv::Vec3f StartOf(const hv::GroupLuminaires& group) {
  return (*group.StartPoint())->Position();
}

inline void ExpectPoint(const hv::Vec3f& p, float x, float y, float z) {
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.y, y);
  EXPECT_FLOAT_EQ(p.z, z);
}

}  // namespace standards_test
