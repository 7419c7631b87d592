// A parent that records, in order, the requests its children make of it by
// name, and can be told to refuse them.
#pragma once

#include <string>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

class RecordingParent : public hv::Object {
 public:
  static std::shared_ptr<RecordingParent> Create() { return hv::MakeObject<RecordingParent>(); }
  std::string_view ProgID() const override { return "Test.RecordingParent"; }

  hv::Status Changed(bool value) override {
    calls.push_back(value ? "Changed" : "Changed(false)");
    return refuse;
  }
  hv::Status Recalculate(bool value) override {
    calls.push_back(value ? "Recalculate" : "Recalculate(false)");
    return refuse;
  }
  hv::Status GeneratePoints2_() override {
    calls.push_back("_GeneratePoints2");
    return hasGeneratePoints ? refuse : hv::Object::GeneratePoints2_();
  }
  using hv::Object::Changed;
  using hv::Object::Recalculate;

  std::vector<std::string> calls;
  hv::Status refuse;               // the answer to every request
  bool hasGeneratePoints = true;   // false: a parent without "_GeneratePoints2"

 protected:
  RecordingParent() = default;
};

using Calls = std::vector<std::string>;

}  // namespace hvtest
