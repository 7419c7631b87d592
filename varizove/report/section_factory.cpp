#include "varizove/report/section_factory.h"

#include <QStringList>

#include "engine/standards/standard_batch.h"
#include "varizove/report/rpt_project.h"
#include "varizove/report/rpt_titles.h"
#include "varizove/report/standard_sections.h"
#include "varizove/report/rpt_grid_data.h"
#include "varizove/report/rpt_grid_result.h"
#include "varizove/report/rpt_grid_summaries.h"
#include "varizove/report/rpt_sheet.h"
#include "varizove/report/rpt_observers.h"
#include "varizove/report/rpt_configuration.h"
#include "varizove/report/rpt_group_tables.h"
#include "varizove/report/rpt_search_sections.h"
#include "varizove/report/rpt_diagrams.h"
#include "varizove/report/rpt_standard_view.h"
#include "varizove/report/rpt_cad_pictures.h"
#include "varizove/report/rpt_grid_view.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {
namespace {

bool ReadsCalculation(hvStandardType type) {
  return type == hvCENStandard || type == hvCIE140Standard || type == hvCEN2004Standard;
}

// What a printout's stand-in shows of the search, in this order.
QStringList BatchLines(const StandardBatch* batch) {
  if (!batch) return {};
  const hvStandardType type = batch->Type();
  const auto lanes = batch->CountLanes();
  const std::int32_t calculation = ReadsCalculation(type) ? batch->Calculation_().value_or(0) : 0;
  return {QStringLiteral("Standard type: %1").arg(type),
          lanes ? QStringLiteral("Lanes: %1").arg(*lanes) : QStringLiteral("Lanes: -"),
          QStringLiteral("Road width: %1 m").arg(static_cast<double>(batch->RoadWidth())),
          QStringLiteral("Calculations: %1").arg(calculation)};
}

template <class T>
SectionMaker MakerOf() {
  return [](const SectionContext& context) { return report::CreateReport<T>(context); };
}

report::ReportPtr<> MakeStandIn(const QString& name, const SectionContext& context) {
  auto section = report::CreateReport<Section>(name, context);
  const int lines = StandInLines(name);
  report::Band& detail = section->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), StandInHeight(lines));
  const int width = section->PrintWidth();
  auto& title = detail.Add<report::Label>(QStringLiteral("lblTitle"), 0, 0, width, kStandInTitle);
  title.SetCaption(name);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 12, true));
  const QStringList facts = BatchLines(context.batch);
  for (int i = 0; i < lines; ++i) {
    auto& line = detail.Add<report::Label>(QStringLiteral("lblLine%1").arg(i + 1), 200,
                                           kStandInTitle + i * kStandInLine, width - 200, kStandInLine);
    line.SetCaption(facts.value(i));
  }
  return section;
}

}  // namespace

int StandInLines(const QString& name) {
  if (name == kStandardBatch || name.startsWith(QStringLiteral("rptSolutions"))) return 4;
  if (name == kStandardBatch2 || name == kFixtures) return 2;
  if (name == kStandardBatch3) return 1;
  return 0;
}

SectionFactory::SectionFactory() {
  for (const QString& name : {kStandardBatch, kStandardBatch2, kStandardBatch3, kFixtures, kSolutionsCIE,
                              kSolutionsBS2, kSolutionsBS3, kSolutionsBS10, kSolutionsCEN1, kSolutionsCEN2}) {
    makers_[name] = [name](const SectionContext& context) { return MakeStandIn(name, context); };
  }
  makers_[kProjectReport] = [](const SectionContext& context) { return report::CreateReport<rptProject>(context); };
  makers_[QStringLiteral("rptTitle")] = [](const SectionContext& c) { return report::CreateReport<rptTitle>(c); };
  makers_[QStringLiteral("rptTitle2")] = [](const SectionContext& c) { return report::CreateReport<rptTitle2>(c); };
  makers_[QStringLiteral("rptTitle3")] = [](const SectionContext& c) { return report::CreateReport<rptTitle3>(c); };
  makers_[QStringLiteral("rptFixtureHeader")] = [](const SectionContext& c) {
    return report::CreateReport<rptFixtureHeader>(c);
  };
  // The sections of a standard road take the place of their stand-ins.
  RegisterStandardSections(*this);
  // The grid sections, in place of their stand-ins.
  makers_[QStringLiteral("rptGridGen")] = MakerOf<rptGridGen>();
  makers_[QStringLiteral("rptGridGeo")] = MakerOf<rptGridGeo>();
  makers_[QStringLiteral("rptGridCal")] = MakerOf<rptGridCal>();
  makers_[QStringLiteral("rptGridLum")] = MakerOf<rptGridLum>();
  makers_[QStringLiteral("rptGridResult")] = MakerOf<rptGridResult>();
  makers_[QStringLiteral("rptSummaryGridClc")] = MakerOf<rptSummaryGridClc>();
  makers_[QStringLiteral("rptSummaryGridMonoClc")] = MakerOf<rptSummaryGridMonoClc>();
  makers_[QStringLiteral("rptSheet")] = MakerOf<rptSheet>();
  // The observer, configuration, luminaire and group sections.
  makers_[QStringLiteral("rptObserverCfg")] = MakerOf<rptObserverCfg>();
  makers_[QStringLiteral("rptObserverMonoCfg")] = MakerOf<rptObserverMonoCfg>();
  makers_[QStringLiteral("rptSummaryObserverClc")] = MakerOf<rptSummaryObserverClc>();
  makers_[QStringLiteral("rptConfiguration")] = MakerOf<rptConfiguration>();
  makers_[QStringLiteral("rptFixtDoc")] = MakerOf<rptFixtDoc>();
  makers_[QStringLiteral("rptGroupSingle")] = MakerOf<rptGroupSingle>();
  makers_[QStringLiteral("rptGroupLinear")] = MakerOf<rptGroupLinear>();
  makers_[QStringLiteral("rptGroupRectangular")] = MakerOf<rptGroupRectangular>();
  makers_[QStringLiteral("rptGroupCircular")] = MakerOf<rptGroupCircular>();
  makers_[QStringLiteral("rptGroupFree")] = MakerOf<rptGroupFree>();
  // The picture sections, in place of their stand-ins.
  makers_[QStringLiteral("rptPolarDiagram")] = MakerOf<rptPolarDiagram>();
  makers_[QStringLiteral("rptKDiagram")] = MakerOf<rptKDiagram>();
  makers_[QStringLiteral("rptStandardView")] = MakerOf<rptStandardView>();
  makers_[QStringLiteral("rptGridView2")] = MakerOf<rptGridView2>();
  makers_[QStringLiteral("rptCADView")] = MakerOf<rptCADView>();
  makers_[QStringLiteral("rptGridView")] = MakerOf<rptGridView>();
}

void SectionFactory::Register(const QString& name, SectionMaker maker) { makers_[name] = std::move(maker); }

report::ReportPtr<> SectionFactory::Make(const QString& name, const SectionContext& context) const {
  const auto found = makers_.find(name);
  if (found == makers_.end() || !found->second) {
    throw mdlGlobal::StatusError(Code::E_INVALIDARG, QStringLiteral("No report section is named %1.").arg(name));
  }
  auto section = found->second(context);
  if (!section) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The section %1 was not made.").arg(name));
  return section;
}

SectionFactory& Sections() {
  // The printout sections built so far replace their stand-ins here only: a
  // factory made anew keeps the stand-ins of known height.
  static SectionFactory sections = [] {
    SectionFactory made;
    RegisterSearchSections(made);
    return made;
  }();
  return sections;
}

}  // namespace hv::reports
