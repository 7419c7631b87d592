#include <gtest/gtest.h>

#include <set>

#include "engine/core/status.h"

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
  struct Case { std::uint32_t code; const char* text; };
  const Case cases[] = {
      {0x80000202, "Out of memory"},
      {0x8000020C, "The format of file is invalid"},
      {0x8000021A, "The first plan is too smaller"},
      {0x800002B5, "The type of the goup is undefined"},
      {0x80000350, "The spacing in X  isn't valid"},
      {0x80000352, "The spacing in Y  isn't valid"},
      {0x80000361, "You can't access solutions when the object has be changed"},
      {0x80000368, "No calculated"},
      {0x8000037E, "A value of the limits is not valid"},
  };
  for (const auto& c : cases) EXPECT_EQ(hv::ErrorText(static_cast<Code>(c.code)), c.text) << c.code;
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
