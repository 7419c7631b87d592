// Writes search_with_solutions.lpf with the engine as it stood before the
// search assistant wrote its entries into a copy of the search: a real CEN
// 2004 search of 320 combinations (two luminaires, `asym.mat` and `beam.mat`
// of tests/data/calculation) under a constraint some of them meet.
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string data = argv[1], out = argv[2];
  if (chdir(data.c_str()) != 0) return 3;
  if (!hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Text(hv::Utf8ToUtf16(data + "/"))).ok()) return 4;
  auto project = hv::Project::Create();
  if (!project->HasABatch(true).ok()) return 5;
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  bool ok = batch->Type(hv::hvCEN2004Standard).ok() && batch->CountLanes(2).ok() && batch->LaneWidth(3.5f).ok() &&
            batch->Arrangement(hv::hvSingleSidedRight).ok() &&
            batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ok();
  auto surface = *batch->RoadSurface();
  ok = ok && surface->Number(hv::Text(u"rtable")).ok() && surface->Qo(0.07f).ok();
  for (const auto& [file, flux] : {std::pair{u"asym.mat", 12.0f}, std::pair{u"beam.mat", 20.0f}}) {
    auto fixture = hv::Fixture::Create();
    ok = ok && fixture->Format(hv::hvMATFormat).ok() && fixture->Filename(hv::Text(file)).ok() &&
         fixture->Flux(flux).ok() && batch->Fixtures()->Append_(false, fixture.get()).ok();
  }
  // 8 spacings x 5 heights x 2 overhangs x 2 inclinations x 2 luminaires.
  ok = ok && batch->Spacings()->Set(20, 48, 4).ok() && batch->Heights()->Set(8, 12, 1).ok() &&
       batch->Overhangs()->Set(0, 1, 1).ok() && batch->Inclinations()->Set(0, 10, 10).ok();
  // An average luminance of 0.5 cd/m2, 20 % of it as tolerance, and a
  // threshold increment of 15 % at most: the quantities the search
  // calculates, as the assistant derives them from the constraint.
  auto constraint = batch->Constraint();
  ok = ok && constraint->Applicable(true).ok() && constraint->LAve(hv::Variant(0.5f)).ok() &&
       constraint->ToleranceLAve(20).ok() && constraint->TI(hv::Variant(15.0f)).ok();
  if (!ok) return 6;
  std::printf("iterations %d\n", batch->CountIterations().value_or(-1));
  const hv::Status searched = batch->Calculate();
  if (!searched.ok()) {
    std::printf("search failed %x\n", static_cast<unsigned>(searched.value()));
    return 7;
  }
  std::printf("solutions %d + %d\n", (*batch->Solutions())->Count(), batch->Solutions_()->Count());
  if (!project->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(out))).ok()) return 8;
  return 0;
}
