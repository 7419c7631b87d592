// The I 70-80-90 check: the class table on given values, and the dialog on
// hand-written photometric files of tests/data/dialogs (1000 lm lamps, so the
// candela values are the cd/klm values).
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <string>

#include "engine/photometry/photometry_types.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/i708090.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;

const std::string kData = HV_TEST_DATA "/dialogs/";

TEST(I708090Class, FirstRowMetWins) {
  struct Case {
    double i70, i80, i90, i95;
    const char* expected;
  };
  const Case cases[] = {
      {350.0, 100, 0, 0, "G6"},      // the bounds themselves hold
      {350.1, 100, 0, 0, "G4"},      // just above 350: G6 and G5 fail on I70
      {300, 100, 0.1, 0, "G5"},      // any intensity at 90 rules out G6
      {300, 100, 10, 0.1, "G3"},     // light at 95 rules out G4 to G6
      {600, 100, 20, 5, "G3"},       // G3 has no condition on I70
      {600, 150, 30, 99, "G2"},
      {0, 200, 50, 0, "G1"},
      {0, 210, 0, 0, "Can't be classified"},  // I80 above every bound
      {0, 100, 50.1, 0, "Can't be classified"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(I708090Class(c.i70, c.i80, c.i90, c.i95), QString::fromLatin1(c.expected))
        << c.i70 << " " << c.i80 << " " << c.i90 << " " << c.i95;
}

QStringList Shown(frmI708090& dialog) {
  QStringList texts;
  for (int j = 0; j < 4; ++j) texts << dialog.txtI(j).Text();
  return texts;
}

TEST(I708090Dialog, ShowsTheMaximaAsDisplayedAndClassifiesThem) {
  struct Case {
    const char* file;
    QStringList values;
    const char* cls;
  };
  const Case cases[] = {
      // 350.04 shows 350.0 and meets 350; 0.04 at 90 shows 0.0 and still
      // allows G6; the table ends at 90, so I95 is 0.0.
      {"i708090_350.04.ies", {"350.0", "100.0", "0.0", "0.0"}, "G6"},
      // 350.06 shows 350.1 and fails 350; 0.06 shows 0.1: at best G5.
      {"i708090_350.06.ies", {"350.1", "100.0", "0.1", "0.0"}, "G4"},
      // Zero intensities, some written -0, allow G6; a table with an
      // intensity below 0 is refused like a missing one.
      {"i708090_dark.ies", {"0.0", "0.0", "0.0", "0.0"}, "G6"},
      {"i708090_negative.ies", {"", "", "", ""}, "Can't be classified"},
      {"i708090_to180.ies", {"600.0", "100.0", "20.0", "20.0"}, "G3"},
  };
  for (const Case& c : cases) {
    frmI708090 dialog;
    dialog.Prepare(QString::fromStdString(kData + c.file), hv::hvIESFormat);
    EXPECT_EQ(Shown(dialog), c.values) << c.file;
    EXPECT_EQ(dialog.txtClass().text(), QString::fromLatin1(c.cls)) << c.file;
  }
}

TEST(I708090Dialog, MissingFileLeavesEmptyFieldsAndNoClass) {
  frmI708090 dialog;
  dialog.Prepare(QString::fromStdString(kData + "none.ies"), hv::hvIESFormat);
  EXPECT_EQ(Shown(dialog), QStringList({"", "", "", ""}));
  EXPECT_EQ(dialog.txtClass().text(), QStringLiteral("Can't be classified"));
}

TEST(I708090Dialog, InclinationRecomputesAndZeroRestores) {
  frmI708090 dialog;
  dialog.Prepare(QString::fromStdString(kData + "i708090_to180.ies"), hv::hvIESFormat);
  const QStringList first = Shown(dialog);
  ASSERT_TRUE(dialog.txtInclination().SetValue(10.0).ok());
  EXPECT_NE(Shown(dialog), first);
  ASSERT_TRUE(dialog.txtInclination().SetValue(0.0).ok());
  EXPECT_EQ(Shown(dialog), first);

  dialog.resize(dialog.sizeHint());
  hvtest::SavePicture(dialog, "dialogs_i708090.png");
}

}  // namespace
