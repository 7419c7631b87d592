// The standard-arrangement viewer: picture choice, layout record, lane lines,
// dimension texts and the control around them.
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

#include "controls/viewer/arrangement.h"
#include "controls/viewer/arrangement_pictures.h"
#include "controls/viewer/viewer.h"
#include "fake_standard.h"
#include "tests/controls/reference_picture.h"
#include "tests/support/picture_check.h"

namespace smallctl_test {
namespace {

// Same size as the control, which SizeIsFixed pins at 482 by 283, so positions worked out here
// hold for the painted control too.
const QSize kSurface(kSurfaceWidth, kSurfaceHeight);

// Six pixels per character: centring is then easy to work out by hand.
double FixedWidth(const QString& text) { return 6.0 * text.size(); }

// Runs the two drawing steps in the order a paint needs. The lanes come first because
// DrawArrangementLanes empties the overlay's texts as well as its lines, so the other order would
// lose the texts. When the lanes fail, the texts are skipped and the overlay comes back as far as
// it got.
Overlay DrawAll(const FakeStandard& s, const ArrangementLayout& layout, Status* status = nullptr) {
  Overlay o;
  Status st = DrawArrangementLanes(s, layout, kSurface, o);
  if (st.ok()) st = DrawDimensionTexts(s, layout, kSurface, FixedWidth, o);
  // Callers that pass no status get the overlay alone and have to judge success by its contents.
  if (status) *status = st;
  return o;
}

// Returns the first exact match in drawing order, or null. The pointer goes into o.texts, so it is
// valid while that overlay lives and its texts are not changed. Give the values in a test
// different numbers, or the match may be another text with the same digits.
const DimensionText* FindText(const Overlay& o, const QString& text) {
  for (const auto& t : o.texts)
    if (t.text == text) return &t;
  return nullptr;
}

// The size is fractional, hence setPointSizeF, since setPointSize takes whole points.
QFont ReportFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(8.25);
  return f;
}

// ---------------------------------------------------------------- picture table

struct PictureCase {
  hvStandardType type;
  hvArrangement arrangement;
  // Both flags go straight to ArrangementPictureNumber, so a row gives the answers directly and
  // needs no standard to read them from.
  bool luminance;
  bool emergency;
  hvDriving driving;
  // 0 stands for a combination that has no picture.
  int picture;
};

TEST(ArrangementPicture, TableOfPictures) {
  // The same arrangement leads to different pictures by standard, option and driving side. Twin
  // gives 111 for CEN keeping right, 110 for BS 2 keeping right and 112 for BS 10. CEN 2004
  // single-sided left gives 127 plain, but with luminance and an emergency lane 129 keeping right
  // and 128 keeping left.
  const PictureCase cases[] = {
      {hvCIE30_2Standard, hvSingleSidedLeft, false, false, hvRightDriving, 117},
      {hvCIE30_2Standard, hvSingleSidedLeft, false, false, hvLeftDriving, 117},
      {hvCENStandard, hvTwin, false, false, hvRightDriving, 111},
      {hvCIE140Standard, hvTwin, false, false, hvLeftDriving, 110},
      {hvCIE30_2Standard, hvTwinAndOpposite, false, false, hvRightDriving, 106},
      {hvCIE30_2Standard, hvTwinAndOpposite, false, false, hvLeftDriving, 107},
      {hvCIE30_2Standard, hvFreeWithCentral, false, false, hvLeftDriving, 115},
      {hvCIE30_2Standard, hvStaggeredLeftWithCentral, false, false, hvRightDriving, 0},
      {hvCIE30_2Standard, hvStaggeredRightWithCentral, false, false, hvLeftDriving, 0},
      {hvCIE30_2Standard, hvUndefined, false, false, hvRightDriving, 0},
      {hvBS2Standard, hvTwin, false, false, hvRightDriving, 110},
      {hvBS2Standard, hvStaggeredRightWithoutCentral, false, false, hvRightDriving, 101},
      {hvBS2Standard, hvTwinAndOpposite, false, false, hvRightDriving, 0},
      {hvBS2Standard, hvFreeWithoutCentral, false, false, hvRightDriving, 0},
      {hvBS3Standard, hvSingleSidedLeft, false, false, hvRightDriving, 0},
      {hvBS3Standard, hvSingleSidedRight, false, false, hvRightDriving, 124},
      {hvBS3Standard, hvTwin, false, false, hvRightDriving, 0},
      {hvBS3Standard, hvStaggeredLeftWithoutCentral, false, false, hvLeftDriving, 134},
      {hvBS10Standard, hvTwin, false, false, hvRightDriving, 112},
      {hvBS10Standard, hvOppositeWithCentral, false, false, hvRightDriving, 118},
      {hvBS10Standard, hvSingleSidedLeft, false, false, hvLeftDriving, 0},
      {hvCEN2004Standard, hvSingleSidedLeft, false, false, hvRightDriving, 127},
      {hvCEN2004Standard, hvTwin, false, false, hvRightDriving, 141},
      {hvCEN2004Standard, hvFreeWithCentral, false, false, hvLeftDriving, 154},
      {hvCEN2004Standard, hvTwin, true, false, hvRightDriving, 111},
      {hvCEN2004Standard, hvOppositeWithCentral, true, false, hvLeftDriving, 119},
      {hvCEN2004Standard, hvSingleSidedLeft, true, true, hvRightDriving, 129},
      {hvCEN2004Standard, hvSingleSidedLeft, true, true, hvLeftDriving, 128},
      {hvCEN2004Standard, hvTwin, true, true, hvLeftDriving, 112},
      {hvCEN2004Standard, hvOppositeWithCentral, true, true, hvLeftDriving, 118},
      {hvCEN2004Standard, hvFreeWithCentral, true, true, hvRightDriving, 157},
      {hvCEN2004Standard, hvStaggeredLeftWithCentral, true, true, hvRightDriving, 0},
      {hvUndefinedStandard, hvSingleSidedLeft, false, false, hvRightDriving, 0},
  };
  for (const auto& c : cases) {
    // An expectation and not an assertion, so one wrong row does not hide the rows after it.
    EXPECT_EQ(ArrangementPictureNumber(c.type, c.arrangement, c.luminance, c.emergency, c.driving), c.picture)
        << "type " << c.type << " arrangement " << c.arrangement << " lum " << c.luminance << " em "
        << c.emergency << " driving " << c.driving;
  }
}

// The numbers have gaps. The parts add up as 2 + 14 (106 to 119) + 1 + 23 (123 to 145) + 8 (150 to
// 157) = 48. A new picture has to be entered here, in the file of sums and on the sheet at the
// end, which has room for 48.
TEST(ArrangementPicture, FortyEightPicturesOfTheNumberedSet) {
  std::vector<int> expected{101, 103};
  for (int n = 106; n <= 119; ++n) expected.push_back(n);
  expected.push_back(121);
  for (int n = 123; n <= 145; ++n) expected.push_back(n);
  for (int n = 150; n <= 157; ++n) expected.push_back(n);
  ASSERT_EQ(expected.size(), 48u);
  // Vectors compare element by element, so the numbers must also come back in ascending order.
  EXPECT_EQ(ArrangementPictureNumbers(), expected);
  for (int n : expected) {
    const QImage image = ArrangementPicture(n);
    EXPECT_EQ(image.size(), QSize(kPictureWidth, kPictureHeight)) << n;
  }
  // Two ways to report a gap in the numbering: the image is null and the scene is an empty
  // optional. Callers have to test for them before use.
  EXPECT_TRUE(ArrangementPicture(102).isNull());
  EXPECT_FALSE(SceneOfPicture(120).has_value());
  // The emergency lane lies on the side traffic keeps to.
  EXPECT_TRUE(SceneOfPicture(128)->drivesOnLeft);
  EXPECT_FALSE(SceneOfPicture(129)->drivesOnLeft);
  // The scene belongs to the number and not to one standard. Picture 112 is used for the BS 10
  // twin as well as for the CEN 2004 twin with an emergency lane.
  EXPECT_EQ(SceneOfPicture(112)->kind, RoadKind::Emergency);
  EXPECT_EQ(SceneOfPicture(124)->kind, RoadKind::Footways);
}

// The road painter is shared with the assistants' road pictures; the viewer's
// pictures keep every pixel they had before it was shared. Antialiased pixels
// follow the rasteriser, so the sums hold for the Qt of the references.
TEST(ArrangementPicture, PixelsUnchangedByTheSharedPainter) {
  // qVersion() gives the Qt that is loaded at run time, which is the one that rasterises. The skip
  // leaves the test at once, so the file is not opened.
  if (QLatin1String(qVersion()) != QLatin1String("6.4.2")) GTEST_SKIP() << "sums taken with Qt 6.4.2";
  // The path is joined from adjacent literals, so HV_TEST_DATA must be defined as a string
  // literal.
  QFile file(QStringLiteral(HV_TEST_DATA "/pictures/arrangement_pictures.md5"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  int checked = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromLatin1(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    // One picture per line: the number, exactly one space, the sum. A second space would yield an
    // empty third part and stop the test at the size check, before parts[1] is used.
    const QStringList parts = line.split(u' ');
    ASSERT_EQ(parts.size(), 2) << line.toStdString();
    // A fixed format of four bytes per pixel makes the sum depend on the colours and not on the
    // format in which the picture was painted. It also justifies the width * 4 below.
    const QImage image = ArrangementPicture(parts[0].toInt()).convertToFormat(QImage::Format_RGB32);
    QCryptographicHash sum(QCryptographicHash::Md5);
    // Hashed row by row from the top, so the order of rows is part of the sum.
    for (int y = 0; y < image.height(); ++y)
      sum.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    // toHex() writes lower-case digits, so the sums in the file must be lower case too.
    EXPECT_EQ(QString::fromLatin1(sum.result().toHex()), parts[1]) << "picture " << parts[0].toStdString();
    ++checked;
  }
  // Catches a file that has lost lines, which the loop alone would pass without a word.
  EXPECT_EQ(checked, 48);
}

// Every standard, arrangement, driving side and option: the choice and the
// paint that follows ask the engine only for what applies.
TEST(SelectArrangementPicture, ReadsOnlyWhatAppliesInEveryCase) {
  // Counts the combinations that led to a picture. Without the check at the end, a choice that
  // answered 0 everywhere would skip each paint and still pass.
  int pictures = 0;
  for (int type = hvUndefinedStandard; type <= hvCEN2004Standard; ++type)
    for (int arrangement = hvUndefined; arrangement <= hvFreeWithCentral; ++arrangement)
      for (hvDriving driving : {hvRightDriving, hvLeftDriving})
        for (int options = 0; options < 4; ++options)
          for (int lanes : {1, 3}) {
            // A new standard and a new layout for each combination: the log of reads and the
            // fields left over from an earlier case would otherwise blur the result.
            FakeStandard s;
            s.type = static_cast<hvStandardType>(type);
            s.arrangement = static_cast<hvArrangement>(arrangement);
            s.driving = driving;
            // The counter runs from 0 to 3 as two bits: 1 is luminance alone, 2 the emergency lane
            // alone, 3 both. This includes the pairing of an emergency lane without a luminance
            // calculation.
            s.calculationCode = (options & 1) ? hvSTDLuminance : 0;
            s.hasEmergency = (options & 2) != 0;
            // Both positions are doubled, so the paint has a second luminaire to ask for in
            // whichever group is shown.
            s.doubled = {true, true};
            s.lanes = lanes;
            ArrangementLayout layout;
            auto picture = SelectArrangementPicture(s, layout);
            ASSERT_TRUE(picture.ok()) << type << " " << arrangement;
            if (*picture == 0) continue;
            ++pictures;
            Status st;
            // The overlay is thrown away. What counts is the status, which turns into a failure as
            // soon as a drawing step reads something the standard refuses.
            DrawAll(s, layout, &st);
            EXPECT_TRUE(st.ok()) << "type " << type << " arrangement " << arrangement << " driving "
                                 << driving << " options " << options << " code " << std::hex << st.value();
            // Checked after the paint, so neither the choice nor the drawing may have asked for
            // the driving side.
            if (s.type == hvBS2Standard || s.type == hvBS10Standard) {
              EXPECT_FALSE(s.Read("Driving"));
            }
          }
  EXPECT_GT(pictures, 0);
}

TEST(SelectArrangementPicture, ReadsTheOptionsOnlyWhereTheyChooseThePicture) {
  FakeStandard cie;
  cie.arrangement = hvSingleSidedLeft;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(cie, layout), 117);
  EXPECT_FALSE(cie.Read("Driving"));      // one picture for both sides
  EXPECT_FALSE(cie.Read("Calculation"));  // CEN 2004 only

  FakeStandard cen;
  cen.type = hvCEN2004Standard;
  cen.calculationCode = 0;
  cen.arrangement = hvSingleSidedRight;
  ASSERT_EQ(*SelectArrangementPicture(cen, layout), 124);
  EXPECT_TRUE(cen.Read("Calculation"));
  // Without a luminance calculation the picture is already settled, so the emergency lane is not
  // asked for. Compare the table: 127 and 129 differ by these two options together.
  EXPECT_FALSE(cen.Read("HasAEmergency"));

  FakeStandard none;
  none.type = hvBS2Standard;
  none.arrangement = hvTwinAndOpposite;
  ASSERT_EQ(*SelectArrangementPicture(none, layout), 0);
  // The whole log is compared, which fixes the order and rules out repeated reads: the type first,
  // then the arrangement, then nothing more because BS 2 has no picture for it.
  EXPECT_EQ(none.reads, (std::vector<std::string>{"Type", "Arrangement"}));

  FakeStandard undefined;
  undefined.type = hvUndefinedStandard;
  ASSERT_EQ(*SelectArrangementPicture(undefined, layout), 0);
  // An undefined standard ends the choice before the arrangement is read.
  EXPECT_EQ(undefined.reads, (std::vector<std::string>{"Type"}));
}

// A source whose option read fails: the failure reaches the caller unchanged.
class RefusingStandard : public FakeStandard {
 public:
  // A bare Code converts to a failed Result. The other reads keep the behaviour of the fake, so a
  // failure seen by a test comes from this one.
  Result<bool> Calculation(hvSTDCalculationCode) const override { return Code::StandardUndefined; }
};

TEST(SelectArrangementPicture, EngineFailureReachesTheCaller) {
  RefusingStandard s;
  // Needed for the failure to show up: the default type is CIE 30.2, which does not ask for the
  // calculation at all.
  s.type = hvCEN2004Standard;
  ArrangementLayout layout;
  auto r = SelectArrangementPicture(s, layout);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.status(), Code::StandardUndefined);
}

// ---------------------------------------------------------------- layout record

TEST(SelectArrangementPicture, LayoutOfCie302SingleSidedLeft) {
  FakeStandard s;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 117);
  // Starts from a new record and sets what should differ, so a field that the choice assigns by
  // mistake fails the comparison too.
  ArrangementLayout expected;
  expected.ShowSpacing = true;
  expected.RoadWidthX = 200;
  expected.SpacingX = 385;
  // The five numbers are x positions. The name is centred on 160 and the angle on 182; the next
  // three texts start at 68, 162 (overhang) and 10 (height). The dimension text test for the same
  // case prints them there.
  expected.Group[0] = {true, hvLateral, false, 160, 182, 68, 162, 10};
  EXPECT_EQ(layout, expected);
}

