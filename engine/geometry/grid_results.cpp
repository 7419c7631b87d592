// Grid results: calculation codes, result slots, the calculation's writes,
// read-back, summaries, iso levels and the maintenance factor.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/road_surface.h"

namespace hv {
namespace {

// Keeps a grid's calculation results and handles what reads or changes them. A bit set of
// calculation codes decides which quantities are on and which child objects exist. The values lie
// in one flat array, ordered by configuration, then point, then field, with one extra value per
// configuration beside it. Resizing goes through Reshape, and removing a slot also drops and
// renumbers the iso level sets, so slots must be sized before the calculation writes. Writers find
// a field through WritableField, readers check the state first and use FieldOf, and summaries work
// on the arrays the readers return.
bool HasExtension(std::int32_t code) {
  return code == hvRadialIlluminance || code == hvHemiCylindric;
}

}  // namespace

// --- Calculation codes ------------------------------------------------------------------

Result<bool> Grid::Calculation(std::int32_t code) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // Every bit of a combined code must be on: with only bit 4 set, asking for 6 gives false,
  // because 4 & 6 is 4 and not 6.
  return (calculation_ & code) == code;
}

void Grid::ReleaseObserverAndRoadSurface() {
  // The parent link is cleared before the reference is dropped, so an observer still held
  // elsewhere would not point back to this grid.
  if (observer_) observer_->Parent_(nullptr);
  observer_.reset();
  if (roadSurface_) roadSurface_->Parent_(nullptr);
  roadSurface_.reset();
}

void Grid::ReleaseDirections() {
  // Same order as for the observer: unlink first, then let go. The value slots follow the list, so
  // they are cut to zero afterwards.
  if (directions_) directions_->Parent_(nullptr);
  directions_.reset();
  // No directions, no semi-cylindrical values: a later list starts in step.
  // Only memory can refuse this, and then the old values stay where no
  // direction names them and the calculation resets them before use.
  ResizeDirections(0).ignore();
}

