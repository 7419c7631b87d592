// The assistant's form over real engine standard roads: the set-up by type,
// the reading and writing of the standard, the luminaire slots, the Apply
// chain, the arrangement and road choices and the calculation options.
#include "assistant_fixture.h"

#include <optional>

#include "support/scripted_presenter.h"

#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"

namespace standardtest {
namespace {

using namespace hv;

// The tests share the road, the form's host and the status sink of the base fixture, and each test
// gets fresh ones, since gtest builds a new object per test. Only the interface texts are shared
// across the suite.
class Assistant : public AssistantTest {
 protected:
  // Captions and messages below are compared with literal "UK" texts, so these must exist before
  // the first form is opened. Both functions are static because gtest calls them once around the
  // suite, not around each test.
  static void SetUpTestSuite() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  static void TearDownTestSuite() { mdlGlobal::ReleaseTextObjects(); }

  // Gives the index of the first pressed button among the twelve, or -1 when none is pressed.
  // Tests compare it with iArrangement as well, so that the number the form keeps and the state
  // its buttons show are seen to agree.
  static int Pressed(const StandardAssistant& form) {
    for (int i = 0; i < 12; ++i)
      if (form.optArrangement[static_cast<std::size_t>(i)].value) return i;
    return -1;
  }
  // Counts the buttons left visible of the twelve. The number depends on the standard's type and
  // on the driving directions: 3 for BS3, 6 for a CEN road of two directions, all 12 while the
  // type is undefined.
  static int ButtonsShown(const StandardAssistant& form) {
    int n = 0;
    for (const ButtonState& b : form.optArrangement) n += b.visible ? 1 : 0;
    return n;
  }
  // Text of the newest status entry. Without an entry it gives an empty text, and LastKind gives
  // -1, so back() is not called on an empty list and a test that expected a message fails by
  // comparison.
  QString LastStatus() const { return status.shown.empty() ? QString() : status.shown.back().first; }
  int LastKind() const { return status.shown.empty() ? -1 : status.shown.back().second; }
};

// --- Set-up by type ---------------------------------------------------------------

TEST_F(Assistant, BS3OffersThreeButtonsWithoutDrivingPanelsAndALaneFieldForTheRoadWidth) {
  // Open() builds the form over host.project, so the road has to be complete before it. This order
  // holds in every test here.
  NewProject(hvBS3Standard, hvSingleSidedRight);
  auto form = Open();
  EXPECT_EQ(ButtonsShown(*form), 3);
  EXPECT_FALSE(form->pnlDrivingVisible);
  EXPECT_FALSE(form->pnlWayVisible);
  EXPECT_EQ(form->arrangementTop, 8);  // the driving panel's place
  EXPECT_EQ(form->fields[kLblLane].caption, "Road width");
  EXPECT_EQ(form->txtLaneHelp, 40019);
  EXPECT_EQ(form->caption, "Assistant (British Standard 3)");
  EXPECT_EQ(form->helpContext, 40100);
  // Help hands the form's helpContext to the host, so the recorded number has to be the 40100
  // checked just above.
  form->Help();
  EXPECT_EQ(host.calls.back(), "ShowHelpContext 40100");
}

TEST_F(Assistant, AnUndefinedStandardKeepsTheDesignButtonsAndCaption) {
  // NewProject is not used because it would set a type. Here the project is only marked as a
  // standard, so the form opens on a road whose type was left alone.
  host.project = Project::Create();
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  auto form = Open();
  EXPECT_EQ(form->caption, "Predefined layout");
  EXPECT_EQ(form->helpContext, 0);
  EXPECT_EQ(ButtonsShown(*form), 12);
  EXPECT_FALSE(form->pnlDrivingVisible);
  EXPECT_EQ(form->arrangementTop, 8);
}

TEST_F(Assistant, ACENRoadOfTwoDirectionsUnderRightHandTrafficPressesItsButtons) {
  auto road = NewProject(hvCENStandard, hvSingleSidedLeft, hvTwoDirections);
  // The driving side is set between NewProject and Open: the form reads it from the road while it
  // loads.
  ASSERT_TRUE(road->Driving(hvRightDriving).ok());
  auto form = Open();
  // Button 1 of the driving pair stands for right-hand traffic and button 0 of the way pair for
  // two directions. The "Right" in the picture key of a way button follows the driving side, not
  // the way that was chosen.
  EXPECT_TRUE(form->optDriving[1].value);
  EXPECT_FALSE(form->optDriving[0].value);
  EXPECT_TRUE(form->optWay[0].value);
  EXPECT_EQ(ButtonsShown(*form), 6);
  EXPECT_EQ(form->caption, "Assistant (Standard CEN)");
  EXPECT_TRUE(form->cmdCalculation.visible);
  EXPECT_EQ(form->optWay[0].pictureKey, "OneWayRight");
  EXPECT_EQ(form->optArrangement[8].pictureKey, "ARTwinAndOpposite");
}

// --- Undefined and unlisted arrangements -------------------------------------------

TEST_F(Assistant, AnUndefinedArrangementFillsNothingUntilAButtonIsPressed) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  // The arrangement is taken away only after NewProject, whose final Validate needs a real one.
  ASSERT_TRUE(Road()->Arrangement(hvUndefined).ok());
  auto form = Open();
  EXPECT_EQ(form->iArrangement, -1);
  EXPECT_EQ(Pressed(*form), -1);
  EXPECT_FALSE(form->cmdOk.enabled);
  EXPECT_FALSE(form->cmdApply.enabled);
  // The spacing has no value at all, which is not the same as 0, although the road itself holds
  // 30.
  EXPECT_FALSE(form->fields[kSpacing].number.Value().has_value());
  EXPECT_FALSE(form->fields[kSpacing].visible);

  // Stands for the user pressing button 2, which is hvSingleSidedRight for this type. The press
  // enables OK and Apply and shows the fields, but it neither writes to the road nor reads from
  // it.
  form->SetArrangement(2, true);
  EXPECT_TRUE(form->cmdOk.enabled);
  EXPECT_TRUE(form->cmdApply.enabled);
  EXPECT_TRUE(form->fields[kSpacing].visible);
  EXPECT_EQ(Shown(*form, kSpacing), "");  // the standard still has no arrangement to read
  EXPECT_EQ(form->picture, 109);

