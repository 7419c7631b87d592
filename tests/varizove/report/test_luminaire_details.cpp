// The luminaire details of standard roads: which group each band prints,
// the second luminaire of a doubled group, the catalogue description split
// into its fields, the pictures, and a refused read reported once.
#include <QImage>

#include "support/temp_folder.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/report/section_builders.h"

namespace hv::reports::test {
namespace {

using report::test::ExtentOf;
using report::test::TextsOf;

// A test makes a road with MakeRoad, alters its luminaires through these helpers, and then calls
// Run to print the section. Both helpers reach through the current road, so they can only be used
// once MakeRoad has been called, and again after each new MakeRoad.
class LuminaireDetails : public StandardReport {
 protected:
  std::shared_ptr<hv::Fixture> Luminaire(hvGroupPosition position, hvGroupIndex index) const {
    // The result is dereferenced unchecked, so ask only for a group and index that the road has.
    return *road->Fixture(position, index);
  }
  void Describe(hvGroupPosition position, hvGroupIndex index, std::int32_t id, const char16_t* description) {
    auto luminaire = Luminaire(position, index);
    // The id decides how the description prints: with 0 the text stays whole, with the other ids
    // used here it is split at its slashes. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(luminaire->ID(id).ok());
    ASSERT_TRUE(luminaire->Description(hv::Text(description)).ok());
  }
};

TEST_F(LuminaireDetails, EachBandPrintsItsGroup) {
  // The two mounting heights tell the groups apart: 10.000 belongs to the lateral group and 12.000
  // to the central one. The twin road therefore shows 12.000 in its header and has no footer,
  // while twin and opposite prints 10.000 above and 12.000 below.
  const struct {
    const char* what;
    hvArrangement arrangement;
    const char* headerHeight;  // printed by the header
    bool footer;
  } cases[] = {
      {"twin: the header prints the central group", hvTwin, "12.000", false},
      {"twin and opposite: lateral above, central below", hvTwinAndOpposite, "10.000", true},
      {"single-sided", hvSingleSidedLeft, "10.000", false},
      {"staggered with a central reserve", hvStaggeredRightWithCentral, "10.000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new road, so nothing set for one arrangement carries over to the next.
    MakeRoad({hvCIE30_2Standard, c.arrangement, hvRightDriving, hvOneDirection});
    const auto document = Run("rptStandard2");
    EXPECT_EQ(Errors(*document), "");
    EXPECT_EQ(TextsOf(*document, "txtHeight"), QStringList{c.headerHeight});
    EXPECT_EQ(TextsOf(*document, "txtSpacing"), QStringList{"30.000"});
    EXPECT_EQ(section->FindBand("GroupFixtureCentral")->Visible(), c.footer);
    // A hidden band leaves no item in the document at all, so the expected value is an empty list
    // and not a list with one blank text.
    EXPECT_EQ(TextsOf(*document, "txtHeight2"), c.footer ? QStringList{"12.000"} : QStringList{});
    EXPECT_EQ(TextsOf(*document, "txtOverhang2"), c.footer ? QStringList{"2.000"} : QStringList{});
    EXPECT_EQ(TextsOf(*document, "lblFixture2").size(), c.footer ? 1 : 0);
  }
}

TEST_F(LuminaireDetails, AHiddenFooterTakesNoRoom) {
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection});
  SectionBuilders builders;
  builders.context = context;
  // Run prints one section alone; here a master report holds two, so that the gap between them can
  // be measured.
  auto master = builders.Factory().Make("rptProject", builders.context);
  std::int32_t top = 0;
  bool newPage = false;
  builders.SetReportOfStandard2(*master, "LUMINAIRESDETAIL", top);
  builders.SetReportOfTitle(*master, "NEXT", "Next", 113, 8, true, false, top, 0, 0, newPage);
  const auto document = report::test::RunFixed(*master);
  EXPECT_EQ(Errors(*document), "");
  const auto details = ExtentOf(*document, 0, "rptStandard2");
  const auto next = ExtentOf(*document, 0, "rptTitle");
  // Both start with a title 71 below their top: the next section follows
  // the header directly.
  EXPECT_DOUBLE_EQ(next.top - details.top, 3420);
}

// The suffix of a control names its luminaire: 1 and 2 are the first and second of the lateral
// group, 3 and 4 those of the central group. Doubling only the central group must therefore show
// the controls ending in 4 and keep those ending in 2 hidden.
TEST_F(LuminaireDetails, TheSecondLuminairePrintsOnlyWhenTheGroupIsDoubled) {
  MakeRoad({hvCIE30_2Standard, hvTwinAndOpposite, hvRightDriving, hvOneDirection});
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  ASSERT_TRUE(Luminaire(hvCentral, hvSecond)->Flux(12.5f).ok());
  ASSERT_TRUE(Luminaire(hvCentral, hvSecond)->MF(0.85f).ok());
  // With an id other than 0 the text is split, and its fifth part, 70, is what txtWattage4 must
  // print below.
  Describe(hvCentral, hvSecond, 5, u"A/B/C/D/70/E");
  const auto document = Run("rptStandard2");
  EXPECT_EQ(Errors(*document), "");
  for (const char* stem : {"txtDescription", "txtMatrix", "txtFlux", "txtMF", "lblDescription", "lblFlux",
                           "lblUnitFlux", "lblMF", "lblProtector", "lblReflector", "lblSource", "lblWattage",
                           "lblUnitWattage", "lblSetting", "txtProtector", "txtReflector", "txtSource", "txtWattage",
                           "txtSetting"}) {
    EXPECT_FALSE(Shown(QString::fromLatin1(stem) + "2")) << stem;  // the lateral group is single
    EXPECT_TRUE(Shown(QString::fromLatin1(stem) + "4")) << stem;
  }
  EXPECT_FALSE(Shown("imgFixture2"));
  EXPECT_TRUE(Shown("imgFixture4"));
  EXPECT_EQ(TextsOf(*document, "txtFlux4"), QStringList{"12.5"});
  EXPECT_EQ(TextsOf(*document, "txtMF4"), QStringList{"0.85"});
  // The first central luminaire still prints 10.0: the 12.5 set above went to the second one only.
  EXPECT_EQ(TextsOf(*document, "txtFlux3"), QStringList{"10.0"});
  EXPECT_EQ(TextsOf(*document, "txtWattage4"), QStringList{"70"});
}

TEST_F(LuminaireDetails, CatalogueDescriptionsSplitIntoTheirFields) {
  // The first five slashes separate fields and the sixth field takes the rest, so
  // "A/B/C/D/150/E/F" ends with the setting "E/F". When the text runs out early, as "A/B/C" does
  // after three parts, the remaining fields print empty.
  const struct {
    const char16_t* description;
    QStringList fields;  // type, protector, reflector, source, wattage, setting
  } cases[] = {
      {u"A/B/C/D/150/E/F", {"A", "B", "C", "D", "150", "E/F"}},
      {u"A/B/C/D/150/E", {"A", "B", "C", "D", "150", "E"}},
      {u"A/B/C", {"A", "B", "C", "", "", ""}},
  };
  // These names line up by index with the strings in fields, so both lists must keep the same
  // order and the same length of six.
  const char* const kFields[] = {"txtDescription1", "txtProtector1", "txtReflector1",
                                 "txtSource1",      "txtWattage1",   "txtSetting1"};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.description).toStdString());
    MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection});
    Describe(hvLateral, hvFirst, 7, c.description);
    const auto document = Run("rptStandard2");
    EXPECT_EQ(Errors(*document), "");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(kFields[i]), c.fields[i]) << kFields[i];
    // The caption follows the kind of description: "Type :" when it is split, "Description :" when
    // it prints whole.
    EXPECT_EQ(TextsOf(*document, "lblDescription1"), QStringList{"Type :"});
    EXPECT_EQ(TextsOf(*document, "lblProtector1"), QStringList{"Protector :"});
  }
}

