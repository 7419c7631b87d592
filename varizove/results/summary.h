// The summary of a calculated project, as the result window's memo shows it:
// three head lines, then the body of the project's kind: per configuration,
// grid and quantity with the glare observers' extremes for a free project, the
// figures by which its standard judges the road for a standard road project.
//
// Each procedure appends to the writer and answers the engine's status; a
// failure ends the summary where it stands, the lines before it stay written.
// The standard summaries find each generated grid by its position in the
// project's grids and each kept glare observer by its position, so they rely
// on the order in which the standard's generation makes them.
#pragma once

#include <QString>

#include "base/status.h"
#include "varizove/results/summary_writer.h"

namespace hv {
class Project;
class StandardProject;
}  // namespace hv

namespace varizove {

// The head lines ("Short summary", "Description", "Designer name"), then the
// body of a free project or of the standard's type (none for any other type).
hv::Status FillSummary(const hv::Project& project, SummaryWriter& out);

// The whole text and the status it ended with.
struct SummaryText {
  QString text;
  hv::Status status;
};
SummaryText WriteSummary(const hv::Project& project, const SummarySource& source);

// The bodies.
hv::Status FillSummaryFree(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryCIE30_2(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryBS2(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryBS3(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryBS10(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryCEN(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryCIE140(const hv::Project& project, SummaryWriter& out);
hv::Status FillSummaryCEN2004(const hv::Project& project, SummaryWriter& out);

}  // namespace varizove
