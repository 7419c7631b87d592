#include "varizove/lifecycle/printout_sections.h"

#include <QStringList>

#include <optional>

#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "varizove/services/entry_guard.h"

namespace hv::lifecycle {
namespace {

// One set bit of a mask is enough to ask for that kind of results section.
constexpr std::int32_t kLuminanceGroup = hvSTDLuminance | hvSTDTI | hvSTDSR;
constexpr std::int32_t kIlluminanceGroup =
    hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDHemiSpheric | hvSTDHemiCylindric;

bool ReadsCalculation(hvStandardType type) {
  return type == hvCENStandard || type == hvCIE140Standard || type == hvCEN2004Standard;
}

// What a stand-in shows of the batch, in this order.
QStringList BatchLines(const StandardBatch& batch) {
  const hvStandardType type = batch.Type();
  const auto lanes = batch.CountLanes();
  const std::int32_t calculation = ReadsCalculation(type) ? batch.Calculation_().value_or(0) : 0;
  return {QStringLiteral("Standard type: %1").arg(type),
          lanes ? QStringLiteral("Lanes: %1").arg(*lanes) : QStringLiteral("Lanes: -"),
          QStringLiteral("Road width: %1 m").arg(static_cast<double>(batch.RoadWidth())),
          QStringLiteral("Calculations: %1").arg(calculation)};
}

report::ReportPtr<> MakeStandIn(const QString& name, const StandardBatch& batch) {
  auto section = report::CreateReport<report::Report>(name);
  // The same count sizes the band and runs the loop: two lines give 400 + 2 * 260 + 120 = 1040
  // twips, with labels at 400 and 660.
  const int lines = StandInLines(name);
  report::Band& detail = section->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), StandInHeight(lines));
  const int width = section->PrintWidth();
  auto& title = detail.Add<report::Label>(QStringLiteral("lblTitle"), 0, 0, width, kStandInTitle);
  title.SetCaption(name);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 12, true));
  const QStringList facts = BatchLines(batch);
  for (int i = 0; i < lines; ++i) {
    auto& line = detail.Add<report::Label>(QStringLiteral("lblLine%1").arg(i + 1), 200,
                                           kStandInTitle + i * kStandInLine, width - 200, kStandInLine);
    // value() gives an empty string past the end of the list, so a larger line count would leave
    // blank labels.
    line.SetCaption(facts.value(i));
  }
  return section;
}

// The batch parameter is unused and only fits the SectionMaker signature.
report::ReportPtr<> MakeMasterStandIn(const StandardBatch&) {
  auto master = report::CreateReport<report::Report>(kProjectReport);
  master->SetTitle(QStringLiteral("Solutions"));
  master->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 0);
  return master;
}

}  // namespace

PrintoutPlan PlanSolutionPrintout(hvStandardType type, std::int32_t calculation, bool constraintApplicable) {
  PrintoutPlan plan;
  plan.beforeBreak = {{QStringLiteral("Batch"), kStandardBatch}, {QStringLiteral("Batch2"), kStandardBatch2}};
  if (constraintApplicable) plan.beforeBreak.push_back({QStringLiteral("Constraint"), kStandardBatch3});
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
        // Both kinds need two sub-reports. Illuminance alone takes the CEN2 section in the first
        // one, so "Solutions2" never appears by itself.
        if (illuminance) second = kSolutionsCEN2;
      } else if (illuminance) {
        solutions.section = kSolutionsCEN2;
      }
      break;
    }
    // Any other type leaves the section name empty; the "Solutions" part is still added, so the
    // part after the break is never missing.
    default: break;
  }
  plan.afterBreak.push_back(solutions);
  if (second) plan.afterBreak.push_back({QStringLiteral("Solutions2"), *second});
  return plan;
}

PrintoutPlan PlanSolutionPrintout(const StandardBatch& batch) {
  const hvStandardType type = batch.Type();
  // Without a calculation value the mask is 0, and the "Solutions" part then stays without a
  // section.
  const std::int32_t calculation = ReadsCalculation(type) ? batch.Calculation_().value_or(0) : 0;
  const auto constraint = batch.Constraint();
  // A batch may have no constraint; the null test must come before Applicable().
  return PlanSolutionPrintout(type, calculation, constraint && constraint->Applicable());
}

int StandInLines(const QString& name) {
  // The first name is compared whole, since "rptStandardBatch2" and "rptStandardBatch3" begin with
  // it too.
  if (name == kStandardBatch || name.startsWith(QStringLiteral("rptSolutions"))) return 4;
  if (name == kStandardBatch2 || name == kFixtures) return 2;
  return 1;
}

SectionFactory::SectionFactory() {
  makers_[kProjectReport] = MakeMasterStandIn;
  for (const QString& name : {kStandardBatch, kStandardBatch2, kStandardBatch3, kFixtures, kSolutionsCIE,
                              kSolutionsBS2, kSolutionsBS3, kSolutionsBS10, kSolutionsCEN1, kSolutionsCEN2}) {
    // The name is captured by value because the maker outlives the loop's temporary list.
    makers_[name] = [name](const StandardBatch& batch) { return MakeStandIn(name, batch); };
  }
}

// An empty maker is accepted here, but Make then treats the name as unknown.
void SectionFactory::Register(const QString& name, SectionMaker maker) { makers_[name] = std::move(maker); }

report::ReportPtr<> SectionFactory::Make(const QString& name, const StandardBatch& batch) const {
  // find() keeps the lookup from adding an entry for an unknown name, as operator[] would.
  const auto found = makers_.find(name);
  if (found == makers_.end() || !found->second) {
    throw mdlGlobal::StatusError(Code::E_INVALIDARG, QStringLiteral("No report section is named %1.").arg(name));
  }
  auto section = found->second(batch);
  // A maker that returns null becomes an exception, so callers always receive a section.
  if (!section) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The section %1 was not made.").arg(name));
  return section;
}

SectionFactory& PrintoutSections() {
  // Built on the first call and shared afterwards, so a registration affects every later Make
  // through this instance.
  static SectionFactory sections;
  return sections;
}

}  // namespace hv::lifecycle
