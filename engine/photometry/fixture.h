// A luminaire type as a project uses it: which intensity table it refers to
// (format plus a matrix number or an explicit file name), lamp flux, maintenance
// factor, aiming angles, the inclination of the measurement and catalogue data.
// It holds no intensity table: the calculation loads one from Format and Filename.
// One class serves every luminaire interface; its owner (a luminaire group, a
// luminaire list, a standard road project) is told of changes by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"

namespace hv {

class Fixture : public Object, public Persistent {
 public:
  static std::shared_ptr<Fixture> Create();
  std::string_view ProgID() const override { return "Fixture.Fixture.1"; }

  // Parent, Parent_, HasParent_, Changed, Recalculate and the resets come from
  // Object: TRUE is told to the parent by name, FALSE and the resets stay here.

  // In order: 0x800002BA without number and file name, 0x800002BB for a flux
  // not above 0, 0x800002BC for an MF outside 0..1.
  Status Validate_() const;
  // Makes target equal through the stream (the ID included, the parent kept),
  // asks it to regenerate and hands it this luminaire's flags; only the stream
  // copy can fail it. E_POINTER without a target.
  Status CopyTo(Fixture* target);

  hvMatrixFormat Format() const { return format_; }
  // hvROADFormat refused with 0x80000210; any other value is stored.
  Status Format(hvMatrixFormat value);
  // The number the settings derive from Format, the stored number and file name.
  Text Matrix() const;
  // An empty text counts as none; a change clears the stored file name.
  Status Matrix(Text value);
  // The file the settings build for the stored number, else the stored file name.
  Result<Text> Filename() const;
  // An empty text counts as none; a change clears the stored number.
  Status Filename(Text value);

  float Flux() const { return flux_; }
  Status Flux(float value);  // below 0: 0x8000034C
  float MF() const { return mf_; }
  Status MF(float value);    // outside 0..1: 0x8000034D

  // Angles in the settings' angle unit. A put stores, asks the parent to
  // regenerate (even for the same value), then raises the flags on a change.
  float InclinationInLab() const;
  Status InclinationInLab(float value);
  float Inclination() const;
  Status Inclination(float value);
  float Azimuth() const;
  Status Azimuth(float value);
  float Rotation() const;
  Status Rotation(float value);
  // Radians.
  float InclinationInLab_() const { return inclinationInLab_; }
  float Inclination_() const { return inclination_; }
  void GetAngle_(float& azimuth, float& inclination, float& rotation) const;
  // Stores all three when any differs; no flag, no regeneration.
  void SetAngle_(float azimuth, float inclination, float rotation);
  // Angle unit. SetAngle regenerates and raises both flags even when nothing changed.
  void GetAngle(float& azimuth, float& inclination, float& rotation) const;
  Status SetAngle(float azimuth, float inclination, float rotation);

  // Asks the parent by name "_GeneratePoints2"; success without a parent.
  Status GeneratePoints_();
  // Same format and same resolved number; with incAlso, inclinations closer than 0.00001 rad.
  bool IsTheSame_(const Fixture& target, bool incAlso) const;

  // Catalogue data: stored, streamed and copied; a change raises Changed only.
  Text Description() const { return description_; }
  Status Description(Text value);
  std::int32_t ID() const { return id_; }
  Status ID(std::int32_t value);
  Text Catalog() const { return catalog_; }
  Status Catalog(Text value);
  Text Picture() const { return picture_; }
  Status Picture(Text value);
  std::int32_t IP() const { return ip_; }
  Status IP(std::int32_t value);
  std::int32_t PC() const { return pc_; }
  Status PC(std::int32_t value);
  std::int32_t CC() const { return cc_; }
  Status CC(std::int32_t value);
  float LDF() const { return ldf_; }
  Status LDF(float value);
  float LMF() const { return lmf_; }
  Status LMF(float value);
  Text Source() const { return source_; }
  Status Source(Text value);
  std::int32_t Wattage() const { return wattage_; }
  Status Wattage(std::int32_t value);
  Text Comment() const { return comment_; }
  Status Comment(Text value);
  std::int32_t Category() const { return category_; }
  Status Category(std::int32_t value);

  // The stored texts as set, for the tests and the owners' checks.
  const Text& StoredMatrix_() const { return matrix_; }
  const Text& StoredFilename_() const { return filename_; }

  // Stream: 22 fields, no version gating. The size estimate counts each of
  // the seven texts as 6 bytes plus 2 per character, plus 60.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Fixture() = default;

 private:
  Status RaiseChanged();
  Status RaiseChangedAndRecalculate();
  Status SetText(Text& field, Text value);
  Status SetInt(std::int32_t& field, std::int32_t value);
  Status SetReal(float& field, float value);
  Status SetAngleField(float& field, float value);

  Text matrix_;
  Text filename_;
  Text description_, catalog_, comment_, picture_, source_;
  std::int32_t id_ = 0;
  hvMatrixFormat format_ = hvMATFormat;
  float inclinationInLab_ = 0;
  float azimuth_ = 0;
  float inclination_ = 0;
  float rotation_ = 0;
  float flux_ = 0;
  float mf_ = 1.0f;
  std::int32_t ip_ = 0, pc_ = 0, cc_ = 0;
  float ldf_ = 0, lmf_ = 0;
  std::int32_t wattage_ = 0;
  std::int32_t category_ = 0;
};

// The candidate luminaires of a solution search. Items carry no identifiers.
class Fixtures : public Collection<Fixture, false> {
 public:
  static std::shared_ptr<Fixtures> Create();
  std::string_view ProgID() const override { return "Fixtures.Fixtures.1"; }

  // Adds a copy of item unless an equal one (IsTheSame_) is present; item
  // itself is never inserted. E_POINTER without an item.
  Status Append_(bool incAlso, Fixture* item);
  // Whether an item is the same as the given one. E_POINTER without an item.
  Result<bool> IsPresent(const Fixture* item, bool incAlso) const;
  // 0x8000037C for an empty list, else the first item's failure.
  Status Validate_() const;

  // A load that fails part-way leaves the list empty.
  Status Load(InStream& in) override;

 protected:
  Fixtures() = default;
  // Adding and removing mark the list itself, which tells its parent.
  Status MarkAdded(Fixture& item) override;
  Status MarkRemoved() override;
};

}  // namespace hv
