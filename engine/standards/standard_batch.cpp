#include "engine/standards/standard_batch.h"

#include <algorithm>
#include <mutex>
#include <cmath>
#include <limits>
#include <new>

#include "engine/core/version.h"
#include "engine/core/workers.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/road_matrix.h"
#include "engine/photometry/road_surface.h"
#include "engine/core/setting.h"
#include "engine/project/calculation.h"
#include "engine/project/project.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/variations.h"

namespace hv {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

bool In(std::initializer_list<std::int32_t> set, std::int32_t v) {
  for (std::int32_t s : set)
    if (s == v) return true;
  return false;
}

// Arrangements that two traffic directions refuse.
bool RefusedWithTwoDirections(std::int32_t a) { return In({3, 6, 7, 8, 9, 11}, a); }

SearchProjectMaker& SearchMaker() {
  static SearchProjectMaker maker = nullptr;
  return maker;
}

}  // namespace

namespace {

std::shared_ptr<AttachedBatch> MakeStandardBatch() { return StandardBatch::Create(); }

// Installed when the engine is loaded, so that every project can hold a batch.
[[maybe_unused]] const bool kBatchMakerInstalled = (InstallBatchMaker(), true);

}  // namespace

void InstallBatchMaker() { SetBatchMaker(&MakeStandardBatch); }

SearchProjectMaker SetSearchProjectMaker(SearchProjectMaker maker) {
  SearchProjectMaker old = SearchMaker();
  SearchMaker() = maker;
  return old;
}

std::shared_ptr<StandardBatch> StandardBatch::Create() {
  auto batch = MakeObject<StandardBatch>();
  batch->Init();
  return batch;
}

StandardBatch::StandardBatch() : countLuminairesBefore_(EngineSetting().CountLuminairesBefore()) {}

StandardBatch::~StandardBatch() {
  for (Object* child : std::initializer_list<Object*>{
           spacings_.get(), heights_.get(), overhangs_.get(), inclinations_.get(),
           constraint_.get(), fixtures_.get(), solutions_.get(), otherSolutions_.get(),
           roadSurface_.get()})
    if (child) child->Parent_(nullptr);
}

void StandardBatch::Init() {
  spacings_ = Variations::Create();
  heights_ = Variations::Create();
  overhangs_ = Variations::Create();
  inclinations_ = Variations::Create();
  constraint_ = Constraint::Create();
  fixtures_ = Fixtures::Create();
  solutions_ = Solutions::Create();
  otherSolutions_ = Solutions::Create();
  for (Object* child : std::initializer_list<Object*>{
           spacings_.get(), heights_.get(), overhangs_.get(), inclinations_.get(),
           constraint_.get(), fixtures_.get(), solutions_.get(), otherSolutions_.get()})
    child->Parent_(this);
}

// --- Change tracking ------------------------------------------------------------------------

Status StandardBatch::Changed(bool value) {
  if (EngineSetting().Notify()) {
    bool state = value;
    events_.Raise([&](IStandardBatchEvents_& s) { s.Changed(state).ignore(); });
  }
  SetChangedFlag(value);
  return Status();
}

Status StandardBatch::Recalculate(bool value) {
  if (EngineSetting().Notify()) {
    bool state = value;
    events_.Raise([&](IStandardBatchEvents_& s) { s.Recalculate(state).ignore(); });
  }
  SetRecalculateFlag(value);
  // A change that the search must follow: what was read no longer belongs.
  if (value) keepRead_ = earlierLists_ = false;
  return Status();
}

Status StandardBatch::Revalidate(bool value) {
  if (EngineSetting().Notify()) {
    bool state = value;
    events_.Raise([&](IStandardBatchEvents_& s) { s.Recalculate(state).ignore(); });
  }
  revalidate_ = value;
  return Status();
}

void StandardBatch::ResetChanged(bool value) {
  SetChangedFlag(value);
  fixtures_->ResetChanged(value);
  spacings_->ResetChanged(value);
  heights_->ResetChanged(value);
  overhangs_->ResetChanged(value);
  inclinations_->ResetChanged(value);
  constraint_->ResetChanged(value);
  if (roadSurface_) roadSurface_->ResetChanged(value);
}

void StandardBatch::ResetRecalculate(bool value) {
  SetRecalculateFlag(value);
  if (!value) revalidate_ = false;
  fixtures_->ResetRecalculate(value);
  spacings_->ResetRecalculate(value);
  heights_->ResetRecalculate(value);
  overhangs_->ResetRecalculate(value);
  inclinations_->ResetRecalculate(value);
  constraint_->ResetRevalidate(value);
  if (roadSurface_) roadSurface_->ResetRecalculate(value);
}

// The batch's flags only raise events: they always answer S_OK.
Status StandardBatch::Mark() {
  Recalculate(true).ignore();
  Changed(true).ignore();
  return Status();
}

Status StandardBatch::CheckTypes(std::initializer_list<hvStandardType> types) const {
  for (hvStandardType t : types)
    if (t == type_) return Status();
  return Error(Code::NotApplicableOnStandard);
}

Status StandardBatch::CheckCentralArrangement() const {
  if (In({-1, 0, 1, 2, 4, 5, 10}, arrangement_)) return Error(Code::NotApplicableOnArrangement);
  return Status();
}

Status StandardBatch::SetReal(float& field, float value) {
  HV_TRY(RequireFinite(value));
  if (std::fabs(field - value) < kEpsilon) return Status();
  field = value;
  return Mark();
}

Status StandardBatch::SetInt(std::int32_t& field, std::int32_t value) {
  if (field == value) return Status();
  field = value;
  return Mark();
}

Status StandardBatch::EnsureRoadSurface() {
  if (roadSurface_ || !UsesRoadSurface(type_)) return Status();
  HV_ASSIGN(auto surface, TryCreate<hv::RoadSurface>());
  surface->Parent_(this);
  roadSurface_ = std::move(surface);
  return Status();
}

void StandardBatch::ReleaseRoadSurface() {
  if (roadSurface_) roadSurface_->Parent_(nullptr);
  roadSurface_.reset();
}

// --- Road ------------------------------------------------------------------------------------

Status StandardBatch::Clear() {
  type_ = hvUndefinedStandard;
  return Status();
}