TEST(SelectArrangementPicture, LayoutOfCen2004TwinWithEmergencyKeepingLeft) {
  FakeStandard s;
  s.type = hvCEN2004Standard;
  s.arrangement = hvTwin;
  s.hasEmergency = true;
  s.driving = hvLeftDriving;
  // Indexed by position, lateral first and central second, and not by group slot. A twin shows its
  // central luminaires in Group[0], so the second value is the one that ends up there.
  s.doubled = {false, true};
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 112);
  ArrangementLayout expected;
  expected.HasHardShoulder = true;
  expected.HasSecondCarriageway = true;
  expected.DrivesOnLeft = true;
  expected.ShowCentralReserve = true;
  expected.ShowSpacing = true;
  expected.ShowEmergency = true;
  expected.RoadWidthX = 225;
  expected.SpacingX = 60;
  expected.CentralReserveX = 407;
  expected.EmergencyX = 125;
  expected.Group[0] = {true, hvCentral, true, 320, 305, 376, 278, 430};
  EXPECT_EQ(layout, expected);
}

// One row of the position table: what the standard answers, then the picture and the layout fields
// expected from it. Fields not listed here are not checked by these rows.
struct LayoutCase {
  hvStandardType type;
  hvArrangement arrangement;
  hvDriving driving;
  bool luminance, emergency;
  int picture;
  int roadWidthX, spacingX, emergencyX;
  bool showEmergency, drivesOnLeft;
};

