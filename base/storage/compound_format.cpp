/*
 * Turns a compound file into an Image, a flat list of nodes whose children are indexes into it,
 * and lays such an Image out as a new file. Parse hands a Source to Parser, whose Run checks the
 * header, then loads the FAT, then the directory with the mini stream, and last walks the
 * directory tree into nodes; each step reads through the tables the step before it filled.
 * Serialize goes the other way: it numbers the nodes, settles the place of every sector, and only
 * then writes front to back. Both sort siblings with CompareNames.
 */
#include "base/storage/compound_format.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace hv::storage::detail {
namespace {

// The highest ordinary sector number, so a file has at most kMaxRegSect + 1 sectors; the larger
// values below serve as markers in the sector tables.
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
// Same bits as kFreeSect, but used for the links between directory entries, not for sectors.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// A stream shorter than this lives in the mini stream; one of exactly 4096 bytes already gets
// sectors of its own. ValidHeader refuses a file that states another limit, so reader and writer
// can both use the constant.
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kMiniShift = 6;
constexpr std::uint32_t kMiniSize = 1u << kMiniShift;
constexpr std::size_t kEntrySize = 128;
// FAT sector numbers that fit in the header. With 512-byte sectors they cover 109 * 128 = 13952
// sectors; a larger file needs DIFAT sectors for the rest.
constexpr std::size_t kHeaderDifat = 109;
// Version 3 keeps stream sizes in 32 bits and allows no more than 2 GiB.
constexpr std::uint64_t kMaxV3Stream = 0x80000000ull;

// These helpers build values byte by byte, so neither the host's byte order nor the alignment of
// `p` matters.
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Le64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rounds up without forming a + b - 1, which could overflow for a huge size read from a file.
// CeilDiv(130, 64) is 2 + 1 = 3.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

// The simple upper-case mapping the format's name comparison uses, for the
// scripts element names plausibly use: Latin, Greek and Cyrillic.
char16_t Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0xE0) return c;
  // U+00F7 is the division sign; it sits among the small letters but has no capital.
  if (c <= 0xFE) return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);
  // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not hold.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capital and small letters side by side; the
    // pairing flips parity at U+0138 and U+0178.
    bool oddSmall = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    // Small letters are odd in the first ranges and even in these: U+0101 gives U+0100, and U+013A
    // gives U+0139.
    bool evenSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((oddSmall && (c & 1)) || (evenSmall && !(c & 1))) return static_cast<char16_t>(c - 1);
    return c;
  }
  // U+03C2, the final sigma, is left out because no capital stands 0x20 below it.
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

const Status kCorrupt{Code::STG_E_DOCFILECORRUPT};

// Holds the state of one parse. The tables are appended to as Run proceeds, so an instance serves
// for a single Run, and the Source must outlive it.
class Parser {
 public:
  Parser(const Source& file, const ParseLimits& limits) : f_(file), fileSize_(file.Size()), limits_(limits) {}

  Result<Image> Run() {
    std::uint8_t h[kHeaderSize];
    if (fileSize_ < kHeaderSize) return Code::STG_E_INVALIDHEADER;
    HV_TRY(f_.Read(0, h, kHeaderSize));
    if (!ValidHeader(h)) return Code::STG_E_INVALIDHEADER;
    v3_ = Le16(h + 0x1A) == 3;
    shift_ = Le16(h + 0x1E);
    // ValidHeader admits only shifts 9 and 12, so a sector is 512 or 4096 bytes here.
    size_ = 1u << shift_;
    // Sector i starts at (i + 1) * size; a short last sector is allowed, but
    // every byte actually used must be present.
    std::uint64_t body = fileSize_ > size_ ? fileSize_ - size_ : 0;
    // With 512-byte sectors, a file of 1300 bytes has a body of 788 and so two sectors, the second
    // holding 276 bytes. The cap keeps every marker value outside the range of sector numbers.
    sectorCount_ = std::min<std::uint64_t>(CeilDiv(body, size_), std::uint64_t{kMaxRegSect} + 1);
    claimed_.assign(sectorCount_, 0);

    // The directory is found by following FAT chains, and Walk needs the directory, the mini
    // stream and the mini FAT, so these steps cannot be reordered.
    HV_TRY(ReadFat(h));
    HV_TRY(ReadDirectory(h));
    return Walk();
  }

