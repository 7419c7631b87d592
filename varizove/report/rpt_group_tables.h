// The luminaire-group tables of the project report: for one configuration
// (member `iCfg`), one row per group of one kind in the order of the
// configuration's groups: the enabled mark, the group's identifier, start
// point, the luminaire's matrix number and aiming angles, and for the
// arranged kinds the counts, spacings and the turn of the group. Each kind
// reads only the members the engine answers for it.
#pragma once

#include <QImage>
#include <memory>

#include "engine/project/group_luminaires.h"
#include "varizove/report/section_frame.h"

namespace hv::reports {

// The enabled mark: an 11 x 11 black tick on white.
std::shared_ptr<const QImage> CheckMark();

class rptGroupTable : public Section {
 protected:
  rptGroupTable(QString name, SectionContext context, hvGroupType kind);
};

class rptGroupSingle : public rptGroupTable {
 public:
  explicit rptGroupSingle(SectionContext context);
};

class rptGroupLinear : public rptGroupTable {
 public:
  explicit rptGroupLinear(SectionContext context);
};

class rptGroupRectangular : public rptGroupTable {
 public:
  explicit rptGroupRectangular(SectionContext context);
};

// The polar groups.
class rptGroupCircular : public rptGroupTable {
 public:
  explicit rptGroupCircular(SectionContext context);
};

// The free groups: one row per luminaire, under its group's number.
class rptGroupFree : public rptGroupTable {
 public:
  explicit rptGroupFree(SectionContext context);
};

}  // namespace hv::reports