// Creates only the children that the code needs and that do not exist yet, so switching on a
// second quantity leaves an existing observer, road surface or direction list as it was.
Status Grid::AddChildrenFor(std::int32_t code) {
  try {
    if (code & hvLuminance) {
      if (!observer_) {
        observer_ = hv::Observer::Create();
        observer_->Parent_(this);
        // The starting position is given in the grid's local system and applies only to an
        // observer created here.
        HV_TRY(observer_->SetPosition(hvLocalSystem, -60.0f, 0.0f, 1.5f));
      }
      if (!roadSurface_) {
        roadSurface_ = hv::RoadSurface::Create();
        roadSurface_->Parent_(this);
      }
    }
    if ((code & hvHemiCylindric) && !directions_) {
      directions_ = hv::Directions::Create();
      directions_->Parent_(this);
      HV_TRY(directions_->SetDefault());
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory is turned into a status here, so the exception does not pass through
    // the callers, which work with Status.
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

// Switches codes on or off. Both ways return early when there is nothing to do, so flags are
// raised and level sets dropped only for a real request. Switching off also releases the child
// objects of that quantity; switching on creates them.
Status Grid::Calculation(std::int32_t code, bool value) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!value) {
    // Switching off needs all bits of the code to be on. If a combined code is only partly on, the
    // call succeeds and leaves every bit as it is.
    if ((calculation_ & code) != code) return Status();
    calculation_ &= ~code;
    // Each bit takes its companions with it, also inside a combined code.
    if (code & hvLuminance) {
      calculation_ &= ~hvLuminanceWithoutMF;
      ReleaseObserverAndRoadSurface();
    }
    if (code & hvHemiCylindric) ReleaseDirections();
    // The status is kept and returned at the end, so the level sets are dropped even if raising
    // the flags fails.
    Status changed = Changed(true);
    // Dropping level sets always succeeds; only the flags could fail, and
    // they were raised just above.
    if (code == 0 || (code & (code - 1)) == 0) {
      // code & (code - 1) clears the lowest set bit, so zero means a single code: 4 & 3 is 0,
      // while 6 & 5 is 4 and marks a combination.
      RefreshLevels_(code, -1, -1).ignore();
    } else {
      // RefreshLevels_ compares codes for equality, so a combined code has to be taken apart: 6 is
      // passed on as 2 and then as 4.
      for (std::int32_t bit = 1; bit <= hvILE; bit <<= 1)
        if (code & bit) RefreshLevels_(bit, -1, -1).ignore();
    }
    return changed;
  }
  if ((calculation_ & code) == code) return Status();
  // ILE stands alone, on rectangular grids only.
  if (code & hvILE) {
    // ILE is refused when combined with another code, when anything else is already on, or on a
    // grid that is not rectangular. WritableField and FieldOf rely on this, since ILE uses the
    // same field as plain illuminance.
    if (code != hvILE || calculation_ != 0 || type_ != hvRectangularGrid)
      return Error(Code::NotApplicable);
  } else if (calculation_ == hvILE) {
    return Error(Code::NotApplicable);
  }
  calculation_ |= code;
  // Luminance brings the variant without maintenance factor along; the switch-off path above
  // clears the two together as well.
  if (code & hvLuminance) calculation_ |= hvLuminanceWithoutMF;
  HV_TRY(AddChildrenFor(code));
  return RaiseBoth();
}

// Switches everything off at once. The children are released if either their bit or the object
// itself is present, so an object without its bit goes too.
Status Grid::ResetCalculation() {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if ((calculation_ & hvLuminance) || observer_ || roadSurface_) ReleaseObserverAndRoadSurface();
  if ((calculation_ & hvHemiCylindric) || directions_) ReleaseDirections();
  calculation_ = 0;
  Status changed = Changed(true);
  RefreshLevels_(-1, -1, -1).ignore();  // the level sets go; its flags were raised above
  return changed;
}

// --- Result slots -------------------------------------------------------------------------

std::size_t Grid::Remap::Old(std::size_t i, std::size_t oldCount) const {
  // Maps a new slot index to the old slot that supplies its values. Insert at 1 gives 0 to 0, 1 to
  // kNew and 2 to 1; Erase at 1 gives 0 to 0, 1 to 2 and 2 to 3. The default keeps indices and
  // marks those past the old end as new.
  switch (kind) {
    case Insert: return i < at ? i : (i == at ? kNew : i - 1);
    case Erase: return i < at ? i : i + 1;
    default: return i < oldCount ? i : kNew;
  }
}

// Builds the resized array next to the old one and copies each surviving value through the four
// maps. Members change only after both allocations have succeeded, so a failure leaves the old
// results, counts and layout intact.
Status Grid::Reshape(std::size_t configurations, Remap configurationMap, std::size_t points,
                     Remap pointMap, std::size_t radials, Remap radialMap, std::size_t directions,
                     Remap directionMap) {
  const std::size_t oldC = Configurations(), oldN = Points(), oldR = radials_,
                    oldD = directionValues_, oldS = Stride();
  // One point's record holds the fixed scalar fields first, then one value per radial, then one
  // per direction.
  const std::size_t stride = kScalars + radials + directions;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max() / sizeof(float);
  // Each product is tested by division before it is formed, since a wrapped size_t would allocate
  // too little and the copy would run past the end. The order matters: stride * points is
  // evaluated only after the test before it has shown that it fits.
  if (radials > kMax || directions > kMax || stride < radials ||
      (points && stride > kMax / points) || (configurations && stride * points > kMax / configurations))
    return Code::E_OUTOFMEMORY;
  // A separate ceiling on the number of values. It can multiply directly because the test above
  // has ruled out wrap-around.
  if (configurations * points * stride > resultValuesLimit) return Code::E_OUTOFMEMORY;
  std::vector<float> data, below;
  try {
    // Everything starts at zero, so slots that have no old counterpart need no further work in the
    // copy loops.
    data.assign(configurations * points * stride, 0.0f);
    below.assign(configurations, 0.0f);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return Code::E_OUTOFMEMORY;
  }
  for (std::size_t c = 0; c < configurations; ++c) {
    const std::size_t oc = configurationMap.Old(c, oldC);
    if (oc == Remap::kNew || oc >= oldC) continue;
    // The value per configuration is copied outside the point loop, so it survives even when the
    // grid has no points.
    below[c] = below_[oc];
    for (std::size_t i = 0; i < points; ++i) {
      const std::size_t oi = pointMap.Old(i, oldN);
      if (oi == Remap::kNew || oi >= oldN) continue;
      // Source and target use their own point count and stride. With 10 points, configuration 2
      // and point 3 form record 23, which is then multiplied by the stride.
      const float* src = data_.data() + (oc * oldN + oi) * oldS;
      float* dst = data.data() + (c * points + i) * stride;
      std::copy(src, src + kScalars, dst);
      for (std::size_t k = 0; k < radials; ++k) {
        const std::size_t ok = radialMap.Old(k, oldR);
        if (ok != Remap::kNew && ok < oldR) dst[kScalars + k] = src[kScalars + ok];
      }
      for (std::size_t d = 0; d < directions; ++d) {
        const std::size_t od = directionMap.Old(d, oldD);
        // Directions lie behind the radials, so their offset moves when the radial count changes.
        // Going from 2 to 3 radials moves direction 0 from kScalars + 2 to kScalars + 3.
        if (od != Remap::kNew && od < oldD) dst[kScalars + radials + d] = src[kScalars + oldR + od];
      }
    }
  }
  // From here on nothing can fail. Data and counts change together, because every record offset is
  // computed from these counts.
  data_.swap(data);
  below_.swap(below);
  radials_ = radials;
  directionValues_ = directions;
  return Status();
}

// An equal count returns at once and avoids a full copy. Otherwise the default maps keep the
// leading configurations, cut off the rest or append zeroed ones.
Status Grid::ResizeConfigurations(std::size_t count) {
  if (count == Configurations()) return Status();
  return Reshape(count, {}, Points(), {}, radials_, {}, directionValues_, {});
}

Status Grid::ResizeRadials(std::size_t count) {
  if (count == radials_) return Status();
  return Reshape(Configurations(), {}, Points(), {}, count, {}, directionValues_, {});
}

Status Grid::ResizeDirections(std::size_t count) {
  if (count == directionValues_) return Status();
  return Reshape(Configurations(), {}, Points(), {}, radials_, {}, count, {});
}

Result<std::int32_t> Grid::CountConfigurations_() const {
  Grids* grids = dynamic_cast<Grids*>(ParentObject());
  // A grid whose parent is not a Grids collection counts no configurations, so the read checks
  // then refuse every configuration index.
  if (!grids) return 0;
  return grids->CountConfigurations_();
}

Result<std::int32_t> Grid::CountCameras_() const {
  Grids* grids = dynamic_cast<Grids*>(ParentObject());
  if (!grids) return 0;
  return grids->CountCameras_();
}

std::int32_t Grid::CountDirections_() const { return directions_ ? directions_->Count() : 0; }

// Appends one zeroed configuration and then brings the radial and direction slots in line with the
// current cameras and directions. The last two steps cost nothing when the counts already match.
Status Grid::AddResult_() {
  HV_TRY(ResizeConfigurations(Configurations() + 1));
  HV_ASSIGN(const std::int32_t cameras, CountCameras_());
  HV_TRY(AddRadials_(cameras));
  return AddDirections_(CountDirections_());
}

// The count is the new total, not an increment: with 3 configurations present, passing 5 leaves 5,
// and passing 2 drops the last one.
Status Grid::AddResults_(std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  HV_TRY(ResizeConfigurations(static_cast<std::size_t>(count)));
  HV_ASSIGN(const std::int32_t cameras, CountCameras_());
  HV_TRY(AddRadials_(cameras));
  return AddDirections_(CountDirections_());
}

Status Grid::RemoveResult_(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Configurations())
    return Error(Code::IndexOutOfLimit);
  // The slot goes first. If reshaping fails, the level sets have not been touched and still match
  // the results.
  HV_TRY(Reshape(Configurations() - 1, {Remap::Erase, static_cast<std::size_t>(index)}, Points(),
                 {}, radials_, {}, directionValues_, {}));
  RefreshLevels_(-1, index, -1).ignore();  // dropping level sets never fails
  // Shifting must follow dropping. When configuration 2 is removed, its sets go and those of 3
  // become 2; the other way round, the moved sets would be dropped as well.
  ShiftLevels(-1, index, -1);
  return Status();
}

