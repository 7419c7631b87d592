// Writes search_of_earlier_lists.lpf with the engine as it stood before
// ranges were read as typed decimals: a real CEN 2004 search whose spacing
// range 128.1 to 128.4 by 0.1 derived 3 values then (4 now).
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"

// Sets up a single-sided CEN 2004 search, runs it and saves the project with its solutions. Each
// stage that fails returns its own exit code, from 2 for missing arguments to 8 for a failed save.
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string data = argv[1], out = argv[2];
  // The luminaire file is named without a folder, so it is found from here. Pass absolute paths: a
  // relative output path would also be taken from the data folder.
  if (chdir(data.c_str()) != 0) return 3;
  auto settingsOk = hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Text(hv::Utf8ToUtf16(data + "/"))).ok();
  if (!settingsOk) return 4;
  auto project = hv::Project::Create();
  if (!project->HasABatch(true).ok()) return 5;
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  bool ok = batch->Type(hv::hvCEN2004Standard).ok() && batch->CountLanes(2).ok() && batch->LaneWidth(3.5f).ok() &&
            batch->Arrangement(hv::hvSingleSidedRight).ok() &&
            batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance).ok();
  auto surface = *batch->RoadSurface();
  ok = ok && surface->Number(hv::Text(u"rtable")).ok() && surface->Qo(0.07f).ok();
  auto fixture = hv::Fixture::Create();
  ok = ok && fixture->Format(hv::hvMATFormat).ok() && fixture->Filename(hv::Text(u"asym.mat")).ok() &&
       fixture->Flux(12.0f).ok() && batch->Fixtures()->Append_(false, fixture.get()).ok();
  // As floats the spacing limits are about 128.100006 and 128.399994, slightly less than three
  // steps of 0.1 apart, so a truncating count finds 2 steps and 3 values. Heights give 8 and 10,
  // overhangs 0.5 alone.
  ok = ok && batch->Spacings()->Set(128.1f, 128.4f, 0.1f).ok() && batch->Heights()->Set(8, 10, 2).ok() &&
       batch->Overhangs()->Set(0.5f, 0.5f, 0).ok();
  if (!ok) return 6;
  // Prints -1 if the count is refused.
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
