// The constraints of every road standard together, as a constraint file holds
// them, seen one standard at a time through Type.
//
// The file is a compound file whose storage "IConstraints" holds the stream
// "Contents" (the collection stream); other elements of an existing file are
// kept. It is always written and read with the module version "1.0.4", so each
// constraint in it carries the emergency-lane fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/standards/batch_services.h"
#include "engine/standards/constraint.h"

namespace hv {

class Constraints : public Object, public Persistent, public BatchServices {
 public:
  static std::shared_ptr<Constraints> Create();
  std::string_view ProgID() const override { return "HVCompute.Constraints.1"; }
  ~Constraints() override;

  // Index among the constraints of Type, in list order. 0x8000032E while Type
  // is undefined; 0x80000264 when there is none at Index.
  Result<std::shared_ptr<Constraint>> Item(std::int32_t index) const;
  // A snapshot of the constraints of Type.
  Result<std::vector<std::shared_ptr<Constraint>>> NewEnum_() const;

  // Reads a constraint file: 0x8000036C when the name is not a compound file;
  // the compound-file and stream failures unchanged. Leaves the module version
  // "1.0.4" after a failure and puts the previous one back after a success.
  Status Load(const Text& filename);
  // Writes a constraint file (to the file last loaded or saved when no name is
  // given; E_INVALIDARG when there is none). The file is replaced as a whole:
  // a failed save leaves the previous file as it was. Leaves the module version "1.0.4".
  Status Save(const Text& filename = std::nullopt);

  // The number of constraints of Type (0x8000032E while Type is undefined).
  Result<std::int32_t> Count() const;
  // Adds item (E_INVALIDARG when it has a holder) or a new constraint, of Type,
  // applicable, with 1 + the largest ID of the applicable constraints of Type.
  Result<std::shared_ptr<Constraint>> Add(std::shared_ptr<Constraint> item = nullptr);
  Status Remove(std::int32_t index);
  // Removes the constraints of Type, other types stay; raises Changed even when
  // none was there.
  Status RemoveAll();

  // The collection has no holder: Changed only sets or clears its flag.
  Status Changed(bool value) override;
  using Object::Changed;

  // The standard the collection is seen through; stored without a check.
  hvStandardType Type() const override { return type_; }
  void Type(hvStandardType value) { type_ = value; }

  // The first applicable constraint of Type with that ID (0x80000264 when none).
  Result<std::shared_ptr<Constraint>> ItemFromID(std::int32_t id) const;
  Status RemoveFromID(std::int32_t id);
  // Its position in the whole list, counting the constraints of every type.
  Result<std::int32_t> IndexFromID(std::int32_t id) const;

  // Stream: the count of all constraints, then each one's stream in list order.
  // A failed load keeps the constraints read so far and drops the rest, so no
  // position is left empty.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Constraints() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  Status Defined() const;
  // The list position of the index-th constraint of Type, or -1.
  std::int32_t PositionOf(std::int32_t index) const;
  std::int32_t PositionOfID(std::int32_t id) const;
  void Detach(std::size_t position);
  Status WriteFile(const Text& filename);

  std::vector<std::shared_ptr<Constraint>> items_;
  hvStandardType type_ = hvUndefinedStandard;
  Text filename_;
};

}  // namespace hv
