// The project: the root of the engine's object model. It owns the collections
// of everything a lighting project holds, its descriptive texts and defaults,
// and at most one standard road project and one batch. Every change below it
// arrives here, and the project alone turns those reports into events for its
// host. It also keeps the result slots of every grid and glare observer in
// step with the configurations and cameras (one slot per configuration, one
// radial value per camera).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "engine/core/project_services.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"
#include "engine/project/contouring.h"
#include "engine/project/project_attachments.h"
#include "engine/project/project_events.h"

namespace hv {

class Cameras;
class Configurations;
class Extras;
class Fixtures;
class FullObservers;
class Grid;
class Grids;
class IMatrixEvent_;
class Masks;
class Obstructs;
class Shapes;
class Walls;

enum hvAverageMethod : std::int32_t { hvArithmeticAverage = 1, hvWeightedAverage = 2 };

enum hvProjectFileFormat : std::int32_t {
  hvCompoundProjectFileFormat = 1,
  hvASCIIProjectFileFormat = 2,
};

class Project : public Object,
                public Persistent,
                public ProjectServices,
                public ConfigurationServices,
                public ContouringServices {
 public:
  static std::shared_ptr<Project> Create();
  ~Project() override;
  std::string_view ProgID() const override { return "Project.Project.1"; }
  ProjectServices* ProjectServices_() override { return this; }

  // --- Change tracking ---------------------------------------------------------------------
  using Object::Changed;
  using Object::Recalculate;
  // Raises the event of the same name (while the settings' Notify is on) with
  // the value, then sets or clears the flag. Never fails.
  Status Changed(bool value) override;
  Status Recalculate(bool value) override;
  // Sets the flag here and below, without events. The shapes and the batch
  // keep their own flags; the extras have no Recalculate.
  void ResetChanged(bool value) override;
  void ResetRecalculate(bool value) override;

  // --- Texts -------------------------------------------------------------------------------
  // A setter stores a differing text (absent and empty differ) and raises Changed.
  const Text& ShortDescription() const { return shortDescription_; }
  Status ShortDescription(Text value);
  const Text& Description() const { return description_; }
  Status Description(Text value);
  const Text& Owner() const { return owner_; }
  Status Owner(Text value);
  // The stream layout read last; "1.0.4" for a new, cleared or saved project.
  const Text& Version() const { return version_; }
  const Text& Filename() const { return filename_; }

  // --- Collections -------------------------------------------------------------------------
  std::shared_ptr<hv::Configurations> Configurations() const { return configurations_; }
  std::shared_ptr<hv::Grids> Grids() const override { return grids_; }
  std::shared_ptr<hv::Extras> Extras() const { return extras_; }
  std::shared_ptr<hv::Cameras> Cameras() const { return cameras_; }
  std::shared_ptr<hv::Masks> Masks() const override { return masks_; }
  std::shared_ptr<hv::Obstructs> Obstructs() const { return obstructs_; }
  std::shared_ptr<FullObservers> Observers() const { return observers_; }
  std::shared_ptr<hv::Shapes> Shapes() const { return shapes_; }
  std::shared_ptr<hv::Walls> Walls() const { return walls_; }

  // Empties the project: texts, standard, every collection and the extras;
  // Filename, Unit, the methods, the default limits and the batch stay.
  Status Clear();
  Status Validate() const { return Status(); }

  // --- Extent and default limits ---------------------------------------------------------------
  // The extreme coordinate over grids, configurations, masks, cameras,
  // obstructions, observers, shapes and walls; empty for an empty project.
  Result<Extent> Limit(std::int32_t type) const;
  // E_INVALIDARG for a Type outside xMin..zMax.
  Result<float> LimitByDefault(std::int32_t type) const;
  // A minimum must stay below its maximum and a maximum above its minimum
  // (0x8000037E); raises Changed.
  Status LimitByDefault(std::int32_t type, float value);
  // Nothing when every value is within 0.001 of the held one; each minimum
  // below its maximum (0x8000037E).
  Status SetLimitsByDefault(float xMinimum, float yMinimum, float zMinimum, float xMaximum,
                            float yMaximum, float zMaximum);

  // --- Unit and methods ------------------------------------------------------------------------
  hvUnit Unit() const { return unit_; }
  hvInterpolationMethod InterpolationMethod() const { return interpolationMethod_; }
  // 0: E_INVALIDARG; a standard project refuses (0x8000032B). Raises Changed
  // and Recalculate.
  Status InterpolationMethod(hvInterpolationMethod value);
  void InterpolationMethod_(hvInterpolationMethod value) { interpolationMethod_ = value; }
  hvAverageMethod AverageMethod() const { return averageMethod_; }
  // A standard project refuses (0x8000032B). Raises Changed only.
  Status AverageMethod(hvAverageMethod value);
  void AverageMethod_(hvAverageMethod value) { averageMethod_ = value; }

  // --- Standard road project and batch -----------------------------------------------------------
  bool IsAStandard() const override { return standard_ != nullptr; }
  // TRUE: a new standard replaces the content by one empty configuration;
  // FALSE: the standard goes, the content stays.
  Status IsAStandard(bool value);
  // 0x8000032D without a standard.
  Result<std::shared_ptr<AttachedStandard>> Standard() const;
  // Takes a standard that has no parent (0x8000032F otherwise) in place of
  // the former one; the configurations become one empty configuration.
  Status Attach(std::shared_ptr<AttachedStandard> standard);
  bool IsAFixedStandard_() const override;
  bool HasABatch() const { return batch_ != nullptr; }
  Status HasABatch(bool value);
  // 0x8000032C without a batch.
  Result<std::shared_ptr<AttachedBatch>> Batch() const;
  // What the calculation does with the standard: its status, which needs one.
  Status ValidateStandard_();
  Status GenerateStandard_(bool virtualGeneration);
  Status RestoreStandard_();

  // --- Calculation -----------------------------------------------------------------------------
  // Nothing happens unless Recalculate is set (CalculateAll runs regardless);
  // a standard project is validated and regenerated first.
  Status Calculate();
  Status CalculateAll();
  // Regenerates the standard's grids, groups and observers (0x8000032D on a free project).
  Status Generate();

  // --- Luminaire lists -------------------------------------------------------------------------
  // The distinct luminaires of the defined groups, as copies in a new list:
  // of all configurations or only the enabled ones, compared without (FALSE)
  // or with (the "2" variants) their inclination.
  Result<std::shared_ptr<Fixtures>> FixturesUsed() const;
  Result<std::shared_ptr<Fixtures>> FixturesUsed2() const;
  Result<std::shared_ptr<Fixtures>> FixturesUsedAndEnabled() const;
  Result<std::shared_ptr<Fixtures>> FixturesUsedAndEnabled2() const;

  // --- Services of the collections -------------------------------------------------------------
  Result<std::int32_t> CountConfigurations_() const override;
  Result<std::int32_t> CountCameras_() const override;
  Result<bool> PointNotInMasks_(float x, float y, float z) const override;
  Result<std::shared_ptr<Grid>> GridFromID_(std::int32_t id) const override;
  Status GridRemoved_(std::int32_t id) override;
  Status ConfigurationAdded_() override;
  Status ConfigurationRemoved_(std::int32_t index) override;
  Status ConfigurationsRemoved_() override;
  Status CameraAdded_() override;
  Status CameraRemoved_(std::int32_t index) override;
  Status CamerasRemoved_() override;
  // Raises StandardGridDescription; Description comes back as the sinks left it.
  Status QueryStandardGridDescription_(std::int32_t indexGrid, Text& description);

  // --- Events ------------------------------------------------------------------------------------
  EventSource<IProjectEvent_>& Events() { return events_; }
  // Connections are accepted for the intensity table's events; the project
  // never raises them.
  EventSource<IMatrixEvent_>& MatrixEvents();
  // The raising sites of the calculation.
  void RaiseProgress(std::int32_t currentGrid, std::int32_t currentConfiguration,
                     std::int32_t currentLuminaire, std::int32_t percent, bool& cancel);
  void RaiseValidateBeforeCalculate(bool& valide);
  void RaiseTerminate();
  void RaiseValidateBeforeGenerate(bool& valide);
  void RaiseProgress2(std::int32_t currentObserver, std::int32_t currentConfiguration,
                      std::int32_t currentDirection, std::int32_t percent, bool& cancel);
  void RaiseValidateAfterGenerate(bool& valide);

  // --- Project file and copies -----------------------------------------------------------------
  // Format 1 only (2: E_NOTIMPL, others E_INVALIDARG). An empty Filename saves
  // to the project's own file; without one: E_INVALIDARG. The file is replaced
  // atomically and keeps its other storages.
  Status Save(std::int32_t format, const Text& filename = Text());
  Status Load(std::int32_t format, const Text& filename);
  // As Load, for a host that reads a large file on a thread of its own while
  // its window answers: `progress` hears how far the reading of the
  // project's contents has come (bytes read of all of them), every megabyte
  // or so, and answering false stops it (E_ABORT). A stopped or failed load
  // leaves the project partly read: give it a project made for the load.
  using ReadProgress = std::function<bool(std::uint64_t read, std::uint64_t total)>;
  Status Load(std::int32_t format, const Text& filename, const ReadProgress& progress);

  // Save in three steps, for a host that writes a large file on a thread of
  // its own while its window answers. SaveImage_ (on the project's thread)
  // checks the format and the name as Save does and makes what the file is
  // written from; nothing is marked saved. WriteImage_ writes it as Save
  // does, reading no engine object, so any thread may run it; `progress`
  // hears of each megabyte written and may stop the write (E_ABORT, the file
  // on disk as it was); `fileBytes` receives the size of the file written,
  // or of one refused as larger than a project may be to open again
  // (E_OUTOFMEMORY, before anything is written). `stopped`, asked after
  // every megabyte or so of the image, stops its making (E_ABORT). Saved_ (on the
  // project's thread again, once the image is on the disk) leaves the
  // project and its search as Save does.
  struct FileImage {
    Text filename;  // the file written
    bool named = false;  // the project takes that name once it is written
    std::vector<std::uint8_t> contents;  // the Contents stream
  };
  using WriteProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;
  Result<FileImage> SaveImage_(std::int32_t format, const Text& filename = Text(),
                              const std::function<bool()>& stopped = {});
  static Status WriteImage_(const FileImage& image, const WriteProgress& progress = {},
                            std::uint64_t* fileBytes = nullptr);
  void Saved_(const FileImage& image);
  // Target becomes a copy of this project through its stream; it then takes
  // this project's Changed (cleared by the writing) and Recalculate.
  Status CopyTo(Project* target);
  Result<std::shared_ptr<Project>> Clone();
  // Texts, default limits and the standard switch, through Target's setters.
  Status CopyPartialTo(Project* target);

  // The Contents stream. Always written in the current layout "1.0.4"; a read
  // follows the version it finds.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Project();

 private:
  void Init();
  Status PutText(Text& held, Text value);
  Result<std::shared_ptr<Fixtures>> CollectFixtures(bool enabledOnly, bool incAlso) const;
  void ReleaseStandard();
  void ReleaseBatch();
  template <class Fire>
  void Raise(Fire&& fire);
  // Gives every grid and observer exactly one slot per configuration and one
  // radial value per camera; every one is tried, the first failure is returned.
  Status SyncResultSlots();
  // The Contents stream without the end of a save (the clearing of Changed).
  Status WriteContents(OutStream& out, bool clearDirty);
  Status ReadContents(InStream& in);
  Status ReadFields(InStream& in);
  Status ReadFile(const Text& filename, const ReadProgress& progress = {});

  std::shared_ptr<hv::Configurations> configurations_;
  std::shared_ptr<hv::Grids> grids_;
  std::shared_ptr<hv::Cameras> cameras_;
  std::shared_ptr<hv::Masks> masks_;
  std::shared_ptr<hv::Obstructs> obstructs_;
  std::shared_ptr<FullObservers> observers_;
  std::shared_ptr<hv::Walls> walls_;
  std::shared_ptr<hv::Shapes> shapes_;
  std::shared_ptr<hv::Extras> extras_;
  std::shared_ptr<AttachedStandard> standard_;
  std::shared_ptr<AttachedBatch> batch_;

  Text version_;
  Text filename_;
  Text shortDescription_, description_, owner_;
  std::array<float, 6> limitByDefault_{-100, 0, 0, 100, 100, 100};
  hvUnit unit_ = hvMeter;
  hvInterpolationMethod interpolationMethod_ = hvLinearInterpolation;
  hvAverageMethod averageMethod_ = hvArithmeticAverage;

  // While the stream is read the slots are not kept in step one by one.
  bool reading_ = false;

  EventSource<IProjectEvent_> events_;
  std::unique_ptr<EventSource<IMatrixEvent_>> matrixEvents_;
};

}  // namespace hv
