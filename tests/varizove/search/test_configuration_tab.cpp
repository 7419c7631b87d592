// The configuration tab of the batch assistant: the layout of the fields over
// the road picture as a pure record (anchors, pictures, visible groups, tab
// order, drawing flags), and offscreen over a recording main window the
// arrangement, driving and way buttons, the lane lines, the road width and the
// calculation options, with pictures of the tab.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/number_field.h"
#include "search_fixture.h"
#include "support/scripted_presenter.h"
#include "selection/matrix_browser.h"
#include "support/scripted_modal_run.h"
#include "varizove/dialogs/frm_clc_options.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/search/road_layout.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/form_procedures.h"
#include "tests/support/picture_check.h"
#include "varizove/services/road_pictures.h"

namespace {

using searchtest::AssistantTest;
using searchtest::AssistantWindow;
using searchtest::SmallBatch;
using varizove::CalcSwitch;
using varizove::FieldLayout;
using varizove::frmSolutionsAssistant;
using varizove::PlacementInput;
using varizove::RangeLefts;
using Q = varizove::Quantity;

// The left set's height fields start 10 pixels inside the picture, in the
// room it keeps before the scene: at this scene x.
constexpr int kLeftHeightX = 10 - hv::roadpictures::kRoadPictureRoom;
const RangeLefts kLeftHeights{kLeftHeightX, kLeftHeightX, kLeftHeightX + 49, kLeftHeightX + 98};

FieldLayout Placed(hv::hvStandardType type, int index, bool left, bool luminance = true, bool hs = false) {
  FieldLayout l;
  varizove::ShowFieldGroups(l, type, luminance);
  varizove::PlaceFields(l, PlacementInput{type, index, left, luminance, hs});
  return l;
}

// --- The layout record ----------------------------------------------------------------

TEST(RoadLayout, RangeGroupsRunAwayFromTheEdgeOfTheirAnchor) {
  struct Case {
    int x, d;
    RangeLefts lefts;
  };
  const Case cases[] = {
      // right-hand anchors: the group ends at its anchor
      {253, 55, {143, 143, 198, 253}}, {258, 47, {164, 164, 211, 258}}, {430, 49, {332, 332, 381, 430}},
      // left-hand anchors: the group starts at it
      {182, 55, {182, 182, 237, 292}}, {182, 47, {182, 182, 229, 276}}, {10, 49, {10, 10, 59, 108}},
      // half the picture's width (241) already counts as the right half
      {240, 10, {240, 240, 250, 260}}, {241, 10, {221, 221, 231, 241}}};
  for (const Case& c : cases) EXPECT_EQ(varizove::RangeGroupAt(c.x, c.d), c.lefts) << c.x;
  EXPECT_EQ(varizove::SpacingGroupAt(67), (RangeLefts{18, 18, 67, 116}));

  // The side sets as placed: set R for BS2's single-sided right, set L for its opposite.
  const FieldLayout r = Placed(hv::hvBS2Standard, 0, true);
  EXPECT_EQ(r.inclination, (RangeLefts{143, 143, 198, 253}));
  EXPECT_EQ(r.overhang, (RangeLefts{164, 164, 211, 258}));
  EXPECT_EQ(r.height, (RangeLefts{356, 356, 405, 454}));
  EXPECT_EQ(r.fixtureLeft, 304);
  const FieldLayout l = Placed(hv::hvBS2Standard, 4, true);
  EXPECT_EQ(l.inclination, (RangeLefts{182, 182, 237, 292}));
  EXPECT_EQ(l.overhang, (RangeLefts{182, 182, 229, 276}));
  EXPECT_EQ(l.height, kLeftHeights);  // from the room before the scene
  EXPECT_EQ(l.spacingLefts, (RangeLefts{321, 321, 370, 419}));
  EXPECT_EQ(l.fixtureLeft, 143);
}

TEST(RoadLayout, PicturesAndRoadRowsByStandardArrangementAndSide) {
  struct Case {
    const char* name;
    hv::hvStandardType type;
    int index;
    bool left, luminance, hs;
    int picture, laneRow, hsField;  // hsField 0: hard shoulder hidden
    int centralField;               // 0: central reserve hidden
    int dittoLeft;                  // 0: ditto hidden
  };
  const Case cases[] = {
      {"CEN 2004 single left, shoulder, right driving", hv::hvCEN2004Standard, 0, false, true, true, 129, 145, 342, 0, 0},
      {"CEN 2004 single left, no shoulder", hv::hvCEN2004Standard, 0, false, true, false, 117, 155, 0, 0, 0},
      {"CEN 2004 single left, shoulder, left driving", hv::hvCEN2004Standard, 0, true, true, true, 128, 200, 120, 0, 0},
      {"CEN 2004 twin, shoulder, right driving", hv::hvCEN2004Standard, 5, false, true, true, 142, 132, 320, 34, 0},
      {"CEN 2004 twin + opposite, no shoulder", hv::hvCEN2004Standard, 7, true, true, false, 107, 160, 0, 407, 454},
      {"CEN 2004 without luminance, box ticked", hv::hvCEN2004Standard, 0, true, false, true, 127, 163, 0, 0, 0},
      {"CEN 2004 without luminance, twin right", hv::hvCEN2004Standard, 5, false, false, false, 141, 163, 0, 34, 0},
      {"CIE 30.2 twin, left driving", hv::hvCIE30_2Standard, 5, true, true, false, 110, 163, 0, 407, 0},
      {"CIE 30.2 twin, right driving", hv::hvCIE30_2Standard, 5, false, true, false, 111, 163, 0, 34, 0},
      {"CIE 30.2 twin + opposite, left", hv::hvCIE30_2Standard, 7, true, true, false, 107, 163, 0, 407, 454},
      {"CIE 30.2 twin + opposite, right", hv::hvCIE30_2Standard, 7, false, true, false, 106, 163, 0, 34, kLeftHeightX},
      {"CEN opposite with reserve, right", hv::hvCENStandard, 6, false, true, false, 116, 163, 0, 34, 0},
      {"BS10 opposite with reserve", hv::hvBS10Standard, 0, true, true, false, 118, 190, 120, 407, 0},
      {"BS10 twin", hv::hvBS10Standard, 1, false, true, false, 112, 190, 120, 407, 0},
      {"BS3 opposite", hv::hvBS3Standard, 2, true, true, false, 123, 163, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldLayout l = Placed(c.type, c.index, c.left, c.luminance, c.hs);
    EXPECT_EQ(l.picture, c.picture);
    EXPECT_EQ(l.laneRow, c.laneRow);
    EXPECT_EQ(l.hardShoulder, c.hsField != 0);
    if (c.hsField != 0) {
      EXPECT_EQ(l.hardShoulderField, c.hsField);
    }
    EXPECT_EQ(l.central, c.centralField != 0);
    if (c.centralField != 0) {
      EXPECT_EQ(l.centralField, c.centralField);
    }
    EXPECT_EQ(l.ditto, c.dittoLeft != 0);
    if (c.dittoLeft != 0) {
      EXPECT_EQ(l.dittoLeft, c.dittoLeft);
    }
  }
  // BS10's hard-shoulder label stands two pixels left of its field.
  EXPECT_EQ(Placed(hv::hvBS10Standard, 0, true).hardShoulderLabel, 118);
  // CEN 2004 without luminance: the lane field alone, labelled "Road width", at 221.
  const FieldLayout width = Placed(hv::hvCEN2004Standard, 0, true, false, true);
  EXPECT_EQ(width.laneLabelText, 1515);
  EXPECT_EQ(width.laneRow + 58, 221);
  EXPECT_FALSE(width.laneCount);
  EXPECT_EQ(Placed(hv::hvCEN2004Standard, 0, true, true, false).laneLabelText, 1514);
  // Twin + opposite: the heights on one side, the spacing from the other.
  // On the left the spacing group starts 2 pixels right of the pole, which
  // stands 56 + 24 pixels outside the kerb at 114: at 36, then every 49.
  const FieldLayout both = Placed(hv::hvCIE30_2Standard, 7, true);
  EXPECT_EQ(both.fixtureLeft, 143);
  EXPECT_EQ(both.height, kLeftHeights);
  EXPECT_EQ(both.spacingLefts, (RangeLefts{36, 36, 85, 134}));
  EXPECT_EQ(both.TabIndex(QStringLiteral("txtMinSpacing")), 23);
  // On the right it keeps the other side's place, past the pole at 368 + 80.
  EXPECT_EQ(Placed(hv::hvCIE30_2Standard, 7, false).spacingLefts, (RangeLefts{321, 321, 370, 419}));
}

TEST(RoadLayout, AnIndexTheStandardDoesNotOfferAppliesOnlyThePrologue) {
  FieldLayout l = Placed(hv::hvBS2Standard, 0, true);
  l.ditto = true;
  l.hardShoulderBox = true;
  const FieldLayout before = l;
  varizove::PlaceFields(l, PlacementInput{hv::hvBS2Standard, 6, true, true, false});
  EXPECT_FALSE(l.ditto);
  EXPECT_FALSE(l.hardShoulderBox);
  EXPECT_TRUE(l.ranges && l.spacing && l.fixture);
  EXPECT_EQ(l.picture, before.picture);
  EXPECT_EQ(l.height, before.height);
  EXPECT_EQ(l.spacingLefts, before.spacingLefts);
  EXPECT_EQ(l.tabOrder, before.tabOrder);

  // Before any choice (-1) CEN 2004 shows its box and nothing else moves.
  FieldLayout fresh;
  varizove::PlaceFields(fresh, PlacementInput{hv::hvCEN2004Standard, -1, false, true, true});
  EXPECT_TRUE(fresh.hardShoulderBox);
  EXPECT_EQ(fresh.picture, 0);
  EXPECT_FALSE(fresh.ranges);
  // An undefined standard changes nothing at all.
  FieldLayout none;
  varizove::PlaceFields(none, PlacementInput{hv::hvUndefinedStandard, 0, true, true, true});
  EXPECT_FALSE(none.hardShoulderBox);
}

TEST(RoadLayout, DrawingFlagsTheTableLeavesAloneKeepTheirValue) {
  FieldLayout l;
  varizove::PlaceFields(l, PlacementInput{hv::hvBS2Standard, 5, true, true, false});  // twin
  EXPECT_TRUE(l.DualCarriageway && l.LeftHandLayout);
  EXPECT_FALSE(l.HardShoulderShown);
  varizove::PlaceFields(l, PlacementInput{hv::hvBS2Standard, 0, true, true, false});
  EXPECT_FALSE(l.DualCarriageway);
  EXPECT_TRUE(l.LeftHandLayout);  // single-sided right leaves it
  varizove::PlaceFields(l, PlacementInput{hv::hvCIE30_2Standard, 5, false, true, false});
  EXPECT_FALSE(l.LeftHandLayout);
  varizove::PlaceFields(l, PlacementInput{hv::hvCIE30_2Standard, 2, true, true, false});
  EXPECT_FALSE(l.LeftHandLayout);  // indexes 0 to 4 leave it, whatever the driving side
  // CEN 2004 with a hard shoulder sets it for every index; BS10 always has a shoulder.
  varizove::PlaceFields(l, PlacementInput{hv::hvCEN2004Standard, 2, true, true, true});
  EXPECT_TRUE(l.LeftHandLayout && l.HardShoulderShown);
  varizove::PlaceFields(l, PlacementInput{hv::hvBS10Standard, -1, false, true, false});
  EXPECT_TRUE(l.HardShoulderShown);
}

TEST(RoadLayout, SpacingTabIndexesStayConsecutiveBothWays) {
  const auto order = [](const FieldLayout& l) {
    QStringList names;
    for (const char* n : {"txtMinOverhang", "txtMaxOverhang", "txtStepOverhang", "txtMinSpacing", "txtMaxSpacing",
                          "txtStepSpacing"})
      names << QString::number(l.TabIndex(QString::fromLatin1(n)));
    return names.join(QLatin1Char(' '));
  };
  FieldLayout l;
  EXPECT_EQ(order(l), "23 24 25 26 27 28");
  l.SetSpacingTabIndex(23);  // before the overhang fields
  EXPECT_EQ(order(l), "26 27 28 23 24 25");
  l.SetSpacingTabIndex(25);  // moving down from there
  EXPECT_EQ(order(l), "23 24 28 25 26 27");
  FieldLayout designed;
  designed.SetSpacingTabIndex(25);  // between overhang Max and Step
  EXPECT_EQ(order(designed), "23 24 28 25 26 27");
  FieldLayout kept;
  kept.SetSpacingTabIndex(26);
  EXPECT_EQ(kept.tabOrder, FieldLayout().tabOrder);
  // The hard shoulder and central reserve of CEN 2004's divided roads swap places with the driving side.
  const FieldLayout left = Placed(hv::hvCEN2004Standard, 6, true, true, true);
  EXPECT_EQ(left.TabIndex(QStringLiteral("txtEmergency")), 31);
  EXPECT_EQ(left.TabIndex(QStringLiteral("txtCentral")), 34);
  const FieldLayout right = Placed(hv::hvCEN2004Standard, 6, false, true, true);
  // 34 for the shoulder, then 31 for the central field, which pushes the
  // shoulder one place on: central, count, lane, road, shoulder.
  EXPECT_EQ(right.TabIndex(QStringLiteral("txtCentral")), 31);
  EXPECT_EQ(right.TabIndex(QStringLiteral("txtEmergency")), 35);
  EXPECT_EQ(Placed(hv::hvCEN2004Standard, 0, false, true, true).TabIndex(QStringLiteral("txtEmergency")), 34);
  EXPECT_EQ(Placed(hv::hvCEN2004Standard, 0, true, true, true).TabIndex(QStringLiteral("txtMinSpacing")), 26);
}

TEST(RoadLayout, VisibleGroupsOnceAnArrangementIsChosen) {
  struct Case {
    const char* name;
    hv::hvStandardType type;
    int index;
    bool luminance, hs;
    bool laneCount, surface, shoulder, central, ditto, box;
  };
  const Case cases[] = {
      {"BS2", hv::hvBS2Standard, 0, true, false, true, true, false, false, false, false},
      {"BS2 twin", hv::hvBS2Standard, 5, true, false, true, true, false, true, false, false},
      {"BS3", hv::hvBS3Standard, 1, true, false, false, false, false, false, false, false},
      {"BS10 opposite", hv::hvBS10Standard, 0, true, false, true, true, true, true, false, false},
      {"BS10 twin", hv::hvBS10Standard, 1, true, false, true, true, true, true, false, false},
      {"CIE 30.2 staggered", hv::hvCIE30_2Standard, 4, false, false, true, true, false, false, false, false},
      {"CIE 30.2 twin + opposite", hv::hvCIE30_2Standard, 7, true, false, true, true, false, true, true, false},
      {"CEN twin", hv::hvCENStandard, 5, true, false, true, true, false, true, false, false},
      {"CEN without luminance", hv::hvCENStandard, 0, false, false, true, false, false, false, false, false},
      {"CIE 140 without luminance", hv::hvCIE140Standard, 6, false, false, true, false, false, true, false, false},
      {"CEN 2004 shoulder", hv::hvCEN2004Standard, 2, true, true, true, true, true, false, false, true},
      {"CEN 2004 no shoulder", hv::hvCEN2004Standard, 2, true, false, true, true, false, false, false, true},
      {"CEN 2004 without luminance", hv::hvCEN2004Standard, 6, false, true, false, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldLayout l = Placed(c.type, c.index, true, c.luminance, c.hs);
    EXPECT_TRUE(l.fixture && l.ranges && l.spacing && l.lane);
    EXPECT_EQ(l.laneCount, c.laneCount);
    EXPECT_EQ(l.roadSurface, c.surface);
    EXPECT_EQ(l.hardShoulder, c.shoulder);
    EXPECT_EQ(l.central, c.central);
    EXPECT_EQ(l.ditto, c.ditto);
    EXPECT_EQ(l.hardShoulderBox, c.box);
  }
}

TEST(RoadLayout, RoadWidthAndLaneCountFromTheFieldsValues) {
  EXPECT_DOUBLE_EQ(*varizove::RoadWidthOf(3, 3.5), 10.5);
  EXPECT_DOUBLE_EQ(*varizove::RoadWidthOf(2, 3), 6.0);
  EXPECT_FALSE(varizove::RoadWidthOf(std::nullopt, 3));
  EXPECT_FALSE(varizove::RoadWidthOf(2, std::nullopt));
  EXPECT_EQ(varizove::LaneCountForLines(3), 3);
  EXPECT_EQ(varizove::LaneCountForLines(99999999), 8);  // the engine's lane range
  EXPECT_EQ(varizove::LaneCountForLines(-2), 0);
  EXPECT_FALSE(varizove::LaneCountForLines(std::nullopt));
}

// --- Captions clear of the drawing ---------------------------------------------------------

// A picture 300 x 100 whose drawing is the columns [from, to) of the rows
// [top, bottom): as DrawnPixels gives it, non-zero where drawn.
hv::roadpictures::PictureObstacles Drawn(int from, int to, int top = 0, int bottom = 100) {
  hv::roadpictures::PictureObstacles o;
  o.area = QRect(0, 0, 300, 100);
  o.drawing = QImage(300, 100, QImage::Format_Grayscale8);
  o.drawing.fill(0);
  for (int y = top; y < bottom; ++y)
    for (int x = from; x < to; ++x) o.drawing.scanLine(y)[x] = 255;
  return o;
}

// A caption 40 x 12 naming the field (100, 50) 60 x 20: what fails it
// where it stands, on a picture drawn in the columns a case gives.
TEST(RoadCaptionsClear, ACaptionFailsOffThePictureOverTheDrawingOrAwayFromItsField) {
  const QRect field(100, 50, 60, 20);
  const QSize size(40, 12);
  // Ink in the box's first and last columns only, its middle blank.
  std::vector<QPoint> edges;
  for (int y = 0; y < 12; ++y) edges.insert(edges.end(), {QPoint(0, y), QPoint(39, y)});
  const struct {
    const char* name;
    QPoint at;
    int drawnFrom, drawnTo;
    std::vector<QPoint> ink;  // empty: the box is measured
    std::vector<QRect> others;
    std::vector<QLineF> lines;
    std::vector<QRect> taken;
    bool fails;
  } cases[] = {
      {"above the field, on the ground", {110, 38}, 0, 60, {}, {}, {}, {}, false},
      {"off the picture's top", {110, -1}, 0, 60, {}, {}, {}, {}, true},
      {"its box over the drawing", {110, 38}, 130, 132, {}, {}, {}, {}, true},
      {"a drawn column between its letters", {110, 38}, 130, 132, edges, {}, {}, {}, false},
      {"its last letter on a drawn column", {110, 38}, 149, 150, edges, {}, {}, {}, true},
      {"left of the field, 2 pixels off", {58, 54}, 290, 300, {}, {}, {}, {}, false},
      {"left of the field, 3 pixels off", {57, 54}, 290, 300, {}, {}, {}, {}, true},
      {"a line through the box", {110, 38}, 0, 60, {}, {}, {QLineF(130, 0, 130, 100)}, {}, true},
      {"a line past its outer pixel", {110, 38}, 0, 60, {}, {}, {QLineF(110, 0, 110, 100)}, {}, false},
      {"over another field", {110, 38}, 0, 60, {}, {{120, 30, 20, 10}}, {}, {}, true},
      {"another field far off", {110, 38}, 0, 60, {}, {{200, 38, 20, 10}}, {}, {}, false},
      {"another field within the text's inset", {110, 38}, 0, 60, {}, {{151, 38, 20, 10}}, {}, {}, true},
      {"beside a caption placed before", {110, 38}, 0, 60, {}, {}, {}, {{154, 38, 30, 12}}, true},
      {"clear of a caption placed before", {110, 38}, 0, 60, {}, {}, {}, {{157, 38, 30, 12}}, false},
  };
  for (const auto& c : cases) {
    hv::roadpictures::PictureObstacles o = Drawn(c.drawnFrom, c.drawnTo);
    o.fields = c.others;
    o.fields.push_back(field);
    o.lines = c.lines;
    EXPECT_EQ(varizove::CaptionFails(QRect(c.at, size), c.ink, field, o, c.taken), c.fails) << c.name;
  }
}

// The same field and caption, movable, on a picture drawn in its columns
// 0 to 167: beside the field as laid out every place covers the drawing;
// its right side clears it from column 168 on, so the field moves right by
// the first step that puts it there, 8 pixels (a move up or down, weighing
// twice as much, clears nothing), unless another field stands in the way.
TEST(RoadCaptionsClear, AGroupMovesToTheNearestPlaceThatClearsItsCaption) {
  const QRect field(100, 50, 60, 20);
  const struct {
    const char* name;
    int drawnTo;
    std::vector<QRect> others;
    bool movable;
    QPoint first;  // the move it made before on the picture
    QPoint move;
  } cases[] = {
      {"nothing drawn near: it stays", 40, {}, true, {}, {0, 0}},
      {"the drawing over the whole picture: no move clears it", 300, {}, true, {}, {0, 0}},
      {"the drawing up to column 239: beyond every move", 240, {}, true, {}, {0, 0}},
      {"the drawing up to column 167", 168, {}, true, {}, {8, 0}},
      {"a field filling the picture's right in the way", 168, {{170, 0, 130, 100}}, true, {}, {0, 0}},
      {"a group that may not move", 168, {}, false, {}, {0, 0}},
      {"the move it made before, tried first", 168, {}, true, {12, 0}, {12, 0}},
      // Beside the field moved 8 the caption's nearest place stands a pixel
      // under a field ending at row 47: as near to it, give or take the
      // text's inset, as to its own. It stands a row lower, 2 pixels off.
      {"another field a pixel above its nearest place", 168, {{170, 0, 130, 48}}, true, {}, {8, 0}},
  };
  for (const auto& c : cases) {
    hv::roadpictures::PictureObstacles o = Drawn(0, c.drawnTo);
    o.fields = c.others;
    o.fields.push_back(field);
    // Inked all over its box.
    std::vector<QPoint> ink;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 40; ++x) ink.emplace_back(x, y);
    hv::roadpictures::CaptionToPlace caption{{QSize(40, 12)}, QPoint(110, 38), field, {ink}};
    const auto cleared = varizove::PlaceCaptionsMovingGroups(
        {caption}, o, {c.movable ? std::optional<std::size_t>(o.fields.size() - 1) : std::nullopt}, {c.first});
    EXPECT_EQ(cleared.moves.front(), c.move) << c.name;
    const QRect box(cleared.places.front().at, QSize(40, 12));
    if (c.move.isNull()) continue;
    EXPECT_GE(box.left(), c.drawnTo) << c.name;
    EXPECT_EQ(box.left(), field.right() + 1 + c.move.x()) << c.name << ": beside the moved field";
    // Clear by the rule a caption is judged by, where its group now stands.
    hv::roadpictures::PictureObstacles moved = o;
    moved.fields.back().translate(c.move);
    EXPECT_FALSE(varizove::CaptionFails(box, ink, moved.fields.back(), moved, {})) << c.name;
  }
}

// "Ditto", 30 x 12 and naming no field, designed at (100, 40) on a drawn
// band: the nearest clear place within 40 pixels across and 60 along,
// a step across weighing two along.
TEST(RoadCaptionsClear, ACaptionWithoutAFieldTakesTheNearestClearPlace) {
  const struct {
    const char* name;
    int from, to, top, bottom;
    std::optional<QPoint> at;
  } cases[] = {
      {"the band clear of it", 200, 220, 0, 100, QPoint(100, 40)},
      {"a band down the whole picture: left of it", 95, 141, 0, 100, QPoint(65, 40)},
      {"a band of rows 20 to 70: under it", 95, 141, 20, 71, QPoint(100, 71)},
      {"a band too wide to leave within reach", 60, 181, 0, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto o = Drawn(c.from, c.to, c.top, c.bottom);
    EXPECT_EQ(varizove::ClearPlaceNear({100, 40}, {30, 12}, {}, {40, 60}, o, {}), c.at) << c.name;
  }
}

// --- The window ---------------------------------------------------------------------------

using hvtest::SavePicture;

bool SameFace(const hv::statebutton::StateButton& button, const searchtest::RecordingHost& host, const char* key) {
  const auto picture = host.buttonImages.Picture(QString::fromLatin1(key));
  return picture && button.Picture().toImage() == picture->toImage();
}

// A user's click: press and release over the middle of the widget.
void Click(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

int ShownButtons(const AssistantWindow& f) {
  int n = 0;
  for (auto* b : f.optArrangement) n += b->isHidden() ? 0 : 1;
  return n;
}

using ConfigurationTab = AssistantTest;

TEST_F(ConfigurationTab, ButtonsCaptionAndHelpOfBS2AndOfAnUndefinedStandard) {
  AssistantWindow& f = Load(SmallBatch(hv::hvBS2Standard));
  EXPECT_EQ(ShownButtons(f), 6);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Assistant (British Standard 2)"));
  EXPECT_EQ(f->HelpContextId(), 39000);
  EXPECT_TRUE(f.pnlDriving->isHidden() && f.pnlWay->isHidden());
  EXPECT_EQ(f.pnlArrangement->y(), f.pnlDriving->y());
  EXPECT_EQ(f.optArrangement[0]->toolTip(), QStringLiteral("Right"));
  EXPECT_TRUE(SameFace(*f.optArrangement[5], host, "ARTwin"));
  // BS2's single-sided right: picture 109 with the side set R.
  EXPECT_EQ(f->Model().Layout.picture, 109);
  // The picture's size, and room under it for the road row's captions.
  EXPECT_EQ(f.picStandard->DrawingSize(), QSize(482, 285));
  EXPECT_EQ(f.picStandard->height(), 285 + mdlGlobal::kCaptionBand);
  // The height fields show their longest value, 1000.000, whole: wider than
  // designed, they keep the designed 7 pixels between them and end inside
  // the picture.
  {
    // With the cursor after its last digit, the field still shows its first.
    hv::widgets::NumberField& max = *f.txtMaxHeight;
    const QString longest = QStringLiteral("1000") + max.locale().decimalPoint() + QStringLiteral("000");
    ASSERT_TRUE(max.SetText(longest).ok());
    max.end(false);
    max.grab();  // the line edit scrolls as it paints
    EXPECT_EQ(max.cursorPositionAt(QPoint(4, max.height() / 2)), 0) << "the field scrolled: 1000.000 is cut";
    ASSERT_TRUE(max.SetText(QString()).ok());
  }
  EXPECT_EQ(f.txtMaxHeight->x(), f.txtMinHeight->geometry().right() + 1 + 7);
  const QWidget* step = f->findChild<QWidget*>(QStringLiteral("txtStepHeight"));
  ASSERT_TRUE(step);
  EXPECT_EQ(step->x(), f.txtMaxHeight->geometry().right() + 1 + 7);
  EXPECT_LE(step->geometry().right(), f.picStandard->width() - 1);
  EXPECT_FALSE(f.txtMaxHeight->isHidden());
  EXPECT_TRUE(f.cmdCalculation->isHidden());
  delete form.data();

  auto undefined = hv::StandardBatch::Create();
  AssistantWindow& u = Load(undefined);
  EXPECT_TRUE(u.pnlDriving->isHidden() && u.pnlWay->isHidden());
  EXPECT_EQ(u.pnlArrangement->y(), u.pnlDriving->y());
  EXPECT_EQ(ShownButtons(u), 10);
  EXPECT_EQ(u->HelpContextId(), 0);
  EXPECT_EQ(u->windowTitle(), QStringLiteral("Batch"));
  EXPECT_EQ(u.optArrangement[0]->toolTip(), QStringLiteral("Arrangement"));
}

TEST_F(ConfigurationTab, BS3RoadWidthLabelHelpAndAnArrangementItDoesNotOffer) {
  auto batch = SmallBatch(hv::hvBS3Standard);
  ASSERT_TRUE(batch->Arrangement(hv::hvStaggeredLeftWithoutCentral).ok());  // held by the engine, no button of BS3
  AssistantWindow& f = Load(batch);
  EXPECT_EQ(f.lblLane->text(), QStringLiteral("Road width"));
  EXPECT_EQ(mdlGlobal::HelpContextAt(f.txtLane), 39015);
  EXPECT_EQ(ShownButtons(f), 3);
  for (auto* b : f.optArrangement) EXPECT_FALSE(b->Value());
  EXPECT_EQ(f->Model().ArrangementIndex, -1);
  EXPECT_TRUE(f.txtMinHeight->isHidden());  // the fields wait for the user's choice
  f.optArrangement[1]->Value(true);
  EXPECT_FALSE(f.txtMinHeight->isHidden());
  EXPECT_TRUE(f.txtCount->isHidden());
  EXPECT_TRUE(f.cboRTable->isHidden());
  EXPECT_EQ(f.lblLane->text(), QStringLiteral("Road width"));
}

TEST_F(ConfigurationTab, TheRTableTheListStartsOnGivesItsQo) {
  // The catalogue's first r-table is R2 with Qo 0.07; the batch is not read yet.
  AssistantWindow& f = Load(SmallBatch(hv::hvCEN2004Standard), false);
  EXPECT_EQ(f.cboRTable->currentText(), QStringLiteral("R2"));
  EXPECT_EQ(f.txtQo->Value(), std::optional<double>(0.07));
}

// A refused write names the field by its caption, brings its tab forward and
// gives it the focus.
TEST_F(ConfigurationTab, ARefusedFieldIsNamedAndTakesTheFocus) {
  struct Case {
    const char* name;
    std::function<void(AssistantWindow&)> spoil;
    std::function<QWidget*(AssistantWindow&)> field;
    QString message;
  };
  const Case cases[] = {
      {"empty Qo", [](AssistantWindow& f) { (void)f.txtQo->SetText(QString()); },
       [](AssistantWindow& f) -> QWidget* { return f.txtQo; }, QStringLiteral("Qo : Type mismatch")},
      {"negative flux",
       [](AssistantWindow& f) {
         auto record = f.hvMatrix->Fixtures().Item(1);
         ASSERT_TRUE(record);
         record->Flux = -1;
         record->Description = "Lantern";
       },
       [](AssistantWindow& f) -> QWidget* { return f.hvMatrix; },
       QStringLiteral("Luminaires selected, Lantern (1) : ") +
           mdlGlobal::EngineErrorText(hv::Status(hv::Code::FluxNotValid))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    AssistantWindow& f = Load(batch);
    f->activateWindow();
    f.tabAssistant->setCurrentIndex(2);
    c.spoil(f);
    hv::testing::ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_FALSE(f->WriteBatch(*batch));
    // Said over the window too, where the user looks.
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.message);
    ASSERT_FALSE(status.messages.empty());
    EXPECT_EQ(status.messages.back().first, c.message);
    EXPECT_EQ(status.messages.back().second, mdlGlobal::kError);
    QWidget* field = c.field(f);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field == f->focusWidget() || field->isAncestorOf(f->focusWidget()));
    delete form.data();
  }
}

TEST_F(ConfigurationTab, TwoDirectionsTakeAwayTheDividedArrangements) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
  ASSERT_TRUE(batch->Driving(hv::hvLeftDriving).ok());
  ASSERT_TRUE(batch->DrivingDirections(hv::hvOneDirection).ok());
  AssistantWindow& f = Load(batch);
  EXPECT_EQ(ShownButtons(f), 8);
  ASSERT_TRUE(f.optArrangement[5]->Value());
  EXPECT_EQ(f->Model().Layout.picture, 110);
  EXPECT_EQ(f.optArrangement[5]->toolTip(), QStringLiteral("Twin"));
  f.optWay[0]->Value(true);
  EXPECT_EQ(ShownButtons(f), 5);
  EXPECT_TRUE(f.optArrangement[0]->Value());
  EXPECT_EQ(f->Model().ArrangementIndex, 0);
  EXPECT_EQ(f->Model().Layout.picture, 117);  // single sided left, luminance without a hard shoulder
  EXPECT_TRUE(f.txtCentral->isHidden());

  // A click on the pressed button raises nothing: the fields stay where they are.
  f.txtMinHeight->move(1, f.txtMinHeight->y());
  Click(f.optArrangement[0]);
  EXPECT_EQ(f.txtMinHeight->x(), 1);
}

TEST_F(ConfigurationTab, TheDrivingSideSwapsTheWayPictureAndTheRoad) {
  auto batch = SmallBatch(hv::hvCIE30_2Standard);
  ASSERT_TRUE(batch->Arrangement(hv::hvUndefined).ok());
  ASSERT_TRUE(batch->DrivingDirections(hv::hvOneDirection).ok());
  AssistantWindow& f = Load(batch);
  // Before any arrangement: the prologue only, nothing placed or shown.
  f.optDriving[1]->Value(true);
  EXPECT_TRUE(SameFace(*f.optWay[0], host, "OneWayRight"));
  EXPECT_EQ(f->Model().Layout.picture, 0);
  EXPECT_TRUE(f.txtMinHeight->isHidden());
  EXPECT_TRUE(f.picStandard->Picture().isNull());
  // Twin under right driving, then left driving.
  f.optArrangement[5]->Value(true);
  EXPECT_EQ(f->Model().Layout.picture, 111);
  // The layout's lefts in the scene, shown with the picture's room before it.
  constexpr int room = hv::roadpictures::kRoadPictureRoom;
  EXPECT_EQ(f.txtCentral->x(), 34 + room);
  EXPECT_EQ(f.txtFixture->x(), 143 + room);
  f.optDriving[0]->Value(true);
  EXPECT_TRUE(SameFace(*f.optWay[0], host, "OneWayLeft"));
  EXPECT_EQ(f->Model().Layout.picture, 110);
  EXPECT_EQ(f.txtCentral->x(), 407 + room);
  EXPECT_EQ(f.txtFixture->x(), 304 + room);
  EXPECT_FALSE(f.cboPointsPerLane->isHidden());
  EXPECT_TRUE(f.cboPointsPerLane->isEnabled());
}

double EndX(const QLineF& line) { return line.p2().x(); }

TEST_F(ConfigurationTab, LaneLinesFollowTheLayoutRecord) {
  // CEN 2004, luminance with a hard shoulder on the left, 3 lanes.
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->Arrangement(hv::hvSingleSidedLeft).ok());
  ASSERT_TRUE(batch->Driving(hv::hvLeftDriving).ok());
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  ASSERT_TRUE(batch->CountLanes(3).ok());
  AssistantWindow& f = Load(batch);
  ASSERT_EQ(f->Model().Layout.picture, 128);
  // Drawn on the scene, which the picture shows with room before it.
  constexpr double room = hv::roadpictures::kRoadPictureRoom;
  auto lines = f.picStandard->DrawnLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(EndX(lines[0]), room + 232.0);  // 1 * 204 / 3 + 164
  EXPECT_DOUBLE_EQ(EndX(lines[1]), room + 300.0);
  EXPECT_DOUBLE_EQ(lines[0].p2().y(), 243.0);  // 0.8 * 285 + 15

  // A dual carriageway, 2 lanes: the second set at + 390 under left driving,
  // at - 163 under right driving (off the scene, kept).
  auto twin = SmallBatch(hv::hvCIE30_2Standard);
  ASSERT_TRUE(twin->Arrangement(hv::hvTwin).ok());
  ASSERT_TRUE(twin->Driving(hv::hvLeftDriving).ok());
  ASSERT_TRUE(twin->DrivingDirections(hv::hvOneDirection).ok());
  delete form.data();
  AssistantWindow& g = Load(twin);
  lines = g.picStandard->DrawnLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(EndX(lines[0]), room + 241.0);  // 254 / 2 + 114
  EXPECT_DOUBLE_EQ(EndX(lines[1]), room + 517.0);  // 254 / 2 + 390
  g.optDriving[1]->Value(true);
  lines = g.picStandard->DrawnLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(EndX(lines[1]), room - 36.0);  // 254 / 2 - 163
  // The flags follow the layout, not the last drawing: single sided, one set.
  g.optArrangement[0]->Value(true);
  EXPECT_EQ(g.picStandard->DrawnLines().size(), 1u);
  for (const char* count : {"1", "0"}) {
    ASSERT_TRUE(g.txtCount->SetText(QString::fromLatin1(count)).ok());
    EXPECT_TRUE(g.picStandard->DrawnLines().empty()) << count;
  }
}

TEST_F(ConfigurationTab, RoadWidthFollowsCountAndLaneWidth) {
  AssistantWindow& f = Load(SmallBatch(hv::hvCIE30_2Standard));
  ASSERT_TRUE(f.txtCount->SetText(QStringLiteral("3")).ok());
  EXPECT_EQ(f.txtRoad->Value(), 7.0 * 1.5);  // 3 x 3.5
  ASSERT_TRUE(f.txtLane->SetText(QStringLiteral("3")).ok());
  EXPECT_EQ(f.txtRoad->Value(), 9.0);
  ASSERT_TRUE(f.txtCount->SetText(QStringLiteral("2")).ok());
  EXPECT_EQ(f.txtRoad->Value(), 6.0);
  ASSERT_EQ(f.picStandard->DrawnLines().size(), 1u);

  // A lane-width change does not redraw (the lines stay those of the last
  // drawing although the layout now asks for a second carriageway); a count
  // change from 2 to 3 does.
  f->Model().Layout.DualCarriageway = true;
  ASSERT_TRUE(f.txtLane->SetText(QStringLiteral("3.25")).ok());
  EXPECT_EQ(f.picStandard->DrawnLines().size(), 1u);
  EXPECT_EQ(f.txtRoad->Value(), 6.5);
  ASSERT_TRUE(f.txtCount->SetText(QStringLiteral("3")).ok());
  EXPECT_EQ(f.picStandard->DrawnLines().size(), 4u);

  // Empty or non-numeric: nothing fails, the last width and lines stay.
  static_cast<QLineEdit*>(f.txtCount)->setText(QString());
  EXPECT_EQ(f.txtRoad->Value(), 9.75);
  EXPECT_EQ(f.picStandard->DrawnLines().size(), 4u);
  static_cast<QLineEdit*>(f.txtLane)->setText(QStringLiteral("abc"));
  EXPECT_EQ(f.txtRoad->Value(), 9.75);
}

// --- The calculation options ---------------------------------------------------------------

using Action = hvtest::ScriptedModalRun::Action;

mdlGlobal::frmCLCOptions& Dialog(QDialog& d) { return static_cast<mdlGlobal::frmCLCOptions&>(d); }
Action Ok() {
  return [](QDialog& d) { Dialog(d).cmdOk().click(); };
}
Action CancelIt() {
  return [](QDialog& d) { Dialog(d).cmdCancel().click(); };
}

class CalculationOptions : public AssistantTest {
 protected:
  AssistantWindow& LoadCEN2004(bool applicable, bool hardShoulder) {
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    EXPECT_TRUE(batch->Constraint()->Applicable(applicable).ok());
    EXPECT_TRUE(batch->HasAEmergency(hardShoulder).ok());
    return Load(batch);
  }
  hvtest::ScriptedModalRun run;
};

TEST_F(CalculationOptions, RequiredValuesLockTheirBoxesWhileApplicable) {
  AssistantWindow& f = LoadCEN2004(true, true);
  ASSERT_TRUE(f.chkApplicable->isChecked());
  ASSERT_TRUE(f.Row(Q::LAve).value->SetText(QStringLiteral("1")).ok());
  f->Model().Calc[CalcSwitch::SR] = true;
  std::array<bool, 8> ticked{}, enabled{};
  run.Answer(QStringLiteral("frmCLCOptions"), {[&](QDialog& d) {
                                                  for (int i = 0; i < 8; ++i) {
                                                    ticked[i] = Dialog(d).Options().Box(i).ticked;
                                                    enabled[i] = Dialog(d).Options().Box(i).enabled;
                                                  }
                                                },
                                                CancelIt()});
  f.cmdCalculation->click();
  EXPECT_TRUE(ticked[0]);
  EXPECT_FALSE(enabled[0]);  // LAve required
  EXPECT_TRUE(enabled[1] && enabled[2] && enabled[3] && enabled[4] && enabled[5]);
  EXPECT_FALSE(ticked[6]);  // SR of CEN 2004 with a hard shoulder
  EXPECT_FALSE(enabled[6]);
  EXPECT_FALSE(f->Model().Loading);

  // Applicable cleared: every shown box can be changed, but that SR box.
  f.chkApplicable->click();
  ASSERT_FALSE(f.chkApplicable->isChecked());
  run.Answer(QStringLiteral("frmCLCOptions"), {[&](QDialog& d) {
                                                  for (int i = 0; i < 8; ++i) enabled[i] = Dialog(d).Options().Box(i).enabled;
                                                },
                                                Ok()});
  f.cmdCalculation->click();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(enabled[i]) << i;
  EXPECT_FALSE(enabled[6]);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::SR]);  // read back unticked after OK
}