Status Grid::RemoveResults_() {
  HV_TRY(ResizeConfigurations(0));
  return RefreshLevels_(-1, -1, -1);
}

Status Grid::ResetResult_(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Configurations())
    return Error(Code::IndexOutOfLimit);
  const std::size_t c = static_cast<std::size_t>(index);
  const std::size_t block = Points() * Stride();
  // Records of one configuration are contiguous, so a single fill clears all its points and
  // fields. The slot itself and its level sets remain.
  std::fill(data_.begin() + static_cast<std::ptrdiff_t>(c * block),
            data_.begin() + static_cast<std::ptrdiff_t>((c + 1) * block), 0.0f);
  below_[c] = 0;
  return Status();
}

Status Grid::AddRadial_() { return ResizeRadials(radials_ + 1); }

// Sets the total number of radial slots, so repeating the call with the same count changes
// nothing.
Status Grid::AddRadials_(std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  return ResizeRadials(static_cast<std::size_t>(count));
}

Status Grid::RemoveRadial_(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= radials_) return Error(Code::IndexOutOfLimit);
  HV_TRY(Reshape(Configurations(), {}, Points(), {}, radials_ - 1,
                 {Remap::Erase, static_cast<std::size_t>(index)}, directionValues_, {}));
  // Only radial level sets with this index are dropped, in every configuration, before the higher
  // ones move down by one.
  RefreshLevels_(hvRadialIlluminance, -1, index).ignore();  // never fails
  ShiftLevels(hvRadialIlluminance, -1, index);
  return Status();
}

