// Grid geometry: properties, point generation, single points, free positions,
// moves and turns, projection, limits and validation.
#include "engine/geometry/grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "engine/core/angle_limit.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/road_surface.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

// The largest angle step of a polar grid: the float32 0x40C90FE4, just above 2 pi.
constexpr float kPolarAngleLimit = 6.28319f;

// A grid's local system with its sines and cosines taken once, so that
// generating many points costs no trigonometry per point. The arithmetic is
// that of Point3D::LocalToGlobal_, step for step, so the points are the same.
struct LocalFrame {
  // Takes a snapshot of the start point and the three angles, which must be in radians. The frame
  // does not follow later changes, so GeneratePoints_ builds a new one on each run.
  LocalFrame(const Point3D& origin, float orientation, float slope, float banking)
      : o(origin.Position()),
        co(std::cos(orientation)), so(std::sin(orientation)),
        cs(std::cos(slope)), ss(std::sin(slope)),
        cb(std::cos(banking)), sb(std::sin(banking)) {}

  // Turns by banking about x, then slope about y, then orientation about z, and finally shifts by
  // the origin; another order gives other points. With orientation pi/2 and the other angles 0,
  // local (2, 0, 0) lands at origin + (0, 2, 0). A positive slope lowers the local x axis, a
  // positive banking raises the local y axis.
  Vec3f ToGlobal(Vec3f l) const {
    const Vec3f bx = {l.x, l.y * cb - l.z * sb, l.y * sb + l.z * cb};
    const Vec3f sy = {bx.x * cs + bx.z * ss, bx.y, -bx.x * ss + bx.z * cs};
    const Vec3f oz = {sy.x * co - sy.y * so, sy.x * so + sy.y * co, sy.z};
    return Add(o, oz);
  }

  Vec3f o;
  float co, so, cs, ss, cb, sb;
};

// An axis other than 0 or 1 is read as z.
float Axis(Vec3f p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

}  // namespace

// --- Construction ---------------------------------------------------------------------

std::shared_ptr<Grid> Grid::Create() {
  // Init has to follow the construction directly: the methods use startPoint_ and facet_ without a
  // null check.
  auto grid = MakeObject<Grid>();
  grid->Init();
  return grid;
}

// Creates the children that exist for the grid's whole life. The observer, road surface and
// directions are optional and stay null here, which is why the code tests them before use.
void Grid::Init() {
  startPoint_ = Point3D::Create();
  facet_ = hv::Orientation::Create();
  pointBelow_ = Point3D::Create();
  startPoint_->Parent_(this);
  startPoint_->SynchronizedInMove_(true);
  facet_->Parent_(this);
  pointBelow_->Parent_(this);
}

Grid::~Grid() {
  levels_.clear();
  data_.clear();
  below_.clear();
  points_.clear();
  // Clients may still hold the children: they must not point back at us.
  if (startPoint_) startPoint_->Parent_(nullptr);
  if (facet_) facet_->Parent_(nullptr);
  if (pointBelow_) pointBelow_->Parent_(nullptr);
  if (observer_) observer_->Parent_(nullptr);
  if (roadSurface_) roadSurface_->Parent_(nullptr);
  if (directions_) directions_->Parent_(nullptr);
}

// Null when the grid has no parent or its parent is not a Grids collection.
std::shared_ptr<Grids> Grid::Parent() const {
  return std::dynamic_pointer_cast<Grids>(Object::Parent());
}

// The grid's own flag takes either value, but only TRUE travels upwards, and not from a virtual
// grid. Clearing a grid therefore leaves its parent's flag as it is.
Status Grid::Changed(bool value) {
  SetChangedFlag(value);
  if (!value || virtual_) return Status();
  return PassChangedUp();
}

// pointBelow_ has this grid as its parent but is not visited, so a walk over the children passes
// it by.
void Grid::ForEachChild(const std::function<void(Object&)>& visit) {
  visit(*startPoint_);
  visit(*facet_);
  if (directions_) visit(*directions_);
  if (observer_) visit(*observer_);
  if (roadSurface_) visit(*roadSurface_);
}

// Both calls are made before either status is looked at, so a failure while passing on the change
// does not suppress the recalculation. If both fail, the status of Changed is returned.
Status Grid::RaiseBoth() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

// The angle members hold radians whatever the setting says; conversion happens where values enter
// and leave. In degrees, 90 is stored as about 1.5708. A unit other than hvDegrees passes through
// unchanged.
float Grid::AngleIn(float value) const {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kDegreesToRadians : value;
}

