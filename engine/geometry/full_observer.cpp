/*
 * Holds an observation point with a list of angles and, for each angle, one row of four floats per
 * project configuration. A mask of calculation codes decides which averages may be used and which
 * results may be read. Result writers address a row by configuration and angle, and Value reads it
 * back after checking the mask. The averages are either entered or taken from a grid, which is
 * looked up by ID through the collection and its project. Row counts have to follow the project's
 * configurations, so the collection passes their changes on to its observers.
 */
#include "engine/geometry/full_observer.h"

#include <cmath>
#include <new>

#include "engine/core/version.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/point3d.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

// Angles are held in radians; this and its inverse below convert where values enter or leave
// through the public calls.
float ToRadians(float value) {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kDegreesToRadians : value;
}

float FromRadians(float value) {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kRadiansToDegrees : value;
}

// Written as a negated test so that NaN is out of range too. Both 0 and kTwoPi are accepted.
bool OutOfRange(float radians) { return !(radians >= 0.0f && radians <= kTwoPi); }

// The result field of a code, -1 for a code that names none.
int FieldOf(std::int32_t code) {
  // These are positions within a row of four floats. Address writes and Value reads through this
  // one mapping, so the two cannot disagree about the order.
  switch (code) {
    case hvVLForTI: return 0;
    case hvTI: return 1;
    case hvVLForGR: return 2;
    case hvGR: return 3;
    default: return -1;
  }
}

}  // namespace

// --- Construction ------------------------------------------------------------------------

std::shared_ptr<FullObserver> FullObserver::Create() {
  auto observer = MakeObject<FullObserver>();
  observer->Init();
  return observer;
}

// The point comes first, because most methods use it unchecked. SetDefault then gives the observer
// one direction at angle 0, so it starts with a usable list.
void FullObserver::Init() {
  position_ = Point3D::Create();
  position_->Parent_(this);
  // Nothing above a new observer can refuse its flags: only memory can fail.
  if (SetDefault().failed()) throw std::bad_alloc();
}

// Clears the pointer given to the point in Init, for the case that the point is still shared
// elsewhere. It is absent if construction stopped before it was made.
FullObserver::~FullObserver() {
  if (position_) position_->Parent_(nullptr);
}

std::shared_ptr<FullObservers> FullObserver::Parent() const {
  return std::dynamic_pointer_cast<FullObservers>(Object::Parent());
}

// Both flags are raised before either status is looked at, so a failure of the first does not
// suppress the second. If both fail, the one from Changed is returned.
Status FullObserver::RaiseBoth() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

// --- Directions ---------------------------------------------------------------------------

