/*
 * Moves typed fields between engine objects and byte streams, and implements the in-memory stream.
 * The field helpers all end in ReadBytes or WriteBytes, which turn a short transfer into E_FAIL,
 * so callers only pass the status on. Fields carry no tags, so they must be read in the order they
 * were written. A MemoryStream has one position for reading and writing, so what was just written
 * is read back after a Seek.
 */
#include "engine/core/stream.h"

#include <bit>
#include <cstring>
#include <new>

namespace hv {

static_assert(std::endian::native == std::endian::little,
              "the stream helpers write native little-endian values");

Status MemoryStream::Read(void* buffer, std::size_t n, std::size_t& got) {
  got = static_cast<std::size_t>(std::min<std::uint64_t>(n, Remaining()));
  if (got) std::memcpy(buffer, bytes_.data() + pos_, got);
  pos_ += got;
  return Status();
}

Status MemoryStream::Write(const void* buffer, std::size_t n, std::size_t& put) {
  put = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  try {
    // Appended bytes are copied once, not zeroed first: a search's file is
    // written record after record at the end.
    if (pos_ == bytes_.size()) {
      bytes_.insert(bytes_.end(), bytes, bytes + n);
    } else {
      // A write inside the data overwrites it and grows the vector only for the part past the end:
      // at position 6 of 8 bytes, writing 4 gives 10.
      if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
      if (n) std::memcpy(bytes_.data() + pos_, buffer, n);
    }
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  // Moved only after the bytes are in place, so a failed allocation leaves the position alone and
  // put at 0.
  pos_ += n;
  put = n;
  return Status();
}

Status ReadBytes(InStream& in, void* buffer, std::size_t n) {
  std::size_t got = 0;
  HV_TRY(in.Read(buffer, n, got));
  return got == n ? Status() : Status(Code::E_FAIL);
}

Status ReadInt32(InStream& in, std::int32_t& v) { return ReadBytes(in, &v, sizeof v); }
Status ReadFloat(InStream& in, float& v) { return ReadBytes(in, &v, sizeof v); }

Status ReadBool(InStream& in, bool& v) {
  std::int16_t raw = 0;
  HV_TRY(ReadBytes(in, &raw, sizeof raw));
  v = raw != 0;
  return Status();
}

Status ReadCount(InStream& in, std::int32_t& count, std::size_t elementSize) {
  std::int32_t n = 0;
  HV_TRY(ReadInt32(in, n));
  if (n < 0) return Code::E_FAIL;
  // Dividing what remains avoids a product that could overflow: with 10 bytes left and 4-byte
  // elements, a count of 2 passes and 3 fails.
  if (elementSize && static_cast<std::uint64_t>(n) > in.Remaining() / elementSize)
    return Code::E_FAIL;
  count = n;
  return Status();
}

Status ReadText(InStream& in, Text& v) {
  std::int32_t n = 0;
  HV_TRY(ReadInt32(in, n));
  // A length of 0 stands for an absent text; an empty one has length 2, its terminator alone.
  if (n == 0) {
    v.reset();
    return Status();
  }
  // A text holds whole UTF-16 units and at least its terminator.
  if (n < 2 || (n & 1) || static_cast<std::uint64_t>(n) > in.Remaining()) return Code::E_FAIL;
  std::u16string text;
  try {
    text.resize(static_cast<std::size_t>(n) / 2);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  HV_TRY(ReadBytes(in, text.data(), static_cast<std::size_t>(n)));
  text.pop_back();  // the terminator
  v = std::move(text);
  return Status();
}

Status WriteBytes(OutStream& out, const void* buffer, std::size_t n) {
  std::size_t put = 0;
  HV_TRY(out.Write(buffer, n, put));
  return put == n ? Status() : Status(Code::E_FAIL);
}

Status WriteInt32(OutStream& out, std::int32_t v) { return WriteBytes(out, &v, sizeof v); }
Status WriteFloat(OutStream& out, float v) { return WriteBytes(out, &v, sizeof v); }

Status WriteBool(OutStream& out, bool v) {
  std::int16_t raw = v ? -1 : 0;
  return WriteBytes(out, &raw, sizeof raw);
}

Status WriteText(OutStream& out, const Text& v) {
  if (!v) return WriteInt32(out, 0);
  // Counts the terminator too: "ab" gives 2 * 2 + 2 = 6.
  const std::size_t bytes = 2 * v->size() + 2;
  if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return Code::E_INVALIDARG;
  HV_TRY(WriteInt32(out, static_cast<std::int32_t>(bytes)));
  return WriteBytes(out, v->c_str(), bytes);  // c_str() carries the terminator
}

}  // namespace hv
