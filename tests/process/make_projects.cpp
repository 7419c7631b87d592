// Writes the small project files that the tests of the program as a process
// open: a free project, a standard road and a solution search, each made
// through the engine as the program's own commands make them. Their one
// luminaire is the catalogue luminaire 7 of the end-to-end catalogue
// (tests/data/varizove/end_to_end_catalogue.sql): the MAT table "iso250",
// 250 cd/klm in every direction, whose file iso250.mat is
// tests/data/calculation/isotropic.mat (MAT file names take a matrix's
// first six characters); the roads' reflection table is its "RT7" (Qo 0.07,
// the file rtable.typ). A program whose photometric folders hold these two
// files calculates them. Each file is read back as the program reads it and
// must give what the program needs to calculate it.
//
//   MakeTestProjects <output folder>
//
// The files in tests/data/projects are its output; run it again after a
// change of the project file and commit what it writes.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/hvcompute.h"

namespace {

using hv::Text;

bool Check(const hv::Status& status, const char* what) {
  if (status.ok()) return true;
  std::fprintf(stderr, "%s failed: %s\n", what, std::string(hv::ErrorText(status.code())).c_str());
  return false;
}

// The luminaire every project uses: the catalogue's luminaire 7, 10 klm
// through the isotropic table, as choosing it from the catalogue sets it.
bool SetLuminaire(hv::Fixture& fixture) {
  return Check(fixture.Format(hv::hvMATFormat), "format") && Check(fixture.Matrix(Text(u"iso250")), "matrix") &&
         Check(fixture.ID(7), "catalogue number") && Check(fixture.Description(Text(u"Even road")), "description") &&
         Check(fixture.Flux(10.0f), "flux") && Check(fixture.MF(1.0f), "maintenance factor");
}

// The catalogue's reflection table "RT7".
bool SetSurface(hv::RoadSurface& surface) {
  return Check(surface.Number(Text(u"RT7")), "reflection table") && Check(surface.Qo(0.07f), "Qo");
}

// Saved, then read back as the program opens it: a standard road generates
// its grids and luminaires on reading, and a file without a grid, an
// observer or a configuration could be neither calculated nor reported.
bool Save(hv::Project& project, const std::filesystem::path& file) {
  const Text name(hv::Utf8ToUtf16(file.string()));
  if (!Check(project.Save(hv::hvCompoundProjectFileFormat, name), file.filename().c_str())) return false;
  auto read = hv::Project::Create();
  if (!Check(read->Load(hv::hvCompoundProjectFileFormat, name), "reading back")) return false;
  if ((read->Grids()->Count() == 0 && read->Observers()->Count() == 0) || read->Configurations()->Count() == 0) {
    std::fprintf(stderr, "%s read back has no grid, observer or configuration\n", file.filename().c_str());
    return false;
  }
  return true;
}

// A car park: one rectangular illuminance grid of 5 x 3 points at 2 m under
// four luminaires at 8 m.
bool FreeProject(const std::filesystem::path& file) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add();
  if (!configuration.ok()) return Check(configuration.status(), "configuration");
  auto group = (*configuration)->GroupsLuminaires()->Add();
  if (!group.ok()) return Check(group.status(), "group");
  if (!Check((*group)->Type(hv::hvFreeGroup), "group type") || !SetLuminaire(**(*group)->Fixture())) return false;
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {8.0f, 0.0f}, {0.0f, 4.0f}, {8.0f, 4.0f}})
    if (!Check((*group)->AddPosition(-1, x, y, 8.0f), "luminaire")) return false;
  // The group stands where its first luminaire does, at its height, as the
  // group dialog places it.
  auto start = (*group)->StartPoint();
  if (!start.ok() || !Check((*start)->SetPosition(0.0f, 0.0f, 8.0f), "group start")) return false;
  auto grid = project->Grids()->Add();
  if (!grid.ok()) return Check(grid.status(), "grid");
  return Check((*grid)->Type(hv::hvRectangularGrid), "grid type") &&
         Check((*grid)->CountX(5), "grid count x") &&
         Check((*grid)->CountY(3), "grid count y") && Check((*grid)->SpaceX(2.0f), "grid spacing x") &&
         Check((*grid)->SpaceY(2.0f), "grid spacing y") &&
         Check((*grid)->Calculation(hv::hvIlluminance, true), "grid calculation") && Save(*project, file);
}

// The road a designer starts from: two lanes of 3.5 m on the catalogue's
// reflection table, luminance and TI calculated, one row of luminaires at
// 10 m every 30 m.
bool SetRoad(hv::StandardProject& road) {
  return Check(road.Type(hv::hvCEN2004Standard), "road type") &&
         Check(road.Arrangement(hv::hvSingleSidedRight), "arrangement") && Check(road.CountLanes(2), "lanes") &&
         Check(road.LaneWidth(3.5f), "lane width") && SetSurface(**road.RoadSurface()) &&
         Check(road.Calculation_(hv::hvSTDLuminance | hv::hvSTDTI), "calculation") &&
         Check(road.Spacing(30.0f), "spacing") && Check(road.Height(hv::hvLateral, 10.0f), "height") &&
         SetLuminaire(**road.Fixture(hv::hvLateral, hv::hvFirst));
}

bool StandardRoad(const std::filesystem::path& file) {
  auto project = hv::Project::Create();
  if (!Check(project->IsAStandard(true), "standard")) return false;
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  return road && SetRoad(*road) && Save(*project, file);
}

// The same road searched over two heights, not yet run.
bool SolutionSearch(const std::filesystem::path& file) {
  auto project = hv::Project::Create();
  if (!Check(project->IsAStandard(true), "standard") || !Check(project->HasABatch(true), "batch")) return false;
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(*project->Batch());
  if (!road || !batch || !SetRoad(*road)) return false;
  auto fixture = hv::Fixture::Create();
  return SetLuminaire(*fixture) && Check(batch->Type(hv::hvCEN2004Standard), "batch type") &&
         Check(batch->Arrangement(hv::hvSingleSidedRight), "batch arrangement") &&
         Check(batch->CountLanes(2), "batch lanes") && Check(batch->LaneWidth(3.5f), "batch lane width") &&
         SetSurface(**batch->RoadSurface()) &&
         Check(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI), "batch calculation") &&
         Check(batch->Fixtures()->Append_(false, fixture.get()), "batch luminaire") &&
         Check(batch->Heights()->Set(8, 10, 2), "batch heights") &&
         Check(batch->Spacings()->Set(30, 30, 0), "batch spacings") && Save(*project, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const bool made = FreeProject(folder / "free.lpf") && StandardRoad(folder / "road.lpf") &&
                    SolutionSearch(folder / "search.lpf");
  return made ? 0 : 1;
}
