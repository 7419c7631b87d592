// Sections of the solution printout that read the search (the context's
// batch) themselves: the ranges the search varied the placement over and
// the luminaires it chose among.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv {
class StandardBatch;
}

namespace hv::reports {

class SectionFactory;

// The search the printout is made of; throws when there is none.
const hv::StandardBatch& BatchOf(const Section& section);

// Spacing, height, overhang and inclination, each as minimum, maximum and
// step, in metres and degrees whatever the unit setting.
class rptStandardBatch2 : public Section {
 public:
  explicit rptStandardBatch2(SectionContext context);
};

// One row per luminaire of the search in collection order: matrix number,
// description, flux and maintenance factor.
class rptFixtures : public Section {
 public:
  explicit rptFixtures(SectionContext context);
};

// Registers the sections of the solution printouts.
void RegisterSearchSections(SectionFactory& sections);

}  // namespace hv::reports
