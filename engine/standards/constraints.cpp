/*
 * Keeps one flat list of constraints for all standards and shows callers just those whose type
 * matches the current Type. Index and ID lookups turn a filtered index or an ID into a list
 * position, and the removal methods then detach the constraint from its parent before erasing it.
 * Stream and file operations ignore Type and handle the whole list in order. File saving builds
 * the full stream in memory, commits it to a compound file, and only then resets the changed state
 * and remembers the name.
 */
#include "engine/standards/constraints.h"

#include <filesystem>
#include <new>

#include "base/text.h"
#include "engine/core/version.h"
#include "base/storage/compound_file.h"

namespace hv {
namespace {

constexpr std::u16string_view kStorageName = u"IConstraints";
constexpr std::u16string_view kStreamName = u"Contents";

// The fewest bytes a constraint's stream can take (both texts absent, no
// emergency-lane fields): a larger count than the stream can hold is refused
// before the list is touched.
constexpr std::size_t kSmallestConstraint = 148;

// A name may be absent or present but empty, and both count as no name.
bool HasName(const Text& name) { return name && !name->empty(); }

// Dereferences the text, so callers test HasName first.
std::filesystem::path PathOf(const Text& name) { return std::filesystem::path(Utf16ToUtf8(*name)); }

}  // namespace

std::shared_ptr<Constraints> Constraints::Create() { return MakeObject<Constraints>(); }

// Constraints are shared and may outlive the list, so each one's pointer back to this object is
// cleared before it dangles.
Constraints::~Constraints() {
  for (std::size_t i = 0; i < items_.size(); ++i) Detach(i);
}

// Guards the index-based methods, Add and RemoveAll. The ID lookups and the stream methods do not
// call it, so they also work while Type is undefined.
Status Constraints::Defined() const {
  return type_ == hvUndefinedStandard ? Error(Code::StandardUndefined) : Status();
}

// Counts only matching constraints: with types A, B, A and Type A, index 1 gives list position 2.
// A negative index or one past the last match gives -1.
std::int32_t Constraints::PositionOf(std::int32_t index) const {
  if (index < 0) return -1;
  std::int32_t seen = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Type_() != type_) continue;
    if (seen++ == index) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t Constraints::PositionOfID(std::int32_t id) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Constraint& c = *items_[i];
    if (c.Type_() != type_) continue;
    // A constraint that is not applicable has no readable ID and matches none.
    auto itemID = c.ID();
    if (itemID.ok() && *itemID == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Clears the parent link but leaves the slot filled; the caller then erases or overwrites it.
void Constraints::Detach(std::size_t position) { items_[position]->Parent_(nullptr); }

Result<std::shared_ptr<Constraint>> Constraints::Item(std::int32_t index) const {
  HV_TRY(Defined());
  const std::int32_t position = PositionOf(index);
  if (position < 0) return Error(Code::IndexOutOfLimit);
  return items_[static_cast<std::size_t>(position)];
}

// The vector is new but its elements are the list's own constraints, so edits made through it
// reach the collection.
Result<std::vector<std::shared_ptr<Constraint>>> Constraints::NewEnum_() const {
  HV_TRY(Defined());
  std::vector<std::shared_ptr<Constraint>> snapshot;
  for (const auto& c : items_)
    if (c->Type_() == type_) snapshot.push_back(c);
  return snapshot;
}

Result<std::int32_t> Constraints::Count() const {
  HV_TRY(Defined());
  std::int32_t n = 0;
  for (const auto& c : items_)
    if (c->Type_() == type_) ++n;
  return n;
}

Result<std::shared_ptr<Constraint>> Constraints::Add(std::shared_ptr<Constraint> item) {
  HV_TRY(Defined());
  // IDs continue from the highest one present rather than filling gaps: 1 and 4 give 5, and an
  // empty view gives 1. Removing 4 makes the next ID 2.
  std::int32_t highest = 0;
  for (const auto& c : items_) {
    if (c->Type_() != type_) continue;
    auto id = c->ID();
    if (id.ok() && *id > highest) highest = *id;
  }
  if (item && item->HasParent_()) return Code::E_INVALIDARG;
  try {
    if (!item) item = Constraint::Create();
    // Room is made before the item is altered, so the later push_back cannot fail and leave an
    // item that names this parent but is not in the list.
    items_.reserve(items_.size() + 1);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  item->Parent_(this);
  item->Type_(type_);
  item->Applicable(true).ignore();  // always S_OK: it only raises flags
  item->ID_(highest + 1).ignore();  // applicable now: always stored
  items_.push_back(item);
  Changed(true).ignore();  // the list's own flag: always S_OK
  return item;
}

Status Constraints::Remove(std::int32_t index) {
  HV_TRY(Defined());
  const std::int32_t position = PositionOf(index);
  if (position < 0) return Error(Code::IndexOutOfLimit);
  Detach(static_cast<std::size_t>(position));
  items_.erase(items_.begin() + position);
  return Changed(true);
}

Status Constraints::RemoveAll() {
  HV_TRY(Defined());
  // Walking backwards keeps the positions still to be visited valid after each erase.
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i]->Type_() != type_) continue;
    Detach(i);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return Changed(true);
}

Status Constraints::Changed(bool value) {
  SetChangedFlag(value);
  return Status();
}

Result<std::shared_ptr<Constraint>> Constraints::ItemFromID(std::int32_t id) const {
  const std::int32_t position = PositionOfID(id);
  if (position < 0) return Error(Code::IndexOutOfLimit);
  return items_[static_cast<std::size_t>(position)];
}

Status Constraints::RemoveFromID(std::int32_t id) {
  const std::int32_t position = PositionOfID(id);
  if (position < 0) return Error(Code::IndexOutOfLimit);
  std::shared_ptr<Constraint> item = items_[static_cast<std::size_t>(position)];
  Detach(static_cast<std::size_t>(position));
  // A caller may still hold the removed constraint, so its ID is cleared. Remove and RemoveAll
  // leave the ID as it was.
  item->ID_(-1).ignore();  // it matched an ID, so it is applicable
  items_.erase(items_.begin() + position);
  return Changed(true);
}

Result<std::int32_t> Constraints::IndexFromID(std::int32_t id) const {
  const std::int32_t position = PositionOfID(id);
  if (position < 0) return Error(Code::IndexOutOfLimit);
  return position;
}

void Constraints::ForEachChild(const std::function<void(Object&)>& visit) {
  // The copy keeps every child alive and the loop valid even if a visit changes the list.
  const auto snapshot = items_;
  for (const auto& c : snapshot) visit(*c);
}

Status Constraints::Load(InStream& in) {
  std::int32_t count = 0;
  HV_TRY(ReadCount(in, count, kSmallestConstraint));
  const auto wanted = static_cast<std::size_t>(count);
  // Surplus old constraints go first: with five held and three in the stream, the last two are
  // dropped and the other three are replaced one by one.
  while (items_.size() > wanted) {
    Detach(items_.size() - 1);
    items_.pop_back();
  }
  for (std::size_t i = 0; i < wanted; ++i) {
    std::shared_ptr<Constraint> c;
    try {
      c = Constraint::Create();
      // An empty slot is appended inside the try block, so the assignment further down needs no
      // allocation.
      if (i >= items_.size()) items_.push_back(nullptr);
    } catch (const std::bad_alloc&) {
      // Keep the constraints read so far, drop the ones not yet replaced.
      while (items_.size() > i) {
        if (items_.back()) Detach(items_.size() - 1);
        items_.pop_back();
      }
      return Code::E_OUTOFMEMORY;
    }
    c->Parent_(this);
    if (items_[i]) Detach(i);
    // The new constraint is in the list with its parent set before its own stream is read. If the
    // second of three fails, the first two stay.
    items_[i] = c;
    const Status loaded = c->Load(in);
    if (loaded.failed()) {
      // What was read of the failing constraint stays; the old ones behind it go.
      while (items_.size() > i + 1) {
        Detach(items_.size() - 1);
        items_.pop_back();
      }
      return loaded;
    }
  }
  return Status();
}

Status Constraints::Save(OutStream& out, bool clearDirty) {
  // Constraints of every type are counted, whatever Type is, so the count matches the streams that
  // follow.
  HV_TRY(WriteInt32(out, static_cast<std::int32_t>(items_.size())));
  for (const auto& c : items_) HV_TRY(c->Save(out, clearDirty));
  return Status();
}

// An upper bound for the stream: the leading count plus each constraint's own maximum. WriteFile
// reserves its buffer from it.
std::uint64_t Constraints::GetSizeMax() const {
  std::uint64_t size = kInt32Size;
  for (const auto& c : items_) size += c->GetSizeMax();
  return size;
}

Status Constraints::Load(const Text& filename) {
  Text previous = ModuleVersion();
  // The version must be set before the stream is read, because it governs which fields a
  // constraint's stream has.
  SetModuleVersion(kCurrentVersion);
  if (!HasName(filename) || !storage::IsCompoundFile(PathOf(filename))) return Error(Code::FileNotFound);
  HV_ASSIGN(storage::CompoundFile file, storage::CompoundFile::Open(PathOf(filename)));
  HV_ASSIGN(storage::Storage constraints, file.OpenStorage(kStorageName));
  HV_ASSIGN(std::vector<std::uint8_t> bytes, constraints.ReadStream(kStreamName));
  MemoryStream contents(std::move(bytes));
  HV_TRY(Load(contents));
  // Reached only after a complete read, so a failed load does not replace the remembered file
  // name. Type is left alone, and the view stays on the same standard.
  ResetChanged(false);
  filename_ = filename;
  SetModuleVersion(std::move(previous));
  return Status();
}

Status Constraints::WriteFile(const Text& filename) {
  // The whole content is made before the file is touched.
  MemoryStream contents;
  contents.Reserve(static_cast<std::size_t>(GetSizeMax()));
  // Passing false leaves clearing the changed state to Save(filename), which does it only once the
  // commit has succeeded.
  HV_TRY(Save(contents, false));
  const std::filesystem::path path = PathOf(filename);
  // An existing compound file keeps its other elements; anything else is replaced.
  auto file = storage::IsCompoundFile(path) ? storage::CompoundFile::Open(path)
                                            : storage::CompoundFile::Create(path);
  if (!file.ok()) return file.status();
  HV_ASSIGN(storage::Storage constraints, file->CreateStorage(kStorageName));
  HV_TRY(constraints.WriteStream(kStreamName, contents.Bytes()));
  // The file on disk changes only here, as a whole.
  return file->Commit();
}

Status Constraints::Save(const Text& filename) {
  // Set before WriteFile, since both the size estimate and the stream content are produced under
  // this version.
  SetModuleVersion(kCurrentVersion);
  // An absent or empty name falls back to the remembered file.
  const Text target = HasName(filename) ? filename : filename_;
  if (!HasName(target)) return Code::E_INVALIDARG;
  HV_TRY(WriteFile(target));
  ResetChanged(false);
  filename_ = target;
  return Status();
}

}  // namespace hv
