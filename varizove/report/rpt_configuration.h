// The luminaires of one configuration and a luminaire's catalogue document
// in the project report.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv::reports {

// Members `iCfg` and `IsStandard`: a heading naming the configuration with
// its enabled tick ("Luminaires details" alone in a standard project), then
// one row per luminaire the configuration uses: matrix number, description,
// flux, maintenance factor and picture ("No Picture", in the report's language, for a luminaire without
// a picture name). A picture that cannot be loaded leaves the cell empty
// and the caption as the row before left it.
class rptConfiguration : public Section {
 public:
  explicit rptConfiguration(SectionContext context);
};

// Members `MatrixNumber`, `PathOfDocument` and `DocName`: the matrix number
// as title and the rich-text document below it, flowing over the pages; a
// document that cannot be found or read prints "Document not found" in the
// report's language.
class rptFixtDoc : public Section {
 public:
  explicit rptFixtDoc(SectionContext context);
};

}  // namespace hv::reports