float Grid::AngleOut(float value) const {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kRadiansToDegrees : value;
}

// --- Plain properties ---------------------------------------------------------------

Status Grid::Enabled(bool value) {
  if (value == enabled_) return Status();
  enabled_ = value;
  return RaiseBoth();
}

// A text does not affect the results, so the change is reported without asking for a
// recalculation. Color and ScaleOfLabel do the same.
Status Grid::Description(Text value) {
  if (value == description_) return Status();
  description_ = std::move(value);
  return Changed(true);
}

// A new type discards points, results, counts and spacings, while the start point, angles and
// offset stay. Linear and free grids get one row at once, because their number of points is
// countX_ * countY_ as well. Setting the current type again keeps everything.
Status Grid::Type(hvGridType value) {
  if (value == type_) return Status();
  type_ = value;
  points_.clear();
  data_.clear();
  countX_ = 0;
  countY_ = (value == hvLinearGrid || value == hvFreeGrid) ? 1 : 0;
  spaceX_ = 0;
  spaceY_ = 0;
  return RaiseBoth();
}

Status Grid::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  return Changed(true);
}

Status Grid::MasksON(bool value) {
  if (value == masksOn_) return Status();
  masksOn_ = value;
  return RaiseBoth();
}

Status Grid::ScaleOfLabel(float value) {
  HV_TRY(RequireFinite(value));
  if (!(value > 0)) return Code::E_INVALIDARG;
  if (!RealChanged(scaleOfLabel_, value)) return Status();
  scaleOfLabel_ = value;
  return Changed(true);
}

// --- One point ------------------------------------------------------------------------

Result<std::size_t> Grid::PointIndex(std::int32_t indexX, std::int32_t indexY) const {
  // There are two ways to address a point. With a negative indexY, indexX is the place in the
  // whole list; otherwise it is the column in row indexY, with x running fastest. With countX_ =
  // 4, both (2, 1) and (6, -1) give 6.
  if (indexY < 0) {
    if (indexX >= 0 && static_cast<std::size_t>(indexX) < Points())
      return static_cast<std::size_t>(indexX);
  } else if (indexX >= 0 && indexX < countX_ && indexY < countY_) {
    const std::size_t i = static_cast<std::size_t>(indexX) +
                          static_cast<std::size_t>(indexY) * static_cast<std::size_t>(countX_);
    // The counts alone do not prove that the point exists, so the index is also held against the
    // list itself.
    if (i < Points()) return i;
  }
  return Error(Code::IndexOutOfLimit);
}

Status Grid::GetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                         float& x, float& y, float& z) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // These types have one row: indexY may be 0 or negative, and a higher row is answered as not
  // applicable rather than as a bad index.
  if (indexY >= 1 && (type_ == hvLinearGrid || type_ == hvFreeGrid))
    return Error(Code::NotApplicable);
  HV_ASSIGN(const std::size_t i, PointIndex(indexX, indexY));
  // Points are stored in global coordinates. The conversion works in place, so it must be given
  // this copy and not the stored point.
  Vec3f p = points_[i];
  if (reference == hvLocalSystem)
    startPoint_->GlobalToLocal_(orientation_, slope_, banking_, p.x, p.y, p.z);
  x = p.x;
  y = p.y;
  z = p.z;
  return Status();
}

// Gives a 3 x n array in list order, with the coordinates of a point side by side: points (1, 2,
// 3) and (4, 5, 6) fill the values as 1, 2, 3, 4, 5, 6.
Result<FloatArray> Grid::Positions(hvReferenceSystem reference) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  const std::size_t n = Points();
  // The array's dimension is an int32, so a longer list is refused before the cast could cut it
  // short.
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return Code::E_OUTOFMEMORY;
  FloatArray out;
  try {
    out = FloatArray::TwoDimensions(3, static_cast<std::int32_t>(n));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  float* at = out.values.data();
  for (Vec3f p : points_) {
    if (reference == hvLocalSystem)
      startPoint_->GlobalToLocal_(orientation_, slope_, banking_, p.x, p.y, p.z);
    *at++ = p.x;
    *at++ = p.y;
    *at++ = p.z;
  }
  return out;
}

