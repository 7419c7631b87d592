// The master report of the project report and of the solution printouts: the
// report header (brand logo, optional logo, address, project description, the
// quadratic-interpolation note), the page header (project and file name,
// shortened to fit), an empty detail band that receives the sections, and the
// page footer (brand, user, page n of the total, date and time).
#pragma once

#include <QString>

#include <functional>

#include "varizove/report/section_frame.h"

namespace hv::reports {

class rptProject : public Section {
 public:
  explicit rptProject(SectionContext context);
};

// The page header's file name: the whole name when it fits `width` (twips),
// else "... " and the longest tail that fits, cut back to begin at its first
// folder separator when it holds one. `measure` gives a text's printed width.
QString FittedFileName(QString name, double width, const std::function<double(const QString&)>& measure);
// The page header's short description: the whole text when it fits, else the
// text cut at the end and followed by " ...".
QString FittedDescription(QString text, double width, const std::function<double(const QString&)>& measure);

// The optional logo file the setting names, found as PictureFile finds a
// picture in the folder the setting gives; empty when there is none.
QString LogoFile(const QString& logoName);

}  // namespace hv::reports
