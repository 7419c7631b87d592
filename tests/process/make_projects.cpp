// Writes the small project files that the tests of the program as a process
// open: a free project, a standard road and a solution search, each made
// through the engine as the program's own commands make them. Their one
// luminaire is the isotropic table of tests/data/calculation (100 cd/klm in
// every direction), named as the catalogue names it, so that a program
// whose photometric folder holds "isotropic.mat" can calculate them.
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

// The luminaire every project uses: 10 klm through the isotropic table.
bool SetLuminaire(hv::Fixture& fixture) {
  return Check(fixture.Format(hv::hvMATFormat), "format") &&
         Check(fixture.Matrix(Text(u"isotropic")), "matrix") &&
         Check(fixture.Filename(Text(u"isotropic.mat")), "file name") && Check(fixture.Flux(10.0f), "flux") &&
         Check(fixture.MF(1.0f), "maintenance factor");
}

bool Save(hv::Project& project, const std::filesystem::path& file) {
  return Check(project.Save(hv::hvCompoundProjectFileFormat, Text(hv::Utf8ToUtf16(file.string()))),
               file.filename().c_str());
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
  auto grid = project->Grids()->Add();
  if (!grid.ok()) return Check(grid.status(), "grid");
  return Check((*grid)->Type(hv::hvRectangularGrid), "grid type") &&
         Check((*grid)->CountX(5), "grid count x") &&
         Check((*grid)->CountY(3), "grid count y") && Check((*grid)->SpaceX(2.0f), "grid spacing x") &&
         Check((*grid)->SpaceY(2.0f), "grid spacing y") &&
         Check((*grid)->Calculation(hv::hvIlluminance, true), "grid calculation") && Save(*project, file);
}

// The road a designer starts from: two lanes of 3.5 m, one row of
// luminaires at 10 m every 30 m.
bool SetRoad(hv::StandardProject& road) {
  return Check(road.Type(hv::hvCEN2004Standard), "road type") &&
         Check(road.Arrangement(hv::hvSingleSidedRight), "arrangement") && Check(road.RoadWidth(7.0f), "road width") &&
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
         Check(batch->RoadWidth(7.0f), "batch road width") &&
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
