// Feeds arbitrary bytes to the compound-file reader. Whatever it accepts must
// write back into a file that reads again to the same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/storage/compound_format.h"

namespace {
using hv::storage::detail::Image;

bool SameTree(const Image& a, std::uint32_t na, const Image& b, std::uint32_t nb) {
  const auto& x = a.nodes[na];
  const auto& y = b.nodes[nb];
  if (x.kind != y.kind || x.data != y.data || x.children.size() != y.children.size()) return false;
  if (na != 0 && x.name != y.name) return false;
  for (std::size_t i = 0; i < x.children.size(); ++i)
    if (!SameTree(a, x.children[i], b, y.children[i])) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto first = hv::storage::detail::Parse(std::span<const std::uint8_t>(data, size));
  if (!first.ok()) {
    auto c = first.status().code();
    if (c != hv::Code::STG_E_INVALIDHEADER && c != hv::Code::STG_E_DOCFILECORRUPT) std::abort();
    return 0;
  }
  hv::storage::detail::VectorSink sink;
  if (hv::storage::detail::Serialize(*first, sink).failed()) std::abort();
  auto second = hv::storage::detail::Parse(sink.out);
  if (!second.ok() || !SameTree(*first, 0, *second, 0)) std::abort();
  return 0;
}
