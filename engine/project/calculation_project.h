// The calculation of a Project: the driver of calculation.h run on the
// project's own flags, standard road project, events and collections. The
// project's members delegate here:
//   Status Project::Calculate()    { return CalculateProject(*this); }
//   Status Project::CalculateAll() { return CalculateAllProject(*this); }
//   Status Project::Generate()     { return GenerateProject(*this); }
#pragma once

#include "base/status.h"

namespace hv {

class Project;

// Computes the project when it is out of date (see Calculate in calculation.h).
Status CalculateProject(Project& project);
// Computes the project also when it is up to date.
Status CalculateAllProject(Project& project);
// The lasting generation of a standard project; 0x8000032D for a free project
// that is out of date.
Status GenerateProject(Project& project);

}  // namespace hv
