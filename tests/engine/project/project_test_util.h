// Helpers of the mask, obstruction and extras tests: a parent that records what
// its children tell it, and a little-endian byte builder for expected streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

using Bytes = std::vector<std::uint8_t>;

// Records, in order, the flags its children pass up.
class FlagRecorder : public hv::Object {
 public:
  static std::shared_ptr<FlagRecorder> Create() { return hv::MakeObject<FlagRecorder>(); }
  std::string_view ProgID() const override { return "Test.FlagRecorder"; }
  hv::Status Changed(bool value) override {
    calls.push_back(value ? "Changed" : "Changed(false)");
    return hv::Object::Changed(value);
  }
  hv::Status Recalculate(bool value) override {
    calls.push_back(value ? "Recalculate" : "Recalculate(false)");
    return hv::Object::Recalculate(value);
  }
  using hv::Object::Changed;
  using hv::Object::Recalculate;

  std::vector<std::string> calls;

 protected:
  FlagRecorder() = default;
};

using Calls = std::vector<std::string>;

// Expected stream contents, written field by field with explicit byte order.
class ByteBuilder {
 public:
  ByteBuilder& U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  ByteBuilder& U16(std::uint16_t v) { return Little(v, 2); }
  ByteBuilder& I32(std::int32_t v) { return Little(static_cast<std::uint32_t>(v), 4); }
  ByteBuilder& U64(std::uint64_t v) { return Little(v, 8); }
  ByteBuilder& F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Little(bits, 4);
  }
  ByteBuilder& F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Little(bits, 8);
  }
  ByteBuilder& Bool(bool v) { return U16(v ? 0xFFFF : 0); }
  // A counted UTF-16LE text with its terminator.
  ByteBuilder& Text(std::u16string_view s) {
    I32(static_cast<std::int32_t>(2 * s.size() + 2));
    for (char16_t c : s) U16(c);
    return U16(0);
  }
  ByteBuilder& NullText() { return I32(0); }
  ByteBuilder& Raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  ByteBuilder& Little(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

// What an object's Save writes.
template <class T>
Bytes Saved(T& object) {
  hv::MemoryStream m;
  EXPECT_TRUE(object.Save(m, false).ok());
  return m.Bytes();
}

// Loads bytes into an object.
template <class T>
hv::Status LoadFrom(T& object, const Bytes& bytes) {
  hv::MemoryStream m(bytes);
  return object.Load(m);
}

}  // namespace hvtest