  form->Cancel();  // as Escape does
  EXPECT_EQ(host.calls.back(), "unload");
  EXPECT_EQ(LastKind(), mdlGlobal::kClear);
}

// A road as the New dialog makes it: only its type is set. Pressing a button
// reads nothing, so the user types the road; an empty inclination counts as 0,
// while an empty setback is not a number and OK fails with the conversion's
// own text, leaving the road as it was.
TEST_F(Assistant, ANewRoadNeedsEveryRowFieldTypedButTheInclination) {
  host.project = Project::Create();
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  ASSERT_TRUE(Road()->Type(hvCEN2004Standard).ok());
  // A guard on the starting point: if a new road already had an arrangement, the fields would be
  // filled on opening and the test would prove nothing.
  ASSERT_EQ(Road()->Arrangement(), hvUndefined);
  auto form = Open();
  form->SetArrangement(0, true);
  for (Ctl c : {kCount, kLane, kSpacing, kHeight0, kOverhang0, kPole0, kInclination0, kFlux0}) {
    EXPECT_TRUE(form->fields[c].visible) << form->fields[c].name.toStdString();
    EXPECT_EQ(Shown(*form, c), "") << form->fields[c].name.toStdString();
  }
  // The maintenance factor is the one number that does not start empty, which is why it is missing
  // from the values typed below.
  EXPECT_EQ(Shown(*form, kMF0), "1");

  // The setback kPole0 and the inclination kInclination0 are left out on purpose: the first must
  // stop OK, the second must not.
  form->fields[kCount].number.Write(2.0);
  form->fields[kLane].number.Write(3.5);
  form->fields[kSpacing].number.Write(30.0);
  form->fields[kHeight0].number.Write(10.0);
  form->fields[kOverhang0].number.Write(1.0);
  form->fields[kFlux0].number.Write(1000.0);
  form->fixtureSlots[0].ID = 10;  // a catalogue luminaire, as the chooser leaves it
  form->fixtureSlots[0].Matrix = "M0";
  // The entry is looked up by its name, so the test does not depend on the order of the list. Qo
  // is not typed anywhere in this test; the click is the only step that concerns the surface.
  form->RTableEntryClicked(static_cast<int>(form->rTables.indexOf("C1")));
  // Taken after the typing and before OK. Typed values stay in the form until they are applied, so
  // an equal stream afterwards shows that the refused OK wrote none of them, not even the valid
  // ones.
  const auto before = Stream();
  {
    // The presenter answers the message box that the refusal raises. Its block ends before the
    // second OK, which is expected to pass without a message.
    hv::testing::ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_FALSE(form->ApplyChanges(true));
  }
  EXPECT_EQ(LastStatus(), "Setback: The value enterred is not valid. Type a number from -1000 to 1000 with at most 2 decimals.");
  EXPECT_EQ(LastKind(), mdlGlobal::kError);
  // A refused OK leaves the form open, so the same form can be corrected and used again below.
  EXPECT_FALSE(form->unloaded);
  EXPECT_EQ(Stream(), before);

  form->fields[kPole0].number.Write(0.5);
  EXPECT_TRUE(form->ApplyChanges(true)) << LastStatus().toStdString();
  EXPECT_TRUE(form->unloaded);
  EXPECT_EQ(Road()->Arrangement(), hvSingleSidedLeft);
  EXPECT_FLOAT_EQ(*Road()->Pole(hvLateral), 0.5f);
  EXPECT_FLOAT_EQ(*Road()->Height(hvLateral), 10.0f);
  EXPECT_FLOAT_EQ((*Road()->Fixture(hvLateral, hvFirst))->Inclination(), 0.0f);
}

TEST_F(Assistant, AStaggeredArrangementWithCentralReservePressesNothingAndFillsRowZeroFromLateral) {
  auto road = NewProject(hvCIE30_2Standard, hvStaggeredLeftWithCentral);
  // NewProject gives a height of 10 wherever a position has one. With 8 on the lateral position
  // alone, the "8" expected in row 0 can only come from there.
  ASSERT_TRUE(road->Height(hvLateral, 8.0f).ok());
  auto form = Open();
  // No button stands for this arrangement, so OK stays disabled, yet the fields are filled from
  // the road all the same. A missing button is therefore not the same case as an undefined
  // arrangement, which fills nothing.
  EXPECT_EQ(Pressed(*form), -1);
  EXPECT_FALSE(form->cmdOk.enabled);
  EXPECT_EQ(Shown(*form, kHeight0), "8");
  EXPECT_EQ(Shown(*form, kFixture0), "Lum0");
  EXPECT_EQ(form->fixtureSlots[0].ID, 10);
}

TEST_F(Assistant, AnEngineErrorWhileFillingIsShownAndTheFormGoesOn) {
  auto road = NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  // A matrix in a format without a folder of its own: its file cannot be named.
  ASSERT_TRUE(road->Slot_(0)->Format(hvCDFFormat).ok());
  auto form = Open();
  EXPECT_EQ(LastKind(), mdlGlobal::kError);
  EXPECT_EQ(LastStatus(), mdlGlobal::EngineErrorText(Status(Code::E_INVALIDARG)));
  // The loading flag has to be taken back even though filling met an error. The press of button 2
  // below then shows that the form still reacts and places its picture.
  EXPECT_FALSE(form->bLoading);
  form->SetArrangement(2, true);
  EXPECT_EQ(form->picture, 109);
}

// --- Round trips -------------------------------------------------------------------

struct RoundTrip {
  hvStandardType type;
  hvArrangement arrangement;
  // The button expected for the arrangement under this type. The same arrangement has different
  // numbers from type to type: hvSingleSidedRight is button 0 for BS2, 1 for BS3 and 2 for the CIE
  // and CEN types.
  int button;
};

TEST_F(Assistant, WritingThenReadingAgainGivesTheSameButtonAndFields) {
  const RoundTrip cases[] = {
      {hvBS2Standard, hvSingleSidedRight, 0}, {hvBS2Standard, hvStaggeredRightWithoutCentral, 1},
      {hvBS2Standard, hvSingleSidedLeft, 2}, {hvBS2Standard, hvStaggeredLeftWithoutCentral, 3},
      {hvBS2Standard, hvOppositeWithoutCentral, 4}, {hvBS2Standard, hvTwin, 5},
      {hvBS3Standard, hvStaggeredRightWithoutCentral, 0}, {hvBS3Standard, hvSingleSidedRight, 1},
      {hvBS3Standard, hvOppositeWithoutCentral, 2}, {hvBS10Standard, hvOppositeWithCentral, 0},
      {hvBS10Standard, hvTwin, 1},
  };
  std::vector<RoundTrip> all(std::begin(cases), std::end(cases));
  // The position in this list is the button number, so the order matters: hvTwin at index 6 is
  // button 6. The four types of the loop below share it.
  const hvArrangement general[] = {hvSingleSidedLeft, hvOppositeWithoutCentral, hvSingleSidedRight,
                                   hvStaggeredLeftWithoutCentral, hvStaggeredRightWithoutCentral,
                                   hvFreeWithoutCentral, hvTwin, hvOppositeWithCentral, hvTwinAndOpposite,
                                   hvFreeWithCentral};
  // Adds 4 types with 10 buttons each to the 11 cases above, which makes 51 round trips.
  for (hvStandardType type : {hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard})
    for (int b = 0; b < 10; ++b) all.push_back({type, general[b], b});

  for (const RoundTrip& c : all) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " button " << c.button);
    NewProject(c.type, c.arrangement);
    auto first = Open();
    ASSERT_EQ(first->iArrangement, c.button);
    // Each value differs from what NewProject stored (30, 3.5, 10, 1000 and "Lum0"), so a form
    // that failed to write would show the old one on the second reading. They are written even
    // where an arrangement hides the field; the comparison below leaves hidden fields out.
    first->fields[kSpacing].number.Write(31.5);
    first->fields[kLane].number.Write(3.75);
    first->fields[kHeight0].number.Write(9.25);
    first->fields[kFlux0].number.Write(1234.0);
    first->fields[kFixture0].text.Write(QStringLiteral("Changed"));
    ASSERT_TRUE(first->ApplyChanges(false)) << LastStatus().toStdString();

