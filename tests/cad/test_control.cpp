// The control as the CAD link sees it before and after a view is attached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/control.h"

using namespace hv::cad;

namespace {

// With no view attached, Commands() hands out a recorder that logs each call as one line of text,
// so the test compares the whole log at the end.
TEST(Control, WithoutAViewTheHeadlessStandInAnswersAndRecords) {
  Control control;
  ViewCommands& commands = control.Commands();
  EXPECT_EQ(commands.PendingCommands(), 0);
  Vec3 p{1.5, -2, 3};
  commands.WorldToUser(p);
  EXPECT_EQ(p, (Vec3{1.5, -2, 3}));
  commands.UserToWorld(p);
  EXPECT_EQ(p, (Vec3{1.5, -2, 3}));

  commands.Zoom("W", ZoomArg::Of(Vec3{0, 0, 0}), ZoomArg::Of(Vec3{10, 5, 0}));
  commands.Zoom("S", ZoomArg::Of(1.2), ZoomArg::User());
  // An empty ZoomArg is logged as "-", a point as its coordinates, a number as itself and User()
  // as USER.
  commands.Zoom("E", {}, {});
  commands.CancelCommand();
  commands.AfterCancel();
  commands.Pan();
  commands.TemporaryLine({0, 0, 0}, {1, 2, 0});
  // Refresh arrives at the commands as Redraw, while Regen keeps its name.
  control.Refresh();
  control.Regen();
  // The comparison is exact in order and content. The PendingCommands query made first leaves no
  // line in it.
  EXPECT_EQ(control.Headless().Calls(),
            (std::vector<std::string>{"WorldToUser 1.5,-2,3", "UserToWorld 1.5,-2,3",
                                      "Zoom W 0,0,0 10,5,0", "Zoom S 1.2 USER", "Zoom E - -",
                                      "CancelCommand", "AfterCancel", "Pan",
                                      "TemporaryLine 0,0,0 1,2,0", "Redraw", "Regen"}));
}

TEST(Control, AnAttachedViewTakesTheCommands) {
  // Pending starts at 2 and drops by one per cancel, so a single CancelCommand that gets through
  // leaves 1.
  struct CountingView : ViewCommands {
    int redraws = 0, pending = 2;
    int PendingCommands() const override { return pending; }
    void Zoom(std::string_view, const ZoomArg&, const ZoomArg&) override {}
    void Pan() override {}
    void CancelCommand() override { --pending; }
    void AfterCancel() override {}
    void Regen() override {}
    void Redraw() override { ++redraws; }
    void WorldToUser(Vec3& p) override { p.z += 1; }
    void UserToWorld(Vec3& p) override { p.z -= 1; }
    void TemporaryLine(Vec3, Vec3) override {}
  } view;

  Control control;
  // The control is given a plain pointer to a local. The view is declared before the control and
  // so outlives it.
  control.AttachView(&view);
  control.Refresh();
  control.Commands().CancelCommand();
  EXPECT_EQ(view.redraws, 1);
  EXPECT_EQ(control.Commands().PendingCommands(), 1);
  EXPECT_TRUE(control.Headless().Calls().empty());

  control.AttachView(nullptr);
  control.Refresh();
  EXPECT_EQ(view.redraws, 1);
  EXPECT_EQ(control.Headless().Calls(), std::vector<std::string>{"Redraw"});
}

TEST(Control, ObjectCheckMeasuringTextAndSettings) {
  Control control;
  Document& doc = control.Drawing();
  EXPECT_FALSE(control.IsValid(ObjectId::None));
  BlockRef block = doc.AddBlock("GRID_1", {0, 0, 0});
  EXPECT_TRUE(control.IsValid(block.Id()));
  EXPECT_TRUE(control.IsValid(doc.FindLayer("0").Id()));
  doc.RemoveBlock("GRID_1");
  EXPECT_FALSE(control.IsValid(block.Id()));

  // "0.0" in the built-in table: 0.873 + 0.436 + 0.873 text heights.
  const Box3 box = control.MeasureText("0.0", "STANDARD", 2);
  // At height 2 the width is 4.364. The tolerance allows for rounding in the sum.
  EXPECT_NEAR(box.max.x - box.min.x, 2 * 2.182, 1e-12);
  EXPECT_EQ(control.PaletteColor(1), (RgbColor{255, 0, 0}));

  // The value is stored as a 64-bit integer because std::get below throws if the setting holds
  // another type.
  control.Settings().Set("flags", std::int64_t{0x49000});
  control.Settings().Set("four", std::vector<double>{1, 1, 1, 1});
  EXPECT_EQ(std::get<std::int64_t>(control.Settings().Get("flags")), 0x49000);
  EXPECT_EQ(std::get<std::vector<double>>(control.Settings().Get("four")),
            (std::vector<double>{1, 1, 1, 1}));
  // A name that was never set reads as monostate, not as zero or an empty list.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(control.Settings().Get("none")));
}

}  // namespace
