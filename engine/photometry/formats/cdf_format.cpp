// CDF tables: one fixed grid of 52 C planes and 36 gamma angles, the values
// in fields of exactly four characters, seventeen fields a line, row by row
// in gamma order and, within a row, in the file's own column order.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/formats/format_io.h"
#include "engine/photometry/formats/formats.h"

namespace hv {
namespace {

using namespace formats;

constexpr int kRows = 36, kColumns = 52, kPlanes = 53, kPerLine = 17;

std::array<float, kRows> Gammas() {
  std::array<float, kRows> g{};
  int i = 0;
  for (float v : {0.0f, 10.0f, 20.0f, 30.0f, 35.0f, 40.0f, 45.0f}) g[i++] = v;
  for (int k = 0; k < 24; ++k) g[i++] = 47.5f + 2.5f * static_cast<float>(k);
  for (float v : {120.0f, 135.0f, 150.0f, 165.0f, 180.0f}) g[i++] = v;
  return g;
}

// The file's columns: 270 to 355, 0 to 90, then 255 down to 105.
std::array<float, kColumns> Columns() {
  std::array<float, kColumns> c{};
  int i = 0;
  for (float v : {270.0f, 285.0f, 300.0f}) c[i++] = v;
  for (int k = 0; k < 10; ++k) c[i++] = 310.0f + 5.0f * static_cast<float>(k);
  for (int k = 0; k < 11; ++k) c[i++] = 5.0f * static_cast<float>(k);
  for (float v : {60.0f, 75.0f, 90.0f, 255.0f, 240.0f}) c[i++] = v;
  for (int k = 0; k < 21; ++k) c[i++] = 230.0f - 5.0f * static_cast<float>(k);
  for (float v : {120.0f, 105.0f}) c[i++] = v;
  return c;
}

// The plane (ascending azimuths 0 .. 360) of each column.
int PlaneOfColumn(int column) {
  if (column < 13) return 39 + column;  // 270 to 355
  if (column < 27) return column - 13;  // 0 to 90
  return 38 - (column - 27);            // 255 down to 105
}

}  // namespace

Status ReadCDF(const std::string& filename, MatrixTable& scratch) {
  InputFile in;
  if (!in.Open(filename)) return Fail(Code::CantOpenFile);
  if (!in.SkipLine()) return Invalid();
  std::vector<float> fields(static_cast<std::size_t>(kRows * kColumns));
  char buffer[8];
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0 && i % kPerLine == 0) in.SkipLine();  // a short read below tells
    if (!in.file().ReadBytes(buffer, sizeof buffer, 4)) return Invalid();
    if (!ToSingle(Atof(std::string_view(buffer, 4)), fields[i])) return Invalid();
  }

  MatrixTable t;
  t.Symmetry = hvNoSymmetry;
  const auto columns = Columns();
  t.azimuths.assign(kPlanes, 0.0f);
  for (int c = 0; c < kColumns; ++c)
    t.azimuths[static_cast<std::size_t>(PlaneOfColumn(c))] = ToRadians(columns[static_cast<std::size_t>(c)]);
  t.azimuths[kPlanes - 1] = kTwoPi;
  for (float g : Gammas()) t.sites.push_back(ToRadians(g));
  t.intensities.assign(static_cast<std::size_t>(kPlanes * kRows), 0.0f);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      t.at(PlaneOfColumn(c), r) = fields[static_cast<std::size_t>(r * kColumns + c)];
  CopyPlane(t, kPlanes - 1, 0);
  scratch = std::move(t);
  return Status();
}

Status ExportToCDF(Matrix& matrix, const Text& Filename) {
  HV_TRY(BeginExport(matrix, Filename));
  // Every field holds four characters: a table whose values do not fit is
  // refused before the file is touched, rather than written shifted.
  const auto columns = Columns();
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(kRows * kColumns));
  for (float g : Gammas()) {
    for (float c : columns) {
      // Points outside the table are written as the interpolation leaves them.
      const Result<float> value =
          matrix.IntensityByInterpolation_(hvLinearInterpolation, ToRadians(c), ToRadians(g), false);
      std::string text = Fixed(value.value_or(0.0f), 0);
      if (text.size() > 4) return Code::E_INVALIDARG;
      fields.push_back(std::string(4 - text.size(), ' ') + text);
    }
  }

  OutputFile out;
  HV_TRY(out.Create(Filename));
  HeaderRequests ask(matrix, ExportEvent::CDF);
  HV_TRY(out.Write("   1   0   0"));
  HV_ASSIGN(const std::string date, ask.Text("Date", -1, Variant(u"20040101")));
  HV_TRY(out.Write(date));
  HV_ASSIGN(const std::string description, ask.Text("Description", -1, Variant(matrix.Number())));
  HV_TRY(out.Line(description));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    HV_TRY(out.Write(fields[i]));
    if ((i + 1) % kPerLine == 0) HV_TRY(out.Write("\r\n"));
  }
  return out.Commit();
}

}  // namespace hv