    // No NewProject stands between the two forms, so the second one can only show what the first
    // wrote into the road. The first stays alive because its fields are the expected values.
    auto second = Open();
    EXPECT_EQ(second->iArrangement, c.button);
    EXPECT_EQ(Pressed(*second), c.button);
    for (int i = 0; i < kControlCount; ++i) {
      const Ctl ctl = static_cast<Ctl>(i);
      // Labels and buttons hold no value of the road, and a hidden field is not written, so it may
      // rightly differ between the two forms.
      if (!first->fields[ctl].visible || first->fields[ctl].kind == Kind::Label ||
          first->fields[ctl].kind == Kind::Button)
        continue;
      EXPECT_EQ(Shown(*second, ctl), Shown(*first, ctl)) << first->fields[ctl].name.toStdString();
      EXPECT_TRUE(second->fields[ctl].visible) << first->fields[ctl].name.toStdString();
    }
  }
}

TEST_F(Assistant, BS3ShowsOneLaneAndTheRoadWidthAndWritesOnlyTheRoadWidth) {
  NewProject(hvBS3Standard, hvSingleSidedRight);
  auto form = Open();
  // BS3 knows a road width and no lanes. The form carries it as one hidden lane of the whole
  // width, so the 7 set by NewProject appears in the lane field, and the 9 typed there below comes
  // back as RoadWidth.
  EXPECT_EQ(Shown(*form, kCount), "1");
  EXPECT_EQ(Shown(*form, kLane), "7");
  EXPECT_FALSE(form->fields[kCount].visible);
  form->fields[kLane].number.Write(9.0);
  ASSERT_TRUE(form->WriteStandard(*host.project));
  EXPECT_FLOAT_EQ(Road()->RoadWidth(), 9.0f);
}

TEST_F(Assistant, TheFreeArrangementsWriteOnlyTheSpacingAndTheCentralReserve) {
  for (auto [arrangement, button] : {std::pair{hvFreeWithoutCentral, 5}, {hvFreeWithCentral, 9}}) {
    NewProject(hvCIE30_2Standard, arrangement);
    // Remembers the stored flux, 1000 for slot 0. The 5000 put into the hidden flux field below
    // must not reach the road, since a free arrangement has no luminaire rows to write.
    const float flux = Road()->Slot_(0)->Flux();
    auto form = Open();
    ASSERT_EQ(form->iArrangement, button);
    EXPECT_FALSE(form->fields[kFixture0].visible);
    EXPECT_FALSE(form->fields[kHeight0].visible);
    EXPECT_FALSE(form->chkDoubled[0].visible);
    form->fields[kSpacing].number.Write(40.0);
    form->fields[kCentral].number.Write(3.0);
    form->fields[kFlux0].number.Write(5000.0);
    ASSERT_TRUE(form->WriteStandard(*host.project));
    EXPECT_FLOAT_EQ(Road()->Spacing(), 40.0f);
    // Only button 9, the free arrangement with a reserve, has a central reserve to read back. For
    // button 5 the result could not be relied on to hold a value, so it is not dereferenced.
    if (button == 9) {
      EXPECT_FLOAT_EQ(*Road()->CentralReserve(), 3.0f);
    }
    EXPECT_FLOAT_EQ(Road()->Slot_(0)->Flux(), flux);
    // The hierarchy is filled as the last host call of the write, here with true. The single-sided
    // road in the test of the Apply chain records 0 instead.
    EXPECT_EQ(host.calls.back(), "FillConfigurationHierarchy 1");
  }
}

