// Byte streams of the engine objects: little-endian fields, 2-byte Booleans and
// counted UTF-16LE texts, with every count checked before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/status.h"
#include "engine/core/types.h"

namespace hv {

class InStream {
 public:
  virtual ~InStream() = default;
  // Reads up to n bytes; `got` receives how many were read (fewer at the end).
  virtual Status Read(void* buffer, std::size_t n, std::size_t& got) = 0;
  // How many bytes are left; an upper bound for every count read from the stream.
  virtual std::uint64_t Remaining() const = 0;
};

class OutStream {
 public:
  virtual ~OutStream() = default;
  // Writes n bytes; `put` receives how many were written.
  virtual Status Write(const void* buffer, std::size_t n, std::size_t& put) = 0;
};

// A growable stream in memory, for object copies and for the files' contents.
class MemoryStream final : public InStream, public OutStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  Status Read(void* buffer, std::size_t n, std::size_t& got) override;
  std::uint64_t Remaining() const override { return bytes_.size() - pos_; }
  Status Write(const void* buffer, std::size_t n, std::size_t& put) override;

  void Reserve(std::size_t n) { bytes_.reserve(n); }
  void Seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }
  std::size_t Position() const { return pos_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { pos_ = 0; return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Field readers: a short read gives E_FAIL, a failing stream its own status.
Status ReadBytes(InStream& in, void* buffer, std::size_t n);
Status ReadInt32(InStream& in, std::int32_t& v);
Status ReadFloat(InStream& in, float& v);
Status ReadBool(InStream& in, bool& v);  // any non-zero 16-bit value is TRUE
Status ReadText(InStream& in, Text& v);
// A count that must fit what remains, each element taking `elementSize` bytes.
Status ReadCount(InStream& in, std::int32_t& count, std::size_t elementSize);

Status WriteBytes(OutStream& out, const void* buffer, std::size_t n);
Status WriteInt32(OutStream& out, std::int32_t v);
Status WriteFloat(OutStream& out, float v);
Status WriteBool(OutStream& out, bool v);  // 0xFFFF or 0x0000
Status WriteText(OutStream& out, const Text& v);

// Stream sizes of the shared encodings.
constexpr std::uint64_t kInt32Size = 4;
constexpr std::uint64_t kFloatSize = 4;
constexpr std::uint64_t kBoolSize = 2;
inline std::uint64_t TextSize(const Text& t) { return t ? 4 + 2 * t->size() + 2 : 4; }
// The estimate some classes give: an absent text counts as an empty one.
inline std::uint64_t TextSizeMax(const Text& t) { return 4 + 2 * (t ? t->size() : 0) + 2; }

// Every persistent engine class.
class Persistent {
 public:
  virtual ~Persistent() = default;
  virtual Status Load(InStream& in) = 0;
  virtual Status Save(OutStream& out, bool clearDirty) = 0;
  // An upper bound of what Save writes at this moment (never below it).
  virtual std::uint64_t GetSizeMax() const = 0;
};

}  // namespace hv
