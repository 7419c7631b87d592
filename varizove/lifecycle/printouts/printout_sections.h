// The plan of a solution printout: which sections it is stacked from, in
// which order, on either side of its page break.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "engine/standards/standard_types.h"
#include "varizove/report/section_factory.h"

namespace hv {
class StandardBatch;
}

namespace hv::lifecycle {

// The sections come from the suite's one section factory.
using reports::kFixtures;
using reports::kProjectReport;
using reports::kSolutionsBS10;
using reports::kSolutionsBS2;
using reports::kSolutionsBS3;
using reports::kSolutionsCEN1;
using reports::kSolutionsCEN2;
using reports::kSolutionsCIE;
using reports::kStandardBatch;
using reports::kStandardBatch2;
using reports::kStandardBatch3;
using reports::SectionFactory;
using reports::SectionMaker;

// A sub-report of the printout and the section it holds (empty: none).
struct PrintoutPart {
  QString subReport;
  QString section;
  bool operator==(const PrintoutPart&) const = default;
};

// The parts of a solution printout from top to bottom, split at the page
// break: "Batch", "Batch2", "Constraint" when the constraint applies and
// "Fixtures" before it; "Solutions" (and in the CEN case with both kinds of
// calculation "Solutions2") after it. `calculation` holds the hvSTD... bits
// the search calculates; only the CEN, CIE 140 and CEN 2004 standards read it.
struct PrintoutPlan {
  std::vector<PrintoutPart> beforeBreak;
  std::vector<PrintoutPart> afterBreak;
  bool operator==(const PrintoutPlan&) const = default;
};
PrintoutPlan PlanSolutionPrintout(hvStandardType type, std::int32_t calculation, bool constraintApplicable);
// The plan of the batch's own standard, calculation and constraint.
PrintoutPlan PlanSolutionPrintout(const StandardBatch& batch);

}  // namespace hv::lifecycle
