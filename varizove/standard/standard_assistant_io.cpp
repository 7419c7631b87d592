// StandardAssistant: reading the project's standard road into the fields, the
// slots and the pending options, and writing them back through a validated copy.
#include <QLocale>
#include <QStringList>

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/project/project.h"
#include "platform/widgets/field_rules.h"
#include "platform/widgets/presenter.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/entry_refusal.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/status_messages.h"
#include "varizove/standard/standard_assistant.h"
#include "varizove/standard/standard_tables.h"

namespace varizove::standard {

namespace {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;
using mdlGlobal::UIText;

// An unset engine text and an empty one both arrive as an empty QString, and the form no longer
// tells them apart.
QString FromText(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }
hv::Text ToText(const QString& text) { return text.toStdU16String(); }

// A field whose text is no number, or whose value lies outside what the
// field takes: the refusal names the field by its caption.
class FieldRefused : public mdlGlobal::StatusError {
 public:
  // Derives from StatusError, so a general handler takes it too. WriteStandard must therefore
  // catch this class first, or the field to focus would be lost.
  FieldRefused(Ctl field, const QString& refusal)
      : StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH), refusal), field_(field) {}
  Ctl field() const { return field_; }

 private:
  Ctl field_;
};

// The library's text of what is wrong with a field's value.
std::int32_t WhyText(Ctl field, int type) {
  // The range tests here and in IsLuminaireField count on the numbered fields of a kind following
  // one another in Ctl.
  if (field >= kFlux0 && field <= kFlux3) return 6844;  // "The flux isn't valid"
  if (field >= kMF0 && field <= kMF3) return 6845;      // "The MF isn't valid"
  switch (field) {
    case kInclination0: case kInclination1: return 6842;
    case kHeight0: case kHeight1: return 6841;
    case kOverhang0: case kOverhang1: return 6843;
    case kSpacing: return 6840;
    case kCount: return 6838;
    // The lane field holds the whole road's width for BS3.
    case kLane: return type == hv::hvBS3Standard ? mdlGlobal::kValueNotValidText : 6839;
    case kCentral: return 6846;
    case kEmergency: return 6847;
    default: return mdlGlobal::kValueNotValidText;
  }
}

bool IsLuminaireField(Ctl field) { return field >= kFixture0 && field <= kMF3; }

}  // namespace

QString StandardAssistant::FieldName(Ctl field) const {
  QString caption = fields.CaptionText(field);
  if (caption.isEmpty()) caption = fields[field].name;
  int column = -1, slot = -1;
  if (IsLuminaireField(field)) {
    // Fixture, flux and MF fields are taken as runs of four from kFixture0. An offset of 6 gives
    // slot 2 and column 1; an offset of 5 gives slot 1 and column 0.
    slot = (field - kFixture0) % 4;
    column = slot / 2;
  } else if (field >= kInclination0 && field <= kPole1) {
    // The fields of a row come in pairs, one for each column, so an odd offset from kInclination0
    // means column 1.
    column = (field - kInclination0) % 2;
  }
  if (column < 0) return caption;
  QStringList parts;
  // Twin + Opposite has a luminaire column for each position.
  const ButtonRow* row = RowOf(nStandardType, iArrangement);
  if (row && row->arrangement == hv::hvTwinAndOpposite) {
    // Column 0 stands for the main position of the button and column 1 for the central one, the
    // same pairing ReadGeneral and WriteGeneral use.
    const hv::hvGroupPosition position = column == 0 ? row->main : hv::hvCentral;
    parts << (position == hv::hvCentral ? UIText(2123, QStringLiteral("Central luminaires"))
                                        : UIText(2124, QStringLiteral("Lateral luminaires")));
  }
  // Even slots hold the first luminaire of a column, odd ones the second. An undoubled column has
  // one luminaire, so its name needs no number.
  if (slot >= 0 && chkDoubled[static_cast<std::size_t>(column)].value)
    parts << (slot % 2 == 0 ? UIText(2125, QStringLiteral("First luminaire"))
                            : UIText(2126, QStringLiteral("Second luminaire")));
  parts << caption;
  return parts.join(QStringLiteral(" \u2013 "));
}

