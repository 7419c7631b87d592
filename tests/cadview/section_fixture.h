// What the road cross-section tests share: a stand-in road that fails, as the
// engine does, on every member its standard or arrangement lacks, and the
// block's elements as comparable records.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cad/control.h"
#include "varizove/cadview/cad_link_section.h"

namespace cadtest {

using varizove::section::SectionSource;

// The tests overwrite the fields directly, and the accessors judge type and arrangement at the
// moment of the call, so the fields may be set in any order before drawing. As it stands the road
// is CIE 140, single-sided left, 7 wide, with lateral height 10 and overhang 1.5.
struct Road final : SectionSource {
  hv::hvStandardType type = hv::hvCIE140Standard;
  hv::hvArrangement arrangement = hv::hvSingleSidedLeft;
  hv::hvDriving driving = hv::hvLeftDriving;
  float w = 7, emergency = 0, reserve = 0, spacing = 30;
  // By position: Lateral, Central.
  std::array<float, 2> height{10, 12}, overhang{1.5f, 1}, pole{0, 0.5f}, inclination{5, 5};

  hv::hvStandardType Type() const override { return type; }
  hv::hvArrangement Arrangement() const override { return arrangement; }
  hv::hvDriving Driving() const override { return driving; }
  float RoadWidth() const override { return w; }
  float Spacing() const override { return spacing; }
  // Fails by standard alone: a width set on a CIE 140 road is not reported, while a BS10 or
  // CEN2004 road with width 0 answers 0 rather than a failure.
  hv::Result<float> Emergency() const override {
    if (type != hv::hvBS10Standard && type != hv::hvCEN2004Standard)
      return hv::Code::NotApplicableOnStandard;
    return emergency;
  }
  // Answers only for the arrangements listed. A plain opposite or staggered road fails here even
  // when reserve has been set.
  hv::Result<float> CentralReserve() const override {
    switch (arrangement) {
      case hv::hvTwin:
      case hv::hvTwinAndOpposite:
      case hv::hvOppositeWithCentral:
      case hv::hvStaggeredLeftWithCentral:
      case hv::hvStaggeredRightWithCentral:
      case hv::hvFreeWithCentral:
        return reserve;
      default:
        return hv::Code::NotApplicableOnArrangement;
    }
  }
  hv::Result<float> Height(hv::hvGroupPosition p) const override { return Of(height, p); }
  hv::Result<float> Overhang(hv::hvGroupPosition p) const override { return Of(overhang, p); }
  hv::Result<float> Pole(hv::hvGroupPosition p) const override { return Of(pole, p); }
  hv::Result<float> Inclination(hv::hvGroupPosition p) const override { return Of(inclination, p); }

