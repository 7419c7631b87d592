// The fields of the standard-road assistant without their widgets: every
// control that stands on the road picture with its value (the widget layer's
// field states), caption, shown and enabled states and place in pixels of the
// picture, the form's tab sequence, and the small operations that show, hide
// and move whole field groups. The form's widgets only mirror this model.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "varizove/dialogs/field_controller.h"

namespace varizove::standard {

// The controls on the road picture. Arrays follow the luminaire slots (0 to 3)
// or the field columns (0 and 1).
enum Ctl : int {
  kFixture0, kFixture1, kFixture2, kFixture3,
  kFlux0, kFlux1, kFlux2, kFlux3,
  kMF0, kMF1, kMF2, kMF3,
  kInclination0, kInclination1,
  kHeight0, kHeight1,
  kOverhang0, kOverhang1,
  kPole0, kPole1,
  kSpacing, kCount, kLane, kRoad, kCentral, kEmergency, kRTable, kQo,
  kLblFixture0, kLblFixture1, kLblFlux0, kLblFlux1, kLblMF0, kLblMF1,
  kLblInclination0, kLblInclination1, kLblHeight0, kLblHeight1, kLblPole0, kLblPole1,
  kLblOverhang0, kLblOverhang1,
  kLblSpacing, kLblRTable, kLblQo, kLblCount, kLblMult, kLblLane, kLblEqual, kLblRoad,
  kLblCentral, kLblEmergency,
  kAlternate,
  kControlCount
};

// The sort of a control, which tells its widget and its value.
enum class Kind { Text, Decimal, Whole, Combo, Label, Button };

inline Ctl Fixture(int slot) { return static_cast<Ctl>(kFixture0 + slot); }
inline Ctl Flux(int slot) { return static_cast<Ctl>(kFlux0 + slot); }
inline Ctl MF(int slot) { return static_cast<Ctl>(kMF0 + slot); }
inline Ctl Inclination(int column) { return static_cast<Ctl>(kInclination0 + column); }
inline Ctl Height(int column) { return static_cast<Ctl>(kHeight0 + column); }
inline Ctl Overhang(int column) { return static_cast<Ctl>(kOverhang0 + column); }
inline Ctl Pole(int column) { return static_cast<Ctl>(kPole0 + column); }
inline Ctl LblFixture(int column) { return static_cast<Ctl>(kLblFixture0 + column); }
inline Ctl LblFlux(int column) { return static_cast<Ctl>(kLblFlux0 + column); }
inline Ctl LblMF(int column) { return static_cast<Ctl>(kLblMF0 + column); }
inline Ctl LblInclination(int column) { return static_cast<Ctl>(kLblInclination0 + column); }
inline Ctl LblHeight(int column) { return static_cast<Ctl>(kLblHeight0 + column); }
inline Ctl LblPole(int column) { return static_cast<Ctl>(kLblPole0 + column); }
inline Ctl LblOverhang(int column) { return static_cast<Ctl>(kLblOverhang0 + column); }

// The caption label that names a value field to a person (the field itself
// when it has none of its own).
Ctl CaptionOf(Ctl field);

struct Control {
  QString name;  // the form's name of the control: "txtFlux2", "lblLane"
  Kind kind = Kind::Label;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;  // every control of the picture is hidden at design
  bool enabled = true;
  QString caption;  // labels
  // The value: number fields hold `number`, text fields and the R-table list `text`.
  NumberFieldState number;
  TextFieldState text;
};

// The tab sequence: giving a control place n moves it there and closes the
// gap it left, so the sequence never has holes.
class TabSequence {
 public:
  explicit TabSequence(QStringList names) : names_(std::move(names)) {}
  void Assign(const QString& name, int place);
  int PlaceOf(const QString& name) const { return static_cast<int>(names_.indexOf(name)); }
  const QStringList& Names() const { return names_; }