TEST_F(LuminaireDetails, ALuminaireOutsideTheCataloguePrintsItsWholeDescription) {
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection});
  // The text holds a slash on purpose: with id 0 it must not be split there.
  Describe(hvLateral, hvFirst, 0, u"Own lantern / 70 W");
  ASSERT_TRUE(Luminaire(hvLateral, hvFirst)->MF(0.8f).ok());
  const auto document = Run("rptStandard2");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtDescription1"), QStringList{"Own lantern / 70 W"});
  // Width and caption are read from the control after the run, when the section has already fitted
  // it to the longer text.
  EXPECT_EQ(Get<report::Field>("txtDescription1").Width(), 5440);
  // (Its letters of a hundred twips each leave the caption no room here.)
  EXPECT_EQ(Get<report::Label>("lblDescription1").Caption(), "Description :");
  for (const char* hidden : {"lblProtector1", "lblReflector1", "lblSource1", "lblWattage1", "lblUnitWattage1",
                             "lblSetting1", "txtProtector1", "txtReflector1", "txtSource1", "txtWattage1",
                             "txtSetting1"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // Flux and maintenance factor go up to line B.
  for (const char* moved : {"lblFlux1", "lblUnitFlux1", "lblMF1", "txtFlux1", "txtMF1"})
    EXPECT_EQ(Get<report::Control>(moved).Top(), 1560) << moved;
  EXPECT_EQ(TextsOf(*document, "txtMF1"), QStringList{"0.80"});
}

TEST_F(LuminaireDetails, PicturesAreFoundWithoutRegardToCaseAndMissingOnesLeaveNoError) {
  hvtest::TempFolder folder;
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The file is stored as lum1.bmp but asked for as Lum1.BMP, so an exact match of the names would
  // not find it on a file system that minds case.
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.File("lum1.bmp")), "BMP"));
  // This file exists but its two bytes are no picture, which tests a failed load apart from a
  // failed search.
  hvtest::WriteBytes(folder.File("broken.bmp"), {'n', 'o'});
  context.settings.PathOfPictures = QString::fromStdString(folder.Path().string());
  const struct {
    const char16_t* name;
    bool shown;
  } cases[] = {{u"Lum1.BMP", true}, {u"", false}, {u"missing.bmp", false}, {u"broken.bmp", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.name).toStdString());
    MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection});
    ASSERT_TRUE(Luminaire(hvLateral, hvFirst)->Picture(hv::Text(c.name)).ok());
    const auto document = Run("rptStandard2");
    EXPECT_EQ(Errors(*document), "");
    const auto& image = Get<report::Image>("imgFixture").Picture();
    // A mismatch here does not stop the test, so the pixel is read only if there is a picture.
    EXPECT_EQ(image != nullptr, c.shown);
    if (image) {
      EXPECT_EQ(image->pixelColor(5, 5), QColor(Qt::red));
    }
  }
}

