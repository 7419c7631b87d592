#include "engine/project/project.h"

#include <cmath>
#include <new>

#include "engine/core/version.h"
#include "engine/geometry/camera.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grids.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/matrix.h"
#include "engine/core/setting.h"
#include "engine/project/configuration.h"
#include "engine/project/extras.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/shapes.h"
#include "engine/project/walls.h"
#include "engine/project/calculation_project.h"

namespace hv {
namespace {

// Default limits closer than this to the held ones are no change.
constexpr float kLimitTolerance = 0.001f;

Status Worse(Status first, Status second) { return first.failed() ? first : second; }

// Every collection of the project is made the same way.
template <class C>
void Make(std::shared_ptr<C>& held, Object* parent) {
  held = C::Create();
  held->Parent_(parent);
}

StandardMaker& InstalledStandardMaker() {
  static StandardMaker maker = nullptr;
  return maker;
}

BatchMaker& InstalledBatchMaker() {
  static BatchMaker maker = nullptr;
  return maker;
}

template <class T, class Maker>
Result<std::shared_ptr<T>> MakeWith(Maker maker) {
  if (!maker) return Code::E_NOTIMPL;
  std::shared_ptr<T> made;
  try {
    made = maker();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return made;
}

}  // namespace

// --- Makers of the standard road project and the batch ------------------------------------------

StandardMaker SetStandardMaker(StandardMaker maker) {
  StandardMaker before = InstalledStandardMaker();
  InstalledStandardMaker() = maker;
  return before;
}

BatchMaker SetBatchMaker(BatchMaker maker) {
  BatchMaker before = InstalledBatchMaker();
  InstalledBatchMaker() = maker;
  return before;
}

Result<std::shared_ptr<AttachedStandard>> MakeStandard() {
  return MakeWith<AttachedStandard>(InstalledStandardMaker());
}

Result<std::shared_ptr<AttachedBatch>> MakeBatch() {
  return MakeWith<AttachedBatch>(InstalledBatchMaker());
}

// --- Construction -------------------------------------------------------------------------------

std::shared_ptr<Project> Project::Create() {
  auto project = MakeObject<Project>();
  project->Init();
  return project;
}

Project::Project() = default;

void Project::Init() {
  Make(configurations_, this);
  Make(grids_, this);
  Make(cameras_, this);
  Make(masks_, this);
  Make(obstructs_, this);
  Make(observers_, this);
  Make(walls_, this);
  Make(shapes_, this);
  Make(extras_, this);
  matrixEvents_ = std::make_unique<EventSource<IMatrixEvent_>>();
  version_ = kCurrentVersion;
  unit_ = EngineSetting().Unit();
  ResetChanged(false);
  ResetRecalculate(true);
}

// Clients may still hold a collection, the standard or the batch: none of
// them may point at a gone project.
Project::~Project() {
  for (Object* child : {static_cast<Object*>(configurations_.get()),
                        static_cast<Object*>(grids_.get()), static_cast<Object*>(cameras_.get()),
                        static_cast<Object*>(masks_.get()), static_cast<Object*>(obstructs_.get()),
                        static_cast<Object*>(observers_.get()), static_cast<Object*>(walls_.get()),
                        static_cast<Object*>(shapes_.get()), static_cast<Object*>(extras_.get())}) {
    if (child) child->Parent_(nullptr);
  }
  ReleaseStandard();
}

// --- Events -------------------------------------------------------------------------------------

template <class Fire>
void Project::Raise(Fire&& fire) {
  events_.Raise([&fire](IProjectEvent_& sink) {
    // A sink that fails, or throws, does not keep the next one from hearing it.
    try {
      fire(sink).ignore();
    } catch (...) {
    }
  });
}

EventSource<IMatrixEvent_>& Project::MatrixEvents() { return *matrixEvents_; }

void Project::RaiseProgress(std::int32_t currentGrid, std::int32_t currentConfiguration,
                            std::int32_t currentLuminaire, std::int32_t percent, bool& cancel) {
  Raise([&](IProjectEvent_& sink) {
    return sink.Progress(currentGrid, currentConfiguration, currentLuminaire, percent, cancel);
  });
}

void Project::RaiseValidateBeforeCalculate(bool& valide) {
  Raise([&](IProjectEvent_& sink) { return sink.ValidateBeforeCalculate(valide); });
}

void Project::RaiseTerminate() {
  Raise([](IProjectEvent_& sink) { return sink.Terminate(); });
}

void Project::RaiseValidateBeforeGenerate(bool& valide) {
  Raise([&](IProjectEvent_& sink) { return sink.ValidateBeforeGenerate(valide); });
}

void Project::RaiseProgress2(std::int32_t currentObserver, std::int32_t currentConfiguration,
                             std::int32_t currentDirection, std::int32_t percent, bool& cancel) {
  Raise([&](IProjectEvent_& sink) {
    return sink.Progress2(currentObserver, currentConfiguration, currentDirection, percent, cancel);
  });
}

void Project::RaiseValidateAfterGenerate(bool& valide) {
  Raise([&](IProjectEvent_& sink) { return sink.ValidateAfterGenerate(valide); });
}

Status Project::QueryStandardGridDescription_(std::int32_t indexGrid, Text& description) {
  Raise([&](IProjectEvent_& sink) { return sink.StandardGridDescription(indexGrid, description); });
  return Status();
}

// --- Change tracking ----------------------------------------------------------------------------

Status Project::Changed(bool value) {
  if (EngineSetting().Notify()) {
    bool state = value;
    Raise([&](IProjectEvent_& sink) { return sink.Changed(state); });
  }
  SetChangedFlag(value);
  return Status();
}

Status Project::Recalculate(bool value) {
  if (EngineSetting().Notify()) {
    bool state = value;
    Raise([&](IProjectEvent_& sink) { return sink.Recalculate(state); });
  }
  SetRecalculateFlag(value);
  return Status();
}

void Project::ResetChanged(bool value) {
  SetChangedFlag(value);
  configurations_->ResetChanged(value);
  grids_->ResetChanged(value);
  cameras_->ResetChanged(value);
  observers_->ResetChanged(value);
  masks_->ResetChanged(value);
  obstructs_->ResetChanged(value);
  if (standard_) standard_->ResetChanged(value);
  extras_->ResetChanged(value);
  walls_->ResetChanged(value);
}

void Project::ResetRecalculate(bool value) {
  SetRecalculateFlag(value);
  configurations_->ResetRecalculate(value);
  grids_->ResetRecalculate(value);
  cameras_->ResetRecalculate(value);
  observers_->ResetRecalculate(value);
  masks_->ResetRecalculate(value);
  obstructs_->ResetRecalculate(value);
  if (standard_) standard_->ResetRecalculate(value);
  walls_->ResetRecalculate(value);
}

// --- Texts --------------------------------------------------------------------------------------

Status Project::PutText(Text& held, Text value) {
  if (held == value) return Status();
  held = std::move(value);
  return Changed(true);
}

Status Project::ShortDescription(Text value) { return PutText(shortDescription_, std::move(value)); }
Status Project::Description(Text value) { return PutText(description_, std::move(value)); }
Status Project::Owner(Text value) { return PutText(owner_, std::move(value)); }

// --- Clear --------------------------------------------------------------------------------------

Status Project::Clear() {
  version_ = kCurrentVersion;
  shortDescription_.reset();
  description_.reset();
  owner_.reset();
  ReleaseStandard();
  Status first = configurations_->RemoveAll();
  first = Worse(first, grids_->RemoveAll());
  first = Worse(first, masks_->RemoveAll());
  first = Worse(first, obstructs_->RemoveAll());
  first = Worse(first, cameras_->RemoveAll());
  first = Worse(first, observers_->RemoveAll());
  first = Worse(first, shapes_->RemoveAll());
  first = Worse(first, walls_->RemoveAll());
  first = Worse(first, extras_->Count(0));
  ResetChanged(true);
  ResetRecalculate(true);
  return first;
}

// --- Extent and default limits ------------------------------------------------------------------

Result<Extent> Project::Limit(std::int32_t type) const {
  Extent result;
  const auto merge = [&](const Result<Extent>& part) -> Status {
    if (!part.ok()) return part.status();
    result = MergeExtent(result, *part, type);
    return Status();
  };
  HV_TRY(merge(grids_->Limit(type)));
  HV_TRY(merge(configurations_->Limit(type)));
  HV_TRY(merge(masks_->Limit(type)));
  HV_TRY(merge(cameras_->Limit(type)));
  HV_TRY(merge(obstructs_->Limit(type)));
  HV_TRY(merge(observers_->Limit(type)));
  HV_TRY(merge(shapes_->Limit(type)));
  HV_TRY(merge(walls_->Limit(type)));
  return result;
}

Result<float> Project::LimitByDefault(std::int32_t type) const {
  if (type < xMin || type > zMax) return Code::E_INVALIDARG;
  return limitByDefault_[static_cast<std::size_t>(type)];
}

Status Project::LimitByDefault(std::int32_t type, float value) {
  HV_TRY(RequireFinite(value));
  if (type < xMin || type > zMax) return Code::E_INVALIDARG;
  const std::size_t i = static_cast<std::size_t>(type);
  // A minimum stays strictly below its maximum, a maximum strictly above its minimum.
  const bool valid = type <= zMin ? value < limitByDefault_[i + 3] : value > limitByDefault_[i - 3];
  if (!valid) return Error(Code::LimitValueInvalid);
  limitByDefault_[i] = value;
  return Changed(true);
}

Status Project::SetLimitsByDefault(float xMinimum, float yMinimum, float zMinimum, float xMaximum,
                                   float yMaximum, float zMaximum) {
  HV_TRY(RequireFinite(xMinimum, yMinimum, zMinimum, xMaximum, yMaximum, zMaximum));
  const std::array<float, 6> next{xMinimum, yMinimum, zMinimum, xMaximum, yMaximum, zMaximum};
  bool same = true;
  for (std::size_t i = 0; i < next.size(); ++i)
    same = same && std::fabs(next[i] - limitByDefault_[i]) < kLimitTolerance;
  if (same) return Status();
  for (std::size_t i = 0; i < 3; ++i)
    if (!(next[i] < next[i + 3])) return Error(Code::LimitValueInvalid);
  limitByDefault_ = next;
  return Changed(true);
}

// --- Methods ------------------------------------------------------------------------------------

Status Project::InterpolationMethod(hvInterpolationMethod value) {
  if (value == hvDefaultInterpolation) return Code::E_INVALIDARG;
  if (standard_) return Error(Code::ProjectIsStandard);
  if (value == interpolationMethod_) return Status();
  interpolationMethod_ = value;
  Status changed = Changed(true);
  return Worse(changed, Recalculate(true));
}

Status Project::AverageMethod(hvAverageMethod value) {
  if (standard_) return Error(Code::ProjectIsStandard);
  if (value == averageMethod_) return Status();
  averageMethod_ = value;
  return Changed(true);
}

// --- Standard road project and batch ------------------------------------------------------------

void Project::ReleaseStandard() {
  if (!standard_) return;
  standard_->Parent_(nullptr);
  standard_.reset();
}

void Project::ReleaseBatch() { batch_.reset(); }

Status Project::IsAStandard(bool value) {
  if (value && !standard_) {
    HV_ASSIGN(std::shared_ptr<AttachedStandard> made, MakeStandard());
    made->Parent_(this);
    standard_ = std::move(made);
    // What the project held belongs to no road: the standard generates its own.
    // Each list is empty whatever it answers; only telling the project can fail.
    cameras_->RemoveAll().ignore();
    observers_->RemoveAll().ignore();
    grids_->RemoveAll().ignore();
    masks_->RemoveAll().ignore();
    obstructs_->RemoveAll().ignore();
    shapes_->RemoveAll().ignore();
    walls_->RemoveAll().ignore();
    configurations_->RemoveAll().ignore();
    HV_TRY(configurations_->Add().status());
  } else if (!value) {
    ReleaseStandard();
  }
  Status changed = Changed(true);
  return Worse(changed, Recalculate(true));
}

Result<std::shared_ptr<AttachedStandard>> Project::Standard() const {
  if (!standard_) return Error(Code::ProjectIsNotStandard);
  return standard_;
}

Status Project::Attach(std::shared_ptr<AttachedStandard> standard) {
  if (!standard) return Code::E_POINTER;
  if (standard->HasParent_()) return Error(Code::StandardHasParent);
  ReleaseStandard();
  standard->Parent_(this);
  standard_ = std::move(standard);
  configurations_->RemoveAll().ignore();  // empty whatever it answers
  HV_TRY(configurations_->Add().status());
  Status changed = Changed(true);
  return Worse(changed, Recalculate(true));
}

bool Project::IsAFixedStandard_() const { return standard_ && standard_->IsAFixedStandard_(); }

Status Project::HasABatch(bool value) {
  if (value && !batch_) {
    HV_ASSIGN(batch_, MakeBatch());
  } else if (!value) {
    ReleaseBatch();
  }
  return Changed(true);
}

Result<std::shared_ptr<AttachedBatch>> Project::Batch() const {
  if (!batch_) return Error(Code::ProjectHasNoBatch);
  return batch_;
}

Status Project::ValidateStandard_() {
  if (!standard_) return Error(Code::ProjectIsNotStandard);
  return standard_->Validate();
}

Status Project::Calculate() { return CalculateProject(*this); }
Status Project::CalculateAll() { return CalculateAllProject(*this); }
Status Project::Generate() { return GenerateProject(*this); }

Status Project::GenerateStandard_(bool virtualGeneration) {
  if (!standard_) return Error(Code::ProjectIsNotStandard);
  return standard_->Generate_(virtualGeneration);
}

Status Project::RestoreStandard_() {
  if (!standard_) return Error(Code::ProjectIsNotStandard);
  return standard_->Restore_();
}

// --- Luminaire lists ----------------------------------------------------------------------------

Result<std::shared_ptr<Fixtures>> Project::CollectFixtures(bool enabledOnly, bool incAlso) const {
  HV_ASSIGN(const std::shared_ptr<Fixtures> used, TryCreate<Fixtures>());
  for (std::int32_t i = 0; i < configurations_->Count(); ++i) {
    HV_ASSIGN(const std::shared_ptr<Configuration> configuration, configurations_->Item(i));
    if (enabledOnly && !configuration->Enabled()) continue;
    const std::shared_ptr<GroupsLuminaires> groups = configuration->GroupsLuminaires();
    for (std::int32_t k = 0; k < groups->Count(); ++k) {
      HV_ASSIGN(const std::shared_ptr<GroupLuminaires> group, groups->Item(k));
      if (group->Type() == hvUndefinedGroup) continue;
      HV_ASSIGN(const std::shared_ptr<Fixture> fixture, group->Fixture());
      HV_TRY(used->Append_(incAlso, fixture.get()));
    }
  }
  return used;
}

Result<std::shared_ptr<Fixtures>> Project::FixturesUsed() const { return CollectFixtures(false, false); }
Result<std::shared_ptr<Fixtures>> Project::FixturesUsed2() const { return CollectFixtures(false, true); }
Result<std::shared_ptr<Fixtures>> Project::FixturesUsedAndEnabled() const {
  return CollectFixtures(true, false);
}
Result<std::shared_ptr<Fixtures>> Project::FixturesUsedAndEnabled2() const {
  return CollectFixtures(true, true);
}

// --- Services of the collections ----------------------------------------------------------------

Result<std::int32_t> Project::CountConfigurations_() const { return configurations_->Count(); }

Result<std::int32_t> Project::CountCameras_() const { return cameras_->Count(); }

Result<bool> Project::PointNotInMasks_(float x, float y, float z) const {
  return masks_->MustBeCalculated1(x, y, z);
}

Result<std::shared_ptr<Grid>> Project::GridFromID_(std::int32_t id) const {
  return grids_->ItemFromID(id);
}

Status Project::GridRemoved_(std::int32_t id) {
  observers_->RefreshReferenceGrid_(id).ignore();  // always S_OK
  return Status();
}

// Grids and observers both hear of every configuration, even when one of
// them fails, so that their slots never drift apart.
Status Project::ConfigurationAdded_() {
  if (reading_) return Status();
  Status grids = grids_->AddResult_();
  return Worse(grids, observers_->AddResult_());
}

Status Project::ConfigurationRemoved_(std::int32_t index) {
  Status grids = grids_->RemoveResult_(index);
  return Worse(grids, observers_->RemoveResult_(index));
}

Status Project::ConfigurationsRemoved_() {
  // Both always answer S_OK.
  grids_->RemoveResults_().ignore();
  observers_->RemoveResults_().ignore();
  return Status();
}

Status Project::CameraAdded_() {
  if (reading_) return Status();
  return grids_->AddRadial_();
}

Status Project::CameraRemoved_(std::int32_t index) { return grids_->RemoveRadial_(index); }

Status Project::CamerasRemoved_() { return grids_->RemoveRadials_(); }

Status Project::SyncResultSlots() {
  const std::int32_t configurations = configurations_->Count();
  const std::int32_t cameras = cameras_->Count();
  Status first;
  for (const auto& grid : grids_->NewEnum_()) {
    first = Worse(first, grid->AddResults_(configurations));
    first = Worse(first, grid->AddRadials_(cameras));
  }
  for (const auto& observer : observers_->NewEnum_())
    first = Worse(first, observer->AddResults_(configurations));
  return first;
}

}  // namespace hv
