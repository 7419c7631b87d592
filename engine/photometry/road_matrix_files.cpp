// The files of the road reflection tables: the binary table (little-endian
// single reals: NB, NT, two reserved, the betas, the tan gammas, NB rows of NT
// coefficients, Q0), the ".mat" table (the same without Q0), the text table
// (NB, betas in degrees, NT, tan gammas, Q0, coefficients by tan gamma) and the
// text export for people and spreadsheets.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/geometry/rotation.h"
#include "engine/photometry/ascii_table.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/photometric_file.h"
#include "engine/photometry/road_matrix.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

constexpr std::string_view kSource = "RoadMatrix.RoadMatrix.1";
Status Fail(Code code) { return Raise(code, kSource); }

bool ReadFloats(PhotometricFile& file, std::vector<float>& values, std::size_t n) {
  values.resize(n);
  return ReadFloatsLE(file, values.data(), n);
}

// The binary table, with or without its final Q0 (".mat": Q0 is 1).
Result<RoadTable> ReadBinary(const std::string& name, bool withQo) {
  PhotometricFile file;
  if (!file.Open(name, PhotometricFile::Access::Read, PhotometricFile::Disposition::OpenExisting))
    return Fail(Code::CantOpenFile);
  const std::int32_t size = file.Seek(0, PhotometricFile::FromEnd);
  if (size < 0 || file.Seek(0, PhotometricFile::FromStart) != 0) return Fail(Code::CantReadFile);

  std::vector<float> header;
  if (!ReadFloats(file, header, 4)) return Fail(Code::CantReadFile);
  if (!(header[0] >= 2.0f) || !(header[1] >= 2.0f)) return Fail(Code::InvalidFileFormat);
  // Counts the file cannot hold are refused before anything is allocated (they
  // would end in a short read anyway).
  const double nb = std::floor(static_cast<double>(header[0]));
  const double nt = std::floor(static_cast<double>(header[1]));
  const double needed = 16.0 + 4.0 * (nb + nt + nb * nt + (withQo ? 1.0 : 0.0));
  if (needed > static_cast<double>(size)) return Fail(Code::InvalidFileFormat);

  RoadTable table;
  if (!ReadFloats(file, table.betas, static_cast<std::size_t>(nb)) ||
      !ReadFloats(file, table.tgGammas, static_cast<std::size_t>(nt)) ||
      !ReadFloats(file, table.values, static_cast<std::size_t>(nb * nt)))
    return Fail(Code::InvalidFileFormat);
  if (withQo) {
    std::vector<float> qo;
    if (!ReadFloats(file, qo, 1)) return Fail(Code::InvalidFileFormat);
    table.Qo = qo[0];
  } else {
    table.Qo = 1.0f;
  }
  return table;
}

// The tokens of the text table: fields separated by blanks or line ends.
class TokenReader {
 public:
  explicit TokenReader(PhotometricFile& file) : file_(file) {}
  bool Next(std::string& token) {
    char buffer[80];
    if (!file_.ReadToken(buffer, sizeof buffer, " ")) return false;
    token = buffer;
    return true;
  }
  // "%f": the leading number of the token; none, or one beyond the range of a
  // single real, is a format fault.
  bool Float(float& value) {
    std::string token;
    if (!Next(token)) return false;
    std::size_t used = 0;
    const double v = ParseDouble(token, &used);
    return used > 0 && formats::ToSingle(v, value);
  }
  // A decimal count: its leading digits, 0 when there are none.
  bool Count(std::int32_t& value) {
    std::string token;
    if (!Next(token)) return false;
    value = ParseInt(token);
    return true;
  }

 private:
  PhotometricFile& file_;
};