Status Grid::RemoveRadials_() {
  HV_TRY(ResizeRadials(0));
  return RefreshLevels_(hvRadialIlluminance, -1, -1);
}

Status Grid::AddDirection_() { return ResizeDirections(directionValues_ + 1); }

// Like AddRadials_, this sets the total and does not add to it; a smaller count cuts off the last
// slots.
Status Grid::AddDirections_(std::int32_t count) {
  if (count < 0) return Code::E_INVALIDARG;
  return ResizeDirections(static_cast<std::size_t>(count));
}

Status Grid::RemoveDirection_(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= directionValues_)
    return Error(Code::IndexOutOfLimit);
  HV_TRY(Reshape(Configurations(), {}, Points(), {}, radials_, {}, directionValues_ - 1,
                 {Remap::Erase, static_cast<std::size_t>(index)}));
  // As with radials, drop the sets of the removed direction first, then renumber those above it.
  RefreshLevels_(hvHemiCylindric, -1, index).ignore();  // never fails
  ShiftLevels(hvHemiCylindric, -1, index);
  return Status();
}

Status Grid::RemoveDirections_() {
  HV_TRY(ResizeDirections(0));
  return RefreshLevels_(hvHemiCylindric, -1, -1);
}

// --- The calculation's writes ----------------------------------------------------------------

Result<float*> Grid::WritableField(std::int32_t code, std::int32_t indexConfiguration,
                                    std::int32_t indexX, std::int32_t indexY,
                                    std::int32_t indexExt) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // An extension index on a quantity that has none is refused instead of being ignored.
  if (indexExt >= 0 && !HasExtension(code)) return Error(Code::IndexOutOfLimit);
  HV_ASSIGN(const std::size_t i, PointIndex(indexX, indexY));
  if (indexConfiguration < 0 || static_cast<std::size_t>(indexConfiguration) >= Configurations())
    return Error(Code::IndexOutOfLimit);
  float* record = Record(static_cast<std::size_t>(indexConfiguration), i);
  switch (code) {
    case hvIlluminance:
    case hvILE: return record + kIlluminance;
    case hvLuminance: return record + kLuminance;
    case hvLuminanceWithoutMF: return record + kLuminanceWithoutMF;
    case hvIntensity: return record + kIntensity;
    case hvHemiSpheric: return record + kHemiSpheric;
    case hvRadialIlluminance:
      if (indexExt < 0 || static_cast<std::size_t>(indexExt) >= radials_)
        return Error(Code::IndexOutOfLimit);
      return record + kScalars + indexExt;
    case hvHemiCylindric:
      if (indexExt < 0 || static_cast<std::size_t>(indexExt) >= directionValues_)
        return Error(Code::IndexOutOfLimit);
      return record + kScalars + radials_ + static_cast<std::size_t>(indexExt);
    // A code that is not one single known quantity, such as a combination, gives null without an
    // error. The callers test for this and then write nothing.
    default: return static_cast<float*>(nullptr);
  }
}

Status Grid::IncreaseResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                             std::int32_t indexX, std::int32_t indexY, std::int32_t indexExt) {
  HV_ASSIGN(float* const field, WritableField(code, indexConfiguration, indexX, indexY, indexExt));
  // The addition runs in double and is rounded once when stored back as float.
  if (field) *field = static_cast<float>(static_cast<double>(*field) + static_cast<double>(value));
  return Status();
}

Status Grid::StoreResult_(float value, std::int32_t code, std::int32_t indexConfiguration,
                          std::int32_t indexX, std::int32_t indexY, std::int32_t indexExt) {
  HV_ASSIGN(float* const field, WritableField(code, indexConfiguration, indexX, indexY, indexExt));
  if (field) *field = value;
  return Status();
}