TEST_F(Assistant, TwinAndOppositeFillsAndWritesBothRowsTheSecondCentralLuminaireOnlyWhenDoubled) {
  auto road = NewProject(hvCENStandard, hvTwinAndOpposite);
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12.0f).ok());
  auto form = Open();
  EXPECT_TRUE(form->chkDoubled[1].value);
  EXPECT_EQ(Shown(*form, kHeight1), "12");
  // The form and the engine number the four luminaires differently. The form counts lateral first,
  // lateral second, central first, central second; the engine's slots run lateral first, central
  // first, lateral second, central second. Form field 2 therefore shows engine slot 1 ("Lum1") and
  // form field 1 shows slot 2, while 0 and 3 agree.
  EXPECT_EQ(Shown(*form, kFixture2), "Lum1");  // the central position's first luminaire
  EXPECT_EQ(Shown(*form, kFixture3), "Lum3");  // and its second
  EXPECT_EQ(form->fixtureSlots[3].ID, 13);

  // The flux is typed while the row is still doubled, and the box is taken off before writing. The
  // engine's slot keeps its 1003 (1000 + slot 3), while the height of the row, common to both
  // luminaires, is written.
  form->fields[kFlux3].number.Write(2222.0);
  form->fields[kHeight1].number.Write(11.0);
  form->SetDoubled(1, false);
  ASSERT_TRUE(form->WriteStandard(*host.project));
  EXPECT_FALSE(*Road()->Doubled(hvCentral));
  EXPECT_FLOAT_EQ(*Road()->Height(hvCentral), 11.0f);
  EXPECT_FLOAT_EQ(Road()->Slot_(SlotOf(hvCentral, hvSecond))->Flux(), 1003.0f);

  // The form kept the typed 2222 while the box was off, so doubling the row again writes it
  // without new input.
  form->SetDoubled(1, true);
  ASSERT_TRUE(form->WriteStandard(*host.project));
  EXPECT_FLOAT_EQ(Road()->Slot_(SlotOf(hvCentral, hvSecond))->Flux(), 2222.0f);
}

TEST_F(Assistant, CEN2004WithoutTheShoulderWritesNoShoulderWidth) {
  auto road = NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  auto form = Open();
  EXPECT_TRUE(form->chkHSValue);
  EXPECT_EQ(form->picture, 128);
  // Taking the shoulder off changes the picture from 128 to 117 at once, but the road learns of it
  // only through WriteStandard.
  form->HardShoulderClick(false);
  EXPECT_EQ(form->picture, 117);
  ASSERT_TRUE(form->WriteStandard(*host.project));
  EXPECT_FALSE(*Road()->HasAEmergency());
  // Without a shoulder the width can still be read and is 0, not an error.
  EXPECT_FLOAT_EQ(*Road()->Emergency(), 0.0f);
}

TEST_F(Assistant, WithoutLuminanceModeBIsWrittenAndTheSurfaceIsLeftAlone) {
  for (hvStandardType type : {hvCENStandard, hvCEN2004Standard}) {
    NewProject(type, hvSingleSidedLeft);
    auto form = Open();
    form->bLuminance = form->bTI = false;  // as the options' rules leave them
    form->nCENMode = hvModeA;
    // Qo 0.5 and table R2 both differ from the road's C1 with 0.08, so any write to the surface
    // would show below. Likewise the form holds mode A, and only the missing luminance can turn it
    // into mode B.
    form->fields[kQo].number.Write(0.5);
    form->fields[kRTable].text.Write(QStringLiteral("R2"));
    ASSERT_TRUE(form->WriteStandard(*host.project));
    EXPECT_EQ(*Road()->Mode(), hvModeB);
    EXPECT_FALSE(*Road()->Calculation(hvSTDLuminance));
    EXPECT_EQ((*Road()->RoadSurface())->Number(), Text(u"C1"));
    EXPECT_FLOAT_EQ((*Road()->RoadSurface())->Qo(), 0.08f);
  }
}

TEST_F(Assistant, OnlyBS10KeepsTheStandardsQoOverTheReflectionTablesQo) {
  // The standard's surface is C1 with Qo 0.08; the catalogue's C1 has 0.1.
  const std::pair<hvStandardType, const char*> cases[] = {
      {hvBS10Standard, "0.08"}, {hvBS2Standard, "0.1"}, {hvCIE30_2Standard, "0.1"}, {hvCENStandard, "0.1"}};
  for (const auto& [type, qo] : cases) {
    // BS10 gets an arrangement with a central reserve because its two buttons are
    // hvOppositeWithCentral and hvTwin; the single-sided one used for the others has no button
    // there.
    NewProject(type, type == hvBS10Standard ? hvOppositeWithCentral : hvSingleSidedRight);
    auto form = Open();
    EXPECT_EQ(Shown(*form, kRTable), "C1") << type;
    EXPECT_EQ(Shown(*form, kQo), qo) << type;
  }
}

// --- Luminaire slots ------------------------------------------------------------------