TEST(SelectArrangementPicture, TextPositionsOfTheStandards) {
  // emergencyX -1: not assigned by this case (stays 0 on a new record).
  const LayoutCase cases[] = {
      {hvBS2Standard, hvSingleSidedLeft, hvRightDriving, false, false, 117, 195, 385, 0, false, false},
      {hvBS3Standard, hvSingleSidedRight, hvRightDriving, false, false, 124, 232, 60, 0, false, false},
      {hvBS10Standard, hvOppositeWithCentral, hvRightDriving, false, false, 118, 225, 385, 128, true, true},
      {hvCEN2004Standard, hvSingleSidedLeft, hvRightDriving, false, false, 127, 240, 385, 0, false, false},
      {hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, false, false, 124, 220, 60, 0, false, false},
      {hvCEN2004Standard, hvFreeWithoutCentral, hvRightDriving, false, false, 137, 225, 385, 0, false, false},
      {hvCEN2004Standard, hvStaggeredLeftWithoutCentral, hvRightDriving, false, false, 134, 230, 385, 0, false, false},
      {hvCEN2004Standard, hvTwin, hvLeftDriving, true, false, 110, 200, 60, 0, false, true},
      {hvCEN2004Standard, hvSingleSidedLeft, hvRightDriving, true, true, 129, 185, 385, 350, true, false},
      {hvCEN2004Standard, hvSingleSidedRight, hvRightDriving, true, true, 125, 165, 60, 330, true, false},
      {hvCEN2004Standard, hvStaggeredLeftWithoutCentral, hvRightDriving, true, true, 136, 170, 385, 325, true, false},
      {hvCEN2004Standard, hvOppositeWithCentral, hvRightDriving, true, true, 145, 175, 60, 330, true, false},
      {hvCEN2004Standard, hvSingleSidedLeft, hvLeftDriving, true, true, 128, 240, 385, 125, true, true},
      {hvCEN2004Standard, hvSingleSidedRight, hvLeftDriving, true, true, 126, 220, 60, 105, true, true},
      {hvCEN2004Standard, hvFreeWithoutCentral, hvLeftDriving, true, true, 138, 240, 385, 105, true, true},
      {hvCEN2004Standard, hvStaggeredRightWithoutCentral, hvLeftDriving, true, true, 132, 230, 60, 125, true, true},
      {hvCEN2004Standard, hvTwinAndOpposite, hvLeftDriving, true, true, 151, 225, 60, 125, true, true},
  };
  for (const auto& c : cases) {
    FakeStandard s;
    // The BS 10 row shows that the layout follows the picture and not the answers alone. It keeps
    // right and has no emergency option set, yet picture 118 comes with DrivesOnLeft and an
    // emergency text at 128.
    s.type = c.type;
    s.arrangement = c.arrangement;
    s.driving = c.driving;
    s.calculationCode = c.luminance ? hvSTDLuminance : 0;
    s.hasEmergency = c.emergency;
    // Must be new for each row. A record used twice keeps fields that the later case does not
    // assign, and the zeros expected for emergencyX would fail after a row that set it.
    ArrangementLayout layout;
    ASSERT_EQ(*SelectArrangementPicture(s, layout), c.picture) << c.type << " " << c.arrangement;
    EXPECT_EQ(layout.RoadWidthX, c.roadWidthX) << c.picture;
    EXPECT_EQ(layout.SpacingX, c.spacingX) << c.picture;
    EXPECT_EQ(layout.EmergencyX, c.emergencyX) << c.picture;
    EXPECT_EQ(layout.ShowEmergency, c.showEmergency) << c.picture;
    // In these rows the hard shoulder and the emergency text go together, so one expected value
    // serves both.
    EXPECT_EQ(layout.HasHardShoulder, c.showEmergency) << c.picture;
    EXPECT_EQ(layout.DrivesOnLeft, c.drivesOnLeft) << c.picture;
  }
}

