// Reading the quality figures of one calculated combination into its solution.
// The figures come from the generated grids and glare observers, which each
// standard's generator creates in a fixed order; the scoring addresses them by
// that order. The source is abstract so that the tables can be exercised on
// hand-made values as well as on a calculated project.
#pragma once

#include <cstdint>
#include <optional>

#include "base/status.h"
#include "engine/standards/standard_types.h"

namespace hv {

class Project;
class Solution;
class StandardProject;

// What the scoring reads of a calculated standard project.
class ScoringSource {
 public:
  virtual ~ScoringSource() = default;
  // Summary of grid `grid` (0-based, generation order) for configuration 0.
  virtual Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                                std::int32_t indexExt) = 0;
  // Threshold increment of glare observer `observer`, configuration 0, direction 0.
  virtual Result<float> TI(std::int32_t observer) = 0;
  // The standard's surround ratio; empty when it has none.
  virtual Result<std::optional<float>> SR() = 0;
};

// The batch values the scoring depends on.
struct ScoringInputs {
  hvStandardType Type = hvUndefinedStandard;
  std::int32_t CountLanes = 0;
  hvDrivingDirections DrivingDirections = hvOneDirection;
  std::int32_t Arrangement = -1;
  std::int32_t Calculation = 0;
  bool HasAEmergency = false;
};

// Writes the figures the standard scores into `solution`. The first failing
// read is returned; the figures written until then stay.
Status ScoreCombination(const ScoringInputs& inputs, ScoringSource& source, Solution& solution);

// The scoring source of a calculated project and its standard.
class ProjectScoringSource final : public ScoringSource {
 public:
  ProjectScoringSource(const Project& project, const StandardProject& standard)
      : project_(project), standard_(standard) {}
  Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                        std::int32_t indexExt) override;
  Result<float> TI(std::int32_t observer) override;
  Result<std::optional<float>> SR() override;

 private:
  const Project& project_;
  const StandardProject& standard_;
};

}  // namespace hv
