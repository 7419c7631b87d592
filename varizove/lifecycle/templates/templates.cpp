/*
 * Turns the binary templates file into Template records and back, and keeps them in an editable
 * collection. Loading reads the whole file, parses it into a separate vector and takes that over
 * only when every record is intact; otherwise the collection falls back on the default template.
 * Saving builds all the bytes in memory before the file is replaced. Parser and writer walk the
 * same switch table, so its order is the file format and must not change. The file name is
 * remembered after a successful load or save, and a later save without a name uses it.
 */
#include "varizove/lifecycle/templates/templates.h"

#include <array>
#include <string>
#include <new>

#include "base/ordinary_file.h"
#include "base/text.h"
#include "base/storage/atomic_file.h"

namespace hv::lifecycle {
namespace {

// The switches in their file order; the older layout stops before the last.
constexpr std::array<bool Template::*, 15> kSwitches = {
    &Template::GridsOrRoadDetail, &Template::LuminairesDetail, &Template::Summary,   &Template::PlanView,
    &Template::View3D,            &Template::CurrentView,      &Template::Schema,    &Template::Values,
    &Template::ISOCurves,         &Template::Shading,          &Template::Values2,   &Template::PolarDiagram,
    &Template::KDiagram,          &Template::Document,         &Template::ILESheet};
// Tells the layouts apart: the older one starts with its count, for which -1 would make no sense.
constexpr std::int32_t kCurrentMarker = -1;

// A cursor over bytes it does not own. The position must never pass the end, or the subtraction in
// Left would wrap to a huge number.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - at_; }
  bool Int32(std::int32_t& value) {
    if (Left() < 4) return false;
    std::uint32_t v = 0;
    // Lowest byte first: 2C 01 00 00 gives 0x2C + 0x100 = 300, and FF FF FF FF gives -1.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    value = static_cast<std::int32_t>(v);
    at_ += 4;
    return true;
  }
  bool Int16NonZero(bool& value) {
    if (Left() < 2) return false;
    value = (bytes_[at_] | bytes_[at_ + 1]) != 0;
    at_ += 2;
    return true;
  }
  // Does no bounds check: the caller compares n with Left first. The view points into the input,
  // so it must be used while those bytes live.
  std::string_view Take(std::size_t n) {
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + at_);
    at_ += n;
    return {start, n};
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

Template DefaultTemplate() {
  Template t;
  for (auto field : kSwitches) t.*field = true;
  t.Values2 = false;
  t.Document = false;
  t.ILESheet = false;
  return t;
}

std::optional<std::vector<Template>> ParseTemplatesFile(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  std::int32_t first = 0;
  if (!in.Int32(first)) return std::nullopt;
  std::int32_t count = first;
  std::size_t switches = kSwitches.size();
  if (first == kCurrentMarker) {
    if (!in.Int32(count)) return std::nullopt;
  } else {
    // Older records lack ILESheet, the last switch, which therefore keeps its initial false.
    switches -= 1;
  }
  std::vector<Template> templates;
  // An empty list is a valid result, not damage; Load then adds the default template to it.
  if (count <= 0) return templates;
  // Every record takes at least its length and its switches: a count the
  // bytes left cannot hold is damage, found before anything is reserved.
  const std::size_t smallest = 4 + 2 * switches;
  // A record takes at least 4 + 2 * 15 = 34 bytes, or 32 in the older layout. With 100 bytes left,
  // 100 / 34 = 2, so a count of 3 is refused. Dividing avoids a product that could overflow.
  if (static_cast<std::size_t>(count) > in.Left() / smallest) return std::nullopt;
  templates.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t length = 0;
    if (!in.Int32(length) || length < 0 || static_cast<std::size_t>(length) > in.Left()) return std::nullopt;
    Template& t = templates.emplace_back();
    t.Name = Cp1252ToUtf16(in.Take(static_cast<std::size_t>(length)));
    for (std::size_t s = 0; s < switches; ++s) {
      // Checked for each switch, because long names can use up the bytes that the count test found
      // sufficient.
      if (!in.Int16NonZero(t.*kSwitches[s])) return std::nullopt;
    }
  }
  return templates;
}

std::vector<std::uint8_t> TemplatesFileBytes(std::span<const Template> templates) {
  std::vector<std::uint8_t> out;
  PutInt32(out, kCurrentMarker);
  PutInt32(out, static_cast<std::int32_t>(templates.size()));
  for (const Template& t : templates) {
    const std::string name = Utf16ToCp1252(t.Name);
    PutInt32(out, static_cast<std::int32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    for (auto field : kSwitches) {
      // The same byte twice makes an Int16 of -1 or 0.
      const std::uint8_t b = t.*field ? 0xFF : 0x00;
      out.push_back(b);
      out.push_back(b);
    }
  }
  return out;
}

std::unique_ptr<Templates> Templates::Clone() const noexcept {
  try {
    auto copy = std::make_unique<Templates>();
    copy->items_ = items_;
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Templates::Load(const std::filesystem::path& file) noexcept {
  RemoveAll();
  try {
    std::string read;
    if (ReadOrdinaryFile(file, kMaxSettingsFileBytes, read) == FileRefusal::None) {
      const std::vector<std::uint8_t> bytes(read.begin(), read.end());
      if (auto parsed = ParseTemplatesFile(bytes)) {
        items_ = std::move(*parsed);
        EnsureDefault();
        fileName_ = file;
        return;
      }
    }
  } catch (...) {
    // A file that cannot be read, or memory that runs out, ends like a damaged file.
  }
  // Also clears templates already taken over when an exception came after the parse, so only the
  // default remains.
  RemoveAll();
  try {
    EnsureDefault();
  } catch (...) {
  }
}

Template& Templates::Add() { return items_.emplace_back(); }

Result<Template*> Templates::Item(std::int32_t index) {
  if (index < 0 || index >= Count()) return Code::DISP_E_BADINDEX;
  return &items_[static_cast<std::size_t>(index)];
}

// Removing the last template leaves the collection empty, since the default is not added here.
// Saved like that, the file holds a count of 0, which Load turns into one default template.
Status Templates::Remove(std::int32_t index) {
  if (index < 0 || index >= Count()) return Code::DISP_E_BADINDEX;
  items_.erase(items_.begin() + index);
  return {};
}

Status Templates::Save(const std::filesystem::path& file) {
  const std::filesystem::path target = file.empty() ? fileName_ : file;
  if (target.empty()) return Code::E_INVALIDARG;
  const std::vector<std::uint8_t> bytes = TemplatesFileBytes(items_);
  HV_TRY(storage::WriteFileAtomically(target, bytes));
  fileName_ = target;
  return {};
}

void Templates::EnsureDefault() {
  if (items_.empty()) items_.push_back(DefaultTemplate());
}

std::unique_ptr<Templates> LoadTemplates(const std::filesystem::path& templatesFilename) noexcept {
  try {
    auto templates = std::make_unique<Templates>();
    templates->Load(templatesFilename);
    return templates;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace hv::lifecycle
