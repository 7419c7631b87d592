// The quality figures of a calculated standard road project, below the
// project sheet's "SUMMARY" row: one procedure per standard.
#pragma once

#include "engine/project/project.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlStandard {

// What every procedure reads besides the project: the sheet's host for its
// texts and whether SR rows are shown.
struct ResultContext {
  mdlSheet::SheetGrid& grid;
  mdlSheet::SheetHost& host;
  bool viewSR;
};

[[nodiscard]] hv::Status FillCIE30_2Results(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillBS2Results(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillBS3Results(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillBS10Results(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillCENResults(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillCIE140Results(const ResultContext& c, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillCEN2004Results(const ResultContext& c, hv::Project& project, int mode);

// The procedure of the project's standard; any other standard adds nothing.
[[nodiscard]] hv::Status FillStandardResults(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                             bool viewSR, hv::Project& project, int mode);

}  // namespace mdlStandard