QString StandardAssistant::Refusal(Ctl field, const QString& typed) const {
  // Luminaire and r-table are chosen, not typed, so their refusals say where to choose. The other
  // fields pass on their number rule, so that the text can tell what the field takes.
  if (field >= kFixture0 && field <= kFixture3)
    return mdlGlobal::EntryRefusal(FieldName(field), 6698,  // "The matrix is not defined"
                                   UIText(9154, QStringLiteral("Choose a luminaire with the button of its field.")));
  if (field == kRTable)
    return mdlGlobal::EntryRefusal(FieldName(field), 6701,  // "The road matrix is not defined"
                                   UIText(9155, QStringLiteral("Choose an r-table from the list.")));
  const Control& c = fields[field];
  return mdlGlobal::EntryRefusal(FieldName(field), WhyText(field, nStandardType), c.number.Rule(),
                                 c.kind == Kind::Whole, typed, QLocale().decimalPoint());
}

bool StandardAssistant::BringForward(Ctl field) {
  // Only the alternate button shows the other luminaire column.
  if (!IsLuminaireField(field) || fields[field].visible || !fields[kAlternate].visible) return false;
  AlternateClick();
  // Changing the column need not show the field: the second row of an undoubled column stays
  // hidden. The click is then taken back, so the user finds the picture as it was.
  if (!fields[field].visible) {
    AlternateClick();
    return false;
  }
  // The change came from the program and not from a widget, so the window has to be told to mirror
  // it.
  Notify();
  return true;
}

float StandardAssistant::Single(Ctl c) const {
  const auto& value = fields[c].number.Value();
  // A value the program wrote (a stored road) is held as given: one outside
  // what the field takes is refused here, before the engine is asked.
  const hv::widgets::NumberRule& rule = fields[c].number.Rule();
  // An empty field is refused here as well; both limits themselves are accepted.
  if (!value || *value < rule.smallest || *value > rule.largest) throw FieldRefused(c, Refusal(c, QString()));
  return static_cast<float>(*value);
}

float StandardAssistant::SingleOrZero(Ctl c) const {
  const double value = fields[c].number.ValueOrZero();
  const hv::widgets::NumberRule& rule = fields[c].number.Rule();
  // The 0 of an empty field must pass the rule too: where the smallest value lies above 0, an
  // empty field is still refused.
  if (value < rule.smallest || value > rule.largest) throw FieldRefused(c, Refusal(c, QString()));
  return static_cast<float>(value);
}

QString StandardAssistant::RTableName() const {
  const QString name = fields[kRTable].text.Text();
  // Blanks alone count as empty, but the name is handed on untrimmed.
  if (name.trimmed().isEmpty()) throw FieldRefused(kRTable, Refusal(kRTable, QString()));
  return name;
}

void StandardAssistant::Put(Ctl c, float value) { fields[c].number.Write(static_cast<double>(value)); }
void StandardAssistant::PutWhole(Ctl c, std::int32_t value) { fields[c].number.Write(static_cast<double>(value)); }

// --- Reading ------------------------------------------------------------------------

// The form's own write of the list's text looks its Qo up even when the text
// stays the same (the first activation fills the form twice).
void StandardAssistant::SetRTableText(const QString& text) {
  if (fields[kRTable].text.Text() == text) RTableChanged();
  else fields[kRTable].text.Write(text);
}

void StandardAssistant::ReadFixture(const hv::StandardProject& standard, hv::hvGroupPosition position,
                                    hv::hvGroupIndex index, int slot) {
  const auto fixture = ValueOrThrow(standard.Fixture(position, index));
  fields[Fixture(slot)].text.Write(FromText(fixture->Description()));
  Put(Flux(slot), fixture->Flux());
  Put(MF(slot), fixture->MF());
  // The slot keeps what no field shows, and SlotRecord joins it with the fields again on writing.
  // An attribute added here has to be added there too, or it gets lost between reading and
  // writing.
  FixtureSlot& s = fixtureSlots[static_cast<std::size_t>(slot)];
  s.Matrix = FromText(fixture->Matrix());
  s.Filename = FromText(ValueOrThrow(fixture->Filename()));
  s.Catalog = FromText(fixture->Catalog());
  s.Comment = FromText(fixture->Comment());
  s.Picture = FromText(fixture->Picture());
  s.ID = fixture->ID();
  s.Format = fixture->Format();
  s.PC = fixture->PC();
  s.CC = fixture->CC();
  s.IP = fixture->IP();
  s.LDF = fixture->LDF();
  s.LMF = fixture->LMF();
  s.Wattage = fixture->Wattage();
  s.Source = FromText(fixture->Source());
  s.Category = fixture->Category();
  s.InclinationInLab = fixture->InclinationInLab();
}

