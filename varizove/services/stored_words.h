// The words a project or a constraint file stores for a search's constraint:
// its category and a lighting class's description. A file keeps the words
// as it holds them, in the language that stored them; they show and print
// in the language chosen now.
#pragma once

#include <QString>

#include <cstdint>

namespace mdlGlobal {

// The category with no class behind it ("Free") and the description of a
// lighting class ("EN 13201-2 lighting class %1"), texts of the interface.
inline constexpr std::int32_t kFreeCategoryText = 1470;
inline constexpr std::int32_t kClassDescriptionText = 9913;

// Whether `stored` is the category "Free" in any language of the interface
// (as the list wrote it: "free" is a category a user may name).
bool IsFreeCategory(const QString& stored);

// `stored` as the interface shows it: a lighting class's description, in
// whichever language it was stored, in the interface's language; any other
// text as it is.
QString ShownClassDescription(const QString& stored);

}  // namespace mdlGlobal