Status FullObserver::Add(float value) {
  HV_TRY(RequireFinite(value));
  // Converted before the comparison, because the held angles are radians. With degrees set, 90
  // becomes about 1.5708, and adding 90 again finds that entry and is refused.
  const float radians = ToRadians(value);
  for (const DirectionRecord& d : directions_)
    if (!RealChanged(d.angle, radians)) return Code::E_INVALIDARG;
  if (OutOfRange(radians)) return Code::E_INVALIDARG;
  try {
    directions_.push_back({radians, {}});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // The new record starts with no rows. With three configurations it gets three rows of zeros
  // here, while directions that already have three keep theirs unchanged.
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  HV_TRY(AddResults_(configurations));
  return RaiseBoth();
}

// The results live inside the direction's record and go with it. Those of the other directions
// stay valid, so Recalculate is not raised.
Status FullObserver::Remove(std::int32_t index) {
  if (index < 0 || index >= Count()) return Error(Code::IndexOutOfLimit);
  directions_.erase(directions_.begin() + index);
  return Changed(true);
}

// Leaves an empty list, which Validate refuses until a direction is added again.
Status FullObserver::RemoveAll() {
  directions_.clear();
  return Changed(true);
}

Status FullObserver::SetDefault() {
  try {
    if (directions_.empty()) directions_.push_back({});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // At least one record exists by now, so this can only cut the list. A first record that was
  // there before keeps its rows and loses only its angle.
  directions_.resize(1);
  directions_[0].angle = 0;
  return RaiseBoth();
}

// Radians, for callers that compute; the overload without the underscore converts to the unit in
// the settings.
Result<float> FullObserver::Direction_(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return directions_[static_cast<std::size_t>(index)].angle;
}

Result<float> FullObserver::Direction(std::int32_t index) const {
  HV_ASSIGN(const float radians, Direction_(index));
  return FromRadians(radians);
}

Status FullObserver::Direction(std::int32_t index, float value) {
  HV_TRY(RequireFinite(value));
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  const float radians = ToRadians(value);
  float& held = directions_[static_cast<std::size_t>(index)].angle;
  // A change within the tolerance counts as none and leaves the flags alone, so writing back a
  // value just read does not force a new calculation.
  if (!RealChanged(held, radians)) return Status();
  if (OutOfRange(radians)) return Code::E_INVALIDARG;
  held = radians;
  // Rows already matching the configuration count are left as they are, old values included; the
  // flags raised next mark them as due for recalculation.
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  HV_TRY(AddResults_(configurations));
  return RaiseBoth();
}

// --- Position -------------------------------------------------------------------------------

float FullObserver::x() const { return position_->x(); }
float FullObserver::y() const { return position_->y(); }
float FullObserver::z() const { return position_->z(); }

// The point is set as a whole, so the other two coordinates are read first: x(7) at (1, 2, 3)
// writes (7, 2, 3). Callers must keep the axis within 0 to 2.
Status FullObserver::PutCoordinate(int axis, float value) {
  float c[3];
  position_->GetPosition(c[0], c[1], c[2]);
  c[axis] = value;
  return position_->SetPosition(c[0], c[1], c[2]);
}

Status FullObserver::x(float value) { return PutCoordinate(0, value); }
Status FullObserver::y(float value) { return PutCoordinate(1, value); }
Status FullObserver::z(float value) { return PutCoordinate(2, value); }

// Goes through the point's own Move and returns its status, where the camera uses Move_ to stay
// silent. SetPosition below differs from the camera's in the same way.
Status FullObserver::Move(float dx, float dy, float dz) { return position_->Move(dx, dy, dz); }

void FullObserver::GetPosition(float& x, float& y, float& z) const { position_->GetPosition(x, y, z); }

Status FullObserver::SetPosition(float x, float y, float z) { return position_->SetPosition(x, y, z); }

Result<std::shared_ptr<Point3D>> FullObserver::GetPoint() const { return position_->Clone(); }

Result<Extent> FullObserver::Limit(std::int32_t type) const {
  return PointExtent(position_->x(), position_->y(), position_->z(), type);
}

// --- Plain properties --------------------------------------------------------------------------

Status FullObserver::Description(Text value) {
  if (value == description_) return Status();
  description_ = std::move(value);
  return Changed(true);
}

Status FullObserver::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  return Changed(true);
}

// GetVertexOfDirection uses this as the length of the line it draws, which is why 0 and below are
// refused. No result depends on it, so only Changed is raised.
Status FullObserver::ScaleOfObject(float value) {
  HV_TRY(RequireFinite(value));
  if (!(value > 0)) return Code::E_INVALIDARG;
  if (!RealChanged(scaleOfObject_, value)) return Status();
  scaleOfObject_ = value;
  return Changed(true);
}

// The code is a bit mask and may hold several bits. With mask 1, switching on code 3 finds 1 & 3 =
// 1, not 3, and so sets the mask to 3. Switching on asks for a calculation; switching off leaves
// nothing new to compute and raises Changed alone.
Status FullObserver::Calculation(std::int32_t code, bool value) {
  if (value) {
    if ((calculation_ & code) == code) return Status();
    calculation_ |= code;
    return RaiseBoth();
  }
  if ((calculation_ & code) != code) return Status();
  calculation_ &= ~code;
  return Changed(true);
}

// --- Averages and reference grids --------------------------------------------------------------

Status FullObserver::PutAverage(float& held, std::int32_t& referenceID, float value) {
  HV_TRY(RequireFinite(value));
  // Zero may be stored, but Validate accepts an average without a reference grid only when it is
  // above 0.
  if (!(value >= 0)) return Code::E_INVALIDARG;
  if (!RealChanged(held, value)) return Status();
  held = value;
  // An entered value takes the place of a grid's: with the reference at -1, Average returns the
  // held number.
  referenceID = -1;
  return RaiseBoth();
}

// The ID is not looked up here; Validate and the readers find out whether such a grid exists. A
// negative ID means no reference and brings the held average back into use.
Status FullObserver::PutReferenceID(std::int32_t& held, std::int32_t id) {
  if (id == held) return Status();
  held = id;
  return RaiseBoth();
}

// Tells three cases apart: no collection is a failure, no reference is a success with a null
// pointer, and otherwise the project's lookup answers.
Result<std::shared_ptr<Grid>> FullObserver::ReferenceGrid(std::int32_t id) const {
  const FullObservers* observers = dynamic_cast<const FullObservers*>(ParentObject());
  if (!observers) return Code::E_FAIL;
  if (id < 0) return std::shared_ptr<Grid>();
  return observers->GridFromID_(id);
}

Result<float> FullObserver::Average(std::int32_t referenceID, float held, std::int32_t code,
                                    std::int32_t indexOfConfiguration) const {
  // Without a reference the entered value serves every configuration, so the index is neither used
  // nor checked.
  if (referenceID < 0) return held;
  const FullObservers* observers = dynamic_cast<const FullObservers*>(ParentObject());
  if (!observers) return Code::E_FAIL;
  HV_ASSIGN(const std::shared_ptr<Grid> grid, observers->GridFromID_(referenceID));
  // A lookup can succeed with a null grid; here that is a failure, because there is nothing to
  // average.
  if (!grid) return Code::E_FAIL;
  return grid->Summary(code, hvAAve, indexOfConfiguration, -1);
}

// Gives the entered number even while a reference grid is set; LAve_ is the one that follows the
// reference. The TI average and its reference can be used only while hvTI is in the mask.
Result<float> FullObserver::LAve() const {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return lAve_;
}

Status FullObserver::LAve(float value) {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return PutAverage(lAve_, referenceForTI_, value);
}

Result<std::shared_ptr<Grid>> FullObserver::ReferenceGridForTI() const {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return ReferenceGrid(referenceForTI_);
}

// Keeps the grid's ID and not the grid, so an observer does not extend its life. Null clears the
// reference.
Status FullObserver::ReferenceGridForTI(const Grid* grid) {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return PutReferenceID(referenceForTI_, grid ? grid->ID() : -1);
}

Result<std::int32_t> FullObserver::IDOfReferenceGridForTI() const {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return referenceForTI_;
}

Status FullObserver::IDOfReferenceGridForTI(std::int32_t id) {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return PutReferenceID(referenceForTI_, id);
}

// The average to calculate with, for one configuration: the referenced grid's mean of
// hvLuminanceWithoutMF, or the entered value if there is no reference.
Result<float> FullObserver::LAve_(std::int32_t indexOfConfiguration) const {
  if (!(calculation_ & hvTI)) return Error(Code::TINotSelected);
  return Average(referenceForTI_, lAve_, hvLuminanceWithoutMF, indexOfConfiguration);
}

// From here on the GR side mirrors the TI one, with its own average and reference, and hvGR as the
// bit that opens them.
Result<float> FullObserver::ILAve() const {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return iLAve_;
}

Status FullObserver::ILAve(float value) {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return PutAverage(iLAve_, referenceForGR_, value);
}

Result<std::shared_ptr<Grid>> FullObserver::ReferenceGridForGR() const {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return ReferenceGrid(referenceForGR_);
}

Status FullObserver::ReferenceGridForGR(const Grid* grid) {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return PutReferenceID(referenceForGR_, grid ? grid->ID() : -1);
}

Result<std::int32_t> FullObserver::IDOfReferenceGridForGR() const {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return referenceForGR_;
}

Status FullObserver::IDOfReferenceGridForGR(std::int32_t id) {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return PutReferenceID(referenceForGR_, id);
}

// Differs from LAve_ in the quantity as well as the bit: the grid is asked for its mean
// hvIlluminance.
Result<float> FullObserver::ILAve_(std::int32_t indexOfConfiguration) const {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return Average(referenceForGR_, iLAve_, hvIlluminance, indexOfConfiguration);
}

Result<float> FullObserver::Rau() const {
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  return rau_;
}

Status FullObserver::Rau(float value) {
  HV_TRY(RequireFinite(value));
  if (!(calculation_ & hvGR)) return Error(Code::GRNotSelected);
  // Both 0 and 1 are allowed. This comes before the comparison, so a value outside the range is
  // refused however close it is to the held one.
  if (!(value >= 0.0f && value <= 1.0f)) return Code::E_INVALIDARG;
  if (!RealChanged(rau_, value)) return Status();
  rau_ = value;
  return RaiseBoth();
}

void FullObserver::DropReferenceGrid(std::int32_t id) {
  // Identifiers are reused (largest + 1): a stale one would bind a later grid.
  bool dropped = false;
  // An id of -1 stands for all grids. With GR bound to 4 and TI to 7, id 4 clears GR alone and -1
  // clears both. The test for >= 0 keeps an observer without references from matching -1 and
  // raising its flags for nothing. The mask is not consulted, so a reference whose calculation is
  // switched off is dropped too.
  if (referenceForGR_ >= 0 && (id == -1 || referenceForGR_ == id)) {
    referenceForGR_ = -1;
    dropped = true;
  }
  if (referenceForTI_ >= 0 && (id == -1 || referenceForTI_ == id)) {
    referenceForTI_ = -1;
    dropped = true;
  }
  if (dropped) RaiseBoth().ignore();  // the reference is dropped whatever the flags answer
}

// --- Results ---------------------------------------------------------------------------------------

Result<std::int32_t> FullObserver::CountConfigurations_() const {
  // An observer outside a collection has no configurations, hence no rows; it gets them when the
  // collection takes it in.
  const FullObservers* observers = dynamic_cast<const FullObservers*>(ParentObject());
  if (!observers) return 0;
  return observers->CountConfigurations_();
}

// Appends one zero row to each direction, for a configuration added at the end.
Status FullObserver::AddResult_() {
  try {
    for (DirectionRecord& d : directions_) d.results.push_back({0, 0, 0, 0});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

// Sets the number of rows and does not add to it. From two rows, a count of 3 keeps both and
// appends a zero row, and a count of 1 cuts the second.
Status FullObserver::AddResults_(std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  try {
    for (DirectionRecord& d : directions_)
      d.results.resize(static_cast<std::size_t>(count), {0, 0, 0, 0});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

Status FullObserver::RemoveResult_(std::int32_t index) {
  // All directions are checked before the first erase, so a bad index changes nothing. The
  // negative test must stay first, as the cast would turn -1 into a huge number.
  for (const DirectionRecord& d : directions_)
    if (index < 0 || static_cast<std::size_t>(index) >= d.results.size())
      return Error(Code::IndexOutOfLimit);
  // Later configurations move down by one: after removing index 1 of four, the old rows 2 and 3
  // are found at 1 and 2, matching a project list shortened in the same way.
  for (DirectionRecord& d : directions_) d.results.erase(d.results.begin() + index);
  return Status();
}

Status FullObserver::RemoveResults_() {
  for (DirectionRecord& d : directions_) d.results.clear();
  return Status();
}

// Keeps the row and its index but zeroes all four values. IncreaseResult_ adds to what is held, so
// a fresh sum has to start from zero.
Status FullObserver::ResetResult_(std::int32_t index) {
  for (const DirectionRecord& d : directions_)
    if (index < 0 || static_cast<std::size_t>(index) >= d.results.size())
      return Error(Code::IndexOutOfLimit);
  for (DirectionRecord& d : directions_) d.results[static_cast<std::size_t>(index)] = {0, 0, 0, 0};
  return Status();
}

// The pointer leads into a direction's vector and is good only until rows or directions are added
// or removed, so use it at once.
Result<float*> FullObserver::Address(std::int32_t code, std::int32_t indexConfiguration,
                                     std::int32_t indexDirection) {
  if (indexDirection < 0 || indexDirection >= Count()) return Error(Code::IndexOutOfLimit);
  auto& results = directions_[static_cast<std::size_t>(indexDirection)].results;
  if (indexConfiguration < 0 || static_cast<std::size_t>(indexConfiguration) >= results.size())
    return Error(Code::IndexOutOfLimit);
  const int field = FieldOf(code);
  // An unknown code is a success with a null pointer, unlike a bad index. Both writers test for it
  // and store nothing.
  if (field < 0) return static_cast<float*>(nullptr);
  return &results[static_cast<std::size_t>(indexConfiguration)][static_cast<std::size_t>(field)];
}

// Adds to the stored value, so contributions can arrive one by one. The last index is ignored
// here, in SetResult_ and in Value.
Status FullObserver::IncreaseResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                                     std::int32_t indexDirection, std::int32_t) {
  HV_ASSIGN(float* const result, Address(code, indexConfiguration, indexDirection));
  if (result) *result = static_cast<float>(static_cast<double>(*result) + value);
  return Status();
}

Status FullObserver::SetResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                                std::int32_t indexDirection, std::int32_t) {
  HV_ASSIGN(float* const result, Address(code, indexConfiguration, indexDirection));
  if (result) *result = value;
  return Status();
}

Result<float> FullObserver::Value(std::int32_t code, std::int32_t indexConfiguration,
                                  std::int32_t indexDirection, std::int32_t) const {
  bool available = true;
  // The two VL values can be read when selected themselves or when the TI or GR that goes with
  // them is. TI and GR need their own bit. Other codes pass this switch and, if the indices are
  // valid, end as 0.
  switch (code) {
    case hvTI:
    case hvGR: available = (calculation_ & code) != 0; break;
    case hvVLForTI: available = (calculation_ & (hvVLForTI | hvTI)) != 0; break;
    case hvVLForGR: available = (calculation_ & (hvVLForGR | hvGR)) != 0; break;
    default: break;
  }
  if (!available) return Error(Code::DataNotComputed);
  // The project's count is the first limit. Without a collection it is 0, so any configuration
  // index is refused.
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  if (indexConfiguration < 0 || indexConfiguration >= configurations ||
      indexDirection < 0 || indexDirection >= Count())
    return Error(Code::IndexOutOfLimit);
  const auto& results = directions_[static_cast<std::size_t>(indexDirection)].results;
  // The rows held are tested as well, because their number may differ from the project's count,
  // and reading past them would leave the vector.
  if (static_cast<std::size_t>(indexConfiguration) >= results.size())
    return Error(Code::IndexOutOfLimit);
  const int field = FieldOf(code);
  if (field < 0) return 0.0f;
  return results[static_cast<std::size_t>(indexConfiguration)][static_cast<std::size_t>(field)];
}

Status FullObserver::Validate() const {
  if (calculation_ == 0) return Error(Code::NoCalculationCode);
  if (directions_.empty()) return Error(Code::DirectionsNotDefined);
  const FullObservers* observers = dynamic_cast<const FullObservers*>(ParentObject());
  // Without a reference the entered average must be above 0, so 0 gives the missing-reference
  // error. With one, the grid must be found; an observer outside a collection cannot look it up
  // and passes.
  auto check = [&](std::int32_t referenceID, float average, Code missing) -> Status {
    if (referenceID < 0) return average > 0 ? Status() : Error(missing);
    if (!observers) return Status();
    HV_ASSIGN(const std::shared_ptr<Grid> grid, observers->GridFromID_(referenceID));
    return grid ? Status() : Error(missing);
  };
  // An average is examined only if its calculation is selected, so one left unset for the other
  // does not matter.
  if (calculation_ & hvGR) HV_TRY(check(referenceForGR_, iLAve_, Code::NoILAveReference));
  if (calculation_ & hvTI) HV_TRY(check(referenceForTI_, lAve_, Code::NoLAveReference));
  return Status();
}

// --- Drawing geometry ---------------------------------------------------------------------------------

Status FullObserver::GetTargetPositionFromDirection(std::int32_t index, float length, float& x,
                                                    float& y, float& z) const {
  if (index < 0 || index >= Count() || length < kChangeTolerance) return Code::E_INVALIDARG;
  // The outputs first hold the end point in the direction's own frame, (length, 0, 0);
  // LocalToGlobal_ then turns these same variables into global coordinates using the held radian
  // angle.
  x = length;
  y = 0;
  z = 0;
  position_->LocalToGlobal_(directions_[static_cast<std::size_t>(index)].angle, 0, 0, x, y, z);
  return Status();
}

Result<FloatArray> FullObserver::GetVertexOfDirection(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  float tip[3];
  HV_TRY(GetTargetPositionFromDirection(index, scaleOfObject_, tip[0], tip[1], tip[2]));
  // Row 0 is the observer's position and row 1 the tip, which lies scaleOfObject_ away along the
  // direction.
  FloatArray vertex = FloatArray::TwoDimensions(2, 3);
  position_->GetPosition(vertex.at(0, 0), vertex.at(0, 1), vertex.at(0, 2));
  for (int k = 0; k < 3; ++k) vertex.at(1, k) = tip[k];
  return vertex;
}

// --- Stream and copies -----------------------------------------------------------------------------------

Status FullObserver::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteInt32(out, calculation_));
  HV_TRY(WriteInt32(out, referenceForTI_));
  HV_TRY(WriteFloat(out, lAve_));
  HV_TRY(WriteInt32(out, referenceForGR_));
  HV_TRY(WriteFloat(out, iLAve_));
  HV_TRY(WriteFloat(out, rau_));
  HV_TRY(WriteFloat(out, scaleOfObject_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(position_->Save(out, clearDirty));
  // Only the angles follow the count; results are not part of the stream and have to be calculated
  // again after a load.
  HV_TRY(WriteInt32(out, Count()));
  for (const DirectionRecord& d : directions_) HV_TRY(WriteFloat(out, d.angle));
  return Status();
}

// The 36 bytes are the nine 4-byte fields before the text, and the 4 is the direction count. Three
// directions give 36 + 4 + 12 = 52 plus text and point. A field added to Save must be counted
// here.
std::uint64_t FullObserver::GetSizeMax() const {
  return 36 + TextSize(description_) + position_->GetSizeMax() + 4 +
         4 * static_cast<std::uint64_t>(directions_.size());
}

Status FullObserver::Load(InStream& in) {
  // The reads must keep the order used in Save. Fields are filled directly and not through the
  // setters, which would raise flags and, for the averages, reset the reference IDs just read.
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadInt32(in, calculation_));
  HV_TRY(ReadInt32(in, referenceForTI_));
  HV_TRY(ReadFloat(in, lAve_));
  HV_TRY(ReadInt32(in, referenceForGR_));
  HV_TRY(ReadFloat(in, iLAve_));
  HV_TRY(ReadFloat(in, rau_));
  HV_TRY(ReadFloat(in, scaleOfObject_));
  HV_TRY(ReadText(in, description_));
  HV_TRY(position_->Load(in));
  std::int32_t n = 0;
  HV_TRY(ReadCount(in, n, 4));
  try {
    directions_.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (DirectionRecord& d : directions_) HV_TRY(ReadFloat(in, d.angle));
  // Rows are sized for the project this observer is in now, whichever project the stream came
  // from.
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  return AddResults_(configurations);
}

Status FullObserver::CopyTo(FullObserver* target) {
  if (!target) return Code::E_POINTER;
  HV_TRY(CopyThroughStream(*this, *target));
  // The source's flags are copied as they stand, raised or not, once the load is over, because the
  // stream leaves them out.
  Status changed = target->Changed(Changed());
  Status recalculate = target->Recalculate(Recalculate());
  return changed.failed() ? changed : recalculate;
}

Result<std::shared_ptr<FullObserver>> FullObserver::Clone() { return CloneByCopyTo(*this); }

// --- The collection ------------------------------------------------------------------------------------------

std::shared_ptr<FullObservers> FullObservers::Create() { return MakeObject<FullObservers>(); }

ProjectServices* FullObservers::Project_() const {
  return ParentObject() ? ParentObject()->ProjectServices_() : nullptr;
}

Status FullObservers::Changed(bool value) {
  SetChangedFlag(value);
  // Clearing the flag stays local; only raising it can go on to the parent.
  if (!value || !ParentObject()) return Status();
  // While the project answers that it is a standard, changes to observers are kept from it.
  if (ProjectServices* project = Project_(); project && project->IsAStandard()) return Status();
  return PassChangedUp();
}

Status FullObservers::MarkAdded(FullObserver& observer) {
  // Rows are sized before the flags are raised, from the collection's own count, since an observer
  // made outside a project has none. The flags are raised on the observer itself, whereas
  // MarkRemoved has to use the collection's.
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  HV_TRY(observer.AddResults_(configurations));
  Status recalculate = observer.Recalculate(true);
  Status changed = observer.Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

Status FullObservers::MarkRemoved() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status FullObservers::RemoveResult_(std::int32_t index) {
  Status first;
  // Carries on after a failure, so the other observers still drop the row and stay in step with
  // the project; the first failure is what the caller sees.
  for (const auto& observer : NewEnum_()) {
    Status s = observer->RemoveResult_(index);
    if (s.failed() && first.ok()) first = s;
  }
  return first;
}

Status FullObservers::RemoveResults_() {
  for (const auto& observer : NewEnum_()) observer->RemoveResults_().ignore();  // always S_OK
  return Status();
}

Status FullObservers::AddResult_() {
  // Stops at the first failure, unlike RemoveResult_ above.
  for (const auto& observer : NewEnum_()) HV_TRY(observer->AddResult_());
  return Status();
}

Result<std::int32_t> FullObservers::CountConfigurations_() const {
  const ProjectServices* project = Project_();
  // No project simply means no configurations, while GridFromID_ treats the same case as a failure
  // because it has no grid to give.
  if (!project) return 0;
  return project->CountConfigurations_();
}

Result<std::shared_ptr<Grid>> FullObservers::GridFromID_(std::int32_t id) const {
  const ProjectServices* project = Project_();
  if (!project) return Code::E_FAIL;
  return project->GridFromID_(id);
}

// The id goes to each observer unchanged, so -1 releases all references at once.
Status FullObservers::RefreshReferenceGrid_(std::int32_t id) {
  for (const auto& observer : NewEnum_()) observer->DropReferenceGrid(id);
  return Status();
}

Result<std::int32_t> FullObservers::RetrieveHighValue2_(std::int32_t code,
                                                       std::int32_t indexConfiguration,
                                                       std::int32_t indexDirection,
                                                       std::int32_t indexExt,
                                                       std::int32_t startIndex,
                                                       std::int32_t endIndex) const {
  // The range excludes endIndex. An empty one answers -1 before the limits are checked, so a
  // search over an empty collection is no error.
  if (startIndex >= endIndex) return -1;
  if (startIndex < 0 || endIndex > Count()) return Error(Code::IndexOutOfLimit);
  std::int32_t best = -1;
  float bestValue = 0;
  for (std::int32_t i = startIndex; i < endIndex; ++i) {
    // A failing Value ends the search, for instance when an observer has fewer directions than
    // indexDirection asks for.
    HV_ASSIGN(const float v, items_[static_cast<std::size_t>(i)]->Value(code, indexConfiguration,
                                                                         indexDirection, indexExt));
    // The first value is taken whatever its sign, and the strict comparison keeps the earliest of
    // equals: 3, 7, 7 from index 0 gives 1.
    if (best < 0 || v > bestValue) {
      best = i;
      bestValue = v;
    }
  }
  return best;
}

Result<std::int32_t> FullObservers::RetrieveHighValue_(std::int32_t code,
                                                      std::int32_t indexConfiguration,
                                                      std::int32_t indexDirection,
                                                      std::int32_t indexExt) const {
  return RetrieveHighValue2_(code, indexConfiguration, indexDirection, indexExt, 0, Count());
}

Status FullObservers::RetrieveBestIndex(std::int32_t calculationCode, std::int32_t summaryCode,
                                        std::int32_t indexConfiguration, std::int32_t indexExt,
                                        std::int32_t& indexObserver,
                                        std::int32_t& indexDirection) const {
  if (summaryCode != hvMin && summaryCode != hvMax) return Code::E_INVALIDARG;
  // Both stay -1 with a success status if no observer has the calculation selected or none of
  // those has a direction.
  indexObserver = -1;
  indexDirection = -1;
  float best = 0;
  for (std::int32_t o = 0; o < Count(); ++o) {
    const FullObserver& observer = *items_[static_cast<std::size_t>(o)];
    // Skipped because Value would answer DataNotComputed for a deselected TI or GR and end the
    // whole search.
    if (!observer.Calculation(calculationCode)) continue;
    for (std::int32_t d = 0; d < observer.Count(); ++d) {
      HV_ASSIGN(const float v, observer.Value(calculationCode, indexConfiguration, d, indexExt));
      const bool better = summaryCode == hvMin ? v < best : v > best;
      // Until a first value is found, best means nothing, so indexObserver decides. For hvMin,
      // values 5 and 2 in observer 0 and 2 in observer 1 give observer 0, direction 1, since an
      // equal value does not replace the earlier one.
      if (indexObserver < 0 || better) {
        indexObserver = o;
        indexDirection = d;
        best = v;
      }
    }
  }
  return Status();
}

}  // namespace hv
