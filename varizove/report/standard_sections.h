// The sections of a standard road project's report: the road details
// (rptStandard), the luminaire details (rptStandard2) and the summaries of the
// seven standards. Each reads the project's standard while its bands are
// formatted; a member the engine refuses ends that event with the refusal,
// which the run keeps in its error list.
#pragma once

#include <QImage>

#include "varizove/report/section_factory.h"
#include "varizove/report/section_frame.h"

namespace hv::reports {

// The road details: pictures of the arrangement, driving side and traffic,
// the lane and surface rows and, for CIE 140 and the CEN types, the
// calculation rows.
class rptStandard : public Section {
 public:
  explicit rptStandard(SectionContext context);
};

// The luminaire details: the lateral group (the central one of a twin
// arrangement) in the header, the central group of a twin-and-opposite
// arrangement in the footer.
class rptStandard2 : public Section {
 public:
  explicit rptStandard2(SectionContext context);
};

// The summaries, by standard type: CIE 30.2 (1), BS2 (2), BS10 (4) in one
// band each; BS3 (3); CEN (5); CIE 140 (6); CEN 2004 (7).
class rptSummaryCIE : public Section {
 public:
  explicit rptSummaryCIE(SectionContext context);
};
class rptSummaryBS2 : public Section {
 public:
  explicit rptSummaryBS2(SectionContext context);
};
class rptSummaryBS10 : public Section {
 public:
  explicit rptSummaryBS10(SectionContext context);
};
class rptSummaryBS3 : public Section {
 public:
  explicit rptSummaryBS3(SectionContext context);
};
class rptSummaryCEN : public Section {
 public:
  explicit rptSummaryCEN(SectionContext context);
};
class rptSummaryCIE140 : public Section {
 public:
  explicit rptSummaryCIE140(SectionContext context);
};
class rptSummaryCEN2004 : public Section {
 public:
  explicit rptSummaryCEN2004(SectionContext context);
};

// The pictures heading the two viewing directions of the semi-cylindrical
// illuminance: 15 x 17 pixels, a grey half disc outlined in black, its
// curved side to the left for direction index 0, to the right for index 1.
QImage DirectionPicture(int indexDirection);

// Puts the makers of these sections into `sections`.
void RegisterStandardSections(SectionFactory& sections);

}  // namespace hv::reports