TEST_F(LuminaireDetails, OnlyTheFirstInclinationPrintsAndLengthsKeepTheirUnitCaption) {
  // The unit is switched to feet before the road is made, yet the four unit fields must still
  // print "m".
  ASSERT_TRUE(settings().Unit(hvFeet).ok());
  MakeRoad({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvOneDirection});
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  // The two inclinations differ, so the single text "5.0" shows both that one value printed and
  // that it came from the first luminaire.
  ASSERT_TRUE(Luminaire(hvLateral, hvFirst)->Inclination(5).ok());
  ASSERT_TRUE(Luminaire(hvLateral, hvSecond)->Inclination(15).ok());
  const auto document = Run("rptStandard2");
  EXPECT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtInclination"), QStringList{"5.0"});
  EXPECT_EQ(TextsOf(*document, "lblDegree"), QStringList{"\u00B0"});
  for (const char* unit : {"txtUnit1", "txtUnit2", "txtUnit3", "txtUnit4"})
    EXPECT_EQ(TextsOf(*document, unit), QStringList{"m"}) << unit;
}

TEST_F(LuminaireDetails, ARefusedReadIsReportedOnceAndTheOtherSectionsPrint) {
  // The undefined arrangement is what makes the Format event of the GroupFixture band fail.
  MakeRoad({hvCIE30_2Standard, hvUndefined, hvRightDriving, hvOneDirection});
  SectionBuilders builders;
  builders.context = context;
  auto master = builders.Factory().Make("rptProject", builders.context);
  std::int32_t top = 0;
  builders.SetReportOfStandard(*master, "ROADDETAIL", top);
  builders.SetReportOfStandard2(*master, "LUMINAIRESDETAIL", top);
  const auto document = report::test::RunFixed(*master);
  // This has to be an ASSERT, because the lines below read errors[0].
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, "rptStandard2");
  EXPECT_EQ(document->errors[0].band, "GroupFixture");
  EXPECT_EQ(document->errors[0].event, "Format");
  // The road section of the same master still prints its width, so the error stays with the
  // section that raised it.
  EXPECT_EQ(TextsOf(*document, "txtRoadWidth", "rptStandard"), QStringList{"7.000 "});
}

TEST_F(LuminaireDetails, PageOfATwinAndOppositeRoad) {
  MakeRoad({hvCIE140Standard, hvTwinAndOpposite, hvRightDriving, hvOneDirection, 3, hvSTDLuminance});
  // The doubled central group puts both kinds of description on one page: its first luminaire has
  // id 0 and prints whole, its second has id 13 and is split, as is the lateral one.
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  Describe(hvLateral, hvFirst, 12, u"Street lantern/Glass/Faceted/HPS/150/Position 3");
  Describe(hvCentral, hvFirst, 0, u"Twin bracket lantern, own measurement");
  Describe(hvCentral, hvSecond, 13, u"Street lantern/Bowl/Faceted/HPS/100/Position 1");
  SavePicture("rptStandard2", "luminaire_details_twin_and_opposite.png");
}

}  // namespace
}  // namespace hv::reports::test