Status StandardBatch::Type(hvStandardType value) {
  if (value == hvUndefinedStandard) return Code::E_INVALIDARG;
  if (value == type_) return Status();
  type_ = value;
  centralReserve_ = 0;
  switch (value) {
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard:
      driving_ = EngineSetting().DrivingByDefault();
      countLanes_ = 0;
      break;
    case hvBS2Standard:
    case hvBS10Standard:
      driving_ = hvLeftDriving;
      countLanes_ = 0;
      break;
    case hvBS3Standard:
      driving_ = hvLeftDriving;
      countLanes_ = 1;
      break;
    default: break;
  }
  if (UsesRoadSurface(value)) {
    HV_TRY(EnsureRoadSurface());
  } else {
    ReleaseRoadSurface();
  }
  return Mark();
}

Status StandardBatch::ChangeType(hvStandardType value) {
  if (value == hvUndefinedStandard) return Code::E_INVALIDARG;
  if (value == type_) return Status();
  type_ = value;
  // Both lists are empty whatever they answer: only their flags could fail.
  solutions_->RemoveAll().ignore();
  otherSolutions_->RemoveAll().ignore();
  return Mark();
}

Status StandardBatch::Driving(hvDriving value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  if (value == driving_) return Status();
  driving_ = value;
  return Mark();
}

Result<hvDrivingDirections> StandardBatch::DrivingDirections() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  return directions_;
}

Status StandardBatch::DrivingDirections(hvDrivingDirections value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  if (value == directions_) return Status();
  directions_ = value;
  if (value == hvTwoDirections && RefusedWithTwoDirections(arrangement_))
    arrangement_ = hvSingleSidedLeft;
  return Mark();
}

