// The solution printout's road data and constraint sections, run alone on
// the report layer's page model over searches the engine configures: which
// pictures, rows and boxes print for each standard, where the rows that
// close up go, the numbers as they print, and that no member the engine
// refuses for a standard or arrangement is read.
#include <QStringList>

#include <map>

#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/report/rpt_batch_sections.h"

namespace hv::reports::test {
namespace {

using report::test::TextsOf;

// ASSERT_TRUE leaves only Check itself, so a refused setter marks the test as failed, with its
// status in hex, while the caller carries on with its next statement.
void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << std::hex << status.value(); }

// Tests build a search with MakeSearch, run one section by name, then read the printed texts from
// the returned document and the visibility and positions from the section's controls. The search
// is owned by `batch`, while the section reaches it through the pointer in `context`, so `batch`
// must outlive the run.
class BatchSections : public StandardReport {
 protected:
  // A search of the road `r` (Road's fields as for a standard road): lanes
  // of 3.5 m, a central reserve of 4 m where the arrangement has one, a hard
  // shoulder of 2.5 m on CEN 2004 when asked, 0 m on BS10, the surface "R3"
  // with Qo 0.07.
  void MakeSearch(const Road& r) {
    // A new search per call keeps the settings of an earlier case out of the next one. The context
    // has to be pointed at it straight away, because replacing `batch` gives up the search the old
    // pointer referred to.
    batch = hv::StandardBatch::Create();
    context.batch = batch.get();
    // An undefined standard is modelled by not calling Type at all; such a search gets no driving
    // side or directions either.
    const bool typed = r.type != hvUndefinedStandard;
    if (typed) Check(batch->Type(r.type));
    // Typed roads that are not British take a driving side and directions. The British cases below
    // leave these fields of Road at their defaults, and nothing here passes them on.
    if (typed && !British(r.type)) {
      Check(batch->Driving(r.driving));
      Check(batch->DrivingDirections(r.directions));
    }
    // The arrangement comes after the type and before the probe of the central reserve, whose
    // answer depends on the arrangement chosen here.
    Check(batch->Arrangement(r.arrangement));
    // BS3 describes the road by a single width of 6 m and gets no lanes. The other roads get
    // r.lanes lanes of 3.5 m, so 3 lanes make a road of 10.5 m.
    if (r.type == hvBS3Standard) {
      Check(batch->RoadWidth(6.0f));
    } else {
      Check(batch->CountLanes(r.lanes));
      Check(batch->LaneWidth(3.5f));
    }
    // Reading the value first asks the engine whether this road has a reserve at all; setting it
    // without asking would fail Check on roads that have none.
    if (batch->CentralReserve().ok()) Check(batch->CentralReserve(4.0f));
    // The same kind of probe: a standard that hands out no surface is passed over. The answer is a
    // result holding a pointer, hence the double dereference.
    if (const auto surface = batch->RoadSurface(); surface.ok()) {
      Check((*surface)->Number(hv::Text(u"R3")));
      Check((*surface)->Qo(0.07f));
    }
    // Flags of 0 leave the engine's own choice in place instead of clearing it, and a standard
    // that refuses the flags is passed over.
    if (r.flags && batch->Calculation_().ok()) Check(batch->Calculation_(r.flags));
    // The shoulder is switched on first and given its width second. For other standards
    // r.hardShoulder has no effect, so a caller may pass it with any of them.
    if (r.type == hvCEN2004Standard && r.hardShoulder) {
      Check(batch->HasAEmergency(true));
      Check(batch->Emergency(2.5f));
    }
    // The width of 0 is set explicitly, so that the BS10 case can show the hard shoulder row
    // printing even for 0 m.
    if (r.type == hvBS10Standard) Check(batch->Emergency(0));
  }
  // Reads the position from the control itself, so it is meant to be called after Run, once the
  // section has moved its rows.
  int Top(const QString& name) const { return Get<report::Control>(name).Top(); }

