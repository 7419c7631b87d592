// The engine's small file class under every photometric and reflection-table
// reader: exact binary reads and writes, positioning, and the text primitives
// that decide how every text format is cut into fields. The writers build their
// whole file and hand it to the storage layer (SaveWholeFile below).
//
// Text lines end with CR LF or with a lone LF (files written on other systems);
// CR bytes are never part of a field. Text is CP1252 bytes; file names UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordinary_file.h"
#include "base/status.h"
#include "base/storage/atomic_file.h"

namespace hv {

class PhotometricFile {
 public:
  enum class Access { Read, Write, ReadWrite };
  enum class Disposition {
    OpenExisting,  // the file must exist
    CreateAlways,  // an existing file is replaced
    CreateNew,     // an existing file makes the open fail and stays untouched
  };
  enum SeekMethod : int { FromStart = 0, FromCurrent = 1, FromEnd = 2 };

  PhotometricFile() = default;
  ~PhotometricFile() { Close(); }
  PhotometricFile(const PhotometricFile&) = delete;
  PhotometricFile& operator=(const PhotometricFile&) = delete;

  // Closes any file open, then opens `name`; true when the file is open. An
  // existing file opened for reading only is an ordinary file of at most
  // kMaxPhotometryBytes, read whole when opened (a file that grows past the
  // bound while it is read is TooLarge); Refusal() tells why another was not
  // opened.
  bool Open(const std::string& name, Access access, Disposition disposition);
  FileRefusal Refusal() const { return refusal_; }
  // False when buffered bytes could not be written out; true with no file open.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The new position, or -1 when no file is open or the move fails.
  std::int32_t Seek(std::int32_t distance, SeekMethod method);
  // True only when all n bytes were read (written).
  bool Read(void* buffer, std::size_t n);
  bool Write(const void* buffer, std::size_t n);
  // Reads up to and including the next line end; false at the end of the file.
  bool SkipLine();
  // Reads one field up to `separator` (0: up to the line end). Clears `size`
  // bytes of `buffer` first; a field holds at most size - 2 characters (a longer
  // one gives false). Leading separators are skipped; the separators after the
  // field are consumed, and the line end too when it follows them; a field
  // ended by a separator leaves the next field's first byte unread.
  bool ReadField(char* buffer, int size, char separator);
  // As ReadField, any character of `separators` ending the field; false at
  // once when separators is null.
  bool ReadToken(char* buffer, int size, const char* separators);
  // Clears `size` bytes of buffer, then reads n bytes (n <= size) into it.
  bool ReadBytes(char* buffer, int size, int n);

 private:
  template <class IsSeparator>
  bool ReadDelimited(char* buffer, int size, IsSeparator isSeparator);

  std::FILE* file_ = nullptr;
  std::string bytes_;  // the whole of a file opened for reading, which file_ reads
  FileRefusal refusal_ = FileRefusal::None;
};

// Single reals of the binary table files, little-endian.
// Reads n values; false when the file holds fewer.
bool ReadFloatsLE(PhotometricFile& file, float* values, std::size_t n);
void AppendFloatLE(std::string& out, float v);

// The writers build their whole file first and hand it to the storage layer,
// so that a failure leaves no partial file and any previous file as it was.
// Statuses, raised as the class `source`: 0x80000203 "Can't open file" when
// the file cannot be created there (no such folder, no permission, and with
// storage::Existing::Keep a file of that name), 0x80000204 "Can't write file"
// when a write, the flush or the close fails.
Status SaveWholeFile(const std::string& name, std::string_view bytes, storage::Existing existing,
                     std::string_view source);
// The refusals of SaveWholeFile that need no writing, for a writer that must
// refuse its target before it starts.
Status CheckSaveTarget(const std::string& name, storage::Existing existing, std::string_view source);

}  // namespace hv