Result<std::int32_t> StandardBatch::CountLanes() const {
  if (type_ == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return countLanes_;
}

Status StandardBatch::CountLanes(std::int32_t value) {
  if (type_ == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  if (value < 0 || value > 8) return Code::E_INVALIDARG;
  return SetInt(countLanes_, value);
}

Result<float> StandardBatch::LaneWidth() const {
  if (type_ == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return laneWidth_;
}

Status StandardBatch::LaneWidth(float value) {
  if (type_ == hvBS3Standard) return Error(Code::NotApplicableOnStandard);
  return SetReal(laneWidth_, value);
}

Status StandardBatch::RoadWidth(float value) {
  HV_TRY(RequireFinite(value));
  if (value == RoadWidth()) return Status();
  if (countLanes_ == 0) countLanes_ = 1;
  laneWidth_ = value / static_cast<float>(countLanes_);
  return Mark();
}

Result<float> StandardBatch::CentralReserve() const {
  HV_TRY(CheckCentralArrangement());
  return centralReserve_;
}

Status StandardBatch::CentralReserve(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckCentralArrangement());
  if (value < 0) return Error(Code::CentralReserveNegative);
  return SetReal(centralReserve_, value);
}

Result<float> StandardBatch::Emergency() const {
  HV_TRY(CheckTypes({hvBS10Standard, hvCEN2004Standard}));
  return emergency_;
}

Status StandardBatch::Emergency(float value) {
  HV_TRY(CheckTypes({hvBS10Standard, hvCEN2004Standard}));
  return SetReal(emergency_, value);
}

Result<hvPointsPerLane> StandardBatch::PointsPerLane() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return pointsPerLane_;
}

Status StandardBatch::PointsPerLane(hvPointsPerLane value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  if (value == pointsPerLane_) return Status();
  pointsPerLane_ = value;
  return Mark();
}

Result<std::shared_ptr<RoadSurface>> StandardBatch::RoadSurface() const {
  if (!roadSurface_) return Error(Code::NotApplicableOnStandard);
  return roadSurface_;
}

Status StandardBatch::Arrangement(hvArrangement value) {
  if (value == arrangement_) return Status();
  bool accepted = true;
  switch (type_) {
    case hvCIE30_2Standard:
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard:
      accepted = !(directions_ == hvTwoDirections && RefusedWithTwoDirections(value));
      break;
    case hvBS2Standard: accepted = In({-1, 0, 1, 2, 3, 4, 5}, value); break;
    case hvBS3Standard: accepted = In({-1, 1, 2, 4, 5}, value); break;
    case hvBS10Standard: accepted = In({-1, 3, 7}, value); break;
    default: break;
  }
  if (!accepted) return Error(Code::NotApplicableOnStandard);
  arrangement_ = value;
  return Mark();
}

Status StandardBatch::Pole(float value) { return SetReal(pole_, value); }

Result<float> StandardBatch::DXOfObserver() const {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return dxOfObserver_;
}

Status StandardBatch::DXOfObserver(float value) {
  HV_TRY(CheckTypes({hvCIE30_2Standard}));
  return SetReal(dxOfObserver_, value);
}

Result<std::int32_t> StandardBatch::CountLuminairesBefore() const {
  HV_TRY(CheckTypes({hvBS3Standard, hvCENStandard, hvCEN2004Standard}));
  return countLuminairesBefore_;
}

Status StandardBatch::CountLuminairesBefore(std::int32_t value) {
  HV_TRY(CheckTypes({hvBS3Standard, hvCENStandard, hvCEN2004Standard}));
  if (value < 0) return Code::E_INVALIDARG;
  return SetInt(countLuminairesBefore_, value);
}

Result<bool> StandardBatch::Calculation(std::int32_t code) const {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  return (calculation_ & code) == code;
}

Status StandardBatch::Calculation(std::int32_t code, bool on) {
  const bool cie140 = type_ == hvCIE140Standard && code != hvSTDVerticalIlluminance &&
                      code != hvSTDHemiSpheric;
  if (!cie140) HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  if (on) {
    if ((calculation_ & code) != code) {
      calculation_ |= code;
      if (code == hvSTDTI) calculation_ |= hvSTDLuminance;
      Changed(true).ignore();  // the batch's flags always answer S_OK
      Recalculate(true).ignore();
    }
  } else if ((calculation_ & code) == code) {
    calculation_ &= ~code;
    if (code == hvSTDLuminance) calculation_ &= ~hvSTDTI;
    Changed(true).ignore();  // always S_OK
  }
  return Status();
}

Result<std::int32_t> StandardBatch::Calculation_() const {
  HV_TRY(CheckTypes({hvCENStandard, hvCIE140Standard, hvCEN2004Standard}));
  return calculation_;
}

Status StandardBatch::Calculation_(std::int32_t value) {
  const bool cie140 = type_ == hvCIE140Standard &&
                      (value & (hvSTDVerticalIlluminance | hvSTDHemiSpheric)) == 0;
  if (!cie140) HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  return SetInt(calculation_, value);
}

Result<hvCENMode> StandardBatch::Mode() const {
  HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  return mode_;
}

Status StandardBatch::Mode(hvCENMode value) {
  HV_TRY(CheckTypes({hvCENStandard, hvCEN2004Standard}));
  if (value == mode_) return Status();
  mode_ = value;
  return Mark();
}

Result<bool> StandardBatch::HasAEmergency() const {
  HV_TRY(CheckTypes({hvCEN2004Standard}));
  return hasAEmergency_;
}

Status StandardBatch::HasAEmergency(bool value) {
  HV_TRY(CheckTypes({hvCEN2004Standard}));
  if (value == hasAEmergency_) return Status();
  hasAEmergency_ = value;
  return Mark();
}

Result<std::shared_ptr<Solutions>> StandardBatch::Solutions() const {
  if (Object::Recalculate()) return Error(Code::SolutionsAfterChange);
  return solutions_;
}

// --- Copies and stream -------------------------------------------------------------------------

Status StandardBatch::CopyTo(StandardBatch* target) {
  if (!target) return Code::E_POINTER;
  const bool changed = Object::Changed();
  const bool recalculate = Object::Recalculate();
  const bool revalidate = revalidate_;
  const bool keepRead = keepRead_, earlierLists = earlierLists_;
  // The flags of a batch always answer S_OK.
  Recalculate(false).ignore();
  Revalidate(false).ignore();
  Status copied = CopyThroughStream(*this, *target);
  if (recalculate) Recalculate(true).ignore();
  if (revalidate) Revalidate(true).ignore();
  keepRead_ = keepRead;
  earlierLists_ = earlierLists;
  HV_TRY(copied);
  GiveFlags(*target, changed, recalculate, revalidate);
  return Status();
}

void StandardBatch::GiveFlags(StandardBatch& target, bool changed, bool recalculate, bool revalidate) const {
  target.Changed(changed).ignore();
  target.Recalculate(recalculate).ignore();
  target.Revalidate(revalidate).ignore();
  target.keepRead_ = keepRead_;
  target.earlierLists_ = earlierLists_;
  target.unfitSolutionsLoaded_ = unfitSolutionsLoaded_;
}

Result<std::shared_ptr<StandardBatch>> StandardBatch::Clone() { return CloneByCopyTo(*this); }

Result<std::shared_ptr<StandardBatch>> StandardBatch::CloneWithoutSolutions_() {
  HV_ASSIGN(const std::shared_ptr<StandardBatch> copy, TryCreate<StandardBatch>());
  {
    ModuleVersionScope scope(kCurrentVersion);
    MemoryStream memory;
    HV_TRY(SaveAllButSolutions(memory));
    HV_TRY(WriteInt32(memory, 0));
    HV_TRY(WriteInt32(memory, 0));
    memory.Seek(0);
    HV_TRY(copy->Load(memory));
  }
  GiveFlags(*copy, Object::Changed(), Object::Recalculate(), revalidate_);
  return copy;
}

void StandardBatch::ExchangeAllButSolutions_(StandardBatch& other) noexcept {
  if (&other == this) return;
  using std::swap;
  const bool changed = Object::Changed(), recalculate = Object::Recalculate();
  SetChangedFlag(other.Object::Changed());
  SetRecalculateFlag(other.Object::Recalculate());
  other.SetChangedFlag(changed);
  other.SetRecalculateFlag(recalculate);
  // Every member but the events and the two lists of solutions: a member
  // added to the batch is added here.
  swap(revalidate_, other.revalidate_);
  swap(unfitSolutionsLoaded_, other.unfitSolutionsLoaded_);
  swap(earlierLists_, other.earlierLists_);
  swap(keepRead_, other.keepRead_);
  swap(type_, other.type_);
  swap(driving_, other.driving_);
  swap(directions_, other.directions_);
  swap(arrangement_, other.arrangement_);
  swap(countLanes_, other.countLanes_);
  swap(laneWidth_, other.laneWidth_);
  swap(centralReserve_, other.centralReserve_);
  swap(emergency_, other.emergency_);
  swap(pointsPerLane_, other.pointsPerLane_);
  swap(countLuminairesBefore_, other.countLuminairesBefore_);
  swap(dxOfObserver_, other.dxOfObserver_);
  swap(pole_, other.pole_);
  swap(calculation_, other.calculation_);
  swap(mode_, other.mode_);
  swap(hasAEmergency_, other.hasAEmergency_);
  swap(spacings_, other.spacings_);
  swap(heights_, other.heights_);
  swap(overhangs_, other.overhangs_);
  swap(inclinations_, other.inclinations_);
  swap(constraint_, other.constraint_);
  swap(fixtures_, other.fixtures_);
  swap(roadSurface_, other.roadSurface_);
  for (StandardBatch* owner : {this, &other})
    for (Object* child : std::initializer_list<Object*>{
             owner->spacings_.get(), owner->heights_.get(), owner->overhangs_.get(), owner->inclinations_.get(),
             owner->constraint_.get(), owner->fixtures_.get(), owner->roadSurface_.get()})
      if (child) child->Parent_(owner);
}

Result<bool> StandardBatch::SameAllButSolutions_(StandardBatch& other) {
  if (&other == this) return true;
  ModuleVersionScope scope(kCurrentVersion);
  MemoryStream mine, theirs;
  HV_TRY(SaveAllButSolutions(mine));
  HV_TRY(other.SaveAllButSolutions(theirs));
  return mine.Take() == theirs.Take();
}

std::int64_t StandardBatch::CountSolutionsSaved_() const {
  // As Save decides: a changed constraint files every solution again.
  if (Object::Recalculate() && !keepRead_) return 0;
  return std::int64_t{solutions_->Count()} + otherSolutions_->Count();
}

Result<std::uint64_t> StandardBatch::SolutionBytesOfASearch_() const {
  HV_ASSIGN(const std::int32_t count, CountIterations());
  ModuleVersionScope scope(kCurrentVersion);
  return static_cast<std::uint64_t>(count) * Solution::Create()->GetSizeMax();
}

Status StandardBatch::Save(OutStream& out, bool /*clearDirty*/) {
  HV_TRY(SaveAllButSolutions(out));
  if (Object::Recalculate() && !keepRead_) {
    // Stale solutions are not written, but the lists in memory stay: a later
    // revalidation still has them to sort.
    HV_TRY(WriteInt32(out, 0));
    HV_TRY(WriteInt32(out, 0));
  } else if (revalidate_ && !keepRead_) {
    // Only the constraint changed: every combination is still evaluated, so
    // the file gets them filed by the constraint it holds, as the next run
    // would file them, and a search of hours is not lost to a Save. Memory
    // keeps its lists, their flags and its own for that run.
    HV_ASSIGN(const auto sequence, StoredForFiling());
    HV_ASSIGN(const std::vector<Verdict> verdicts, Judge(sequence));
    const auto write = [&](bool passing) -> Status {
      std::int32_t count = 0;
      for (const Verdict& v : verdicts) count += v.meets == passing ? 1 : 0;
      HV_TRY(WriteInt32(out, count));
      const auto one = [&](std::size_t n) -> Status {
        if (verdicts[n].meets != passing) return Status();
        Solution& solution = *sequence[n];
        const bool own = solution.WithoutTolerance();
        solution.WithoutTolerance_(verdicts[n].withoutTolerance);
        const Status written = solution.Save(out, false);
        solution.WithoutTolerance_(own);
        return written;
      };
      // The passing ones from the last of the sequence, the others in its order.
      if (passing) {
        for (std::size_t n = sequence.size(); n-- > 0;) HV_TRY(one(n));
      } else {
        for (std::size_t n = 0; n < sequence.size(); ++n) HV_TRY(one(n));
      }
      return Status();
    };
    HV_TRY(write(true));
    HV_TRY(write(false));
  } else {
    HV_TRY(solutions_->Save(out, false));
    HV_TRY(otherSolutions_->Save(out, false));
  }
  ResetChanged(false);
  return Status();
}

Status StandardBatch::SaveAllButSolutions(OutStream& out) {
  HV_TRY(EnsureRoadSurface());
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteInt32(out, driving_));
  HV_TRY(WriteInt32(out, directions_));
  HV_TRY(WriteInt32(out, arrangement_));
  HV_TRY(WriteInt32(out, pointsPerLane_));
  HV_TRY(WriteFloat(out, centralReserve_));
  HV_TRY(WriteFloat(out, dxOfObserver_));
  HV_TRY(WriteFloat(out, emergency_));
  HV_TRY(WriteFloat(out, laneWidth_));
  HV_TRY(WriteInt32(out, countLanes_));
  HV_TRY(WriteInt32(out, countLuminairesBefore_));
  HV_TRY(WriteFloat(out, pole_));
  HV_TRY(WriteInt32(out, calculation_));
  HV_TRY(WriteInt32(out, mode_));
  if (ModuleVersionAtLeast(3)) HV_TRY(WriteBool(out, hasAEmergency_));
  HV_TRY(fixtures_->Save(out, false));
  HV_TRY(constraint_->Save(out, false));
  HV_TRY(spacings_->Save(out, false));
  HV_TRY(heights_->Save(out, false));
  HV_TRY(overhangs_->Save(out, false));
  HV_TRY(inclinations_->Save(out, false));
  if (WritesRoadSurface()) HV_TRY(roadSurface_->Save(out, false));
  return Status();
}