TEST(SelectArrangementPicture, TwinAndOppositeShowsBothGroups) {
  FakeStandard s;
  s.arrangement = hvTwinAndOpposite;
  s.doubled = {false, true};
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 106);
  // The lateral luminaires stay in Group[0] and the central ones in Group[1]. The driving side
  // decides which half of the picture each takes: keeping right puts the lateral name at 320 and
  // the central one at 160.
  EXPECT_EQ(layout.Group[0], (GroupEntry{true, hvLateral, false, 320, 305, 376, 278, 430}));
  EXPECT_EQ(layout.Group[1], (GroupEntry{true, hvCentral, true, 160, 182, 68, 182, 10}));
  EXPECT_EQ(layout.CentralReserveX, 34);
  EXPECT_FALSE(layout.DrivesOnLeft);

  // Keeping left changes the halves over, but the positions are not a plain exchange. The group on
  // the right half now has its angle at 288 and not 305, and its overhang at 258 and not 278.
  s.driving = hvLeftDriving;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 107);
  EXPECT_EQ(layout.Group[0], (GroupEntry{true, hvLateral, false, 160, 182, 68, 162, 10}));
  EXPECT_EQ(layout.Group[1], (GroupEntry{true, hvCentral, true, 320, 288, 376, 258, 430}));
}

// Three choices run on one record, as when a control is refreshed again and again. The choice does
// not reset the record first, so a value from an earlier case can survive and the Show switches
// decide whether it is drawn.
TEST(SelectArrangementPicture, LaterRefreshKeepsWhatItsCaseLeavesAlone) {
  FakeStandard s;
  s.arrangement = hvTwin;
  s.driving = hvLeftDriving;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 110);
  // Single-sided: DrivesOnLeft and CentralReserveX are kept; the reserve text is switched off.
  s.arrangement = hvSingleSidedRight;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 109);
  EXPECT_TRUE(layout.DrivesOnLeft);
  EXPECT_EQ(layout.CentralReserveX, 407);
  EXPECT_FALSE(layout.ShowCentralReserve);
  EXPECT_FALSE(layout.HasSecondCarriageway);

  // A case without a picture sets only the fields before the arrangement is read.
  const ArrangementLayout before = layout;
  s.type = hvBS2Standard;
  s.arrangement = hvFreeWithCentral;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 0);
  ArrangementLayout expected = before;
  // The road width position of BS 2, assigned from the type before the arrangement turns out to
  // have no picture.
  expected.RoadWidthX = 195;
  // Group[0] counts as shown even though there is nothing to draw. Whoever uses the record has to
  // go by the picture number 0 and not by these switches.
  expected.Group[0].GroupShown = true;
  expected.Group[1].GroupShown = false;
  EXPECT_EQ(layout, expected);
}

// The layout alone, without a standard to read: CEN 2004, opposite with a
// central reserve, luminance and an emergency lane, traffic keeping right.
TEST(LayOutArrangement, Cen2004OppositeWithCentralEmergencyKeepingRight) {
  ArrangementLayout layout;
  // Set by hand because no standard is read here. It has to come through both calls, as the third
  // value of the expected group shows.
  layout.Group[0].GroupDoubled = true;  // read from the standard: left alone
  // The first of two steps: it lays out what depends on the standard alone and answers whether
  // there is a standard to go on with. LayOutArrangement then fills in the rest on the same
  // record.
  ASSERT_TRUE(LayOutStandard(hvCEN2004Standard, layout));
  // The last value, false, means that traffic does not keep left. The result matches the row for
  // picture 145 in the table above: road width at 175, spacing at 60, emergency lane at 330.
  LayOutArrangement({hvCEN2004Standard, hvOppositeWithCentral, true, true, false}, layout);
  ArrangementLayout expected;
  expected.HasHardShoulder = true;
  expected.HasSecondCarriageway = true;
  expected.ShowCentralReserve = true;
  expected.ShowSpacing = true;
  expected.ShowEmergency = true;
  expected.RoadWidthX = 175;
  expected.SpacingX = 60;
  expected.CentralReserveX = 34;
  expected.EmergencyX = 330;
  expected.Group[0] = {true, hvLateral, true, 320, 305, 376, 278, 430};  // set R
  EXPECT_EQ(layout, expected);

  // An undefined standard assigns the text switches alone.
  ArrangementLayout before = layout;
  // The record still holds the CEN 2004 layout, so this shows what is left alone: positions,
  // groups and carriageway flags stay as they were, and ShowSpacing is still true.
  EXPECT_FALSE(LayOutStandard(hvUndefinedStandard, layout));
  before.ShowCentralReserve = false;
  before.ShowEmergency = false;
  EXPECT_EQ(layout, before);
}