Status Grid::IncreaseBelow_(float value, std::int32_t indexConfiguration) {
  HV_ASSIGN(float* const below, WritableBelow(indexConfiguration));
  *below = static_cast<float>(static_cast<double>(*below) + static_cast<double>(value));
  return Status();
}

Status Grid::StoreBelow_(float value, std::int32_t indexConfiguration) {
  HV_ASSIGN(float* const below, WritableBelow(indexConfiguration));
  *below = value;
  return Status();
}

Result<float*> Grid::WritableBelow(std::int32_t indexConfiguration) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // Writing this value needs ILE to be switched on; ValueBelow reads it without that condition.
  if (!(calculation_ & hvILE) || indexConfiguration < 0 ||
      static_cast<std::size_t>(indexConfiguration) >= below_.size())
    return Error(Code::IndexOutOfLimit);
  return &below_[static_cast<std::size_t>(indexConfiguration)];
}

// --- Read-back --------------------------------------------------------------------------------

const float* Grid::FieldOf(const float* record, std::int32_t code, std::int32_t indexExt) const {
  // The read twin of WritableField: both must map codes to the same offsets, or values would be
  // read from another quantity's field. Here a bad extension index gives null and the caller
  // decides what that means.
  switch (code) {
    case hvIlluminance:
    case hvILE: return record + kIlluminance;
    case hvLuminance: return record + kLuminance;
    case hvLuminanceWithoutMF: return record + kLuminanceWithoutMF;
    case hvIntensity: return record + kIntensity;
    case hvHemiSpheric: return record + kHemiSpheric;
    case hvRadialIlluminance:
      return (indexExt >= 0 && static_cast<std::size_t>(indexExt) < radials_)
                 ? record + kScalars + indexExt : nullptr;
    case hvHemiCylindric:
      return (indexExt >= 0 && static_cast<std::size_t>(indexExt) < directionValues_)
                 ? record + kScalars + radials_ + static_cast<std::size_t>(indexExt) : nullptr;
    default: return nullptr;
  }
}

// The order decides which error a caller sees: an undefined grid first, then a disabled one, then
// a quantity that is not switched on. The last test looks at the code bits only, not at whether
// values have been written.
Status Grid::ReadChecks(std::int32_t code) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!enabled_) return Error(Code::ObjectDisabled);
  if ((calculation_ & code) != code) return Error(Code::DataNotComputed);
  return Status();
}

Status Grid::ExtChecks(std::int32_t code, std::int32_t indexConfiguration,
                       std::int32_t indexExt) const {
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  // The index has to fit both the parent's count and the slots held here. The two can differ until
  // the slots are resized, and reading by the parent's count alone could run past the array.
  if (indexConfiguration < 0 || indexConfiguration >= configurations ||
      static_cast<std::size_t>(indexConfiguration) >= Configurations())
    return Error(Code::IndexOutOfLimit);
  if (code == hvRadialIlluminance) {
    HV_ASSIGN(const std::int32_t cameras, CountCameras_());
    // The same double limit holds for radials, against the cameras and the slots; directions are
    // checked likewise below.
    if (indexExt < 0 || indexExt >= cameras || static_cast<std::size_t>(indexExt) >= radials_)
      return Error(Code::IndexOutOfLimit);
  } else if (code == hvHemiCylindric) {
    if (indexExt < 0 || indexExt >= CountDirections_() ||
        static_cast<std::size_t>(indexExt) >= directionValues_)
      return Error(Code::IndexOutOfLimit);
  } else if (indexExt >= 0) {
    return Error(Code::IndexOutOfLimit);
  }
  return Status();
}

Result<float> Grid::Value(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexX,
                          std::int32_t indexY, std::int32_t indexExt) const {
  HV_TRY(ReadChecks(code));
  if (indexExt >= 0 && !HasExtension(code)) return Error(Code::IndexOutOfLimit);
  HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
  if (indexConfiguration < 0 || indexConfiguration >= configurations ||
      static_cast<std::size_t>(indexConfiguration) >= Configurations())
    return Error(Code::IndexOutOfLimit);
  HV_ASSIGN(const std::size_t i, PointIndex(indexX, indexY));
  const float* record = Record(static_cast<std::size_t>(indexConfiguration), i);
  // For quantities with an extension a missing field means a bad index and is an error. For the
  // others it means an unknown or combined code, which reads as 0.
  if (HasExtension(code)) {
    const float* field = FieldOf(record, code, indexExt);
    if (!field) return Error(Code::IndexOutOfLimit);
    return *field;
  }
  const float* field = FieldOf(record, code, indexExt);
  return field ? *field : 0.0f;
}

