#include "engine/project/calculation_project.h"

#include "engine/project/calculation.h"
#include "engine/project/project.h"
#include "engine/standards/standard_project.h"

namespace hv {
namespace {

// The project as the driver sees it.
class ProjectHost final : public CalculationHost {
 public:
  explicit ProjectHost(Project& project) : project_(project) {}

  bool Recalculate() const override { return project_.Recalculate(); }
  void ResetRecalculate(bool value) override { project_.ResetRecalculate(value); }
  bool IsAStandard() const override { return project_.IsAStandard(); }
  Result<std::int32_t> StandardArrangement() const override {
    HV_ASSIGN(const std::shared_ptr<AttachedStandard> standard, project_.Standard());
    // Only a road standard has an arrangement; any other continues its rows.
    if (const auto* road = dynamic_cast<const StandardProject*>(standard.get()))
      return static_cast<std::int32_t>(road->Arrangement());
    return static_cast<std::int32_t>(hvUndefined);
  }
  Status ValidateStandard() override { return project_.ValidateStandard_(); }
  Status GenerateStandard(bool virtualGeneration) override {
    return project_.GenerateStandard_(virtualGeneration);
  }
  Status RestoreStandard() override { return project_.RestoreStandard_(); }
  void ValidateBeforeCalculate(bool& valide) override { project_.RaiseValidateBeforeCalculate(valide); }
  void ValidateBeforeGenerate(bool& valide) override { project_.RaiseValidateBeforeGenerate(valide); }
  void ValidateAfterGenerate(bool& valide) override { project_.RaiseValidateAfterGenerate(valide); }
  void Terminate() override { project_.RaiseTerminate(); }
  void Progress(std::int32_t currentGrid, std::int32_t currentConfiguration,
                std::int32_t currentLuminaire, std::int32_t percent, bool& cancel) override {
    project_.RaiseProgress(currentGrid, currentConfiguration, currentLuminaire, percent, cancel);
  }
  void Progress2(std::int32_t currentObserver, std::int32_t currentConfiguration,
                 std::int32_t currentDirection, std::int32_t percent, bool& cancel) override {
    project_.RaiseProgress2(currentObserver, currentConfiguration, currentDirection, percent, cancel);
  }
  CalculationScene Scene() const override {
    CalculationScene scene;
    scene.Configurations = project_.Configurations();
    scene.Grids = project_.Grids();
    scene.Observers = project_.Observers();
    scene.Obstructs = project_.Obstructs();
    scene.Cameras = project_.Cameras();
    scene.InterpolationMethod = project_.InterpolationMethod();
    scene.Unit = project_.Unit();
    return scene;
  }

 private:
  Project& project_;
};

}  // namespace

Status CalculateProject(Project& project) {
  ProjectHost host(project);
  return Calculate(host);
}

Status CalculateAllProject(Project& project) {
  ProjectHost host(project);
  return CalculateAll(host);
}

Status GenerateProject(Project& project) {
  ProjectHost host(project);
  return Generate(host);
}

}  // namespace hv