 private:
  QStringList names_;
};

class StandardFields {
 public:
  StandardFields();

  Control& operator[](Ctl c) { return controls_[static_cast<std::size_t>(c)]; }
  const Control& operator[](Ctl c) const { return controls_[static_cast<std::size_t>(c)]; }
  // The caption that names a value field to a person (CaptionOf), without
  // its closing colon; empty when it has none.
  QString CaptionText(Ctl field) const;

  // The tab sequence of the whole form, the picture's fields among the
  // buttons around it.
  TabSequence tabs;

  // --- Field groups (column p, x in picture pixels) --------------------------
  void Show(std::initializer_list<Ctl> controls, bool visible);
  void Move(std::initializer_list<Ctl> controls, int x);
  // Labels and first row of a luminaire column get `visible`; its second row
  // `doubled` and `visible`.
  void ShowFixtureColumn(int p, bool doubled, bool visible);
  // Description at x, flux at x + description width - 1, MF at x +
  // description width + flux width - 2, row by row.
  void FixtureLeft(int p, int x);
  // The first row one row above the second when doubled, in the second row's
  // place when single; the captions stand on the first row; the second row is
  // shown only when doubled and its first row is shown.
  void SetDoubledRows(int p, bool doubled);
  void MountingVisible(int p, bool visible);
  // The setback field's top-left, its caption above it as designed.
  void PoleAt(int p, int x, int top);
  void OverhangLeft(int p, int x) { Move({LblOverhang(p), Overhang(p)}, x); }
  // The mounting height field's top-left, its caption above it as designed.
  void HeightAt(int p, int x, int top);
  void InclinationLeft(int p, int x) { Move({LblInclination(p), Inclination(p)}, x); }
  // The spacing field's top-left, its caption above it as designed.
  void SpacingAt(int x, int top);
  void CentralLeft(int x) { Move({kLblCentral, kCentral}, x); }
  void HardShoulderLeft(int x) { Move({kLblEmergency, kEmergency}, x); }
  // The lane row: count at x, "X" at x + 41, lane width at x + 58, "=" at
  // x + 106, road width at x + 120.
  void LaneRowLeft(int x);
  void SpacingVisible(bool visible) { Show({kLblSpacing, kSpacing}, visible); }
  void CentralVisible(bool visible) { Show({kLblCentral, kCentral}, visible); }
  void HardShoulderVisible(bool visible) { Show({kLblEmergency, kEmergency}, visible); }
  void RoadSurfaceVisible(bool visible) { Show({kLblRTable, kRTable, kLblQo, kQo}, visible); }
  // The lane count, the signs and the road width; the lane width stays.
  void LaneCountVisible(bool visible) { Show({kLblCount, kCount, kLblMult, kLblEqual, kLblRoad, kRoad}, visible); }
  void SpacingTabIndex(int n) { tabs.Assign((*this)[kSpacing].name, n); }
  void CentralTabIndex(int n) { tabs.Assign((*this)[kCentral].name, n); }
  void HardShoulderTabIndex(int n) { tabs.Assign((*this)[kEmergency].name, n); }
  void PoleTabIndex(int n) { tabs.Assign((*this)[kPole0].name, n); }

 private:
  std::array<Control, kControlCount> controls_;
};

// Design places of the groups.
inline constexpr int kFixtureWidth = 225, kFluxWidth = 40, kMFWidth = 32, kFieldHeight = 21;
inline constexpr int kLabelHeight = 13;
// The tops of the setback and spacing fields as designed, under their lines,
// and the spacing field's width.
inline constexpr int kSetbackTop = 165, kSpacingTop = 202, kSpacingWidth = 44;
// The mounting height field's top as designed.
inline constexpr int kHeightTop = 142;
inline constexpr int kFirstRowY = 17, kSecondRowY = 38;
inline constexpr int kAlternateLeft = 314, kAlternateRightHand = 152;

}  // namespace varizove::standard
