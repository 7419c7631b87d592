// Feeds arbitrary bytes to the templates-file reader. Whatever it accepts must
// write back into a file that reads again to the same templates.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "varizove/lifecycle/templates/templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = hv::lifecycle::ParseTemplatesFile(std::span<const std::uint8_t>(data, size));
  if (!first) return 0;
  const auto bytes = hv::lifecycle::TemplatesFileBytes(*first);
  const auto second = hv::lifecycle::ParseTemplatesFile(bytes);
  if (!second || *second != *first) std::abort();
  return 0;
}
