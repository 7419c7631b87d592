// Maintenance factors: the catalogue's LMF and LDF, the typed ones, and the
// mode a preset record implies.
#include <gtest/gtest.h>

#include <optional>

#include "selection/fixture.h"
#include "selection/maintenance.h"
#include "selection_test_util.h"

namespace {

using hv::selection::ComputeFactors;
using hv::selection::hvMFMode;
using hv::selection::MaintenanceFrame;

TEST(Maintenance, FactorsFromTheCatalogue) {
  hvtest::TempFolder folder;
  auto manager = selection_test::OpenManager(selection_test::MakeCatalogue(folder));
  MaintenanceFrame frame;
  frame.pc = 2;
  frame.cc = 1;
  frame.hours = 8000;
  // LMF 0.8 of (IP 3, PC 2, CC 1); LDF 0.9 of SON-T 150 at 8000 hours.
  auto f = ComputeFactors(*manager, frame, 3, "SON-T", 150);
  EXPECT_EQ(f.LMF, 0.8f);
  EXPECT_EQ(f.LDF, 0.9f);
  const float lmf = 0.8f, ldf = 0.9f;
  EXPECT_EQ(f.MF, lmf * ldf);
  EXPECT_NEAR(f.MF, 0.72, 1e-6);

  frame.hours.reset();  // the lamp's own LDF
  EXPECT_EQ(ComputeFactors(*manager, frame, 3, "SON-T", 150).LDF, 0.92f);
  frame.hours = 12000;  // no row for these hours
  EXPECT_EQ(ComputeFactors(*manager, frame, 3, "SON-T", 150).LDF, 0.92f);
  // Neither a maintenance row nor a lamp: nothing is lost, and the missing
  // LMF row is told as such rather than passed off as a factor of 1.
  EXPECT_EQ(ComputeFactors(*manager, frame, 4, "XENON", 75), (hv::selection::MaintenanceFactors{1, 1, 1, true}));
  EXPECT_FALSE(ComputeFactors(*manager, frame, 3, "SON-T", 150).noLMFRow);
}

// Whether the missing LMF row is told depends on whether the LMF is the
// catalogue's: a typed LMF needs no row, a typed MF still shows the catalogue's LMF.
TEST(Maintenance, AMissingLMFRowIsToldWhereTheCatalogueFactorIsShown) {
  struct Case {
    hvMFMode mode;
    std::optional<float> catalogueLMF;
    bool told;
    float lmf;
  };
  for (const Case& c : {Case{hvMFMode::GlobalMF, std::nullopt, true, 1.0f},
                        Case{hvMFMode::GlobalMF, 0.8f, false, 0.8f},
                        Case{hvMFMode::UserMF, std::nullopt, true, 1.0f},
                        Case{hvMFMode::UserLMF, std::nullopt, false, 0.7f},
                        Case{hvMFMode::UserLMF, 0.8f, false, 0.7f}}) {
    MaintenanceFrame frame;
    frame.mode = c.mode;
    frame.userLMF = 0.7f;
    const auto f = ComputeFactors(frame, c.catalogueLMF, std::nullopt, 0.9f);
    EXPECT_EQ(f.noLMFRow, c.told) << static_cast<int>(c.mode);
    EXPECT_EQ(f.LMF, c.lmf) << static_cast<int>(c.mode);
  }
}

TEST(Maintenance, TypedFactors) {
  MaintenanceFrame frame;
  frame.mode = hvMFMode::UserLMF;
  frame.userLMF = 0.7f;
  const float typedLMF = 0.7f, ldf = 0.9f;
  auto f = ComputeFactors(frame, 0.8f, 0.9f, 0.92f);
  EXPECT_EQ(f.LMF, 0.7f);
  EXPECT_EQ(f.MF, typedLMF * ldf);

  frame.mode = hvMFMode::UserMF;
  frame.userMF = 0.65f;
  f = ComputeFactors(frame, 0.8f, 0.9f, 0.92f);
  EXPECT_EQ(f.MF, 0.65f);
  EXPECT_EQ(f.LMF, 0.8f);
  EXPECT_EQ(f.LDF, 0.9f);

  // A factor that lights nothing is no factor to type.
  EXPECT_FALSE(hv::selection::ValidTypedFactor(0.0f));
  EXPECT_FALSE(hv::selection::ValidTypedFactor(0.005f));
  EXPECT_TRUE(hv::selection::ValidTypedFactor(0.01f));
  EXPECT_TRUE(hv::selection::ValidTypedFactor(1.0f));
  EXPECT_FALSE(hv::selection::ValidTypedFactor(1.01f));
  EXPECT_FALSE(hv::selection::ValidTypedFactor(-0.1f));
}

TEST(Maintenance, APresetRecordChoosesTheMode) {
  struct Case {
    const char* name;
    float lmf, ldf, mf;
    hvMFMode mode;
  };
  const float global = 0.8f * 0.9f;
  const Case cases[] = {
      {"catalogue factors", 0.8f, 0.9f, global, hvMFMode::GlobalMF},
      {"typed LMF", 0.7f, 0.9f, 0.7f * 0.9f, hvMFMode::UserLMF},
      {"typed MF", 0.8f, 0.9f, 0.65f, hvMFMode::UserMF},
  };
  for (const Case& c : cases) {
    hv::selection::hvFixture r;
    r.IP = 3;
    r.PC = 2;
    r.CC = 3;
    r.LMF = c.lmf;
    r.LDF = c.ldf;
    r.MF = c.mf;
    const MaintenanceFrame frame = hv::selection::FrameFromPreset(r, 0.8f, MaintenanceFrame{});
    EXPECT_EQ(frame.mode, c.mode) << c.name;
    EXPECT_EQ(frame.pc, 2) << c.name;
    EXPECT_EQ(frame.cc, 3) << c.name;
    if (c.mode == hvMFMode::UserLMF) {
      EXPECT_EQ(frame.userLMF, c.lmf);
    }
    if (c.mode == hvMFMode::UserMF) {
      EXPECT_EQ(frame.userMF, c.mf);
    }
  }
}

}  // namespace
