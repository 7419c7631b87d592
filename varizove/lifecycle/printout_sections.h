// The report sections a solution printout is stacked from, made by name. The
// master report "rptProject" and the ten solution-search sections register
// their makers here as they are built; until then every name makes a stand-in:
// a title and a few lines read from the batch, of a known height.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/standards/standard_types.h"
#include "platform/report/report.h"

namespace hv {
class StandardBatch;
}

namespace hv::lifecycle {

// Section names.
inline const QString kProjectReport = QStringLiteral("rptProject");
inline const QString kStandardBatch = QStringLiteral("rptStandardBatch");
inline const QString kStandardBatch2 = QStringLiteral("rptStandardBatch2");
inline const QString kStandardBatch3 = QStringLiteral("rptStandardBatch3");
inline const QString kFixtures = QStringLiteral("rptFixtures");
inline const QString kSolutionsCIE = QStringLiteral("rptSolutionsCIE");
inline const QString kSolutionsBS2 = QStringLiteral("rptSolutionsBS2");
inline const QString kSolutionsBS3 = QStringLiteral("rptSolutionsBS3");
inline const QString kSolutionsBS10 = QStringLiteral("rptSolutionsBS10");
inline const QString kSolutionsCEN1 = QStringLiteral("rptSolutionsCEN1");
inline const QString kSolutionsCEN2 = QStringLiteral("rptSolutionsCEN2");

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

// Makes a new instance of a section for the batch. It may throw: the printout
// then reports that it could not be generated.
using SectionMaker = std::function<report::ReportPtr<>(const StandardBatch& batch)>;

class SectionFactory {
 public:
  // Every name above, with its stand-in.
  SectionFactory();
  // Puts `maker` in place of what `name` made so far.
  void Register(const QString& name, SectionMaker maker);
  // A new section; StatusError (E_INVALIDARG) for a name nothing is known by.
  report::ReportPtr<> Make(const QString& name, const StandardBatch& batch) const;

 private:
  std::map<QString, SectionMaker> makers_;
};

// The program's sections.
SectionFactory& PrintoutSections();

// The stand-ins' layout: a title line and `lines` lines from the batch in one
// detail band of StandInHeight(lines) twips. The master stand-in is an empty
// detail band under the printout's title.
inline constexpr int kStandInTitle = 400;
inline constexpr int kStandInLine = 260;
inline constexpr int StandInHeight(int lines) { return kStandInTitle + lines * kStandInLine + 120; }
// How many batch lines the stand-in of `name` shows (1 to 4).
int StandInLines(const QString& name);

}  // namespace hv::lifecycle
