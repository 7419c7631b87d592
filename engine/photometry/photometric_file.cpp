#include "engine/photometry/photometric_file.h"

#include <cstring>
#include <span>

namespace hv {

bool PhotometricFile::Open(const std::string& name, Access access, Disposition disposition) {
  Close();
  refusal_ = FileRefusal::None;
  // What is read comes by a name a project or a catalogue keeps: only an
  // ordinary file of a photometric file's size, read whole at once so that a
  // file whose size says nothing of its length (a file of /proc) or one that
  // another program keeps writing is read no further than the bound; the
  // fields are then cut from memory.
  if (access == Access::Read && disposition == Disposition::OpenExisting) {
    refusal_ = ReadOrdinaryFile(name, kMaxPhotometryBytes, bytes_);
    if (refusal_ != FileRefusal::None) return false;
    file_ = ::fmemopen(bytes_.data(), bytes_.size(), "rb");
    if (!file_) {
      refusal_ = FileRefusal::Unreadable;
      bytes_.clear();
      return false;
    }
    return true;
  }
  const char* mode = nullptr;
  switch (disposition) {
    case Disposition::OpenExisting:
      mode = access == Access::Read ? "rb" : "r+b";
      break;
    case Disposition::CreateAlways:
      mode = access == Access::Write ? "wb" : "w+b";
      break;
    case Disposition::CreateNew:
      mode = access == Access::Write ? "wbx" : "w+bx";
      break;
  }
  file_ = std::fopen(name.c_str(), mode);
  return file_ != nullptr;
}

bool PhotometricFile::Close() {
  if (!file_) return true;
  const bool flushed = std::fclose(file_) == 0;
  file_ = nullptr;
  bytes_.clear();
  bytes_.shrink_to_fit();
  return flushed;
}

std::int32_t PhotometricFile::Seek(std::int32_t distance, SeekMethod method) {
  if (!file_) return -1;
  const int whence = method == FromStart ? SEEK_SET : method == FromCurrent ? SEEK_CUR : SEEK_END;
  if (std::fseek(file_, distance, whence) != 0) return -1;
  const long pos = std::ftell(file_);
  return pos < 0 || pos > INT32_MAX ? -1 : static_cast<std::int32_t>(pos);
}

bool PhotometricFile::Read(void* buffer, std::size_t n) {
  if (!file_) return false;
  return std::fread(buffer, 1, n, file_) == n;
}

bool PhotometricFile::Write(const void* buffer, std::size_t n) {
  if (!file_) return false;
  return std::fwrite(buffer, 1, n, file_) == n;
}

bool PhotometricFile::SkipLine() {
  if (!file_) return false;
  for (;;) {
    const int c = std::fgetc(file_);
    if (c == EOF) return false;
    if (c == '\n') return true;
  }
}

template <class IsSeparator>
bool PhotometricFile::ReadDelimited(char* buffer, int size, IsSeparator isSeparator) {
  if (!file_ || size <= 0) return false;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  int stored = 0;
  int room = size;
  bool separatorAfterField = false;
  for (;;) {
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) return false;
      return stored > 0 || separatorAfterField;
    }
    const char ch = static_cast<char>(c);
    if (ch == '\n') return true;  // the line end is consumed
    if (ch == '\r') continue;     // never part of a field
    if (isSeparator(ch)) {
      if (stored > 0) separatorAfterField = true;
      continue;
    }
    if (separatorAfterField) {
      // The next field starts here: leave its first byte for the next read.
      std::fseek(file_, -1, SEEK_CUR);
      return true;
    }
    if (room < 3) return false;  // the field is too long for the buffer
    buffer[stored++] = ch;
    --room;
  }
}

bool PhotometricFile::ReadField(char* buffer, int size, char separator) {
  return ReadDelimited(buffer, size,
                       [separator](char c) { return separator != 0 && c == separator; });
}

bool PhotometricFile::ReadToken(char* buffer, int size, const char* separators) {
  if (!separators) return false;
  return ReadDelimited(buffer, size, [separators](char c) {
    return c != 0 && std::strchr(separators, c) != nullptr;
  });
}

bool PhotometricFile::ReadBytes(char* buffer, int size, int n) {
  if (size > 0) std::memset(buffer, 0, static_cast<std::size_t>(size));
  if (!file_ || n <= 0 || n > size) return false;
  for (int i = 0; i < n; ++i) {
    const int c = std::fgetc(file_);
    if (c == EOF) return false;
    buffer[i] = static_cast<char>(c);
  }
  return true;
}

namespace {
float FloatFromLE(const unsigned char* b) {
  const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                             static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
}  // namespace

bool ReadFloatsLE(PhotometricFile& file, float* values, std::size_t n) {
  std::vector<unsigned char> bytes(4 * n);
  if (n && !file.Read(bytes.data(), bytes.size())) return false;
  for (std::size_t i = 0; i < n; ++i) values[i] = FloatFromLE(&bytes[4 * i]);
  return true;
}

void AppendFloatLE(std::string& out, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}

namespace {
// A failure that happens before a byte is written means the file could not be
// opened; one while writing, flushing or closing, that it could not be written.
Status FileStatus(Status stored, std::string_view source) {
  switch (stored.code()) {
    case Code::S_OK:
    case Code::E_OUTOFMEMORY:
      return stored;
    case Code::STG_E_MEDIUMFULL:
    case Code::STG_E_WRITEFAULT:
      return Raise(Code::CantWriteFile, source);
    default:
      return Raise(Code::CantOpenFile, source);
  }
}
}  // namespace

Status SaveWholeFile(const std::string& name, std::string_view bytes, storage::Existing existing,
                     std::string_view source) {
  if (name.empty()) return Raise(Code::CantOpenFile, source);
  const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size());
  return FileStatus(storage::WriteFileAtomically(name, content, existing), source);
}

Status CheckSaveTarget(const std::string& name, storage::Existing existing, std::string_view source) {
  if (name.empty()) return Raise(Code::CantOpenFile, source);
  return FileStatus(storage::CheckWritable(name, existing), source);
}

}  // namespace hv
