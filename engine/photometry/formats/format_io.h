// What the photometric text readers and exporters share: the reading file with
// its size (every count is checked against it before anything is allocated),
// the C run-time number conversions, the header requests an exporter makes of
// its host, and the exporters' file with its wrapped number lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometric_file.h"

namespace hv::formats {

constexpr std::string_view kMatrixSource = "Matrix.Matrix.1";
// An engine failure raised by the matrix class.
inline Status Fail(Code code) { return Raise(code, kMatrixSource); }
inline Status Invalid() { return Fail(Code::InvalidFileFormat); }

// --- Reading ---------------------------------------------------------------------

// A photometric file opened for reading, with its length.
class InputFile {
 public:
  // Opens an existing file read-only; false when it cannot be opened.
  bool Open(const std::string& name);
  std::int64_t Size() const { return size_; }
  PhotometricFile& file() { return file_; }

  // The primitives of PhotometricFile into a buffer of `size` bytes (so at
  // most size - 2 characters); false as there.
  bool Field(std::string& out, int size, char separator);
  bool Token(std::string& out, int size, const char* separators);
  bool SkipLine() { return file_.SkipLine(); }

  // True when `values` further values can still be in the file: each takes
  // at least one byte, so a count beyond the file's length is a broken header
  // and is refused before anything is sized by it.
  bool CanHold(std::int64_t values) const { return values >= 0 && values <= size_; }

 private:
  PhotometricFile file_;
  std::int64_t size_ = 0;
};

// C's atof and atol on field text: the leading number, 0 when there is none.
double Atof(std::string_view text);
std::int32_t Atol(std::string_view text);
// A number read from a file as a single real: false when it does not fit one
// (a table of infinities is no photometry).
bool ToSingle(double value, float& out);
// The field holds a number over its whole length (strtod consumed it all).
bool WholeNumber(std::string_view text, double& value);

// Degrees <-> radians in single precision, as every format converts.
float ToRadians(float degrees);
float ToDegrees(float radians);

// The table's lists ascend strictly (the interpolation brackets rely on it).
bool Ascending(const std::vector<float>& list);
// Copies plane `source` over plane `target`, all sites.
void CopyPlane(MatrixTable& t, std::int32_t target, std::int32_t source);
// Appends a plane at `azimuth` whose intensities are a copy of plane `source`.
void AppendPlane(MatrixTable& t, float azimuth, std::int32_t source);

// The luminous flux of the table, in the unit of its intensities times
// steradians: trapezoidal zones between the sites, each plane weighted by
// half the angle to its neighbours (the plane at 0 counted through the last).
double TableFlux(const MatrixTable& t);

// --- Exporting -----------------------------------------------------------------------

// Stores the file name as the settings' last file error and refuses a matrix
// that is not loaded: the start of every export.
Status BeginExport(const Matrix& matrix, const Text& filename);

// The exporters' file. Create refuses at once a file that cannot be created
// there; the text is gathered and reaches the disk whole in Commit (an
// existing file is replaced), so that an export that fails on the way leaves
// no file and any previous file as it was.
class OutputFile {
 public:
  Status Create(const Text& filename);
  Status Write(std::string_view bytes);
  // The bytes and CR LF.
  Status Line(std::string_view bytes);
  // Writes the complete file, with the statuses of SaveWholeFile.
  Status Commit();

 private:
  std::string name_;
  std::string bytes_;
};

// Numbers written one after the other, separated by what their text carries,
// with CR LF before a number that would take the line beyond `width`
// characters. A line starts with `start` characters already on it.
class WrappedLine {
 public:
  explicit WrappedLine(OutputFile& out, int start = 0, int width = 78)
      : out_(out), count_(start), width_(width) {}
  Status Item(std::string_view text);
  // Closes the block with CR LF.
  Status End() { return out_.Write("\r\n"); }

 private:
  OutputFile& out_;
  int count_;
  int width_;
};

// printf's "%.*f" and "%li", locale-free.
std::string Fixed(double value, int decimals);
std::string Int(std::int64_t value);

// Which event of `_IMatrixEvent` carries an exporter's requests.
enum class ExportEvent { IES, LDT, CEN, CIB, INR, PHL, CIE, CDF };

// The header requests of one export. Each value is preset by the exporter,
// offered to every connected host in turn with the same variable (each host
// sees what the one before left, the last answer stands, and with no host the
// preset stands), converted to the type the format needs (a failed conversion
// ends the export with its status) and checked (a refused value ends it with
// E_INVALIDARG, without error text).
class HeaderRequests {
 public:
  HeaderRequests(Matrix& matrix, ExportEvent event, std::int32_t version = 0)
      : matrix_(matrix), event_(event), version_(version) {}

  // The answer as the hosts left it.
  Variant Ask(std::string_view key, std::int32_t index, Variant preset);

  Result<std::int32_t> Integer(std::string_view key, std::int32_t index, Variant preset,
                               const std::function<bool(std::int32_t)>& accept = {});
  Result<float> Real(std::string_view key, std::int32_t index, Variant preset,
                     const std::function<bool(float)>& accept = {});
  // The answer as text in the files' code page; line breaks become blanks so
  // that a host text can never cut a line of the format in two.
  Result<std::string> Text(std::string_view key, std::int32_t index, Variant preset = Variant());
  // A count of 1 or more, or -1 for the matrix's own angles.
  Result<std::int32_t> Count(std::string_view key, std::int32_t index = -1);
  // With `count` -1 the automatic list; otherwise the host's answer to `key`,
  // which must be a one-dimensional array of exactly `count` single reals.
  Result<std::vector<float>> Angles(std::string_view key, std::int32_t count,
                                    std::vector<float> automatic);

 private:
  Matrix& matrix_;
  ExportEvent event_;
  std::int32_t version_;
};

// The matrix's intensity at a C plane and a site given in degrees (whatever
// the settings' angle unit), by linear interpolation with its out-of-range
// error on.
Result<float> IntensityAtDegrees(const Matrix& matrix, float azimuth, float site);

// The first `count` entries of a radian list, in degrees.
std::vector<float> DegreesOf(const std::vector<float>& radians, std::size_t count);

}  // namespace hv::formats
