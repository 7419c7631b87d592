// Which user-interface texts a run of the program asks for.
#pragma once

#include <cstdint>
#include <functional>

namespace mdlGlobal {

// Every number asked of the user-interface texts through UIText from now on
// (with or without a text object) is told to `observer`; none: nobody is
// told. It shows which texts a run of the program needs from every language.
void ObserveUITextRequests(std::function<void(std::int32_t id)> observer);

}  // namespace mdlGlobal