// ---------------------------------------------------------------- lane lines

TEST(DrawArrangementLanes, Cie302TwoLanesGiveOneLine) {
  FakeStandard s;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 117);
  Overlay o;
  ASSERT_TRUE(DrawArrangementLanes(s, layout, kSurface, o).ok());
  // Lines separate lanes, so n lanes give n - 1 lines; the fake has two lanes by default.
  ASSERT_EQ(o.lanes.size(), 1u);
  EXPECT_EQ(o.lanes[0].p1(), QPointF(239, 154.5));
  EXPECT_DOUBLE_EQ(o.lanes[0].p2().x(), 241.0);
  // Eight tenths of the surface height plus 15: 226.4 + 15 = 241.4.
  EXPECT_DOUBLE_EQ(o.lanes[0].p2().y(), 283 * 8.0 / 10 + 15);
}

TEST(DrawArrangementLanes, HardShoulderAndSecondCarriageway) {
  FakeStandard s;
  s.type = hvCEN2004Standard;
  s.arrangement = hvTwin;
  s.hasEmergency = true;
  s.driving = hvLeftDriving;
  // Three lanes give two lines per carriageway, four together. The first carriageway's lines come
  // before those of the second.
  s.lanes = 3;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 112);
  Overlay o;
  ASSERT_TRUE(DrawArrangementLanes(s, layout, kSurface, o).ok());
  ASSERT_EQ(o.lanes.size(), 4u);
  // A carriageway is 204 wide at the lower end, so each of three lanes takes 68. The first
  // carriageway starts at 164, giving 232 and 300.
  EXPECT_DOUBLE_EQ(o.lanes[0].p2().x(), 204.0 / 3 + 164);
  EXPECT_DOUBLE_EQ(o.lanes[1].p2().x(), 2 * 204.0 / 3 + 164);
  EXPECT_DOUBLE_EQ(o.lanes[2].p2().x(), 204.0 / 3 + 390);
  // 136 + 390 = 526 lies beyond the 482 pixels of the surface. Lines are recorded even where they
  // run off the picture, and the same happens on the left further down with 68 - 163 = -95.
  EXPECT_DOUBLE_EQ(o.lanes[3].p2().x(), 2 * 204.0 / 3 + 390);

  // Traffic keeping right: lanes from 114, the second carriageway from -163.
  s.driving = hvRightDriving;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 142);
  ASSERT_TRUE(DrawArrangementLanes(s, layout, kSurface, o).ok());
  // Drawn into the overlay that already held four lines: still four and not eight, because each
  // call clears the old ones first.
  ASSERT_EQ(o.lanes.size(), 4u);
  EXPECT_DOUBLE_EQ(o.lanes[0].p2().x(), 204.0 / 3 + 114);
  EXPECT_DOUBLE_EQ(o.lanes[2].p2().x(), 204.0 / 3 - 163);
}

TEST(DrawArrangementLanes, CasesWithoutLines) {
  // The expected count covers both carriageways: two lanes with a central reserve give one line on
  // each, so 2, while three lanes on a single carriageway also give 2.
  struct Case {
    hvStandardType type;
    hvArrangement arrangement;
    int code;
    int lanes;
    std::size_t lines;
  };
  const Case cases[] = {
      {hvBS3Standard, hvOppositeWithoutCentral, 0, 3, 0},          // no lanes for BS3
      {hvCEN2004Standard, hvOppositeWithoutCentral, 0, 3, 0},      // no luminance calculation
      {hvCENStandard, hvOppositeWithoutCentral, 0, 3, 2},          // CEN without luminance: lines
      {hvCIE140Standard, hvOppositeWithoutCentral, 0, 3, 2},
      {hvCIE30_2Standard, hvTwin, hvSTDLuminance, 1, 0},          // one lane: none on either carriageway
      {hvCIE30_2Standard, hvFreeWithCentral, hvSTDLuminance, 2, 2},
  };
  for (const auto& c : cases) {
    FakeStandard s;
    s.type = c.type;
    s.arrangement = c.arrangement;
    s.calculationCode = c.code;
    s.lanes = c.lanes;
    ArrangementLayout layout;
    ASSERT_NE(*SelectArrangementPicture(s, layout), 0);
    // Forgets the reads made by the choice, so the check for CountLanes below speaks of the lane
    // drawing alone.
    s.reads.clear();
    Overlay o;
    o.texts.push_back({});  // the previous paint's texts are cleared too
    ASSERT_TRUE(DrawArrangementLanes(s, layout, kSurface, o).ok());
    EXPECT_EQ(o.lanes.size(), c.lines) << c.type;
    EXPECT_TRUE(o.texts.empty());
    if (c.type == hvBS3Standard) {
      EXPECT_FALSE(s.Read("CountLanes"));
    }
  }
}

// ---------------------------------------------------------------- dimension texts

TEST(DrawDimensionTexts, Cie302SingleSidedLeft) {
  FakeStandard s;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 117);
  Overlay o;
  ASSERT_TRUE(DrawDimensionTexts(s, layout, kSurface, FixedWidth, o).ok());
  // The full list is compared, so the drawing order is fixed as well as place and colour. The
  // centred texts start half their width to the left of the layout's position: the name has 9
  // characters, 54 pixels, and starts at 160 - 27 = 133.
  const std::vector<DimensionText> expected = {
      {QPointF(211, 208), "R3 ( 0.07)", Qt::white},
      {QPointF(200, 251), "2 x 3.500 = 7.000", Qt::black},
      {QPointF(385, 198), "30.000", Qt::black},
      {QPointF(10, 151), "10.000", Qt::black},
      {QPointF(162, 158), "1.500", Qt::black},
      {QPointF(68, 158), "0.500", Qt::black},
      {QPointF(182 - 6.0 * 4 / 2, 53), QString("5.0") + QChar(0x00B0), Qt::black},
      {QPointF(160 - 6.0 * 9 / 2, 25), "Lateral A", Qt::black},
  };
  EXPECT_EQ(o.texts, expected);
}