// Returns a 4 by n array with x, y, z and the value for each point, in storage order. Summary and
// Summarise rely on these rows and this order.
Result<FloatArray> Grid::Values(hvReferenceSystem reference, std::int32_t code,
                                std::int32_t indexConfiguration, std::int32_t indexExt) const {
  HV_TRY(ReadChecks(code));
  HV_TRY(ExtChecks(code, indexConfiguration, indexExt));
  const std::size_t n = Points();
  // The array is indexed with 32-bit integers, so a larger point count is refused before the cast
  // could change it.
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return Code::E_OUTOFMEMORY;
  FloatArray out;
  try {
    out = FloatArray::TwoDimensions(4, static_cast<std::int32_t>(n));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t k = static_cast<std::int32_t>(i);
    if (reference == hvLocalSystem) {
      // Local coordinates are worked out point by point, with the flat point number and -1 in
      // place of the second index. For any other reference system the stored coordinates are used
      // directly.
      HV_TRY(GetPosition(reference, k, -1, out.at(0, k), out.at(1, k), out.at(2, k)));
    } else {
      out.at(0, k) = points_[i].x;
      out.at(1, k) = points_[i].y;
      out.at(2, k) = points_[i].z;
    }
    const float* field = FieldOf(Record(static_cast<std::size_t>(indexConfiguration), i), code, indexExt);
    out.at(3, k) = field ? *field : 0.0f;
  }
  return out;
}

// Reads a single line of the grid. Longitudinal mode fixes Y at indexLT and runs along X, any
// other mode does the reverse. On a 5 by 3 grid, longitudinal with indexLT 2 gives five points,
// with ix 0 to 4 and iy 2.
Result<FloatArray> Grid::Values2(hvReferenceSystem reference, std::int32_t code, std::int32_t mode,
                                 std::int32_t indexLT, std::int32_t indexConfiguration,
                                 std::int32_t indexExt) const {
  HV_TRY(ReadChecks(code));
  const bool row = mode == hvLongitudinal;
  const std::int32_t lines = row ? countY_ : countX_;
  const std::int32_t length = row ? countX_ : countY_;
  if (indexLT < 0 || indexLT >= lines) return Error(Code::IndexOutOfLimit);
  HV_TRY(ExtChecks(code, indexConfiguration, indexExt));
  FloatArray out;
  try {
    out = FloatArray::TwoDimensions(4, length);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (std::int32_t k = 0; k < length; ++k) {
    const std::int32_t ix = row ? k : indexLT;
    const std::int32_t iy = row ? indexLT : k;
    HV_TRY(GetPosition(reference, ix, iy, out.at(0, k), out.at(1, k), out.at(2, k)));
    HV_ASSIGN(const std::size_t i, PointIndex(ix, iy));
    const float* field = FieldOf(Record(static_cast<std::size_t>(indexConfiguration), i), code, indexExt);
    out.at(3, k) = field ? *field : 0.0f;
  }
  return out;
}

Result<float> Grid::ValueBelow(std::int32_t index) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (index < 0 || static_cast<std::size_t>(index) >= below_.size())
    return Error(Code::IndexOutOfLimit);
  return below_[static_cast<std::size_t>(index)];
}

// --- Summaries --------------------------------------------------------------------------------

Result<float> Grid::Summarise(const FloatArray& values, std::int32_t summaryCode,
                              bool* anyMasked) const {
  const std::int32_t n = values.counts[1];
  // The question of each point goes to the project's masks; find them once.
  const Grids* grids = masksOn_ ? dynamic_cast<const Grids*>(ParentObject()) : nullptr;
  // Without masks switched on, a Grids parent or a project, this stays null and every point takes
  // part.
  const ProjectServices* project = grids ? grids->Project_() : nullptr;
  bool found = false;
  float minimum = 0, maximum = 0;
  double sum = 0;
  std::int32_t taking = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    bool takes = true;
    if (project) {
      auto answer = project->PointNotInMasks_(values.at(0, i), values.at(1, i), values.at(2, i));
      takes = !answer.ok() || *answer;  // a failing question counts as outside every mask
    }
    if (!takes) {
      if (anyMasked) *anyMasked = true;
      continue;
    }
    const float v = values.at(3, i);
    // The first accepted point sets both limits, so the initial zeros cannot distort them. They
    // are returned only when every point is masked or there are none.
    if (!found) {
      minimum = maximum = v;
      found = true;
    } else {
      if (v <= minimum) minimum = v;
      if (v >= maximum) maximum = v;
    }
    sum += v;
    ++taking;
  }
  const float average = taking ? static_cast<float>(sum / taking) : 0.0f;
  auto ratio = [](float a, float b) {
    // Ratios are percentages: a minimum of 5 and an average of 20 give 25. A divisor within the
    // tolerance of zero yields 0 and avoids the division.
    return std::fabs(b) > kChangeTolerance ? static_cast<float>(static_cast<double>(a) / b * 100.0)
                                           : 0.0f;
  };
  switch (summaryCode) {
    case hvMin: return minimum;
    case hvMax: return maximum;
    case hvAAve: return average;
    case hvMinOnMax: return ratio(minimum, maximum);
    case hvMinOnAAve: return ratio(minimum, average);
    case hvWAve:
    case hvMinOnWAve: return minimum;  // the caller finishes these
    default: return 0.0f;
  }
}

