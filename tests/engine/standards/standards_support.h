// Shared helpers of the standards tests: a stand-in for the batch that holds a
// constraint or a solution list (recording what is read from it and told to
// it), scratch files and the independent reader of constraint files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace standards_test {

using hv::Code;

// Answers the by-name reads as a batch would, each one refusable.
class FakeBatch : public hv::Object, public hv::BatchServices {
 public:
  static std::shared_ptr<FakeBatch> Create() { return hv::MakeObject<FakeBatch>(); }
  std::string_view ProgID() const override { return "Test.FakeBatch"; }

  hv::hvStandardType type = hv::hvUndefinedStandard;
  hv::hvDrivingDirections directions = hv::hvOneDirection;
  std::int32_t lanes = 2;
  std::int32_t calculation = hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI;
  bool emergency = false;
  hv::Status refuseLanes;  // e.g. 0x80000337, as a BS3 batch answers

  mutable std::vector<std::string> reads;
  std::vector<std::string> told;

  hv::hvStandardType Type() const override {
    reads.push_back("Type");
    return type;
  }
  hv::Result<hv::hvDrivingDirections> DrivingDirections() const override {
    reads.push_back("DrivingDirections");
    return directions;
  }
  hv::Result<std::int32_t> CountLanes() const override {
    reads.push_back("CountLanes");
    if (refuseLanes.failed()) return refuseLanes;
    return lanes;
  }
  hv::Result<std::int32_t> Calculation_() const override {
    reads.push_back("_Calculation");
    return calculation;
  }
  hv::Result<bool> HasAEmergency() const override {
    reads.push_back("HasAEmergency");
    return emergency;
  }

  using hv::Object::Changed;
  hv::Status Changed(bool value) override {
    told.push_back(value ? "Changed" : "Changed(false)");
    SetChangedFlag(value);
    return hv::Status();
  }
  hv::Status Revalidate(bool value) override {
    told.push_back(value ? "Revalidate" : "Revalidate(false)");
    return hv::Status();
  }

  bool Read(const std::string& name) const {
    for (const auto& r : reads)
      if (r == name) return true;
    return false;
  }

 protected:
  FakeBatch() = default;
};

// A holder that offers no by-name member at all.
class PlainParent : public hv::Object {
 public:
  static std::shared_ptr<PlainParent> Create() { return hv::MakeObject<PlainParent>(); }
  std::string_view ProgID() const override { return "Test.PlainParent"; }

 protected:
  PlainParent() = default;
};

inline std::vector<std::uint8_t> Saved(hv::Persistent& object) {
  hv::MemoryStream m;
  EXPECT_TRUE(object.Save(m, false).ok());
  return m.Bytes();
}

inline std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace standards_test

namespace standards_test {

using hvtest::Bytes;
using hvtest::Outcome;
using hvtest::ReadBytes;
using hvtest::Shell;
using hvtest::TempFolder;

inline std::string DataFile(const std::string& name) { return std::string(HV_TEST_DATA) + "/standards/" + name; }

// The independent reader's view of a constraint file (see decode_constraints.py).
inline Outcome Decode(const std::string& file, const std::string& extraStream = "") {
  std::string cmd = "/usr/bin/python3 '" + DataFile("decode_constraints.py") + "' '" + file + "'";
  if (!extraStream.empty()) cmd += " '" + extraStream + "'";
  return Shell(cmd + " 2>&1");
}

inline hv::Text U(const std::string& utf8) { return hv::Utf8ToUtf16(utf8); }

}  // namespace standards_test
