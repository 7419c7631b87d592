// The one factory of report sections of the suite, keyed by section name:
// every section of the project report and of the solution printouts.
#pragma once

#include <QString>

#include <functional>
#include <map>

#include "platform/report/report.h"
#include "varizove/report/section_frame.h"

namespace hv::reports {

// The sections of the solution printouts.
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

// Makes a new instance of a section. It may throw: the report or printout
// being composed then fails.
using SectionMaker = std::function<report::ReportPtr<>(const SectionContext& context)>;

class SectionFactory {
 public:
  // Every section name of the project report and of the printouts.
  SectionFactory();
  // Puts `maker` in place of what `name` made so far.
  void Register(const QString& name, SectionMaker maker);
  // A new section; StatusError (E_INVALIDARG) for a name nothing is known by.
  report::ReportPtr<> Make(const QString& name, const SectionContext& context) const;

 private:
  std::map<QString, SectionMaker> makers_;
};

// The program's sections: those of a new factory.
SectionFactory& Sections();

}  // namespace hv::reports
