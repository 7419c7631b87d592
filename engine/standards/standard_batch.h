// One solution search over a standard road: the road, the luminaire
// arrangement, four variation lists, the candidate luminaires, the constraint a
// solution must meet and the two lists of evaluated combinations. The search
// calculates one temporary standard project per run and scores every
// combination of luminaire, inclination, spacing, height and overhang into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/photometry/photometry_types.h"
#include "engine/project/project_attachments.h"
#include "engine/standards/batch_scoring.h"
#include "engine/standards/batch_services.h"
#include "engine/standards/standard_project.h"
#include "engine/standards/standard_types.h"

namespace hv {

class Constraint;
class Fixtures;
class RoadSurface;
class Solutions;
class Variations;

// The batch's outgoing interface. Every sink is called in connection order;
// its answer is ignored.
class IStandardBatchEvents_ {
 public:
  virtual ~IStandardBatchEvents_() = default;
  virtual Status Changed(bool& /*State*/) { return Code::DISP_E_UNKNOWNNAME; }
  virtual Status Recalculate(bool& /*State*/) { return Code::DISP_E_UNKNOWNNAME; }
  virtual Status Progress(std::int32_t /*Current*/, std::int32_t /*Percent*/, bool& /*Cancel*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
  virtual Status ValidateBeforeCalculate(std::int32_t /*Count*/, bool& /*Valide*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
  virtual Status Terminate() { return Code::DISP_E_UNKNOWNNAME; }
  // Part of the interface but never raised.
  virtual Status ValidateBeforeSearch(bool& /*Valide*/) { return Code::DISP_E_UNKNOWNNAME; }
  virtual Status Precision(std::int32_t /*Code*/, std::int32_t& /*Value*/, bool& /*Applicable*/) {
    return Code::DISP_E_UNKNOWNNAME;
  }
};

// The temporary project a search calculates: a standard road project whose
// standard receives each combination, then is calculated and scored.
class BatchSearchProject : public ScoringSource {
 public:
  virtual StandardProject& Standard() = 0;
  // Marks everything out of date and calculates.
  virtual Status Calculate() = 0;
};

using SearchProjectMaker = Result<std::unique_ptr<BatchSearchProject>> (*)();
// Installs the maker of search projects; the answer is the one installed
// before. Until one is installed the search fails with E_NOTIMPL. A maker
// answers a project or a failure (out of memory among them), never null.
SearchProjectMaker SetSearchProjectMaker(SearchProjectMaker maker);

// Makes projects hold StandardBatch objects as their batch (done when the
// engine loads; tests that uninstall the maker call it again).
void InstallBatchMaker();

class StandardBatch : public AttachedBatch, public BatchServices {
 public:
  static constexpr std::uint32_t kFixedSize = 56;

  static std::shared_ptr<StandardBatch> Create();
  ~StandardBatch() override;
  std::string_view ProgID() const override { return "HVCompute.StandardBatch.1"; }

  EventSource<IStandardBatchEvents_>& Events() { return events_; }

  // --- Change tracking ---
  using Object::Changed;
  using Object::Recalculate;
  Status Changed(bool value) override;
  Status Recalculate(bool value) override;
  bool Revalidate() const { return revalidate_; }
  Status Revalidate(bool value) override;
  void ResetChanged(bool value) override;
  void ResetRecalculate(bool value) override;

