// Drawing files in DXF. A drawing comes from anywhere: import reads only an
// ASCII DXF whose counts the file can hold, converts it into a new document and
// hands it over only once it is complete, so a failure leaves the target as it
// was. Export writes our own ASCII DXF R12 through the atomic file writer.
// DWG and binary DXF are neither read nor written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "base/ordinary_file.h"
#include "base/status.h"
#include "platform/cad/document.h"

namespace hv::cad {

// True when the drawing was read and now fills `doc`; false leaves `doc` untouched.
// Only an ordinary file of at most kMaxDrawingBytes is read.
[[nodiscard]] bool ImportDxf(const std::filesystem::path& path, Document& doc);
// The same, telling a file that was not read (refusal) from one that was read
// but holds no drawing this reader takes (read false, refusal None).
struct DxfImport {
  FileRefusal refusal = FileRefusal::None;
  bool read = false;
};
[[nodiscard]] DxfImport ReadDxfFile(const std::filesystem::path& path, Document& doc);
// The same from bytes already in memory.
[[nodiscard]] bool ImportDxfBytes(std::span<const std::uint8_t> bytes, Document& doc);

// Writes the whole drawing as DXF R12 (AC1009). `version` is accepted for the
// CAD link's save call and has no effect. False, with no file left behind and
// an existing file unchanged, when it cannot be written or the name ends ".dwg".
[[nodiscard]] bool ExportDxf(const Document& doc, const std::filesystem::path& path,
                             int version = 100);
// The same, with the cause of a failure: the atomic writer's status, or
// E_INVALIDARG for a name ending ".dwg".
[[nodiscard]] Status WriteDxf(const Document& doc, const std::filesystem::path& path);
// How far an export has come, in entities written of all of the drawing's
// (model space and blocks); answering false stops it.
using DxfProgress = std::function<bool(std::int64_t written, std::int64_t total)>;
// WriteDxf that reports its progress every few hundred entities. Stopped, it
// answers E_ABORT and writes nothing: an existing file stays as it was.
[[nodiscard]] Status WriteDxf(const Document& doc, const std::filesystem::path& path,
                              const DxfProgress& progress);
// The bytes ExportDxf writes.
std::string FormatDxf(const Document& doc);

}  // namespace hv::cad