// Only a catalogue luminaire is named by its number: any other keeps the file
// it was read with.
TEST_F(Assistant, TheMatrixNumberIsWrittenForCatalogueLuminairesOnly) {
  struct Case {
    const char* name;
    // The number decides which of the next two members is written. With 10 the matrix name "M9"
    // wins and the file is dropped; with 0 or -1 the file wins and the matrix reads as its base
    // name, "slot" for "/lum/slot.ies".
    std::int32_t id;
    const char* matrix;
    const char* file;
    Text matrixAfter;
    Text fileAfter;  // none: not the slot's file
  } cases[] = {
      {"catalogue luminaire", 10, "M9", "slot.ies", Text(u"M9"), std::nullopt},
      {"number 0 with a matrix", 0, "M9", "slot.ies", Text(u"slot"), Text(u"slot.ies")},
      {"file luminaire", -1, "M9", "/lum/slot.ies", Text(u"slot"), Text(u"/lum/slot.ies")},
      {"file numbered 0 over a catalogue luminaire", 0, "", "/lum/zero.ldt", Text(u"zero"), Text(u"/lum/zero.ldt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
    // A new project and form for each case, so that a file or matrix stored by one case cannot
    // help the next one to pass.
    auto form = Open();
    FixtureSlot& slot = form->fixtureSlots[0];
    slot.ID = c.id;
    slot.Matrix = QString::fromLatin1(c.matrix);
    slot.Filename = QString::fromLatin1(c.file);
    ASSERT_TRUE(form->WriteStandard(*host.project)) << LastStatus().toStdString();
    const auto& fixture = *Road()->Slot_(0);
    EXPECT_EQ(fixture.ID(), c.id);
    EXPECT_EQ(fixture.Matrix(), c.matrixAfter);
    if (c.fileAfter) {
      EXPECT_EQ(*fixture.Filename(), c.fileAfter);
    } else {
      // For a catalogue luminaire it is enough that the slot's own file name was not taken over;
      // which file the matrix leads to is not the concern here.
      EXPECT_NE(*fixture.Filename(), Text(u"slot.ies"));
    }
  }
}

TEST_F(Assistant, AFileLuminaireNumberedZeroKeepsItsFileThroughReadAndWrite) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  ASSERT_TRUE(Road()->Slot_(0)->ID(0).ok());
  ASSERT_TRUE(Road()->Slot_(0)->Filename(Text(u"/lum/zero.ldt")).ok());
  auto form = Open();
  // The slot reads the number the file stands for ...
  ASSERT_EQ(form->fixtureSlots[0].Matrix, "zero");
  ASSERT_TRUE(form->WriteStandard(*host.project)) << LastStatus().toStdString();
  // ... which must not replace the file by the catalogue's file of that number.
  EXPECT_EQ(Road()->Slot_(0)->StoredFilename_(), Text(u"/lum/zero.ldt"));
  // The stored members are compared because Matrix() would not tell the difference: it answers
  // with the file's base name when only a file is stored.
  EXPECT_EQ(Road()->Slot_(0)->StoredMatrix_(), std::nullopt);
}

TEST_F(Assistant, AFieldWithoutANumberFailsApplyAndLeavesTheStandardAsItWas) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  const auto before = Stream();
  // A valid change next to the missing flux: the write is all or nothing, so this 45 must not
  // reach the road either.
  form->fields[kSpacing].number.Write(45.0);
  form->fields[kFlux0].number.Empty();
  // Opening may already have recorded calls. Clearing the list here lets the empty list at the end
  // prove that the refusal came before the first step of the chain.
  host.calls.clear();
  hv::testing::ScriptedPresenter presenter;
  // The answer is prepared before Apply because the message box asks for it during the call.
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  EXPECT_FALSE(form->ApplyChanges(false));
  EXPECT_EQ(LastStatus(), "Flux (klm): The flux isn't valid. Type a number from 0.001 to 999999999 with at most 3 decimals.");
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, LastStatus());
  EXPECT_EQ(LastKind(), mdlGlobal::kError);
  EXPECT_EQ(Stream(), before);
  EXPECT_TRUE(host.calls.isEmpty());
}

// Values the road cannot take, held by the fields as a stored road or the
// program gave them: each is refused by its field and the range the field
// takes, over the form and in the status bar, before the engine is asked;
// the standard keeps every byte and nothing is generated.
TEST_F(Assistant, ValuesOutsideTheirFieldsRangeAreRefusedByNameBeforeAnyWrite) {
  struct Case {
    Ctl field;
    // Without a value the field is emptied, which is refused with the same words as a number
    // outside the range.
    std::optional<double> value;
    const char* said;
  };
  const char* const lanes = "Lanes: The count of lanes isn't correct. Type a whole number from 1 to 8.";
  const char* const spacing = "Spacing: The spacing isn't valid. Type a number from 0.01 to 1000 with at most 3 decimals.";
  const char* const qo = "Qo: The value enterred is not valid. Type a number from 0.001 to 1 with at most 3 decimals.";
  const char* const height = "Height: The height isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals.";
  const char* const mf = "MF: The MF isn't valid. Type a number from 0.01 to 1 with at most 2 decimals.";
  // Zero is tried for most fields because their ranges start just above it. Negative zero compares
  // equal to 0 and so lies below 0.01 too, and 1e308 is a finite double that a float, the type the
  // road's setters are given, cannot hold. The lane count is tried on both sides of its range,
  // with 0 and 9 around 1 to 8.
  const Case cases[] = {
      {kCount, -2, lanes},
      {kCount, 0, lanes},
      {kCount, 9, lanes},
      {kSpacing, -5, spacing},
      {kSpacing, 0, spacing},
      {kSpacing, -0.0, spacing},
      {kSpacing, 1e308, spacing},
      {kSpacing, std::nullopt, spacing},
      {kQo, -0.1, qo},
      {kQo, 0, qo},
      {kQo, 1.5, qo},
      {kLane, 0, "Lane width: The width of lane isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals."},
      {kHeight0, -5, height},
      // A luminaire at height 0, and a maintenance factor of 0 or above 1.
      {kHeight0, 0, height},
      {kMF0, 0, mf},
      {kMF0, 1.5, mf},
      {kFlux0, 0, "Flux (klm): The flux isn't valid. Type a number from 0.001 to 999999999 with at most 3 decimals."},
      {kInclination0, -400,
       "Inclination: The inclination isn't valid. Type a number from -360 to 360 with at most one decimal."},
      {kOverhang0, 1001, "Overhang: The overhang isn't valid. Type a number from -1000 to 1000 with at most 2 decimals."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Each case starts from a valid road again, so exactly one field is wrong and the message can
    // only be about that one.
    NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
    auto form = Open();
    const auto before = Stream();
    form->fields[c.field].number.Write(c.value);
    host.calls.clear();
    hv::testing::ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_FALSE(form->ApplyChanges(false));
    EXPECT_EQ(LastStatus(), QString::fromLatin1(c.said));
    EXPECT_EQ(LastKind(), mdlGlobal::kError);
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, LastStatus());
    EXPECT_EQ(Stream(), before);
    EXPECT_TRUE(host.calls.isEmpty());
  }
}