  // --- Road ---
  Status Clear();
  hvStandardType Type() const override { return type_; }
  Status Type(hvStandardType value);
  Status ChangeType(hvStandardType value);
  hvDriving Driving() const { return driving_; }
  Status Driving(hvDriving value);
  Result<hvDrivingDirections> DrivingDirections() const override;
  Status DrivingDirections(hvDrivingDirections value);
  Result<std::int32_t> CountLanes() const override;
  Status CountLanes(std::int32_t value);
  Result<float> LaneWidth() const;
  Status LaneWidth(float value);
  float RoadWidth() const { return static_cast<float>(countLanes_) * laneWidth_; }
  Status RoadWidth(float value);
  Result<float> CentralReserve() const;
  Status CentralReserve(float value);
  Result<float> Emergency() const;
  Status Emergency(float value);
  Result<hvPointsPerLane> PointsPerLane() const;
  Status PointsPerLane(hvPointsPerLane value);
  Result<std::shared_ptr<hv::RoadSurface>> RoadSurface() const;
  hvArrangement Arrangement() const { return arrangement_; }
  Status Arrangement(hvArrangement value);
  float Pole() const { return pole_; }
  Status Pole(float value);
  Result<float> DXOfObserver() const;
  Status DXOfObserver(float value);
  Result<std::int32_t> CountLuminairesBefore() const;
  Status CountLuminairesBefore(std::int32_t value);
  Result<bool> Calculation(std::int32_t code) const;
  Status Calculation(std::int32_t code, bool on);
  Result<std::int32_t> Calculation_() const override;
  Status Calculation_(std::int32_t value);
  Result<hvCENMode> Mode() const;
  Status Mode(hvCENMode value);
  Result<bool> HasAEmergency() const override;
  Status HasAEmergency(bool value);

  // --- Owned lists ---
  std::shared_ptr<Variations> Spacings() const { return spacings_; }
  std::shared_ptr<Variations> Heights() const { return heights_; }
  std::shared_ptr<Variations> Overhangs() const { return overhangs_; }
  std::shared_ptr<Variations> Inclinations() const { return inclinations_; }
  std::shared_ptr<hv::Fixtures> Fixtures() const { return fixtures_; }
  std::shared_ptr<hv::Constraint> Constraint() const { return constraint_; }
  // 0x80000361 while Recalculate is set.
  Result<std::shared_ptr<hv::Solutions>> Solutions() const;
  std::shared_ptr<hv::Solutions> Solutions_() const { return otherSolutions_; }

  // --- Search ---
  // The product of the list counts; 0x80000364 when a list delivers no count
  // (an invalid range) or the product exceeds the 32-bit range.
  Result<std::int32_t> CountIterations() const;
  // Searches (or, after a change of the constraint alone, sorts the
  // solutions again). A run that is cancelled or fails changes nothing.
  Status Calculate();
  // The same, for a host that sorts a large search again on a thread of its
  // own: `stopped`, asked now and then while the stored solutions are
  // judged, stops that sorting (E_ABORT, no Terminate), which then changes
  // nothing. A search itself still stops through its Progress event.
  Status Calculate(const std::function<bool()>& stopped);
  Status CopyCommonTo_(StandardProject* target);
  Status CopyTo2(std::int32_t solutionIndex, StandardProject* target);
  Status Validate() const;

  // --- Copies and stream ---
  Status CopyTo(StandardBatch* target);
  Result<std::shared_ptr<StandardBatch>> Clone();
  // A copy of everything but the solutions (its two lists are empty), flags
  // included: a draft that changes are written into and checked on before
  // they are given to this search, without copying its solutions.
  Result<std::shared_ptr<StandardBatch>> CloneWithoutSolutions_();
  // Exchanges with `other` everything but the two lists of solutions: the
  // road, the lists of values, the luminaires, the constraint, the road
  // surface and every flag. Each keeps its solutions and its event sinks.
  // Raises no event and allocates nothing: a draft given this way is taken
  // back whole by a second exchange.
  void ExchangeAllButSolutions_(StandardBatch& other) noexcept;
  // Whether `other` holds what this search holds but its solutions, as a
  // save writes them (the flags that no stream carries are not compared).
  Result<bool> SameAllButSolutions_(StandardBatch& other);
  // How many solutions a save writes now: none while they are stale (their
  // lists changed since the search), else every one held.
  std::int64_t CountSolutionsSaved_() const;
  // The bytes a save writes for the solutions of a search of the lists as
  // they stand: one solution a combination, in the layout a save writes.
  // CountIterations's refusal unchanged.
  Result<std::uint64_t> SolutionBytesOfASearch_() const;
  Status Load(InStream& in) override;
  // How many solutions the last Load read whose count did not fit the lists
  // (solutions kept by another program, or with other ranges): they are not
  // listed, Recalculate being set, until the search runs again. 0 when the
  // stream held none (a search saved before it ran) or they fit.
  std::int32_t UnfitSolutionsLoaded() const { return unfitSolutionsLoaded_; }
  // Whether the solutions held were searched over the lists as an earlier
  // version derived them from the same ranges (one value fewer or more): they
  // are listed and saved as they are, and the next Calculate searches again.
  bool SolutionsOfEarlierLists() const { return earlierLists_; }
  // Writes empty solution lists while the solutions are stale, except those
  // read by Load that nothing has changed since; the lists in memory are
  // kept. Clears Changed afterwards.
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  StandardBatch();

