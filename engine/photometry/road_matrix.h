// A road reflection table (r-table): reduced luminance coefficients of a road
// surface over beta (the angle between the vertical plane through luminaire and
// point and the vertical plane of observation) and tan gamma (the tangent of the
// angle of incidence). Read from the binary table (".typ"), the ".mat" table or
// a text table; written as the binary table; exported as a text table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"

namespace hv {

// The content of a table. A reader fills one of these and the table takes it
// over only when the whole read succeeded.
struct RoadTable {
  std::vector<float> betas;      // radians, ascending
  std::vector<float> tgGammas;   // ascending
  std::vector<float> values;     // beta i, tan gamma j at i * tgGammas.size() + j
  float Qo = 0;                  // the table's own Q0

  std::int32_t NB() const { return static_cast<std::int32_t>(betas.size()); }
  std::int32_t NT() const { return static_cast<std::int32_t>(tgGammas.size()); }
  // At least two values on each axis and one coefficient per node.
  bool Usable() const {
    return betas.size() >= 2 && tgGammas.size() >= 2 &&
           values.size() == betas.size() * tgGammas.size();
  }
};

class RoadMatrix : public Object {
 public:
  static std::shared_ptr<RoadMatrix> Create();
  std::string_view ProgID() const override { return "RoadMatrix.RoadMatrix.1"; }

  // --- Naming and loading ---------------------------------------------------
  // The number as the settings derive it from the stored number and file name.
  Text Number() const;
  // Always (even for the same text): stores it, clears the file name, unloads,
  // and reads when AutoRead is set (its status is the answer).
  Status Number(Text value);
  // The file the settings build for the stored number (road folder and
  // extension), else the stored file name.
  Result<Text> Filename() const;
  Status Filename(Text value);
  bool AutoRead() const { return autoRead_; }
  Status AutoRead(bool value);
  bool Loaded() const { return loaded_; }
  // Reads the binary table that Filename names. A failed read leaves the table
  // not loaded and empty, whatever it held before.
  Status Read();
  // Reads a ".mat" table (the binary layout without Q0; Q0 becomes 1).
  // Number, Filename and the last-file record stay as they are.
  Status ImportMat(const Text& filename);
  // Reads a text table; the stored number becomes an empty text first.
  Status ImportFromASCII(const Text& filename);
  // Writes the binary table; an existing file is refused and left untouched.
  Status Write(const Text& filename);
  // Writes the text export (betas in degrees unless angleUnit is hvRadians;
  // stored coefficients, QoUsed not applied). The file is replaced.
  Status ExportToASCII(const Text& filename, const Text& separator, hvAngleUnit angleUnit);

  // --- The table (each fails with 0x8000021F while not loaded) ---------------
  Result<float> QoByDefault() const;
  Result<float> QoUsed() const;
  // Stored when it differs by at least 1.1920929e-7; no range check.
  Status QoUsed(float value);
  Result<std::int32_t> NumberOfBetas() const;
  Result<std::int32_t> NumberOfTgGammas() const;
  // In degrees when the settings' AngleUnit is hvDegrees, else radians.
  Result<float> Beta(std::int32_t index) const;
  Result<float> TgGamma(std::int32_t index) const;
  // The stored coefficient times QoUsed divided by QoByDefault.
  Result<float> ReflectionFactor(std::int32_t indexOfBeta, std::int32_t indexOfTgGamma) const;
  // Beta in the angle unit; outside the tan-gamma axis is an error.
  Result<float> ReflectionFactorByInterpolation(hvInterpolationMethod typeOfInterpolation,
                                                float beta, float tgGamma) const;

  // --- For the calculation (radians; no allocation) ----------------------------
  // The lower end of the interval that holds the value. The beta search never
  // answers -1; the tan-gamma search answers -1 outside the axis unless the
  // settings' ExtendRTable is set. notJustOnPlan, when given, tells whether the
  // value lies off every node (within 0.0001).
  std::int32_t FindBestBetaIndex_(float beta, bool* notJustOnPlan = nullptr) const;
  std::int32_t FindBestTgGammaIndex_(float tgGamma, bool* notJustOnPlan = nullptr) const;
  // Outside the tan-gamma axis: 0x800002A2 with errorWhenOut, else 0.
  Result<float> ReflectionFactorByInterpolation_(hvInterpolationMethod typeOfInterpolation,
                                                 float beta, float tgGamma,
                                                 bool errorWhenOut) const;

  // The loaded content, for the tests and the reports.
  const RoadTable& Table_() const { return table_; }

 protected:
  RoadMatrix() = default;

 private:
  void Unload();
  Status Commit(Result<RoadTable> read);
  // The coefficient scale QoUsed / QoByDefault is applied per value, as stored
  // value * QoUsed / QoByDefault; a table whose Q0 is 0 has no such scale.
  bool Scalable() const { return table_.Qo != 0.0f; }
  float Scaled(float stored) const { return stored * qoUsed_ / table_.Qo; }

  Text number_;
  Text filename_;
  bool autoRead_ = true;
  bool loaded_ = false;
  RoadTable table_;
  float qoUsed_ = 0;
};

}  // namespace hv
