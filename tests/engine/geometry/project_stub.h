// A small stand-in for the project: it holds the grids, glare-observers and
// cameras collections, answers what they ask of a project, and records the
// hooks they call.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

class ProjectStub : public hv::Object, public hv::ProjectServices {
 public:
  static std::shared_ptr<ProjectStub> Create() {
    auto project = hv::MakeObject<ProjectStub>();
    project->grids = hv::Grids::Create();
    project->grids->Parent_(project.get());
    project->observers = hv::FullObservers::Create();
    project->observers->Parent_(project.get());
    project->cameraList = hv::Cameras::Create();
    project->cameraList->Parent_(project.get());
    return project;
  }
  ~ProjectStub() override {
    grids->Parent_(nullptr);
    observers->Parent_(nullptr);
    cameraList->Parent_(nullptr);
  }
  std::string_view ProgID() const override { return "HVCompute.TestProject"; }

  // What the grids see of the project.
  std::int32_t configurations = 0;
  std::int32_t cameras = 0;
  bool standard = false;
  // Points inside a mask; none when empty.
  std::function<bool(float, float, float)> inMask;

  // Hooks heard.
  std::vector<std::int32_t> gridRemoved;
  std::vector<std::int32_t> cameraRemoved;
  int cameraAdded = 0;
  int camerasRemoved = 0;

  std::shared_ptr<hv::Grids> grids;
  std::shared_ptr<hv::FullObservers> observers;
  std::shared_ptr<hv::Cameras> cameraList;

  // The project's side of a configuration or camera coming and going.
  hv::Status AddConfiguration() {
    ++configurations;
    HV_TRY(grids->AddResult_());
    return observers->AddResult_();
  }
  hv::Status RemoveConfiguration(std::int32_t index) {
    --configurations;
    HV_TRY(grids->RemoveResult_(index));
    return observers->RemoveResult_(index);
  }
  hv::Status AddCamera() {
    ++cameras;
    return grids->AddRadial_();
  }
  hv::Status RemoveCamera(std::int32_t index) {
    --cameras;
    return grids->RemoveRadial_(index);
  }

  bool IsAStandard() const override { return standard; }
  hv::Result<std::int32_t> CountConfigurations_() const override { return configurations; }
  hv::Result<std::int32_t> CountCameras_() const override { return cameras; }
  hv::Result<bool> PointNotInMasks_(float x, float y, float z) const override {
    return !(inMask && inMask(x, y, z));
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
    return AddCamera();
  }
  hv::Status CameraRemoved_(std::int32_t index) override {
    cameraRemoved.push_back(index);
    return RemoveCamera(index);
  }
  hv::Status CamerasRemoved_() override {
    ++camerasRemoved;
    cameras = 0;
    return grids->RemoveRadials_();
  }

 protected:
  ProjectStub() = default;
  void ForEachChild(const std::function<void(hv::Object&)>& visit) override {
    visit(*grids);
    visit(*observers);
    visit(*cameraList);
  }
};

// A grid of the given type in the stub's collection.
inline std::shared_ptr<hv::Grid> AddGrid(ProjectStub& project, hv::hvGridType type) {
  auto grid = project.grids->Add();
  EXPECT_TRUE(grid.ok());
  EXPECT_TRUE((*grid)->Type(type).ok());
  return *grid;
}

}  // namespace hvtest
