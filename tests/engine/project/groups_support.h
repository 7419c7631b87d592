// Helpers of the luminaire-group and configuration tests: a project stand-in
// that records what the configurations collection asks of it, and a reader of
// the hand-written hex stream files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

// Until the project exists: a parent that answers the configuration hooks.
class ProjectStandIn : public hv::Object, public hv::ConfigurationServices {
 public:
  static std::shared_ptr<ProjectStandIn> Create() {
    auto project = hv::MakeObject<ProjectStandIn>();
    project->configurations = hv::Configurations::Create();
    project->configurations->Parent_(project.get());
    return project;
  }
  ~ProjectStandIn() override { configurations->Parent_(nullptr); }
  std::string_view ProgID() const override { return "Test.ProjectStandIn"; }

  using hv::Object::Changed;
  using hv::Object::Recalculate;
  hv::Status Changed(bool value) override {
    if (value) ++changedCalls;
    return hv::Object::Changed(value);
  }

  bool IsAFixedStandard_() const override { return fixedStandard; }
  hv::Status ConfigurationAdded_() override {
    calls.push_back("added");
    return addedAnswer;
  }
  hv::Status ConfigurationRemoved_(std::int32_t index) override {
    calls.push_back("removed " + std::to_string(index));
    return hv::Code::E_FAIL;  // the collection does not use the answer
  }
  hv::Status ConfigurationsRemoved_() override {
    calls.push_back("all removed");
    return hv::Code::E_FAIL;
  }

  std::shared_ptr<hv::Configurations> configurations;
  bool fixedStandard = false;
  hv::Status addedAnswer;
  int changedCalls = 0;
  std::vector<std::string> calls;

 protected:
  ProjectStandIn() = default;
};

// The bytes of a hex file: pairs of hex digits separated by blanks; '#' starts
// a comment that runs to the end of the line.
inline std::vector<std::uint8_t> ReadHexFile(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << path;
  std::vector<std::uint8_t> bytes;
  std::string line;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
  }
  return bytes;
}

inline std::string GroupsData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/project/groups/" + name;
}

inline std::vector<std::uint8_t> SavedBytes(hv::Persistent& object) {
  hv::MemoryStream memory;
  EXPECT_TRUE(object.Save(memory, false).ok());
  return memory.Take();
}

}  // namespace hvtest
