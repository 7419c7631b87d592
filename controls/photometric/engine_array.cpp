#include "controls/photometric/engine_array.h"

namespace hv::photometric {

FloatArray FromEngineArray(const hv::FloatArray& array) {
  FloatArray converted;
  converted.extents = array.counts;
  converted.lowerBounds.assign(array.counts.size(), 0);
  converted.data = array.values;
  return converted;
}

}  // namespace hv::photometric