TEST(DrawDimensionTexts, Cen2004TwinWithEmergencyAndDoubledPosition) {
  FakeStandard s;
  s.type = hvCEN2004Standard;
  s.arrangement = hvTwin;
  s.hasEmergency = true;
  s.driving = hvLeftDriving;
  s.doubled = {false, true};
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 112);
  Overlay o;
  ASSERT_TRUE(DrawDimensionTexts(s, layout, kSurface, FixedWidth, o).ok());
  ASSERT_NE(FindText(o, "2 x 3.500 = 7.000"), nullptr);
  EXPECT_EQ(FindText(o, "2 x 3.500 = 7.000")->topLeft, QPointF(225, 251));
  EXPECT_EQ(FindText(o, "2.000")->topLeft, QPointF(407, 251));  // central reserve
  EXPECT_EQ(FindText(o, "2.500")->topLeft, QPointF(125, 251));  // emergency lane
  // The height is the central position's own, 12, and not the lateral 10, since this group shows
  // the central luminaires.
  EXPECT_EQ(FindText(o, "12.000")->topLeft, QPointF(430, 151));  // central height at set R
  const auto* a = FindText(o, "Central A");
  const auto* b = FindText(o, "Central B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->topLeft, QPointF(320 - 27, 25));
  EXPECT_EQ(b->topLeft, QPointF(320 - 27, 38));  // 13 pixels below the first name
}

// A name longer than the picture is wide stays whole on it, shortened; a
// long one that fits moves in from the edge instead of running past it.
TEST(DrawDimensionTexts, LuminaireNamesStayOnThePicture) {
  FakeStandard s;
  // A doubled lateral position prints two names, so one drawing covers both the shortened and the
  // whole one.
  s.doubled = {true, false};
  s.fixtures[0][0] = {U("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 5.0f};
  s.fixtures[0][1] = {U("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 5.0f};
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 117);
  Overlay o;
  ASSERT_TRUE(DrawDimensionTexts(s, layout, kSurface, FixedWidth, o).ok());
  // 474 pixels of room hold 79 characters: 78 letters and the ellipsis.
  const auto* first = FindText(o, QString(78, QLatin1Char('W')) + QChar(0x2026));
  ASSERT_NE(first, nullptr);
  // Four pixels stay free on either side: 482 - 8 = 474 of room, and 474 / 6 = 79 characters.
  EXPECT_EQ(first->topLeft, QPointF(4, 25));
  // 240 pixels wide centred at 160 would start at 40: it does, whole.
  const auto* second = FindText(o, QString(40, QLatin1Char('W')));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->topLeft, QPointF(40, 38));
}

TEST(DrawDimensionTexts, TwinAndOppositeSecondGroupAboveTheFirst) {
  FakeStandard s;
  s.arrangement = hvTwinAndOpposite;
  s.doubled = {true, true};
  // Differs from the lateral overhang of 1.500, so the text can be told apart when it is looked up
  // below.
  s.overhang[hvCentral] = 2.25f;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 106);
  Overlay o;
  ASSERT_TRUE(DrawDimensionTexts(s, layout, kSurface, FixedWidth, o).ok());
  EXPECT_EQ(FindText(o, "Lateral A")->topLeft, QPointF(320 - 27, 25));
  EXPECT_EQ(FindText(o, "Lateral B")->topLeft, QPointF(320 - 27, 38));
  // The second group's names start at 0 and 13, 25 pixels above those of the first. This goes by
  // slot and not by position: the central name of a plain twin, in Group[0], stands at 25.
  EXPECT_EQ(FindText(o, "Central A")->topLeft, QPointF(160 - 27, 0));
  EXPECT_EQ(FindText(o, "Central B")->topLeft, QPointF(160 - 27, 13));
  EXPECT_EQ(FindText(o, "2.250")->topLeft, QPointF(182, 158));  // central overhang at set L2
  // Five characters are 30 pixels wide, so the text centred on 182 starts at 167.
  EXPECT_EQ(FindText(o, "10.0\u00B0")->topLeft, QPointF(182 - 15, 53));
}

TEST(DrawDimensionTexts, Bs3PrintsTheRoadWidthAloneAboveTheRoad) {
  FakeStandard s;
  s.type = hvBS3Standard;
  s.arrangement = hvOppositeWithoutCentral;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 123);
  Overlay o;
  ASSERT_TRUE(DrawArrangementLanes(s, layout, kSurface, o).ok());
  ASSERT_TRUE(DrawDimensionTexts(s, layout, kSurface, FixedWidth, o).ok());
  EXPECT_TRUE(o.lanes.empty());
  // Stops the test before the two elements are indexed.
  ASSERT_GE(o.texts.size(), 2u);
  // The road width stands at 232 and not at the 251 used by the other standards tested here, and
  // it comes first because no road surface precedes it.
  EXPECT_EQ(o.texts[0], (DimensionText{QPointF(231, 232), "7.000", Qt::black}));
  EXPECT_EQ(o.texts[1].text, "30.000");
  EXPECT_FALSE(s.Read("RoadSurface"));
  EXPECT_FALSE(s.Read("CountLanes"));
}

TEST(DrawDimensionTexts, WithoutLuminanceCalculation) {
  // CEN 2004: the road width alone, no road surface.
  FakeStandard cen2004;
  cen2004.type = hvCEN2004Standard;
  cen2004.calculationCode = 0;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(cen2004, layout), 127);
  Overlay o = DrawAll(cen2004, layout);
  // The first text, since the road surface that would otherwise lead the list is left out.
  EXPECT_EQ(o.texts[0], (DimensionText{QPointF(240, 251), "7.000", Qt::black}));
  EXPECT_FALSE(cen2004.Read("RoadSurface"));

  // CEN: no road surface, the lanes text in full.
  FakeStandard cen;
  cen.type = hvCENStandard;
  cen.calculationCode = 0;
  // With no surface set, the fake refuses to be asked for one. The good status below therefore
  // proves that the drawing did not ask.
  cen.roadSurface.reset();
  // The record of the previous case is used again. The road width position has moved from 240 to
  // 200, as the text below shows.
  ASSERT_EQ(*SelectArrangementPicture(cen, layout), 117);
  Status st;
  o = DrawAll(cen, layout, &st);
  ASSERT_TRUE(st.ok());
  EXPECT_EQ(o.texts[0], (DimensionText{QPointF(200, 251), "2 x 3.500 = 7.000", Qt::black}));
}

