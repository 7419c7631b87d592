// Helpers shared by the drawing tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "platform/cad/math3d.h"
#include "platform/cad/text_metrics.h"

namespace cad_test {

// Every character one text height wide, so that boxes are easy to work out.
class UnitMetrics final : public hv::cad::TextMetrics {
 public:
  double Width(std::string_view line) const override { return static_cast<double>(line.size()); }
};

MATCHER_P2(NearVec, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
         std::abs(arg.z - expected.z) <= tolerance;
}

inline void ExpectBox(const hv::cad::Box3& box, hv::cad::Vec3 min, hv::cad::Vec3 max) {
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_THAT(box.min, NearVec(min, 1e-9));
  EXPECT_THAT(box.max, NearVec(max, 1e-9));
}

}  // namespace cad_test
