#include "engine/project/levels.h"

#include <cmath>
#include <new>

#include "engine/core/types.h"
#include "engine/project/contouring.h"

namespace hv {

namespace {

constexpr float kDuplicateTolerance = 0.00001f;
// Scaling by ten is repeated at most this often: enough for the whole float
// range, and a bound when a value is not a finite number.
constexpr int kMaxScalings = 80;
// A range of results yields at most about 44 candidates (4 * 11 at the finest
// step); the bound only matters when a step vanishes in rounding.
constexpr int kMaxCandidates = 1000;

}  // namespace

std::vector<float> AutomaticLevels(float min, float max) {
  std::vector<float> out;
  if (!std::isfinite(min) || !std::isfinite(max)) return out;
  if (max < kChangeTolerance || std::fabs(max - min) < 0.001f) return out;

  float lo = min, hi = max;
  int e = 0;
  for (int i = 0; i < kMaxScalings && std::floor(hi) - std::floor(lo) < 1.0f; ++i) {
    lo *= 10.0f;
    hi *= 10.0f;
    --e;
  }
  for (int i = 0; i < kMaxScalings && std::floor(hi) - std::floor(lo) > 10.0f; ++i) {
    lo *= 0.1f;
    hi *= 0.1f;
    ++e;
  }
  const double d = std::floor(static_cast<double>(hi)) - std::floor(static_cast<double>(lo));
  float step = 0;
  if (d >= 8)
    step = 1.0f;
  else if (d >= 4)
    step = 0.5f;
  else if (d >= 1)
    step = 0.25f;
  else
    return out;  // the range could not be brought to a whole unit

  const auto scale = static_cast<float>(std::pow(10.0, e));
  const float increment = scale * step;
  float u = static_cast<float>(std::floor(static_cast<double>(lo))) * scale;
  for (int i = 0; i < kMaxCandidates && u <= min; ++i) {
    const float next = u + increment;
    if (!(next > u)) return out;
    u = next;
  }
  for (int i = 0; i < kMaxCandidates && u < max; ++i) {
    out.push_back(u);
    const float next = u + increment;
    if (!(next > u)) break;
    u = next;
  }
  return out;
}

// --- Level ------------------------------------------------------------------------------

Level::Level() : curves_(hv::Curves::Create()) { curves_->Parent_(this); }

Level::~Level() { curves_->Parent_(nullptr); }

std::shared_ptr<Level> Level::Create() { return MakeObject<Level>(); }

std::shared_ptr<Levels> Level::Parent() const {
  return std::dynamic_pointer_cast<Levels>(Object::Parent());
}

Status Level::Value(float value) {
  HV_TRY(RequireFinite(value));
  if (RealChanged(value_, value)) value_ = value;
  return Status();
}

Status Level::AddSegment_(const Segment& segment) {
  try {
    segments_.push_back(segment);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

Status Level::RemoveSegment_(std::int32_t index) {
  if (index < 0 || index >= CountSegments_()) return Code::E_INVALIDARG;
  segments_.erase(segments_.begin() + index);
  return Status();
}

Result<Segment> Level::GetSegment_(std::int32_t index) const {
  if (index < 0 || index >= CountSegments_()) return Code::E_INVALIDARG;
  return segments_[static_cast<std::size_t>(index)];
}

Status Level::RemoveSegments_(std::int32_t start, std::int32_t count) {
  if (start < 0 || count < 0 ||
      static_cast<std::int64_t>(start) + count > static_cast<std::int64_t>(segments_.size()))
    return Code::E_INVALIDARG;
  segments_.erase(segments_.begin() + start, segments_.begin() + start + count);
  return Status();
}

Result<Vec3f> Level::GetMiddleOfSegment_(std::int32_t index) const {
  HV_ASSIGN(const Segment s, GetSegment_(index));
  return Vec3f{s.xMiddle(), s.yMiddle(), s.zMiddle()};
}

Status Level::GenerateCurves_() {
  std::shared_ptr<Curve> open;
  bool attached = false;
  while (!segments_.empty()) {
    if (!open || !attached) {
      HV_ASSIGN(open, curves_->Add_());
      open->AddFirstSegment_(segments_.back());
      segments_.pop_back();
    }
    attached = false;
    for (std::size_t i = segments_.size(); i-- > 0;) {
      if (open->AddSegment_(segments_[i])) {
        segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(i));
        attached = true;
      }
    }
  }
  return Status();
}

Status Level::RestoreSegments_() {
  segments_.clear();
  for (const auto& curve : curves_->NewEnum_()) {
    const std::vector<Vec3f>& p = curve->Points_();
    for (std::size_t a = p.size(); a-- > 1;) {
      const Vec3f& from = p[a - 1];
      const Vec3f& to = p[a];
      if (std::fabs(from.x - to.x) > kSamePointTolerance ||
          std::fabs(from.y - to.y) > kSamePointTolerance ||
          std::fabs(from.z - to.z) > kSamePointTolerance)
        HV_TRY(AddSegment_({from.x, from.y, from.z, to.x, to.y, to.z}));
    }
  }
  curves_->RemoveAll_();
  return Status();
}

// --- Levels -----------------------------------------------------------------------------

std::shared_ptr<Levels> Levels::Create() { return MakeObject<Levels>(); }

std::shared_ptr<Contouring> Levels::Parent() const {
  return std::dynamic_pointer_cast<Contouring>(Object::Parent());
}

Result<std::shared_ptr<Level>> Levels::Add(float value) {
  HV_TRY(RequireFinite(value));
  if (Count() >= kMaxLevels) return Error(Code::LevelsLimitedTo16);
  if (const auto* owner = dynamic_cast<const Contouring*>(ParentObject());
      owner && owner->AutoValidate()) {
    float min = 0, max = 0;
    HV_TRY(owner->GetMinMaxValue_(min, max));
    if (!(min < value && value < max)) return Error(Code::OutOfRange);
  }
  // A client may have changed a level's value since, so every value is checked.
  std::size_t at = items_.size();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const float held = items_[i]->Value();
    if (std::fabs(held - value) < kDuplicateTolerance) return Error(Code::DuplicateValue);
    if (held > value && at == items_.size()) at = i;
  }
  HV_ASSIGN(std::shared_ptr<Level> level, InsertNew(at));
  level->value_ = value;
  return level;
}

Status Levels::GenerateCurves_() {
  for (const auto& level : NewEnum_()) HV_TRY(level->GenerateCurves_());
  return Status();
}

void Levels::ChangeReference_(const Point3D& start, float orientation, float slope, float banking) {
  for (const auto& level : NewEnum_()) level->ChangeReference_(start, orientation, slope, banking);
}

void Levels::GenerateSplines_() {
  for (const auto& level : NewEnum_()) level->GenerateSplines_();
}

Status Levels::RestoreSegments_() {
  for (const auto& level : NewEnum_()) HV_TRY(level->RestoreSegments_());
  return Status();
}

std::vector<float> Levels::Values() const {
  std::vector<float> values;
  values.reserve(items_.size());
  for (const auto& level : items_) values.push_back(level->Value());
  return values;
}

std::vector<Segments*> Levels::SegmentLists_() const {
  std::vector<Segments*> lists;
  lists.reserve(items_.size());
  for (const auto& level : items_) lists.push_back(&level->Segments_());
  return lists;
}

}  // namespace hv