// Row 0 (slots 0 and 1) or row 1 (slots 2 and 3) from a group position.
void StandardAssistant::ReadRow(const hv::StandardProject& standard, hv::hvGroupPosition position, int row) {
  const bool doubled = ValueOrThrow(standard.Doubled(position));
  // Goes through SetDoubled so that the second row of fields opens or closes along with the value.
  SetDoubled(row, doubled);
  Put(Height(row), ValueOrThrow(standard.Height(position)));
  Put(Overhang(row), ValueOrThrow(standard.Overhang(position)));
  Put(Pole(row), ValueOrThrow(standard.Pole(position)));
  const auto first = ValueOrThrow(standard.Fixture(position, hv::hvFirst));
  Put(Inclination(row), first->Inclination());
  {
    // The unit applies as long as this object lives. The block keeps it away from the Put above,
    // which must show the inclination in the usual unit, and from the reads that follow.
    const mdlGlobal::RadiansWhileWriting unit;
    // Taken after the Put, so it is what the field really holds, and WriteInclination can compare
    // for equality.
    inclinationRead_[static_cast<std::size_t>(row)] = InclinationRead{fields[Inclination(row)].number.Value(), first->Inclination()};
  }
  ReadFixture(standard, position, hv::hvFirst, 2 * row);
  // Without doubling the second slot is left as it was. Its inclination is not read in either
  // case: a row has one inclination field, filled from the first luminaire.
  if (doubled) ReadFixture(standard, position, hv::hvSecond, 2 * row + 1);
}

void StandardAssistant::Press(int button, bool setButtons) {
  // A negative button stands for an arrangement that has no button. The nested fill passes false,
  // which keeps it from pressing again.
  if (setButtons && button >= 0) SetArrangement(button, true);
}

void StandardAssistant::ReadGeneral(const hv::StandardProject& s, int button, bool setButtons) {
  const int type = s.Type();
  const hv::hvArrangement arrangement = s.Arrangement();
  // Pressed first, since the first press shows the fields and sets them up for the arrangement;
  // the values read below then go into fields that are ready.
  Press(button, setButtons);
  if (const ButtonRow* row = RowOf(type, button); row && row->central) Put(kCentral, ValueOrThrow(s.CentralReserve()));
  // Twin and opposite has luminaires at two positions. The central ones fill column 1 here; the
  // button's main position fills column 0 at the end of FillFromStandard.
  if (arrangement == hv::hvTwinAndOpposite) ReadRow(s, hv::hvCentral, 1);
  PutWhole(kCount, ValueOrThrow(s.CountLanes()));
  Put(kLane, ValueOrThrow(s.LaneWidth()));
  Put(kRoad, s.RoadWidth());
  const auto calculation = [&s](std::int32_t code) { return ValueOrThrow(s.Calculation(code)); };
  if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard) {
    bLuminance = calculation(hv::hvSTDLuminance);
    bHorizontalIlluminance = calculation(hv::hvSTDHorizontalIlluminance);
    bVerticalIlluminance = calculation(hv::hvSTDVerticalIlluminance);
    bHemiSpheric = calculation(hv::hvSTDHemiSpheric);
    bHemiCylindric = calculation(hv::hvSTDHemiCylindric);
    bTI = calculation(hv::hvSTDTI);
    bSR = calculation(hv::hvSTDSR);
    nCENMode = ValueOrThrow(s.Mode());
    if (type == hv::hvCEN2004Standard) {
      bILE = calculation(hv::hvSTDILE);
      // With ILE off, height and MF are not asked for and the form keeps the values it had.
      if (bILE) {
        sILEHeight = ValueOrThrow(s.ILEHeight());
        sILEMF = ValueOrThrow(s.ILEMF());
      }
    }
  } else if (type == hv::hvCIE140Standard) {
    // CIE 140 has no vertical, hemispherical or mode value to read here, and WriteGeneral leaves
    // out the same three.
    bLuminance = calculation(hv::hvSTDLuminance);
    bHorizontalIlluminance = calculation(hv::hvSTDHorizontalIlluminance);
    bHemiCylindric = calculation(hv::hvSTDHemiCylindric);
    bTI = calculation(hv::hvSTDTI);
    bSR = calculation(hv::hvSTDSR);
  }
  const auto roadSurface = [&] {
    const auto surface = ValueOrThrow(s.RoadSurface());
    // Qo first, then the table: the look-up that follows the table's text has the last word on the
    // Qo field. BS10 uses the opposite order.
    Put(kQo, surface->Qo());
    SetRTableText(FromText(surface->Number()));
  };
  if (type == hv::hvCIE30_2Standard) {
    roadSurface();
    const int points = ValueOrThrow(s.PointsPerLane());
    // Turns the number into its place in the list: 3 gives index 0, 5 gives index 1. A number not
    // in the list leaves the index unchanged.
    for (std::size_t i = 0; i < pointsPerLaneItems.size(); ++i) {
      if (pointsPerLaneItems[i] == points) {
        pointsPerLaneIndex = static_cast<int>(i);
        break;
      }
    }
  } else if (calculation(hv::hvSTDLuminance)) {
    roadSurface();
  }
  if (type == hv::hvCEN2004Standard) {
    chkHSValue = ValueOrThrow(s.HasAEmergency());
    // The hard-shoulder box depends on luminance, the same rule CalculationClick applies after its
    // dialog.
    chkHSEnabled = calculation(hv::hvSTDLuminance);
    Put(kEmergency, ValueOrThrow(s.Emergency()));
  }
}