 private:
  void Init();
  Status Mark();
  Status CheckTypes(std::initializer_list<hvStandardType> types) const;
  Status CheckCentralArrangement() const;
  Status SetReal(float& field, float value);
  Status SetInt(std::int32_t& field, std::int32_t value);
  // A road surface for a standard that needs one and has none (see ChangeType).
  Status EnsureRoadSurface();
  void ReleaseRoadSurface();
  bool WritesRoadSurface() const { return UsesRoadSurface(type_) && roadSurface_ != nullptr; }
  // Files every combination's solution into `filed`, in search order.
  Status Search(std::int32_t count, hv::Solutions& filed, bool& cancelled);
  // The constraint's verdict on one solution.
  struct Verdict {
    bool meets = false;
    bool withoutTolerance = true;
  };
  // The verdict on each solution of `sequence`; the solutions keep their own
  // flags whatever happens.
  // `stopped`, when given, is asked now and then and stops it with E_ABORT.
  Result<std::vector<Verdict>> Judge(const std::vector<std::shared_ptr<Solution>>& sequence,
                                     const std::function<bool()>& stopped = {}) const;
  // The stored solutions as a changed constraint files them again: the
  // failing ones in their order, then the passing ones from the last.
  Result<std::vector<std::shared_ptr<Solution>>> StoredForFiling() const;
  // Judges `sequence` and puts the solutions, with their verdicts, in place
  // of the stored lists; a failure leaves the stored lists as they were.
  Status FileByConstraint(const std::vector<std::shared_ptr<Solution>>& sequence,
                          const std::function<bool()>& stopped = {});
  // Everything the stream holds before the solutions.
  Status SaveAllButSolutions(OutStream& out);
  // The flags the stream does not carry, given to `target` through its setters.
  void GiveFlags(StandardBatch& target, bool changed, bool recalculate, bool revalidate) const;
  void RaiseTerminate();
  ScoringInputs Inputs() const;
  // Whether `stored` solutions are one per combination of the lists as an
  // earlier rule derived them.
  bool FitsEarlierLists(std::int32_t stored) const;

  EventSource<IStandardBatchEvents_> events_;
  bool revalidate_ = false;
  std::int32_t unfitSolutionsLoaded_ = 0;
  bool earlierLists_ = false;
  // Solutions read that fit no lists, written back as read until the search
  // is changed or runs: an open followed by a save loses nothing.
  bool keepRead_ = false;
  hvStandardType type_ = hvUndefinedStandard;
  hvDriving driving_ = hvLeftDriving;
  hvDrivingDirections directions_ = hvOneDirection;
  hvArrangement arrangement_ = hvUndefined;
  std::int32_t countLanes_ = 0;
  float laneWidth_ = 0;
  float centralReserve_ = 0;
  float emergency_ = 0;
  hvPointsPerLane pointsPerLane_ = hvFive;
  std::int32_t countLuminairesBefore_ = 0;
  float dxOfObserver_ = -60.0f;
  float pole_ = 0;
  std::int32_t calculation_ = hvSTDTI | hvSTDHorizontalIlluminance | hvSTDLuminance;
  hvCENMode mode_ = hvModeB;
  bool hasAEmergency_ = false;
  std::shared_ptr<Variations> spacings_, heights_, overhangs_, inclinations_;
  std::shared_ptr<hv::Constraint> constraint_;
  std::shared_ptr<hv::Fixtures> fixtures_;
  std::shared_ptr<hv::Solutions> solutions_, otherSolutions_;
  std::shared_ptr<hv::RoadSurface> roadSurface_;
};

}  // namespace hv
