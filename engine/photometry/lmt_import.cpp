// LMT files: a keyword text whose sections "[H]" (horizontal angles), "[V]"
// (vertical angles) and "[TABLE1]" (intensities, horizontal angle by horizontal
// angle) make the matrix. Markers are blank-separated tokens; inside a section
// the fields are separated by commas or line ends.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/numbers.h"
#include "engine/geometry/rotation.h"
#include "engine/photometry/ascii_table.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometric_file.h"

namespace hv {
namespace {

constexpr std::string_view kSource = "Matrix.Matrix.1";
Status Fail(Code code) { return Raise(code, kSource); }

class LmtReader {
 public:
  LmtReader(PhotometricFile& file, std::int32_t size) : file_(file), size_(size) {}

  // The next blank-separated token; false at the end of the file.
  bool Token(std::string& token) {
    char buffer[80];
    if (!file_.ReadToken(buffer, sizeof buffer, " ")) return false;
    token = buffer;
    return true;
  }
  // The next comma-separated field read as a real ("%f"): its leading number,
  // which must fit a single real.
  bool Real(float& value) {
    std::string field;
    if (!Field(field)) return false;
    std::size_t used = 0;
    const double v = ParseDouble(field, &used);
    return used > 0 && formats::ToSingle(v, value);
  }
  // A count: the leading decimal integer of the next field, at least 2 and
  // no more values than the file has bytes.
  bool Count(std::int32_t& value) {
    std::string field;
    if (!Field(field)) return false;
    std::size_t used = 0;
    value = ParseInt(field, &used);
    return used > 0;
  }
  bool Fits(double values) const { return values <= static_cast<double>(size_); }

 private:
  bool Field(std::string& field) {
    char buffer[80];
    if (!file_.ReadField(buffer, sizeof buffer, ',')) return false;
    field = buffer;
    return true;
  }
  PhotometricFile& file_;
  std::int32_t size_;
};

bool StartsWith(const std::string& token, const char* marker) {
  return token.compare(0, std::strlen(marker), marker) == 0;
}

// Reads count angles in degrees into radians.
bool ReadAngles(LmtReader& reader, std::int32_t count, std::vector<float>& angles) {
  angles.assign(static_cast<std::size_t>(count), 0.0f);
  for (float& a : angles) {
    if (!reader.Real(a)) return false;
    a *= kDegreesToRadians;
  }
  return true;
}

Status ReadLmt(const std::string& name, MatrixTable& table) {
  PhotometricFile file;
  if (!file.Open(name, PhotometricFile::Access::Read, PhotometricFile::Disposition::OpenExisting))
    return Fail(Code::CantOpenFile);
  const std::int32_t size = file.Seek(0, PhotometricFile::FromEnd);
  if (size < 0 || file.Seek(0, PhotometricFile::FromStart) != 0) return Fail(Code::CantReadFile);
  LmtReader reader(file, size);

  std::int32_t nH = 0, nV = 0;  // as listed in the file
  bool appended = false, haveH = false, haveV = false, haveTable = false;
  std::vector<float> intensities;
  std::string token;
  while (!(haveH && haveV && haveTable)) {
    if (!reader.Token(token)) return Fail(Code::InvalidFileFormat);
    if (StartsWith(token, "[H]")) {
      if (!reader.Count(nH) || nH < 2 || !reader.Fits(nH)) return Fail(Code::InvalidFileFormat);
      if (!ReadAngles(reader, nH, table.azimuths)) return Fail(Code::InvalidFileFormat);
      appended = std::fabs(table.azimuths.back() - kTwoPi) > 1.1920929e-7f;
      if (appended) table.azimuths.push_back(kTwoPi);
      haveH = true;
    } else if (StartsWith(token, "[V]")) {
      if (!reader.Count(nV) || nV < 2 || !reader.Fits(nV)) return Fail(Code::InvalidFileFormat);
      if (!ReadAngles(reader, nV, table.sites)) return Fail(Code::InvalidFileFormat);
      haveV = true;
    } else if (StartsWith(token, "[TABLE1]")) {
      std::int32_t h = 0, v = 0;
      if (!reader.Count(h) || h != nH || !reader.Count(v) || v != nV)
        return Fail(Code::InvalidFileFormat);
      if (!reader.Fits(static_cast<double>(nH) * nV)) return Fail(Code::InvalidFileFormat);
      intensities.assign(static_cast<std::size_t>(nH) * static_cast<std::size_t>(nV), 0.0f);
      for (float& value : intensities)
        if (!reader.Real(value)) return Fail(Code::InvalidFileFormat);
      haveTable = true;
    }
  }
  // Sections read again or out of order may have left lists of other lengths
  // than the table was read for: such a file has no consistent table.
  const std::int32_t planes = nH + (appended ? 1 : 0);
  if (table.NumberOfAzimuths() != planes || table.NumberOfSites() != nV ||
      intensities.size() != static_cast<std::size_t>(nH) * static_cast<std::size_t>(nV))
    return Fail(Code::InvalidFileFormat);

  table.intensities = std::move(intensities);
  if (appended)
    for (std::int32_t s = 0; s < nV; ++s) table.intensities.push_back(table.at(0, s));
  // Every plane shares the mean intensity of the first site (the 2 pi plane counts).
  // Summed in double: single reals near their largest would overflow.
  double sum = 0;
  for (std::int32_t p = 0; p < planes; ++p) sum += table.at(p, 0);
  const auto mean = static_cast<float>(sum / planes);
  for (std::int32_t p = 0; p < planes; ++p) table.at(p, 0) = mean;
  table.Symmetry = hvNoSymmetry;
  return Status();
}

}  // namespace

Status Matrix::ImportFromLMT(const Text& filename) {
  // Emptied first, whatever follows; the file name, format and the azimuth
  // and rotation in use stay.
  Reset();
  number_ = Text(std::u16string());
  MatrixTable scratch;
  Status read;
  try {
    read = ReadLmt(ascii_table::FileName(filename), scratch);
  } catch (const std::bad_alloc&) {
    read = Status(Code::E_OUTOFMEMORY);
  }
  if (read.failed()) return read;
  Adopt_(std::move(scratch));
  return loaded_ ? Status() : Error(Code::InvalidFileFormat);
}

}  // namespace hv
