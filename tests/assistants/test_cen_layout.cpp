// The layout data and geometry of the class assistant's panels: row labels
// span the rows that share a value, every label element stands once, and
// everything stays inside its panel.
#include "assistants/cen_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace hv::cen;

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

const Rect* Label(const SetGeometry& g, int element) {
  for (const LabelPlace& l : g.labels)
    if (l.element == element) return &l.rect;
  return nullptr;
}

TEST(CenLayout, RowParametersCoverEveryRowOfTheirGrid) {
  for (int s = 0; s < kSetCount; ++s) {
    const SetId id = static_cast<SetId>(s);
    const SetLabels& labels = SetLabelsOf(id);
    const std::pair<const GridLabels*, int> grids[] = {{&labels.traffic, Set(id).trafficRows},
                                                       {&labels.ambient, Set(id).ambientRows}};
    for (const auto& [grid, rows] : grids) {
      for (const ParamColumn& p : grid->params) {
        int covered = 0;
        for (const Caption& run : p.runs) covered += run.span;
        EXPECT_EQ(covered, rows) << Set(id).suffix;
      }
      for (const auto& tier : grid->tiers) {
        int columns = 0;
        for (const Caption& c : tier) columns += c.span;
        EXPECT_EQ(columns,
                  grid == &labels.traffic ? Set(id).trafficColumns : Set(id).ambientColumns)
            << Set(id).suffix;
      }
    }
    EXPECT_EQ(labels.pairCaptions.size(), Set(id).pair == PairOn::None ? 0u : 2u);
  }
}

TEST(CenLayout, EachLabelElementStandsOnceInsideItsPanel) {
  for (int s = 0; s < kSetCount; ++s) {
    const SetId id = static_cast<SetId>(s);
    const SetGeometry g = LayoutSet(id);
    std::set<int> seen;
    for (const LabelPlace& l : g.labels) {
      EXPECT_TRUE(seen.insert(l.element).second) << Set(id).suffix << " " << l.element;
      EXPECT_TRUE(Inside(l.rect, kSetPanel)) << Set(id).suffix << " " << l.element;
      // Left of the Back, OK and Cancel buttons.
      EXPECT_LT(l.rect.Right(), kNextButton.x) << Set(id).suffix << " " << l.element;
    }
    EXPECT_EQ(static_cast<int>(g.traffic.options.size()), Set(id).TrafficSize());
    EXPECT_EQ(static_cast<int>(g.ambient.options.size()), Set(id).AmbientSize());
    for (const Rect& r : g.ambient.options) EXPECT_TRUE(Inside(r, kSetPanel)) << Set(id).suffix;
    // The ambient grid starts below the traffic grid.
    EXPECT_GT(g.ambient.options.front().y, g.traffic.options.back().Bottom());
    const GridGeometry& holder = Set(id).pair == PairOn::Ambient ? g.ambient : g.traffic;
    EXPECT_EQ(holder.pairButtons.size(), Set(id).pair == PairOn::None ? 0u : 2u);
  }
}

TEST(CenLayout, ALabelSpansTheRowsThatShareItsValue) {
  const SetGeometry a1 = LayoutSet(SetId::A1);
  // Separation "Yes" (element 14) spans traffic rows 0 to 3, three options a row.
  const Rect* yes = Label(a1, 14);
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(yes->y, a1.traffic.options[0].y);
  EXPECT_EQ(yes->Bottom(), a1.traffic.options[3 * 3 + 2].Bottom());
  // "No" (19) the rows 4 to 7.
  const Rect* no = Label(a1, 19);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->y, a1.traffic.options[4 * 3].y);
  EXPECT_EQ(no->Bottom(), a1.traffic.options.back().Bottom());
  // The ambient column heading (27) stands over the three columns.
  const Rect* ambient = Label(a1, 27);
  ASSERT_NE(ambient, nullptr);
  EXPECT_EQ(ambient->x, a1.ambient.options[0].x);
  EXPECT_EQ(ambient->Right(), a1.ambient.options[2].Right());
  // The Dry/Wet pair stands in the cell that spans the whole traffic grid.
  ASSERT_EQ(a1.traffic.pairButtons.size(), 2u);
  EXPECT_GT(a1.traffic.pairButtons[0].y, a1.traffic.options[0].y);
  EXPECT_LT(a1.traffic.pairButtons[1].Bottom(), a1.traffic.options.back().Bottom());
  // B1: "Low" (27) spans the two cyclist columns 0 and 1 of the ambient grid.
  const SetGeometry b1 = LayoutSet(SetId::B1);
  const Rect* low = Label(b1, 27);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->x, b1.ambient.options[0].x);
  EXPECT_EQ(low->Right(), b1.ambient.options[1].Right());
}

TEST(CenLayout, SituationTableHoldsEveryLabelAndButton) {
  const SituationGeometry g = LayoutSituation();
  std::set<int> elements;
  for (const LabelPlace& l : g.labels) {
    EXPECT_TRUE(elements.insert(l.element).second) << l.element;
    EXPECT_TRUE(Inside(l.rect, {0, 0, kNextButton.x, kClientHeight})) << l.element;
  }
  EXPECT_EQ(elements.size(), 53u);
  EXPECT_EQ(*elements.rbegin(), 52);
  ASSERT_EQ(g.buttons.size(), 12u);
  for (const Rect& b : g.buttons)
    EXPECT_TRUE(Inside(b, {0, 0, g.buttonsPanel.w, g.buttonsPanel.h}));
}

TEST(CenLayout, ClassPanelsReachEveryScrollOffsetBelowTheSetPanel) {
  for (int f = 0; f < kFamilyCount; ++f) {
    const Family family = static_cast<Family>(f);
    const ClassGeometry g = LayoutClassPanel(family);
    EXPECT_GE(g.panel.y, kSetPanel.Bottom());
    EXPECT_LE(g.panel.Bottom(), kClientHeight);
    EXPECT_TRUE(Inside(g.scroller, {0, 0, g.panel.w, g.panel.h})) << f;
    EXPECT_EQ(g.scroller.h, family == Family::MEW ? 690 : 1140);
    const int rows = Table(family).classes;
    EXPECT_EQ(g.RowShape(rows).y, (rows - 1) * 225);
    EXPECT_EQ(g.RowShape(1).w, 9600);
    EXPECT_EQ(g.RowShape(1).h, 240);
    for (int n = 1; n <= rows; ++n)
      EXPECT_LE(ScrollOffset({family, n}) + g.scroller.h, g.contentHeight) << f << " " << n;
  }
  // S scrolls by 675 for S6 and S7 although its rows end at 1590.
  EXPECT_EQ(LayoutClassPanel(Family::S).contentHeight, 675 + 1140);
}

}  // namespace
