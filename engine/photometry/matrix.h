// The luminous-intensity distribution of one luminaire: intensities (candela per
// 1000 lumen) over C planes (azimuths) and angles from the downward vertical
// (sites), with its symmetry, loaded from a photometric file named by a number
// or a file name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/photometry/photometry_types.h"

namespace hv {

// The distribution itself, angles in radians. A reader fills one of these and
// the matrix takes it over only when the whole read succeeded.
struct MatrixTable {
  std::int32_t Symmetry = -1;
  std::vector<float> azimuths;     // ascending, normally 0 .. 2 pi with 2 pi last
  std::vector<float> sites;        // ascending, from the downward vertical
  std::vector<float> intensities;  // plane p, site s at p * sites.size() + s
  // Set by the formats whose files carry the tilt of the measurement.
  std::optional<float> InclinationInLaboratory;
  // Set by a reader that refuses a file of sound form for what it says, in
  // words that name the value and where the file has it.
  std::string Refusal;

  std::int32_t NumberOfAzimuths() const { return static_cast<std::int32_t>(azimuths.size()); }
  std::int32_t NumberOfSites() const { return static_cast<std::int32_t>(sites.size()); }
  float& at(std::int32_t plane, std::int32_t site) {
    return intensities[static_cast<std::size_t>(plane) * sites.size() + static_cast<std::size_t>(site)];
  }
  float at(std::int32_t plane, std::int32_t site) const {
    return intensities[static_cast<std::size_t>(plane) * sites.size() + static_cast<std::size_t>(site)];
  }
  // The first plane whose azimuth lies within 0.00001 of `angle`, or -1.
  std::int32_t FindPlane(float angle) const;
};

// Why an intensity refuses its file: `value` (in `unit`) below 0 at the plane
// and angle the file names (degrees), with their names in the file's terms.
std::string NegativeIntensityText(float value, std::string_view unit, std::string_view plane, float planeDegrees,
                                  std::string_view angle, float angleDegrees);
// The first intensity of `table` below 0 (-0 counts as 0), named by its C
// plane and its angle gamma from the downward vertical; empty when none is.
std::string NegativeIntensity(const MatrixTable& table);

// The header requests an exporter makes of its host. Value is preset by the
// exporter and shared by every connected sink in turn; the last answer stands.
class IMatrixEvent_ {
 public:
  virtual ~IMatrixEvent_() = default;
  virtual void DefineToExportIES(const Text& Key, std::int32_t Index, hvIESVersion Version,
                                 Variant& Value) { (void)Key, (void)Index, (void)Version, (void)Value; }
  virtual void DefineToExportLDT(const Text& Key, std::int32_t Index, hvLDTVersion Version,
                                 Variant& Value) { (void)Key, (void)Index, (void)Version, (void)Value; }
  virtual void DefineToExportCEN(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
  virtual void DefineToExportCIB(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
  virtual void DefineToExportINR(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
  virtual void DefineToExportPHL(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
  virtual void DefineToExportCIE(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
  virtual void DefineToExportCDF(const Text& Key, std::int32_t Index, Variant& Value) { (void)Key, (void)Index, (void)Value; }
};

// A reader of one photometric format: fills `scratch` from the file (UTF-8 name).
using MatrixReader = Status (*)(const std::string& filename, MatrixTable& scratch);
// Installs the reader `Read` uses for a format (1..9); answers false outside.
// Each format's source file registers its own reader when the library loads.
bool RegisterMatrixReader(hvMatrixFormat format, MatrixReader reader);
// The reader installed for a format (null when there is none).
MatrixReader MatrixReaderFor(hvMatrixFormat format);

class Matrix : public Object {
 public:
  static std::shared_ptr<Matrix> Create();
  std::string_view ProgID() const override { return "Matrix.Matrix.1"; }

  // --- Naming and loading -------------------------------------------------
  // The bare name of Filename when it is set, else the number.
  Text Number() const;
  // Stores a different number, clears Filename, unloads, and reads when AutoRead.
  Status Number(Text value);
  // The folder and extension of Format around Number when it is set, else Filename.
  Result<Text> Filename() const;
  Status Filename(Text value);
  hvMatrixFormat Format() const { return format_; }
  // hvROADFormat refused with 0x80000210; another value unloads (and never reads).
  Status Format(hvMatrixFormat value);
  bool AutoRead() const { return autoRead_; }
  Status AutoRead(bool value);
  bool Loaded() const { return loaded_; }
  // Loads the file that Filename names, in Format. A file holding an
  // intensity below 0 (-0 counts as 0) is refused as invalid: no light can be
  // negative, whatever the format lets a file say.
  Status Read();
  // Why the last Read refused a file whose form was sound, in words that
  // name the value and where it lies; empty after any other outcome.
  const std::string& ReadRefusal() const { return readRefusal_; }
  // Writes a MAT file to exactly that name (an existing file is refused).
  Status Write(const Text& filename);

  // --- The table (angles in the settings' angle unit) -----------------------
  Result<hvSymmetry> Symmetry() const;
  // Makes the table obey the symmetry by averaging mirror planes (0, 1, 2, 3, 9).
  Status Symmetry(hvSymmetry value);
  Result<std::int32_t> NumberOfAzimuths() const;
  Result<std::int32_t> NumberOfSites() const;
  Result<float> Azimuth(std::int32_t index) const;
  Result<float> Site(std::int32_t index) const;
  Result<float> Intensity(std::int32_t indexOfAzimuth, std::int32_t indexOfSite) const;
  Result<std::shared_ptr<Matrix>> Clone() const;

  float InclinationInUse() const;
  Status InclinationInUse(float value);
  float InclinationInLaboratory() const;
  Status InclinationInLaboratory(float value);
  float AzimuthInUse() const;
  Status AzimuthInUse(float value);
  float RotationInUse() const;
  Status RotationInUse(float value);

  // --- Interpolation ---------------------------------------------------------
  // Angles in the angle unit; a direction outside the lists is an error.
  Result<float> IntensityByInterpolation(hvInterpolationMethod typeOfInterpolation, float azimuth,
                                         float site) const;
  // Radians; outside the lists: an error with errorWhenOut, else 0. Allocation-free.
  Result<float> IntensityByInterpolation_(hvInterpolationMethod typeOfInterpolation,
                                          float azimuth, float site, bool errorWhenOut) const;
  // Brackets of a radian angle in the lists (-1 outside).
  std::int32_t FindBestAzimuthIndex_(float azimuth, bool* notJustOnPlan = nullptr) const;
  std::int32_t FindBestSiteIndex_(float site, bool* notJustOnPlan = nullptr) const;

  // --- Derived quantities ------------------------------------------------------
  Status Tilt(hvInterpolationMethod typeOfInterpolation);
  Status Tilt2(hvInterpolationMethod interpolationMethod, float value);
  // Element (0, k) the site k, (1, k) the intensity at Azimuth on it.
  Result<FloatArray> IntensitiesInPlan(hvInterpolationMethod typeOfInterpolation,
                                       float azimuth) const;
  Result<float> AzimuthForMaxIntensity() const;
  Result<float> SiteForMaxIntensity() const;
  Result<float> MaxIntensity() const;
  // Element (0, k) = 0.1 k mounting heights, (1, k) the utilisation factor in percent.
  Result<FloatArray> UtilisationFactor(hvInterpolationMethod typeOfInterpolation,
                                       hvUtilisationFactor position) const;
  Status IncreaseIntensities(float factor);
  // Writes M(ap[0] azimuth, ap[1] inclination, ap[2] rotation) row by row into mat.
  Status ChangePhotoMetricBase_(const std::array<float, 3>& ap, std::array<float, 9>& mat) const;
  Result<float> SiteOfMaxIntensityForAzimuth(hvInterpolationMethod typeOfInterpolation,
                                             float azimuth) const;
  // 4 x 10527 values: (x, y, 0, E) of a 121 x 87 grid at 0.1 spacing.
  Result<FloatArray> Isolux(hvInterpolationMethod typeOfInterpolation,
                            hvIsoluxResult typeOfIsolux) const;
  Status CutAtSite(hvInterpolationMethod interpolationMethod, float value);
  Status ClearAtSite(float value);
  // The share of the lamp flux (percent) between two sites; a negative bound
  // stands for the first or the last site.
  Result<float> Efficiency(hvInterpolationMethod typeOfInterpolation, float firstPlan = -1,
                           float lastPlan = -1) const;

  // --- For the format readers and exporters --------------------------------------
  const MatrixTable& Table_() const { return table_; }
  // Takes over a table a reader filled: symmetry, counts and lists (and the
  // laboratory inclination when the table carries one), and marks it loaded.
  void Adopt_(MatrixTable table);
  EventSource<IMatrixEvent_>& Events() { return events_; }
  // The readers of the MAT format, with their engine errors.
  static Status ReadMAT(const std::string& filename, MatrixTable& scratch);
  Status WriteMAT(const std::string& filename) const;

  // --- Text table export and LMT import ----------------------------------------
  // Planes across, sites down, "%-7.2f" items and a one-character separator;
  // angles in degrees unless formatToAngle is hvRadians. The file is replaced.
  Status ExportToASCII(const Text& filename, const Text& separator,
                       hvAngleUnit formatToAngle) const;
  // Empties the matrix, then reads the "[H]", "[V]" and "[TABLE1]" sections of
  // an LMT file; a plane at 2 pi is added when the file lacks it.
  Status ImportFromLMT(const Text& filename);

 protected:
  Matrix() = default;

 private:
  void Reset();
  void Unload();
  Status Tilted(float t);
  Status SymmetryImpl(std::int32_t value);

  Text number_;
  Text filename_;
  hvMatrixFormat format_ = hvMATFormat;
  bool autoRead_ = true;
  bool loaded_ = false;
  MatrixTable table_;
  std::string readRefusal_;
  float inclinationInLaboratory_ = 0;
  float inclinationInUse_ = 0;
  float azimuthInUse_ = 0;
  float rotationInUse_ = 0;
  EventSource<IMatrixEvent_> events_;
};

}  // namespace hv