Status Grid::SetPosition(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                         float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  // Points of the other types are derived from start point, angles, counts and spacings. A
  // position written there would be lost at the next generation.
  if (type_ != hvFreeGrid) return Error(Code::NotApplicable);
  // Writing takes the index in the whole list, so indexY must be negative here, although
  // GetPosition also accepts row 0.
  if (indexY >= 0) return Error(Code::GridIndexCount);
  if (indexX < 0 || static_cast<std::size_t>(indexX) >= Points())
    return Error(Code::IndexOutOfLimit);
  // Converts before comparing, since the stored point to compare with is global.
  if (reference == hvLocalSystem) startPoint_->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
  Vec3f& p = points_[static_cast<std::size_t>(indexX)];
  if (!RealChanged(p.x, x) && !RealChanged(p.y, y) && !RealChanged(p.z, z)) return Status();
  p = {x, y, z};
  return RaiseBoth();
}

Result<float> Grid::x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return x;
}

Result<float> Grid::y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return y;
}

Result<float> Grid::z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return z;
}

// Reads the point, replaces one coordinate and writes all three back in the same reference system.
// In a turned local system, a change of one local coordinate can thus move the point along several
// global axes.
Status Grid::Coordinate(int axis, hvReferenceSystem reference, std::int32_t indexX,
                        std::int32_t indexY, float value) {
  float c[3] = {0, 0, 0};
  // A failed read leaves zeros; SetPosition then gives the answer.
  GetPosition(reference, indexX, indexY, c[0], c[1], c[2]).ignore();
  c[axis] = value;
  return SetPosition(reference, indexX, indexY, c[0], c[1], c[2]);
}

Status Grid::x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value) {
  return Coordinate(0, reference, indexX, indexY, value);
}
Status Grid::y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value) {
  return Coordinate(1, reference, indexX, indexY, value);
}
Status Grid::z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY, float value) {
  return Coordinate(2, reference, indexX, indexY, value);
}

// The returned point is a separate copy: moving it does not move the grid's point.
Result<std::shared_ptr<Point3D>> Grid::GetPoint(hvReferenceSystem reference, std::int32_t indexX,
                                                std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  std::shared_ptr<Point3D> point;
  try {
    point = Point3D::Create();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  point->SetPosition(x, y, z).ignore();  // no parent to tell
  return point;
}

// --- Geometry ---------------------------------------------------------------------------

Result<std::shared_ptr<Point3D>> Grid::StartPoint() const {
  // Hands out the grid's own start point, not a copy as GetPoint does.
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return startPoint_;
}

Result<float> Grid::Orientation() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return AngleOut(orientation_);
}

Result<float> Grid::Slope() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return AngleOut(slope_);
}

Result<float> Grid::Banking() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return AngleOut(banking_);
}

// Turns a relative observer along with the grid; an observer with an absolute position stays where
// it is. Slope and banking turns read orientation_ and slope_ from the members, so these must
// already hold the values that the turn builds on.
void Grid::TurnObserver(int which, float change) {
  if (!observer_ || observer_->AbsolutePosition()) return;
  switch (which) {
    case 0: observer_->Orientation_(*startPoint_, change); break;
    case 1: observer_->Slope_(*startPoint_, orientation_, change); break;
    default: observer_->Banking_(*startPoint_, orientation_, slope_, change); break;
  }
}

// Common setter of the three angles; held is the member itself and which selects the observer's
// turn (0 orientation, 1 slope, 2 banking). The range is checked on the radians, after conversion.
Status Grid::PutAngle(float& held, int which, float value) {
  HV_TRY(RequireFinite(value));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  const float angle = AngleIn(value);
  HV_TRY(RequireAngle(angle));
  if (!RealChanged(held, angle)) return Status();
  // The observer is turned by the difference, so this must be taken before held is overwritten. In
  // degrees, going from 30 to 45 turns it by 15 degrees, about 0.262 rad.
  const float change = angle - held;
  held = angle;
  if (observer_ && !observer_->AbsolutePosition()) {
    TurnObserver(which, change);
    observer_->ResetChanged(true);
    observer_->ResetRecalculate(true);
  }
  HV_TRY(Regenerate());
  return RaiseBoth();
}

Status Grid::Orientation(float value) { return PutAngle(orientation_, 0, value); }
Status Grid::Slope(float value) { return PutAngle(slope_, 1, value); }
Status Grid::Banking(float value) { return PutAngle(banking_, 2, value); }