void StandardAssistant::FillFromStandard(hv::Project& project, bool setButtons) {
  // Set so that button handlers keep values without placing fields during the fill.
  bLoading = true;
  try {
    const auto s = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project.Standard()));
    if (!s) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL));
    const int type = s->Type();
    nStandardType = type;
    const hv::hvArrangement arrangement = s->Arrangement();
    // A road without an arrangement sets nothing but nStandardType; the fields keep their values
    // until the user presses a button.
    if (arrangement != hv::hvUndefined) {
      const int button = ButtonOf(type, arrangement);
      const auto surface = [&](bool rTableFirst) {
        const auto road = ValueOrThrow(s->RoadSurface());
        if (!rTableFirst) Put(kQo, road->Qo());
        SetRTableText(FromText(road->Number()));
        if (rTableFirst) Put(kQo, road->Qo());
      };
      switch (type) {
        case hv::hvBS2Standard:
          Press(button, setButtons);
          if (const ButtonRow* row = RowOf(type, button); row && row->central)
            Put(kCentral, ValueOrThrow(s->CentralReserve()));
          PutWhole(kCount, ValueOrThrow(s->CountLanes()));
          Put(kLane, ValueOrThrow(s->LaneWidth()));
          Put(kRoad, s->RoadWidth());
          surface(false);
          break;
        case hv::hvBS3Standard:
          Press(button, setButtons);
          // BS3 knows no lanes: the form treats the road as one lane as wide as the whole road,
          // and WriteStandard turns the lane field back into the road width.
          PutWhole(kCount, 1);
          Put(kLane, s->RoadWidth());
          break;
        case hv::hvBS10Standard:
          Press(button, setButtons);
          PutWhole(kCount, ValueOrThrow(s->CountLanes()));
          Put(kLane, ValueOrThrow(s->LaneWidth()));
          Put(kRoad, s->RoadWidth());
          // The R-table first: the field keeps the standard's own Qo.
          surface(true);
          Put(kCentral, ValueOrThrow(s->CentralReserve()));
          Put(kEmergency, ValueOrThrow(s->Emergency()));
          break;
        default:
          if (IsGeneralFamily(type)) ReadGeneral(*s, button, setButtons);
          break;
      }
      Put(kSpacing, s->Spacing());
      // A free arrangement has no luminaire positions to read, so only its spacing and road values
      // are filled.
      if (!hv::IsFreeArrangement(arrangement)) {
        const ButtonRow* row = RowOf(type, button);
        // Without a button row the lateral position is read. This also fills column 0 for Twin and
        // opposite, whose column 1 ReadGeneral has filled.
        ReadRow(*s, row ? row->main : hv::hvLateral, 0);
      }
    }
  } catch (const mdlGlobal::StatusError& error) {
    // The error ends the fill but is not passed on: fields read before it keep their new values,
    // the later ones their old.
    mdlGlobal::ShowMessage(error.Text(), mdlGlobal::kError);
  }
  bLoading = false;
}

