// The heading bands of the project report and the head of a luminaire's
// pages. The builders write the heading text, its place, font and rule line
// straight into the controls `lblTitle`, `Line1` (and `Shape1`, the bullet of
// the sub-heading); the luminaire header reads its members `Number`,
// `Description` and `Image` when it prints.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv::reports {

// A heading: `lblTitle` over the rule `Line1`, in one detail band 435 high.
class rptTitle : public Section {
 public:
  explicit rptTitle(SectionContext context);

 protected:
  rptTitle(QString name, SectionContext context, int titleWidth);
};

// The sub-heading: the heading with a small filled square `Shape1` in front.
class rptTitle2 : public rptTitle {
 public:
  explicit rptTitle2(SectionContext context);
};

// The heading with the legend of the average column at its right (report
// text 302).
class rptTitle3 : public rptTitle {
 public:
  explicit rptTitle3(SectionContext context);
};

// The head of a luminaire's pages: its number above its picture, its
// description beside it. The picture comes from the picture folder; a
// luminaire without a picture name hides the picture, a picture that cannot
// be loaded leaves the place empty.
class rptFixtureHeader : public Section {
 public:
  explicit rptFixtureHeader(SectionContext context);
};

}  // namespace hv::reports
