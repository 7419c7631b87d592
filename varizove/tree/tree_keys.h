// The numbers of a tree node's key. A key is a kind word, optionally followed
// by "_" and a number, "#" and a second number, "#" and a third ("GRID_7",
// "GRP_2#15", "HC_2#4#1"). Each reader fails on a key that does not carry the
// number asked for.
#pragma once

#include <QString>
#include <cstdint>

#include "base/status.h"

namespace mdlTree {

// The text between the first "_" (or the key's start) and the first "#" (or
// the key's end).
hv::Result<std::int32_t> IDFirst(const QString& key);
// The text after the first "#", up to a further "#".
hv::Result<std::int32_t> IDSecond(const QString& key);
// The text after the second "#"; with one "#" only, the same as IDSecond.
hv::Result<std::int32_t> IDThirth(const QString& key);

}  // namespace mdlTree