  std::shared_ptr<hv::StandardBatch> batch;
};

// ---------------------------------------------------------------- road data

const QStringList kDrivingAndWay = {"lblDriving", "imgDriving", "lblWay", "imgWay"};
// The label, field and unit of a row stand in one list because they are shown or hidden together.
// The case table adds these lists up to name the rows it expects.
const QStringList kLaneRow = {"lblCountLanes", "txtCountLanes", "lblLaneWidth", "txtLaneWidth", "lblUnit0"};
const QStringList kSurfaceRow = {"lblRTable", "txtRTable", "lblQo", "txtQo"};
const QStringList kCentral = {"lblCentral", "txtCentral", "lblUnit2"};
const QStringList kHardShoulder = {"lblHardShoulder", "txtHardShoulder", "lblUnit3"};
const QStringList kFiveBoxes = {"lblCalculation", "chkLuminance", "chkHIlluminance", "chkCIlluminance", "chkTI",
                                "chkSR"};
// This list is built from kFiveBoxes at program start, so it must stay below it in the file. CIE
// 140 is expected to show the five boxes but not the two added here.
const QStringList kCENBoxes = kFiveBoxes + QStringList{"chkVIlluminance", "chkSIlluminance"};

// Twelve roads are run twice, with and without the SR display, which makes 24 runs. Each run has a
// search of its own, so a case may be added or moved without touching the others.
TEST_F(BatchSections, RoadDataPicturesRowsAndBoxesByStandard) {
  constexpr int kLuminanceTI = hvSTDLuminance | hvSTDTI;
  const struct {
    const char* what;
    Road road;
    const char* standard;
    // The key "design" stands for a picture the section has not replaced. It is expected for the
    // driving and way pictures of the British standards and of a search without a standard, and
    // for the arrangement picture of a free arrangement.
    const char* driving;  // picture keys
    // The expected key is "TwoWay" for hvOneDirection; for hvTwoDirections it is "OneWayLeft" or
    // "OneWayRight", following the driving side.
    const char* way;
    const char* arrangement;
    // A control named in neither list is not checked by the loops below: the case "CEN never has a
    // hard shoulder", for example, says nothing about the lane row.
    QStringList shown;
    QStringList hidden;
    // The list works both ways, since a box that is in `shown` but not here must be unticked.
    QStringList ticked;  // of the boxes shown
  } cases[] = {
      {"CEN 2004, right driving, one direction, a hard shoulder",
       {hvCEN2004Standard, hvOppositeWithCentral, hvRightDriving, hvOneDirection, 2, kLuminanceTI, true},
       "Standard CEN", "Right", "TwoWay", "AROppositeWith",
       kDrivingAndWay + kLaneRow + kSurfaceRow + kCentral + kHardShoulder + kCENBoxes, {},
       {"chkLuminance", "chkTI"}},
      {"CIE 30.2, left driving, two directions",
       {hvCIE30_2Standard, hvSingleSidedLeft, hvLeftDriving, hvTwoDirections},
       "Standard C.I.E. 30.2", "Left", "OneWayLeft", "ARLeft", kDrivingAndWay + kLaneRow + kSurfaceRow,
       kCentral + kHardShoulder + kCENBoxes, {}},
      {"CEN never has a hard shoulder",
       {hvCENStandard, hvStaggeredLeftWithCentral, hvLeftDriving, hvOneDirection, 3, hvSTDLuminance},
       "Standard CEN", "Left", "TwoWay", "ARStaggeredLeftWith", kCentral + kSurfaceRow + kCENBoxes, kHardShoulder,
       {"chkLuminance"}},
      {"CEN without luminance",
       {hvCENStandard, hvSingleSidedRight, hvRightDriving, hvTwoDirections, 2, hvSTDHorizontalIlluminance},
       "Standard CEN", "Right", "OneWayRight", "ARRight", kLaneRow + kCENBoxes, kSurfaceRow + kHardShoulder,
       {"chkHIlluminance"}},
      {"CEN 2004 without a hard shoulder",
       {hvCEN2004Standard, hvTwin, hvRightDriving, hvOneDirection, 2, hvSTDVerticalIlluminance | hvSTDHemiSpheric},
       "Standard CEN", "Right", "TwoWay", "ARTwin", kCentral + kCENBoxes, kSurfaceRow + kHardShoulder,
       {"chkVIlluminance", "chkSIlluminance"}},
      {"CIE 140 with luminance",
       {hvCIE140Standard, hvTwinAndOpposite, hvRightDriving, hvOneDirection, 2, hvSTDLuminance | hvSTDHemiCylindric},
       "Standard C.I.E. 140", "Right", "TwoWay", "ARTwinAndOpposite", kSurfaceRow + kCentral + kFiveBoxes,
       kHardShoulder + QStringList{"chkVIlluminance", "chkSIlluminance"}, {"chkLuminance", "chkCIlluminance"}},
      {"CIE 140 without luminance",
       {hvCIE140Standard, hvStaggeredRightWithoutCentral, hvLeftDriving, hvOneDirection, 2,
        hvSTDHorizontalIlluminance},
       "Standard C.I.E. 140", "Left", "TwoWay", "ARStaggeredRightWithout", kLaneRow + kFiveBoxes,
       kSurfaceRow + kCentral, {"chkHIlluminance"}},
      {"BS2", {hvBS2Standard, hvTwin}, "British Standard Part 2", "design", "design", "ARTwin",
       kLaneRow + kSurfaceRow + kCentral, kDrivingAndWay + kHardShoulder + kCENBoxes, {}},
      {"BS3", {hvBS3Standard, hvOppositeWithoutCentral}, "British Standard Part 3", "design", "design",
       "AROppositeWithout", {"lblRoadWidth", "txtRoadWidth", "lblUnit1"},
       kDrivingAndWay + kLaneRow + kSurfaceRow + kCentral + kHardShoulder + kCENBoxes, {}},
      {"BS10, a hard shoulder of 0 m", {hvBS10Standard, hvOppositeWithCentral}, "British Standard Part 10", "design",
       "design", "AROppositeWith", kLaneRow + kSurfaceRow + kCentral + kHardShoulder, kDrivingAndWay + kCENBoxes, {}},
      {"free arrangement with a central reserve",
       {hvCIE30_2Standard, hvFreeWithCentral, hvRightDriving, hvOneDirection}, "Standard C.I.E. 30.2", "Right",
       "TwoWay", "design", kLaneRow + kSurfaceRow, kCentral, {}},
      {"no standard yet", {hvUndefinedStandard, hvSingleSidedRight}, "Standard C.I.E. 30.2", "design", "design", "ARRight",
       kDrivingAndWay + kLaneRow, kSurfaceRow + kCentral + kHardShoulder + kCENBoxes, {}},
  };
  for (const bool viewSR : {true, false}) {
    context.settings.ViewSR = viewSR;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (viewSR ? ", SR on display" : ""));
      MakeSearch(c.road);
      const auto document = Run(kStandardBatch);
      ASSERT_EQ(Errors(*document), "");
      // Comparing the whole list also demands that the name prints once and not twice. A search
      // with no standard still prints "Standard C.I.E. 30.2".
      EXPECT_EQ(TextsOf(*document, "txtStandard"), QStringList{c.standard});
      EXPECT_EQ(KeyOf("imgDriving"), c.driving);
      EXPECT_EQ(KeyOf("imgWay"), c.way);
      EXPECT_EQ(KeyOf("imgArrangement"), c.arrangement);
      for (const QString& name : c.shown) {
        // The ratio's box only with the SR display.
        EXPECT_EQ(Shown(name), name != "chkSR" || viewSR) << name.toStdString();
        // chkSR is in no case's `ticked` list, so it must be unticked even in the runs where it is
        // hidden.
        if (name.startsWith("chk")) {
          EXPECT_EQ(Get<report::CheckBox>(name).Checked(), c.ticked.contains(name)) << name.toStdString();
        }
      }
      for (const QString& name : c.hidden) EXPECT_FALSE(Shown(name)) << name.toStdString();
      // Printed exactly as shown: a hidden row leaves no text.
      EXPECT_EQ(TextsOf(*document, "txtHardShoulder").size(), c.shown.contains("txtHardShoulder") ? 1 : 0);
      // A case has to put kSurfaceRow in `shown` whenever the row prints, because its absence
      // there is taken as "no text", even if `hidden` does not mention the row either. The same
      // goes for the hard shoulder.
      EXPECT_EQ(TextsOf(*document, "txtQo").size(), c.shown.contains("txtQo") ? 1 : 0);
    }
  }
}

