// StandardAssistant: load, activation, Apply/OK/Cancel/Help, the arrangement
// and road choices, the placement of the fields and the calculation options.
#include "varizove/standard/standard_assistant.h"

#include <QComboBox>

#include "engine/project/project.h"
#include "selection/fixture_manager.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/road_pictures.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"
#include "varizove/standard/standard_tables.h"

namespace varizove::standard {

using mdlGlobal::UIText;

// The starting values go straight into the button states, so no handler runs: SetDriving would
// reach PlaceFields, which throws without a project. A ButtonState starts out visible and enabled,
// so what has to wait is switched off here; OK and Apply come on in ShowCommonFields.
StandardAssistant::StandardAssistant(StandardAssistantHost& host) : host_(host) {
  optDriving[0].value = true;
  optWay[1].value = true;
  pnlDrivingVisible = pnlWayVisible = false;
  for (ButtonState& b : chkDoubled) b.visible = false;
  cmdOk.enabled = cmdApply.enabled = false;
  cmdCalculation.visible = cmdCalculation.enabled = false;
  ConnectReactions();
}

// The result is not null: a missing project throws E_POINTER, and a standard of another class
// throws E_FAIL. Code that reaches this, PlaceFields included, must expect a StatusError.
std::shared_ptr<hv::StandardProject> StandardAssistant::Standard() const {
  const auto project = host_.Session().Project();
  if (!project) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(mdlGlobal::ValueOrThrow(project->Standard()));
  if (!standard) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL));
  return standard;
}

void StandardAssistant::Notify() {
  if (changed) changed();
}

// --- Load and captions ------------------------------------------------------------

void StandardAssistant::Load() {
  bFirstActivate = true;
  bLoading = false;
  SetCaptions();
  iArrangement = -1;
  bLuminance = bHorizontalIlluminance = bTI = true;
  bVerticalIlluminance = bHemiSpheric = bHemiCylindric = bSR = bILE = false;
  nCENMode = hv::hvModeB;
  nStandardType = 0;
  chkHSEnabled = true;
  fixtureSlots.fill(FixtureSlot());
  // ReadRow fills the second slot of a row only when its position is doubled. A slot it leaves out
  // keeps this MF of 1, so ticking the doubled box later does not start from an empty MF.
  for (int s = 0; s < 4; ++s) fields[MF(s)].number.Write(1.0);
  // FillRTables works on a combo box, so a temporary one takes the entries; its list and its
  // current text are then copied into the model.
  QComboBox list;
  if (const auto manager = host_.FixtureManager()) mdlGlobal::FillRTables(list, *manager, host_.RTableByDefault());
  rTables.clear();
  for (int i = 0; i < list.count(); ++i) rTables << list.itemText(i);
  fields[kRTable].text.Write(list.currentText());
}

void StandardAssistant::SetCaptions() {
  if (!mdlGlobal::UILanguage()) return;
  caption = UIText(1501);
  // The two labels of a pair must be neighbours in Ctl, since the second is reached as label0 + 1.
  const auto pair = [this](Ctl label0, int id) {
    fields[label0].caption = UIText(id);
    fields[static_cast<Ctl>(label0 + 1)].caption = UIText(id);
  };
  pair(kLblFixture0, 1502);
  pair(kLblFlux0, 1503);
  pair(kLblMF0, 1504);
  pair(kLblInclination0, 1505);
  pair(kLblHeight0, 1506);
  pair(kLblPole0, 1507);
  pair(kLblOverhang0, 1508);
  for (auto [c, id] : {std::pair{kLblSpacing, 1509}, {kLblRTable, 1510}, {kLblQo, 1511}, {kLblEmergency, 1512},
                       {kLblCount, 1513}, {kLblLane, 1514}, {kLblRoad, 1515}, {kLblCentral, 1525}})
    fields[c].caption = UIText(id);
  pointsPerLaneCaption = UIText(2148) + QStringLiteral(" :");
  chkHSCaption = UIText(1531);
  calculationCaption = UIText(1526);
  okCaption = UIText(59);
  applyCaption = UIText(60);
  cancelCaption = UIText(61);
  helpCaption = UIText(62);
}

// --- Activation ----------------------------------------------------------------------