// Sets the three angles with one regeneration instead of three. All values are checked before the
// first member changes, so a refused angle leaves the grid as it was. Unlike the single setters,
// it refuses a free grid.
Status Grid::SetRevolving(float orientation, float slope, float banking) {
  HV_TRY(RequireFinite(orientation, slope, banking));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ == hvFreeGrid) return Error(Code::NotApplicable);
  const float o = AngleIn(orientation), s = AngleIn(slope), b = AngleIn(banking);
  HV_TRY(RequireAngle(o, s, b));
  if (!RealChanged(orientation_, o) && !RealChanged(slope_, s) && !RealChanged(banking_, b))
    return Status();
  // The observer takes the three single turns in order, each about the start
  // point with the angles already turned: it keeps its place in the local system.
  const float dO = o - orientation_, dS = s - slope_, dB = b - banking_;
  // Assignments and turns must stay interleaved, because TurnObserver reads the members. Going
  // from (0, 0, 0) to (0.2, 0.1, 0), the slope turn of 0.1 is made with orientation 0.2, and the
  // banking turn is left out because its difference is 0.
  orientation_ = o;
  if (dO != 0) TurnObserver(0, dO);
  slope_ = s;
  if (dS != 0) TurnObserver(1, dS);
  banking_ = b;
  if (dB != 0) TurnObserver(2, dB);
  if (observer_ && !observer_->AbsolutePosition()) {
    observer_->ResetChanged(true);
    observer_->ResetRecalculate(true);
  }
  HV_TRY(Regenerate());
  return RaiseBoth();
}

Status Grid::GetRevolving(float& orientation, float& slope, float& banking) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  orientation = AngleOut(orientation_);
  slope = AngleOut(slope_);
  banking = AngleOut(banking_);
  return Status();
}

// The same angles in radians, independent of the unit in the settings.
Status Grid::GetRevolving_(float& orientation, float& slope, float& banking) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  orientation = orientation_;
  slope = slope_;
  banking = banking_;
  return Status();
}

// --- Counts and spacings ------------------------------------------------------------------

Status Grid::Resize(std::int32_t countX, std::int32_t countY) {
  if (GeneratePoints_(true, countX, countY).ok()) return Status();
  // Put the list back in step with the counts that stay.
  GeneratePoints_(true, countX_, countY_).ignore();
  return Error(Code::OutOfMemory);
}

Result<std::int32_t> Grid::CountX() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ == hvFreeGrid) return Error(Code::NotApplicable);
  return countX_;
}

Status Grid::CountX(std::int32_t value) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!Generated()) return Error(Code::NotApplicable);
  if (value < 0) return Code::E_INVALIDARG;
  // The product is formed in 64 bits: 70000 * 70000 would overflow an int32. While countY_ is
  // still 0, as after choosing a rectangular or polar type, the product is 0 and this test passes;
  // CountY then checks the full product.
  if (static_cast<std::int64_t>(value) * countY_ > EngineSetting().MaxPoints())
    return Error(Code::OutOfSettingLimit);
  if (value == countX_) return Status();
  HV_TRY(Resize(value, countY_));
  countX_ = value;
  return RaiseBoth();
}

Result<std::int32_t> Grid::CountY() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ == hvFreeGrid) return Error(Code::NotApplicable);
  return countY_;
}

Status Grid::CountY(std::int32_t value) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvRectangularGrid && type_ != hvPolarGrid) return Error(Code::NotApplicable);
  if (static_cast<std::int64_t>(countX_) * value > EngineSetting().MaxPoints())
    return Error(Code::OutOfSettingLimit);
  if (value < 0) return Code::E_INVALIDARG;
  // The last of the rows lies at (value - 1) * spaceY_ and may not go beyond one full turn. With a
  // step of 45 degrees, 9 rows end at 360 degrees and pass, while 10 would end at 405 and are
  // refused.
  if (type_ == hvPolarGrid && static_cast<float>(value - 1) * spaceY_ > kPolarAngleLimit)
    return Error(Code::CountYInvalid);
  if (value == countY_) return Status();
  HV_TRY(Resize(countX_, value));
  countY_ = value;
  return RaiseBoth();
}

Result<std::int32_t> Grid::Count() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  const std::int64_t count = static_cast<std::int64_t>(countX_) * countY_;
  // The counts and the list must agree; a product that does not match the stored points is
  // answered as an error instead of a number the caller might use as a loop limit.
  if (count < 0 || static_cast<std::uint64_t>(count) != Points() ||
      count > std::numeric_limits<std::int32_t>::max())
    return Error(Code::OutOfMemory);
  return static_cast<std::int32_t>(count);
}