TEST_F(BatchSections, RoadDataNumbersAndTheBS3RoadWidth) {
  // Lengths print in metres through the layout's formats whatever the unit setting.
  Check(settings().Unit(hvFeet));
  // Three lanes of 3.5 m must print a road width of 3 x 3.5 = 10.500, a figure that MakeSearch
  // does not set for this standard.
  MakeSearch({hvCEN2004Standard, hvOppositeWithCentral, hvRightDriving, hvOneDirection, 3, hvSTDLuminance, true});
  auto document = Run(kStandardBatch);
  ASSERT_EQ(Errors(*document), "");
  // Numbers are expected with the trailing blank of their format; the surface name, the units and
  // the captions have none.
  const std::map<QString, QString> printed = {
      {"txtCountLanes", "3 "},     {"txtLaneWidth", "3.500 "},    {"txtRoadWidth", "10.500 "},
      {"txtCentral", "4.000 "},    {"txtHardShoulder", "2.500 "}, {"txtRTable", "R3"},
      {"txtQo", "0.070 "},         {"lblUnit0", "m"},             {"lblUnit1", "m"},
      {"lblUnit2", "m"},           {"lblUnit3", "m"},             {"lblCountLanes", "No. of lanes :"},
      {"lblInformation", "General information"},                  {"lblCalculation", "Calculation"},
      {"lblHardShoulder", "Hard shoulder :"}};
  for (const auto& [name, text] : printed) EXPECT_EQ(TextsOf(*document, name), QStringList{text}) << name.toStdString();
  EXPECT_EQ(Get<report::CheckBox>("chkHIlluminance").Caption(), "Illuminance (Z Positive)");
  EXPECT_EQ(Get<report::CheckBox>("chkVIlluminance").Caption(), "Illuminance (Y Positive)");

  // BS3: the road width takes the lane row's first places, its unit 20
  // twips after the field; nothing else moves.
  MakeSearch({hvBS3Standard, hvStaggeredLeftWithoutCentral});
  document = Run(kStandardBatch);
  ASSERT_EQ(Errors(*document), "");
  EXPECT_EQ(Get<report::Label>("lblRoadWidth").Left(), 0);
  // The field starts at 1872 and the unit stands at 2540, so with the gap of 20 the field ends at
  // 2520 and is 648 twips wide. Changing its width in the layout moves the expected unit as well.
  EXPECT_EQ(Get<report::Field>("txtRoadWidth").Left(), 1872);
  EXPECT_EQ(Get<report::Label>("lblUnit1").Left(), 2540);
  // lblQo belongs to the surface row, which BS3 hides; it is checked here as a control that must
  // keep its place.
  EXPECT_EQ(Get<report::Label>("lblQo").Left(), 2499);
  // This is the width of 6 m set directly on the search, not a product of lanes as above.
  EXPECT_EQ(TextsOf(*document, "txtRoadWidth"), QStringList{"6.000 "});
  EXPECT_TRUE(TextsOf(*document, "txtCountLanes").isEmpty());
}