TEST_F(CalculationOptions, SwitchingLuminanceOffTakesTheRoadSurfaceAndHardShoulder) {
  AssistantWindow& f = LoadCEN2004(false, true);
  ASSERT_TRUE(f.chkHS->isChecked());
  f->Model().HardShoulderClicked(host.viewSR);
  ASSERT_FALSE(f.pnlHS->isHidden());
  ASSERT_FALSE(f.txtEmergency->isHidden());
  run.Answer(QStringLiteral("frmCLCOptions"), {[](QDialog& d) { Dialog(d).chkCalculation(0).click(); }, Ok()});
  f.cmdCalculation->click();
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::Luminance]);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::TI]);  // the dialog's rule
  EXPECT_FALSE(f.chkHS->isEnabled());
  EXPECT_FALSE(f.chkHS->isChecked());
  EXPECT_TRUE(f.pnlHS->isHidden());
  EXPECT_EQ(f.txtCount->text(), QStringLiteral("1"));
  EXPECT_TRUE(f.cboRTable->isHidden() && f.txtQo->isHidden());
  EXPECT_TRUE(f.txtEmergency->isHidden());
  EXPECT_EQ(f.lblLane->text(), QStringLiteral("Road width"));
  EXPECT_EQ(f->Model().Layout.picture, 124);  // single sided right, road width only

  // And on again: the box may be ticked once more, the road surface returns.
  run.Answer(QStringLiteral("frmCLCOptions"), {[](QDialog& d) { Dialog(d).chkCalculation(0).click(); }, Ok()});
  f.cmdCalculation->click();
  EXPECT_TRUE(f.chkHS->isEnabled());
  EXPECT_FALSE(f.cboRTable->isHidden());
  EXPECT_EQ(f.lblLane->text(), QStringLiteral("Lane width"));
}