std::uint64_t StandardBatch::GetSizeMax() const {
  std::uint64_t size = kFixedSize;
  if (ModuleVersionAtLeast(3)) size += 2;
  size += fixtures_->GetSizeMax() + constraint_->GetSizeMax() + spacings_->GetSizeMax() +
          heights_->GetSizeMax() + overhangs_->GetSizeMax() + inclinations_->GetSizeMax();
  if (UsesRoadSurface(type_)) {
    // A missing surface is made by Save; a new one is no larger than this estimate.
    if (roadSurface_) {
      size += roadSurface_->GetSizeMax();
    } else {
      auto fresh = TryCreate<hv::RoadSurface>();
      // Without the memory for one, Save fails before it writes anything.
      if (fresh.ok()) size += (*fresh)->GetSizeMax();
    }
  }
  if (Object::Recalculate() && !keepRead_) {
    size += 2 * kInt32Size;
  } else {
    size += solutions_->GetSizeMax() + otherSolutions_->GetSizeMax();
  }
  return size;
}

Status StandardBatch::Load(InStream& in) {
  std::int32_t type = 0, driving = 0, directions = 0, arrangement = 0, points = 0;
  std::int32_t lanes = 0, before = 0, calculation = 0, mode = 0;
  float reserve = 0, dx = 0, emergency = 0, width = 0, pole = 0;
  bool hasEmergency = hasAEmergency_;
  HV_TRY(ReadInt32(in, type));
  HV_TRY(ReadInt32(in, driving));
  HV_TRY(ReadInt32(in, directions));
  HV_TRY(ReadInt32(in, arrangement));
  HV_TRY(ReadInt32(in, points));
  HV_TRY(ReadFloat(in, reserve));
  HV_TRY(ReadFloat(in, dx));
  HV_TRY(ReadFloat(in, emergency));
  HV_TRY(ReadFloat(in, width));
  HV_TRY(ReadInt32(in, lanes));
  HV_TRY(ReadInt32(in, before));
  HV_TRY(ReadFloat(in, pole));
  HV_TRY(ReadInt32(in, calculation));
  HV_TRY(ReadInt32(in, mode));
  if (ModuleVersionAtLeast(3)) HV_TRY(ReadBool(in, hasEmergency));
  type_ = static_cast<hvStandardType>(type);
  driving_ = static_cast<hvDriving>(driving);
  directions_ = static_cast<hvDrivingDirections>(directions);
  arrangement_ = static_cast<hvArrangement>(arrangement);
  pointsPerLane_ = static_cast<hvPointsPerLane>(points);
  centralReserve_ = reserve;
  dxOfObserver_ = dx;
  emergency_ = emergency;
  laneWidth_ = width;
  countLanes_ = lanes;
  countLuminairesBefore_ = before;
  pole_ = pole;
  calculation_ = calculation;
  mode_ = static_cast<hvCENMode>(mode);
  hasAEmergency_ = hasEmergency;
  HV_TRY(fixtures_->Load(in));
  HV_TRY(constraint_->Load(in));
  HV_TRY(spacings_->Load(in));
  HV_TRY(heights_->Load(in));
  HV_TRY(overhangs_->Load(in));
  HV_TRY(inclinations_->Load(in));
  if (UsesRoadSurface(type_)) {
    HV_TRY(EnsureRoadSurface());
    HV_TRY(roadSurface_->Load(in));
  } else {
    ReleaseRoadSurface();
  }
  HV_TRY(solutions_->Load(in));
  HV_TRY(otherSolutions_->Load(in));
  auto count = CountIterations();
  const std::int32_t stored = solutions_->Count() + otherSolutions_->Count();
  const bool fits = count.ok() && stored == *count;
  // A search that an earlier version ran over one value fewer (or more) of
  // the same ranges is still that search: its solutions and their values are
  // the ones searched, and a search can take hours.
  earlierLists_ = !fits && stored > 0 && FitsEarlierLists(stored);
  const bool unfit = !fits && !earlierLists_;
  unfitSolutionsLoaded_ = unfit ? stored : 0;
  if (unfit) Recalculate(true).ignore();  // always S_OK
  keepRead_ = unfit && stored > 0;
  return Status();
}

