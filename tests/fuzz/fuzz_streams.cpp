// libFuzzer target of the stream of every persistent engine class: the first
// byte picks the class, the second the module version (fuzz_inputs.h), the
// rest is the stream. A load must refuse the bytes or take them without a
// crash, a leak, a hang or an allocation beyond what they can describe. What
// it accepted saves within GetSizeMax, and that stream loads into a new object
// and saves again to the same bytes. Built by HV_FUZZ=ON, run by scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz_inputs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream the object saves now; aborts when it is longer than GetSizeMax.
std::optional<Bytes> Saved(hv::Persistent& object) {
  const std::uint64_t bound = object.GetSizeMax();
  hv::MemoryStream out;
  if (object.Save(out, false).failed()) return std::nullopt;
  if (out.Bytes().size() > bound) std::abort();
  return out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto& classes = hvfuzz::PersistentClasses();
  const hvfuzz::PersistentClass& kind = classes[data[0] % classes.size()];
  hv::SetModuleVersion(hvfuzz::Version(data[1]));

  auto object = kind.make();
  if (!object) std::abort();
  hv::MemoryStream in(Bytes(data + 2, data + size));
  if (object->Load(in).failed()) return 0;
  // A child may refuse to write back what it read.
  std::optional<Bytes> first = Saved(*object);
  if (!first) return 0;

  auto again = kind.make();
  hv::MemoryStream copy(*first);
  if (!again || again->Load(copy).failed()) std::abort();
  std::optional<Bytes> second = Saved(*again);
  if (!second || *second != *first) std::abort();
  return 0;
}