// A refused luminaire field is named by its position and luminaire where the
// road has two of either, its column comes forward on the picture, and it
// takes the focus; an empty r-table is refused by its list.
TEST_F(Assistant, ARefusedLuminaireFieldIsNamedByItsSlotAndBroughtForward) {
  struct Case {
    const char* name;
    hv::hvArrangement arrangement;
    bool doubled;  // two luminaires per pole in the main row
    // Applied after Open, because opening fills the fields from the road and would replace a value
    // spoiled earlier.
    std::function<void(StandardAssistant&)> spoil;
    // Heights are numbered by row, luminaire values by luminaire. kHeight1 is thus the height of
    // the central row, while kFlux1 and kMF1 belong to the second lateral luminaire and kFlux2 to
    // the first central one.
    Ctl field;
    const char* said;
  };
  const Case cases[] = {
      {"central luminaire missing", hvTwinAndOpposite, false,
       [](StandardAssistant& f) {
         // Both have to go: a file alone is enough to make a luminaire, as the case with an empty
         // matrix in the test of the matrix number shows.
         f.fixtureSlots[2].Matrix.clear();
         f.fixtureSlots[2].Filename.clear();
       },
       kFixture2,
       "Central luminaires \u2013 Luminaire: The matrix is not defined. Choose a luminaire with the button of its "
       "field."},
      {"central flux 0", hvTwinAndOpposite, false, [](StandardAssistant& f) { f.fields[kFlux2].number.Write(0.0); },
       kFlux2, "Central luminaires \u2013 Flux (klm): The flux isn't valid. Type a number from 0.001 to 999999999 with at most 3 decimals."},
      {"lateral second MF 1.5", hvTwinAndOpposite, true, [](StandardAssistant& f) { f.fields[kMF1].number.Write(1.5); },
       kMF1,
       "Lateral luminaires \u2013 Second luminaire \u2013 MF: The MF isn't valid. Type a number from 0.01 to 1 with "
       "at most 2 decimals."},
      {"central height 0", hvTwinAndOpposite, false, [](StandardAssistant& f) { f.fields[kHeight1].number.Write(0.0); },
       kHeight1, "Central luminaires \u2013 Height: The height isn't valid. Type a number from 0.01 to 1000 with at most 2 decimals."},
      {"second luminaire of a pole", hvSingleSidedLeft, true,
       [](StandardAssistant& f) { f.fields[kFlux1].number.Write(-1.0); }, kFlux1,
       "Second luminaire \u2013 Flux (klm): The flux isn't valid. Type a number from 0.001 to 999999999 with at most 3 decimals."},
      {"one luminaire", hvSingleSidedLeft, false, [](StandardAssistant& f) { f.fields[kMF0].number.Write(0.0); }, kMF0,
       "MF: The MF isn't valid. Type a number from 0.01 to 1 with at most 2 decimals."},
      {"empty r-table", hvSingleSidedLeft, false, [](StandardAssistant& f) { f.fields[kRTable].text.Write(QString()); },
       kRTable, "RTable: The road matrix is not defined. Choose an r-table from the list."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto road = NewProject(hvCIE30_2Standard, c.arrangement);
    if (c.doubled) {
      ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
    }
    auto form = Open();
    std::optional<Ctl> focused;
    // Open() leaves this callback unset. Catching the field here shows where the focus would go
    // without a window on the screen; the optional stays empty if nobody asks for it.
    form->focusField = [&focused](Ctl field) { focused = field; };
    c.spoil(*form);
    const auto before = Stream();
    hv::testing::ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_FALSE(form->ApplyChanges(false));
    EXPECT_EQ(LastStatus(), QString::fromUtf8(c.said));
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, LastStatus());
    EXPECT_EQ(focused, c.field);
    // With hvTwinAndOpposite the form opens on the lateral column and hides the central one. A
    // refused central field is therefore visible only if the form has switched columns itself.
    EXPECT_TRUE(form->fields[c.field].visible);
    EXPECT_EQ(Stream(), before);
  }
}

// --- Apply, OK and Cancel ------------------------------------------------------------------

TEST_F(Assistant, ApplyAndOkRunTheirChainInOrder) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  // The steps Apply and OK have in common, in the order they must run: the old project is cleared
  // before the generation, and the update, zoom and refresh follow it. The update is called for
  // configuration 0 with all set to true and grid -1.
  const QStringList after = {"FillStandardProperties 1", "ActivateFullControl", "ClearProject", "GenerateProject",
                             "UpdateProject 0 1 -1", "ZoomAllGridsOrSpacing", "Refresh"};
  auto form = Open();
  host.calls.clear();
  ASSERT_TRUE(form->ApplyChanges(false));
  EXPECT_EQ(host.calls, QStringList{"FillConfigurationHierarchy 0"} + after);
  EXPECT_EQ(LastKind(), mdlGlobal::kClear);

  host.calls.clear();
  ASSERT_TRUE(form->ApplyChanges(true));
  // OK puts two steps between the write and the common part: the form unloads and the pending
  // events are processed, so both happen before the generation starts. The same form serves for
  // both runs because Apply leaves it open.
  EXPECT_EQ(host.calls, QStringList({"FillConfigurationHierarchy 0", "unload", "ProcessPendingEvents"}) + after);
}

TEST_F(Assistant, AFailedGenerationStopsAfterItWithTheEnginesText) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  auto form = Open();
  // The host returns this answer instead of generating. It is set after Open, so only the chain
  // started below meets it.
  host.generateAnswer = Status(Code::SpacingInvalid);
  host.calls.clear();
  form->ApplyChanges(false);
  // GenerateProject being the last call shows that update, zoom and refresh were left out after
  // the failure.
  EXPECT_EQ(host.calls.back(), "GenerateProject");
  EXPECT_EQ(LastStatus(), "The spacing isn't valid");
  EXPECT_EQ(LastKind(), mdlGlobal::kError);
}

TEST_F(Assistant, CancelKeepsWhatApplyWroteAndReopeningShowsTheStandard) {
  NewProject(hvBS2Standard, hvSingleSidedLeft);
  auto form = Open();
  form->fields[kSpacing].number.Write(33.0);
  ASSERT_TRUE(form->ApplyChanges(false));
  // Typed after Apply and never applied. Cancel drops this 44 with the form but does not take back
  // the 33 that Apply has written.
  form->fields[kSpacing].number.Write(44.0);
  form->Cancel();
  EXPECT_FLOAT_EQ(Road()->Spacing(), 33.0f);
  EXPECT_EQ(Shown(*Open(), kSpacing), "33");
}