// --- Writing ------------------------------------------------------------------------

hv::selection::hvFixture StandardAssistant::SlotRecord(int slot, float flux, float mf) const {
  const FixtureSlot& s = fixtureSlots[static_cast<std::size_t>(slot)];
  hv::selection::hvFixture r;
  // The record's Number is the matrix text of the slot, not a numeric value.
  r.Number = s.Matrix.toStdString();
  r.Filename = s.Filename.toStdString();
  r.ID = s.ID;
  r.Description = fields[Fixture(slot)].text.Text().toStdString();
  r.Flux = flux;
  r.MF = mf;
  r.IP = s.IP;
  r.PC = s.PC;
  r.CC = s.CC;
  r.LDF = s.LDF;
  r.LMF = s.LMF;
  r.Source = s.Source.toStdString();
  r.Wattage = s.Wattage;
  r.Fmt = s.Format;
  r.InclinationInLab = s.InclinationInLab;
  r.Catalog = s.Catalog.toStdString();
  r.Comment = s.Comment.toStdString();
  r.PictureName = s.Picture.toStdString();
  r.Category = s.Category;
  return r;
}

void StandardAssistant::WriteFixture(hv::Fixture& f, int slot) {
  const FixtureSlot& s = fixtureSlots[static_cast<std::size_t>(slot)];
  // A luminaire needs a matrix or a file name, and one of the two is enough. With neither, no
  // luminaire was chosen for this slot, and the refusal points to its fixture field.
  if (s.Matrix.isEmpty() && s.Filename.isEmpty()) throw FieldRefused(Fixture(slot), Refusal(Fixture(slot), QString()));
  // Read on its own line because C++ does not fix the order in which arguments are evaluated. This
  // way a wrong flux is refused before a wrong MF.
  const float flux = Single(Flux(slot));
  ThrowIfFailed(mdlGlobal::TakeLuminaireRecord(f, SlotRecord(slot, flux, Single(MF(slot)))));
}

void StandardAssistant::WriteInclination(hv::Fixture& fixture, int row) const {
  const auto& read = inclinationRead_[static_cast<std::size_t>(row)];
  // An untouched field gives back the radians it was read from. A road at 0.1 radians shows about
  // 5.73 degrees; converting that back could land a step beside 0.1. The values are compared, so
  // typing the shown value again counts as untouched.
  if (read && fields[Inclination(row)].number.Value() == read->shown) {
    const mdlGlobal::RadiansWhileWriting unit;
    ThrowIfFailed(fixture.Inclination(read->radians));
    return;
  }
  // The inclination is taken as the field's number, an empty field as 0.
  ThrowIfFailed(fixture.Inclination(SingleOrZero(Inclination(row))));
}

void StandardAssistant::WritePosition(hv::StandardProject& t, hv::hvGroupPosition position, int row) {
  // Comes before the luminaires are fetched, because the answer below decides whether a second one
  // is written.
  ThrowIfFailed(t.Doubled(position, chkDoubled[static_cast<std::size_t>(row)].value));
  const auto first = ValueOrThrow(t.Fixture(position, hv::hvFirst));
  WriteInclination(*first, row);
  WriteFixture(*first, 2 * row);
  if (ValueOrThrow(t.Doubled(position))) {
    const auto second = ValueOrThrow(t.Fixture(position, hv::hvSecond));
    // The second luminaire takes the inclination of the same row field as the first.
    WriteInclination(*second, row);
    WriteFixture(*second, 2 * row + 1);
  }
  // Single throws at the first field it refuses, so the order of these writes decides which
  // refusal the user meets first.
  ThrowIfFailed(t.Height(position, Single(Height(row))));
  ThrowIfFailed(t.Overhang(position, Single(Overhang(row))));
  ThrowIfFailed(t.Pole(position, Single(Pole(row))));
}