// Sets the number of points of the one-row types, kept in countX_. In a free grid nothing computes
// positions, so points added here keep their initial value until SetPosition is called, and
// existing ones stay.
Status Grid::Count(std::int32_t value) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvLinearGrid && type_ != hvFreeGrid) return Error(Code::NotApplicable);
  if (value < 0) return Code::E_INVALIDARG;
  if (value == countX_) return Status();
  if (type_ == hvFreeGrid) countY_ = 1;
  HV_TRY(Resize(value, countY_));
  countX_ = value;
  return RaiseBoth();
}

Result<float> Grid::SpaceX() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ == hvFreeGrid) return Error(Code::NotApplicable);
  return spaceX_;
}

Status Grid::SpaceX(float value) {
  HV_TRY(RequireFinite(value));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!Generated()) return Error(Code::NotApplicable);
  // A spacing of 0 is accepted here, but Validate refuses it as soon as there is more than one
  // column.
  if (value < 0) return Error(Code::ValueMustBePositive);
  if (!RealChanged(spaceX_, value)) return Status();
  spaceX_ = value;
  HV_TRY(Regenerate());
  return RaiseBoth();
}

Result<float> Grid::SpaceY() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ == hvFreeGrid) return Error(Code::NotApplicable);
  // spaceY_ has two meanings: a length between rows in a rectangular grid, an angle in radians in
  // a polar one. Only the angle is converted.
  return type_ == hvPolarGrid ? AngleOut(spaceY_) : spaceY_;
}

Status Grid::SpaceY(float value) {
  HV_TRY(RequireFinite(value));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvRectangularGrid && type_ != hvPolarGrid) return Error(Code::NotApplicable);
  if (value < 0) return Error(Code::ValueMustBePositive);
  if (type_ == hvPolarGrid) {
    value = AngleIn(value);
    // The first test is needed for a grid of 0 or 1 rows, where the product is not positive and
    // would let any step through. The second keeps the last row within one turn, the same rule as
    // in CountY.
    if (value > kPolarAngleLimit || value * static_cast<float>(countY_ - 1) > kPolarAngleLimit)
      return Error(Code::SpacingYInvalid);
  }
  if (!RealChanged(spaceY_, value)) return Status();
  spaceY_ = value;
  HV_TRY(Regenerate());
  return RaiseBoth();
}

Result<float> Grid::Offset() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvPolarGrid) return Error(Code::NotApplicable);
  return offset_;
}

// The offset is the radius of the first ring: GeneratePoints_ adds it to the column's distance, so
// 0 puts the first point of every row on the start point.
Status Grid::Offset(float value) {
  HV_TRY(RequireFinite(value));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvPolarGrid) return Error(Code::NotApplicable);
  if (value < 0) return Code::E_INVALIDARG;
  if (!RealChanged(offset_, value)) return Status();
  offset_ = value;
  HV_TRY(Regenerate());
  return RaiseBoth();
}

// --- Moves and generation ----------------------------------------------------------------

void Grid::ObserverFollowsMove(float dx, float dy, float dz) {
  if (!observer_ || observer_->AbsolutePosition()) return;
  observer_->Move_(dx, dy, dz);
  observer_->ResetChanged(true);
  observer_->ResetRecalculate(true);
}

Status Grid::Move(float dx, float dy, float dz) {
  HV_TRY(RequireFinite(dx, dy, dz));
  // A move below the tolerance on all three axes is dropped and not saved up, so many tiny moves
  // do not add up to a larger one.
  if (std::fabs(dx) < kChangeTolerance && std::fabs(dy) < kChangeTolerance &&
      std::fabs(dz) < kChangeTolerance)
    return Status();
  // The start point has to move before Regenerate, which reads its position. Flags on the children
  // are set directly, and the grid reports once at the end through RaiseBoth.
  startPoint_->Move_(dx, dy, dz);
  startPoint_->ResetChanged(true);
  startPoint_->ResetRecalculate(true);
  ObserverFollowsMove(dx, dy, dz);
  HV_TRY(Regenerate());
  return RaiseBoth();
}

// Brings points and observer into line with a start point that has already been moved. It neither
// moves that point nor raises the grid's flags; both are left to the caller.
Status Grid::SynchronizeInMove_(float dx, float dy, float dz) {
  Regenerate().ignore();  // no allocation: the counts did not change
  ObserverFollowsMove(dx, dy, dz);
  return Status();
}

