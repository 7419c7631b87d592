// The layers dialog over a real drawing: the rows, the project-layer rule,
// locked rows, and Apply, Ok and Cancel with the regeneration.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/cad/document.h"
#include "platform/widgets/data_grid.h"
#include "support/scripted_modal_run.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/dialogs/frm_layers.h"

namespace {

using varizove::FrmLayers;

// The second list marks the limits: "0" counts only as a whole name, since "00" does not, "CFG"
// needs its underscore, and "VILE_2" shows that a similar beginning is not enough.
TEST(ProjectLayers, PrefixesCountWithTheirLetterCase) {
  for (const char* name : {"0", "PRJ", "PRJ_X", "CFG_1", "GRID_", "GRID_2", "VIL_2", "IIL_1", "VLU_1", "ILU_1",
                           "VIT_1", "IIT_1", "VHS_1", "IHS_1", "VHC_1", "IHC_1", "VRI_1", "IRI_1"}) {
    EXPECT_TRUE(varizove::IsProjectLayer(name)) << name;
  }
  for (const char* name : {"prj1", "CFG", "cfg_1", "VILE_2", "IILE_2", "00", "Walls", ""}) {
    EXPECT_FALSE(varizove::IsProjectLayer(name)) << name;
  }
}

class LayersDialogTest : public ::testing::Test {
 protected:
  // Five layers join the one the drawing starts with, which makes six rows. Walls is the only user
  // layer and comes last, at row 5; it starts hidden so that a toggle shows it.
  LayersDialogTest() {
    for (const char* name : {"PRJ", "CFG_1", "GRID_2", "VIL_2", "Walls"}) (void)drawing.AddLayer(name);
    drawing.FindLayer("Walls").Hidden(true);
  }
  // The callback counts into this fixture, so it must not outlive the test.
  std::function<void()> Regen() {
    return [this] { ++regens; };
  }
  hv::widgets::DataGridModel& Rows(FrmLayers& dialog) { return dialog.grdLayers->Model(); }

  hv::cad::Document drawing;
  int regens = 0;
  hv::testing::ScriptedPresenter presenter;
};

TEST_F(LayersDialogTest, OneRowPerLayerProjectLayersLocked) {
  FrmLayers dialog(drawing, Regen());
  EXPECT_EQ(dialog.windowTitle(), "Layers");
  auto& rows = Rows(dialog);
  ASSERT_EQ(rows.RowCount(), 6);
  for (int row = 0; row < 6; ++row) {
    const QString name = rows.CellText(row, 0);
    const bool user = name == QLatin1String("Walls");
    // Column 1 is checked for a visible layer. Walls is the one hidden layer and the one user
    // layer, so a single flag gives both expectations.
    EXPECT_EQ(rows.CellValue(row, 1).toBool(), !user) << name.toStdString();
    EXPECT_EQ(rows.CellStyleName(row, 0), user ? QString() : QStringLiteral("Locked")) << name.toStdString();
    // CanEdit takes only a column and answers for the current row, so the row must be made current
    // first.
    EXPECT_TRUE(rows.MoveTo(row, 1));
    EXPECT_EQ(rows.CanEdit(1), user) << name.toStdString();
  }
  dialog.resize(360, 260);
  dialog.show();
  hvtest::SavePicture(dialog, "layers.png");
}

// Opened as the program opens it, the grid shows its layers whatever brings
// it the focus, with and without a current cell.
TEST_F(LayersDialogTest, TheLayersShowWhateverBringsTheFocus) {
  hvtest::ScriptedModalRun run;
  run.Answer("frmLayers", {hvtest::ShowsRowsThenCancel(
                              [](QDialog& d) { return static_cast<FrmLayers&>(d).grdLayers; }, "layers_focused")});
  varizove::ShowLayers(drawing, Regen());
}

// Walls starts hidden. Apply shows it and regenerates once, and the Cancel after it neither takes
// that back nor regenerates. A second dialog toggles the layer again and closes with Ok, which
// hides it and brings the count to 2.
TEST_F(LayersDialogTest, ApplyShowsTheLayerAndStaysOpenOkHidesAndCloses) {
  FrmLayers dialog(drawing, Regen());
  auto& rows = Rows(dialog);
  ASSERT_TRUE(rows.MoveTo(5, 1));
  ASSERT_TRUE(rows.UserToggleCheck());
  dialog.Apply();
  EXPECT_FALSE(drawing.FindLayer("Walls").Hidden());
  EXPECT_EQ(regens, 1);
  // Still 0 because Apply does not finish the dialog with an accepted result.
  EXPECT_EQ(dialog.result(), 0);
  dialog.Cancel();
  EXPECT_FALSE(drawing.FindLayer("Walls").Hidden());
  EXPECT_EQ(regens, 1);

  hvtest::ScriptedModalRun run;
  run.Answer("frmLayers", {[&](QDialog& d) {
               auto& again = static_cast<FrmLayers&>(d);
               auto& rowsAgain = Rows(again);
               ASSERT_TRUE(rowsAgain.MoveTo(5, 1));
               ASSERT_TRUE(rowsAgain.UserToggleCheck());
               again.Ok();
             }});
  varizove::ShowLayers(drawing, Regen());
  EXPECT_TRUE(drawing.FindLayer("Walls").Hidden());
  // A locked layer must come through Ok unchanged.
  EXPECT_FALSE(drawing.FindLayer("PRJ").Hidden());
  EXPECT_EQ(regens, 2);
}

TEST_F(LayersDialogTest, ADrawingWithOnlyItsDefaultLayerOrNoneGivesItsRows) {
  hv::cad::Document plain;
  FrmLayers dialog(plain, Regen());
  EXPECT_EQ(Rows(dialog).RowCount(), static_cast<int>(plain.LayerCount()));
  dialog.Ok();
  // Ok regenerates even when no row was changed.
  EXPECT_EQ(regens, 1);
}

// Help opens the layers' page, which names every caption of the dialog.
TEST_F(LayersDialogTest, HasItsHelpPage) {
  FrmLayers dialog(drawing, Regen());
  hvtest::ExpectHelpForWindow(dialog, 23000);
}

}  // namespace
