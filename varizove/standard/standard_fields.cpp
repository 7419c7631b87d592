/*
 * Builds the in-memory layout of the road form's controls and changes it in place, without
 * touching any widget. The constructor fills the control array with names, kinds, design places
 * and number rules and leaves the controls hidden. Later calls show, hide or move groups by
 * writing only the visible flags and the x and y of those same controls, so values survive and the
 * last call on a control wins. The tab order is a separate list of names, tied to the controls
 * only by matching strings.
 */
#include "varizove/standard/standard_fields.h"

#include <algorithm>

namespace varizove::standard {

namespace {

// The form's design tab sequence: the luminaire fields, the buttons of the
// choices, then the road's fields in the order the placement renumbers them.
QStringList DesignTabs() {
  // The zero-based position in this list is the place that TabSequence::Assign works with. The
  // luminaire fields take 0 to 11, the next seven names 12 to 18, the ten arrangement options 19
  // to 28, so txtInclination0 starts at 29. A name added early shifts the later places, which
  // callers pass as plain numbers.
  QStringList names;
  for (int s = 0; s < 4; ++s)
    names << QStringLiteral("txtFixture%1").arg(s) << QStringLiteral("txtFlux%1").arg(s)
          << QStringLiteral("txtMF%1").arg(s);
  names << "cmdAlternate" << "chkDoubled0" << "chkDoubled1" << "optDriving0" << "optDriving1" << "optWay0"
        << "optWay1";
  for (int i = 0; i < 10; ++i) names << QStringLiteral("optArrangement%1").arg(i);
  // The field names here must match the constructor's spelling, because the tab index setters look
  // a control up by its name.
  names << "txtInclination0" << "txtInclination1" << "txtHeight0" << "txtHeight1" << "txtPole0"
        << "txtOverhang0" << "txtOverhang1" << "txtPole1" << "txtSpacing" << "txtCount" << "txtLane"
        << "txtRoad" << "cboRTable" << "txtQo" << "txtEmergency" << "txtCentral" << "chkHS"
        << "cboPointsPerLane" << "cmdCalculation" << "cmdOk" << "cmdApply" << "cmdCancel" << "cmdHelp"
        << "optArrangement10" << "optArrangement11";
  return names;
}

// Every number of the form takes its range from the one table.
hv::widgets::NumberRule Rule(mdlGlobal::Quantity quantity) { return mdlGlobal::WrittenRule(quantity); }


}  // namespace

// The place counts positions in the finished sequence: in A B C D, assigning A to 2 gives B C A D.
void TabSequence::Assign(const QString& name, int place) {
  const qsizetype from = names_.indexOf(name);
  // An unknown name is ignored and the order stays as it was.
  if (from < 0) return;
  names_.removeAt(from);
  // The limit is taken after the removal, so a place past the end appends and a negative one goes
  // to the front.
  names_.insert(std::clamp<qsizetype>(place, 0, names_.size()), name);
}

// How far above its field the setback's and the spacing's captions stand as designed.
constexpr int kSetbackRise = 13, kSpacingRise = 15, kHeightRise = 14;

// The road's row at the foot of the picture: its captions stand under the
// width dimensions drawn at 250, its fields end on the picture's last row.
constexpr int kRoadRowY = 264;

StandardFields::StandardFields() : tabs(DesignTabs()) {
  // Leaves visible and enabled at their defaults, so a control placed here stays hidden until a
  // Show call. Kinds without a number still get a number state with the default rule.
  const auto set = [this](Ctl c, const QString& name, Kind kind, int x, int y, int w, int h,
                          hv::widgets::NumberRule rule = WrittenRule()) {
    Control& control = (*this)[c];
    control.name = name;
    control.kind = kind;
    control.x = x;
    control.y = y;
    control.width = w;
    control.height = h;
    control.number = NumberFieldState(rule);
  };
  const auto label = [&](Ctl c, const QString& name, const QString& caption, int x, int y, int w) {
    set(c, name, Kind::Label, x, y, w, kLabelHeight);
    (*this)[c].caption = caption;
  };
  // Slots 0 and 1 stack in the left column, 2 and 3 in the right. Slot 0 puts its description at
  // 10, flux at 10 + 225 - 1 = 234 and MF at 10 + 225 + 40 - 2 = 273; each field overlaps its
  // neighbour by one pixel, so they share a border. The left column thus ends at 305 while the
  // right begins at 176: showing both side by side needs FixtureLeft first.
  for (int s = 0; s < 4; ++s) {
    const int x = s < 2 ? 10 : 176;
    const int y = s % 2 == 0 ? kFirstRowY : kSecondRowY;
    set(Fixture(s), QStringLiteral("txtFixture%1").arg(s), Kind::Text, x, y, kFixtureWidth, kFieldHeight);
    set(Flux(s), QStringLiteral("txtFlux%1").arg(s), Kind::Decimal, x + kFixtureWidth - 1, y, kFluxWidth,
        kFieldHeight, Rule(mdlGlobal::Quantity::Flux));
    set(MF(s), QStringLiteral("txtMF%1").arg(s), Kind::Decimal, x + kFixtureWidth + kFluxWidth - 2, y, kMFWidth,
        kFieldHeight, Rule(mdlGlobal::Quantity::MaintenanceFactor));
  }
  for (int p = 0; p < 2; ++p) {
    const QString n = QString::number(p);
    const int luminaire = p == 0 ? 10 : 176;
    // Captions belong to a column, not a slot, and sit directly on the first row: 17 - 13 = 4.
    label(LblFixture(p), "lblFixture" + n, "Luminaire", luminaire, kFirstRowY - kLabelHeight, 100);
    label(LblFlux(p), "lblFlux" + n, "Flux", luminaire + kFixtureWidth - 1, kFirstRowY - kLabelHeight, kFluxWidth);
    label(LblMF(p), "lblMF" + n, "MF", luminaire + kFixtureWidth + kFluxWidth - 2, kFirstRowY - kLabelHeight,
          kMFWidth);
    // Only the horizontal places differ between the two columns; the heights on the picture are
    // shared.
    const int inclination = p == 0 ? 182 : 249, height = p == 0 ? 10 : 430;
    const int pole = p == 0 ? 68 : 376, overhang = p == 0 ? 182 : 258;
    label(LblInclination(p), "lblInclination" + n, "Inclination", inclination, 69, 60);
    // The luminaire's aiming in tenths, as the standards state it.
    set(Inclination(p), "txtInclination" + n, Kind::Decimal, inclination, 84, 40, kFieldHeight,
        Rule(mdlGlobal::Quantity::RoadInclination));
    // Uses the same rise as HeightAt, giving 142 - 14 = 128, so moving the field later keeps the
    // designed gap.
    label(LblHeight(p), "lblHeight" + n, "Height", height, kHeightTop - kHeightRise, 45);
    // A luminaire at height 0 lights nothing of the road.
    set(Height(p), "txtHeight" + n, Kind::Decimal, height, kHeightTop, 42, kFieldHeight,
        Rule(mdlGlobal::Quantity::RoadLength));
    label(LblPole(p), "lblPole" + n, "Setback", pole, kSetbackTop - kSetbackRise, 50);
    set(Pole(p), "txtPole" + n, Kind::Decimal, pole, kSetbackTop, 42, kFieldHeight, Rule(mdlGlobal::Quantity::RoadOffset));
    label(LblOverhang(p), "lblOverhang" + n, "Overhang", overhang, 152, 55);
    set(Overhang(p), "txtOverhang" + n, Kind::Decimal, overhang, 166, 42, kFieldHeight, Rule(mdlGlobal::Quantity::RoadOffset));
  }
  label(kLblSpacing, "lblSpacing", "Spacing", 67, kSpacingTop - kSpacingRise, 50);
  // Widths and the spacing are above 0, the smallest the field shows.
  // The spacing takes the thousandths a search's spacing holds, so that a
  // solution taken into the road shows and types back as it was found.
  set(kSpacing, "txtSpacing", Kind::Decimal, 67, kSpacingTop, kSpacingWidth, kFieldHeight,
      Rule(mdlGlobal::Quantity::SearchSpacing));
  label(kLblRTable, "lblRTable", "RTable", 182, 193, 50);
  set(kRTable, "cboRTable", Kind::Combo, 182, 206, 70, kFieldHeight);
  label(kLblQo, "lblQo", "Qo", 257, 193, 30);
  set(kQo, "txtQo", Kind::Decimal, 257, 206, 44, kFieldHeight, Rule(mdlGlobal::Quantity::Qo));
  label(kLblEmergency, "lblEmergency", "Hard shoulder", 118, kRoadRowY - kLabelHeight, 70);
  // Wide enough for every width the field takes, up to 999.99 m.
  set(kEmergency, "txtEmergency", Kind::Decimal, 120, kRoadRowY, 42, kFieldHeight, Rule(mdlGlobal::Quantity::RoadLength));
  // From here to the road width the places equal LaneRowLeft(163). Change a place here and the
  // offsets there must change too, or the row shifts its spacing on the first move.
  label(kLblCount, "lblCount", "Lanes", 163, kRoadRowY - kLabelHeight, 40);
  set(kCount, "txtCount", Kind::Whole, 163, kRoadRowY, 36, kFieldHeight, Rule(mdlGlobal::Quantity::LaneCount));
  // Four pixels down centres the 13 pixel sign on the 21 pixel fields.
  label(kLblMult, "lblMult", "X", 204, kRoadRowY + 4, 12);
  label(kLblLane, "lblLane", "Lane width", 221, kRoadRowY - kLabelHeight, 60);
  set(kLane, "txtLane", Kind::Decimal, 221, kRoadRowY, 44, kFieldHeight, Rule(mdlGlobal::Quantity::RoadLength));
  label(kLblEqual, "lblEqual", "=", 269, kRoadRowY + 4, 12);
  label(kLblRoad, "lblRoad", "Road width", 283, kRoadRowY - kLabelHeight, 60);
  // The lanes' widths together.
  set(kRoad, "txtRoad", Kind::Decimal, 283, kRoadRowY, 48, kFieldHeight, Rule(mdlGlobal::Quantity::RoadWidth));
  label(kLblCentral, "lblCentral", "Central", 407, kRoadRowY - kLabelHeight, 50);
  set(kCentral, "txtCentral", Kind::Decimal, 407, kRoadRowY, 44, kFieldHeight, Rule(mdlGlobal::Quantity::RoadLength));
  set(kAlternate, "cmdAlternate", Kind::Button, kAlternateLeft, 100, 24, 24);
}

void StandardFields::Show(std::initializer_list<Ctl> controls, bool visible) {
  for (Ctl c : controls) (*this)[c].visible = visible;
}

void StandardFields::Move(std::initializer_list<Ctl> controls, int x) {
  for (Ctl c : controls) (*this)[c].x = x;
}

void StandardFields::PoleAt(int p, int x, int top) {
  Move({LblPole(p), Pole(p)}, x);
  (*this)[Pole(p)].y = top;
  (*this)[LblPole(p)].y = top - kSetbackRise;
}

void StandardFields::HeightAt(int p, int x, int top) {
  Move({LblHeight(p), Height(p)}, x);
  (*this)[Height(p)].y = top;
  (*this)[LblHeight(p)].y = top - kHeightRise;
}

void StandardFields::SpacingAt(int x, int top) {
  Move({kLblSpacing, kSpacing}, x);
  (*this)[kSpacing].y = top;
  (*this)[kLblSpacing].y = top - kSpacingRise;
}

// Relies on the enum order: the slots of a group are consecutive, and so are its two captions.
// Reordering Ctl breaks the ranges and differences below.
Ctl CaptionOf(Ctl field) {
  // Two slots share one caption, so the halving maps slots 0 and 1 to column 0, and 2 and 3 to
  // column 1.
  const auto column = [field](Ctl first) { return (field - first) / 2; };
  if (field >= kFixture0 && field <= kFixture3) return LblFixture(column(kFixture0));
  if (field >= kFlux0 && field <= kFlux3) return LblFlux(column(kFlux0));
  if (field >= kMF0 && field <= kMF3) return LblMF(column(kMF0));
  if (field == kInclination0 || field == kInclination1) return LblInclination(field - kInclination0);
  if (field == kHeight0 || field == kHeight1) return LblHeight(field - kHeight0);
  if (field == kOverhang0 || field == kOverhang1) return LblOverhang(field - kOverhang0);
  if (field == kPole0 || field == kPole1) return LblPole(field - kPole0);
  switch (field) {
    case kSpacing: return kLblSpacing;
    case kCount: return kLblCount;
    case kLane: return kLblLane;
    case kRoad: return kLblRoad;
    case kCentral: return kLblCentral;
    case kEmergency: return kLblEmergency;
    case kRTable: return kLblRTable;
    case kQo: return kLblQo;
    // Labels and the button come back as themselves, which CaptionText reads as having no caption.
    default: return field;
  }
}

QString StandardFields::CaptionText(Ctl field) const {
  const Ctl label = CaptionOf(field);
  if (label == field) return QString();
  // Trimming again after each colon also handles a space before it or several colons: "Flux : "
  // becomes "Flux".
  QString caption = (*this)[label].caption.trimmed();
  while (caption.endsWith(QLatin1Char(':'))) caption = caption.chopped(1).trimmed();
  return caption;
}

// Column p owns slots 2p and 2p + 1. Only visibility changes here; SetDoubledRows places the rows.
void StandardFields::ShowFixtureColumn(int p, bool doubled, bool visible) {
  Show({LblFixture(p), LblFlux(p), LblMF(p), Fixture(2 * p), Flux(2 * p), MF(2 * p)}, visible);
  Show({Fixture(2 * p + 1), Flux(2 * p + 1), MF(2 * p + 1)}, doubled && visible);
}

// Reads the current widths instead of the design constants, so a resized field pushes its
// neighbours along. The captions follow the first row's widths, and line up with the second row
// only while both rows have equal widths.
void StandardFields::FixtureLeft(int p, int x) {
  const Control& first = (*this)[Fixture(2 * p)];
  (*this)[LblFixture(p)].x = x;
  (*this)[LblFlux(p)].x = x + first.width - 1;
  (*this)[LblMF(p)].x = x + first.width + (*this)[Flux(2 * p)].width - 2;
  for (int s : {2 * p, 2 * p + 1}) {
    (*this)[Fixture(s)].x = x;
    (*this)[Flux(s)].x = x + (*this)[Fixture(s)].width - 1;
    (*this)[MF(s)].x = x + (*this)[Fixture(s)].width + (*this)[Flux(s)].width - 2;
  }
}

// The second row is the fixed anchor and never moves, so repeated calls give the same result. With
// the design sizes, doubled puts the first row at 38 - 21 = 17 and its captions at 4; single puts
// them at 38 and 25.
void StandardFields::SetDoubledRows(int p, bool doubled) {
  const int first = 2 * p, second = 2 * p + 1;
  const std::array<std::pair<Ctl, Ctl>, 3> rows{{{Fixture(first), Fixture(second)},
                                                  {Flux(first), Flux(second)},
                                                  {MF(first), MF(second)}}};
  const std::array<Ctl, 3> captions{LblFixture(p), LblFlux(p), LblMF(p)};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Control& upper = (*this)[rows[i].first];
    const Control& lower = (*this)[rows[i].second];
    upper.y = doubled ? lower.y - upper.height : lower.y;
    (*this)[captions[i]].y = upper.y - (*this)[captions[i]].height;
  }
  // Takes the first row's visibility as it is now. Show or hide the first row before this call, or
  // use ShowFixtureColumn afterwards, which sets both rows itself.
  for (const auto& [upper, lower] : rows) (*this)[lower].visible = doubled && (*this)[upper].visible;
}

// Covers the four mounting fields of one column with their captions; the spacing and the luminaire
// rows are left alone.
void StandardFields::MountingVisible(int p, bool visible) {
  Show({LblHeight(p), Height(p), LblInclination(p), Inclination(p), LblOverhang(p), Overhang(p), LblPole(p),
        Pole(p)},
       visible);
}

// The offsets are fixed and don't follow the field widths. The count field ends at x + 36 and the
// lane width at x + 102, so widening either by more than a few pixels runs into the sign after it.
void StandardFields::LaneRowLeft(int x) {
  Move({kLblCount, kCount}, x);
  (*this)[kLblMult].x = x + 41;
  Move({kLblLane, kLane}, x + 58);
  (*this)[kLblEqual].x = x + 106;
  Move({kLblRoad, kRoad}, x + 120);
}

}  // namespace varizove::standard