void StandardAssistant::Activate() {
  if (!bFirstActivate) return;
  // The flag falls before the work, so a set-up that fails is not run again at the next
  // activation.
  bFirstActivate = false;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    const auto standard = Standard();
    SetUpStandardType(*standard);
    pointsPerLaneItems = {3, 5};
    // Index 1 is the entry 5. ReadGeneral replaces it by the project's own number for CIE 30-2, if
    // the list has that number.
    pointsPerLaneIndex = 1;
    if (IsGeneralFamily(standard->Type())) {
      // Traffic side and directions are set before the fill, because the fill presses the
      // arrangement button and the placement that follows reads optDriving[0].
      SetDriving(standard->Driving() == hv::hvRightDriving ? 1 : 0, true);
      const auto directions = mdlGlobal::ValueOrThrow(standard->DrivingDirections());
      SetWay(directions == hv::hvTwoDirections ? 0 : 1, true);
      ArrangementCount(optWay[1].value ? 10 : 6);
    }
    // With true the fill also presses the button of the stored arrangement. That first press runs
    // a second, nested fill from SetArrangement before this one goes on.
    FillFromStandard(*host_.Session().Project(), true);
  });
  Notify();
}

// --- Apply, OK, Cancel, Help ----------------------------------------------------------

bool StandardAssistant::ApplyChanges(bool close) {
  const auto project = host_.Session().Project();
  // When the writing is refused nothing else happens: the window stays open with its entries and
  // the drawn project is left alone.
  if (!project || !WriteStandard(*project)) return false;
  if (close) {
    // The window goes before the road is generated, and the pending events are worked off so that
    // its closing shows before the longer work starts.
    unloaded = true;
    if (unload) unload();
    host_.ProcessPendingEvents();
  }
  (void)host_.FillStandardProperties(*project, host_.Session().Mode());
  host_.ActivateFullControl();
  host_.ClearProject();
  if (const hv::Status generated = host_.GenerateProject(*project); generated.failed()) {
    // The life cycle reports nothing of a failed generation: the form does.
    mdlGlobal::ShowMessage(mdlGlobal::EngineErrorText(generated), mdlGlobal::kError);
    // Still true: the result speaks of the writing, which has succeeded by now. Only the update
    // and redraw of the generated road are skipped.
    return true;
  }
  host_.UpdateProject(*project, 0, true, -1);
  host_.ZoomAllGridsOrSpacing(*project);
  host_.Refresh();
  return true;
}

void StandardAssistant::Cancel() {
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  unloaded = true;
  if (unload) unload();
}

void StandardAssistant::Help() { host_.ShowHelpContext(helpContext); }

void StandardAssistant::ButtonLostFocus() { mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear); }

// --- Set-up by standard type --------------------------------------------------------

void StandardAssistant::SetUpStandardType(const hv::StandardProject& standard) {
  const int type = standard.Type();
  const bool general = IsGeneralFamily(type);
  DrivingVisible(general);
  WayVisible(general);
  // The panels must have their visibility by now, and the stacking must run before the return
  // below, so that a type without a set-up entry is stacked too.
  StackPanels();
  const TypeSetUp* setUp = SetUpOf(type);
  if (!setUp) return;
  if (general) {
    optDriving[0].toolTip = UIText(2178, QStringLiteral("Left"));
    optDriving[1].toolTip = UIText(2179, QStringLiteral("Right"));
    optWay[0].toolTip = UIText(2113, QStringLiteral("Two directions"));
    optWay[1].toolTip = UIText(2112, QStringLiteral("One direction"));
    // CIE 30-2 gets the points-per-lane list, the other types of the general family the
    // calculation options. Both stay disabled until SetArrangement runs.
    if (type == hv::hvCIE30_2Standard) pointsPerLaneVisible = true;
    else cmdCalculation.visible = true;
  }
  // For BS3 the lane field holds the width of the whole road, so its label takes the text that
  // kLblRoad has elsewhere.
  if (type == hv::hvBS3Standard) {
    txtLaneHelp = 40019;
    fields[kLblLane].caption = UIText(1515, QStringLiteral("Road width"));
  }
  caption = UIText(1527, QStringLiteral("Assistant")) + QLatin1Char(' ') + UIText(setUp->captionText);
  helpContext = setUp->helpContext;
  // For the general family this count is provisional: Activate then sets 6 or 10 from the driving
  // directions.
  ArrangementCount(setUp->buttons);
  const auto rows = Buttons(type);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    optArrangement[i].pictureKey = QString::fromLatin1(rows[i].pictureKey);
    optArrangement[i].toolTip = UIText(rows[i].toolTip);
  }
}