 private:
  // A sector may belong to one structure only: that bounds every chain walk
  // by the file's size, breaks cycles and keeps the sum of all allocations
  // below the input's size.
  bool Claim(std::uint32_t s) {
    // Marker values are never below sectorCount_, so a chain that runs into a free or end marker
    // fails here as well.
    if (s >= sectorCount_ || claimed_[s]) return false;
    claimed_[s] = 1;
    return true;
  }

  // The header takes up one whole sector, so sector 0 starts at 512 or at 4096. The widening to 64
  // bits comes before the shift, which would otherwise overflow in large files.
  std::uint64_t Offset(std::uint32_t s) const { return (std::uint64_t{s} + 1) << shift_; }
  // The bytes of sector s present in the file (fewer than a sector at the end).
  std::size_t Avail(std::uint32_t s) const {
    const std::uint64_t off = Offset(s);
    return off >= fileSize_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size_, fileSize_ - off));
  }
  // A whole sector into `out` (size_ bytes); corrupt when the file ends inside it.
  Status FullSector(std::uint32_t s, std::uint8_t* out) const {
    if (Avail(s) != size_) return kCorrupt;
    return f_.Read(Offset(s), out, size_);
  }

  // Collects the numbers of the FAT sectors, first from the header and then from the DIFAT chain,
  // and joins their contents into fat_. The order of the list matters: entry i of the joined table
  // describes sector i.
  Status ReadFat(const std::uint8_t* h) {
    std::uint32_t numFat = Le32(h + 0x2C);
    // Checked before the reserve calls below, so a damaged count cannot ask for far more memory
    // than the file's size accounts for.
    if (numFat == 0 || numFat > sectorCount_) return kCorrupt;
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(numFat);
    for (std::size_t i = 0; i < kHeaderDifat && fatSectors.size() < numFat; ++i)
      fatSectors.push_back(Le32(h + 0x4C + 4 * i));
    // The rest of the list lives in the DIFAT chain; its sector count in the
    // header is not trusted, the chain itself is.
    std::vector<std::uint8_t> sector(size_);
    const std::uint8_t* p = sector.data();
    std::uint32_t next = Le32(h + 0x44);
    // The last word of a DIFAT sector links to the next one, which leaves 127 numbers in a
    // 512-byte sector and 1023 in a 4096-byte one.
    const std::size_t perDifat = size_ / 4 - 1;
    while (fatSectors.size() < numFat) {
      if (!Claim(next)) return kCorrupt;
      HV_TRY(FullSector(next, sector.data()));
      for (std::size_t j = 0; j < perDifat && fatSectors.size() < numFat; ++j)
        fatSectors.push_back(Le32(p + 4 * j));
      next = Le32(p + 4 * perDifat);
    }
    fat_.reserve(std::size_t{numFat} * (size_ / 4));
    for (std::uint32_t s : fatSectors) {
      if (!Claim(s)) return kCorrupt;
      HV_TRY(FullSector(s, sector.data()));
      for (std::size_t j = 0; j < size_ / 4; ++j) fat_.push_back(Le32(p + 4 * j));
    }
    return Status();
  }

  // Follows a chain of the FAT. With `needed` set, stops after that many
  // sectors and fails when the chain ends before; otherwise runs to its end.
  Status Follow(std::uint32_t start, std::optional<std::uint64_t> needed,
                std::vector<std::uint32_t>& out) {
    // `out` must come in empty, since its size counts the sectors taken so far.
    std::uint32_t cur = start;
    while (!needed || out.size() < *needed) {
      // The end marker is a proper end only when no length was asked for. Otherwise it goes on to
      // the check below and fails as a chain that is too short; sectors beyond `needed` are not
      // looked at.
      if (cur == kEndOfChain && !needed) break;
      if (cur >= fat_.size() || !Claim(cur)) return kCorrupt;
      out.push_back(cur);
      cur = fat_[cur];
    }
    return Status();
  }

  // The counterpart of Follow for mini sectors, with claims of its own, since mini sector numbers
  // count within the mini stream and not within the file.
  Status FollowMini(std::uint32_t start, std::uint64_t needed, std::vector<std::uint32_t>& out) {
    std::uint32_t cur = start;
    while (out.size() < needed) {
      // The mini FAT and the mini stream come from separate fields and may differ in length, so
      // the number must lie within both.
      if (cur >= miniFat_.size() || cur >= miniClaimed_.size() || miniClaimed_[cur])
        return kCorrupt;
      miniClaimed_[cur] = 1;
      out.push_back(cur);
      cur = miniFat_[cur];
    }
    return Status();
  }

  // Copies `size` bytes from the sectors of a chain long enough to hold them,
  // one read for each run of sectors that follow each other in the file.
  Status Gather(const std::vector<std::uint32_t>& chain, std::uint64_t size,
                std::vector<std::uint8_t>& out) {
    // The callers have compared `size` with what the file's sectors can hold before this
    // allocation.
    out.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    std::size_t k = 0;
    while (k < chain.size() && done < size) {
      const std::uint32_t first = chain[k];
      std::size_t run = 0;
      // For the chain 7, 8, 9, 20 and 1800 bytes in 512-byte sectors, the first run joins 7 to 9
      // into one read of 1536 bytes, and a second read takes the last 264 from sector 20.
      do {
        const std::uint32_t s = chain[k];
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size_, size - done - run));
        if (Avail(s) < want) return kCorrupt;  // the file ends inside the stream
        run += want;
        ++k;
      } while (k < chain.size() && done + run < size && chain[k] == chain[k - 1] + 1);
      HV_TRY(f_.Read(Offset(first), out.data() + done, run));
      done += run;
    }
    return done == size ? Status() : kCorrupt;
  }

  Status ReadStreamData(std::uint64_t size, std::uint32_t start, std::vector<std::uint8_t>& out) {
    // The start sector of an empty stream is ignored, whatever it holds.
    if (size == 0) return Status();
    std::vector<std::uint32_t> chain;
    // The size alone decides where the data lies and which table links it, so `start` is a mini
    // sector number here and an ordinary sector number further down.
    if (size < kMiniCutoff) {
      if (size > miniStream_.size()) return kCorrupt;
      HV_TRY(FollowMini(start, CeilDiv(size, kMiniSize), chain));
      out.resize(static_cast<std::size_t>(size));
      std::size_t done = 0;
      for (std::uint32_t m : chain) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kMiniSize, size - done));
        // A mini stream of 100 bytes has two mini sectors, the second with only 36 bytes; a stream
        // that wants more of it is corrupt.
        std::size_t at = std::size_t{m} * kMiniSize;
        if (at + want > miniStream_.size()) return kCorrupt;  // inside a short last mini sector
        std::memcpy(out.data() + done, miniStream_.data() + at, want);
        done += want;
      }
      return Status();
    }
    // Comes before the limit check, so that a size the file cannot possibly hold is reported as
    // corruption and not as lack of memory.
    if (size > sectorCount_ * size_) return kCorrupt;
    // The bound is met before the stream is read, by what the file says it holds.
    if (size > limits_.maxStreamBytes - std::min(limits_.maxStreamBytes, streamBytes_)) return Code::E_OUTOFMEMORY;
    streamBytes_ += size;
    HV_TRY(Follow(start, CeilDiv(size, size_), chain));
    return Gather(chain, size, out);
  }

  const std::uint8_t* Entry(std::size_t i) const { return directory_.data() + i * kEntrySize; }

  std::uint64_t EntrySize(const std::uint8_t* e) const {
    std::uint64_t size = Le64(e + 120);
    // Version-3 writers were allowed to leave garbage in the high half.
    return v3_ ? (size & 0xFFFFFFFFull) : size;
  }

  Status ReadDirectory(const std::uint8_t* h) {
    std::vector<std::uint32_t> dirSectors;
    // The chain is followed to its end marker, as no length is taken from the header.
    HV_TRY(Follow(Le32(h + 0x30), std::nullopt, dirSectors));
    if (dirSectors.empty()) return kCorrupt;
    directory_.resize(dirSectors.size() * size_);
    for (std::size_t k = 0; k < dirSectors.size(); ++k)
      HV_TRY(FullSector(dirSectors[k], directory_.data() + k * size_));
    entryCount_ = dirSectors.size() * (size_ / kEntrySize);

    const std::uint8_t* root = Entry(0);
    // Entry 0 exists because the directory has at least one full sector, and it must be the root:
    // Walk starts there.
    if (root[66] != static_cast<std::uint8_t>(Kind::Root)) return kCorrupt;
    // The root's stream is the mini stream that holds every small stream.
    std::uint64_t miniSize = EntrySize(root);
    if (miniSize > 0) {
      if (miniSize > sectorCount_ * size_) return kCorrupt;
      std::vector<std::uint32_t> chain;
      HV_TRY(Follow(Le32(root + 116), CeilDiv(miniSize, size_), chain));
      HV_TRY(Gather(chain, miniSize, miniStream_));
    }
    // One flag for each mini sector, a short last one included, so that no two small streams can
    // share one.
    miniClaimed_.assign(CeilDiv(miniSize, kMiniSize), 0);

    std::uint32_t first = Le32(h + 0x3C);
    // Either marker means that there is no mini FAT. The table then stays empty, and a small
    // stream that has any bytes fails in FollowMini.
    if (first != kEndOfChain && first != kFreeSect) {
      std::vector<std::uint32_t> chain;
      HV_TRY(Follow(first, std::nullopt, chain));
      std::vector<std::uint8_t> sector(size_);
      for (std::uint32_t s : chain) {
        HV_TRY(FullSector(s, sector.data()));
        for (std::size_t j = 0; j < size_ / 4; ++j) miniFat_.push_back(Le32(sector.data() + 4 * j));
      }
    }
    return Status();
  }

  // Builds the nodes with a work list instead of recursion, so a deeply nested or one-sided tree
  // cannot exhaust the call stack.
  Result<Image> Walk() {
    Image img;
    const std::uint8_t* re = Entry(0);
    Node root;
    root.name = u"Root Entry";
    root.kind = Kind::Root;
    std::memcpy(root.clsid.data(), re + 80, 16);
    root.stateBits = Le32(re + 96);
    root.modified = Le64(re + 108);
    img.nodes.push_back(std::move(root));

    std::vector<std::uint8_t> visited(entryCount_, 0);
    visited[0] = 1;
    // (entry, parent node): siblings share their parent, a storage's child
    // tree hangs below the storage's own node.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> todo;
    if (std::uint32_t c = Le32(re + 76); c != kNoStream) todo.emplace_back(c, 0);
    while (!todo.empty()) {
      auto [id, parent] = todo.back();
      todo.pop_back();
      // Each entry may be reached once. That ends loops among the links and bounds the number of
      // nodes by the size of the directory.
      if (id >= entryCount_ || visited[id]) return kCorrupt;
      visited[id] = 1;
      const std::uint8_t* e = Entry(id);
      Node n;
      n.kind = static_cast<Kind>(e[66]);
      if (n.kind != Kind::Storage && n.kind != Kind::Stream) return kCorrupt;
      std::uint16_t nameBytes = Le16(e + 64);
      // The length is in bytes and includes the closing zero, so 4 stands for one character and 64
      // for 31. A name of 8 characters is stored as 18, and 18 / 2 - 1 gives 8 again.
      if (nameBytes < 4 || nameBytes > 64 || (nameBytes & 1)) return kCorrupt;
      std::size_t chars = nameBytes / 2 - 1;
      if (Le16(e + 2 * chars) != 0) return kCorrupt;
      for (std::size_t k = 0; k < chars; ++k) {
        char16_t c = Le16(e + 2 * k);
        if (c == 0) return kCorrupt;
        n.name.push_back(c);
      }
      std::memcpy(n.clsid.data(), e + 80, 16);
      n.stateBits = Le32(e + 96);
      n.created = Le64(e + 100);
      n.modified = Le64(e + 108);
      if (n.kind == Kind::Stream) HV_TRY(ReadStreamData(EntrySize(e), Le32(e + 116), n.data));
      // Only a storage directly in the root can be skipped. Its node is kept, but its child link
      // is not followed below, so nothing inside it is read, checked or counted towards the bound.
      const bool skipped = parent == 0 && n.kind == Kind::Storage && !limits_.skipped.empty() &&
                           SameName(n.name, limits_.skipped);

      // The parent is kept as an index, not a pointer, because push_back may move the nodes.
      auto self = static_cast<std::uint32_t>(img.nodes.size());
      img.nodes.push_back(std::move(n));
      img.nodes[parent].children.push_back(self);
      if (std::uint32_t l = Le32(e + 68); l != kNoStream) todo.emplace_back(l, parent);
      if (std::uint32_t r = Le32(e + 72); r != kNoStream) todo.emplace_back(r, parent);
      // `n` has been moved from by now, so the kind is read from the stored node.
      if (img.nodes[self].kind == Kind::Storage && !skipped)
        if (std::uint32_t c = Le32(e + 76); c != kNoStream) todo.emplace_back(c, self);
    }

    // A fixed order, and no two elements of one storage under the same name.
    for (Node& n : img.nodes) {
      auto less = [&](std::uint32_t a, std::uint32_t b) {
        return CompareNames(img.nodes[a].name, img.nodes[b].name) < 0;
      };
      std::sort(n.children.begin(), n.children.end(), less);
      // After sorting, equal names are neighbours, so a pair that is not strictly ascending is a
      // duplicate. Names that differ only in case count as equal.
      for (std::size_t i = 1; i < n.children.size(); ++i)
        if (!less(n.children[i - 1], n.children[i])) return kCorrupt;
    }
    return img;
  }

  const Source& f_;
  const std::uint64_t fileSize_;
  const ParseLimits limits_;
  bool v3_ = true;
  std::uint32_t shift_ = 9;
  std::uint32_t size_ = 512;
  std::uint64_t sectorCount_ = 0;
  // One flag for each sector, set by Claim and shared by every ordinary chain, the FAT and the
  // DIFAT.
  std::vector<std::uint8_t> claimed_;
  // For each sector, the number of the next one in its chain or a marker.
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint8_t> directory_;
  std::size_t entryCount_ = 0;
  std::vector<std::uint8_t> miniStream_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<std::uint8_t> miniClaimed_;
  // Total size so far of the streams that have sectors of their own, held against
  // limits_.maxStreamBytes.
  std::uint64_t streamBytes_ = 0;
};

// The bytes of a file held in memory.
class SpanSource final : public Source {
 public:
  // Keeps a view only; the bytes must outlive the source.
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  // The range is not checked here: the caller must stay within Size(), as Parser does by testing
  // the header size and Avail before it reads.
  Status Read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const override {
    std::memcpy(out, bytes_.data() + offset, n);
    return Status();
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Collects whole sectors before they go to the sink.
class SectorWriter {
 public:
  explicit SectorWriter(Sink& sink) : sink_(sink) {}
  // Passes the bytes on at once and counts them. Pad works from that count, so all output has to
  // go through this one writer.
  Status Put(const std::uint8_t* p, std::size_t n) {
    written_ += n;
    return sink_.Put(p, n);
  }
  Status PutWords(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) Put32(bytes.data() + 4 * i, words[i]);
    return Put(bytes.data(), bytes.size());
  }
  // Zeros up to the next multiple of `unit`.
  Status Pad(std::size_t unit) {
    static const std::uint8_t zeros[512] = {};
    // After 612 bytes and with a unit of 64, 612 % 64 is 36 and 28 zeros follow. The outer
    // remainder turns a full unit into none. `unit` may not exceed the 512 zeros above.
    std::size_t rest = (unit - written_ % unit) % unit;
    return Put(zeros, rest);
  }

 private:
  Sink& sink_;
  std::uint64_t written_ = 0;
};

}  // namespace