// Computes the points and, when the counts change, refits the stored results to them. The counts
// are arguments, not the members, so that Resize can try new ones before they are stored.
Status Grid::GeneratePoints_(bool countChanged, std::int32_t countX, std::int32_t countY) {
  if (!Generated() && type_ != hvFreeGrid) return Status();
  if (countChanged) {
    // Must come before the casts below, which would turn a negative count into a huge one. Two
    // non-negative int32 values cannot overflow the 64-bit product.
    if (countX < 0 || countY < 0) return Code::E_INVALIDARG;
    const std::uint64_t n = static_cast<std::uint64_t>(countX) * static_cast<std::uint64_t>(countY);
    if (n > points_.max_size()) return Code::E_OUTOFMEMORY;
    try {
      // Memory for the points is taken first, so that running out of it here leaves points and
      // results untouched and still matching.
      points_.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    } catch (const std::length_error&) {
      return Code::E_OUTOFMEMORY;
    }
    // The result data is refitted to n points before the list gets its new length; if this fails,
    // the list keeps the old one.
    HV_TRY(Reshape(Configurations(), {}, static_cast<std::size_t>(n), {}, radials_, {},
                   directionValues_, {}));
    points_.resize(static_cast<std::size_t>(n));  // within the reserve: no throw
  }

  if (Generated() && countX > 0 && countY > 0) {
    const LocalFrame frame(*startPoint_, orientation_, slope_, banking_);
    const std::size_t n = Points();
    const std::size_t cx = static_cast<std::size_t>(countX);
    for (std::int32_t i = 0; i < countY; ++i) {
      const std::size_t row = static_cast<std::size_t>(i) * cx;
      // Nothing is written beyond the list, even if the counts passed in promise more points than
      // it holds.
      if (row >= n) break;
      for (std::int32_t j = 0; j < countX && row + static_cast<std::size_t>(j) < n; ++j) {
        Vec3f local;
        if (type_ == hvPolarGrid) {
          // Column j is the ring and row i the angle. With offset 1, spaceX_ 2 and a step of 90
          // degrees, j = 2 and i = 1 give radius 5 at 90 degrees: local (0, 5, 0) up to rounding.
          const double r = static_cast<double>(j) * spaceX_ + offset_;
          const double a = static_cast<double>(i) * spaceY_;
          local = {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 0.0f};
        } else {
          // Columns run along local x and rows along local y: with spacings 2 and 3, j = 2 and i =
          // 1 give local (4, 3, 0).
          local = {static_cast<float>(j) * spaceX_, static_cast<float>(i) * spaceY_, 0.0f};
        }
        points_[row + static_cast<std::size_t>(j)] = frame.ToGlobal(local);
      }
    }
  }

  if (countChanged) {
    // Moving or turning keeps the number of points, so these steps are needed only for new counts.
    // They can still fail after the list was resized, which is the case Resize repairs.
    HV_ASSIGN(const std::int32_t configurations, CountConfigurations_());
    HV_TRY(AddResults_(configurations));
    HV_ASSIGN(const std::int32_t cameras, CountCameras_());
    HV_TRY(AddRadials_(cameras));
    HV_TRY(AddDirections_(CountDirections_()));
  }
  return Status();
}

// --- Free positions -------------------------------------------------------------------------

Status Grid::AddPosition(std::int32_t insertBefore, float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvFreeGrid) return Error(Code::NotApplicable);
  const std::size_t n = Points();
  if (static_cast<std::int64_t>(n) + 1 > EngineSetting().MaxPoints())
    return Error(Code::OutOfSettingLimit);
  // An index equal to the number of points is refused too; appending is asked for with -1.
  if (insertBefore < -1 || (insertBefore >= 0 && static_cast<std::size_t>(insertBefore) >= n))
    return Error(Code::IndexOutOfLimit);
  const std::size_t at = insertBefore < 0 ? n : static_cast<std::size_t>(insertBefore);
  try {
    // Reserving first means that the insert below needs no new memory and cannot fail once Reshape
    // has changed the results.
    points_.reserve(n + 1);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // The new position gets zeroed result slots at once, like every other point.
  HV_TRY(Reshape(Configurations(), {}, n + 1, {Remap::Insert, at}, radials_, {},
                 directionValues_, {}));
  points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), Vec3f{x, y, z});
  countX_ = static_cast<std::int32_t>(Points());
  countY_ = 1;
  HV_TRY(Regenerate());
  return RaiseBoth();
}

