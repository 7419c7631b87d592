// The intensity matrix as a plain text table: C planes across, gamma angles
// down, one separator character between items, CR LF line ends.
#include <new>

#include "engine/geometry/rotation.h"
#include "engine/photometry/ascii_table.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometric_file.h"
#include "engine/core/setting.h"

namespace hv {

Status Matrix::ExportToASCII(const Text& filename, const Text& separator,
                             hvAngleUnit formatToAngle) const try {
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const std::optional<char> sep = ascii_table::SeparatorByte(separator);
  if (!sep) return Error(Code::SeparatorLength);

  const std::string s(1, *sep);
  const std::string eol = "\r\n";
  const bool radians = formatToAngle == hvRadians;
  auto angle = [radians](float a) { return radians ? a : a * kRadiansToDegrees; };
  const MatrixTable& t = table_;
  const std::int32_t nA = t.NumberOfAzimuths(), nS = t.NumberOfSites();

  std::string text = "   C   " + s;
  for (std::int32_t p = 0; p < nA; ++p)
    text += ascii_table::Item(angle(t.azimuths[static_cast<std::size_t>(p)]), 2) + (p + 1 < nA ? s : eol);
  text += " Gamma " + eol;
  for (std::int32_t site = 0; site < nS; ++site) {
    text += ascii_table::Item(angle(t.sites[static_cast<std::size_t>(site)]), 2) + s;
    for (std::int32_t p = 0; p < nA; ++p)
      text += ascii_table::Item(t.at(p, site), 2) + (p + 1 < nA ? s : eol);
  }
  return SaveWholeFile(ascii_table::FileName(filename), text, storage::Existing::Replace, ProgID());
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv
