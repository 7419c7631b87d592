#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "test_objects.h"

using hv::Code;
using Bytes = std::vector<std::uint8_t>;

namespace {
// The largest single allocation made while `watching` is set: the stream
// readers must not size anything from a count before the bytes are there.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void* Watched(std::size_t n) noexcept {
  if (watching.load(std::memory_order_relaxed)) {
    std::size_t seen = largest.load();
    while (n > seen && !largest.compare_exchange_weak(seen, n)) {
    }
  }
  return std::malloc(n ? n : 1);
}
}  // namespace

// Every plain, array and nothrow form is replaced, all standing on malloc and
// free, so that no pair mixes ours with the library's (AddressSanitizer checks
// that what one form allocated the matching form frees). The aligned forms are
// left to the library as a matched pair. GCC pairs operator new with operator
// delete and does not see that both stand on malloc and free here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = Watched(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Watched(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Watched(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
Bytes Written(const std::function<hv::Status(hv::OutStream&)>& write) {
  hv::MemoryStream m;
  EXPECT_TRUE(write(m).ok());
  return m.Bytes();
}

// A stream that fails every call with its own status.
class Broken : public hv::InStream, public hv::OutStream {
 public:
  hv::Status Read(void*, std::size_t, std::size_t& got) override {
    got = 0;
    return Code::STG_E_READFAULT;
  }
  std::uint64_t Remaining() const override { return 1000; }
  hv::Status Write(const void*, std::size_t, std::size_t& put) override {
    put = 0;
    return Code::STG_E_WRITEFAULT;
  }
};
}  // namespace

TEST(StreamEncoding, ByteForByte) {
  EXPECT_EQ(Written([](auto& o) { return hv::WriteText(o, std::nullopt); }), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteText(o, std::u16string()); }),
            (Bytes{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteText(o, std::u16string(u"A")); }),
            (Bytes{4, 0, 0, 0, 'A', 0, 0, 0}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteBool(o, true); }), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteBool(o, false); }), (Bytes{0, 0}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteInt32(o, -2); }), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Written([](auto& o) { return hv::WriteFloat(o, 1.5f); }), (Bytes{0, 0, 0xC0, 0x3F}));
  EXPECT_EQ(hv::TextSize(std::nullopt), 4u);
  EXPECT_EQ(hv::TextSize(std::u16string()), 6u);
  EXPECT_EQ(hv::TextSize(std::u16string(u"A")), 8u);
}

TEST(StreamEncoding, NullAndEmptyTextsSurviveARoundTrip) {
  for (const hv::Text& t : {hv::Text(), hv::Text(u""), hv::Text(u"Été ✓")}) {
    hv::MemoryStream m;
    ASSERT_TRUE(hv::WriteText(m, t).ok());
    m.Seek(0);
    hv::Text back = u"junk";
    ASSERT_TRUE(hv::ReadText(m, back).ok());
    EXPECT_EQ(back, t);
    EXPECT_EQ(m.Remaining(), 0u);
  }
}

TEST(StreamEncoding, ReaderTakesAnyNonZeroBooleanAsTrue) {
  hv::MemoryStream m(Bytes{1, 0, 0, 0});
  bool a = false, b = true;
  ASSERT_TRUE(hv::ReadBool(m, a).ok());
  ASSERT_TRUE(hv::ReadBool(m, b).ok());
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST(StreamEncoding, CutAndHostileInputFailsWithoutAllocating) {
  struct Case { const char* what; Bytes bytes; };
  const Case texts[] = {
      {"cut count", {2, 0}},
      {"cut text", {6, 0, 0, 0, 'A', 0}},
      {"negative count", {0xFE, 0xFF, 0xFF, 0xFF}},
      {"odd count", {3, 0, 0, 0, 'A', 0, 0}},
      {"one-byte count", {1, 0, 0, 0, 0}},
      {"count past the end", {0xFF, 0xFF, 0xFF, 0x7F, 'A', 0, 0, 0}},
  };
  for (const auto& c : texts) {
    hv::MemoryStream m(c.bytes);
    hv::Text t = u"kept";
    largest = 0;
    watching = true;
    const hv::Status read = hv::ReadText(m, t);
    watching = false;
    EXPECT_EQ(read, Code::E_FAIL) << c.what;
    EXPECT_LT(largest.load(), 64u) << c.what;
  }
  hv::MemoryStream shortInt(Bytes{1, 2, 3});
  std::int32_t v = 0;
  EXPECT_EQ(hv::ReadInt32(shortInt, v), Code::E_FAIL);

  hv::MemoryStream huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2});
  std::int32_t count = 0;
  largest = 0;
  watching = true;
  EXPECT_EQ(hv::ReadCount(huge, count, 4), Code::E_FAIL);
  watching = false;
  EXPECT_LT(largest.load(), 64u);

  Broken broken;
  EXPECT_EQ(hv::ReadInt32(broken, v), Code::STG_E_READFAULT);
  EXPECT_EQ(hv::WriteText(broken, hv::Text(u"x")), Code::STG_E_WRITEFAULT);
}

TEST(ModuleVersion, RanksAndScope) {
  EXPECT_EQ(hv::ModuleVersion(), hv::Text(u"1.0.4"));
  EXPECT_EQ(hv::VersionRank(hv::Text(u"1.0.1")), 1);
  EXPECT_EQ(hv::VersionRank(hv::Text(u"1.0.3")), 3);
  for (const hv::Text& older : {hv::Text(), hv::Text(u""), hv::Text(u"1.0.0"), hv::Text(u"1.0.4 "),
                                hv::Text(u"1.0.5")})
    EXPECT_EQ(hv::VersionRank(older), 0);
  {
    hv::ModuleVersionScope scope(hv::Text(u"1.0.2"));
    EXPECT_EQ(hv::ModuleVersionRank(), 2);
    EXPECT_TRUE(hv::ModuleVersionAtLeast(2));
    EXPECT_FALSE(hv::ModuleVersionAtLeast(3));
  }
  EXPECT_EQ(hv::ModuleVersionRank(), 4);
}

namespace {
// A class with a field that only the "1.0.4" layout carries.
class Versioned : public hv::Object, public hv::Persistent {
 public:
  static std::shared_ptr<Versioned> Create() { return hv::MakeObject<Versioned>(); }
  std::string_view ProgID() const override { return "HVCompute.Versioned"; }
  float late = 1;
  hv::Status Load(hv::InStream& in) override {
    return hv::ModuleVersionAtLeast(4) ? hv::ReadFloat(in, late) : hv::Status();
  }
  hv::Status Save(hv::OutStream& out, bool) override {
    return hv::ModuleVersionAtLeast(4) ? hv::WriteFloat(out, late) : hv::Status();
  }
  std::uint64_t GetSizeMax() const override { return hv::ModuleVersionAtLeast(4) ? 4 : 0; }

 protected:
  Versioned() = default;
};
}  // namespace

TEST(ObjectCopies, CopiesKeepEveryFieldWhateverVersionWasLoaded) {
  auto a = Versioned::Create();
  a->late = 7;
  hv::ModuleVersionScope older(hv::Text(u"1.0.2"));
  auto copy = hv::CloneThroughStream(*a);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ((*copy)->late, 7);
  EXPECT_EQ(hv::ModuleVersionRank(), 2);  // the copy leaves the loaded version alone
}

TEST(ObjectCopies, CloneKeepsNullAndEmptyTextsApartAndTheIdentifier) {
  auto a = hvtest::Thing::Create();
  a->ID_(9);
  a->name = u"";
  auto c = hv::CloneThroughStream(*a);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ((*c)->ID(), 9);
  EXPECT_EQ((*c)->name, hv::Text(u""));
  EXPECT_FALSE((*c)->HasParent_());
  a->name.reset();
  ASSERT_TRUE(hv::CopyThroughStream(*a, **c).ok());
  EXPECT_FALSE((*c)->name.has_value());
}