Result<float> Grid::Summary(std::int32_t calculationCode, std::int32_t summaryCode,
                            std::int32_t indexConfiguration, std::int32_t indexExt) const {
  HV_ASSIGN(const FloatArray values,
            Values(hvGlobalSystem, calculationCode, indexConfiguration, indexExt));
  if (values.counts[1] == 0) return 0.0f;
  if (summaryCode != hvWAve && summaryCode != hvMinOnWAve)
    return Summarise(values, summaryCode, nullptr);

  // The weights need points arranged in rows and columns, so the weighted summaries are limited to
  // linear and rectangular grids.
  if (type_ != hvLinearGrid && type_ != hvRectangularGrid) return Error(Code::NotApplicable);
  bool anyMasked = false;
  // For the weighted codes Summarise returns the minimum, which the ratio at the end needs, and
  // reports whether a mask removed a point. One masked point is enough to refuse, because the
  // weights assume a complete grid.
  HV_ASSIGN(const float minimum, Summarise(values, summaryCode, &anyMasked));
  if (anyMasked) return Error(Code::NotApplicable);

  // Trapezoidal weights: along an axis of three points or more, 1 at both ends
  // and 2 inside; a point weighs the product of its two axis weights.
  const std::int32_t cx = countX_, cy = countY_;
  // Makes sure the loop below stays within the array; the product is formed in 64 bits so that it
  // cannot overflow.
  if (static_cast<std::int64_t>(cx) * cy > values.counts[1]) return Error(Code::IndexOutOfLimit);
  auto weight = [](std::int32_t n, std::int32_t k) { return (n >= 3 && k > 0 && k < n - 1) ? 2 : 1; };
  double sum = 0, weights = 0;
  for (std::int32_t row = 0; row < cy; ++row) {
    for (std::int32_t col = 0; col < cx; ++col) {
      // On a 3 by 3 grid the corners weigh 1, the edge midpoints 2 and the centre 4, 16 in total.
      // An axis of one or two points gives each of them 1.
      const double w = weight(cx, col) * weight(cy, row);
      // X runs fastest in the point order, so column 1 of row 2 with cx 5 is point 11.
      sum += w * values.at(3, col + row * cx);
      weights += w;
    }
  }
  const float average = weights > 0 ? static_cast<float>(sum / weights) : 0.0f;
  if (summaryCode == hvWAve) return average;
  return std::fabs(average) > kChangeTolerance
             ? static_cast<float>(static_cast<double>(minimum) / average * 100.0)
             : 0.0f;
}

Result<float> Grid::Summary2(std::int32_t calculationCode, std::int32_t summaryCode,
                             std::int32_t mode, std::int32_t indexLT,
                             std::int32_t indexConfiguration, std::int32_t indexExt) const {
  // A single line has no weighted average here, so both weighted codes are refused before any
  // values are read.
  if (summaryCode == hvWAve || summaryCode == hvMinOnWAve) return Error(Code::NotApplicable);
  HV_ASSIGN(const FloatArray values, Values2(hvGlobalSystem, calculationCode, mode, indexLT,
                                             indexConfiguration, indexExt));
  if (values.counts[1] == 0) return 0.0f;
  return Summarise(values, summaryCode, nullptr);
}

// --- Maintenance factor ------------------------------------------------------------------------

Result<float> Grid::MF() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return mf_;
}