// The sweep crosses standards, arrangements, directions and the hard shoulder, and expects a run
// without errors for each road the engine accepts. Reading a member the engine refuses would turn
// up in the document's errors. The two integer loops rely on the enumerators between the named
// ends being consecutive.
TEST_F(BatchSections, RoadDataReadsOnlyWhatTheEngineAnswers) {
  for (int type = hvUndefinedStandard; type <= hvCEN2004Standard; ++type) {
    for (int arrangement = hvUndefined; arrangement <= hvFreeWithCentral; ++arrangement) {
      for (const auto directions : {hvOneDirection, hvTwoDirections}) {
        for (const bool hardShoulder : {false, true}) {
          // `hardShoulder` also switches the luminance flag on, so its two values give a bare road
          // and one with luminance. The shoulder itself takes effect on CEN 2004 alone.
          const Road road{static_cast<hvStandardType>(type), static_cast<hvArrangement>(arrangement),
                          hvLeftDriving, directions, 2, hardShoulder ? static_cast<int>(hvSTDLuminance) : 0, hardShoulder};
          // Only the roads the engine takes.
          auto scratch = hv::StandardBatch::Create();
          // The trial search finds out what the engine accepts before MakeSearch is called, since
          // a refusal inside MakeSearch would fail the test through Check.
          if (type == hvUndefinedStandard) {
            // MakeSearch passes no directions to an untyped search, so varying them would repeat
            // the same search; one run per arrangement is kept.
            if (directions != hvOneDirection || hardShoulder) continue;
          } else if (!scratch->Type(road.type).ok() ||
                     (!British(road.type) && !scratch->DrivingDirections(directions).ok())) {
            continue;
          }
          // The arrangement is tried after the type, in the same order as in MakeSearch, so that
          // both get the same answer.
          if (!scratch->Arrangement(road.arrangement).ok()) continue;
          SCOPED_TRACE(testing::Message() << "type " << type << ", arrangement " << arrangement << ", directions "
                                          << directions << (hardShoulder ? ", luminance, hard shoulder" : ""));
          MakeSearch(road);
          const auto document = Run(kStandardBatch);
          EXPECT_EQ(Errors(*document), "");
          // Whether there is a reserve is expected to depend on the arrangement alone: hvTwin, or
          // a value from hvTwinAndOpposite up to 9. The test compares numbers, so renumbering the
          // enumeration would mean changing this line.
          const bool central = arrangement == hvTwin || (arrangement >= hvTwinAndOpposite && arrangement <= 9);
          EXPECT_EQ(Shown("txtCentral"), central);
        }
      }
    }
  }
}

