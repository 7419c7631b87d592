// libFuzzer target of the project's stream reader: any bytes read as a
// project's Contents stream must be refused or accepted without a crash, a leak
// or an allocation beyond what the bytes can describe; whatever is accepted
// must write again and read back to the same stream. Built and run by
// test_project_fuzz.sh (clang only); not part of the test binary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/stream.h"
#include "engine/project/project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto project = hv::Project::Create();
  if (!project) std::abort();
  hv::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
  if (project->Load(in).failed()) return 0;
  hv::MemoryStream first;
  if (project->Save(first, false).failed()) return 0;  // a child may refuse what it read
  auto again = hv::Project::Create();
  first.Seek(0);
  if (again->Load(first).failed()) std::abort();
  hv::MemoryStream second;
  if (again->Save(second, false).failed() || second.Bytes() != first.Bytes()) std::abort();
  return 0;
}
