// The road surface of a luminance calculation: which road reflection table the
// road has (by r-table number or by file name) and the Q0 to use with it. It
// holds no table data; the calculation opens the table from Filename and scales
// it to Qo.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

class RoadSurface : public Object, public Persistent {
 public:
  static std::shared_ptr<RoadSurface> Create();
  std::string_view ProgID() const override { return "RoadSurface.RoadSurface.1"; }

  // Parent, Parent_, Changed, Recalculate, ResetChanged and ResetRecalculate come
  // from Object: TRUE is told to the parent, FALSE and the resets stay here.

  // The number as the settings derive it from the stored number and file name.
  Text Number() const;
  // A different text is stored, the file name cleared, then Recalculate and
  // Changed raised (in that order).
  Status Number(Text value);
  // The file the settings build for the stored number, else the stored file name.
  Result<Text> Filename() const;
  // A different text is stored, the number cleared, then Changed and Recalculate raised.
  Status Filename(Text value);

  // Q0 used in the calculation; no range check (Validate_ checks it).
  float Qo() const { return qo_; }
  Status Qo(float value);
  // The table's own Q0, to which RestoreQo returns; Qo is not touched.
  float QoByDefault() const { return qoByDefault_; }
  Status QoByDefault(float value);
  // Qo := QoByDefault when they differ, with Recalculate and Changed raised.
  Status RestoreQo();

  // 0x800002BD unless a number is stored and Qo lies in [1.1920929e-7, 1]. The
  // stored file name alone does not make a surface valid.
  Status Validate_() const;

  // Makes target equal through the stream, then hands it this surface's
  // Changed and Recalculate (their failures do not fail the copy). E_POINTER
  // without a target.
  Status CopyTo(RoadSurface* target);

  // Stream: the stored number, QoByDefault, Qo. The file name is not part of
  // it, and loading clears a file name set before.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  // 14 bytes plus 2 per character of the number.
  std::uint64_t GetSizeMax() const override;

  // The stored texts as set, for the owners' checks and the tests.
  const Text& StoredNumber_() const { return number_; }
  const Text& StoredFilename_() const { return filename_; }

 protected:
  RoadSurface() = default;

 private:
  Text number_;
  Text filename_;
  float qo_ = 0;
  float qoByDefault_ = 0;
};

}  // namespace hv
