// The project's Contents stream, the project file that holds it, and the
// copies of a project that go through it.
#include <filesystem>
#include <new>
#include <vector>

#include "base/text.h"
#include "engine/core/version.h"
#include "engine/geometry/camera.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grids.h"
#include "engine/core/setting.h"
#include "engine/project/configuration.h"
#include "engine/project/extras.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/project.h"
#include "engine/project/shapes.h"
#include "engine/project/walls.h"
#include "base/storage/compound_file.h"

namespace hv {
namespace {

constexpr std::u16string_view kProjectStorage = u"IProject";
constexpr std::u16string_view kContentsStream = u"Contents";

// Layout ranks of the optional fields.
constexpr int kAverageMethodSince = 1;  // "1.0.1"
constexpr int kWallsSince = 2;          // "1.0.2"

std::filesystem::path PathOf(const Text& name) {
  return std::filesystem::path(Utf16ToUtf8(name.value_or(std::u16string())));
}

bool Named(const Text& name) { return name && !name->empty(); }

}  // namespace

// --- Contents stream ----------------------------------------------------------------------------

Status Project::WriteContents(OutStream& out, bool clearDirty) {
  // Whatever was read, the project is written in the current layout, and
  // every child below follows it.
  SetModuleVersion(kCurrentVersion);
  HV_TRY(WriteText(out, kCurrentVersion));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteText(out, shortDescription_));
  HV_TRY(WriteText(out, owner_));
  HV_TRY(WriteInt32(out, interpolationMethod_));
  HV_TRY(WriteInt32(out, averageMethod_));
  HV_TRY(WriteInt32(out, unit_));
  for (float limit : limitByDefault_) HV_TRY(WriteFloat(out, limit));
  HV_TRY(WriteInt32(out, standard_ ? 1 : 0));
  // The grids of a standard project are generated again after reading.
  if (standard_) {
    HV_TRY(standard_->Save(out, clearDirty));
  } else {
    HV_TRY(grids_->Save(out, clearDirty));
  }
  HV_TRY(configurations_->Save(out, clearDirty));
  HV_TRY(cameras_->Save(out, clearDirty));
  HV_TRY(masks_->Save(out, clearDirty));
  HV_TRY(obstructs_->Save(out, clearDirty));
  HV_TRY(observers_->Save(out, clearDirty));
  HV_TRY(shapes_->Save(out, clearDirty));
  HV_TRY(extras_->Save(out, clearDirty));
  HV_TRY(WriteInt32(out, batch_ ? 1 : 0));
  if (batch_) HV_TRY(batch_->Save(out, clearDirty));
  return walls_->Save(out, clearDirty);
}

Status Project::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteContents(out, clearDirty));
  ResetChanged(false);
  return Status();
}

std::uint64_t Project::GetSizeMax() const {
  // The children estimate the layout the writing will use.
  ModuleVersionScope layout(kCurrentVersion);
  std::uint64_t size = TextSizeMax(kCurrentVersion) + TextSizeMax(description_) +
                       TextSizeMax(shortDescription_) + TextSizeMax(owner_);
  size += 4 + 4 + 4 + 24 + 4;
  size += standard_ ? standard_->GetSizeMax() : grids_->GetSizeMax();
  size += configurations_->GetSizeMax() + cameras_->GetSizeMax() + masks_->GetSizeMax() +
          obstructs_->GetSizeMax() + observers_->GetSizeMax() + shapes_->GetSizeMax() +
          extras_->GetSizeMax();
  size += 4;
  if (batch_) size += batch_->GetSizeMax();
  return size + walls_->GetSizeMax();
}

Status Project::Load(InStream& in) {
  HV_TRY(ReadContents(in));
  // A standard project is read without its grids: they are generated again.
  // A standard that does not validate or generate is loaded all the same.
  if (standard_ && standard_->Validate().code() == Code::S_OK &&
      standard_->Generate_(false).code() == Code::S_OK) {
    bool valide = true;
    RaiseValidateAfterGenerate(valide);
  }
  return Status();
}

Status Project::ReadContents(InStream& in) {
  // The collections are read one after the other; the slots of the grids and
  // observers are put in step once, whatever the reading reached. Slots that
  // cannot be made fail the load: a grid without them has nowhere for results.
  reading_ = true;
  const Status read = ReadFields(in);
  reading_ = false;
  const Status slots = SyncResultSlots();
  return read.failed() ? read : slots;
}