// Moves the panels up over hidden ones. With the starting tops 8, 46 and 84, both panels shown
// change nothing and both hidden bring the arrangement to 8. With only the way panel shown, the
// arrangement takes 46 and the way panel 8. That case overwrites wayTop, which it also reads, so
// the stacking is meant to run once on fresh tops.
void StandardAssistant::StackPanels() {
  if (pnlDrivingVisible) {
    if (!pnlWayVisible) arrangementTop = wayTop;
  } else if (pnlWayVisible) {
    arrangementTop = wayTop;
    wayTop = drivingTop;
  } else {
    arrangementTop = drivingTop;
  }
}

void StandardAssistant::ArrangementCount(int n) {
  for (int i = 0; i < 12; ++i) optArrangement[static_cast<std::size_t>(i)].visible = i < n;
}

void StandardAssistant::SetWayPicture(bool rightDriving) {
  optWay[0].pictureKey = rightDriving ? QStringLiteral("OneWayRight") : QStringLiteral("OneWayLeft");
}

void StandardAssistant::DoubledVisible(int column, bool visible) {
  chkDoubled[static_cast<std::size_t>(column)].visible = visible;
  Control& alternate = fields[kAlternate];
  // The alternate button switches between the two luminaire columns, so it comes and goes with
  // column 1 and ignores column 0.
  if (column == 1) alternate.visible = visible;
  // A shown button goes back to the starting place for the traffic side, which also resets what
  // AlternateClick reads from its position.
  if (alternate.visible) alternate.x = optDriving[1].value ? kAlternateRightHand : kAlternateLeft;
}

void StandardAssistant::ShowCommonFields(const hv::StandardProject& standard) {
  const int type = standard.Type();
  fields.Show({LblFixture(0), Fixture(0), LblFlux(0), Flux(0), LblMF(0), MF(0), LblInclination(0), Inclination(0),
               LblHeight(0), Height(0), LblPole(0), Pole(0), LblOverhang(0), Overhang(0), kLblSpacing, kSpacing,
               kLblLane, kLane},
              true);
  fields.LaneCountVisible(type != hv::hvBS3Standard);
  fields.RoadSurfaceVisible(type == hv::hvCIE30_2Standard || type == hv::hvBS2Standard || type == hv::hvBS10Standard);
  // The standard is asked, not bLuminance: on the first press ReadGeneral has not read the options
  // yet, and bLuminance still holds the default from Load.
  if (type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard)
    fields.RoadSurfaceVisible(mdlGlobal::ValueOrThrow(standard.Calculation(hv::hvSTDLuminance)));
  fields.HardShoulderVisible(type == hv::hvBS10Standard);
  if (type == hv::hvBS10Standard) fields.LaneRowLeft(190);
  DoubledVisible(0, true);
  // Both columns start undoubled; the fill that follows in SetArrangement opens the second rows
  // through SetDoubled where the road has them.
  fields.SetDoubledRows(0, false);
  fields.SetDoubledRows(1, false);
  cmdApply.enabled = cmdOk.enabled = true;
}

// --- The buttons' values and their handlers ---------------------------------------------

namespace {
// A grouped button pressed releases the others of its group without an event.
template <std::size_t N>
void Write(std::array<ButtonState, N>& group, int index, bool value) {
  // Writing false releases that one button and can leave the group with none pressed.
  if (value)
    for (ButtonState& b : group) b.value = false;
  group[static_cast<std::size_t>(index)].value = value;
}
}  // namespace