TEST_F(CalculationOptions, HiddenSRBoxIsStillReadAndCIE140KeepsBoxesTwoAndThreeOff) {
  host.viewSR = false;
  auto batch = SmallBatch(hv::hvCIE140Standard);
  AssistantWindow& f = Load(batch);
  f->Model().Calc[CalcSwitch::SR] = true;
  f->Model().Calc[CalcSwitch::VerticalIlluminance] = true;
  bool srShown = true, box2Enabled = true, box3Enabled = true;
  run.Answer(QStringLiteral("frmCLCOptions"), {[&](QDialog& d) {
                                                  srShown = Dialog(d).Options().Box(6).shown;
                                                  box2Enabled = Dialog(d).Options().Box(2).enabled;
                                                  box3Enabled = Dialog(d).Options().Box(3).enabled;
                                                },
                                                Ok()});
  f.cmdCalculation->click();
  EXPECT_FALSE(srShown);
  EXPECT_TRUE(f->Model().Calc[CalcSwitch::SR]);
  EXPECT_FALSE(box2Enabled);
  EXPECT_FALSE(box3Enabled);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::VerticalIlluminance]);
}

TEST_F(CalculationOptions, CancelChangesNothing) {
  AssistantWindow& f = LoadCEN2004(false, true);
  f->Model().HardShoulderClicked(host.viewSR);
  const varizove::CalcOptions before = f->Model().Calc;
  const int picture = f->Model().Layout.picture;
  run.Answer(QStringLiteral("frmCLCOptions"),
             {[](QDialog& d) {
                Dialog(d).chkCalculation(0).click();
                Dialog(d).chkCalculation(3).click();
              },
              CancelIt()});
  f.cmdCalculation->click();
  EXPECT_EQ(f->Model().Calc.on, before.on);
  EXPECT_EQ(f->Model().Calc.cenMode, before.cenMode);
  EXPECT_TRUE(f.chkHS->isChecked() && f.chkHS->isEnabled());
  EXPECT_FALSE(f.pnlHS->isHidden());
  EXPECT_EQ(f->Model().Layout.picture, picture);
  EXPECT_FALSE(f.txtEmergency->isHidden());
  EXPECT_FALSE(f->Model().Loading);
}

