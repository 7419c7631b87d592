// A stand-in for the project in the engine's tests: it owns the collections a
// project owns (configurations, grids, glare observers, cameras, obstructions,
// masks, shapes), keeps their result slots in step as the project does,
// answers what they, the contouring, a standard road and the calculation ask
// of a project, and records the hooks and requests it hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/project/calculation.h"

namespace hvtest {

class FakeProject : public hv::Object,
                    public hv::ProjectServices,
                    public hv::ConfigurationServices,
                    public hv::ContouringServices,
                    public hv::StandardHost {
 public:
  // A free project with the given number of configurations.
  static std::shared_ptr<FakeProject> Create(int configurations = 0) {
    auto project = hv::MakeObject<FakeProject>();
    project->configurations = hv::Configurations::Create();
    project->grids = hv::Grids::Create();
    project->observers = hv::FullObservers::Create();
    project->cameras = hv::Cameras::Create();
    project->obstructs = hv::Obstructs::Create();
    project->masks = hv::Masks::Create();
    project->shapes = hv::Shapes::Create();
    for (hv::Object* child : project->Children()) child->Parent_(project.get());
    for (int i = 0; i < configurations; ++i) project->AddConfiguration();
    return project;
  }
  // The parent of a standard road: a fixed standard, with one configuration
  // unless told otherwise.
  static std::shared_ptr<FakeProject> Road(int configurations = 1) {
    auto project = Create();
    project->standard = project->fixedStandard = true;
    for (int i = 0; i < configurations; ++i) project->AddConfiguration();
    return project;
  }
  ~FakeProject() override {
    for (hv::Object* child : Children()) child->Parent_(nullptr);
  }
  std::string_view ProgID() const override { return "HVCompute.TestProject"; }

  std::shared_ptr<hv::Configurations> configurations;
  std::shared_ptr<hv::Grids> grids;
  std::shared_ptr<hv::FullObservers> observers;
  std::shared_ptr<hv::Cameras> cameras;
  std::shared_ptr<hv::Obstructs> obstructs;
  std::shared_ptr<hv::Masks> masks;
  std::shared_ptr<hv::Shapes> shapes;

  // What the collections see of the project.
  bool standard = false;       // IsAStandard
  bool fixedStandard = false;  // IsAFixedStandard_
  // Points inside a mask, in place of the masks collection when set.
  std::function<bool(float, float, float)> inMask;
  // What the calculation is given.
  hv::hvInterpolationMethod interpolation = hv::hvLinearInterpolation;
  hv::hvUnit unit = hv::hvMeter;

  // Hooks heard.
  std::vector<std::int32_t> gridRemoved;
  std::vector<std::int32_t> cameraRemoved;
  int cameraAdded = 0;
  int camerasRemoved = 0;
  // What a standard road asked: (role index, default name) per naming
  // request, and the methods it set.
  std::vector<std::pair<std::int32_t, std::u16string>> namings;
  // Names given instead of the defaults, by role index.
  std::map<std::int32_t, std::u16string> renames;
  std::vector<hv::hvInterpolationMethod> interpolations;
  std::vector<hv::hvAverageMethod> averages;

  // A new enabled configuration (every grid and observer gets its slot).
  std::shared_ptr<hv::Configuration> AddConfiguration() {
    auto added = configurations->Add();
    EXPECT_TRUE(added.ok());
    return added.value_or(nullptr);
  }
  // The results are up to date, as after a calculation.
  void Calculated() { ResetRecalculate(false); }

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

  std::shared_ptr<hv::Grid> Grid(std::int32_t index) const { return *grids->Item(index); }
  std::shared_ptr<hv::FullObserver> Observer(std::int32_t index) const {
    return *observers->Item(index);
  }
  std::shared_ptr<hv::GroupsLuminaires> Groups() const {
    return (*configurations->Item(0))->GroupsLuminaires();
  }
  std::shared_ptr<hv::GroupLuminaires> Group(std::int32_t index) const {
    return *Groups()->Item(index);
  }

  // --- ProjectServices ---------------------------------------------------------------------
  bool IsAStandard() const override { return standard; }
  hv::Result<std::int32_t> CountConfigurations_() const override { return configurations->Count(); }
  hv::Result<std::int32_t> CountCameras_() const override { return cameras->Count(); }
  hv::Result<bool> PointNotInMasks_(float x, float y, float z) const override {
    if (inMask) return !inMask(x, y, z);
    return masks->MustBeCalculated1(x, y, z);
  }
  hv::Result<std::shared_ptr<hv::Grid>> GridFromID_(std::int32_t id) const override {
    return grids->ItemFromID(id);
  }
  hv::Status GridRemoved_(std::int32_t id) override {
    gridRemoved.push_back(id);
    return observers->RefreshReferenceGrid_(id);
  }
  hv::Status CameraAdded_() override {
    ++cameraAdded;
    return grids->AddRadial_();
  }
  hv::Status CameraRemoved_(std::int32_t index) override {
    cameraRemoved.push_back(index);
    return grids->RemoveRadial_(index);
  }
  hv::Status CamerasRemoved_() override {
    ++camerasRemoved;
    return grids->RemoveRadials_();
  }

  // --- ConfigurationServices -----------------------------------------------------------------
  bool IsAFixedStandard_() const override { return fixedStandard; }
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

  // --- ContouringServices and StandardHost ---------------------------------------------------
  std::shared_ptr<hv::Grids> Grids() const override { return grids; }
  std::shared_ptr<hv::Masks> Masks() const override { return masks; }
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

 protected:
  FakeProject() = default;
  void ForEachChild(const std::function<void(hv::Object&)>& visit) override {
    for (hv::Object* child : Children()) visit(*child);
  }

 private:
  std::vector<hv::Object*> Children() const {
    return {configurations.get(), grids.get(),   observers.get(), cameras.get(),
            obstructs.get(),      masks.get(),   shapes.get()};
  }
};

// A grid of the given type in the project's collection.
inline std::shared_ptr<hv::Grid> AddGrid(FakeProject& project, hv::hvGridType type) {
  auto grid = project.grids->Add();
  EXPECT_TRUE(grid.ok());
  EXPECT_TRUE((*grid)->Type(type).ok());
  return *grid;
}

}  // namespace hvtest
