#include <gtest/gtest.h>

#include <stdexcept>

#include "project/test_project_support.h"

using hv::Code;
using hvtest::ProjectFixture;
using hvtest::RecordingSink;
using Log = std::vector<std::string>;

namespace {

class ProjectEvents : public ProjectFixture {};

}  // namespace

TEST_F(ProjectEvents, WithoutSinksEverythingSucceeds) {
  ASSERT_TRUE(project->Changed(true).ok());
  ASSERT_TRUE(project->Description(hv::T("x")).ok());
  bool valide = true;
  project->RaiseValidateBeforeCalculate(valide);
  EXPECT_TRUE(valide);
  hv::Text name = hv::T("default");
  ASSERT_TRUE(project->QueryStandardGridDescription_(0, name).ok());
  EXPECT_EQ(name, hv::T("default"));
}

// One variable serves every sink of a raising: a later sink sees what an
// earlier one wrote, and the raiser sees what the last one left.
TEST_F(ProjectEvents, SinksShareTheByReferenceArgument) {
  auto first = Connect("first");
  auto second = Connect("second");
  first->act = [](const std::string& event, bool* flag, hv::Text*) {
    if (event == "ValidateBeforeCalculate") *flag = false;
  };
  bool valide = true;
  project->RaiseValidateBeforeCalculate(valide);
  EXPECT_EQ(first->log, Log{"ValidateBeforeCalculate TRUE"});
  EXPECT_EQ(second->log, Log{"ValidateBeforeCalculate FALSE"});
  EXPECT_FALSE(valide);

  // The Changed flag follows the value set, not what a sink writes back.
  first->act = [](const std::string& event, bool* flag, hv::Text*) {
    if (event == "Changed") *flag = false;
  };
  ASSERT_TRUE(project->Changed(true).ok());
  EXPECT_EQ(second->log.back(), "Changed FALSE");
  EXPECT_TRUE(project->Changed());

  // A sink that leaves the description alone keeps the generator's text.
  hv::Text name = hv::T("Lane 1");
  ASSERT_TRUE(project->QueryStandardGridDescription_(2, name).ok());
  EXPECT_EQ(name, hv::T("Lane 1"));
  EXPECT_EQ(second->log.back(), "StandardGridDescription 2 Lane 1");
}

TEST_F(ProjectEvents, EveryEventReachesTheSinksInConnectionOrder) {
  Log order;
  auto a = Connect("a");
  auto b = Connect("b");
  a->act = [&](const std::string& e, bool*, hv::Text*) { order.push_back("a " + e); };
  b->act = [&](const std::string& e, bool*, hv::Text*) { order.push_back("b " + e); };
  bool flag = false;
  project->RaiseProgress(1, 2, 3, 40, flag);
  project->RaiseProgress2(4, 0, 1, 90, flag);
  project->RaiseValidateBeforeGenerate(flag);
  project->RaiseValidateAfterGenerate(flag);
  project->RaiseTerminate();
  EXPECT_EQ(a->log, (Log{"Progress 1 2 3 40 FALSE", "Progress2 4 0 1 90 FALSE",
                         "ValidateBeforeGenerate FALSE", "ValidateAfterGenerate FALSE",
                         "Terminate"}));
  EXPECT_EQ(order.size(), 10u);
  for (std::size_t i = 0; i < order.size(); i += 2) {
    EXPECT_EQ(order[i][0], 'a');
    EXPECT_EQ(order[i + 1][0], 'b');
  }
}

TEST_F(ProjectEvents, AFailingSinkDoesNotStopTheOthers) {
  auto failing = Connect("failing");
  failing->answer = Code::E_FAIL;
  auto throwing = Connect("throwing");
  throwing->act = [](const std::string&, bool*, hv::Text*) { throw std::runtime_error("sink"); };
  auto silent = std::make_shared<hv::IProjectEvent_>();  // implements no event
  project->Events().Advise(silent);
  auto last = Connect("last");
  ASSERT_TRUE(project->Changed(true).ok());
  ASSERT_TRUE(project->Recalculate(true).ok());
  EXPECT_EQ(failing->log, (Log{"Changed TRUE", "Recalculate TRUE"}));
  EXPECT_EQ(throwing->log, (Log{"Changed TRUE", "Recalculate TRUE"}));
  EXPECT_EQ(last->log, (Log{"Changed TRUE", "Recalculate TRUE"}));
}

TEST_F(ProjectEvents, SinkDisconnectingInsideItsHandler) {
  auto leaving = std::make_shared<RecordingSink>("leaving");
  const std::uint32_t cookie = project->Events().Advise(leaving);
  auto staying = Connect("staying");
  leaving->act = [&](const std::string&, bool*, hv::Text*) {
    project->Events().Unadvise(cookie).ignore();
  };
  ASSERT_TRUE(project->Changed(true).ok());
  ASSERT_TRUE(project->Changed(true).ok());
  EXPECT_EQ(leaving->log, Log{"Changed TRUE"});
  EXPECT_EQ(staying->log, (Log{"Changed TRUE", "Changed TRUE"}));
  EXPECT_EQ(project->Events().Count(), 1u);

  // A sink that takes out a later one keeps it from hearing this very event.
  auto later = std::make_shared<RecordingSink>("later");
  const std::uint32_t laterCookie = project->Events().Advise(later);
  staying->act = [&](const std::string&, bool*, hv::Text*) {
    project->Events().Unadvise(laterCookie).ignore();
  };
  ASSERT_TRUE(project->Changed(true).ok());
  EXPECT_TRUE(later->log.empty());
}

TEST_F(ProjectEvents, NotifyGatesOnlyTheFlagEvents) {
  auto sink = Connect();
  settings().Notify(false).ignore();
  ASSERT_TRUE(project->Description(hv::T("quiet")).ok());
  ASSERT_TRUE(project->Configurations()->Add().ok());
  bool valide = true;
  project->RaiseValidateBeforeCalculate(valide);
  project->RaiseTerminate();
  EXPECT_EQ(sink->log, (Log{"ValidateBeforeCalculate TRUE", "Terminate"}));
}

TEST_F(ProjectEvents, MatrixEventConnectionsAreAccepted) {
  auto sink = std::make_shared<hv::IMatrixEvent_>();
  const auto cookie = project->MatrixEvents().Advise(sink);
  EXPECT_EQ(project->MatrixEvents().Count(), 1u);
  EXPECT_TRUE(project->MatrixEvents().Unadvise(cookie).ok());
  EXPECT_EQ(project->MatrixEvents().Unadvise(cookie), Code::E_INVALIDARG);
}