Status Project::ReadFields(InStream& in) {
  Text version;
  HV_TRY(ReadText(in, version));
  SetModuleVersion(Text(version.value_or(std::u16string())));
  version_ = version;
  const int rank = VersionRank(version);

  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadText(in, shortDescription_));
  HV_TRY(ReadText(in, owner_));
  std::int32_t value = 0;
  HV_TRY(ReadInt32(in, value));
  interpolationMethod_ = static_cast<hvInterpolationMethod>(value);
  if (rank >= kAverageMethodSince) {
    HV_TRY(ReadInt32(in, value));
    averageMethod_ = static_cast<hvAverageMethod>(value);
  } else {
    averageMethod_ = hvArithmeticAverage;
  }
  HV_TRY(ReadInt32(in, value));
  unit_ = static_cast<hvUnit>(value);
  for (float& limit : limitByDefault_) HV_TRY(ReadFloat(in, limit));

  std::int32_t standardPresent = 0;
  HV_TRY(ReadInt32(in, standardPresent));
  if (standardPresent != 0) {
    if (!standard_) {
      HV_ASSIGN(std::shared_ptr<AttachedStandard> made, MakeStandard());
      made->Parent_(this);
      standard_ = std::move(made);
    }
    HV_TRY(standard_->Load(in));
    // The oldest layout averaged a BS3 road by weight and everything else
    // arithmetically: keep the averages the file was made with.
    if (rank < kAverageMethodSince && standard_->Type() == hvBS3Standard)
      averageMethod_ = hvWeightedAverage;
  } else {
    ReleaseStandard();
    HV_TRY(grids_->Load(in));
  }

  HV_TRY(configurations_->Load(in));
  HV_TRY(cameras_->Load(in));
  HV_TRY(masks_->Load(in));
  HV_TRY(obstructs_->Load(in));
  HV_TRY(observers_->Load(in));
  HV_TRY(shapes_->Load(in));
  HV_TRY(extras_->Load(in));

  std::int32_t batchPresent = 0;
  HV_TRY(ReadInt32(in, batchPresent));
  if (batchPresent != 0) {
    if (!batch_) {
      HV_ASSIGN(batch_, MakeBatch());
    }
    HV_TRY(batch_->Load(in));
  } else {
    ReleaseBatch();
  }

  if (rank >= kWallsSince) HV_TRY(walls_->Load(in));
  return Status();
}

// --- Project file -------------------------------------------------------------------------------

Status Project::Save(std::int32_t format, const Text& filename) {
  HV_ASSIGN(const FileImage image, SaveImage_(format, filename));
  HV_TRY(WriteImage_(image));
  Saved_(image);
  return Status();
}

namespace {

// The image written through a stream that asks after every step whether its
// maker still wants it, and fails (E_ABORT) once it does not: a large search
// takes seconds to write, and a Cancel must not wait for that.
class StoppableStream final : public OutStream {
 public:
  StoppableStream(MemoryStream& out, const std::function<bool()>& stopped) : out_(out), stopped_(stopped) {}
  Status Write(const void* buffer, std::size_t n, std::size_t& put) override {
    if (written_ >= next_) {
      if (stopped_()) return Code::E_ABORT;
      next_ = written_ + kStep;
    }
    written_ += n;
    return out_.Write(buffer, n, put);
  }

