// The calculation-options dialog: the box rules in the order a user or a
// caller sets the boxes, the state of OK, the ILE test grid's fields, and the
// ways the dialog ends.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/widgets/number_field.h"
#include "support/qt_print.h"
#include "text_libraries.h"
#include "varizove/dialogs/frm_clc_options.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;

// The position in the result is the box index, so the vector compares directly with a row of
// expected ticks.
std::vector<bool> Ticks(const CalculationOptions& options) {
  std::vector<bool> ticks;
  for (int i = 0; i < kCalculationBoxes; ++i) ticks.push_back(options.Box(i).ticked);
  return ticks;
}

// Each case starts from fresh options and compares the end state, because the same two settings
// can end differently: box 0 off then box 5 on leaves both ticked, box 5 on then box 0 off leaves
// neither.
TEST(CalculationOptionsModel, BoxRulesRunInTheOrderBoxesAreSet) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> steps;
    std::vector<bool> ticks;  // boxes 0 to 7 afterwards
  };
  // The two pairs of rules differ in one direction: ticking box 5 brings box 0 back, while ticking
  // box 6 leaves box 1 as it was.
  const Case cases[] = {
      {"unticking luminance unticks TI", {{0, true}, {5, true}, {0, false}}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"ticking TI ticks luminance again", {{0, true}, {5, true}, {0, false}, {5, true}}, {1, 0, 0, 0, 0, 1, 0, 0}},
      {"unticking horizontal unticks SR", {{1, true}, {6, true}, {1, false}}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"ticking SR leaves horizontal unticked", {{1, true}, {6, true}, {1, false}, {6, true}},
       {0, 0, 0, 0, 0, 0, 1, 0}},
      {"box 0 false then box 5 true: both ticked", {{0, false}, {5, true}}, {1, 0, 0, 0, 0, 1, 0, 0}},
      {"box 5 true then box 0 false: neither", {{5, true}, {0, false}}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"vertical, hemispherical and semi-cylindrical touch nothing", {{2, true}, {3, true}, {4, true}},
       {0, 0, 1, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CalculationOptions options;
    // Keep the steps in table order: each call applies its rule to the ticks left by the call
    // before it.
    for (const auto& [box, ticked] : c.steps) options.SetBox(box, ticked);
    EXPECT_EQ(Ticks(options), c.ticks) << c.name;
  }
}

// One options object goes through the whole test, so each stage relies on the ticks the stage
// before has left.
TEST(CalculationOptionsModel, DesignStateIleFieldsAndOk) {
  CalculationOptions options;
  EXPECT_FALSE(options.Box(kBoxVertical).enabled);
  EXPECT_FALSE(options.Box(kBoxHemispherical).enabled);
  EXPECT_FALSE(options.Box(kBoxILE).shown);
  EXPECT_FALSE(options.OkEnabled());
  EXPECT_EQ(options.Mode, 1);

  // A hidden box, ticked, enables OK.
  options.SetBox(kBoxILE, true);
  EXPECT_TRUE(options.OkEnabled());
  EXPECT_TRUE(options.IleFieldsEnabled());
  EXPECT_EQ(options.Height, 0.0);
  EXPECT_EQ(options.MF, 1.0);
  // The caller writes its numbers after the box: they stay.
  options.Height = 1.5;
  options.MF = 0.8;
  options.SetBox(kBoxILE, true);  // no change, no rule
  EXPECT_EQ(options.Height, 1.5);
  // Unticking and ticking again gives 0 and 1.
  options.SetBox(kBoxILE, false);
  EXPECT_FALSE(options.IleFieldsEnabled());
  // The ILE box was the one tick, so OK goes off with it.
  EXPECT_FALSE(options.OkEnabled());
  options.SetBox(kBoxILE, true);
  EXPECT_EQ(options.Height, 0.0);
  EXPECT_EQ(options.MF, 1.0);
  // Without this the ILE tick alone would keep OK enabled, and the check on the vertical box below
  // would prove nothing.
  options.SetBox(kBoxILE, false);

  // A disabled box counts as well.
  options.SetBox(kBoxVertical, true);
  EXPECT_TRUE(options.OkEnabled());
}

using CalculationOptionsDialog = WithTextLibraries;

// sendEvent delivers before it returns, so the event can live on the stack and the caller can
// check the effect at once. The key goes to the widget given, whether or not it has the focus.
void Key(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
}

TEST_F(CalculationOptionsDialog, CallerContractWithTheIleFields) {
  frmCLCOptions dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calculation Option"));
  EXPECT_EQ(dialog.chkCalculation(1).text(), QStringLiteral("Illuminance (Z positive)"));
  EXPECT_EQ(dialog.chkCalculation(2).text(), QStringLiteral("Illuminance (Y positive)"));
  EXPECT_FALSE(dialog.cmdOk().isEnabled());

  // The caller's settings, in the order a CEN 2004 caller makes them.
  dialog.SetBox(kBoxLuminance, true);
  dialog.SetBox(kBoxHorizontal, true);
  dialog.SetBoxEnabled(kBoxVertical, true);
  dialog.SetBox(kBoxTI, true);
  dialog.SetBoxShown(kBoxILE, true);
  dialog.SetIleFieldsShown(true);
  // The box has to be ticked before the two numbers are written: ticking it sets them to 0 and 1,
  // which would overwrite 1.5 and 0.8.
  dialog.SetBox(kBoxILE, true);
  dialog.SetHeight(1.5);
  dialog.SetMF(0.8);
  // Mode starts at 1, so the 0 found at the end must be the caller's own value.
  dialog.SetMode(0);
  dialog.show();
  EXPECT_TRUE(dialog.cmdOk().isEnabled());
  EXPECT_TRUE(dialog.txtHeight().isVisible());
  EXPECT_TRUE(dialog.txtHeight().isEnabled());
  EXPECT_TRUE(dialog.lblHeight().isEnabled());
  EXPECT_EQ(dialog.lblHeight().text(), QStringLiteral("Height :"));
  EXPECT_EQ(dialog.txtHeight().Text(), QStringLiteral("1.500"));
  EXPECT_EQ(dialog.txtMF().Text(), QStringLiteral("0.80"));
  hvtest::SavePicture(dialog, "dialogs_clc_options.png");

  // The user's clicks run the same rules.
  dialog.chkCalculation(kBoxLuminance).click();
  EXPECT_FALSE(dialog.chkCalculation(kBoxTI).isChecked());
  // This click unticks the box and the next one ticks it again, which resets the fields from 1.5
  // and 0.80 to 0 and 1.
  dialog.chkCalculation(kBoxILE).click();
  EXPECT_FALSE(dialog.txtMF().isEnabled());
  dialog.chkCalculation(kBoxILE).click();
  EXPECT_EQ(dialog.txtHeight().Text(), QStringLiteral("0.000"));
  EXPECT_EQ(dialog.txtMF().Text(), QStringLiteral("1.00"));
  ASSERT_TRUE(dialog.txtHeight().SetValue(2.25).ok());  // as the user types
  // A number entered in the field reaches the options at once, before OK is pressed.
  EXPECT_EQ(dialog.Options().Height, 2.25);

  dialog.cmdOk().click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.Cancel);
  EXPECT_EQ(dialog.Options().Mode, 0);  // handed back unchanged
}

TEST_F(CalculationOptionsDialog, CancelEscapeAndCloseSetCancel) {
  // A new dialog for each way, since each one ends its dialog: 0 is the Cancel button, 1 is Escape
  // and 2 is closing the window.
  for (int way = 0; way < 3; ++way) {
    frmCLCOptions dialog;
    dialog.SetBox(kBoxLuminance, true);
    dialog.show();
    if (way == 0) dialog.cmdCancel().click();
    else if (way == 1) Key(dialog, Qt::Key_Escape);
    else dialog.close();
    EXPECT_FALSE(dialog.isVisible()) << way;
    EXPECT_TRUE(dialog.Cancel) << way;
    // Nothing here sets Mode, so it still holds its starting value of 1; Cancel is what tells the
    // caller how the dialog ended.
    EXPECT_EQ(dialog.Options().Mode, 1) << way;
  }
}

}  // namespace
