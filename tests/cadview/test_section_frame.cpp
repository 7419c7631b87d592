// The road cross-section as the CAD link draws it for a standard project of
// the engine: the replacement of the block and its insert, the exits that
// leave none, a fault that stops the block, and a picture for a person.
#include <QDir>
#include <QImage>
#include <QPainter>

#include "cadview/cad_link_fixture.h"
#include "cadview/section_fixture.h"
#include "support/cad_pictures.h"
#include "tests/support/picture_check.h"

namespace cadtest {
namespace {

// Redraws a standard project's cross-section through the CAD link and checks what the drawing then
// holds: the named block, its insert in model space and the items inside the block. SetUp converts
// the project before it takes the road from it, because the cast needs the standard project to
// exist. The update tests change that road, call UpdateProject and look at the drawing again. The
// picture test leaves the project aside and draws section values straight into the control.
class RoadSectionLink : public CadLinkTest {
 protected:
  void SetUp() override {
    CadLinkTest::SetUp();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    SingleSidedRoad(*road);
  }
  // Expects as many inserts as blocks, so the one returned count answers for both. It does not
  // suit a state where a block stands without its insert.
  std::size_t Named(std::string_view name) {
    std::size_t blocks = 0, inserts = 0;
    for (std::size_t i = 0; i < doc().BlockCount(); ++i) blocks += doc().BlockItem(i).Name() == name;
    const auto& model = doc().ModelSpaceEntities();
    for (std::size_t i = 0; i < model.Count(); ++i) inserts += model.Item(i)->Label() == name;
    EXPECT_EQ(blocks, inserts);
    return blocks;
  }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
  std::shared_ptr<hv::StandardProject> road;
};

TEST_F(RoadSectionLink, EveryRedrawReplacesTheOneBlockAndInsert) {
  Check(road->Driving(hv::hvRightDriving));
  // The second pass meets the block left by the first; adding instead of replacing would give a
  // count of 2.
  for (int i = 0; i < 2; ++i) link.UpdateProject(project, 0, true, -1);
  EXPECT_EQ(Named("STDCOTATION"), 1u);
  const hv::cad::EntityView insert = Insert("STDCOTATION");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->Layer(), "PRJ");
  const auto* data = insert->As<InsertData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->block, "STDCOTATION");
  // With the insert at the origin, unscaled and unrotated, the block's coordinates are those of
  // the drawing. The dimension from y = 2.5 to 9.5, for example, has its third point halfway, at y
  // = 6, and 2 to the left.
  ExpectNear(data->position, {0, 0, 0}, "insertion");
  ExpectNear(data->scale, {1, 1, 1}, "scale");
  EXPECT_EQ(data->rotation, 0);
  // The lane at the right edge of a right-driving road; the row still counts from y = 0.
  ExpectItems(ItemsOf(*BlockNamed("STDCOTATION")),
              {Dim({0, 2.5, 0}, {0, 9.5, 0}, {-2, 6, 0}), Dim({0, 0, 0}, {0, 2.5, 0}, {-2, 1.25, 0}),
               Dim({0, 1.5, 0}, {30, 1.5, 0}, {15, -1, 0}), Up({0, 1.5, 0}, {0, 1.5, 10}, {0, -1, 5}),
               Dim({0, 0, 0}, {0, 1.5, 0}, {-1, 0.75, 0}), Label("5.0°", {0, 1.5, 10.5})});
}

TEST_F(RoadSectionLink, UndefinedTypeOrArrangementLeavesNone) {
  link.UpdateProject(project, 0, true, -1);
  // Without this check the later count of 0 would also pass if nothing had ever been drawn.
  ASSERT_EQ(Named("STDCOTATION"), 1u);
  Check(road->Arrangement(hv::hvUndefined));
  link.UpdateProject(project, 0, true, -1);
  EXPECT_EQ(Named("STDCOTATION"), 0u);

  Check(road->Arrangement(hv::hvSingleSidedRight));
  link.UpdateProject(project, 0, true, -1);
  ASSERT_EQ(Named("STDCOTATION"), 1u);
  Check(road->Clear());
  link.UpdateProject(project, 0, true, -1);
  EXPECT_EQ(Named("STDCOTATION"), 0u);
}

TEST_F(RoadSectionLink, WithoutAViewNothingChanges) {
  link.UpdateProject(project, 0, true, -1);
  link.View(nullptr);
  // This arrangement would remove the block if the update reached the drawing, so the count of 1
  // below shows that it did not.
  Check(road->Arrangement(hv::hvUndefined));
  link.UpdateProject(project, 0, true, -1);
  link.View(&control);
  EXPECT_EQ(Named("STDCOTATION"), 1u);
}

TEST_F(RoadSectionLink, AWidthBeyondTheSinglesStopsTheBlockWithoutAnInsert) {
  link.UpdateProject(project, 0, true, -1);
  Check(road->CountLanes(2));
  // One lane of 3e38 is still below the largest float, about 3.4e38, but two make 6e38.
  Check(road->LaneWidth(3e38f));  // two lanes overflow
  EXPECT_THROW(link.UpdateProject(project, 0, true, -1), mdlGlobal::StatusError);
  // Looked up directly, since Named would fail on one block with no insert.
  EXPECT_EQ(Insert("STDCOTATION"), nullptr);
  ASSERT_NE(BlockNamed("STDCOTATION"), nullptr);
  EXPECT_EQ(BlockNamed("STDCOTATION")->Entities().Count(), 0u);
}

// Arrangements 6 and 8 for both driving sides: from above (top row) and from
// the south-west (bottom row), one column each.
TEST_F(RoadSectionLink, PictureOfTwinAndOppositeAndStaggeredWithAReserve) {
  struct Shown {
    hv::hvArrangement arrangement;
    hv::hvDriving driving;
  };
  const Shown shown[] = {{hv::hvTwinAndOpposite, hv::hvLeftDriving},
                         {hv::hvTwinAndOpposite, hv::hvRightDriving},
                         {hv::hvStaggeredLeftWithCentral, hv::hvLeftDriving},
                         {hv::hvStaggeredLeftWithCentral, hv::hvRightDriving}};
  constexpr int kW = 400, kH = 300;
  // Four columns of 410 by two rows of 310 give 1640 x 620 pixels; the 10 spare pixels of each
  // cell stay gray as a gap.
  QImage sheet(4 * (kW + 10), 2 * (kH + 10), QImage::Format_RGB32);
  sheet.fill(Qt::gray);
  QPainter painter(&sheet);
  for (int i = 0; i < 4; ++i) {
    link.Reset();
    Road section;
    section.arrangement = shown[i].arrangement;
    section.driving = shown[i].driving;
    section.reserve = 2;
    section.overhang = {1.5f, 1};
    section.pole = {-0.5f, 0.5f};
    section.inclination = {7.04f, 12.36f};
    varizove::section::DrawSection(control, section);
    ASSERT_NE(Insert("STDCOTATION"), nullptr);

    hv::cad::Interaction interaction(control);
    ASSERT_TRUE(interaction.GetView().Viewport(kW, kH));
    const QImage top = hvtest::RenderExtents(interaction, doc());
    ASSERT_TRUE(interaction.RunViewCommand("VISW"));
    const QImage southWest = hvtest::RenderExtents(interaction, doc());
    ASSERT_FALSE(top.isNull());
    ASSERT_FALSE(southWest.isNull());
    painter.drawImage(i * (kW + 10), 0, top);
    painter.drawImage(i * (kW + 10), kH + 10, southWest);
  }
  painter.end();
  hvtest::SavePicture(sheet, "cad_link_road_section.png");
}

}  // namespace
}  // namespace cadtest
