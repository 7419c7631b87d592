#include "engine/project/ranges.h"

#include "engine/project/contouring.h"

namespace hv {

std::shared_ptr<Range> Range::Create() { return MakeObject<Range>(); }

std::shared_ptr<Ranges> Range::Parent() const {
  return std::dynamic_pointer_cast<Ranges>(Object::Parent());
}

void Range::Init_(float min, float max, OleColor color) {
  min_ = min;
  max_ = max;
  color_ = color;
}

std::shared_ptr<Ranges> Ranges::Create() { return MakeObject<Ranges>(); }

std::shared_ptr<Contouring> Ranges::Parent() const {
  return std::dynamic_pointer_cast<Contouring>(Object::Parent());
}

Result<std::shared_ptr<Range>> Ranges::Add_(float min, float max, OleColor color) {
  HV_ASSIGN(std::shared_ptr<Range> band, AppendNew());
  band->Init_(min, max, color);
  return band;
}

}  // namespace hv