// Later positions move down by one: removing 1 of 0..3 leaves the old 2 and 3 as 1 and 2.
Status Grid::RemovePosition(std::int32_t index) {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvFreeGrid) return Error(Code::NotApplicable);
  if (index < 0 || static_cast<std::size_t>(index) >= Points()) return Error(Code::IndexOutOfLimit);
  const std::size_t at = static_cast<std::size_t>(index);
  // Erases the result slots at the same index as the point, so the remaining results stay with
  // their own positions. This comes first because it can fail; the point is still in the list
  // then.
  HV_TRY(Reshape(Configurations(), {}, Points() - 1, {Remap::Erase, at}, radials_, {},
                 directionValues_, {}));
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(at));
  countX_ = static_cast<std::int32_t>(Points());
  countY_ = 1;
  // Both flags are raised before either status is examined. If both fail, the recalculation's
  // status is returned, the reverse of RaiseBoth.
  Status recalculate = Recalculate(true);
  Status changed = Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

Status Grid::RemoveAllPosition() {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (type_ != hvFreeGrid) return Error(Code::NotApplicable);
  points_.clear();
  data_.clear();
  countX_ = 0;
  countY_ = 1;
  Status recalculate = Recalculate(true);
  Status changed = Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

// --- Plane, limits, validation ----------------------------------------------------------------

Status Grid::NormalVector(float& a1, float& a2, float& a3) {
  startPoint_->NormalVector_(orientation_, slope_, banking_, a1, a2, a3);
  return Status();
}

// Finds the height of the grid's plane at (x, y); these two stay unchanged and only z is replaced.
// Two points 10 along the local axes give the in-plane vectors u and v, and their cross product
// (a, b, c) is the plane's normal. With slope 45 degrees and the other angles 0, a point 2 beyond
// the start point in x gets a z 2 below it.
Status Grid::Projection_(float& x, float& y, float& z) const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  const Vec3f s = startPoint_->Position();
  float p1x = 10, p1y = 0, p1z = 0, p2x = 0, p2y = 10, p2z = 0;
  startPoint_->LocalToGlobal_(orientation_, slope_, banking_, p1x, p1y, p1z);
  startPoint_->LocalToGlobal_(orientation_, slope_, banking_, p2x, p2y, p2z);
  const Vec3f u = Sub({p1x, p1y, p1z}, s);
  const Vec3f v = Sub({p2x, p2y, p2z}, s);
  const float c = u.x * v.y - u.y * v.x;
  // The vectors have length 10, so c is 100 times the cosine of the plane's tilt. Near 0 the
  // division would blow up; z is then left as given and the call still succeeds.
  if (std::fabs(c) <= 0.0001f) return Status();  // a vertical plane
  const float a = u.y * v.z - u.z * v.y;
  const float b = u.z * v.x - u.x * v.z;
  z = s.z - (a * (x - s.x) + b * (y - s.y)) / c;
  return Status();
}

Result<Extent> Grid::Limit(std::int32_t type) const {
  if (!Defined() || type < xMin || type > zMax) return Extent{};
  // Relies on the type codes running x, y, z for the minima and then x, y, z for the maxima,
  // starting from a multiple of 3.
  const int axis = type % 3;
  const bool minimum = type <= zMin;
  // The search starts from the start point, so the limits include it even when the grid has no
  // points or an offset keeps them away from it.
  float v = Axis(startPoint_->Position(), axis);
  auto take = [&](Vec3f p) {
    const float c = Axis(p, axis);
    v = minimum ? std::min(v, c) : std::max(v, c);
  };
  if (observer_) {
    Vec3f o;
    observer_->GetPosition(hvGlobalSystem, o.x, o.y, o.z);
    take(o);
  }
  // A window asks the six limits of 10^6 points at once: four running limits
  // side by side, so that each comparison need not wait for the one before.
  float Vec3f::*const member = axis == 0 ? &Vec3f::x : (axis == 1 ? &Vec3f::y : &Vec3f::z);
  const auto better = [minimum](float a, float b) {
    return minimum ? std::min(a, b) : std::max(a, b);
  };
  std::array<float, 4> lanes{v, v, v, v};
  // The part divisible by four goes through the lanes and the rest through lane 0: with 10 points,
  // 8 are shared out and the last 2 follow singly. All lanes start from v, so an unused one cannot
  // alter the result.
  const std::size_t n = points_.size(), whole = n - n % lanes.size();
  for (std::size_t i = 0; i < whole; i += lanes.size())
    for (std::size_t k = 0; k < lanes.size(); ++k)
      lanes[k] = better(lanes[k], points_[i + k].*member);
  for (std::size_t i = whole; i < n; ++i) lanes[0] = better(lanes[0], points_[i].*member);
  const float found = better(better(lanes[0], lanes[1]), better(lanes[2], lanes[3]));
  // Only the sign of a zero could depend on the order: the first zero met wins.
  if (found != 0 || v == 0) return Extent(found != 0 ? found : v);
  // 0.0 and -0.0 compare as equal, so the lanes may end with either sign. The list is searched in
  // order to return the zero that a plain loop would have kept.
  const auto zero = std::find_if(points_.begin(), points_.end(),
                                 [&](const Vec3f& p) { return p.*member == 0; });
  return Extent(zero != points_.end() ? (*zero).*member : found);
}