 private:
  // Shared by the four per-position values, so they exist or fail together. hvTwin has only the
  // central position, hvTwinAndOpposite has both, the free and undefined arrangements have none,
  // and the others have only the lateral one. The default road thus answers 10 for the lateral
  // height and fails for the central one.
  hv::Result<float> Of(const std::array<float, 2>& values, hv::hvGroupPosition p) const {
    const bool twin = arrangement == hv::hvTwin || arrangement == hv::hvTwinAndOpposite;
    const bool free = arrangement == hv::hvFreeWithoutCentral ||
                      arrangement == hv::hvFreeWithCentral || arrangement == hv::hvUndefined;
    const bool exists = p == hv::hvCentral ? twin : !free && arrangement != hv::hvTwin;
    if (!exists) return hv::Code::NotApplicableOnArrangement;
    // The position's enumerator value is the index, so the arrays must keep the order lateral,
    // central.
    return values[static_cast<std::size_t>(p)];
  }
};

// One entity of the block: a dimension (a, b, t) or a label (text at a).
struct Item {
  // Selects which fields count: a label leaves b and t at zero, and a dimension leaves text empty.
  bool label = false;
  hv::cad::Vec3 a, b, t;
  hv::cad::Vec3 normal{0, 0, 1};
  std::string text;
};

// The normal points up, so the dimension lies flat in the plan.
inline Item Dim(hv::cad::Vec3 a, hv::cad::Vec3 b, hv::cad::Vec3 t) { return {false, a, b, t, {0, 0, 1}, {}}; }
// A height dimension, standing across the road.
inline Item Up(hv::cad::Vec3 a, hv::cad::Vec3 b, hv::cad::Vec3 t) {
  return {false, a, b, t, {-1, 0, 0}, {}};
}
// Shares the normal (-1, 0, 0) of the height dimensions, so both stand in the same upright plane.
inline Item Label(std::string text, hv::cad::Vec3 at) {
  return {true, at, {}, {}, {-1, 0, 0}, std::move(text)};
}

// The block's entities, checking the appearance every one of them shares.
inline std::vector<Item> ItemsOf(const hv::cad::Block& block) {
  // The records keep the order of the block, which ExpectItems relies on when it compares by
  // index.
  std::vector<Item> items;
  for (std::size_t i = 0; i < block.Entities().Count(); ++i) {
    const hv::cad::EntityView eView = block.Entities().Item(i);
    const hv::cad::Entity& e = *eView;
    EXPECT_EQ(e.Color(), 5) << "entity " << i;
    if (const auto* d = e.As<hv::cad::DimensionData>()) {
      items.push_back({false, d->a, d->b, d->textPoint, d->normal, {}});
    } else if (const auto* t = e.As<hv::cad::TextData>()) {
      EXPECT_DOUBLE_EQ(t->height, 0.3);
      EXPECT_EQ(t->horizontal, hv::cad::HorizontalAlignment::Center);
      EXPECT_EQ(t->vertical, hv::cad::VerticalAlignment::Baseline);
      items.push_back({true, t->position, {}, {}, t->normal, t->text});
    } else {
      // The entity is reported but adds no record, so the list ends up shorter than the block.
      ADD_FAILURE() << "entity " << i << " is neither a dimension nor a text";
    }
  }
  return items;
}

// Compares each coordinate on its own within 1e-6; what names the point in the message.
inline void ExpectNear(hv::cad::Vec3 actual, hv::cad::Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

inline void ExpectItems(const std::vector<Item>& actual, const std::vector<Item>& expected) {
  // Must be fatal, since the loop indexes both lists by the size of the first. It leaves only this
  // function; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i + 1));
    EXPECT_EQ(actual[i].label, expected[i].label);
    EXPECT_EQ(actual[i].text, expected[i].text);
    ExpectNear(actual[i].a, expected[i].a, "A");
    ExpectNear(actual[i].normal, expected[i].normal, "normal");
    // Labels have no second point or text point to compare.
    if (!expected[i].label) {
      ExpectNear(actual[i].b, expected[i].b, "B");
      ExpectNear(actual[i].t, expected[i].t, "T");
    }
  }
}

// Draws the cross-section of `road` into a fresh drawing; the block's
// elements, empty when none was made. Failures propagate.
inline std::vector<Item> Section(const SectionSource& road) {
  hv::cad::Control control;
  control.Drawing().AddLayer("PRJ");
  varizove::section::DrawSection(control, road);
  const hv::cad::Block* block = control.Drawing().BlockNamed("STDCOTATION");
  // The records are copies, so they outlive the local control that owns the drawing.
  return block ? ItemsOf(*block) : std::vector<Item>{};
}

// The elements the arrangement adds after the road-width and emergency dimensions.
inline std::vector<Item> Added(const Road& road) {
  std::vector<Item> items = Section(road);
  // The emergency dimension is expected only on the standards that have such a lane and above a
  // width of 0.001. A BS10 road with emergency 2 loses its first two elements, the default road
  // only its first.
  const bool lane = (road.type == hv::hvBS10Standard || road.type == hv::hvCEN2004Standard) &&
                    road.emergency > 0.001f;
  const std::size_t frame = lane ? 2 : 1;
  EXPECT_GE(items.size(), frame);
  // The check above does not stop the function, so the count is capped to keep the erase within a
  // list that came out too short.
  items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(frame, items.size())));
  return items;
}

}  // namespace cadtest