bool StandardBatch::FitsEarlierLists(std::int32_t stored) const {
  for (const auto rule : {Variations::EarlierRule::Epsilon, Variations::EarlierRule::StepShare}) {
    std::int64_t product = fixtures_->Count();
    for (const auto& list : {spacings_, heights_, overhangs_, inclinations_}) {
      const auto count = list->EarlierCount(rule);
      product = count ? product * *count : -1;
      if (product < 0 || product > std::numeric_limits<std::int32_t>::max()) break;
    }
    if (product == stored) return true;
  }
  return false;
}

}  // namespace hv

// --- Search ----------------------------------------------------------------------------------

namespace hv {

namespace {

// A member that the target's standard or arrangement does not use refuses
// the value as not applicable: that road does not need it. Any other refusal
// would leave the target with a road other than the batch's.
Status CopiedUnlessNotApplicable(Status put) {
  const Code code = put.code();
  if (code == Code::NotApplicableOnStandard || code == Code::NotApplicableOnArrangement)
    return Status();
  return put;
}

// The group positions that receive a combination.
std::vector<hvGroupPosition> SearchPositions(hvArrangement arrangement) {
  if (arrangement == hvTwin) return {hvCentral};
  if (arrangement == hvTwinAndOpposite) return {hvLateral, hvCentral};
  return {hvLateral};
}

}  // namespace

Result<std::int32_t> StandardBatch::CountIterations() const {
  std::int64_t product = fixtures_->Count();
  for (const auto& list : {spacings_, heights_, overhangs_, inclinations_}) {
    auto count = list->Count();
    if (!count.ok()) return Error(Code::MinMaxStepInvalid);
    product *= *count;
    if (product > std::numeric_limits<std::int32_t>::max()) return Error(Code::MinMaxStepInvalid);
  }
  return static_cast<std::int32_t>(product);
}

Status StandardBatch::CopyCommonTo_(StandardProject* target) {
  if (!target) return Code::E_POINTER;
  target->AutoApply(true).ignore();  // always S_OK
  HV_TRY(target->Type(type_));
  HV_TRY(CopiedUnlessNotApplicable(target->DrivingDirections(directions_)));
  HV_TRY(target->Arrangement(arrangement_));
  // Set in this order, every one of them, before the first refusal is looked at.
  for (const Status put :
       {target->CentralReserve(centralReserve_), target->CountLanes(countLanes_),
        target->Driving(driving_), target->HasAEmergency(hasAEmergency_),
        target->Emergency(emergency_), target->LaneWidth_(laneWidth_),
        target->PointsPerLane(pointsPerLane_), target->DXOfObserver(dxOfObserver_),
        target->CountLuminairesBefore(countLuminairesBefore_),
        target->Calculation_(calculation_), target->Mode(mode_)})
    HV_TRY(CopiedUnlessNotApplicable(put));
  if (arrangement_ == hvTwin) {
    HV_TRY(target->Pole(hvCentral, pole_));
  } else if (arrangement_ == hvTwinAndOpposite) {
    HV_TRY(target->Pole(hvCentral, pole_));
    HV_TRY(target->Pole(hvLateral, pole_));
  } else {
    HV_TRY(target->Pole(hvLateral, pole_));
  }
  HV_TRY(EnsureRoadSurface());
  // A surface kept through ChangeType to a standard without one stays behind.
  if (WritesRoadSurface()) {
    auto surface = target->RoadSurface();
    if (!surface.ok() || !*surface) return Code::E_POINTER;
    HV_TRY(roadSurface_->CopyTo(surface->get()));
  }
  return Status();
}

Status StandardBatch::CopyTo2(std::int32_t solutionIndex, StandardProject* target) {
  if (!target) return Code::E_POINTER;
  if (CopyCommonTo_(target).failed()) return Code::E_FAIL;
  HV_ASSIGN(std::shared_ptr<Solution> solution, solutions_->Item(solutionIndex));
  // A luminaire removed since the search leaves the solution naming nothing.
  auto index = solution->IndexOfFixture();
  if (!index.ok()) return Error(Code::IndexOutOfLimit);
  HV_ASSIGN(std::shared_ptr<Fixture> fixture, fixtures_->Item(*index));
  const float overhang = solution->Overhang();
  HV_TRY(target->Spacing(solution->Spacing()));
  std::vector<hvGroupPosition> positions = {hvLateral};
  if (arrangement_ == hvTwin) positions = {hvCentral};
  if (arrangement_ == hvTwinAndOpposite) positions = {hvCentral, hvLateral};
  for (hvGroupPosition p : positions) {
    HV_TRY(target->Doubled(p, false));
    HV_TRY(target->Height(p, solution->Height()));
    HV_TRY(target->Overhang(p, overhang));
    HV_TRY(target->Pole(p, overhang < 0 ? overhang : 0.0f));
    auto slot = target->Fixture(p, hvFirst);
    if (slot.ok() && *slot) {
      HV_TRY(fixture->CopyTo(slot->get()));
      HV_TRY((*slot)->Inclination(solution->Inclination()));
    }
  }
  return Status();
}

void StandardBatch::RaiseTerminate() {
  events_.Raise([](IStandardBatchEvents_& s) { s.Terminate().ignore(); });
}

ScoringInputs StandardBatch::Inputs() const {
  ScoringInputs in;
  in.Type = type_;
  in.CountLanes = countLanes_;
  in.DrivingDirections = directions_;
  in.Arrangement = arrangement_;
  in.Calculation = calculation_;
  in.HasAEmergency = hasAEmergency_;
  return in;
}

Status StandardBatch::Calculate() { return Calculate({}); }

Status StandardBatch::Calculate(const std::function<bool()>& stopped) {
  // Solutions of lists an earlier version derived are replaced by a search of
  // the lists as they derive now, the first time the search runs; a change
  // of the constraint alone sorts them again, as it does any other solutions.
  if (!Object::Recalculate() && !revalidate_ && !earlierLists_) return Status();
  if (type_ == hvUndefinedStandard) return Error(Code::StandardUndefined);
  HV_ASSIGN(const std::int32_t count, CountIterations());
  bool valide = true;
  events_.Raise(
      [&](IStandardBatchEvents_& s) { s.ValidateBeforeCalculate(count, valide).ignore(); });
  if (!valide || count == 0) return Status();
  // The run files into a list of its own and puts the solutions in place
  // only when it completes: a run that is cancelled or fails leaves the
  // search as it was, its solutions, flags and what a save writes.
  const bool full = Object::Recalculate() || (earlierLists_ && !revalidate_);
  if (full) {
    const auto filed = Solutions::Create();
    filed->Parent_(this);
    bool cancelled = false;
    HV_TRY(Search(count, *filed, cancelled));
    if (cancelled) {
      RaiseTerminate();
      return Status();
    }
    const auto sequence = filed->NewEnum_();
    filed->Assign_({});
    HV_TRY(FileByConstraint(sequence));
  } else {
    HV_ASSIGN(const auto sequence, StoredForFiling());
    HV_TRY(FileByConstraint(sequence, stopped));
  }
  if (full) {
    earlierLists_ = false;
    keepRead_ = false;
    unfitSolutionsLoaded_ = 0;
  }
  Changed(true).ignore();  // always S_OK
  ResetRecalculate(false);
  RaiseTerminate();
  return Status();
}

namespace {

// One combination the search calculates: its indexes, its values and the
// progress number its event carries.
struct Combination {
  std::int32_t m = 0, j = 0, r = 0, i = 0, u = 0;
  float inclination = 0, spacing = 0, height = 0, overhang = 0;
  std::int32_t current = 0;
};

// What a worker made of one combination: its solution, or the failure of
// its calculation or scoring.
struct Evaluated {
  Status status = Code::E_UNEXPECTED;  // not evaluated: a failure before it stopped the worker
  std::shared_ptr<Solution> solution;
};

// Copies of a batch's luminaire read it through a stream: one at a time.
std::mutex copyingLuminaires;

bool EveryAccepts(const auto& targets, auto&& put) {
  return std::ranges::all_of(targets, [&](const auto& t) { return put(t).ok(); });
}

// A search project with what it was last given: the luminaire copies in
// its slots and the combination it was set to, so that the next
// combination it evaluates sets only the values that differ.
struct Evaluator {
  std::unique_ptr<BatchSearchProject> project;
  std::vector<std::shared_ptr<Fixture>> slots;
  const Combination* last = nullptr;
};

// The search projects of the evaluations, made once per search and handed
// from one part to the next: each holds its tables loaded from the
// combinations before.
class EvaluatorShelf {
 public:
  Evaluator Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) return {};
    Evaluator evaluator = std::move(free_.back());
    free_.pop_back();
    return evaluator;
  }
  void Give(Evaluator evaluator) {
    if (!evaluator.project) return;
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(std::move(evaluator));
  }

