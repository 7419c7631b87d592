// Helpers of the project tests: stand-ins for the standard road project and the
// batch (installed as the project's makers for the length of a test), a sink
// that records the events it hears, and a fixture that keeps the settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "project/project_test_util.h"
#include "settings_fixture.h"

namespace hvtest {

// A standard road project reduced to what the project uses of one. Its stream
// is its type and a marker; generating puts one grid, named by the project's
// sinks, in place of the project's grids.
class StandInStandard : public hv::AttachedStandard {
 public:
  static constexpr std::int32_t kMarker = 0x0DA5;
  static std::shared_ptr<StandInStandard> Create() { return hv::MakeObject<StandInStandard>(); }
  std::string_view ProgID() const override { return "Test.StandInStandard"; }

  hv::hvStandardType Type() const override { return type; }
  bool IsAFixedStandard_() const override { return fixed; }
  hv::Status Validate() override {
    ++validations;
    return validateAnswer;
  }
  hv::Status Generate_(bool virtualGeneration) override {
    generations.push_back(virtualGeneration);
    auto* project = dynamic_cast<hv::Project*>(ParentObject());
    if (!project) return hv::Code::StandardHasNoParent;
    HV_TRY(project->Grids()->RemoveAll());
    HV_ASSIGN(auto grid, project->Grids()->Add());
    HV_TRY(grid->Type(hv::hvLinearGrid));
    HV_TRY(grid->CountX(3));
    hv::Text name = hv::T("lane");
    HV_TRY(project->QueryStandardGridDescription_(0, name));
    return grid->Description(name);
  }
  hv::Status Restore_() override { return hv::Status(); }

  hv::Status Load(hv::InStream& in) override {
    std::int32_t t = 0, marker = 0;
    HV_TRY(hv::ReadInt32(in, t));
    HV_TRY(hv::ReadInt32(in, marker));
    if (marker != kMarker) return hv::Code::E_FAIL;
    type = static_cast<hv::hvStandardType>(t);
    return hv::Status();
  }
  hv::Status Save(hv::OutStream& out, bool) override {
    HV_TRY(hv::WriteInt32(out, type));
    return hv::WriteInt32(out, kMarker);
  }
  std::uint64_t GetSizeMax() const override { return 8; }

  hv::hvStandardType type = hv::hvCIE30_2Standard;
  bool fixed = true;
  hv::Status validateAnswer;
  int validations = 0;
  std::vector<bool> generations;

 protected:
  StandInStandard() = default;
};

// A batch reduced to its stream: one number.
class StandInBatch : public hv::AttachedBatch {
 public:
  static std::shared_ptr<StandInBatch> Create() { return hv::MakeObject<StandInBatch>(); }
  std::string_view ProgID() const override { return "Test.StandInBatch"; }
  hv::Status Load(hv::InStream& in) override { return hv::ReadInt32(in, value); }
  hv::Status Save(hv::OutStream& out, bool) override { return hv::WriteInt32(out, value); }
  std::uint64_t GetSizeMax() const override { return 4; }
  std::int32_t value = 77;

 protected:
  StandInBatch() = default;
};

// What the next standard made by the project answers (the stand-in makers
// read it), and every standard made so far.
struct StandInMakers {
  static hv::Status& ValidateAnswer() {
    static hv::Status answer;
    return answer;
  }
  static std::vector<std::shared_ptr<StandInStandard>>& Made() {
    static std::vector<std::shared_ptr<StandInStandard>> made;
    return made;
  }
  static std::shared_ptr<hv::AttachedStandard> MakeStandard() {
    auto s = StandInStandard::Create();
    s->validateAnswer = ValidateAnswer();
    Made().push_back(s);
    return s;
  }
  static std::shared_ptr<hv::AttachedBatch> MakeBatch() { return StandInBatch::Create(); }
};

// Records every event; Act, when set, runs inside the handler.
class RecordingSink : public hv::IProjectEvent_ {
 public:
  explicit RecordingSink(std::string name = "sink") : name_(std::move(name)) {}

  std::vector<std::string> log;
  hv::Status answer;  // what every handler returns
  std::function<void(const std::string& event, bool* flag, hv::Text* text)> act;