void StandardAssistant::WriteGeneral(hv::StandardProject& t) {
  const int type = t.Type();
  ThrowIfFailed(t.Driving(optDriving[0].value ? hv::hvLeftDriving : hv::hvRightDriving));
  ThrowIfFailed(t.DrivingDirections(optWay[0].value ? hv::hvTwoDirections : hv::hvOneDirection));
  // The cast drops any fraction.
  ThrowIfFailed(t.CountLanes(static_cast<std::int32_t>(Single(kCount))));
  ThrowIfFailed(t.LaneWidth(Single(kLane)));
  const auto roadSurface = [&] {
    const auto surface = ValueOrThrow(t.RoadSurface());
    // The table first: its Qo follows it.
    const QString table = RTableName();
    // Only the check of the name comes first, so a missing table is refused before a missing Qo.
    // The surface itself takes Qo before the table's name.
    ThrowIfFailed(surface->Qo(Single(kQo)));
    ThrowIfFailed(surface->Number(ToText(table)));
  };
  if (type == hv::hvCIE30_2Standard) {
    roadSurface();
    // Without a valid choice the copy keeps the number of points it was cloned with.
    if (pointsPerLaneIndex >= 0 && pointsPerLaneIndex < static_cast<int>(pointsPerLaneItems.size()))
      ThrowIfFailed(t.PointsPerLane(
          static_cast<hv::hvPointsPerLane>(pointsPerLaneItems[static_cast<std::size_t>(pointsPerLaneIndex)])));
  } else {
    ThrowIfFailed(t.Calculation(hv::hvSTDLuminance, bLuminance));
    // Asked back from the standard instead of trusting bLuminance, so that the mode follows what
    // the standard has really taken on.
    const bool luminance = ValueOrThrow(t.Calculation(hv::hvSTDLuminance));
    if (type != hv::hvCIE140Standard) {
      ThrowIfFailed(t.Calculation(hv::hvSTDVerticalIlluminance, bVerticalIlluminance));
      ThrowIfFailed(t.Calculation(hv::hvSTDHemiSpheric, bHemiSpheric));
      // Without luminance mode B is written, whatever nCENMode holds; the user's choice stays in
      // the form for when luminance returns.
      ThrowIfFailed(t.Mode(luminance ? nCENMode : hv::hvModeB));
    }
    ThrowIfFailed(t.Calculation(hv::hvSTDHorizontalIlluminance, bHorizontalIlluminance));
    ThrowIfFailed(t.Calculation(hv::hvSTDHemiCylindric, bHemiCylindric));
    ThrowIfFailed(t.Calculation(hv::hvSTDTI, bTI));
    ThrowIfFailed(t.Calculation(hv::hvSTDSR, bSR));
    if (ValueOrThrow(t.Calculation(hv::hvSTDLuminance))) roadSurface();
  }
  if (type == hv::hvCEN2004Standard) {
    ThrowIfFailed(t.Calculation(hv::hvSTDILE, bILE));
    // Height and MF count only with ILE on; otherwise the copy keeps its own.
    if (ValueOrThrow(t.Calculation(hv::hvSTDILE))) {
      ThrowIfFailed(t.ILEHeight(sILEHeight));
      ThrowIfFailed(t.ILEMF(sILEMF));
    }
    // The width goes in after the flag and depends on the standard's answer: without a shoulder 0
    // is written, and a wrong entry left in the field is not refused.
    ThrowIfFailed(t.HasAEmergency(chkHSValue));
    // The shoulder's width is taken as the field's number, an empty field as 0.
    ThrowIfFailed(t.Emergency(ValueOrThrow(t.HasAEmergency()) ? SingleOrZero(kEmergency) : 0.0f));
  }
  const ButtonRow* row = RowOf(type, iArrangement);
  // With no arrangement chosen, the road values above are written, while arrangement, spacing and
  // luminaires stay as the copy has them.
  if (!row) return;
  ThrowIfFailed(t.Arrangement(row->arrangement));
  const auto spacing = [&] { ThrowIfFailed(t.Spacing(Single(kSpacing))); };
  const auto central = [&] { ThrowIfFailed(t.CentralReserve(Single(kCentral))); };
  // Chosen by button, and it must match the columns ReadGeneral and FillFromStandard fill. Buttons
  // 5 and 9 write no luminaires. Button 6 takes column 0 to the central position, 7 takes it to
  // the lateral one, and 8 writes column 0 as lateral and column 1 as central.
  switch (iArrangement) {
    case 5: spacing(); break;
    case 6: central(); spacing(); WritePosition(t, hv::hvCentral, 0); break;
    case 7: central(); WritePosition(t, hv::hvLateral, 0); spacing(); break;
    case 8:
      central();
      WritePosition(t, hv::hvLateral, 0);
      WritePosition(t, hv::hvCentral, 1);
      spacing();
      break;
    case 9: central(); spacing(); break;
    default: WritePosition(t, hv::hvLateral, 0); spacing(); break;
  }
}