 private:
  std::mutex mutex_;
  std::vector<Evaluator> free_;
};

}  // namespace

// The search walks the combinations once, on this thread, setting each into
// its own temporary project to learn which ones the road accepts: a value
// the road refuses leaves the previous one in the project, so the
// combinations under it are passed over (their progress numbers with them),
// never calculated with that previous value and filed under the refused one.
// The accepted ones are evaluated in small parts, each in a search project
// of its own that is given the values that differ from the combination it
// evaluated before, on as many threads as the run has (one: all on this
// thread); this thread files the results in combination order, raising
// each Progress just before its result is filed, so that the events, a
// cancel, the first failure and the solutions do not depend on the
// threads. Results beyond a cancel or a failure are dropped.
Status StandardBatch::Search(std::int32_t count, hv::Solutions& filed, bool& cancelled) {
  const std::int32_t threads = WorkerThreads();
  SearchProjectMaker maker = SearchMaker();
  if (!maker) return Code::E_NOTIMPL;
  HV_ASSIGN(std::unique_ptr<BatchSearchProject> project, maker());
  StandardProject& standard = project->Standard();
  HV_TRY(CopyCommonTo_(&standard));

  const std::vector<hvGroupPosition> positions = SearchPositions(arrangement_);
  const ScoringInputs inputs = Inputs();
  // Every value is read here once: the lists derive range values on demand.
  // Counts were delivered by CountIterations just before.
  auto values = [](const Variations& list) {
    std::vector<float> all(static_cast<std::size_t>(list.Count().value_or(0)));
    for (std::size_t n = 0; n < all.size(); ++n)
      all[n] = list.At(static_cast<std::int32_t>(n)).value_or(0.0f);
    return all;
  };
  const std::vector<float> inclinations = values(*inclinations_), spacings = values(*spacings_),
                           heights = values(*heights_), overhangs = values(*overhangs_);
  std::vector<std::shared_ptr<Fixture>> candidates;
  for (std::int32_t m = 0; m < fixtures_->Count(); ++m) {
    HV_ASSIGN(std::shared_ptr<Fixture> candidate, fixtures_->Item(m));
    candidates.push_back(std::move(candidate));
  }

  // Sets the values of `c` that differ from those of `last` (all of them
  // without `last`) into a search project, from the luminaire down to the
  // overhang as the nested loops of the walk do. Answers how deep the road
  // accepted them: 5 for all, 1 when it refused the inclination, 2 the
  // spacing, 3 the height, 4 the overhang.
  auto apply = [&](StandardProject& road, std::vector<std::shared_ptr<Fixture>>& slots,
                   const Combination& c, const Combination* last) -> Result<int> {
    const bool newFixture = !last || last->m != c.m;
    const bool newInclination = newFixture || last->j != c.j;
    const bool newSpacing = newInclination || last->r != c.r;
    const bool newHeight = newSpacing || last->i != c.i;
    if (newFixture) {
      slots.clear();
      for (hvGroupPosition p : positions) {
        HV_ASSIGN(std::shared_ptr<Fixture> slot, road.Fixture(p, hvFirst));
        if (!slot) return Code::E_POINTER;
        {
          // A copy fails only when the memory or the stream does.
          std::lock_guard<std::mutex> lock(copyingLuminaires);
          HV_TRY(candidates[static_cast<std::size_t>(c.m)]->CopyTo(slot.get()));
        }
        slots.push_back(std::move(slot));
      }
    }
    if (newInclination &&
        !EveryAccepts(slots, [&](const auto& slot) { return slot->Inclination(c.inclination); }))
      return 1;
    if (newSpacing && road.Spacing(c.spacing).failed()) return 2;
    if (newHeight && !EveryAccepts(positions, [&](auto p) { return road.Height(p, c.height); }))
      return 3;
    if (!EveryAccepts(positions, [&](auto p) { return road.Overhang(p, c.overhang); })) return 4;
    return 5;
  };

  // The walk: the combinations the road accepts, in search order, with
  // their numbers. A refusal at one depth passes over every combination
  // below it.
  std::vector<Combination> accepted;
  {
    const auto nInc = static_cast<std::int32_t>(inclinations.size());
    const auto nSpa = static_cast<std::int32_t>(spacings.size());
    const auto nHei = static_cast<std::int32_t>(heights.size());
    const auto nOve = static_cast<std::int32_t>(overhangs.size());
    // The combinations a refusal at each depth passes over (depth 5: the
    // accepted combination itself).
    const std::int32_t passed[] = {0, nSpa * nHei * nOve, nHei * nOve, nOve, 1, 1};
    std::vector<std::shared_ptr<Fixture>> slots;
    Combination c, previous;
    const Combination* last = nullptr;
    c.current = 1;
    for (c.m = 0; c.m < static_cast<std::int32_t>(candidates.size()); ++c.m) {
      for (c.j = 0; c.j < nInc; ++c.j) {
        for (c.r = 0; c.r < nSpa; ++c.r) {
          for (c.i = 0; c.i < nHei; ++c.i) {
            for (c.u = 0; c.u < nOve; ++c.u) {
              c.inclination = inclinations[static_cast<std::size_t>(c.j)];
              c.spacing = spacings[static_cast<std::size_t>(c.r)];
              c.height = heights[static_cast<std::size_t>(c.i)];
              c.overhang = overhangs[static_cast<std::size_t>(c.u)];
              HV_ASSIGN(const int depth, apply(standard, slots, c, last));
              if (depth == 5) accepted.push_back(c);
              previous = c;
              last = &previous;
              c.current += passed[depth];
              // The loops below a refused value end here.
              if (depth <= 1) c.r = nSpa;
              if (depth <= 2) c.i = nHei;
              if (depth <= 3) c.u = nOve;
            }
          }
        }
      }
    }
  }

  // Evaluates combinations one after the other in one search project, which
  // receives only the values that differ from the combination it had before.
  // Without a project it makes one.
  auto evaluate = [&](Evaluator& own, const Combination& c, Evaluated& result) {
    if (!own.project) {
      own.last = nullptr;
      auto made = maker();
      if (!made.ok()) {
        result.status = made.status();
        return false;
      }
      if (const Status copied = CopyCommonTo_(&(*made)->Standard()); copied.failed()) {
        result.status = copied;
        return false;
      }
      own.project = std::move(*made);
    }
    auto applied = apply(own.project->Standard(), own.slots, c, own.last);
    own.last = &c;
    if (!applied.ok() || *applied != 5) {
      // The road took these values in the walk's project: a project that
      // does not is no search project, and the search stops there.
      result.status = applied.ok() ? Status(Code::E_UNEXPECTED) : applied.status();
      return false;
    }
    result.status = own.project->Calculate();
    if (result.status.failed()) return false;
    auto solution = TryCreate<Solution>();
    if (!solution.ok()) {
      result.status = solution.status();
      return false;
    }
    (*solution)->IndexOfFixture_(c.m);
    (*solution)->Inclination_(c.inclination);
    (*solution)->Height_(c.height);
    (*solution)->Overhang_(c.overhang);
    (*solution)->Spacing_(c.spacing);
    result.status = ScoreCombination(inputs, *own.project, **solution);
    if (result.status.failed()) return false;
    result.solution = std::move(*solution);
    return true;
  };

  // Raises the progress of one combination: true when the host cancels.
  auto announce = [&](const Combination& c) {
    bool cancel = false;
    const auto percent = static_cast<std::int32_t>(100.0 * static_cast<double>(c.current) /
                                                   static_cast<double>(count));
    events_.Raise([&](IStandardBatchEvents_& sink) { sink.Progress(c.current, percent, cancel).ignore(); });
    if (cancel) cancelled = true;
    return cancel;
  };
  // Files the result of one combination, or answers its failure.
  auto keep = [&](Evaluated& result) -> Status {
    HV_TRY(result.status);
    return filed.Add(std::move(result.solution)).status();
  };

  if (threads <= 1) {
    // One thread calculates each combination after its event, so that a
    // cancel calculates nothing more.
    Evaluator alone;
    for (const Combination& c : accepted) {
      if (announce(c)) return Status();
      Evaluated result;
      evaluate(alone, c, result);
      HV_TRY(keep(result));
    }
    return Status();
  }

  // Several threads take small parts of the list in turn, each part in a
  // project from the shelf; this thread files the finished parts in
  // combination order between its own, so that the threads never wait for
  // one another and a cancel wastes one part per thread at most.
  EvaluatorShelf shelf;
  std::vector<Evaluated> results(accepted.size());
  Status stopped;  // the failure that ended the search
  constexpr std::size_t kCombinationsPerPart = 2;
  ParallelForInOrder(
      threads, accepted.size(), kCombinationsPerPart,
      [&](std::size_t begin, std::size_t end) {
        Evaluator own = shelf.Take();
        for (std::size_t n = begin; n < end; ++n)
          if (!evaluate(own, accepted[n], results[n])) return;
        shelf.Give(std::move(own));
      },
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t n = begin; n < end; ++n) {
          if (announce(accepted[n])) return false;
          stopped = keep(results[n]);
          if (stopped.failed()) return false;
        }
        return true;
      });
  return stopped;
}

