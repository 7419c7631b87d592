// The calculation: the results computation (a grid pass that adds every
// luminaire's intensity, illuminances and road luminance to the grid points,
// and a glare pass that sums veiling luminances into threshold increment and
// glare rating at the glare observers) and the driver around it (Calculate,
// CalculateAll, Generate: the veto events, the standard road project's
// generation and restore, the flags and the end event).
//
// Both are written against what they use, not against the project: the passes
// take the collections (CalculationScene), the driver takes a CalculationHost,
// so that tests can build a scene directly. calculation_project.h binds them to
// Project.
//
// Numbers: positions and turns are single precision and follow Point3D's
// members operation by operation (each transformed point stored as it would be
// through SetPosition); each contribution is formed in double from those
// single values and rounded to single when it is added; the stored sums are the
// grid's and the observer's own (double addition rounded to single). Masks take
// no part: they only count in the grids' summaries.
#pragma once

#include <cstdint>
#include <memory>

#include "base/status.h"
#include "engine/photometry/photometry_types.h"

namespace hv {

class Cameras;
class Configurations;
class FullObservers;
class Grids;
class Matrix;
class Obstructs;
class RoadMatrix;

// What the passes read and write. Null collections count as empty.
struct CalculationScene {
  std::shared_ptr<hv::Configurations> Configurations;
  std::shared_ptr<hv::Grids> Grids;
  std::shared_ptr<FullObservers> Observers;
  std::shared_ptr<hv::Obstructs> Obstructs;
  std::shared_ptr<hv::Cameras> Cameras;
  hvInterpolationMethod InterpolationMethod = hvLinearInterpolation;
  hvUnit Unit = hvMeter;
  // Tables kept from one computation to the next (a search calculates the
  // same luminaires on the same road again and again): a file is read again
  // only when the name changes. Null: each computation reads its own.
  std::shared_ptr<Matrix> Intensities;
  std::shared_ptr<RoadMatrix> Reflections;
};

// The progress events of the two passes. Cancel comes in FALSE; TRUE when the
// call returns stops the computation at once.
class CalculationProgress {
 public:
  virtual ~CalculationProgress() = default;
  // Grid pass: once per computed luminaire group, after its table is loaded.
  virtual void Progress(std::int32_t currentGrid, std::int32_t currentConfiguration,
                        std::int32_t currentLuminaire, std::int32_t percent, bool& cancel) = 0;
  // Glare pass: once per observer direction of a computed configuration,
  // before its groups.
  virtual void Progress2(std::int32_t currentObserver, std::int32_t currentConfiguration,
                         std::int32_t currentDirection, std::int32_t percent, bool& cancel) = 0;
};

// How a results computation ended when it ended without failure.
enum class ComputeEnd { Completed, Cancelled };

// Runs the grid pass over every grid and the glare pass over every observer of
// the scene. virtualLuminaires lets the glare pass continue linear rows beyond
// their last luminaire up to x = 500 (standard road projects). Each computed
// grid and observer has its Recalculate flag cleared; a cancel leaves the
// values added so far. Failures (tables that cannot be loaded, interpolation
// failures, a luminance observer on the vertical of a point: E_FAIL, a facet
// without length for illuminance) end the computation with their status; the
// values added before stay. Progress may be null.
Result<ComputeEnd> ComputeResults(const CalculationScene& scene, bool virtualLuminaires,
                                  CalculationProgress* progress);

// Arrangements of a standard road project whose luminaires stand freely: their
// rows are not continued beyond their last luminaire in the glare pass.
constexpr std::int32_t kArrangementFreeWithoutCentral = 10;
constexpr std::int32_t kArrangementFreeWithCentral = 11;

// What the driver needs of a project: its flag, its standard road project (the
// seam behind which the standard validates, generates and restores), its
// events and the scene of the passes. The events follow the project's rules:
// sinks in connection order, one shared by-reference variable.
class CalculationHost : public CalculationProgress {
 public:
  virtual bool Recalculate() const = 0;
  // Sets the project's flag and its children's, without events.
  virtual void ResetRecalculate(bool value) = 0;
  virtual bool IsAStandard() const = 0;
  // The standard's arrangement (hvArrangement).
  virtual Result<std::int32_t> StandardArrangement() const = 0;
  // The standard's Validate; without a standard 0x8000032D.
  virtual Status ValidateStandard() = 0;
  virtual Status GenerateStandard(bool virtualGeneration) = 0;
  virtual Status RestoreStandard() = 0;
  virtual void ValidateBeforeCalculate(bool& valide) = 0;
  virtual void ValidateBeforeGenerate(bool& valide) = 0;
  virtual void ValidateAfterGenerate(bool& valide) = 0;
  virtual void Terminate() = 0;
  // Read after the standard's generation, so that it sees what was generated.
  virtual CalculationScene Scene() const = 0;
};

// Computes when the project is out of date: nothing and no event when it is
// not. A standard project is validated, generated for the calculation,
// computed and restored; a free project is computed after
// ValidateBeforeCalculate. A veto answers S_OK and changes nothing more. The
// flags are cleared after a complete successful computation; a failed or
// cancelled one leaves them set (a cancel leaves partial sums, which are not
// results). Terminate fires after every computation that ran, also a failed or
// cancelled one, unless the standard's restore failed (its status is then the
// answer).
Status Calculate(CalculationHost& host);
// Calculate, also when the project is not out of date.
Status CalculateAll(CalculationHost& host);
// The lasting generation of a standard project, when it is out of date:
// validate (0x8000032D for a free project), ValidateBeforeGenerate, generate,
// ValidateAfterGenerate. Nothing is computed.
Status Generate(CalculationHost& host);

}  // namespace hv