Status Grid::MF(float value) {
  HV_TRY(RequireFinite(value));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // The factor must lie between 0 and 1, both included; a value outside leaves the old one in
  // place.
  if (!(value >= 0.0f && value <= 1.0f)) return Code::E_INVALIDARG;
  // A value that does not count as a change returns without raising flags and keeps the old
  // factor.
  if (!RealChanged(mf_, value)) return Status();
  mf_ = value;
  return RaiseBoth();
}

// --- Iso levels -----------------------------------------------------------------------------------

Result<Variant> Grid::Levels(std::int32_t code, std::int32_t indexConfiguration,
                             std::int32_t indexExt) const {
  HV_TRY(ReadChecks(code));
  HV_TRY(ExtChecks(code, indexConfiguration, indexExt));
  for (const LevelSet& set : levels_) {
    if (set.Code == code && set.IndexConfiguration == indexConfiguration &&
        set.IndexExt == indexExt) {
      try {
        return Variant(FloatArray::OneDimension(set.Levels));
      } catch (const std::bad_alloc&) {
        return Code::E_OUTOFMEMORY;
      }
    }
  }
  // No stored set is not an error: the caller gets an empty Variant, the same form that removes a
  // set when passed to the setter.
  return Variant();
}

// Keeps at most one set for each combination of code, configuration and extension index. An empty
// value removes the set, and a one-dimensional float array creates or replaces it.
Status Grid::Levels(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexExt,
                    const Variant& value) {
  HV_TRY(ReadChecks(code));
  HV_TRY(ExtChecks(code, indexConfiguration, indexExt));
  auto found = std::find_if(levels_.begin(), levels_.end(), [&](const LevelSet& set) {
    return set.Code == code && set.IndexConfiguration == indexConfiguration &&
           set.IndexExt == indexExt;
  });
  if (value.IsEmpty()) {
    // Removing a set that does not exist succeeds without marking the grid as changed.
    if (found == levels_.end()) return Status();
    levels_.erase(found);
    return Changed(true);
  }
  if (!value.Holds<FloatArray>()) return Code::DISP_E_TYPEMISMATCH;
  const FloatArray& array = value.Get<FloatArray>();
  if (array.counts.size() != 1) return Code::E_INVALIDARG;
  try {
    // The levels are copied and sorted, so the caller's array keeps its order and the getter
    // returns ascending levels. Copying before levels_ is touched keeps the old set if memory runs
    // out.
    std::vector<float> levels = array.values;
    std::sort(levels.begin(), levels.end());
    if (found == levels_.end()) {
      levels_.push_back({code, indexConfiguration, indexExt, std::move(levels)});
    } else {
      found->Levels = std::move(levels);
    }
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Changed(true);
}

Status Grid::ClearLevels() {
  levels_.clear();
  return Changed(true);
}

Status Grid::RefreshLevels_(std::int32_t code, std::int32_t indexConfiguration,
                            std::int32_t indexExt) {
  // -1 stands for "any". Only this full clear goes through ClearLevels and raises the change flag;
  // the partial drops below just remove sets and return success.
  if (code == -1 && indexConfiguration == -1 && indexExt == -1) return ClearLevels();
  std::function<bool(const LevelSet&)> drop;
  if (code == -1 && indexConfiguration >= 0 && indexExt == -1) {
    drop = [&](const LevelSet& s) { return s.IndexConfiguration == indexConfiguration; };
  } else if (code != -1 && indexExt == -1) {
    // With a code and no extension index, the sets of that code go for every configuration;
    // indexConfiguration plays no part.
    drop = [&](const LevelSet& s) { return s.Code == code; };
  } else if (code == hvRadialIlluminance || (code == hvHemiCylindric && indexExt >= 0)) {
    drop = [&](const LevelSet& s) { return s.Code == code && s.IndexExt == indexExt; };
  } else {
    // Combinations not covered above, such as an extension index without a code, leave the sets
    // alone.
    return Status();
  }
  levels_.erase(std::remove_if(levels_.begin(), levels_.end(), drop), levels_.end());
  return Status();
}

void Grid::ShiftLevels(std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexExt) {
  // Level sets stay on their own result when a lower slot goes away.
  for (LevelSet& set : levels_) {
    // Code -1 means a configuration was removed, any other code means one of its extension slots
    // was. Removing radial 1 turns index 2 into 1 and leaves 0; sets on 1 itself must already have
    // been dropped.
    if (code == -1) {
      if (set.IndexConfiguration > indexConfiguration) --set.IndexConfiguration;
    } else if (set.Code == code && set.IndexExt > indexExt) {
      --set.IndexExt;
    }
  }
}

}  // namespace hv