Result<std::vector<StandardBatch::Verdict>> StandardBatch::Judge(
    const std::vector<std::shared_ptr<Solution>>& sequence, const std::function<bool()>& stopped) const {
  constexpr std::size_t kBetweenLooks = 4096;
  std::vector<Verdict> verdicts;
  try {
    verdicts.resize(sequence.size());
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // From the last, as the filing takes them (no verdict depends on the order).
  for (std::size_t n = sequence.size(); n-- > 0;) {
    if (stopped && n % kBetweenLooks == 0 && stopped()) return Code::E_ABORT;
    Solution& solution = *sequence[n];
    const bool own = solution.WithoutTolerance();
    const Result<bool> meets = constraint_->Validate_(&solution);
    verdicts[n] = {meets.ok() && *meets, solution.WithoutTolerance()};
    solution.WithoutTolerance_(own);
    HV_TRY(meets.status());
  }
  return verdicts;
}

Result<std::vector<std::shared_ptr<Solution>>> StandardBatch::StoredForFiling() const try {
  std::vector<std::shared_ptr<Solution>> sequence = otherSolutions_->NewEnum_();
  const std::vector<std::shared_ptr<Solution>> passing = solutions_->NewEnum_();
  sequence.insert(sequence.end(), passing.rbegin(), passing.rend());
  return sequence;
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

// The documented filing takes the judged sequence from its last solution to
// its first, moving each that meets the constraint to the end of the
// passing list: the passing list ends with them from the last to the first,
// the failing one keeps the others in their order. Built here in one pass
// instead of removing each from the middle of its list.
Status StandardBatch::FileByConstraint(const std::vector<std::shared_ptr<Solution>>& sequence,
                                       const std::function<bool()>& stopped) {
  HV_ASSIGN(const std::vector<Verdict> verdicts, Judge(sequence, stopped));
  std::vector<std::shared_ptr<Solution>> passing, failing;
  try {
    for (std::size_t n = sequence.size(); n-- > 0;)
      if (verdicts[n].meets) passing.push_back(sequence[n]);
    failing.reserve(sequence.size() - passing.size());
    for (std::size_t n = 0; n < sequence.size(); ++n)
      if (!verdicts[n].meets) failing.push_back(sequence[n]);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // Nothing below can fail: the lists change whole or not at all.
  for (std::size_t n = 0; n < sequence.size(); ++n) sequence[n]->WithoutTolerance_(verdicts[n].withoutTolerance);
  solutions_->Assign_(std::move(passing));
  otherSolutions_->Assign_(std::move(failing));
  return Status();
}

}  // namespace hv

// --- The search project over a real project -------------------------------------------------


namespace hv {

namespace {

// A temporary standard project that nobody listens to: the driver's events go
// nowhere, so the search's host sees only the batch's events.
class ProjectSearch final : public BatchSearchProject, public CalculationHost {
 public:
  static Result<std::unique_ptr<BatchSearchProject>> Make() {
    try {
      std::unique_ptr<ProjectSearch> search(new ProjectSearch());
      search->project_ = Project::Create();
      HV_TRY(search->project_->IsAStandard(true));
      HV_ASSIGN(auto attached, search->project_->Standard());
      search->standard_ = std::dynamic_pointer_cast<StandardProject>(attached);
      if (!search->standard_) return Code::E_POINTER;
      search->scoring_ =
          std::make_unique<ProjectScoringSource>(*search->project_, *search->standard_);
      return std::unique_ptr<BatchSearchProject>(std::move(search));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
  }

  StandardProject& Standard() override { return *standard_; }
  Status Calculate() override {
    project_->ResetRecalculate(true);
    return hv::Calculate(*this);
  }
  Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                        std::int32_t indexExt) override {
    return scoring_->Summary(grid, quantity, summary, indexExt);
  }
  Result<float> TI(std::int32_t observer) override { return scoring_->TI(observer); }
  Result<std::optional<float>> SR() override { return scoring_->SR(); }

  // CalculationHost
  bool Recalculate() const override { return project_->Recalculate(); }
  void ResetRecalculate(bool value) override { project_->ResetRecalculate(value); }
  bool IsAStandard() const override { return true; }
  Result<std::int32_t> StandardArrangement() const override {
    return static_cast<std::int32_t>(standard_->Arrangement());
  }
  Status ValidateStandard() override { return project_->ValidateStandard_(); }
  Status GenerateStandard(bool virtualGeneration) override {
    return project_->GenerateStandard_(virtualGeneration);
  }
  Status RestoreStandard() override { return project_->RestoreStandard_(); }
  void ValidateBeforeCalculate(bool&) override {}
  void ValidateBeforeGenerate(bool&) override {}
  void ValidateAfterGenerate(bool&) override {}
  void Terminate() override {}
  CalculationScene Scene() const override {
    CalculationScene scene;
    scene.Configurations = project_->Configurations();
    scene.Grids = project_->Grids();
    scene.Observers = project_->Observers();
    scene.Obstructs = project_->Obstructs();
    scene.Cameras = project_->Cameras();
    scene.InterpolationMethod = project_->InterpolationMethod();
    scene.Unit = project_->Unit();
    scene.Intensities = intensities_;
    scene.Reflections = reflections_;
    return scene;
  }
  void Progress(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool&) override {}
  void Progress2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool&) override {}

 private:
  ProjectSearch() = default;
  std::shared_ptr<Project> project_;
  std::shared_ptr<StandardProject> standard_;
  std::unique_ptr<ProjectScoringSource> scoring_;
  // Every combination calculates the same few luminaires on the same road:
  // the tables stay loaded for the whole search.
  std::shared_ptr<Matrix> intensities_ = Matrix::Create();
  std::shared_ptr<RoadMatrix> reflections_ = RoadMatrix::Create();
};

[[maybe_unused]] const bool kSearchMakerInstalled =
    (SetSearchProjectMaker(&ProjectSearch::Make), true);

}  // namespace

}  // namespace hv
