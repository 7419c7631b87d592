// The composition of the project report: one composer per road standard and
// one for a free project, and the two procedures that add the result views of
// a grid (or of a run of lane grids) for one quantity. A composer decides
// which sections the report gets, in which order, under which names and where
// new pages begin; every section goes through the section builders.
//
// An engine read that fails while a grid's result views are added (a grid
// the views cannot print) leaves those views out and is named in the
// builders' `leftOut`; any other failure (a grid of the standard's order
// that is missing, a grid without observer) throws to the report
// generation, which ends the report there.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "varizove/report/frm_report.h"

namespace hv::reports {

class ReportComposition : public ReportComposers {
 public:
  // The builders whose `sv`, `fixture` and project the composition uses.
  explicit ReportComposition(SectionBuilders& builders);

  void GenerateCIE30_2(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                       std::int32_t& Top) override;
  void GenerateBS2(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                   std::int32_t& Top) override;
  void GenerateBS3(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                   std::int32_t& Top) override;
  void GenerateBS10(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                    std::int32_t& Top) override;
  void GenerateCEN(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                   std::int32_t& Top) override;
  void GenerateCIE140(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                      std::int32_t& Top) override;
  void GenerateCEN2004(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                       std::int32_t& Top) override;
  void GenerateSuper(report::Report& rptProject, hv::Project& p, ReportHost& frm,
                     std::int32_t& Top) override;

  // The views of quantity `Code` on grid `iGrid` in configuration `iCfg`:
  // the value blocks, CAD values, iso-curves, CAD iso-curves and shading
  // whose nodes are checked. `bBreak` is set when any node was checked.
  void SettingReportOfGridView(report::Report& rpt, ReportHost& frm, hv::Project& p,
                               std::int32_t iCfg, std::int32_t iGrid, std::int32_t iExt,
                               const QString& IDExt, std::int32_t Code, const QString& Label,
                               const QString& Prefix, std::int32_t& Top, bool& bBreak);
  // The value blocks of the lane grids iGridStart..iGridEnd, each titled with
  // its observer, and one CAD values view over the run.
  void SettingReportOfUniformityGridsView(report::Report& rpt, ReportHost& frm, hv::Project& p,
                                          std::int32_t iCfg, std::int32_t iGrid,
                                          std::int32_t iGridStart, std::int32_t iGridEnd,
                                          std::int32_t iExt, const QString& IDExt,
                                          std::int32_t Code, const QString& Label,
                                          const QString& Prefix, const QString& Suffix,
                                          std::int32_t& Top, bool& bBreak);

 private:
  struct Standard;
  void GenerateStandard(const Standard& standard, report::Report& rpt, hv::Project& p,
                        ReportHost& frm, std::int32_t& Top);
  // Appends the value blocks of grid `iGrid` from `sv` as it stands, naming
  // block n `name` & "#" & n.
  void AppendValueBlocks(report::Report& rpt, const hv::Project& p, std::int32_t iGrid,
                         const QString& name, std::int32_t& Top, bool& bBreak);
  // Runs `add`; when it fails, notes `title` and the reason in `leftOut` and
  // answers false.
  bool LeftOutOnFailure(const QString& title, const std::function<void()>& add);

  SectionBuilders& builders_;
};

}  // namespace hv::reports