void StandardAssistant::SetArrangement(int index, bool value) {
  Write(optArrangement, index, value);
  // iArrangement stays -1 until the first arrangement is chosen, so the fields are shown and
  // filled once, whether the press comes from the user or from the first fill.
  if (iArrangement == -1) {
    const auto standard = Standard();
    ShowCommonFields(*standard);
    // The false matters: iArrangement is still -1 here, so a fill that pressed buttons would come
    // back to this point without end. The fill runs before PlaceFields below, which needs the
    // doubled, hard-shoulder and luminance values it reads.
    FillFromStandard(*host_.Session().Project(), false);
  }
  iArrangement = index;
  PlaceFields(index);
  cmdCalculation.enabled = true;
  pointsPerLaneEnabled = true;
}

void StandardAssistant::SetDriving(int index, bool value) {
  Write(optDriving, index, value);
  // A released button places nothing; the press of its neighbour does. While loading, only the
  // value is kept.
  if (bLoading || !optDriving[static_cast<std::size_t>(index)].value) return;
  fields[kAlternate].x = index == 1 ? kAlternateRightHand : kAlternateLeft;
  SetWayPicture(index == 1);
  PlaceFields(iArrangement);
}

void StandardAssistant::SetWay(int index, bool value) {
  Write(optWay, index, value);
  if (bLoading) return;
  // Two directions leave buttons 0 to 5. One direction adds 6 to 9, the ones for which
  // WriteGeneral writes a central reserve.
  ArrangementCount(index == 0 && optWay[0].value ? 6 : 10);
  // With six buttons shown, a pressed 6 to 9 would be hidden and yet still be written, so the
  // choice falls back to button 0.
  for (int i = 6; i <= 9; ++i) {
    if (optArrangement[static_cast<std::size_t>(i)].value) {
      SetArrangement(0, true);
      break;
    }
  }
}

void StandardAssistant::SetDoubled(int column, bool value) {
  chkDoubled[static_cast<std::size_t>(column)].value = value;
  fields.SetDoubledRows(column, value);
}

void StandardAssistant::AlternateClick() {
  // The button's place is the only record of which column shows: it is compared with the middle of
  // the picture. The two kAlternate places must lie on either side of h, since a button exactly at
  // h would show neither column.
  const int h = hv::roadpictures::kRoadPictureWidth / 2;
  Control& alternate = fields[kAlternate];
  const int x = alternate.x;
  // Under left-hand traffic column 1 is the one the first call shows.
  const int a = optDriving[0].value ? 1 : 0, b = 1 - a;
  fields.ShowFixtureColumn(a, chkDoubled[static_cast<std::size_t>(a)].value, h < x);
  fields.ShowFixtureColumn(b, chkDoubled[static_cast<std::size_t>(b)].value, h > x);
  // x is the place from before the click, the same value that chose the column above.
  alternate.x = h < x ? kAlternateRightHand : kAlternateLeft;
}

void StandardAssistant::HardShoulderClick(bool ticked) {
  chkHSValue = ticked;
  if (!bLoading) PlaceFields(iArrangement);
}

// --- Placement --------------------------------------------------------------------

void StandardAssistant::PlaceFields(int button) {
  PlaceInputs in;
  in.type = Standard()->Type();
  in.button = button;
  in.leftHand = optDriving[0].value;
  in.doubled = {chkDoubled[0].value, chkDoubled[1].value};
  in.hardShoulder = chkHSValue;
  in.luminance = bLuminance;
  // The qualified name reaches the free function that works out the placement; unqualified, the
  // member would call itself. The member only gathers the state and applies the result.
  const Placement placement = varizove::standard::PlaceFields(in);
  if (!placement.applies) return;
  ApplyPlacement(placement, in, fields, sketch);
  // In a placement an unset optional means that the control stays as it is, which differs from a
  // set false that hides it.
  if (placement.hardShoulderBoxVisible) chkHSVisible = *placement.hardShoulderBoxVisible;
  for (int p = 0; p < 2; ++p)
    if (placement.doubledVisible[static_cast<std::size_t>(p)])
      DoubledVisible(p, *placement.doubledVisible[static_cast<std::size_t>(p)]);
  if (placement.laneCaption)
    fields[kLblLane].caption =
        UIText(*placement.laneCaption, *placement.laneCaption == 1514 ? QStringLiteral("Lane width")
                                                                      : QStringLiteral("Road width"));
  if (placement.picture) picture = *placement.picture;
  // A new picture repaints, and the paint draws the lane lines.
  DrawLaneLines();
}

