// The one class of a text or branding library. It keeps no state: every
// answer comes from the library's constant tables.
#include <algorithm>
#include <cstring>
#include <limits>

#include "texts/library.h"
#include "texts/textabi.h"

#define HV_TEXT_EXPORT __attribute__((visibility("default")))

namespace hv::textlibrary {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
  return *a == *b;
}

std::int32_t GetResString(std::int32_t id, const char** text, std::size_t* size) {
  if (text == nullptr || size == nullptr) return HV_TEXT_E_POINTER;
  const LibraryData& d = kLibraryData;
  const StringEntry* end = d.strings + d.string_count;
  const StringEntry* it = std::lower_bound(
      d.strings, end, id, [](const StringEntry& e, std::int32_t v) { return e.id < v; });
  if (it != end && it->id == id) {
    *text = it->text;
    *size = it->size;
    return HV_TEXT_S_OK;
  }
  // The user-interface, report and branding libraries answer with a fixed
  // text so that a caption never stays empty; the catalogue libraries leave
  // the decision to their caller.
  if (d.missing_text == nullptr) return HV_TEXT_E_NOTFOUND;
  *text = d.missing_text;
  *size = std::strlen(d.missing_text);
  return HV_TEXT_S_OK;
}

std::int32_t GetResPicture(std::int32_t id, std::int32_t resType, const unsigned char** data,
                           std::size_t* size) {
  if (data == nullptr || size == nullptr) return HV_TEXT_E_POINTER;
  // The kind is a 16-bit value; a wider one cannot name any resource.
  if (resType < std::numeric_limits<std::int16_t>::min() ||
      resType > std::numeric_limits<std::int16_t>::max())
    return HV_TEXT_E_OVERFLOW;
  const LibraryData& d = kLibraryData;
  for (std::size_t i = 0; i < d.picture_count; ++i) {
    const PictureEntry& p = d.pictures[i];
    if (p.id == id && p.kind == resType) {
      *data = p.data;
      *size = p.size;
      return HV_TEXT_S_OK;
    }
  }
  return HV_TEXT_E_NOTFOUND;
}

const hv_text_class kClass = {
    HV_TEXT_ABI_VERSION, kLibraryData.library, kLibraryData.class_name, &GetResString,
    &GetResPicture,
};

}  // namespace
}  // namespace hv::textlibrary

extern "C" HV_TEXT_EXPORT const hv_text_class* hv_text_create(const char* class_name) {
  using hv::textlibrary::kLibraryData;
  if (class_name == nullptr ||
      !hv::textlibrary::EqualsIgnoringCase(class_name, kLibraryData.class_name))
    return nullptr;
  return &hv::textlibrary::kClass;
}