TEST(DrawDimensionTexts, FreeArrangementsPrintNoLuminaireTexts) {
  FakeStandard s;
  s.type = hvCEN2004Standard;
  s.hasEmergency = true;
  s.arrangement = hvFreeWithCentral;
  s.driving = hvLeftDriving;
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 155);
  Status st;
  Overlay o = DrawAll(s, layout, &st);
  ASSERT_TRUE(st.ok());
  std::vector<QString> texts;
  for (const auto& t : o.texts) texts.push_back(t.text);
  // The list is complete, so the spacing is missing too. The position table does give SpacingX a
  // value for a free arrangement without central reserve, so a position in the record does not
  // mean that its text is printed.
  EXPECT_EQ(texts, (std::vector<QString>{"R3 ( 0.07)", "2 x 3.500 = 7.000", "2.000", "2.500"}));
  EXPECT_FALSE(s.Read("Height"));
  EXPECT_FALSE(s.Read("Fixture"));
}

TEST(DrawDimensionTexts, NumbersUseTheUsersDecimalSeparator) {
  // The default locale belongs to the whole process. The test switches back to English before it
  // ends, because the other tests here expect a decimal point.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // No separator between thousands: 1234,500 and not 1.234,500.
  EXPECT_EQ(FormatNumber(1234.5, 3), "1234,500");
  // Rounded and not cut off.
  EXPECT_EQ(FormatNumber(2.346, 2), "2,35");
  EXPECT_EQ(FormatNumber(3, 0), "3");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FormatNumber(1234.5, 3), "1234.500");
  EXPECT_EQ(FormatNumber(5, 1), "5.0");
}

TEST(DrawDimensionTexts, EngineRefusalStopsTheTexts) {
  FakeStandard s;
  s.roadSurface.reset();  // a CIE 30.2 road without surface: the engine refuses it
  ArrangementLayout layout;
  ASSERT_EQ(*SelectArrangementPicture(s, layout), 117);
  Status st;
  Overlay o = DrawAll(s, layout, &st);
  EXPECT_EQ(st, Code::NotApplicableOnStandard);
  EXPECT_EQ(o.lanes.size(), 1u);
  // The road surface is the first text to be drawn, so its refusal leaves none behind, while the
  // line drawn by the step before stays.
  EXPECT_TRUE(o.texts.empty());
}

// ---------------------------------------------------------------- the control

QImage Grab(const Viewer& v) {
  QImage image(kSurface, QImage::Format_RGB32);
  // A colour no test expects: a pixel that Paint leaves untouched stays magenta and breaks the
  // check for a uniform picture.
  image.fill(Qt::magenta);
  QPainter p(&image);
  // The status is dropped, so tests that use this helper judge the pixels alone.
  v.Paint(p).ignore();
  return image;
}

// QColor compares its colour model and alpha as well, so pass an opaque RGB colour. An image
// without pixels counts as uniform because the loops do not run.
bool IsUniform(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != colour) return false;
  return true;
}

TEST(Viewer, WithoutStandardShowsOnlyTheBackground) {
  Viewer v;
  EXPECT_EQ(v.Standard(), nullptr);
  EXPECT_EQ(v.BackColor(), QColor(Qt::white));
  EXPECT_TRUE(IsUniform(Grab(v), Qt::white));
  // A refresh without a standard is reported as a failure, while painting without one is allowed
  // and gives the background.
  EXPECT_EQ(v.Refresh(), Code::E_POINTER);
  EXPECT_EQ(v.PictureNumber(), 0);
  v.BackColor(QColor(10, 20, 30));
  // Goes through the widget's own painting instead of calling Paint directly, so both ways are
  // covered.
  EXPECT_TRUE(IsUniform(v.grab().toImage().convertToFormat(QImage::Format_RGB32), QColor(10, 20, 30)));
}

TEST(Viewer, SizeIsFixed) {
  Viewer v;
  v.resize(1000, 50);
  EXPECT_EQ(v.size(), QSize(482, 283));
  // The position is taken over and only the size is held.
  v.setGeometry(5, 6, 10, 10);
  EXPECT_EQ(v.geometry(), QRect(5, 6, 482, 283));
}

TEST(Viewer, RefreshDrawsThePictureAndPaintReadsTheStandardAgain) {
  auto first = std::make_shared<FakeStandard>();
  Viewer v;
  v.Font(ReportFont());
  QStringList changed;
  // Connected after the font was set, so the list holds nothing from that call.
  QObject::connect(&v, &Viewer::PropertyChanged, [&](const QString& n) { changed << n; });
  v.Standard(first);
  EXPECT_EQ(changed, QStringList{"Standard"});
  EXPECT_EQ(v.PictureNumber(), 0);  // handing over draws nothing
  ASSERT_TRUE(v.Refresh().ok());
  EXPECT_EQ(v.PictureNumber(), 117);
  const QImage once = Grab(v);
  ASSERT_TRUE(v.Refresh().ok());
  EXPECT_EQ(Grab(v), once);  // two refreshes give the same surface

  // Another standard without a refresh: the old picture with the new values.
  auto second = std::make_shared<FakeStandard>();
  second->arrangement = hvTwin;
  // The fake's default is 30, so the printed spacing has to change although the picture does not.
  second->spacing = 44;
  v.Standard(second);
  const QImage between = Grab(v);
  EXPECT_EQ(v.PictureNumber(), 117);
  EXPECT_NE(between, once);
  // No refresh has run since the second standard was handed over, so this read comes from
  // painting.
  EXPECT_TRUE(second->Read("Spacing"));
  ASSERT_TRUE(v.Refresh().ok());
  EXPECT_EQ(v.PictureNumber(), 111);
}

TEST(Viewer, CaseWithoutPictureClearsToTheBackgroundAndReadsNothingMore) {
  auto s = std::make_shared<FakeStandard>();
  Viewer v;
  v.Standard(s);
  ASSERT_TRUE(v.Refresh().ok());
  ASSERT_EQ(v.PictureNumber(), 117);
  // Changed through the shared pointer: the viewer holds the same object and finds the new answers
  // at its next refresh.
  s->type = hvBS2Standard;
  s->arrangement = hvTwinAndOpposite;
  // Having no picture is a valid outcome and not a failure, so the status is good and the old
  // picture goes.
  ASSERT_TRUE(v.Refresh().ok());
  EXPECT_EQ(v.PictureNumber(), 0);
  EXPECT_TRUE(v.SurfacePicture().isNull());
  // Clears the reads of the refresh, so the check after Grab sees those of the paint alone.
  s->reads.clear();
  EXPECT_TRUE(IsUniform(Grab(v), Qt::white));
  EXPECT_TRUE(s->reads.empty());
}