Result<RoadTable> ReadText(const std::string& name) {
  PhotometricFile file;
  if (!file.Open(name, PhotometricFile::Access::Read, PhotometricFile::Disposition::OpenExisting))
    return Fail(Code::CantOpenFile);
  // Every value takes at least one byte of the file: no count may pass its size.
  const std::int32_t size = file.Seek(0, PhotometricFile::FromEnd);
  if (size < 0 || file.Seek(0, PhotometricFile::FromStart) != 0) return Fail(Code::CantReadFile);
  const auto fits = [size](double count) { return count <= static_cast<double>(size); };

  TokenReader tokens(file);
  RoadTable table;
  std::int32_t nb = 0, nt = 0;
  // Fewer than two values on an axis leave nothing to interpolate between.
  if (!tokens.Count(nb) || nb < 2 || !fits(nb)) return Fail(Code::InvalidFileFormat);
  table.betas.resize(static_cast<std::size_t>(nb));
  for (float& beta : table.betas) {
    if (!tokens.Float(beta)) return Fail(Code::InvalidFileFormat);
    beta *= kDegreesToRadians;
  }
  if (!tokens.Count(nt) || nt < 2 || !fits(nt)) return Fail(Code::InvalidFileFormat);
  table.tgGammas.resize(static_cast<std::size_t>(nt));
  for (float& tg : table.tgGammas)
    if (!tokens.Float(tg)) return Fail(Code::InvalidFileFormat);
  if (!tokens.Float(table.Qo)) return Fail(Code::InvalidFileFormat);
  if (!fits(static_cast<double>(nb) * nt)) return Fail(Code::InvalidFileFormat);
  table.values.resize(static_cast<std::size_t>(nb) * static_cast<std::size_t>(nt));
  for (std::int32_t j = 0; j < nt; ++j)
    for (std::int32_t i = 0; i < nb; ++i)
      if (!tokens.Float(table.values[static_cast<std::size_t>(i) * static_cast<std::size_t>(nt) +
                                     static_cast<std::size_t>(j)]))
        return Fail(Code::InvalidFileFormat);
  return table;
}

// Runs a reader, turning a failed allocation into the out-of-memory status.
template <class Reader>
Result<RoadTable> Guarded(Reader reader) {
  try {
    return reader();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

}  // namespace

Status RoadMatrix::Read() {
  Result<Text> name = Filename();
  if (!name.ok()) {
    Unload();
    return name.status();
  }
  EngineSetting().LastFileError_(*name).ignore();  // always S_OK
  if (!*name || (*name)->empty()) {
    Unload();
    return Error(Code::NumberNotDefined);
  }
  const std::string path = Utf16ToUtf8(**name);
  return Commit(Guarded([&] { return ReadBinary(path, true); }));
}

Status RoadMatrix::ImportMat(const Text& filename) {
  const std::string path = ascii_table::FileName(filename);
  return Commit(Guarded([&] { return ReadBinary(path, false); }));
}

Status RoadMatrix::ImportFromASCII(const Text& filename) {
  number_ = Text(std::u16string());
  Unload();
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  const std::string path = ascii_table::FileName(filename);
  return Commit(Guarded([&] { return ReadText(path); }));
}

Status RoadMatrix::Write(const Text& filename) try {
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  std::string bytes;
  bytes.reserve(4 * (5 + table_.betas.size() + table_.tgGammas.size() + table_.values.size()));
  AppendFloatLE(bytes, static_cast<float>(table_.NB()));
  AppendFloatLE(bytes, static_cast<float>(table_.NT()));
  AppendFloatLE(bytes, 0.0f);
  AppendFloatLE(bytes, 0.0f);
  for (float b : table_.betas) AppendFloatLE(bytes, b);
  for (float t : table_.tgGammas) AppendFloatLE(bytes, t);
  for (float v : table_.values) AppendFloatLE(bytes, v);
  AppendFloatLE(bytes, table_.Qo);
  // An existing file is never replaced.
  return SaveWholeFile(ascii_table::FileName(filename), bytes, storage::Existing::Keep, ProgID());
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status RoadMatrix::ExportToASCII(const Text& filename, const Text& separator,
                                 hvAngleUnit angleUnit) try {
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const std::optional<char> sep = ascii_table::SeparatorByte(separator);
  if (!sep) return Error(Code::SeparatorLength);

  const std::string s(1, *sep);
  const std::string eol = "\r\n";
  const bool radians = angleUnit == hvRadians;
  const std::size_t nb = table_.betas.size(), nt = table_.tgGammas.size();

  std::string text = "    B   " + s;
  for (std::size_t i = 0; i < nb; ++i) {
    const float beta = radians ? table_.betas[i] : table_.betas[i] * kRadiansToDegrees;
    text += ascii_table::Item(beta, 2) + (i + 1 < nb ? s : eol);
  }
  text += " TGamma " + eol;
  for (std::size_t j = 0; j < nt; ++j) {
    text += ascii_table::Item(table_.tgGammas[j], 2) + s;
    for (std::size_t i = 0; i < nb; ++i)
      text += ascii_table::Item(table_.values[i * nt + j], 5) + (i + 1 < nb ? s : eol);
  }
  return SaveWholeFile(ascii_table::FileName(filename), text, storage::Existing::Replace, ProgID());
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv
