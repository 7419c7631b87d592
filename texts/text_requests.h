// Which texts a run asks of the text libraries.
#pragma once

#include <cstdint>
#include <functional>

#include "texts/textlib.h"

namespace hv::texts {

// Every text asked of any library from now on is told to `observer`: the
// library's family and the number (none: nobody is told). It shows which
// numbers a run needs from every language of a family. Set it while no text
// is being asked.
void ObserveTextRequests(std::function<void(Family family, std::int32_t id)> observer);

// Where the observer is kept (for ObserveTextRequests and the libraries' texts).
std::function<void(Family, std::int32_t)>& RequestObserver();

}  // namespace hv::texts
