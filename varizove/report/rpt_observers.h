// The glare-observer sections of the project report: the VL (for TI), TI
// and GR values of one observer per configuration or per viewing direction,
// and the extremes of the three quantities over every observer of one
// configuration. A quantity the observer does not compute takes no column:
// the computed ones fill the value columns from the left.
#pragma once

#include <QString>
#include <cstdint>

#include "varizove/report/section_frame.h"

namespace hv {
class FullObserver;
}

namespace hv::reports {

// "North kerb (2) (Position : 10.000, -3.500, 1.500)": the observer's label
// and its position.
QString ObserverLabel(const hv::FullObserver& observer);

// Members `iObs`, `iDir`: one row per enabled configuration, the header names
// the direction.
class rptObserverCfg : public Section {
 public:
  explicit rptObserverCfg(SectionContext context);

 private:
  std::int32_t counter_ = 0;
};

// Member `iObs`, in a project of one configuration: one row per viewing
// direction of the observer, the header names the observer.
class rptObserverMonoCfg : public Section {
 public:
  explicit rptObserverMonoCfg(SectionContext context);
};

// Member `iCfg`: six rows, the minimum and maximum of VL, TI and GR with the
// observer and direction where each lies. The rows of a quantity no observer
// computes are hidden and the rows below move up; a negative `iCfg` prints
// the captions alone.
class rptSummaryObserverClc : public Section {
 public:
  explicit rptSummaryObserverClc(SectionContext context);
};

}  // namespace hv::reports
