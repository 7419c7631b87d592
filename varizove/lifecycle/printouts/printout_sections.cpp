/*
 * Decides which sections a solution printout holds and in what order, without making any of them.
 * The batch overload reads the type, calculation bits and constraint, then passes them to the
 * other overload, whose result depends on its arguments alone. The order of the parts in each
 * vector is their order on paper.
 */
#include "varizove/lifecycle/printouts/printout_sections.h"

#include <optional>

#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"

namespace hv::lifecycle {
namespace {

// Any one bit of a group selects its section: hvSTDTI alone already counts as luminance.
constexpr std::int32_t kLuminanceGroup = hvSTDLuminance | hvSTDTI | hvSTDSR;
constexpr std::int32_t kIlluminanceGroup =
    hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDHemiSpheric | hvSTDHemiCylindric;

bool ReadsCalculation(hvStandardType type) {
  return type == hvCENStandard || type == hvCIE140Standard || type == hvCEN2004Standard;
}

}  // namespace

PrintoutPlan PlanSolutionPrintout(hvStandardType type, std::int32_t calculation, bool constraintApplicable) {
  PrintoutPlan plan;
  plan.beforeBreak = {{QStringLiteral("Batch"), kStandardBatch}, {QStringLiteral("Batch2"), kStandardBatch2}};
  if (constraintApplicable) plan.beforeBreak.push_back({QStringLiteral("Constraint"), kStandardBatch3});
  // Added after the optional constraint, so the fixtures stay last before the break.
  plan.beforeBreak.push_back({QStringLiteral("Fixtures"), kFixtures});

  PrintoutPart solutions{QStringLiteral("Solutions"), QString()};
  std::optional<QString> second;
  switch (type) {
    case hvCIE30_2Standard: solutions.section = kSolutionsCIE; break;
    case hvBS2Standard: solutions.section = kSolutionsBS2; break;
    case hvBS3Standard: solutions.section = kSolutionsBS3; break;
    case hvBS10Standard: solutions.section = kSolutionsBS10; break;
    case hvCENStandard:
    case hvCIE140Standard:
    case hvCEN2004Standard: {
      const bool luminance = (calculation & kLuminanceGroup) != 0;
      const bool illuminance = (calculation & kIlluminanceGroup) != 0;
      if (luminance) {
        solutions.section = kSolutionsCEN1;
        if (illuminance) second = kSolutionsCEN2;
      } else if (illuminance) {
        // Illuminance alone fills the first part; with luminance as well, this section moves to
        // "Solutions2".
        solutions.section = kSolutionsCEN2;
      }
      break;
    }
    // The section stays empty for other types, yet its part is still added below.
    default: break;
  }
  plan.afterBreak.push_back(solutions);
  if (second) plan.afterBreak.push_back({QStringLiteral("Solutions2"), *second});
  return plan;
}

PrintoutPlan PlanSolutionPrintout(const StandardBatch& batch) {
  const hvStandardType type = batch.Type();
  // Other standards are not asked for a calculation, and a missing value counts as no bits set.
  const std::int32_t calculation = ReadsCalculation(type) ? batch.Calculation_().value_or(0) : 0;
  const auto constraint = batch.Constraint();
  return PlanSolutionPrintout(type, calculation, constraint && constraint->Applicable());
}

}  // namespace hv::lifecycle