// --- Choices ---------------------------------------------------------------------------

TEST_F(Assistant, TwoDirectionsUnderACentralReserveArrangementPressesButtonZero) {
  NewProject(hvCIE30_2Standard, hvOppositeWithCentral);
  auto form = Open();
  ASSERT_EQ(form->iArrangement, 7);
  // A road of two directions offers six buttons, and button 7, opposite with a central reserve, is
  // not one of them. The form falls back to button 0 and hides the reserve's field along with it.
  form->SetWay(0, true);
  EXPECT_EQ(form->iArrangement, 0);
  EXPECT_EQ(Pressed(*form), 0);
  EXPECT_EQ(ButtonsShown(*form), 6);
  EXPECT_EQ(form->picture, 117);
  EXPECT_FALSE(form->fields[kCentral].visible);
}

TEST_F(Assistant, ADrivingChangeWithoutArrangementMovesTheAlternateButtonOnly) {
  NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  ASSERT_TRUE(Road()->Arrangement(hvUndefined).ok());
  auto form = Open();
  const QStringList tabsBefore = form->fields.tabs.Names();
  // Disturbs the tab order on purpose by moving one field to the front. The driving change has to
  // give back the order noted above, even though there is no arrangement to place.
  form->fields.tabs.Assign("txtInclination0", 0);
  form->SetDriving(1, true);
  EXPECT_EQ(form->fields[kAlternate].x, 152);
  EXPECT_EQ(form->optWay[0].pictureKey, "OneWayRight");
  // Without an arrangement there is no road picture to choose, so the number stays 0 while the way
  // buttons still get their new pictures.
  EXPECT_EQ(form->picture, 0);
  EXPECT_TRUE(form->chkHSVisible);
  EXPECT_EQ(form->fields.tabs.Names(), tabsBefore);  // the mounting places given again
  EXPECT_FALSE(form->fields[kFixture0].visible);
}

TEST_F(Assistant, TwoClicksOnTheAlternateButtonReturnToTheFirstState) {
  NewProject(hvCIE30_2Standard, hvTwinAndOpposite);
  auto form = Open();
  // Collects the visibility of every control in the order of their numbers, so one comparison
  // covers the whole form, not just the luminaire fields.
  const auto visible = [&] {
    std::vector<bool> v;
    for (int i = 0; i < kControlCount; ++i) v.push_back(form->fields[static_cast<Ctl>(i)].visible);
    return v;
  };
  const auto before = visible();
  const int x = form->fields[kAlternate].x;
  // The first click swaps the lateral column for the central one and moves the button itself; the
  // second has to undo both.
  form->AlternateClick();
  EXPECT_TRUE(form->fields[kFixture2].visible);
  EXPECT_FALSE(form->fields[kFixture0].visible);
  EXPECT_NE(form->fields[kAlternate].x, x);
  form->AlternateClick();
  EXPECT_EQ(visible(), before);
  EXPECT_EQ(form->fields[kAlternate].x, x);
}

TEST_F(Assistant, ADoubledButtonSetWhileFillingStillArrangesTheRows) {
  auto road = NewProject(hvBS2Standard, hvSingleSidedLeft);
  // Set on the road before Open, so the form's box is ticked by the filling and not by a click.
  // The second luminaire's row must still appear and the first must move to make room.
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  auto form = Open();
  EXPECT_TRUE(form->chkDoubled[0].value);
  EXPECT_TRUE(form->fields[kFixture1].visible);
  EXPECT_EQ(form->fields[kFixture0].y, 17);
  EXPECT_EQ(Shown(*form, kFixture1), "Lum2");  // the lateral position's second luminaire
}

// --- The calculation options -------------------------------------------------------------

TEST_F(Assistant, CIE140KeepsVerticalAndHemisphericalOff) {
  NewProject(hvCIE140Standard, hvSingleSidedLeft);
  auto form = Open();
  // Set by hand against the rules of this type, so the test sees the options dialog being prepared
  // with both off rather than starting that way.
  form->bVerticalIlluminance = form->bHemiSpheric = true;
  optionsScript = [](mdlGlobal::CalculationOptions&) { return true; };
  form->CalculationClick();
  // optionsOpened is a copy made when the dialog runs, before the script can change it, so it
  // shows what the form offered. The check also stops the test if the dialog never ran, before the
  // optional is read.
  ASSERT_TRUE(optionsOpened);
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxVertical).enabled);
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxVertical).ticked);
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxHemispherical).ticked);
  EXPECT_FALSE(form->bVerticalIlluminance);
  EXPECT_FALSE(form->bHemiSpheric);
  EXPECT_FALSE(form->bLoading);
}

TEST_F(Assistant, CEN2004WithTheShoulderTakesSROff) {
  auto road = NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Calculation(hvSTDSR, true).ok());
  auto form = Open();
  // Makes sure that SR was really read as on; otherwise finding it off after the dialog would say
  // nothing.
  ASSERT_TRUE(form->bSR);
  optionsScript = [](mdlGlobal::CalculationOptions&) { return true; };
  form->CalculationClick();
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxSR).ticked);
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxSR).enabled);
  EXPECT_FALSE(form->bSR);
}

TEST_F(Assistant, AHiddenSRBoxStillCarriesTheOption) {
  NewProject(hvCENStandard, hvSingleSidedLeft);
  host.viewSR = false;
  auto form = Open();
  form->bLuminance = form->bHorizontalIlluminance = form->bTI = false;
  form->bSR = true;  // set alone: nothing else is ticked
  // Answers OK only if the dialog's model allows it, with the hidden SR box as the single ticked
  // one.
  optionsScript = [](mdlGlobal::CalculationOptions& o) { return o.OkEnabled(); };
  form->CalculationClick();
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxSR).shown);
  EXPECT_TRUE(optionsOpened->Box(mdlGlobal::kBoxSR).ticked);
  EXPECT_TRUE(form->bSR);
}

