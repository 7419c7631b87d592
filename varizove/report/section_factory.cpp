/*
 * Makes report sections by name. A map holds one maker function for each section name; the
 * constructor fills it, partly here and partly through two registration functions, and Register
 * can add or replace an entry later. Make looks the name up, runs the maker with the caller's
 * context, checks the result and adjusts the captions before handing the section over. The
 * instance from Sections is the one the section builders use unless they are given another.
 */
#include "varizove/report/section_factory.h"

#include "varizove/report/caption_room.h"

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

// Gives a maker that captures nothing and creates a new T at every call, so two sections of one
// name are separate objects with members of their own. The context is passed when the section is
// made, not when the maker is registered.
template <class T>
SectionMaker MakerOf() {
  return [](const SectionContext& context) { return report::CreateReport<T>(context); };
}

}  // namespace

// Keys are compared exactly, letter case included, and must equal the names the builders pass. The
// compiler cannot check this: a misspelt key shows only when Make throws for the right name. Where
// a name is set twice the later maker stands, so the order of these steps matters.
SectionFactory::SectionFactory() {
  makers_[kProjectReport] = [](const SectionContext& context) { return report::CreateReport<rptProject>(context); };
  makers_[QStringLiteral("rptTitle")] = [](const SectionContext& c) { return report::CreateReport<rptTitle>(c); };
  makers_[QStringLiteral("rptTitle2")] = [](const SectionContext& c) { return report::CreateReport<rptTitle2>(c); };
  makers_[QStringLiteral("rptTitle3")] = [](const SectionContext& c) { return report::CreateReport<rptTitle3>(c); };
  makers_[QStringLiteral("rptFixtureHeader")] = [](const SectionContext& c) {
    return report::CreateReport<rptFixtureHeader>(c);
  };
  // The sections of a standard road.
  RegisterStandardSections(*this);
  // The grid sections.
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
  // The picture sections.
  makers_[QStringLiteral("rptPolarDiagram")] = MakerOf<rptPolarDiagram>();
  makers_[QStringLiteral("rptKDiagram")] = MakerOf<rptKDiagram>();
  makers_[QStringLiteral("rptStandardView")] = MakerOf<rptStandardView>();
  makers_[QStringLiteral("rptGridView2")] = MakerOf<rptGridView2>();
  makers_[QStringLiteral("rptCADView")] = MakerOf<rptCADView>();
  makers_[QStringLiteral("rptGridView")] = MakerOf<rptGridView>();
  // The sections of the solution printouts.
  RegisterSearchSections(*this);
}

// An empty maker is accepted here and refused only when Make is asked for that name.
void SectionFactory::Register(const QString& name, SectionMaker maker) { makers_[name] = std::move(maker); }

report::ReportPtr<> SectionFactory::Make(const QString& name, const SectionContext& context) const {
  const auto found = makers_.find(name);
  // A name can be present with an empty maker. Calling that would throw std::bad_function_call
  // instead of a StatusError, so both cases are refused together.
  if (found == makers_.end() || !found->second) {
    throw mdlGlobal::StatusError(Code::E_INVALIDARG, QStringLiteral("No report section is named %1.").arg(name));
  }
  auto section = found->second(context);
  // A registered maker may return null, and the next step dereferences the section.
  if (!section) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The section %1 was not made.").arg(name));
  // Captions in every report language print whole where their row has room.
  GiveCaptionsTheirRoom(*section);
  return section;
}

// Built at the first call and kept until the program ends. A Register through this reference
// changes what later Make calls give to every user of the instance; sections already made stay as
// they are.
SectionFactory& Sections() {
  static SectionFactory sections;
  return sections;
}

}  // namespace hv::reports
