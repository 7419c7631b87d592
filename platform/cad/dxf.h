// Drawing files in DXF. A drawing comes from anywhere: import reads only an
// ASCII DXF whose counts the file can hold, converts it into a new document and
// hands it over only once it is complete, so a failure leaves the target as it
// was; a drawing that would never end, or would cost more to draw than
// kMaxDrawnPrimitives, is not handed over either. Export writes our own ASCII
// DXF R12 through the atomic file writer. DWG and binary DXF are neither read
// nor written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ordinary_file.h"
#include "base/status.h"
#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"

namespace hv::cad {

// How far an import or an export has come, in entities (an export counts
// those of model space and blocks); answering false stops it.
using DxfProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// True when the drawing was read and now fills `doc`; false leaves `doc` untouched.
// Only an ordinary file of at most kMaxDrawingBytes is read.
[[nodiscard]] bool ImportDxf(const std::filesystem::path& path, Document& doc);
// Why a file that was read was not taken.
enum class DxfCause {
  None,
  NotADrawing,    // no drawing this reader takes (DXF as text), or damaged
  TooMuchToDraw,  // it would cost more than kMaxDrawnPrimitives to draw
  InsertsItself,  // the block `block` inserts itself, directly or through others
  NestedTooDeep,  // model space inserts `block`, whose blocks nest deeper than kMaxNesting
  NoMemory,
  Stopped,  // the progress answered false
};
// The same, telling a file that was not read (refusal) from one that was read
// but not taken (cause). The drawing is read a piece at a time, so that what
// it holds while it is read is little beside the file and the drawing made.
struct DxfImport {
  FileRefusal refusal = FileRefusal::None;
  bool read = false;
  DxfCause cause = DxfCause::None;
  std::string block;
  // Of a drawing taken: the kinds of entity it holds that are not drawn
  // (hatches, images, ...), by their record's name in alphabetical order,
  // each with how many model space and the blocks hold.
  std::vector<std::pair<std::string, std::size_t>> notDrawn;
};
//
// What a drawing may cost is counted as it is read, and a drawing whose
// model space alone holds more records that draw than it may cost is refused
// before any of them is stored; points are held as their positions (a run),
// so that what is held stays within a few times the file. `maxPrimitives`
// is kMaxDrawnPrimitives but where a test asks for less.
[[nodiscard]] DxfImport ReadDxfFile(const std::filesystem::path& path, Document& doc,
                                    const DxfProgress& progress = {},
                                    std::uint64_t maxPrimitives = kMaxDrawnPrimitives);
// The same from bytes already in memory.
[[nodiscard]] DxfImport ImportDxfText(std::string_view bytes, Document& doc,
                                      const DxfProgress& progress = {},
                                      std::uint64_t maxPrimitives = kMaxDrawnPrimitives);
[[nodiscard]] bool ImportDxfBytes(std::span<const std::uint8_t> bytes, Document& doc);
// A drawing file of at least this size takes long enough to read that the
// program reads it off the window's thread, with its progress and Cancel.
inline constexpr std::uint64_t kLargeDrawingBytes = 4 * kMiB;
// A smaller file may cost more than its bytes tell (many blocks, a long
// layer table): what reading it takes is measured by a scan of it, in units
// of an ordinary entity, and this much or more is read off the window's
// thread too. It is what a file of kLargeDrawingBytes of the shortest
// ordinary lines (46 bytes) takes, a few tenths of a second.
inline constexpr std::size_t kLargeDrawingWork = 90'000;
// The scan's measure of what reading `bytes` takes (a few milliseconds a
// megabyte).
[[nodiscard]] std::size_t DxfReadWork(std::string_view bytes);

// Writes the whole drawing as DXF R12 (AC1009). `version` is accepted for the
// CAD link's save call and has no effect. False, with no file left behind and
// an existing file unchanged, when it cannot be written or the name ends ".dwg".
[[nodiscard]] bool ExportDxf(const Document& doc, const std::filesystem::path& path,
                             int version = 100);
// The same, with the cause of a failure: the atomic writer's status, or
// E_INVALIDARG for a name ending ".dwg".
[[nodiscard]] Status WriteDxf(const Document& doc, const std::filesystem::path& path);
// WriteDxf that reports its progress every few hundred entities. Stopped, it
// answers E_ABORT and writes nothing: an existing file stays as it was.
[[nodiscard]] Status WriteDxf(const Document& doc, const std::filesystem::path& path,
                              const DxfProgress& progress);
// The bytes ExportDxf writes.
std::string FormatDxf(const Document& doc);

}  // namespace hv::cad