TEST_F(BatchSections, AMissingRoadPictureIsAnErrorOfTheEvent) {
  MakeSearch({hvCIE30_2Standard, hvSingleSidedRight, hvRightDriving, hvTwoDirections});
  hv::widgets::ImageList partial;
  // Right driving with two directions calls for "OneWayRight", the one key left out here, so the
  // other pictures the section asks for are still found.
  for (const QString& key : RoadPictureKeys())
    if (key != "OneWayRight") Check(partial.Add(key, QPixmap(25, 25)));
  // The context keeps a pointer to this local list, so the list has to live until Run has
  // returned.
  context.ilsButton = &partial;
  const auto document = Run(kStandardBatch);
  // The failure is recorded in the document and does not reach the caller as an exception, which
  // is why the run can still be inspected here.
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, kStandardBatch);
  EXPECT_EQ(document->errors[0].event, "Format");
  EXPECT_EQ(KeyOf("imgWay"), "design");
}

TEST_F(BatchSections, PageOfTheRoadDataOfACEN2004Search) {
  MakeSearch({hvCEN2004Standard, hvOppositeWithCentral, hvRightDriving, hvOneDirection, 2,
              hvSTDLuminance | hvSTDTI | hvSTDHorizontalIlluminance, true});
  context.settings.ViewSR = true;
  SavePicture(kStandardBatch, "search_road_cen2004.png");
}

// -------------------------------------------------------------- constraint

class ConstraintSection : public BatchSections {
 protected:
  // A search of `type` whose constraint applies, with the category "ME3a".
  void MakeConstraint(hvStandardType type, bool hardShoulder = false) {
    // BS10 is built with hvTwin, the other standards with a single-sided road. A hard shoulder
    // asked for with a standard other than CEN 2004 is dropped by MakeSearch.
    MakeSearch({type, type == hvBS10Standard ? hvTwin : hvSingleSidedRight, hvRightDriving, hvOneDirection, 2,
                hvSTDLuminance, hardShoulder});
    constraint = batch->Constraint();
    // The constraint is switched on before anything is stored in it, because one that does not
    // apply makes the section's run end in an error.
    Check(constraint->Applicable(true));
    Check(constraint->Category(hv::Text(u"ME3a")));
  }
  // This is the search's own constraint, so values set through it after MakeConstraint reach the
  // next run. Calling MakeConstraint again replaces it, and the requirements set before are gone.
  std::shared_ptr<hv::Constraint> constraint;
};