TEST_F(Assistant, TheILEOptionsNeedTheCurrentFormat) {
  NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  auto form = Open();
  form->bILE = true;
  form->sILEHeight = 1.5f;
  form->sILEMF = 0.8f;
  optionsScript = [](mdlGlobal::CalculationOptions&) { return true; };
  form->CalculationClick();
  EXPECT_TRUE(optionsOpened->Box(mdlGlobal::kBoxILE).shown);
  EXPECT_TRUE(optionsOpened->Box(mdlGlobal::kBoxILE).ticked);
  EXPECT_TRUE(optionsOpened->IleFieldsEnabled());
  EXPECT_DOUBLE_EQ(optionsOpened->Height, 1.5);
  // The factor goes from a float into a double, and 0.8 has no exact binary form, so it is
  // compared as a float again. The height 1.5 is exact in both types and needs no such step.
  EXPECT_FLOAT_EQ(static_cast<float>(optionsOpened->MF), 0.8f);


  // A project read from an older layout never offers them, and keeps them.
  NewProject(hvCEN2004Standard, hvSingleSidedLeft, hvOneDirection, OlderProject());
  form = Open();
  form->bILE = true;
  form->sILEHeight = 2.5f;
  // Empties the copy left by the first dialog; otherwise the checks below could pass on its old
  // state.
  optionsOpened.reset();
  // Unticks the box although it is hidden and then answers OK. The form must not read the options
  // back when they were not offered, so bILE and the height 2.5 stay.
  optionsScript = [](mdlGlobal::CalculationOptions& o) {
    o.SetBox(mdlGlobal::kBoxILE, false);
    return true;
  };
  form->CalculationClick();
  EXPECT_FALSE(optionsOpened->Box(mdlGlobal::kBoxILE).shown);
  EXPECT_FALSE(optionsOpened->IleFieldsShown);
  EXPECT_TRUE(form->bILE);
  EXPECT_FLOAT_EQ(form->sILEHeight, 2.5f);
}

TEST_F(Assistant, OkWithoutLuminanceHidesTheSurfaceAndTheShoulderAndLeavesOneLane) {
  auto road = NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  auto form = Open();
  // Luminance is the only box the script changes; everything checked below follows from it when
  // the form takes over the options.
  optionsScript = [](mdlGlobal::CalculationOptions& o) {
    o.SetBox(mdlGlobal::kBoxLuminance, false);
    return true;
  };
  form->CalculationClick();
  EXPECT_FALSE(form->fields[kRTable].visible);
  EXPECT_FALSE(form->fields[kQo].visible);
  EXPECT_EQ(Shown(*form, kCount), "1");
  EXPECT_FALSE(form->chkHSEnabled);
  EXPECT_FALSE(form->chkHSValue);
  EXPECT_EQ(form->picture, 127);  // placed again: the road between kerbs
  EXPECT_EQ(form->fields[kLblLane].caption, "Road width");
}

// The single field left without luminance is the road's width: 3 lanes of
// 3.25 m become one field of 9.75 m, not one lane's 3.25 m, and ticking
// luminance again keeps that one lane of the whole width.
TEST_F(Assistant, LuminanceOffCarriesTheWholeRoadIntoTheSingleFieldAndBackOn) {
  NewProject(hvCEN2004Standard, hvSingleSidedLeft);
  auto form = Open();
  form->fields[kCount].number.Write(3.0);
  form->fields[kLane].number.Write(3.25);
  // Runs the dialog once with the luminance box set as asked and OK pressed. The script takes the
  // flag by value because it is kept in optionsScript after this call has returned.
  const auto tick = [&](bool luminance) {
    optionsScript = [luminance](mdlGlobal::CalculationOptions& o) {
      o.SetBox(mdlGlobal::kBoxLuminance, luminance);
      return true;
    };
    form->CalculationClick();
  };
  tick(false);
  EXPECT_EQ(form->fields[kLblLane].caption, "Road width");
  EXPECT_EQ(Shown(*form, kCount), "1");
  ASSERT_TRUE(form->fields[kLane].number.Value());
  EXPECT_DOUBLE_EQ(*form->fields[kLane].number.Value(), 9.75);
  EXPECT_DOUBLE_EQ(*form->fields[kRoad].number.Value(), 9.75);
  // One lane of 9.75 is written, so the road's own width agrees with the field: 1 x 9.75 = 3 x
  // 3.25.
  ASSERT_TRUE(form->WriteStandard(*host.project));
  EXPECT_FLOAT_EQ(Road()->RoadWidth(), 9.75f);

  // Unticked again while already off: nothing shrinks or grows.
  tick(false);
  EXPECT_DOUBLE_EQ(*form->fields[kLane].number.Value(), 9.75);

  tick(true);
  EXPECT_EQ(form->fields[kLblLane].caption, "Lane width");
  EXPECT_EQ(Shown(*form, kCount), "1");
  EXPECT_DOUBLE_EQ(*form->fields[kLane].number.Value(), 9.75);
  EXPECT_DOUBLE_EQ(*form->fields[kRoad].number.Value(), 9.75);
}

TEST_F(Assistant, CancelledOptionsChangeNothing) {
  NewProject(hvCENStandard, hvSingleSidedLeft);
  auto form = Open();
  form->nCENMode = hvModeA;
  // The box is changed before the answer is Cancel, so the test covers a changed dialog and not
  // just an untouched one. The change stays in the dialog's own options.
  optionsScript = [](mdlGlobal::CalculationOptions& o) {
    o.SetBox(mdlGlobal::kBoxLuminance, false);
    return false;
  };
  form->CalculationClick();
  // The form's hvModeA was offered as mode 0 of the dialog.
  EXPECT_EQ(optionsOpened->Mode, 0);
  EXPECT_TRUE(form->bLuminance);
  EXPECT_TRUE(form->bTI);
  EXPECT_EQ(form->nCENMode, hvModeA);
  EXPECT_TRUE(form->fields[kRTable].visible);
}

}  // namespace
}  // namespace standardtest