// --- The calculation options --------------------------------------------------------

void StandardAssistant::CalculationClick() {
  if (!makeOptionsDialog) return;
  // While this is set, SetDriving, SetWay and HardShoulderClick keep their values without placing
  // anything. The one placement is made at the end, when all options are in.
  bLoading = true;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    const auto dialog = makeOptionsDialog();
    OptionsDialog& d = *dialog;
    using namespace mdlGlobal;
    d.SetBox(kBoxLuminance, bLuminance);
    d.SetBox(kBoxHorizontal, bHorizontalIlluminance);
    // For other types these two boxes are not filled. What is read back from them then does no
    // harm, because WriteGeneral leaves both out for CIE 140.
    if (nStandardType == hv::hvCENStandard || nStandardType == hv::hvCEN2004Standard) {
      d.SetBox(kBoxVertical, bVerticalIlluminance);
      d.SetBoxEnabled(kBoxVertical, true);
      d.SetBox(kBoxHemispherical, bHemiSpheric);
      d.SetBoxEnabled(kBoxHemispherical, true);
    }
    d.SetBox(kBoxSemiCylindrical, bHemiCylindric);
    d.SetBox(kBoxTI, bTI);
    d.SetBoxShown(kBoxSR, host_.ViewSR());
    d.SetBox(kBoxSR, bSR);
    const auto project = host_.Session().Project();
    const bool version104 = project && project->Version() == hv::Text(u"1.0.4");
    if (nStandardType == hv::hvCEN2004Standard) {
      // Comes after the box got bSR, to override it: with a hard shoulder SR is cleared and
      // locked, so OK also turns bSR off.
      if (chkHSValue) {
        d.SetBox(kBoxSR, false);
        d.SetBoxEnabled(kBoxSR, false);
      }
      if (version104) {
        d.SetBoxShown(kBoxILE, true);
        d.SetIleFieldsShown(true);
        d.SetBox(kBoxILE, bILE);
        if (bILE) {
          d.SetHeight(sILEHeight);
          d.SetMF(sILEMF);
        }
      }
    }
    d.SetMode(nCENMode != hv::hvModeA ? 1 : 0);
    // Leaves only the lambda, so a cancelled dialog changes no option and bLoading is still
    // cleared below.
    if (!d.Run()) return;
    const CalculationOptions& o = d.Options();
    bLuminance = o.Box(kBoxLuminance).ticked;
    bHorizontalIlluminance = o.Box(kBoxHorizontal).ticked;
    bVerticalIlluminance = o.Box(kBoxVertical).ticked;
    bHemiSpheric = o.Box(kBoxHemispherical).ticked;
    bHemiCylindric = o.Box(kBoxSemiCylindrical).ticked;
    bTI = o.Box(kBoxTI).ticked;
    bSR = o.Box(kBoxSR).ticked;
    nCENMode = o.Mode == 0 ? hv::hvModeA : hv::hvModeB;
    if (version104) {
      bILE = o.Box(kBoxILE).ticked;
      if (bILE) {
        sILEHeight = static_cast<float>(o.Height);
        sILEMF = static_cast<float>(o.MF);
      }
    }
    fields.RoadSurfaceVisible(bLuminance);
    chkHSEnabled = bLuminance;
    if (!bLuminance) {
      // Without lanes the lane field holds the whole road: it takes the width
      // of all the lanes before the count becomes 1, and keeps it as one wide
      // lane when luminance comes back.
      const auto& lane = fields[kLane].number.Value();
      const auto& count = fields[kCount].number.Value();
      // Three lanes of 3.5 become one lane of 10.5. The product needs the old count, so the lane
      // is written first; an empty lane or count leaves the width alone.
      if (lane && count) fields[kLane].number.Write(*lane * *count);
      PutWhole(kCount, 1);
    }
    if (!chkHSEnabled) chkHSValue = false;
    // Placement reads bLuminance and chkHSValue, so it must follow both.
    PlaceFields(iArrangement);
  });
  bLoading = false;
  Notify();
}

}  // namespace varizove::standard
