#include "platform/report/page_model.h"

namespace hv::report {

const ItemSource& SourceOf(const PageItem& item) {
  return std::visit([](const auto& i) -> const ItemSource& { return i.style->source; }, item);
}

}  // namespace hv::report