  hv::Status Changed(bool& state) override { return Heard("Changed", state, &state); }
  hv::Status Recalculate(bool& state) override { return Heard("Recalculate", state, &state); }
  hv::Status Progress(std::int32_t g, std::int32_t c, std::int32_t l, std::int32_t p,
                      bool& cancel) override {
    return Heard("Progress " + std::to_string(g) + " " + std::to_string(c) + " " +
                     std::to_string(l) + " " + std::to_string(p),
                 cancel, &cancel);
  }
  hv::Status Progress2(std::int32_t o, std::int32_t c, std::int32_t d, std::int32_t p,
                       bool& cancel) override {
    return Heard("Progress2 " + std::to_string(o) + " " + std::to_string(c) + " " +
                     std::to_string(d) + " " + std::to_string(p),
                 cancel, &cancel);
  }
  hv::Status ValidateBeforeCalculate(bool& valide) override {
    return Heard("ValidateBeforeCalculate", valide, &valide);
  }
  hv::Status Terminate() override {
    log.push_back("Terminate");
    if (act) act("Terminate", nullptr, nullptr);
    return answer;
  }
  hv::Status ValidateBeforeGenerate(bool& valide) override {
    return Heard("ValidateBeforeGenerate", valide, &valide);
  }
  hv::Status StandardGridDescription(std::int32_t index, hv::Text& description) override {
    log.push_back("StandardGridDescription " + std::to_string(index) + " " +
                  hv::Utf16ToUtf8(description.value_or(u"<none>")));
    if (act) act("StandardGridDescription", nullptr, &description);
    return answer;
  }
  hv::Status ValidateAfterGenerate(bool& valide) override {
    return Heard("ValidateAfterGenerate", valide, &valide);
  }

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : log) n += e.rfind(event, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  hv::Status Heard(const std::string& event, bool value, bool* flag) {
    log.push_back(event + (value ? " TRUE" : " FALSE"));
    if (act) act(event, flag, nullptr);
    return answer;
  }
  std::string name_;
};

// Every project test keeps the settings and the module version, and installs
// the stand-in makers of the standard and the batch.
class ProjectFixture : public SettingsFixture {
 protected:
  void SetUp() override {
    standardBefore_ = hv::SetStandardMaker(&StandInMakers::MakeStandard);
    batchBefore_ = hv::SetBatchMaker(&StandInMakers::MakeBatch);
    StandInMakers::ValidateAnswer() = hv::Status();
    StandInMakers::Made().clear();
    project = hv::Project::Create();
    ASSERT_TRUE(project);
  }
  void TearDown() override {
    hv::SetStandardMaker(standardBefore_);
    hv::SetBatchMaker(batchBefore_);
    StandInMakers::Made().clear();
  }

  std::shared_ptr<RecordingSink> Connect(const std::string& name = "sink") {
    auto sink = std::make_shared<RecordingSink>(name);
    project->Events().Advise(sink);
    return sink;
  }

  std::shared_ptr<hv::Project> project;

 private:
  hv::StandardMaker standardBefore_ = nullptr;
  hv::BatchMaker batchBefore_ = nullptr;
};

// A linear grid of CountX points spaced SpaceX from (x0, 0, 0).
inline std::shared_ptr<hv::Grid> LinearGrid(hv::Project& project, float x0, std::int32_t countX,
                                            float spaceX) {
  auto grid = project.Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvLinearGrid).ok());
  EXPECT_TRUE((*grid->StartPoint())->SetPosition(x0, 0, 0).ok());
  EXPECT_TRUE(grid->SpaceX(spaceX).ok());
  EXPECT_TRUE(grid->CountX(countX).ok());
  return grid;
}

// How many configuration slots a grid or an observer has: the first index
// that ResetResult_ refuses.
template <class T>
int Slots(T& item) {
  int n = 0;
  while (n < 64 && item.ResetResult_(n).ok()) ++n;
  return n;
}

// How many radial values (one per camera) slot 0 of a grid holds.
inline int Radials(hv::Grid& grid) {
  int n = 0;
  while (n < 64 && grid.IncreaseResult_(0, hv::hvRadialIlluminance, 0, 0, -1, n).ok()) ++n;
  return n;
}

}  // namespace hvtest
