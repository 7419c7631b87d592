// Report templates: which kinds of section a project report holds, kept as
// an ordered collection and stored in one binary templates file. Standard C++
// only: the main window, the templates dialog and the report tree read them.
//
// The templates file, little-endian: Int32 -1, Int32 count, then per template
// Int32 L, L bytes of the name in Windows-1252, fifteen Int16 switches in the
// field order of Template (True written as -1, any non-zero read as True).
// The older layout, whose first Int32 is the count and whose records carry
// fourteen switches (no ILESheet), is read and never written. Bytes after the
// last record are ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"

namespace hv::lifecycle {

struct Template {
  std::u16string Name;
  bool GridsOrRoadDetail = false;
  bool LuminairesDetail = false;
  bool Summary = false;
  bool PlanView = false;
  bool View3D = false;
  bool CurrentView = false;
  bool Schema = false;
  bool Values = false;
  bool ISOCurves = false;
  bool Shading = false;
  bool Values2 = false;
  bool PolarDiagram = false;
  bool KDiagram = false;
  bool Document = false;
  bool ILESheet = false;

  bool operator==(const Template&) const = default;
};

// The template a collection falls back on: no name, every switch on but
// Values2, Document and ILESheet.
Template DefaultTemplate();

class Templates {
 public:
  // A copy of every template in order, with no remembered file name; none when
  // memory runs out.
  std::unique_ptr<Templates> Clone() const noexcept;
  // Replaces the contents from `file`. Any failure (no file, a damaged one)
  // leaves the default template alone and the remembered name as it was;
  // a success remembers `file`. Never fails: the collection always ends with
  // at least one template.
  void Load(const std::filesystem::path& file) noexcept;
  void RemoveAll() { items_.clear(); }
  // A new template at the end: no name, every switch off. A reference into
  // the collection holds until the next Add, Remove or Load.
  Template& Add();
  // 0-based; DISP_E_BADINDEX outside 0 to Count() - 1.
  Result<Template*> Item(std::int32_t index);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // Later templates move down by one; DISP_E_BADINDEX outside.
  Status Remove(std::int32_t index);
  // The templates in order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Writes the templates file to `file`, or to the remembered name when `file`
  // is empty (E_INVALIDARG when both are). The file is replaced only once
  // written completely, so a failure leaves any earlier file as it was; the
  // collection never changes, the remembered name only on success. Failures
  // are those of hv::storage::WriteFileAtomically.
  Status Save(const std::filesystem::path& file = {});

  const std::filesystem::path& FileName() const { return fileName_; }

 private:
  void EnsureDefault();

  std::vector<Template> items_;
  std::filesystem::path fileName_;
};

// The main window's start-up: a new collection loaded from the templates
// file, every failure ignored; none only when memory runs out.
std::unique_ptr<Templates> LoadTemplates(const std::filesystem::path& templatesFilename) noexcept;

// The file's bytes as templates in order, or none when the bytes are damaged
// (a negative length, a length or count larger than the bytes left can hold,
// an end inside a record). A count of 0 or below gives no template.
std::optional<std::vector<Template>> ParseTemplatesFile(std::span<const std::uint8_t> bytes);
// The templates file of `templates`, in the current layout. A character
// outside Windows-1252 is written as "?", so the length, counted in UTF-16
// units, equals the bytes of the name.
std::vector<std::uint8_t> TemplatesFileBytes(std::span<const Template> templates);

}  // namespace hv::lifecycle