// Each name stands for three controls, with the prefixes "lbl", "txt" and "txtTol". The first
// eight are cut out below with mid(0, 8), so LAveM and LAveH, which BS10 alone shows, must stay at
// the end.
const QStringList kLeftRows = {"EMin", "EAve", "LMin", "LAve", "EUo", "Uo", "Ul", "TI", "LAveM", "LAveH"};
const QStringList kRightRows = {"EVMin", "EVAve", "EhsMin", "EhsAve", "EscMin", "EscAve"};
const QStringList kPanelRows = {"HSLAve", "HSUo", "HSUl", "HSTI"};

TEST_F(ConstraintSection, RowsOfEachStandardCloseUpWithoutChaining) {
  // Row k of a block stands at 1305 + 360 (k - 1), the panel's at 3885 + 360 (k - 1).
  const auto rows = [](const QStringList& names, int first) {
    // The top follows from the place in the list given, not from the place in the full block: for
    // BS2, LAve stands at 1305, Uo at 1665, Ul at 2025 and TI at 2385.
    std::map<QString, int> tops;
    for (int k = 0; k < names.size(); ++k) tops[names[k]] = first + 360 * k;
    return tops;
  };
  const auto join = [](std::map<QString, int> a, const std::map<QString, int>& b) {
    // insert keeps an entry whose key is already there; the blocks share no row name, so nothing
    // is lost in the join.
    a.insert(b.begin(), b.end());
    return a;
  };
  // Eight rows, from EMin at 1305 down to TI at 1305 + 360 x 7 = 3825.
  const auto designLeft = rows(kLeftRows.mid(0, 8), 1305);
  const struct {
    const char* what;
    hvStandardType type;
    bool hardShoulder;
    // A row missing from the map must be hidden, so the empty map of the last case expects no row
    // at all.
    std::map<QString, int> shown;  // row -> top
    bool leftCaptions, rightCaptions;
  } cases[] = {
      {"CIE 30.2", hvCIE30_2Standard, false, designLeft, true, false},
      {"BS2", hvBS2Standard, false, rows({"LAve", "Uo", "Ul", "TI"}, 1305), true, false},
      {"BS3", hvBS3Standard, false, rows({"EMin", "EAve"}, 1305), true, false},
      {"BS10", hvBS10Standard, false, rows({"LAveM", "LAveH", "Uo", "Ul", "TI"}, 1305), true, false},
      {"CEN", hvCENStandard, false, join(designLeft, rows(kRightRows, 1305)), true, true},
      {"CIE 140", hvCIE140Standard, false, join(designLeft, rows({"EscMin", "EscAve"}, 1305)), true, true},
      {"CEN 2004 without a hard shoulder", hvCEN2004Standard, false, join(designLeft, rows(kRightRows, 1305)), true,
       true},
      {"CEN 2004 with a hard shoulder", hvCEN2004Standard, true,
       join(join(designLeft, rows(kRightRows, 1305)), rows(kPanelRows, 3885)), true, true},
      {"no standard", hvUndefinedStandard, false, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeConstraint(c.type, c.hardShoulder);
    const auto document = Run(kStandardBatch3);
    ASSERT_EQ(Errors(*document), "");
    // The three lists hold 20 rows, so every case checks 60 controls, the hidden ones included. A
    // row's label, value and tolerance must share one top.
    for (const QString& row : kLeftRows + kRightRows + kPanelRows) {
      const auto found = c.shown.find(row);
      const bool shown = found != c.shown.end();
      for (const QString& name : {"lbl" + row, "txt" + row, "txtTol" + row}) {
        EXPECT_EQ(Shown(name), shown) << name.toStdString();
        if (shown) {
          EXPECT_EQ(Top(name), found->second) << name.toStdString();
        }
      }
      // No tolerance is set in this test, so a shown row prints 0 with its blank, and a hidden row
      // leaves no text.
      EXPECT_EQ(TextsOf(*document, "txtTol" + row), shown ? QStringList{"0 "} : QStringList{}) << row.toStdString();
    }
    // The tolerance and percent captions stay on row 1 of a block with rows.
    for (const char* name : {"lblTolerence", "lblPercent"}) {
      // The place is checked even when the captions are hidden, as they are without a standard:
      // closing up the rows must not carry them along.
      EXPECT_EQ(Shown(name), c.leftCaptions) << name;
      EXPECT_EQ(Top(name), 1305);
    }
    for (const char* name : {"lblTolerence2", "lblPercent2"}) EXPECT_EQ(Shown(name), c.rightCaptions) << name;
    EXPECT_EQ(Shown("pnlHS"), c.hardShoulder);
    EXPECT_EQ(Shown("lblHS"), c.hardShoulder);
    // Every standard prints the title, the ticked box and the category.
    EXPECT_EQ(TextsOf(*document, "lblConstraints"), QStringList{"Constraints"});
    // The box is ticked even without a standard, because MakeConstraint makes the constraint apply
    // in every case.
    EXPECT_TRUE(Get<report::CheckBox>("chkApplicable").Checked());
    EXPECT_EQ(TextsOf(*document, "txtCategory"), QStringList{"ME3a"});
  }
}

// The category "Free" prints in the report's language whichever language
// of the interface stored it; a class's name prints as stored.
TEST_F(ConstraintSection, FreeStoredInAnyLanguagePrintsInTheReportsLanguage) {
  // The whole word has to match, capitals included: "Frei" and "Free" are translated, while "free"
  // and "Freiheit" print as stored.
  const struct {
    const char16_t* stored;
    const char* report;
    const char* printed;
  } cases[] = {
      {u"Frei", "PT", "Livre"},   {u"Frei", "HU", "Szabad"}, {u"Livre", "DE", "Frei"},
      {u"Szabad", "UK", "Free"},  {u"Free", "FR", "Libre"}, {u"free", "PT", "free"},  {u"Libero", "SP", "Libre"},
      {u"ME3a", "PT", "ME3a"},    {u"Freiheit", "PT", "Freiheit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.report) + " " + QString::fromStdU16String(c.stored).toStdString());
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage(QString::fromLatin1(c.report), HV_BIN_DIR).ok());
    MakeConstraint(hvCEN2004Standard);
    // Replaces the "ME3a" that MakeConstraint has just stored, before the section reads it.
    Check(constraint->Category(hv::Text(c.stored)));
    const auto document = Run(kStandardBatch3);
    ASSERT_EQ(Errors(*document), "");
    EXPECT_EQ(TextsOf(*document, "txtCategory"), QStringList{QString::fromUtf8(c.printed)});
  }
}

// A requirement prints as it was typed, uniformities in percent: with the
// settings' decimals of its quantity, or with its own where it has more, so
// that a typed 7.5 lx or 0.35 % does not print as the 8 or 0.4 the search
// did not compare with.
TEST_F(ConstraintSection, ValuesPrintAsTypedWithTheirPrecisionAndABlank) {
  // The decimals are set here so that the expected texts do not hang on the defaults. With 0
  // decimals for hvPrecisionIL, for instance, 7.5 must still print as "7.5 ".
  for (const auto& [code, decimals] : {std::pair{hvPrecisionIL, 0}, std::pair{hvPrecisionLU, 2},
                                       std::pair{hvPrecisionPE, 2}, std::pair{hvPrecisionTI, 0},
                                       std::pair{hvPrecisionHS, 1}, std::pair{hvPrecisionHC, 2}})
    Check(settings().Precision(code, decimals));
  MakeConstraint(hvCEN2004Standard, true);
  Check(constraint->EMin(7.5f));
  Check(constraint->LAve(1.25f));
  // As a float 0.35 is held as roughly 0.34999999, yet "0.35 " is expected: the digits that come
  // from the float format must not count as typed decimals.
  Check(constraint->EUo(0.35f));
  Check(constraint->Uo(40.0f));
  // Three decimals are more than the setting's two, so the value prints in full, whereas 40 is
  // filled up to "40.00 ".
  Check(constraint->Ul(67.125f));
  Check(constraint->TI(10.0f));
  // Setter and control names differ from here on: SEMin prints in txtEhsMin, CEAve in txtEscAve,
  // LAve2 in txtHSLAve and TI2 in txtHSTI.
  Check(constraint->SEMin(3.25f));
  Check(constraint->CEAve(2.0f));
  Check(constraint->LAve2(0.75f));
  Check(constraint->TI2(15.0f));
  Check(constraint->ToleranceTI(10));
  Check(constraint->ToleranceLAve2(5));
  auto document = Run(kStandardBatch3);
  ASSERT_EQ(Errors(*document), "");
  const std::map<QString, QString> printed = {
      {"txtEMin", "7.5 "},     {"txtLAve", "1.25 "},    {"txtEUo", "0.35 "},   {"txtUo", "40.00 "},
      {"txtUl", "67.125 "},    {"txtTI", "10 "},        {"txtEhsMin", "3.25 "}, {"txtEscAve", "2.00 "},
      {"txtHSLAve", "0.75 "},  {"txtHSTI", "15 "},      {"txtTolTI", "10 "},   {"txtTolHSLAve", "5 "},
      {"txtEAve", ""},         {"txtEVMin", ""},
      {"lblEMin", "EMin :"},   {"lblHSLAve", "LAve :"}, {"lblTolerence2", "Tolerance :"},
      {"lblPercent", "%"},     {"lblHS", "Hard shoulder"}, {"lblCategory", "Category :"}};
  for (const auto& [name, text] : printed) {
    EXPECT_EQ(Get<report::Control>(name).Visible(), true) << name.toStdString();
    // An empty text in the table marks a requirement that was not set. Its field stays visible but
    // adds no text to the document, so the expected list is empty, not a list with one empty
    // string.
    EXPECT_EQ(TextsOf(*document, name), text.isEmpty() ? QStringList{} : QStringList{text}) << name.toStdString();
  }
  EXPECT_EQ(Get<report::CheckBox>("chkApplicable").Caption(), "Applicable");

  // BS10 prints LAve as LAveM and LAve2 as LAveH, each with its own tolerance.
  MakeConstraint(hvBS10Standard);
  Check(constraint->LAve(1.5f));
  Check(constraint->LAve2(0.75f));
  // Only this tolerance is set, so LAveH must print 20 and LAveM 0; a mix-up of the two would
  // show.
  Check(constraint->ToleranceLAve2(20));
  document = Run(kStandardBatch3);
  ASSERT_EQ(Errors(*document), "");
  EXPECT_EQ(TextsOf(*document, "txtLAveM"), QStringList{"1.50 "});
  EXPECT_EQ(TextsOf(*document, "txtLAveH"), QStringList{"0.75 "});
  EXPECT_EQ(TextsOf(*document, "txtTolLAveM"), QStringList{"0 "});
  EXPECT_EQ(TextsOf(*document, "txtTolLAveH"), QStringList{"20 "});
  EXPECT_EQ(TextsOf(*document, "lblLAveM"), QStringList{"LAveM :"});
  SavePicture(kStandardBatch3, "search_constraint_bs10.png");

  // A constraint that does not apply cannot be read: the refusal ends the
  // event and is the run's one error.
  Check(constraint->Applicable(false));
  // The same search has just run without errors, so the single error now comes from switching
  // Applicable off.
  document = Run(kStandardBatch3);
  ASSERT_EQ(document->errors.size(), 1u) << Errors(*document);
  EXPECT_EQ(document->errors[0].report, kStandardBatch3);
  EXPECT_EQ(document->errors[0].event, "Format");
}

// The body states no expected texts or positions; its result is the picture of the page, with
// requirements in the left block, the right block and the panel.
TEST_F(ConstraintSection, PageOfACEN2004ConstraintWithAHardShoulder) {
  MakeConstraint(hvCEN2004Standard, true);
  Check(constraint->LAve(1.5f));
  Check(constraint->Uo(40.0f));
  Check(constraint->VEMin(5.0f));
  Check(constraint->LAve2(0.75f));
  Check(constraint->ToleranceUo(10));
  SavePicture(kStandardBatch3, "search_constraint_cen2004.png");
}

TEST_F(ConstraintSection, TheProgramsFactoryHandsOutTheRoadDataAndConstraintSections) {
  // dynamic_cast gives null for a section of another class, which fails the expectation. The
  // pointer returned by Make lives until the end of the statement, long enough for the check.
  EXPECT_TRUE(dynamic_cast<rptStandardBatch*>(Sections().Make(kStandardBatch, context).get()));
  EXPECT_TRUE(dynamic_cast<rptStandardBatch3*>(Sections().Make(kStandardBatch3, context).get()));
}

}  // namespace
}  // namespace hv::reports::test
