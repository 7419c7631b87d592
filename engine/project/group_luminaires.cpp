/*
 * Keeps a group of luminaires as a list of global positions with aiming angles, laid out from a
 * start point, counts, spacings and a turn of the whole group. A layout setter checks the group's
 * type and the value, stores it, has the list rebuilt and then raises the changed and recalculate
 * flags; in a free group the client supplies the positions instead. Angles are held in radians and
 * converted to the settings' unit at the public methods, while GetAngle_ and GetRevolving_ give
 * them as held. Reading, targets and outlines work from the finished list, so counts and list
 * length must stay in step.
 */
#include "engine/project/group_luminaires.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "engine/core/angle_limit.h"
#include "engine/core/version.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/project/groups_luminaires.h"

namespace hv {
namespace {

// The most positions a group may have: far above any installation, far below
// what a damaged count could ask for. Each count is bounded on its own too: a
// count of 0 beside a huge one makes an empty group that still walks the huge one.
constexpr std::int32_t kMaxPositions = 1000000;
bool WithinBound(std::int32_t countX, std::int32_t countY) {
  // The single limits also keep the product small enough for 64 bits. 1000 by 1000 is just
  // accepted; 1001 by 1000 gives 1,001,000 and is refused although each count alone is fine.
  return countX >= 0 && countY >= 0 && countX <= kMaxPositions && countY <= kMaxPositions &&
         static_cast<std::int64_t>(countX) * countY <= kMaxPositions;
}

// The settings' angle unit on the way in and out.
float InRadians(float value) {
  // The unit is looked up at each call and stored angles stay in radians, so a change of the
  // setting alters what clients read and write but not the group itself.
  return EngineSetting().AngleUnit() == hvDegrees ? value * kDegreesToRadians : value;
}
float InAngleUnit(float value) {
  return EngineSetting().AngleUnit() == hvDegrees ? value * kRadiansToDegrees : value;
}
AimingAngles InAngleUnit(AimingAngles a) {
  // The order here is azimuth, rotation, inclination. The brace lists for LuminairePosition put
  // inclination before rotation, so the two must not be copied from one another.
  return {InAngleUnit(a.Azimuth), InAngleUnit(a.Rotation), InAngleUnit(a.Inclination)};
}

// The luminaire's own (raw) aiming angles, radians.
AimingAngles RawAngles(const Fixture& fixture) {
  AimingAngles a;
  fixture.GetAngle_(a.Azimuth, a.Inclination, a.Rotation);
  return a;
}

// Any axis other than 0 and 1 gives z, so callers must bring the number into 0..2 first: GetTarget
// checks its plane and Limit takes a remainder by 3.
float Coordinate(Vec3f v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// A free-standing copy of a point's position (no parent, no forwarding, no flags).
Result<std::shared_ptr<Point3D>> CopyOf(const Point3D& point, bool onGround) {
  std::shared_ptr<Point3D> copy;
  try {
    // Allocation failure becomes a status here, so that no exception leaves through the methods
    // that ask for a point.
    copy = Point3D::Create();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  copy->SetPosition_(point.x(), point.y(), onGround ? 0.0f : point.z());
  return copy;
}

Result<std::shared_ptr<Point3D>> NewPoint(float x, float y, float z) {
  std::shared_ptr<Point3D> point;
  try {
    point = Point3D::Create();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  point->SetPosition(x, y, z).ignore();  // a parentless point tells nobody
  return point;
}

// The corners of the luminaire box in the luminaire's own frame, before scaling.
constexpr float kBox[8][3] = {
    {0.15f, -0.4f, -0.15f}, {0.15f, 0.2f, -0.15f}, {-0.15f, 0.2f, -0.15f},
    {-0.15f, -0.4f, -0.15f}, {0.15f, -0.4f, 0.15f}, {0.15f, 0.2f, 0.15f},
    {-0.15f, 0.2f, 0.15f},  {-0.15f, -0.4f, 0.15f},
};

}  // namespace

std::shared_ptr<GroupLuminaires> GroupLuminaires::Create() {
  auto group = MakeObject<GroupLuminaires>();
  // The children receive the group's address in Init, which therefore runs on a finished object
  // and not inside the constructor.
  group->Init();
  return group;
}

// Gives the group its two children, which the other methods use without a null check. The start
// point is placed before synchronising is switched on, so this first placement is not a move the
// group has to follow.
void GroupLuminaires::Init() {
  startPoint_ = Point3D::Create();
  startPoint_->Parent_(this);
  startPoint_->SetPosition_(0, 0, 0);
  startPoint_->SynchronizedInMove_(true);
  fixture_ = hv::Fixture::Create();
  fixture_->Parent_(this);
}

GroupLuminaires::~GroupLuminaires() {
  // A client may keep a child alive beyond the group.
  if (startPoint_) {
    // The children hold the group as a plain pointer, which would dangle once the group is gone.
    // The null tests cover a group whose Init did not get as far as making them.
    startPoint_->Parent_(nullptr);
    startPoint_->SynchronizedInMove_(false);
  }
  if (fixture_) fixture_->Parent_(nullptr);
}

std::shared_ptr<GroupsLuminaires> GroupLuminaires::Parent() const {
  // Null when the group has no parent, and also when the parent is some other kind of object.
  return std::dynamic_pointer_cast<GroupsLuminaires>(Object::Parent());
}

void GroupLuminaires::ForEachChild(const std::function<void(Object&)>& visit) {
  visit(*startPoint_);
  visit(*fixture_);
}

// Raising the flag is passed on to the parent, clearing it stays local. A virtual group keeps its
// own flag but tells nobody above.
Status GroupLuminaires::Changed(bool value) {
  SetChangedFlag(value);
  return value && !virtual_ ? PassChangedUp() : Status();
}

// Both flags are raised even when the first call fails, so a refusal from above does not leave the
// group half marked. If both fail, the answer of Changed wins.
Status GroupLuminaires::MarkChangedAndRecalculate() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

// --- Type rules ----------------------------------------------------------------------

Status GroupLuminaires::CheckDefined() const {
  return type_ == hvUndefinedGroup ? Error(Code::GroupTypeUndefined) : Status();
}

// Looks up whether the current group type permits an operation. The rows must stand in the order
// of the Rule enumerators, because the enumerator's number picks the row. Setting CountY on a
// linear group reads row CountYPut, first column: false, hence NotApplicable.
Status GroupLuminaires::CheckRule(Rule rule) const {
  // Columns: linear, rectangular, polar, single, free.
  static constexpr bool kAllowed[][5] = {
      /* CountXGet     */ {true, true, true, true, false},
      /* CountXPut     */ {true, true, true, false, false},
      /* CountYGet     */ {true, true, true, true, false},
      /* CountYPut     */ {false, true, true, true, false},
      /* CountGet      */ {true, true, true, true, true},
      /* CountPut      */ {true, false, false, false, true},
      /* SpaceXGet     */ {true, true, true, true, false},
      /* SpaceXPut     */ {true, true, true, false, false},
      /* SpaceYGet     */ {true, true, true, true, false},
      /* SpaceYPut     */ {false, true, true, true, false},
      /* Offset        */ {false, false, true, false, false},
      /* FreePositions */ {false, false, false, false, true},
      /* ReadPosition  */ {false, true, true, true, false},
  };
  // Must come before the lookup: the column is the type's number less one, and an undefined group
  // has no column.
  HV_TRY(CheckDefined());
  const bool allowed = kAllowed[static_cast<int>(rule)][static_cast<int>(type_) - 1];
  return allowed ? Status() : Error(Code::NotApplicable);
}

// Turns an index pair into a place in the list, which is stored row by row. With a negative
// indexY, indexX is the place itself. In a group of 4 columns and 3 rows, (2, 1) gives 2 + 1 * 4 =
// 6, and (6, -1) gives the same position.
Result<std::size_t> GroupLuminaires::Address(std::int32_t indexX, std::int32_t indexY) const {
  // Stays -1 when the column or row is out of range, and the test below turns that into the error.
  // Without the column check, (4, 0) in a 4-column group would silently mean the first position of
  // the next row.
  std::int64_t k = -1;
  if (indexY >= 0) {
    if (indexX >= 0 && indexX < countX_ && indexY < countY_)
      k = static_cast<std::int64_t>(indexX) + static_cast<std::int64_t>(indexY) * countX_;
  } else {
    k = indexX;
  }
  // The list length has the last word in both forms, so what is returned can be used as a
  // subscript without another check.
  if (k < 0 || static_cast<std::uint64_t>(k) >= positions_.size())
    return Error(Code::IndexOutOfLimit);
  return static_cast<std::size_t>(k);
}

// --- Plain properties ------------------------------------------------------------------

Status GroupLuminaires::Enabled(bool value) {
  if (value == enabled_) return Status();
  enabled_ = value;
  return MarkChangedAndRecalculate();
}

Status GroupLuminaires::Color(std::int32_t value) {
  if (value == color_) return Status();
  color_ = value;
  // Raises the changed flag alone; unlike Enabled, a new colour asks for no recalculation.
  return Changed(true);
}

Status GroupLuminaires::Description(Text value) {
  if (value == description_) return Status();
  description_ = std::move(value);
  return Changed(true);
}

// Changes the kind of group and starts its layout afresh. A number outside the known types is
// taken as undefined, not refused. Setting the current type again does nothing, so it does not
// clear a filled list.
Status GroupLuminaires::Type(std::int32_t value) {
  const hvGroupType type = value >= hvUndefinedGroup && value <= hvFreeGroup
                               ? static_cast<hvGroupType>(value)
                               : hvUndefinedGroup;
  if (type == type_) return Status();
  type_ = type;
  positions_.clear();
  countX_ = 0;
  countY_ = 0;
  // A linear group keeps its column spacing but has no row spacing; single and free groups have
  // neither.
  if (type == hvLinearGroup) spaceY_ = 0;
  if (type == hvSingleGroup || type == hvFreeGroup) spaceX_ = spaceY_ = 0;
  // These types have one row. With countY_ at 1, the product of the counts equals the list length
  // as soon as columns are set; rectangular and polar groups start at 0 by 0 and stay empty until
  // both counts are given.
  if (type == hvLinearGroup || type == hvSingleGroup || type == hvFreeGroup) countY_ = 1;
  // A single group is complete at once: it is unturned and its one position is generated here,
  // since its column count cannot be set by the client.
  if (type == hvSingleGroup) {
    orientation_ = slope_ = banking_ = 0;
    countX_ = 1;
    if (GeneratePoints_(true, 1, 1).failed()) return Error(Code::OutOfMemory);
  }
  return MarkChangedAndRecalculate();
}

Result<std::shared_ptr<Point3D>> GroupLuminaires::StartPoint() const {
  HV_TRY(CheckDefined());
  // The group's own point, not a copy: it has the group as its parent, so moving it moves the
  // layout. An undefined group does not hand it out.
  return startPoint_;
}

Result<std::shared_ptr<hv::Fixture>> GroupLuminaires::Fixture() const {
  HV_TRY(CheckDefined());
  return fixture_;
}

// --- Generation ------------------------------------------------------------------------

Status GroupLuminaires::GeneratePoints_(bool countChanged, std::int32_t countX,
                                        std::int32_t countY) {
  // An undefined group has no layout, and this counts as success so that callers need not test for
  // it. The counts come in as parameters, not from the fields, so StoreCount can try new ones
  // before keeping them.
  if (type_ == hvUndefinedGroup) return Status();
  if (countX < 0 || countY < 0) return Code::E_INVALIDARG;
  if (!WithinBound(countX, countY)) return Code::E_OUTOFMEMORY;
  // Cannot exceed kMaxPositions after the check above, so the conversion to the list's size type
  // loses nothing.
  const std::uint64_t count = static_cast<std::uint64_t>(countX) * static_cast<std::uint64_t>(countY);
  // Without a count change the list must already match: never write past it.
  if (!countChanged && count != positions_.size()) return Code::E_INVALIDARG;

  // The start point's height becomes the local z, and the frame's origin lies at height 0. A slope
  // or banking therefore tilts the height together with the layout instead of being applied at the
  // height of the start point.
  const float z0 = startPoint_->z();
  // The turned system stands on the ground below the start point.
  auto copied = CopyOf(*startPoint_, true);
  if (!copied.ok()) return Code::E_OUTOFMEMORY;
  const std::shared_ptr<Point3D> base = std::move(copied).value();
  const AimingAngles a = RawAngles(*fixture_);

  if (countChanged) {
    // New free positions start at the origin with the luminaire's own angles.
    const LuminairePosition fresh{0, 0, 0, a.Azimuth, a.Inclination, a.Rotation};
    try {
      // Positions already in the list are kept and just the added ones get the fresh value, which
      // is what a free group relies on. For the other types the loops below overwrite them all. A
      // free group going from 2 to 5 keeps its 2 and gains 3 at the origin.
      positions_.resize(static_cast<std::size_t>(count), fresh);
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    } catch (const std::length_error&) {
      return Code::E_OUTOFMEMORY;
    }
  }

  switch (type_) {
    case hvLinearGroup:
    case hvRectangularGroup:
    case hvSingleGroup:
      // The three types share one grid: a linear group has one row and a single group one cell.
      // With spacings 3 and 4, column 2 of row 1 lies at local (6, 4); with 5 columns it goes to
      // place 2 + 1 * 5 = 7, the same formula as in Address.
      for (std::int32_t j = 0; j < countY; ++j) {
        for (std::int32_t k = 0; k < countX; ++k) {
          float x = static_cast<float>(k) * spaceX_;
          float y = static_cast<float>(j) * spaceY_;
          float z = z0;
          base->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
          positions_[static_cast<std::size_t>(k) + static_cast<std::size_t>(j) * countX] = {
              x, y, z, a.Azimuth, a.Inclination, a.Rotation};
        }
      }
      break;
    case hvPolarGroup:
      // Here rows are rays and columns are steps outward along a ray, so spaceY_ is an angle in
      // radians and spaceX_ a length. With offset 1, spacing 2 and a ray angle of a quarter turn,
      // column 1 of ray 1 has radius 3 and lies at local (0, 3).
      for (std::int32_t j = 0; j < countY; ++j) {
        const float theta = static_cast<float>(j) * spaceY_;
        for (std::int32_t k = 0; k < countX; ++k) {
          const float rho = static_cast<float>(k) * spaceX_ + offset_;
          float x = rho * std::cos(theta);
          float y = rho * std::sin(theta);
          float z = z0;
          base->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
          // Each ray's luminaires turn with the ray.
          positions_[static_cast<std::size_t>(k) + static_cast<std::size_t>(j) * countX] = {
              x, y, z, a.Azimuth - static_cast<float>(j) * spaceY_, a.Inclination, a.Rotation};
        }
      }
      break;
    default:  // free positions are the client's
      break;
  }
  return Status();
}

Status GroupLuminaires::GeneratePoints2_() { return Regenerate(); }

// Called back when the start point moves. The three numbers are not used, because generation works
// from the point's present position and not from a displacement.
Status GroupLuminaires::SynchronizeInMove_(float, float, float) {
  // The moved point does not look at the answer: a group that cannot follow
  // (out of memory) keeps its old positions until the next regeneration.
  Regenerate().ignore();
  return Status();
}

Status GroupLuminaires::Move(float dx, float dy, float dz) {
  HV_TRY(RequireFinite(dx, dy, dz));
  // A shift below the tolerance on all three axes is dropped as no move, without raising a flag;
  // one axis above it is enough to carry out the whole shift.
  if (std::fabs(dx) < kChangeTolerance && std::fabs(dy) < kChangeTolerance &&
      std::fabs(dz) < kChangeTolerance)
    return Status();
  startPoint_->Move_(dx, dy, dz);
  startPoint_->ResetChanged(true);
  startPoint_->ResetRecalculate(true);
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

// --- Counts and spacings -------------------------------------------------------------------

Status GroupLuminaires::StoreCount(std::int32_t countX, std::int32_t countY) {
  // Generates with the new counts before storing them, so a failure leaves the old counts beside
  // the old list. 2000 columns by 1000 rows is over the bound and is answered with OutOfMemory as
  // well, since any failed generation is reported that way.
  if (GeneratePoints_(true, countX, countY).failed()) return Error(Code::OutOfMemory);
  countX_ = countX;
  countY_ = countY;
  return MarkChangedAndRecalculate();
}

Result<std::int32_t> GroupLuminaires::CountX() const {
  HV_TRY(CheckRule(Rule::CountXGet));
  return countX_;
}

Status GroupLuminaires::CountX(std::int32_t value) {
  HV_TRY(CheckRule(Rule::CountXPut));
  if (value < 0) return Code::E_INVALIDARG;
  if (value == countX_) return Status();
  // In a new rectangular group the first count set yields an empty list: CountX 5 beside CountY 0
  // makes none, and CountY 3 after it makes 15.
  return StoreCount(value, countY_);
}

Result<std::int32_t> GroupLuminaires::CountY() const {
  HV_TRY(CheckRule(Rule::CountYGet));
  return countY_;
}

Status GroupLuminaires::CountY(std::int32_t value) {
  HV_TRY(CheckRule(Rule::CountYPut));
  if (value < 0) return Code::E_INVALIDARG;
  // The rays of a polar group must fit in one full circle, counting one spacing for each ray. At 1
  // radian, 6 rays pass (6 is below 6.28) and 7 are refused. SpaceY makes the matching check from
  // the other side.
  if (type_ == hvPolarGroup && static_cast<float>(value) * spaceY_ > kTwoPi)
    return Error(Code::CountYInvalid);
  if (value == countY_) return Status();
  return StoreCount(countX_, value);
}

Result<std::int32_t> GroupLuminaires::Count() const {
  HV_TRY(CheckRule(Rule::CountGet));
  // Both counts pass WithinBound before they are used to build a list, so the product fits in 32
  // bits.
  return countX_ * countY_;
}

Status GroupLuminaires::Count(std::int32_t value) {
  HV_TRY(CheckRule(Rule::CountPut));
  if (value < 0) return Code::E_INVALIDARG;
  if (value == countX_) return Status();
  // The rule admits linear and free groups here, whose type change set one row, so the total is
  // the column count.
  return StoreCount(value, countY_);
}

Result<float> GroupLuminaires::SpaceX() const {
  HV_TRY(CheckRule(Rule::SpaceXGet));
  return spaceX_;
}

Status GroupLuminaires::SpaceX(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckRule(Rule::SpaceXPut));
  // Zero passes in spite of the error's name; Validate later refuses it when there is more than
  // one column.
  if (value < 0) return Error(Code::ValueMustBePositive);
  if (!RealChanged(spaceX_, value)) return Status();
  spaceX_ = value;
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

Result<float> GroupLuminaires::SpaceY() const {
  HV_TRY(CheckRule(Rule::SpaceYGet));
  // In a polar group this is the angle between rays and is shown in the settings' unit; elsewhere
  // it is a length and stays as it is.
  return type_ == hvPolarGroup ? InAngleUnit(spaceY_) : spaceY_;
}

Status GroupLuminaires::SpaceY(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckRule(Rule::SpaceYPut));
  if (value < 0) return Error(Code::ValueMustBePositive);
  if (type_ == hvPolarGroup) {
    // Converted first, because the limits, the comparison with the stored value and the store
    // itself are in radians. With 6 rays, 45 degrees makes 4.71 and passes, while 90 degrees makes
    // 9.42 and is refused. The separate test against kTwoPi matters when there are no rays yet and
    // the product is 0.
    value = InRadians(value);
    if (value < 0 || value > kTwoPi || static_cast<float>(countY_) * value > kTwoPi)
      return Error(Code::SpacingYInvalid);
  }
  if (!RealChanged(spaceY_, value)) return Status();
  spaceY_ = value;
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

Result<float> GroupLuminaires::Offset() const {
  HV_TRY(CheckRule(Rule::Offset));
  return offset_;
}

Status GroupLuminaires::Offset(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckRule(Rule::Offset));
  // The offset is the radius at which each ray begins, so it may be 0 but not negative.
  if (value < 0) return Code::E_INVALIDARG;
  if (!RealChanged(offset_, value)) return Status();
  offset_ = value;
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

// --- Positions ---------------------------------------------------------------------------

Status GroupLuminaires::GetPosition(hvReferenceSystem reference, std::int32_t indexX,
                                    std::int32_t indexY, float& x, float& y, float& z) const {
  // The list holds global coordinates; local ones are worked out on each read.
  HV_TRY(CheckDefined());
  // Asking for a later row needs a type that has rows. Row 0 and the negative form of Address stay
  // open to linear and free groups too.
  if (indexY >= 1) HV_TRY(CheckRule(Rule::ReadPosition));
  HV_ASSIGN(const std::size_t k, Address(indexX, indexY));
  // Works on copies, so the caller's variables keep their values when the index is refused.
  float px = positions_[k].x, py = positions_[k].y, pz = positions_[k].z;
  if (reference == hvLocalSystem)
    startPoint_->GlobalToLocal_(orientation_, slope_, banking_, px, py, pz);
  x = px;
  y = py;
  z = pz;
  return Status();
}

Status GroupLuminaires::SetPosition(hvReferenceSystem reference, std::int32_t indexX,
                                    std::int32_t indexY, float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  HV_TRY(CheckRule(Rule::FreePositions));
  // A free group is a plain list, so the client must pass a negative indexY and give the place in
  // indexX.
  if (indexY >= 0) return Error(Code::GroupIndexCount);
  HV_ASSIGN(const std::size_t k, Address(indexX, -1));
  // Must precede the comparison below, because the stored coordinates are global.
  if (reference == hvLocalSystem) startPoint_->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
  LuminairePosition& p = positions_[k];
  // Nothing is written when all three coordinates are within tolerance; if one differs, all three
  // are stored.
  if (!RealChanged(p.x, x) && !RealChanged(p.y, y) && !RealChanged(p.z, z)) return Status();
  p.x = x;
  p.y = y;
  p.z = z;
  return MarkChangedAndRecalculate();
}

Result<float> GroupLuminaires::x(hvReferenceSystem reference, std::int32_t indexX,
                                 std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return x;
}

Result<float> GroupLuminaires::y(hvReferenceSystem reference, std::int32_t indexX,
                                 std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return y;
}

Result<float> GroupLuminaires::z(hvReferenceSystem reference, std::int32_t indexX,
                                 std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  return z;
}

Status GroupLuminaires::x(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                          float value) {
  float x = 0, y = 0, z = 0;
  // A failed read leaves zeros; SetPosition then gives the answer.
  GetPosition(reference, indexX, indexY, x, y, z).ignore();
  // The other two coordinates were read in the same reference system and go back unchanged. In a
  // turned group, changing the local x can therefore alter more than one of the stored global
  // coordinates.
  return SetPosition(reference, indexX, indexY, value, y, z);
}

Status GroupLuminaires::y(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                          float value) {
  float x = 0, y = 0, z = 0;
  // A failed read leaves zeros; SetPosition then gives the answer.
  GetPosition(reference, indexX, indexY, x, y, z).ignore();
  return SetPosition(reference, indexX, indexY, x, value, z);
}

Status GroupLuminaires::z(hvReferenceSystem reference, std::int32_t indexX, std::int32_t indexY,
                          float value) {
  float x = 0, y = 0, z = 0;
  // A failed read leaves zeros; SetPosition then gives the answer.
  GetPosition(reference, indexX, indexY, x, y, z).ignore();
  return SetPosition(reference, indexX, indexY, x, y, value);
}

Result<std::shared_ptr<Point3D>> GroupLuminaires::GetPoint(hvReferenceSystem reference,
                                                           std::int32_t indexX,
                                                           std::int32_t indexY) const {
  float x = 0, y = 0, z = 0;
  HV_TRY(GetPosition(reference, indexX, indexY, x, y, z));
  // A new point without a parent: moving it does not move the group, unlike the point StartPoint
  // hands out.
  return NewPoint(x, y, z);
}

Result<std::shared_ptr<Point3D>> GroupLuminaires::GetVirtualPoint_(hvReferenceSystem,
                                                                   std::int32_t indexX,
                                                                   std::int32_t indexY) const {
  // Virtual positions belong to a single row, so -1 is the one accepted indexY. The reference
  // system is ignored and the answer is global.
  if (indexY != -1) return Error(Code::NotApplicable);
  HV_ASSIGN(const Vec3f p, VirtualPosition_(indexX));
  return NewPoint(p.x, p.y, p.z);
}

// Works out where a linear group's row would have a luminaire at any index, without looking at the
// list. With spacing 10, index -1 lies at local x = -10, one step before the start, and index
// countX_ one step past the end. A row with no luminaire or no real spacing has no such
// continuation.
Result<Vec3f> GroupLuminaires::VirtualPosition_(std::int32_t indexX) const {
  if (type_ != hvLinearGroup || countX_ < 1 || spaceX_ < kChangeTolerance)
    return Error(Code::NotApplicable);
  // The row's frame stands on the ground below the start point.
  const Vec3f base{startPoint_->x(), startPoint_->y(), 0.0f};
  return Add(base, LocalToGlobalVector({static_cast<float>(indexX) * spaceX_, 0.0f, startPoint_->z()},
                                       orientation_, slope_, banking_));
}

Status GroupLuminaires::AddPosition(std::int32_t insertBefore, float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  HV_TRY(CheckRule(Rule::FreePositions));
  // An index puts the new position before an existing one, and -1 appends. With 3 positions, 0 to
  // 2 are accepted and 3 is refused, although it would also mean the end.
  if (insertBefore < -1 || (insertBefore >= 0 && static_cast<std::size_t>(insertBefore) >= positions_.size()))
    return Error(Code::IndexOutOfLimit);
  if (!WithinBound(countX_ + 1, countY_)) return Code::E_OUTOFMEMORY;
  // A new position starts with the luminaire's own aiming; SetAngle can change it afterwards.
  const AimingAngles a = RawAngles(*fixture_);
  const LuminairePosition p{x, y, z, a.Azimuth, a.Inclination, a.Rotation};
  try {
    if (insertBefore == -1)
      positions_.push_back(p);
    else
      positions_.insert(positions_.begin() + insertBefore, p);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // The list was edited directly, so the column count is taken from it again; Count and Save work
  // from that field.
  countX_ = static_cast<std::int32_t>(positions_.size());
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

Status GroupLuminaires::RemovePosition(std::int32_t index) {
  HV_TRY(CheckRule(Rule::FreePositions));
  if (index < 0 || static_cast<std::size_t>(index) >= positions_.size())
    return Error(Code::IndexOutOfLimit);
  // Later positions move down by one, so indices a client has kept beyond this one then name their
  // neighbours.
  positions_.erase(positions_.begin() + index);
  countX_ = static_cast<std::int32_t>(positions_.size());
  Status recalculate = Recalculate(true);
  Status changed = Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

Status GroupLuminaires::RemoveAllPosition() {
  HV_TRY(CheckRule(Rule::FreePositions));
  positions_.clear();
  countX_ = 0;
  // The flags are raised even if the list was empty already. The group stays a free group and can
  // be filled again.
  Status recalculate = Recalculate(true);
  Status changed = Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

// --- Turn ----------------------------------------------------------------------------------

Status GroupLuminaires::SetTurn(float& field, float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckDefined());
  value = InRadians(value);
  HV_TRY(RequireAngle(value));
  if (!RealChanged(field, value)) return Status();
  field = value;
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

Result<float> GroupLuminaires::Orientation() const {
  HV_TRY(CheckDefined());
  return InAngleUnit(orientation_);
}
Status GroupLuminaires::Orientation(float value) { return SetTurn(orientation_, value); }

Result<float> GroupLuminaires::Slope() const {
  HV_TRY(CheckDefined());
  return InAngleUnit(slope_);
}
Status GroupLuminaires::Slope(float value) { return SetTurn(slope_, value); }

Result<float> GroupLuminaires::Banking() const {
  HV_TRY(CheckDefined());
  return InAngleUnit(banking_);
}
Status GroupLuminaires::Banking(float value) { return SetTurn(banking_, value); }

Status GroupLuminaires::SetRevolving(float orientation, float slope, float banking) {
  HV_TRY(RequireFinite(orientation, slope, banking));
  HV_TRY(CheckDefined());
  if (type_ == hvFreeGroup) return Error(Code::NotApplicable);
  orientation = InRadians(orientation);
  slope = InRadians(slope);
  banking = InRadians(banking);
  // All three angles are checked before any is stored, so one bad angle leaves the old turn whole.
  // The list is then rebuilt once, not once per angle.
  HV_TRY(RequireAngle(orientation, slope, banking));
  if (!RealChanged(orientation_, orientation) && !RealChanged(slope_, slope) &&
      !RealChanged(banking_, banking))
    return Status();
  orientation_ = orientation;
  slope_ = slope;
  banking_ = banking;
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

Status GroupLuminaires::GetRevolving(float& orientation, float& slope, float& banking) const {
  HV_TRY(CheckDefined());
  orientation = InAngleUnit(orientation_);
  slope = InAngleUnit(slope_);
  banking = InAngleUnit(banking_);
  return Status();
}

// As GetRevolving, but in radians whatever the settings say.
Status GroupLuminaires::GetRevolving_(float& orientation, float& slope, float& banking) const {
  HV_TRY(CheckDefined());
  orientation = orientation_;
  slope = slope_;
  banking = banking_;
  return Status();
}

Status GroupLuminaires::NormalVector(float& a1, float& a2, float& a3) const {
  startPoint_->NormalVector_(orientation_, slope_, banking_, a1, a2, a3);
  return Status();
}

// --- Aiming --------------------------------------------------------------------------------

Status GroupLuminaires::SetAngle(std::int32_t indexX, std::int32_t indexY, float azimuth,
                                 float inclination, float rotation) {
  HV_TRY(RequireFinite(azimuth, inclination, rotation));
  HV_TRY(CheckDefined());
  // In the other types generation writes the angles from the luminaire, so a value set on one
  // position would be lost at the next rebuild.
  if (type_ != hvFreeGroup) return Error(Code::NotApplicable);
  HV_ASSIGN(const std::size_t k, Address(indexX, indexY));
  azimuth = InRadians(azimuth);
  inclination = InRadians(inclination);
  rotation = InRadians(rotation);
  HV_TRY(RequireAngle(azimuth, inclination, rotation));
  LuminairePosition& p = positions_[k];
  if (!RealChanged(p.Azimuth, azimuth) && !RealChanged(p.Inclination, inclination) &&
      !RealChanged(p.Rotation, rotation))
    return Status();
  p.Azimuth = azimuth;
  p.Inclination = inclination;
  p.Rotation = rotation;
  return MarkChangedAndRecalculate();
}

Result<AimingAngles> GroupLuminaires::GetAngle_(std::int32_t indexX, std::int32_t indexY) const {
  HV_TRY(CheckDefined());
  HV_ASSIGN(const std::size_t k, Address(indexX, indexY));
  const LuminairePosition& p = positions_[k];
  AimingAngles a;
  a.Azimuth = p.Azimuth;
  a.Inclination = p.Inclination;
  a.Rotation = p.Rotation;
  return a;
}

Result<AimingAngles> GroupLuminaires::GetAngle(std::int32_t indexX, std::int32_t indexY) const {
  HV_ASSIGN(const AimingAngles a, GetAngle_(indexX, indexY));
  return InAngleUnit(a);
}

Result<AimingAngles> GroupLuminaires::GetAngleToCalculate_(std::int32_t indexX,
                                                            std::int32_t indexY) const {
  HV_ASSIGN(AimingAngles a, GetAngle_(indexX, indexY));
  // The inclination the luminaire had when measured is taken off for the calculation: 0.30 stored
  // with 0.10 in the laboratory gives 0.20. The list keeps the full angle.
  a.Inclination -= fixture_->InclinationInLab_();
  return a;
}

Result<AimingAngles> GroupLuminaires::GetVirtualAngle_(std::int32_t, std::int32_t indexY) const {
  if (type_ != hvLinearGroup || indexY != -1) return Error(Code::NotApplicable);
  // Generation gives each position of a linear group the luminaire's own angles, so the index does
  // not matter.
  return RawAngles(*fixture_);
}

Result<std::int32_t> GroupLuminaires::TargetPlan() const {
  HV_TRY(CheckDefined());
  return targetPlan_;
}

Status GroupLuminaires::TargetPlan(std::int32_t value) {
  HV_TRY(CheckDefined());
  if (value == targetPlan_) return Status();
  // Any number is stored; GetTarget refuses those that name no plane.
  targetPlan_ = value;
  return Changed(true);
}

Result<float> GroupLuminaires::TargetPosition() const {
  HV_TRY(CheckDefined());
  return targetPosition_;
}

Status GroupLuminaires::TargetPosition(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckDefined());
  if (!RealChanged(targetPosition_, value)) return Status();
  targetPosition_ = value;
  return Changed(true);
}

// Yields the place and the raw angles from which targets and outlines are drawn. An indexX of -1
// stands for the luminaire at the start point itself, so it works even while the list is empty;
// indexY is then ignored.
Result<GroupLuminaires::Frame> GroupLuminaires::LuminaireFrame(std::int32_t indexX,
                                                               std::int32_t indexY) const {
  Frame frame;
  if (indexX == -1) {
    HV_ASSIGN(frame.point, CopyOf(*startPoint_, false));
    frame.angles = RawAngles(*fixture_);
    return frame;
  }
  HV_ASSIGN(frame.point, GetPoint(hvGlobalSystem, indexX, indexY));
  HV_ASSIGN(frame.angles, GetAngle_(indexX, indexY));
  return frame;
}

// Carries a vector from the luminaire's own frame to global coordinates: first by the aiming
// angles, then by the turn of the group, both about the luminaire's place.
Vec3f GroupLuminaires::TurnFromLuminaire(const Point3D& at, float azimuth, float rotation,
                                         float inclination, Vec3f v) const {
  at.LocalToGlobal3_(-azimuth, -rotation, inclination, v.x, v.y, v.z);
  // With zero angles this just takes the place off again. Otherwise the group's turn in the next
  // step would swing the place itself around and not merely the vector; that step also puts the
  // place back.
  at.GlobalToLocal_(0, 0, 0, v.x, v.y, v.z);
  at.LocalToGlobal_(orientation_, slope_, banking_, v.x, v.y, v.z);
  return v;
}

// Finds where the luminaire's axis meets the target plane, by drawing a line from the luminaire
// through a second point on the axis and extending or shortening it.
Result<TargetPoint> GroupLuminaires::GetTarget(hvReferenceSystem reference, std::int32_t indexX,
                                               std::int32_t indexY) const {
  HV_ASSIGN(const Frame frame, LuminaireFrame(indexX, indexY));
  if (targetPlan_ < xPlan || targetPlan_ > zPlan) return Code::E_INVALIDARG;
  const AimingAngles& a = frame.angles;
  // The axis points down in the luminaire's frame, so the second point lies 100 units along it.
  // The length cancels out in the result but influences how soon the axis counts as parallel.
  Vec3f aim = TurnFromLuminaire(*frame.point, a.Azimuth, a.Rotation, a.Inclination, {0, 0, -100});
  Vec3f origin = frame.point->Position();
  if (reference != hvGlobalSystem) {
    // In local coordinates the start point is the origin; another position needs its own local
    // place. The second point must be brought into the same system before the two are compared.
    origin = {0, 0, 0};
    if (indexX != -1) {
      HV_ASSIGN(const auto local, GetPoint(hvLocalSystem, indexX, indexY));
      origin = local->Position();
    }
    startPoint_->GlobalToLocal_(orientation_, slope_, banking_, aim.x, aim.y, aim.z);
  }
  TargetPoint target;
  // The plane's number serves directly as the axis number for Coordinate, so the plane constants
  // must run x, y, z from 0.
  const int axis = targetPlan_;
  const float d = Coordinate(aim, axis) - Coordinate(origin, axis);
  // Kept at 1 for a parallel axis, so the answer is then the second point itself, 100 units out,
  // with Infinite set.
  float t = 1;
  if (std::fabs(d) < 0.0001f) {
    target.Infinite = true;  // the axis runs parallel to the plane
  } else {
    // The share of the way to the second point. From height 10 straight down to a plane at z = 0,
    // d is -100 and t is 0.1, which lands at height 0. Aimed straight up, d is 100 and t is -0.1:
    // the coordinates are still filled in, but Undefined warns that light does not go there.
    t = (targetPosition_ - Coordinate(origin, axis)) / d;
    target.Undefined = t < 0;  // the plane lies behind the luminaire
  }
  target.x = origin.x + t * (aim.x - origin.x);
  target.y = origin.y + t * (aim.y - origin.y);
  target.z = origin.z + t * (aim.z - origin.z);
  return target;
}

Result<std::shared_ptr<Point3D>> GroupLuminaires::GetTargetPoint(hvReferenceSystem reference,
                                                                 std::int32_t indexX,
                                                                 std::int32_t indexY,
                                                                 bool& infinite,
                                                                 bool& undefined) const {
  HV_ASSIGN(const TargetPoint target, GetTarget(reference, indexX, indexY));
  HV_ASSIGN(auto point, NewPoint(target.x, target.y, target.z));
  // The flags are written after the point has been made, so a failure leaves the caller's
  // variables alone.
  infinite = target.Infinite;
  undefined = target.Undefined;
  return point;
}

// Mirrors the group at the plane x = planeX, y = planeY, or both; an empty argument leaves that
// direction alone. Giving neither succeeds without raising flags.
Status GroupLuminaires::Symmetry(const Variant& x, const Variant& y) {
  HV_TRY(CheckDefined());
  if (type_ != hvLinearGroup && type_ != hvSingleGroup) return Error(Code::NotApplicable);
  const bool hasX = !x.IsEmpty(), hasY = !y.IsEmpty();
  if (!hasX && !hasY) return Status();
  // Both arguments are converted before anything is altered, so an unusable second one cannot
  // leave the group mirrored in one direction.
  float planeX = 0, planeY = 0;
  if (hasX) {
    auto v = x.ToFloat();
    if (!v.ok()) return Code::E_INVALIDARG;
    planeX = *v;
  }
  if (hasY) {
    auto v = y.ToFloat();
    if (!v.ok()) return Code::E_INVALIDARG;
    planeY = *v;
  }

  float x0 = 0, y0 = 0, z0 = 0;
  startPoint_->GetPosition(x0, y0, z0);
  const AimingAngles raw = RawAngles(*fixture_);
  float a = raw.Azimuth, r = raw.Rotation, o = orientation_;
  const bool linear = type_ == hvLinearGroup;
  // Each mirror step moves an angle by little more than one turn, so a single correction is enough
  // for an azimuth that started within 0 to a full turn.
  auto wrapAzimuth = [&a] {
    if (a >= kTwoPi) a -= kTwoPi;
    if (a < 0) a += kTwoPi;
  };
  auto wrapRotation = [&r] {
    if (r >= kTwoPi) r -= kTwoPi;
  };
  if (hasY) {
    // A start at y = 2 mirrored at y = 5 goes to 2 * 5 - 2 = 8.
    y0 = 2 * planeY - y0;
    a = kPi - a;
    wrapAzimuth();
    r = kTwoPi - r;
    wrapRotation();
    if (linear) o = kTwoPi - o;
    if (o < 0) o += kTwoPi;
  }
  if (hasX) {
    x0 = 2 * planeX - x0;
    // A row must run the other way after this mirror, so its orientation changes too. A row along
    // x starting at 2 with spacing 3, mirrored at 0, starts at -2 and has orientation pi, giving
    // -2 and -5. The aiming angles count from the turned row, which is why the azimuth rule
    // differs from that of a single luminaire.
    if (linear) {
      a = kPi - a;
      r = kTwoPi - r;
      o = kPi - o;
    } else {
      a = kTwoPi - a;
      r = kTwoPi - r;
    }
    wrapAzimuth();
    wrapRotation();
    if (o >= kTwoPi) o -= kTwoPi;
    if (o < 0) o += kTwoPi;
  }
  // The move answers with the group's flags only, which are raised below.
  startPoint_->SetPosition(x0, y0, z0).ignore();
  fixture_->SetAngle_(a, raw.Inclination, r);
  orientation_ = o;
  // Needed even though the point has reported its move: the luminaire's angles and the orientation
  // were set after that, and the list must take them in.
  HV_TRY(Regenerate());
  return MarkChangedAndRecalculate();
}

// Turns the luminaire by half a turn and mirrors the start point at y = position: y = 3 with
// position 5 goes to 7. The group's own turn is left as it is.
Status GroupLuminaires::Invert_(float position) {
  const AimingAngles raw = RawAngles(*fixture_);
  float a = raw.Azimuth + kPi;
  if (a >= kTwoPi) a -= kTwoPi;
  fixture_->SetAngle_(a, raw.Inclination, raw.Rotation);
  float x0 = 0, y0 = 0, z0 = 0;
  startPoint_->GetPosition(x0, y0, z0);
  // The point tells the group of its move, which raises the group's flags:
  // those flags are all it answers with.
  startPoint_->SetPosition(x0, 2 * position - y0, z0).ignore();
  return Regenerate();
}

// --- Outlines ------------------------------------------------------------------------------

Result<float> GroupLuminaires::SetBack() const {
  HV_TRY(CheckDefined());
  return setBack_;
}

Status GroupLuminaires::SetBack(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(CheckDefined());
  if (!RealChanged(setBack_, value)) return Status();
  setBack_ = value;
  return Changed(true);
}

Status GroupLuminaires::ScaleOfFixtureBox(float value) {
  HV_TRY(RequireFinite(value));
  // Zero would shrink the outline to a point, and Validate refuses it too. No group type is needed
  // here, since the scale is not part of the layout.
  if (!(value > 0)) return Code::E_INVALIDARG;
  if (!RealChanged(scaleOfFixtureBox_, value)) return Status();
  scaleOfFixtureBox_ = value;
  return Changed(true);
}

// Returns eight rows of x, y, z in the order of kBox: the four corners of one face, then the four
// opposite them in the same order. At scale 2 the first corner is (0.3, -0.8, -0.3) before it is
// turned.
Result<FloatArray> GroupLuminaires::GetFixtureBox(std::int32_t indexX, std::int32_t indexY) const {
  HV_ASSIGN(const Frame frame, LuminaireFrame(indexX, indexY));
  const AimingAngles& a = frame.angles;
  FloatArray box = FloatArray::TwoDimensions(8, 3);
  for (std::int32_t c = 0; c < 8; ++c) {
    const Vec3f corner{kBox[c][0] * scaleOfFixtureBox_, kBox[c][1] * scaleOfFixtureBox_,
                       kBox[c][2] * scaleOfFixtureBox_};
    const Vec3f g = TurnFromLuminaire(*frame.point, a.Azimuth, a.Rotation, a.Inclination, corner);
    box.at(c, 0) = g.x;
    box.at(c, 1) = g.y;
    box.at(c, 2) = g.z;
  }
  return box;
}

// Gives three points: the rear of the luminaire, the top of the pole and its foot. The rear offset
// of 0.4 is the edge of kBox and so follows the box scale, while the set-back is used unscaled.
Result<FloatArray> GroupLuminaires::GetBraketPolyline(std::int32_t indexX, std::int32_t indexY,
                                                      const std::optional<Variant>& length) const {
  float drop = 0;
  if (length) {
    auto v = length->ToFloat();
    if (!v.ok()) return Code::E_INVALIDARG;
    drop = *v;
  }
  HV_ASSIGN(const Frame frame, LuminaireFrame(indexX, indexY));
  // The bracket stays horizontal: only the azimuth turns it.
  const Vec3f back = TurnFromLuminaire(*frame.point, frame.angles.Azimuth, 0, 0,
                                       {0, -0.4f * scaleOfFixtureBox_, 0});
  const Vec3f top = TurnFromLuminaire(*frame.point, frame.angles.Azimuth, 0, 0, {0, setBack_, 0});
  // The foot lies straight below or above the top. Without a length it stands at height 0; with a
  // length of 1.5 and the rear at height 8 it ends at 6.5.
  const Vec3f foot{top.x, top.y, length ? back.z - drop : 0.0f};
  FloatArray line = FloatArray::TwoDimensions(3, 3);
  const Vec3f points[3] = {back, top, foot};
  for (std::int32_t p = 0; p < 3; ++p) {
    line.at(p, 0) = points[p].x;
    line.at(p, 1) = points[p].y;
    line.at(p, 2) = points[p].z;
  }
  return line;
}

// Turns one plane of an intensity distribution into a global curve around a luminaire. Row 0 of
// the input holds the angles in the settings' unit and row 1 the intensities; the result has one
// column of x, y, z per input column.
Result<FloatArray> GroupLuminaires::TransformIntensitiesInPlan(std::int32_t indexX,
                                                               std::int32_t indexY, float factor,
                                                               float plan,
                                                               const Variant& valuesIn) const {
  plan = InRadians(plan);
  if (!valuesIn.Holds<FloatArray>()) return Code::DISP_E_TYPEMISMATCH;
  const FloatArray& in = valuesIn.Get<FloatArray>();
  // The number of values is checked against the stated dimensions as well, because the loop reads
  // by dimension and would otherwise run past a short array.
  if (in.counts.size() != 2 || in.counts[0] != 2 || in.counts[1] < 2 ||
      in.values.size() != 2 * static_cast<std::size_t>(in.counts[1]))
    return Code::E_INVALIDARG;
  const std::int32_t n = in.counts[1];
  HV_ASSIGN(const Frame frame, LuminaireFrame(indexX, indexY));
  const AimingAngles& a = frame.angles;
  const Point3D& at = *frame.point;
  FloatArray out;
  try {
    out = FloatArray::TwoDimensions(3, n);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (std::int32_t j = 0; j < n; ++j) {
    const float gamma = InRadians(in.at(0, j));
    const float intensity = in.at(1, j);
    // The curve is drawn in the plane x = 0 with angle 0 pointing down. Intensity 200 at 90
    // degrees with factor 0.01 gives (0, 2, 0).
    float x = 0;
    float y = intensity * std::sin(gamma) * factor;
    float z = -intensity * std::cos(gamma) * factor;
    // The plane's angle is added to the azimuth, which swings the curve about the vertical. As in
    // TurnFromLuminaire, the place is then taken off before the group's turn and put back with it.
    at.LocalToGlobal_(-a.Azimuth - plan, -a.Rotation, a.Inclination, x, y, z);
    at.GlobalToLocal_(0, 0, 0, x, y, z);
    at.LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
    out.at(0, j) = x;
    out.at(1, j) = y;
    out.at(2, j) = z;
  }
  return out;
}

// --- Extent, copies, checks ------------------------------------------------------------------

Result<Extent> GroupLuminaires::Limit(std::int32_t type) const {
  if (type_ == hvUndefinedGroup || type < xMin || type > zMax) return Extent();
  // Relies on the kinds being numbered x, y, z for the minima and then x, y, z for the maxima: 4
  // gives axis 1 and is no minimum, so it asks for the largest y.
  const int axis = type % 3;
  const bool minimum = type <= zMin;
  // The search starts from the start point, so a group without positions still has an extent and
  // the start point counts even where no luminaire stands on it.
  float value = Coordinate(startPoint_->Position(), axis);
  for (const LuminairePosition& p : positions_) {
    const float c = Coordinate({p.x, p.y, p.z}, axis);
    value = minimum ? std::min(value, c) : std::max(value, c);
  }
  return Extent(value);
}

// Makes a single group of its own from one position. An undefined group has an empty list, so
// Address refuses any index.
Result<std::shared_ptr<GroupLuminaires>> GroupLuminaires::Extract(std::int32_t indexX,
                                                                  std::int32_t indexY) const {
  HV_ASSIGN(const std::size_t k, Address(indexX, indexY));
  HV_ASSIGN(const std::shared_ptr<GroupLuminaires> single, TryCreate<GroupLuminaires>());
  // Must come first: changing the type sets the turn to zero and makes the one position that the
  // later steps fill with the right place and angles.
  HV_TRY(single->Type(hvSingleGroup));
  const LuminairePosition& p = positions_[k];
  HV_TRY(single->startPoint_->SetPosition(p.x, p.y, p.z));
  // Copies the whole luminaire, including its own angles, so the position's angles have to be set
  // after it. The new group is unturned, and this group's turn is therefore worked into those
  // angles.
  HV_TRY(fixture_->CopyTo(single->fixture_.get()));
  // The position's own angles, so that polar rays and free aiming survive.
  single->fixture_->SetAngle_(p.Azimuth - orientation_, p.Inclination + banking_,
                              p.Rotation + slope_);
  // The position made with the type still has the angles of a new luminaire; this takes over the
  // ones just set.
  HV_TRY(single->GeneratePoints2_());
  return single;
}

Status GroupLuminaires::CopyTo(GroupLuminaires& target) {
  HV_TRY(CopyThroughStream(*this, target));
  // The stream does not contain the group's two flags, so they are carried over separately, after
  // the contents.
  HV_TRY(target.Changed(Changed()));
  return target.Recalculate(Recalculate());
}

Result<std::shared_ptr<GroupLuminaires>> GroupLuminaires::Clone() {
  HV_ASSIGN(const std::shared_ptr<GroupLuminaires> copy, TryCreate<GroupLuminaires>());
  HV_TRY(CopyTo(*copy));
  return copy;
}

Status GroupLuminaires::Validate() const {
  if (type_ == hvUndefinedGroup) return Status();
  // Written as a negation so that a NaN fails as well, which a test for value <= 0 would let
  // through.
  if (!(scaleOfFixtureBox_ > 0)) return Error(Code::ScaleInvalid);
  if (countX_ == 0) return Error(Code::NoPointsDefined);
  // A free group's spacings are always 0 and are not looked at.
  if (type_ != hvFreeGroup && countX_ > 1 && spaceX_ < 0.0001f) return Error(Code::NoPointsDefined);
  // Spacings matter from the second column or row on. A linear group has one row by its type, so
  // its row count and spacing are not looked at.
  if (type_ != hvLinearGroup) {
    if (countY_ == 0 || (countY_ > 1 && spaceY_ < 0.0001f)) return Error(Code::NoPointsDefined);
  }
  return fixture_->Validate_();
}

// --- Stream ------------------------------------------------------------------------------------

Status GroupLuminaires::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteInt32(out, color_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteBool(out, enabled_));
  HV_TRY(WriteFloat(out, orientation_));
  HV_TRY(WriteFloat(out, slope_));
  HV_TRY(WriteFloat(out, banking_));
  HV_TRY(WriteFloat(out, spaceX_));
  HV_TRY(WriteFloat(out, spaceY_));
  HV_TRY(WriteInt32(out, countX_));
  HV_TRY(WriteInt32(out, countY_));
  HV_TRY(WriteInt32(out, targetPlan_));
  HV_TRY(WriteFloat(out, targetPosition_));
  HV_TRY(WriteFloat(out, offset_));
  HV_TRY(WriteFloat(out, setBack_));
  HV_TRY(WriteFloat(out, scaleOfFixtureBox_));
  // Just a free group's positions are written, since the others can be generated again. No count
  // precedes them: it follows from the two counts above.
  if (type_ == hvFreeGroup) {
    for (const LuminairePosition& p : positions_) {
      HV_TRY(WriteFloat(out, p.x));
      HV_TRY(WriteFloat(out, p.y));
      HV_TRY(WriteFloat(out, p.z));
      HV_TRY(WriteFloat(out, p.Azimuth));
      HV_TRY(WriteFloat(out, p.Inclination));
      HV_TRY(WriteFloat(out, p.Rotation));
    }
  }
  HV_TRY(startPoint_->Save(out, clearDirty));
  return fixture_->Save(out, clearDirty);
}

Status GroupLuminaires::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadInt32(in, color_));
  HV_TRY(ReadText(in, description_));
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = type >= hvUndefinedGroup && type <= hvFreeGroup ? static_cast<hvGroupType>(type)
                                                          : hvUndefinedGroup;
  HV_TRY(ReadBool(in, enabled_));
  HV_TRY(ReadFloat(in, orientation_));
  HV_TRY(ReadFloat(in, slope_));
  HV_TRY(ReadFloat(in, banking_));
  HV_TRY(ReadFloat(in, spaceX_));
  HV_TRY(ReadFloat(in, spaceY_));
  HV_TRY(ReadInt32(in, countX_));
  HV_TRY(ReadInt32(in, countY_));
  HV_TRY(ReadInt32(in, targetPlan_));
  HV_TRY(ReadFloat(in, targetPosition_));
  HV_TRY(ReadFloat(in, offset_));
  HV_TRY(ReadFloat(in, setBack_));
  HV_TRY(ReadFloat(in, scaleOfFixtureBox_));
  // Counts past the bound come from a damaged stream: nothing is generated for them.
  if (!WithinBound(countX_, countY_)) return Code::E_FAIL;
  if (type_ == hvFreeGroup) {
    // Six reals make one position. With 4-byte reals that is 24 bytes, so 100 bytes left in the
    // stream admit at most 4 positions, whatever the counts say.
    constexpr std::uint64_t kRecord = 6 * kFloatSize;
    const std::uint64_t count =
        static_cast<std::uint64_t>(countX_) * static_cast<std::uint64_t>(countY_);
    // No list larger than what the stream can still hold.
    if (count > in.Remaining() / kRecord) return Code::E_FAIL;
    // Read into a list of its own, so a stream that ends early does not leave the group with a
    // partly filled one.
    std::vector<LuminairePosition> read;
    try {
      read.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    for (LuminairePosition& p : read) {
      HV_TRY(ReadFloat(in, p.x));
      HV_TRY(ReadFloat(in, p.y));
      HV_TRY(ReadFloat(in, p.z));
      HV_TRY(ReadFloat(in, p.Azimuth));
      HV_TRY(ReadFloat(in, p.Inclination));
      HV_TRY(ReadFloat(in, p.Rotation));
    }
    positions_ = std::move(read);
  }
  // Both children must be loaded before the list is generated, because generation takes the place
  // from the start point and the angles from the luminaire.
  HV_TRY(startPoint_->Load(in));
  HV_TRY(fixture_->Load(in));
  if (type_ == hvUndefinedGroup) positions_.clear();  // an undefined group has none
  // For a free group the list already has this length, so nothing is added or overwritten; for the
  // generated types this is where the list comes from.
  return GeneratePoints_(true, countX_, countY_);
}

std::uint64_t GroupLuminaires::GetSizeMax() const {
  // Six int32 fields, nine real fields, the Boolean and the description.
  std::uint64_t size = 6 * kInt32Size + 9 * kFloatSize + kBoolSize + TextSize(description_);
  // Tied to the same condition as in Save: the positions of the other types take no room in the
  // stream.
  if (type_ == hvFreeGroup) size += positions_.size() * 6 * kFloatSize;
  return size + startPoint_->GetSizeMax() + fixture_->GetSizeMax();
}

}  // namespace hv
