// What the summary tests share: the English user-interface texts, the
// engine's settings restored after each test, and small builders of projects
// whose grids and observers hold results set by hand.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <memory>
#include <source_location>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "varizove/results/summary.h"
#include "varizove/services/app_state.h"

namespace resultstest {

inline void Check(hv::Status s, std::source_location at = std::source_location::current()) {
  ASSERT_TRUE(s.ok()) << std::hex << static_cast<std::uint32_t>(s.code()) << " at line " << std::dec
                      << at.line();
}

template <class T>
std::shared_ptr<T> Item(hv::Result<std::shared_ptr<T>> result) {
  EXPECT_TRUE(result.ok());
  return result.value_or(nullptr);
}

class SummaryTest : public hvtest::SettingsFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }

  // Every quantity kept with `decimals` decimals.
  void Precisions(int decimals) {
    for (int code = hv::hvPrecisionIL; code <= hv::hvPrecisionPE; ++code)
      Check(settings().Precision(static_cast<hv::hvPrecisionCode>(code), decimals));
  }

  varizove::SummaryText Write(const hv::Project& project) const {
    return varizove::WriteSummary(project, source);
  }

  // A rectangular grid of nx x ny points 1 apart from (0, 0, 0) computing
  // `code`; with values, they are set for configuration 0 (extension `ext`).
  static std::shared_ptr<hv::Grid> RectangularGrid(hv::Project& project, std::int32_t code, int nx, int ny,
                                                   std::initializer_list<float> values = {},
                                                   std::int32_t ext = -1) {
    auto grid = Item(project.Grids()->Add());
    Check(grid->Type(hv::hvRectangularGrid));
    Check(grid->SpaceX(1));
    Check(grid->SpaceY(1));
    Check(grid->CountX(nx));
    Check(grid->CountY(ny));
    Check(grid->Calculation(code, true));
    SetValues(*grid, code, values, ext);
    return grid;
  }
  static void SetValues(hv::Grid& grid, std::int32_t code, std::initializer_list<float> values,
                        std::int32_t ext = -1, std::int32_t configuration = 0) {
    std::int32_t i = 0;
    for (float v : values) Check(grid.IncreaseResult_(v, code, configuration, i++, -1, ext));
  }

  varizove::SummarySource source{[](std::int32_t id) { return mdlGlobal::UIText(id); }, QStringLiteral("."),
                                 false};
};

}  // namespace resultstest
