// The content of one text or branding library, as the table generator writes
// it: every library is the same code (library.cpp) over its own data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hv::textlibrary {

struct StringEntry {
  std::int32_t id;
  const char* text;  // UTF-8, NUL-terminated after `size` bytes
  std::uint32_t size;
};

struct PictureEntry {
  std::int32_t id;
  std::int16_t kind;  // 0 bitmap, 1 icon, 2 cursor
  const unsigned char* data;  // an encoded PNG file
  std::uint32_t size;
};

struct LibraryData {
  const char* library;     // "ZuririraRevaUK"
  const char* class_name;  // "ZuririraRevaUK.Language"
  const StringEntry* strings;  // ascending identifiers
  std::size_t string_count;
  const PictureEntry* pictures;  // ascending (identifier, kind)
  std::size_t picture_count;
  // The answer to a text identifier the table lacks; null when such a request
  // is a failure.
  const char* missing_text;
};

// Defined by the generated table source of each library.
extern const LibraryData kLibraryData;

}  // namespace hv::textlibrary