// --- Pictures ----------------------------------------------------------------------------------

TEST_F(ConfigurationTab, PicturesOfTheTab) {
  AssistantWindow& bs2 = Load(SmallBatch(hv::hvBS2Standard));
  SavePicture(*bs2, QStringLiteral("configuration_bs2_single_sided_right"));
  delete form.data();

  auto cie = SmallBatch(hv::hvCIE30_2Standard);
  ASSERT_TRUE(cie->Arrangement(hv::hvTwinAndOpposite).ok());
  ASSERT_TRUE(cie->Driving(hv::hvLeftDriving).ok());
  ASSERT_TRUE(cie->DrivingDirections(hv::hvOneDirection).ok());
  AssistantWindow& twin = Load(cie);
  EXPECT_EQ(twin->Model().Layout.picture, 107);
  EXPECT_FALSE(twin.lblIdem->isHidden());
  // In place of the other side's heights, a height field's width from the
  // left of the first: beside their height line, where the drawing leaves it clear.
  const int heights = 454 + hv::roadpictures::kRoadPictureRoom;
  EXPECT_GE(twin.lblIdem->x(), heights);
  EXPECT_LT(twin.lblIdem->x(), heights + 42);
  SavePicture(*twin, QStringLiteral("configuration_cie30_twin_and_opposite"));
  delete form.data();

  auto cen = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(cen->HasAEmergency(true).ok());
  ASSERT_TRUE(cen->Driving(hv::hvRightDriving).ok());
  ASSERT_TRUE(cen->Arrangement(hv::hvSingleSidedLeft).ok());
  ASSERT_TRUE(cen->CountLanes(3).ok());
  AssistantWindow& shoulder = Load(cen);
  EXPECT_EQ(shoulder->Model().Layout.picture, 129);
  // The "=" before the road width keeps clear of the lane width's field,
  // the captions of the row clear of each other; the hard shoulder after
  // the road group stays on the picture.
  const auto at = [&](const char* name) {
    const auto* w = shoulder.picStandard->findChild<QWidget*>(QString::fromLatin1(name));
    return w ? w->geometry() : QRect();
  };
  EXPECT_GT(at("lblEqual").left(), at("txtLane").right());
  EXPECT_FALSE(at("lblLane").intersects(at("lblRoad")));
  EXPECT_GT(shoulder.txtEmergency->x(), shoulder.txtRoad->geometry().right());
  EXPECT_LE(shoulder.txtEmergency->geometry().right(), shoulder.picStandard->width());
  EXPECT_EQ(shoulder.txtCount->x(), 145 + hv::roadpictures::kRoadPictureRoom);
  SavePicture(*shoulder, QStringLiteral("configuration_cen2004_hard_shoulder"));
}

}  // namespace