Image Image::Empty() {
  Image img;
  Node root;
  root.name = u"Root Entry";
  root.kind = Kind::Root;
  // The root has to be node 0; Serialize refuses an image where it is not.
  img.nodes.push_back(std::move(root));
  return img;
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
  // Length decides before any letter does, so "Zeta" sorts ahead of "Alpha". Readers search the
  // sibling trees by this order, so Serialize has to build them with it.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool ValidName(std::u16string_view name) {
  // The name field of a directory entry has 64 bytes, room for 31 characters and the closing zero.
  if (name.empty() || name.size() > 31) return false;
  return name.find_first_of(u"/\\:!") == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos;
}

bool HasSignature(std::span<const std::uint8_t, kSignatureSize> first8) {
  return std::memcmp(first8.data(), kSignature, kSignatureSize) == 0;
}

bool ValidHeader(std::span<const std::uint8_t> h) {
  if (h.size() < kHeaderSize || std::memcmp(h.data(), kSignature, 8) != 0) return false;
  std::uint16_t major = Le16(h.data() + 0x1A);
  std::uint16_t shift = Le16(h.data() + 0x1E);
  // Sector size and version must agree: 512 bytes for version 3, 4096 for version 4. The mini
  // sector size and the cutoff must equal the constants that the rest of the code relies on.
  return Le16(h.data() + 0x1C) == 0xFFFE && ((major == 3 && shift == 9) || (major == 4 && shift == 12)) &&
         Le16(h.data() + 0x20) == kMiniShift && Le32(h.data() + 0x38) == kMiniCutoff;
}