 private:
  static constexpr std::size_t kStep = 1 << 20;
  MemoryStream& out_;
  const std::function<bool()>& stopped_;
  std::size_t written_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

Result<Project::FileImage> Project::SaveImage_(std::int32_t format, const Text& filename,
                                               const std::function<bool()>& stopped) {
  // The host names the file of a failure from this, whatever happens next.
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (format == hvASCIIProjectFileFormat) return Code::E_NOTIMPL;
  if (format != hvCompoundProjectFileFormat) return Code::E_INVALIDARG;
  const bool named = Named(filename);
  if (!named && !Named(filename_)) return Code::E_INVALIDARG;
  MemoryStream contents;
  try {
    contents.Reserve(static_cast<std::size_t>(GetSizeMax()));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // Writing its stream clears the search's Changed; only a file on the disk
  // may, or a save that fails would leave a changed search counted as saved.
  const bool batchChanged = batch_ && batch_->Changed();
  Status written;
  if (stopped) {
    StoppableStream watched(contents, stopped);
    written = WriteContents(watched, true);
  } else {
    written = WriteContents(contents, true);
  }
  if (batchChanged) batch_->Changed(true).ignore();  // a flag: always S_OK
  HV_TRY(written);
  return FileImage{named ? filename : filename_, named, contents.Take()};
}

Status Project::WriteImage_(const FileImage& image, const WriteProgress& progress, std::uint64_t* fileBytes) {
  const std::filesystem::path path = PathOf(image.filename);
  // Saving into an existing compound file keeps its other storages; the
  // project's own, about to be replaced, is not read.
  Result<storage::CompoundFile> file = storage::IsCompoundFile(path)
                                           ? storage::CompoundFile::OpenToReplace(path, kProjectStorage)
                                           : storage::CompoundFile::Create(path);
  if (!file.ok()) return file.status();
  HV_ASSIGN(storage::Storage projectStorage, file->CreateStorage(kProjectStorage));
  HV_TRY(projectStorage.WriteStream(kContentsStream, image.contents));
  if (fileBytes) {
    HV_ASSIGN(*fileBytes, file->FileSize());
  }
  return file->Commit(progress);
}

void Project::Saved_(const FileImage& image) {
  if (image.named) filename_ = image.filename;
  // Only a project that reached the disk is unchanged, and in the layout it was written in.
  version_ = kCurrentVersion;
  ResetChanged(false);
  if (batch_) batch_->ResetChanged(false);
}

Status Project::Load(std::int32_t format, const Text& filename) { return Load(format, filename, {}); }

Status Project::Load(std::int32_t format, const Text& filename, const ReadProgress& progress) {
  EngineSetting().LastFileError_(filename).ignore();  // always S_OK
  if (format == hvASCIIProjectFileFormat) return Code::E_NOTIMPL;
  if (format != hvCompoundProjectFileFormat) return Code::E_INVALIDARG;
  HV_TRY(ReadFile(filename, progress));
  filename_ = filename;
  return Status();
}

namespace {

// The contents read through a stream that tells how far it has come and
// fails (E_ABORT) once its listener wants no more.
class WatchedStream final : public InStream {
 public:
  WatchedStream(MemoryStream& in, const Project::ReadProgress& progress)
      : in_(in), progress_(progress), total_(in.Remaining()) {}
  Status Read(void* buffer, std::size_t n, std::size_t& got) override {
    if (in_.Position() >= next_) {
      if (!progress_(in_.Position(), total_)) return Code::E_ABORT;
      next_ = in_.Position() + kStep;
    }
    return in_.Read(buffer, n, got);
  }
  std::uint64_t Remaining() const override { return in_.Remaining(); }

 private:
  static constexpr std::size_t kStep = 1 << 20;
  MemoryStream& in_;
  const Project::ReadProgress& progress_;
  std::uint64_t total_;
  std::size_t next_ = 0;
};

}  // namespace

Status Project::ReadFile(const Text& filename, const ReadProgress& progress) {
  if (!Named(filename)) return Code::STG_E_FILENOTFOUND;
  std::vector<std::uint8_t> bytes;
  {
    // The file is held (and locked) only while its stream is read.
    HV_ASSIGN(storage::CompoundFile file, storage::CompoundFile::Open(PathOf(filename)));
    HV_ASSIGN(storage::Storage projectStorage, file.OpenStorage(kProjectStorage));
    HV_ASSIGN(bytes, projectStorage.ReadStream(kContentsStream));
  }
  MemoryStream contents(std::move(bytes));
  if (progress) {
    WatchedStream watched(contents, progress);
    HV_TRY(Load(watched));
    if (!progress(contents.Position(), contents.Position() + contents.Remaining())) return Code::E_ABORT;
  } else {
    HV_TRY(Load(contents));
  }
  ResetChanged(false);
  ResetRecalculate(true);
  return Status();
}

// --- Copies -------------------------------------------------------------------------------------

Status Project::CopyTo(Project* target) {
  if (!target) return Code::E_POINTER;
  MemoryStream memory;
  try {
    memory.Reserve(static_cast<std::size_t>(GetSizeMax()));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  HV_TRY(Save(memory, false));
  memory.Seek(0);
  HV_TRY(target->Load(memory));
  // Saving cleared this project's Changed: the target ends unchanged too.
  // A project's flags only raise events: they always answer S_OK.
  target->Changed(Changed()).ignore();
  target->Recalculate(Recalculate()).ignore();
  return Status();
}

Result<std::shared_ptr<Project>> Project::Clone() { return CloneByCopyTo(*this); }

Status Project::CopyPartialTo(Project* target) {
  if (!target) return Code::E_POINTER;
  // Through the target's own setters: what they refuse stays as it was.
  target->ShortDescription(shortDescription_).ignore();
  target->Description(description_).ignore();
  target->Owner(owner_).ignore();
  for (std::int32_t type = xMin; type <= zMax; ++type)
    target->LimitByDefault(type, limitByDefault_[static_cast<std::size_t>(type)]).ignore();
  return target->IsAStandard(standard_ != nullptr);
}

}  // namespace hv
