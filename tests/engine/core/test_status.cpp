#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "base/status.h"

using hv::Code;

TEST(StatusTable, EveryEngineCodeHasItsOwnText) {
  std::set<std::uint32_t> seen;
  for (const auto& e : hv::EngineCodes()) {
    EXPECT_TRUE(hv::IsEngineCode(e.code));
    EXPECT_FALSE(e.text.empty());
    EXPECT_EQ(hv::ErrorText(e.code), e.text);
    EXPECT_TRUE(seen.insert(static_cast<std::uint32_t>(e.code)).second);
  }
  EXPECT_EQ(seen.size(), 84u);
  EXPECT_EQ(*seen.begin(), 0x80000202u);
  EXPECT_EQ(*seen.rbegin(), 0x8000037Eu);
}

TEST(StatusTable, TextsAreKeptLetterForLetter) {
  // The whole table, written out apart from the code (tests/data/core).
  std::ifstream file(std::string(HV_TEST_DATA) + "/core/engine_error_texts.txt");
  ASSERT_TRUE(file);
  std::string line;
  int count = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const auto code = static_cast<Code>(std::stoul(line.substr(0, tab), nullptr, 16));
    EXPECT_EQ(hv::ErrorText(code), line.substr(tab + 1)) << line.substr(0, tab);
    ++count;
  }
  EXPECT_EQ(count, 84);
  EXPECT_TRUE(hv::ErrorText(Code::E_POINTER).empty());
  EXPECT_TRUE(hv::ErrorText(static_cast<Code>(0x80000201)).empty());
}

TEST(Status, EngineCodesCarryTheirClassStandardCodesDoNot) {
  hv::Status raised = hv::Raise(Code::IndexOutOfLimit, "HVCompute.Grids");
  EXPECT_TRUE(raised.failed());
  EXPECT_EQ(raised.source(), "HVCompute.Grids");
  EXPECT_EQ(raised.text(), "The index is out of the limit");
  EXPECT_EQ(raised.value(), 0x80000264u);

  hv::Status standard = hv::Raise(Code::E_POINTER, "HVCompute.Grids");
  EXPECT_TRUE(standard.source().empty());
  EXPECT_TRUE(hv::Status(Code::S_FALSE).ok());
  EXPECT_TRUE(hv::Status().ok());
}

namespace {
hv::Result<int> Half(int v) {
  if (v % 2) return Code::E_INVALIDARG;
  return v / 2;
}
hv::Result<int> Quarter(int v) {
  HV_ASSIGN(int h, Half(v));
  return Half(h);
}
}  // namespace

TEST(Status, ResultCarriesAValueOrTheFailure) {
  EXPECT_EQ(*Quarter(8), 2);
  EXPECT_EQ(Quarter(6).status(), Code::E_INVALIDARG);
  EXPECT_EQ(Quarter(5).status(), Code::E_INVALIDARG);
}

namespace {
// A member that lost its value on the way and hands on the success it was given.
hv::Result<int> LostValue(hv::Status answer) { return answer; }
hv::Status UsesLostValue(hv::Status answer, int& out) {
  HV_ASSIGN(out, LostValue(answer));
  return hv::Status();
}
}  // namespace

TEST(Status, AResultIsNeverMadeFromASuccess) {
  for (hv::Status success : {hv::Status(), hv::Status(Code::S_FALSE)}) {
#ifdef NDEBUG
    // Release builds turn the fault into a failure that HV_ASSIGN passes on.
    int out = 7;
    EXPECT_EQ(UsesLostValue(success, out), Code::E_UNEXPECTED);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(hv::Result<int>(success.code()).status(), Code::E_UNEXPECTED);
#else
    EXPECT_DEATH(static_cast<void>(LostValue(success)), "failure only");
    EXPECT_DEATH(static_cast<void>(hv::Result<int>(success.code())), "failure only");
#endif
  }
  // A failure is kept as it came.
  int out = 7;
  EXPECT_EQ(UsesLostValue(hv::Status(Code::E_POINTER), out), Code::E_POINTER);
  EXPECT_EQ(hv::Result<int>(Code::IndexOutOfLimit).status(), Code::IndexOutOfLimit);
}