Result<Image> Parse(std::span<const std::uint8_t> file) { return Parse(SpanSource(file)); }

Result<Image> Parse(const Source& file, const ParseLimits& limits) {
  try {
    // A size beyond what a vector can ever hold throws length_error instead of bad_alloc; both are
    // reported as lack of memory.
    return Parser(file, limits).Run();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return Code::E_OUTOFMEMORY;
  }
}

// Writes version 3 with 512-byte sectors, whatever version the image was read from. The sectors
// follow in the order FAT, DIFAT, directory, mini FAT, mini stream, large streams.
Status Serialize(const Image& img, Sink& sink) try {
  constexpr std::uint32_t S = 512;
  constexpr std::uint32_t perFat = S / 4;
  if (img.nodes.empty() || img.nodes[0].kind != Kind::Root) return Code::E_UNEXPECTED;

  // Directory entries in breadth-first order from the root.
  std::vector<std::uint32_t> order{0};
  // Maps a node's index to its directory entry number. Nodes that cannot be reached from the root
  // get none and are not written.
  std::vector<std::uint32_t> dirId(img.nodes.size(), kNoStream);
  dirId[0] = 0;
  // `order` grows while it is scanned, hence the index instead of an iterator.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::uint32_t c : img.nodes[order[i]].children) {
      // A child that already has a number is listed twice or closes a loop; going on would write
      // it twice or never finish.
      if (c >= img.nodes.size() || dirId[c] != kNoStream) return Code::E_UNEXPECTED;
      if (img.nodes[c].name.size() > 31) return Code::E_INVALIDARG;
      dirId[c] = static_cast<std::uint32_t>(order.size());
      order.push_back(c);
    }
  }
  const std::size_t n = order.size();

  // Each storage's children as a balanced binary tree, all black: a valid
  // red-black tree for the format, whatever its readers check.
  std::vector<std::uint32_t> left(n, kNoStream), right(n, kNoStream), child(n, kNoStream);
  std::vector<std::uint32_t> sorted;
  for (std::uint32_t node : order) {
    const Node& s = img.nodes[node];
    if (s.children.empty()) continue;
    sorted = s.children;
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareNames(img.nodes[a].name, img.nodes[b].name) < 0;
    });
    // The middle child becomes the top of each range. Of five children, number 2 is the top, 1 and
    // 4 hang below it, and 0 and 3 below those. The recursion is only as deep as this balanced
    // tree.
    auto build = [&](auto& self, std::size_t lo, std::size_t hi) -> std::uint32_t {
      if (lo >= hi) return kNoStream;
      std::size_t mid = lo + (hi - lo) / 2;
      std::uint32_t id = dirId[sorted[mid]];
      left[id] = self(self, lo, mid);
      right[id] = self(self, mid + 1, hi);
      return id;
    };
    child[dirId[node]] = build(build, 0, sorted.size());
  }

  // Small streams go to the mini stream, the others get sectors of their own.
  std::vector<std::uint64_t> start(n, 0);
  std::uint64_t miniSectors = 0;
  std::uint64_t bigSectors = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Node& s = img.nodes[order[i]];
    if (s.kind != Kind::Stream) continue;
    std::uint64_t size = s.data.size();
    if (size > kMaxV3Stream) return Code::STG_E_MEDIUMFULL;
    if (size == 0) {
      start[i] = kEndOfChain;
    } else if (size < kMiniCutoff) {
      // Already final, because mini sectors are counted from the start of the mini stream. Streams
      // of 100 and 5000 bytes take 2 mini sectors and 10 ordinary sectors.
      start[i] = miniSectors;
      miniSectors += CeilDiv(size, kMiniSize);
    } else {
      start[i] = bigSectors;  // relative for now
      bigSectors += CeilDiv(size, S);
    }
  }
  const std::uint64_t dirSecs = CeilDiv(n, S / kEntrySize);
  const std::uint64_t miniFatSecs = CeilDiv(miniSectors, perFat);
  const std::uint64_t miniStreamBytes = miniSectors * kMiniSize;
  const std::uint64_t miniStreamSecs = CeilDiv(miniStreamBytes, S);
  const std::uint64_t data = dirSecs + miniFatSecs + miniStreamSecs + bigSectors;
  // The FAT covers the data and itself, and beyond 109 FAT sectors the DIFAT
  // sectors that list the rest.
  std::uint64_t fatSecs = 1, difatSecs = 0;
  // FAT and DIFAT sectors need FAT entries too, so the count is raised until it fits. With 127
  // data sectors one FAT sector is just enough (128 entries for 128 sectors); with 128 it takes
  // two.
  for (;;) {
    difatSecs = fatSecs > kHeaderDifat ? CeilDiv(fatSecs - kHeaderDifat, perFat - 1) : 0;
    if (fatSecs * perFat >= data + fatSecs + difatSecs) break;
    ++fatSecs;
  }
  const std::uint64_t total = fatSecs + difatSecs + data;
  // Must come before the casts below, which would cut off larger sector numbers.
  if (total > std::uint64_t{kMaxRegSect} + 1) return Code::STG_E_MEDIUMFULL;

  // These positions follow from one another, and the writes further down must keep the same order,
  // since nothing is written by offset.
  const auto difatStart = static_cast<std::uint32_t>(fatSecs);
  const auto dirStart = static_cast<std::uint32_t>(difatStart + difatSecs);
  const auto miniFatStart = static_cast<std::uint32_t>(dirStart + dirSecs);
  const auto miniStreamStart = static_cast<std::uint32_t>(miniFatStart + miniFatSecs);
  const auto bigStart = static_cast<std::uint32_t>(miniStreamStart + miniStreamSecs);

  std::vector<std::uint32_t> fat(static_cast<std::size_t>(fatSecs * perFat), kFreeSect);
  // Links `count` neighbouring sectors: chain(10, 3) sets entry 10 to 11, 11 to 12, and 12 to the
  // end marker. A count of zero changes nothing.
  auto chain = [&](std::uint32_t first, std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k)
      fat[first + k] = k + 1 < count ? static_cast<std::uint32_t>(first + k + 1) : kEndOfChain;
  };
  for (std::uint32_t k = 0; k < fatSecs; ++k) fat[k] = kFatSect;
  for (std::uint32_t k = 0; k < difatSecs; ++k) fat[difatStart + k] = kDifSect;
  chain(dirStart, dirSecs);
  chain(miniFatStart, miniFatSecs);
  chain(miniStreamStart, miniStreamSecs);
  for (std::size_t i = 0; i < n; ++i) {
    const Node& s = img.nodes[order[i]];
    if (s.kind == Kind::Stream && s.data.size() >= kMiniCutoff) {
      // The place of the large streams is known now, so the relative number becomes a real sector
      // number.
      start[i] += bigStart;
      chain(static_cast<std::uint32_t>(start[i]), CeilDiv(s.data.size(), S));
    }
  }

  SectorWriter w(sink);
  std::uint8_t h[kHeaderSize] = {};
  std::memcpy(h, kSignature, 8);
  Put16(h + 0x18, 0x003E);
  Put16(h + 0x1A, 3);
  Put16(h + 0x1C, 0xFFFE);
  Put16(h + 0x1E, 9);
  Put16(h + 0x20, kMiniShift);
  Put32(h + 0x2C, static_cast<std::uint32_t>(fatSecs));
  Put32(h + 0x30, dirStart);
  Put32(h + 0x38, kMiniCutoff);
  Put32(h + 0x3C, miniFatSecs ? miniFatStart : kEndOfChain);
  Put32(h + 0x40, static_cast<std::uint32_t>(miniFatSecs));
  Put32(h + 0x44, difatSecs ? difatStart : kEndOfChain);
  Put32(h + 0x48, static_cast<std::uint32_t>(difatSecs));
  // The FAT starts at sector 0, so the k-th FAT sector is simply sector k.
  for (std::size_t k = 0; k < kHeaderDifat; ++k)
    Put32(h + 0x4C + 4 * k, k < fatSecs ? static_cast<std::uint32_t>(k) : kFreeSect);
  HV_TRY(w.Put(h, sizeof h));
  HV_TRY(w.PutWords(fat));

  // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
  std::uint64_t listed = kHeaderDifat;
  for (std::uint64_t d = 0; d < difatSecs; ++d) {
    std::vector<std::uint32_t> words(perFat, kFreeSect);
    // The last word stays free for the link to the next DIFAT sector. With 110 FAT sectors, one
    // DIFAT sector lists the single number 109.
    for (std::uint32_t j = 0; j + 1 < perFat && listed < fatSecs; ++j)
      words[j] = static_cast<std::uint32_t>(listed++);
    words[perFat - 1] = d + 1 < difatSecs ? static_cast<std::uint32_t>(difatStart + d + 1) : kEndOfChain;
    HV_TRY(w.PutWords(words));
  }

  std::vector<std::uint8_t> dir(static_cast<std::size_t>(dirSecs * S), 0);
  for (std::size_t i = 0; i < dir.size() / kEntrySize; ++i) {
    std::uint8_t* e = dir.data() + i * kEntrySize;
    // Unused entries fill up the last directory sector. Their links need the explicit marker,
    // since a zero would point to entry 0, the root.
    if (i >= n) {
      Put32(e + 68, kNoStream);
      Put32(e + 72, kNoStream);
      Put32(e + 76, kNoStream);
      continue;
    }
    const Node& s = img.nodes[order[i]];
    std::u16string_view name = i == 0 ? std::u16string_view(u"Root Entry") : std::u16string_view(s.name);
    for (std::size_t k = 0; k < name.size(); ++k) Put16(e + 2 * k, name[k]);
    // Counts the closing zero, which the zeroed buffer already supplies.
    Put16(e + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    e[66] = static_cast<std::uint8_t>(i == 0 ? Kind::Root : s.kind);
    e[67] = 1;  // black
    Put32(e + 68, left[i]);
    Put32(e + 72, right[i]);
    Put32(e + 76, child[i]);
    std::memcpy(e + 80, s.clsid.data(), 16);
    Put32(e + 96, s.stateBits);
    Put64(e + 100, i == 0 ? 0 : s.created);  // the root keeps no creation time
    Put64(e + 108, s.modified);
    if (i == 0) {
      Put32(e + 116, miniSectors ? miniStreamStart : kEndOfChain);
      Put64(e + 120, miniStreamBytes);
    } else if (s.kind == Kind::Stream) {
      // The end marker for an empty stream, a mini sector number for a small one and a sector
      // number for a large one. Storages leave both fields zero.
      Put32(e + 116, static_cast<std::uint32_t>(start[i]));
      Put64(e + 120, s.data.size());
    }
  }
  HV_TRY(w.Put(dir.data(), dir.size()));

  std::vector<std::uint32_t> miniFat(static_cast<std::size_t>(miniFatSecs * perFat), kFreeSect);
  for (std::size_t i = 0; i < n; ++i) {
    const Node& s = img.nodes[order[i]];
    if (s.kind == Kind::Stream && !s.data.empty() && s.data.size() < kMiniCutoff) {
      std::uint64_t count = CeilDiv(s.data.size(), kMiniSize);
      for (std::uint64_t k = 0; k < count; ++k)
        miniFat[start[i] + k] =
            k + 1 < count ? static_cast<std::uint32_t>(start[i] + k + 1) : kEndOfChain;
    }
  }
  HV_TRY(w.PutWords(miniFat));

  // Must visit the small streams in the same order and with the same test as the numbering above,
  // or the start numbers would point to other data.
  for (std::size_t i = 0; i < n; ++i) {
    const Node& s = img.nodes[order[i]];
    if (s.kind == Kind::Stream && !s.data.empty() && s.data.size() < kMiniCutoff) {
      HV_TRY(w.Put(s.data.data(), s.data.size()));
      HV_TRY(w.Pad(kMiniSize));
    }
  }
  // Fills the last sector of the mini stream: three mini sectors are 192 bytes, so 320 zeros
  // follow. Without it, the large streams would not start on a sector boundary.
  HV_TRY(w.Pad(S));

  // The same order as when the large streams were numbered. A stream of 4096 bytes fills eight
  // sectors exactly and gets no padding.
  for (std::size_t i = 0; i < n; ++i) {
    const Node& s = img.nodes[order[i]];
    if (s.kind == Kind::Stream && s.data.size() >= kMiniCutoff) {
      HV_TRY(w.Put(s.data.data(), s.data.size()));
      HV_TRY(w.Pad(S));
    }
  }
  return Status();
} catch (const std::bad_alloc&) {
  // Buffers are also allocated between writes, so the sink may already have received part of the
  // file when this is returned.
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv::storage::detail