TEST(Viewer, RefreshPassesEngineFailuresAndKeepsThePicture) {
  auto good = std::make_shared<FakeStandard>();
  Viewer v;
  v.Standard(good);
  ASSERT_TRUE(v.Refresh().ok());
  auto bad = std::make_shared<RefusingStandard>();
  bad->type = hvCEN2004Standard;
  v.Standard(bad);
  EXPECT_EQ(v.Refresh(), Code::StandardUndefined);
  // A failed refresh leaves the last picture in place. A case without a picture, in the test
  // above, clears it.
  EXPECT_EQ(v.PictureNumber(), 117);
}

TEST(Viewer, BackColorAndFontSurviveSaveAndReload) {
  QWidget host;
  host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  // The viewers are local objects with host as their parent. They are declared after it and so
  // destroyed before it; the other way round, host would delete objects it does not own on the
  // heap.
  Viewer v(&host);
  EXPECT_EQ(v.Font(), host.font());  // the container's font
  v.BackColor(QColor(1, 2, 3));
  v.Font(ReportFont());
  // Set so that the check on the bag means something: the standard is held at run time and is not
  // stored.
  v.Standard(std::make_shared<FakeStandard>());
  QVariantMap bag;
  v.WriteProperties(bag);
  EXPECT_FALSE(bag.contains("Standard"));

  Viewer reloaded(&host);
  reloaded.ReadProperties(bag);
  EXPECT_EQ(reloaded.BackColor(), QColor(1, 2, 3));
  EXPECT_EQ(reloaded.Font(), ReportFont());
  EXPECT_EQ(reloaded.Standard(), nullptr);

  // Stored properties without a colour: the colour of button faces.
  Viewer empty(&host);
  empty.ReadProperties(QVariantMap{});
  EXPECT_EQ(empty.BackColor(), empty.palette().color(QPalette::Button));
  // With no stored font the viewer goes on using its container's, as a new one does.
  EXPECT_EQ(empty.Font(), host.font());
}

// ---------------------------------------------------------------- pictures for a person

TEST(Viewer, SavesPicturesOfSeveralArrangements) {
  // One picture to save. The name becomes part of the file name and also selects the reference
  // picture, so renaming a shot needs its reference renamed too.
  struct Shot {
    const char* name;
    hvStandardType type;
    hvArrangement arrangement;
    hvDriving driving;
    bool luminance, emergency;
    std::array<bool, 2> doubled;
  };
  const Shot shots[] = {
      {"cie302_single_left", hvCIE30_2Standard, hvSingleSidedLeft, hvRightDriving, true, false, {false, false}},
      {"cie302_twin_opposite_right", hvCIE30_2Standard, hvTwinAndOpposite, hvRightDriving, true, false, {false, true}},
      {"cen2004_twin_emergency_left", hvCEN2004Standard, hvTwin, hvLeftDriving, true, true, {false, true}},
      {"cen2004_single_left_emergency_right", hvCEN2004Standard, hvSingleSidedLeft, hvRightDriving, true, true, {false, false}},
      {"bs10_opposite_central", hvBS10Standard, hvOppositeWithCentral, hvLeftDriving, false, false, {true, false}},
      {"bs3_opposite", hvBS3Standard, hvOppositeWithoutCentral, hvLeftDriving, false, false, {false, false}},
      {"cen2004_free_central_plain_right", hvCEN2004Standard, hvFreeWithCentral, hvRightDriving, false, false, {false, false}},
      {"cen_staggered_right", hvCENStandard, hvStaggeredRightWithoutCentral, hvRightDriving, true, false, {false, false}},
  };
  for (const auto& shot : shots) {
    auto s = std::make_shared<FakeStandard>();
    s->type = shot.type;
    s->arrangement = shot.arrangement;
    s->driving = shot.driving;
    s->calculationCode = shot.luminance ? hvSTDLuminance : 0;
    s->hasEmergency = shot.emergency;
    s->doubled = shot.doubled;
    s->lanes = 3;
    s->laneWidth = 3.75f;
    // The first index is the position, lateral then central, and the second the luminaire at it.
    // The second luminaire keeps the fake's own name, which is what the doubled shots print below
    // this one.
    s->fixtures[0][0].Description = U("Orvik Street 250");
    s->fixtures[1][0].Description = U("Orvik Twin 150");
    Viewer v;
    v.Font(ReportFont());
    v.Standard(s);
    ASSERT_TRUE(v.Refresh().ok()) << shot.name;
    ASSERT_NE(v.PictureNumber(), 0) << shot.name;
    const QString name = QStringLiteral("viewer_") + shot.name;
    const QImage drawn = v.grab().toImage();
    // Saved before the comparison, so the picture is there to look at even when it differs from
    // the reference.
    hvtest::SavePicture(drawn, name + ".png");
    hvtest::ExpectReferencePicture(drawn, name, QStringLiteral("Arial"));
  }
  // Every bare picture on one sheet, six across.
  const auto numbers = ArrangementPictureNumbers();
  // Six columns by eight rows hold exactly the 48 pictures, each with a strip of 14 pixels above
  // it for its number. Further pictures need more rows, or they fall off the sheet.
  QImage sheet(6 * kPictureWidth, 8 * (kPictureHeight + 14), QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  QPainter p(&sheet);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // The remainder gives the column and the quotient the row. Index 7, picture 111, goes to
    // column 1 of row 1, the second place in the second row.
    const int x = static_cast<int>(i % 6) * kPictureWidth;
    const int y = static_cast<int>(i / 6) * (kPictureHeight + 14);
    p.drawImage(x, y + 14, ArrangementPicture(numbers[i]));
    p.drawText(x + 4, y + 11, QString::number(numbers[i]));
  }
  // The painter has to be finished before the image is saved.
  p.end();
  hvtest::SavePicture(sheet, "viewer_all_pictures.png");
}

}  // namespace
}  // namespace smallctl_test
