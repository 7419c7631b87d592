// Any bytes given to the DXF import answer success or failure, never a crash
// or an allocation beyond what they can hold.
#include <cstddef>
#include <cstdint>

#include "platform/cad/dxf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hv::cad::Document doc;
  (void)hv::cad::ImportDxfBytes({data, size}, doc);
  (void)doc.DrawingExtents(false);
  return 0;
}