bool StandardAssistant::WriteStandard(hv::Project& project) {
  try {
    const auto standard = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project.Standard()));
    if (!standard) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL));
    // All writes go to this copy. If a field is refused halfway, say after the spacing but before
    // the luminaires, the project's own standard is unchanged.
    const auto t = ValueOrThrow(standard->Clone());
    const int type = t->Type();
    const ButtonRow* row = RowOf(type, iArrangement);
    const auto bsRoad = [&] {
      ThrowIfFailed(t->Spacing(Single(kSpacing)));
      ThrowIfFailed(t->CountLanes(static_cast<std::int32_t>(Single(kCount))));
      ThrowIfFailed(t->LaneWidth(Single(kLane)));
      const auto surface = ValueOrThrow(t->RoadSurface());
      // The table first: its Qo follows it.
      const QString table = RTableName();
      ThrowIfFailed(surface->Qo(Single(kQo)));
      ThrowIfFailed(surface->Number(ToText(table)));
    };
    switch (type) {
      case hv::hvBS2Standard:
        bsRoad();
        if (row) {
          ThrowIfFailed(t->Arrangement(row->arrangement));
          if (row->central) ThrowIfFailed(t->CentralReserve(Single(kCentral)));
          WritePosition(*t, row->main, 0);
        }
        break;
      case hv::hvBS3Standard:
        ThrowIfFailed(t->Spacing(Single(kSpacing)));
        // The lane field carries the whole road's width for BS3, so no lane count or lane width is
        // written.
        ThrowIfFailed(t->RoadWidth(Single(kLane)));
        if (row) {
          ThrowIfFailed(t->Arrangement(row->arrangement));
          WritePosition(*t, hv::hvLateral, 0);
        }
        break;
      case hv::hvBS10Standard:
        bsRoad();
        ThrowIfFailed(t->Emergency(Single(kEmergency)));
        if (row) {
          ThrowIfFailed(t->Arrangement(row->arrangement));
          WritePosition(*t, row->main, 0);
        }
        // Outside the row test, as in the reading: BS10 has a central reserve with every
        // arrangement.
        ThrowIfFailed(t->CentralReserve(Single(kCentral)));
        break;
      default:
        if (IsGeneralFamily(type)) WriteGeneral(*t);
        break;
    }
    // Values that are valid one by one can still clash, so the whole copy is checked before it
    // replaces the project's standard.
    ThrowIfFailed(t->Validate());
    ThrowIfFailed(t->CopyTo(standard.get()));
    // Needs the arrangement just copied, so it has to follow CopyTo.
    host_.FillConfigurationHierarchy(project, hv::IsFreeArrangement(standard->Arrangement()));
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    return true;
  } catch (const FieldRefused& refused) {
    // The field comes forward and takes the focus first: leaving OK clears
    // the status bar's message. The refusal is said over the assistant too,
    // where the user looks.
    BringForward(refused.field());
    // A hidden field could not take the focus, so its column is brought forward first.
    if (focusField) focusField(refused.field());
    mdlGlobal::ShowMessage(refused.Text(), mdlGlobal::kError);
    (void)hv::widgets::ShowMessage(refused.Text(), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                                   hv::widgets::MessageIcon::Warning);
    // False makes ApplyChanges stop, so the assistant stays open with the entries for the user to
    // correct.
    return false;
  } catch (const mdlGlobal::StatusError& error) {
    // The status bar lies behind the modal assistant.
    mdlGlobal::ShowMessage(error.Text(), mdlGlobal::kError);
    (void)hv::widgets::ShowMessage(error.Text(), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                                   hv::widgets::MessageIcon::Warning);
    return false;
  }
}

}  // namespace varizove::standard