// Limits of the points alone, without start point and observer, in either reference system. A
// defined grid without points returns the starting value: the largest float for a minimum, its
// negative for a maximum.
Result<Extent> Grid::Limit2(hvReferenceSystem reference, std::int32_t type) const {
  if (!Defined() || type < xMin || type > zMax) return Extent{};
  const int axis = type % 3;
  const bool minimum = type <= zMin;
  constexpr float kLargest = 3.4028235e38f;
  float v = minimum ? kLargest : -kLargest;
  for (Vec3f p : points_) {
    if (reference == hvLocalSystem)
      startPoint_->GlobalToLocal_(orientation_, slope_, banking_, p.x, p.y, p.z);
    const float c = Axis(p, axis);
    v = minimum ? std::min(v, c) : std::max(v, c);
  }
  return Extent(v);
}

// An undefined grid passes. Otherwise a quantity must be chosen and points must exist, and the
// children are checked just for the quantities that use them.
Status Grid::Validate() const {
  if (!Defined()) return Status();
  if (calculation_ == 0) return Error(Code::NoCalculationCode);
  if (type_ == hvFreeGrid) {
    if (points_.empty()) return Error(Code::NoPointsDefined);
  } else {
    // A spacing matters only from the second column on: countX_ 1 with spaceX_ 0 is valid, countX_
    // 2 with it is not. The rows follow the same rule below.
    if (countX_ == 0 || (countX_ > 1 && spaceX_ < 0.0001f)) return Error(Code::NoPointsDefined);
    if ((type_ == hvRectangularGrid || type_ == hvPolarGrid) &&
        (countY_ == 0 || (countY_ > 1 && spaceY_ < 0.0001f)))
      return Error(Code::NoPointsDefined);
  }
  if (calculation_ & hvIlluminance) HV_TRY(facet_->Validate_());
  if (calculation_ & hvLuminance) {
    if (!roadSurface_) return Error(Code::RoadSurfaceNotDefined);
    HV_TRY(roadSurface_->Validate_());
  }
  if ((calculation_ & hvHemiCylindric) && CountDirections_() == 0)
    return Error(Code::DirectionsNotDefined);
  return Status();
}

// Without a Grids parent there are no masks to ask, so the point counts as not masked.
Result<bool> Grid::PointNotInMasks_(float x, float y, float z) const {
  Grids* grids = dynamic_cast<Grids*>(ParentObject());
  if (!grids) return true;
  return grids->PointNotInMasks_(x, y, z);
}

// --- Children ----------------------------------------------------------------------------------

Result<std::shared_ptr<hv::Orientation>> Grid::Facet() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return facet_;
}

Result<std::shared_ptr<Point3D>> Grid::PointBelowLuminaire() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  return pointBelow_;
}

// A missing observer is answered with an error, so a successful result holds a non-null pointer.
// RoadSurface and Directions work the same way.
Result<std::shared_ptr<hv::Observer>> Grid::Observer() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!observer_) return Error(Code::ObserverNotDefined);
  return observer_;
}

Result<std::shared_ptr<hv::RoadSurface>> Grid::RoadSurface() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!roadSurface_) return Error(Code::RoadSurfaceNotDefined);
  return roadSurface_;
}

Result<std::shared_ptr<hv::Directions>> Grid::Directions() const {
  if (!Defined()) return Error(Code::GridTypeUndefined);
  if (!directions_) return Error(Code::DirectionsNotDefined);
  return directions_;
}

}  // namespace hv
