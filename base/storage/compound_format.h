// The in-memory picture of a compound file and its conversion from and to the
// on-disk layout. Kept apart from the file handling so that the parser can be
// driven straight from bytes (tests, fuzzing) without touching the disk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace hv::storage::detail {

enum class Kind : std::uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

// One element of the file. Elements live in one flat vector and refer to each
// other by index, so that no walk over a hostile nesting depth ever recurses.
struct Node {
  std::u16string name;
  Kind kind = Kind::Unused;
  std::array<std::uint8_t, 16> clsid{};
  std::uint32_t stateBits = 0;
  std::uint64_t created = 0;
  std::uint64_t modified = 0;
  std::vector<std::uint32_t> children;  // storages only
  std::vector<std::uint8_t> data;       // streams only
};

// nodes[0] is the root storage; elements unreachable from it are dropped on writing.
struct Image {
  std::vector<Node> nodes;
  static Image Empty();
};

// Element names order as the format defines: shorter names first, then code
// unit by code unit after upper-casing. Equality is the format's
// case-insensitive comparison.
int CompareNames(std::u16string_view a, std::u16string_view b);
inline bool SameName(std::u16string_view a, std::u16string_view b) {
  return CompareNames(a, b) == 0;
}
// 1 to 31 characters, none of them '/', '\\', ':' or '!'.
bool ValidName(std::u16string_view name);

// Where a parse reads a file from: its bytes in memory or the open file
// itself, so that a file is read only as far as its parse needs it.
class Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // The `n` bytes at `offset`, all within Size(); the failure of the read.
  virtual Status Read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const = 0;
};

// What a parse leaves out: the contents of the storage `skipped` in the root
// (it comes back empty: one about to be replaced is never read), and streams
// beyond `maxStreamBytes` read in all (E_OUTOFMEMORY).
struct ParseLimits {
  std::u16string_view skipped;
  std::uint64_t maxStreamBytes = ~std::uint64_t{0};
};

// Reads a compound file (version 3 or 4). Not a compound file:
// STG_E_INVALIDHEADER; any broken size, chain, index or directory entry:
// STG_E_DOCFILECORRUPT; a failed read: its status. Never allocates beyond
// what the input can hold.
Result<Image> Parse(const Source& file, const ParseLimits& limits = {});
Result<Image> Parse(std::span<const std::uint8_t> file);

// True when the first bytes hold a compound-file header this reader accepts.
bool ValidHeader(std::span<const std::uint8_t> first512);
constexpr std::size_t kHeaderSize = 512;
// True when the first 8 bytes are the compound-file signature.
constexpr std::size_t kSignatureSize = 8;
bool HasSignature(std::span<const std::uint8_t, kSignatureSize> first8);

// Receives the bytes of a file being written.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual Status Put(const std::uint8_t* bytes, std::size_t n) = 0;
};

class VectorSink final : public Sink {
 public:
  Status Put(const std::uint8_t* bytes, std::size_t n) override {
    out.insert(out.end(), bytes, bytes + n);
    return Status();
  }
  std::vector<std::uint8_t> out;
};

// Writes the elements reachable from the root as a version-3 file (512-byte
// sectors). A stream too large for that version: STG_E_MEDIUMFULL.
Status Serialize(const Image& image, Sink& sink);

}  // namespace hv::storage::detail
