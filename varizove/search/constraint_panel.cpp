// The constraint panel's tables and the moves between panel and constraint.
#include "varizove/search/constraint_panel.h"

#include "engine/core/variant.h"
#include "engine/standards/constraint.h"

namespace varizove {

namespace {

using hv::Constraint;
using Q = Quantity;

// Indexed by the value of Quantity, so the rows must keep the order of the enum; a new quantity
// needs its row at the same position here and in kMembers. The hard-shoulder rows reuse the text
// numbers of their column 1 counterparts, for example 1449 for both LAve and LAve2.
constexpr QuantityInfo kInfo[kQuantities] = {
    {"EMin", 1444, "EMin", CalcSwitch::HorizontalIlluminance},
    {"EAve", 1447, "EAve", CalcSwitch::HorizontalIlluminance},
    {"EUo", 1450, "EUo", CalcSwitch::HorizontalIlluminance},
    {"LMin", 1448, "LMin", CalcSwitch::Luminance},
    {"LAve", 1449, "LAve", CalcSwitch::Luminance},
    {"Uo", 1451, "Uo", CalcSwitch::Luminance},
    {"Ul", 1452, "UI", CalcSwitch::Luminance},
    {"TI", 1453, "TI", CalcSwitch::TI},
    {"SR", 0, "SR", CalcSwitch::SR},
    {"VEMin", 1471, "EMin (Vert)", CalcSwitch::VerticalIlluminance},
    {"VEAve", 1472, "EAve (Vert)", CalcSwitch::VerticalIlluminance},
    {"SEMin", 1473, "EMin (HSph)", CalcSwitch::HemiSpheric},
    {"SEAve", 1474, "EAve (HSph)", CalcSwitch::HemiSpheric},
    {"CEMin", 1475, "EMin (Scy)", CalcSwitch::HemiCylindric},
    {"CEAve", 1476, "EAve (Scy)", CalcSwitch::HemiCylindric},
    {"LAveM", 1454, "LAveM", CalcSwitch::Luminance},
    {"LAveH", 1455, "LAveH", CalcSwitch::Luminance},
    {"LAve2", 1449, "LAve", CalcSwitch::Luminance},
    {"Uo2", 1451, "Uo", CalcSwitch::Luminance},
    {"Ul2", 1452, "UI", CalcSwitch::Luminance},
    {"TI2", 1453, "TI", CalcSwitch::TI},
};

// The constraint members of a quantity: LAveM and LAveH (BS10) carry LAve and
// LAve2, as LAve and LAve2 do for CEN 2004.
struct Members {
  // Getter and setter share one name in Constraint; the type of each pointer picks the overload,
  // so the same expression can stand twice in a table row.
  hv::Result<hv::Variant> (Constraint::*get)() const;
  hv::Status (Constraint::*put)(const hv::Variant&);
  hv::Result<std::int32_t> (Constraint::*getTolerance)() const;
  hv::Status (Constraint::*putTolerance)(std::int32_t);
};
// Same order as the enum. LAveM and LAve name the same constraint members, as do LAveH and LAve2,
// so a block must not list both of such a pair: the later write would replace the earlier one.
const Members kMembers[kQuantities] = {
    {&Constraint::EMin, &Constraint::EMin, &Constraint::ToleranceEMin, &Constraint::ToleranceEMin},
    {&Constraint::EAve, &Constraint::EAve, &Constraint::ToleranceEAve, &Constraint::ToleranceEAve},
    {&Constraint::EUo, &Constraint::EUo, &Constraint::ToleranceEUo, &Constraint::ToleranceEUo},
    {&Constraint::LMin, &Constraint::LMin, &Constraint::ToleranceLMin, &Constraint::ToleranceLMin},
    {&Constraint::LAve, &Constraint::LAve, &Constraint::ToleranceLAve, &Constraint::ToleranceLAve},
    {&Constraint::Uo, &Constraint::Uo, &Constraint::ToleranceUo, &Constraint::ToleranceUo},
    {&Constraint::Ul, &Constraint::Ul, &Constraint::ToleranceUl, &Constraint::ToleranceUl},
    {&Constraint::TI, &Constraint::TI, &Constraint::ToleranceTI, &Constraint::ToleranceTI},
    {&Constraint::SR, &Constraint::SR, &Constraint::ToleranceSR, &Constraint::ToleranceSR},
    {&Constraint::VEMin, &Constraint::VEMin, &Constraint::ToleranceVEMin, &Constraint::ToleranceVEMin},
    {&Constraint::VEAve, &Constraint::VEAve, &Constraint::ToleranceVEAve, &Constraint::ToleranceVEAve},
    {&Constraint::SEMin, &Constraint::SEMin, &Constraint::ToleranceSEMin, &Constraint::ToleranceSEMin},
    {&Constraint::SEAve, &Constraint::SEAve, &Constraint::ToleranceSEAve, &Constraint::ToleranceSEAve},
    {&Constraint::CEMin, &Constraint::CEMin, &Constraint::ToleranceCEMin, &Constraint::ToleranceCEMin},
    {&Constraint::CEAve, &Constraint::CEAve, &Constraint::ToleranceCEAve, &Constraint::ToleranceCEAve},
    {&Constraint::LAve, &Constraint::LAve, &Constraint::ToleranceLAve, &Constraint::ToleranceLAve},
    {&Constraint::LAve2, &Constraint::LAve2, &Constraint::ToleranceLAve2, &Constraint::ToleranceLAve2},
    {&Constraint::LAve2, &Constraint::LAve2, &Constraint::ToleranceLAve2, &Constraint::ToleranceLAve2},
    {&Constraint::Uo2, &Constraint::Uo2, &Constraint::ToleranceUo2, &Constraint::ToleranceUo2},
    {&Constraint::Ul2, &Constraint::Ul2, &Constraint::ToleranceUl2, &Constraint::ToleranceUl2},
    {&Constraint::TI2, &Constraint::TI2, &Constraint::ToleranceTI2, &Constraint::ToleranceTI2},
};

std::size_t At(Q q) { return static_cast<std::size_t>(q); }

bool Uses(hv::hvStandardType type, std::initializer_list<int> types) {
  for (int t : types)
    if (type == t) return true;
  return false;
}

// True at the first quantity with a value. A stored 0 counts as a value, while a failing read
// counts as none.
bool Holds(const Constraint& c, std::initializer_list<Q> qs) {
  for (Q q : qs) {
    const auto v = (c.*kMembers[At(q)].get)();
    if (v && !v->IsEmpty()) return true;
  }
  return false;
}

// The rows of the design that another row takes: the quantity `to` goes
// into the row where `from` was designed.
void MoveTo(PanelLayout& layout, Q to, Q from, bool withLeft) {
  // The source row is read as it stands now, so it must not have been moved before. LayoutFor
  // keeps to this by taking rows that are not themselves targets for the same standard. The label
  // keeps its own width.
  RowPlace& p = layout.place[At(to)];
  const RowPlace& f = layout.place[At(from)];
  p.labelTop = f.labelTop;
  p.valueTop = f.valueTop;
  p.toleranceTop = f.toleranceTop;
  // Needed when the row changes column, as LAveM and LAveH do for BS10; within column 1 the left
  // edges already agree.
  if (withLeft) {
    p.labelLeft = f.labelLeft;
    p.valueLeft = f.valueLeft;
    p.toleranceLeft = f.toleranceLeft;
  }
}

void Show(PanelLayout& layout, std::initializer_list<Q> qs, bool visible = true) {
  for (Q q : qs) layout.visible[At(q)] = visible;
}

}  // namespace

const QuantityInfo& Info(Quantity q) { return kInfo[At(q)]; }

// Rows count from 1, and a row outside 1 to 9 would read past the table. The tops are listed
// because their distance to FieldTop varies: 1125 against 1050 in row 1, but 1485 against 1425 in
// row 2.
int LabelTop(int row) {
  static constexpr int kTops[] = {1125, 1485, 1875, 2250, 2625, 2985, 3375, 3750, 4095};
  return kTops[row - 1];
}

// The row comes from the position in the enum, so reordering Quantity moves fields on the panel.
// CEMin is the fifth entry from VEMin: row 5, label at 2625, fields at 1050 + 375 * 4 = 2550.
// LAveM and LAveH continue the same column at rows 7 and 8.
RowPlace DesignPlace(Quantity q) {
  const int i = static_cast<int>(q);
  if (q <= Q::SR) return {75, LabelTop(i + 1), 930, 1065, FieldTop(i + 1), 1770, FieldTop(i + 1)};
  if (q <= Q::CEAve) {
    const int row = i - static_cast<int>(Q::VEMin) + 1;
    return {3660, LabelTop(row), 1695, 5400, FieldTop(row), 6105, FieldTop(row)};
  }
  if (q <= Q::LAveH) {
    const int row = i - static_cast<int>(Q::LAveM) + 7;
    return {4335, LabelTop(row), 1020, 5400, FieldTop(row), 6090, FieldTop(row)};
  }
  static constexpr int kFields[] = {300, 675, 1050, 1425};
  static constexpr int kLabels[] = {375, 750, 1110, 1500};
  // Counts from 0, unlike the rows above: Ul2 gets row 2, with its label at 1110 and its fields at
  // 1050 inside the frame.
  const int row = i - static_cast<int>(Q::LAve2);
  return {90, kLabels[row], 690, 840, kFields[row], 1545, kFields[row]};
}

PanelLayout LayoutFor(hv::hvStandardType type, bool viewSR, bool hardShoulder, bool bsAssistant) {
  PanelLayout layout;
  // Hidden rows get their design place too, so every entry of the layout is usable and the moves
  // below have their sources.
  for (int i = 0; i < kQuantities; ++i) layout.place[static_cast<std::size_t>(i)] = DesignPlace(static_cast<Q>(i));
  // An unknown type leaves everything hidden but placed.
  if (type < hv::hvCIE30_2Standard || type > hv::hvCEN2004Standard) return layout;
  layout.percentVisible = true;
  switch (type) {
    case hv::hvBS2Standard:
      // The four moves close the gaps of the hidden illuminance rows: LAve, Uo, Ul and TI end up
      // in rows 1 to 4, TI with its fields at 2175.
      MoveTo(layout, Q::TI, Q::LMin, false);
      MoveTo(layout, Q::Ul, Q::EUo, false);
      MoveTo(layout, Q::Uo, Q::EAve, false);
      MoveTo(layout, Q::LAve, Q::EMin, false);
      // SR takes the first free row under them.
      layout.place[At(Q::SR)] = {75, LabelTop(5), 930, 1065, FieldTop(5), 1770, FieldTop(5)};
      Show(layout, {Q::LAve, Q::Uo, Q::Ul, Q::TI});
      Show(layout, {Q::SR}, viewSR);
      break;
    case hv::hvBS3Standard:
      Show(layout, {Q::EMin, Q::EAve});
      break;
    case hv::hvBS10Standard:
      // These two come over from column 2, so their left edges move as well; the five visible rows
      // then fill rows 1 to 5.
      MoveTo(layout, Q::LAveM, Q::EMin, true);
      MoveTo(layout, Q::LAveH, Q::EAve, true);
      MoveTo(layout, Q::Uo, Q::EUo, false);
      MoveTo(layout, Q::Ul, Q::LMin, false);
      MoveTo(layout, Q::TI, Q::LAve, false);
      Show(layout, {Q::LAveM, Q::LAveH, Q::Uo, Q::Ul, Q::TI});
      break;
    default:
      // The standards left here, CIE 30.2, CEN, CIE 140 and CEN 2004, keep column 1 at its design
      // places.
      Show(layout, {Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI});
      if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard) {
        Show(layout, {Q::VEMin, Q::VEAve, Q::SEMin, Q::SEAve, Q::CEMin, Q::CEAve});
        Show(layout, {Q::SR}, viewSR && !(type == hv::hvCEN2004Standard && hardShoulder));
      }
      // The frame is reported by its own flag; the visible entries of LAve2, Uo2, Ul2 and TI2 stay
      // false even when it is shown.
      if (type == hv::hvCEN2004Standard) {
        layout.bsQueryVisible = bsAssistant;
        layout.hardShoulderFrame = hardShoulder;
      }
      if (type == hv::hvCIE140Standard) {
        Show(layout, {Q::SR}, viewSR);
        Show(layout, {Q::CEMin, Q::CEAve});
      }
      break;
  }
  return layout;
}

// The split into blocks sets the write order of PanelToConstraint, which finishes one block's
// values and tolerances before the next. In the BS2 block SR has to stay last, since ClearSetOf
// removes the last entry. CEN 2004 gives three blocks of 8, 7 and 4 quantities.
std::vector<std::vector<Quantity>> BlocksOf(hv::hvStandardType type) {
  switch (type) {
    case hv::hvBS2Standard: return {{Q::LAve, Q::Uo, Q::Ul, Q::TI, Q::SR}};
    case hv::hvBS3Standard: return {{Q::EMin, Q::EAve}};
    case hv::hvBS10Standard: return {{Q::LAveM, Q::LAveH, Q::Uo, Q::Ul, Q::TI}};
    case hv::hvCIE30_2Standard:
    case hv::hvCENStandard:
    case hv::hvCIE140Standard:
    case hv::hvCEN2004Standard: {
      std::vector<std::vector<Q>> blocks = {{Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI}};
      if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard)
        blocks.push_back({Q::SR, Q::VEMin, Q::VEAve, Q::SEMin, Q::SEAve, Q::CEMin, Q::CEAve});
      if (type == hv::hvCEN2004Standard) blocks.push_back({Q::LAve2, Q::Uo2, Q::Ul2, Q::TI2});
      if (type == hv::hvCIE140Standard) blocks.push_back({Q::SR, Q::CEMin, Q::CEAve});
      return blocks;
    }
    default: return {};
  }
}

std::vector<Quantity> BlockOf(hv::hvStandardType type) {
  std::vector<Q> all;
  for (const auto& block : BlocksOf(type)) all.insert(all.end(), block.begin(), block.end());
  return all;
}

std::vector<Quantity> ClearSetOf(hv::hvStandardType type) {
  std::vector<Q> set = BlockOf(type);
  if (type == hv::hvBS2Standard) set.pop_back();  // SR stays as it is
  return set;
}

// HV_TRY leaves at the first failing status. What was written before that stays in the constraint,
// as nothing is rolled back here.
hv::Status PanelToConstraint(const PanelValues& panel, const hv::Text& category, const hv::Text& description,
                             bool srVisible, hv::Constraint& constraint, hv::hvStandardType type) {
  HV_TRY(constraint.Category(category));
  HV_TRY(constraint.Description(description));
  for (const auto& block : BlocksOf(type)) {
    for (Q q : block) {
      const PanelRow& row = panel[q];
      // A hidden SR is written as Empty even if its field still holds a number, so a stale entry
      // cannot act as a constraint.
      const bool write = row.value && (q != Q::SR || srVisible);
      HV_TRY((constraint.*kMembers[At(q)].put)(write ? hv::Variant(*row.value) : hv::Variant()));
    }
    // This loop does not look at srVisible: the tolerance of SR is written even when its value was
    // left Empty.
    for (Q q : block) HV_TRY((constraint.*kMembers[At(q)].putTolerance)(panel[q].tolerance.value_or(0)));
  }
  return {};
}

void ConstraintToRows(const hv::Constraint& constraint, hv::hvStandardType type, PanelValues& panel) {
  for (Q q : BlockOf(type)) {
    PanelRow& row = panel[q];
    const auto value = (constraint.*kMembers[At(q)].get)();
    // Cleared before the read is judged, so a failed read, an Empty member or one that does not
    // convert to a number all leave the field empty instead of showing the previous constraint's
    // value.
    row.value.reset();
    if (value && !value->IsEmpty())
      if (const auto number = value->ToDouble()) row.value = *number;
    const auto tolerance = (constraint.*kMembers[At(q)].getTolerance)();
    // A stored 0 comes back as 0, not as an empty field; only a failing read gives nothing.
    row.tolerance = tolerance ? std::optional<std::int32_t>(*tolerance) : std::nullopt;
  }
}

SwitchUpdate SwitchesFromConstraint(const hv::Constraint& c, hv::hvStandardType type, bool hardShoulder) {
  SwitchUpdate u;
  // All entries are still unset here, which tells the caller to leave its switches alone.
  if (!Uses(type, {hv::hvCENStandard, hv::hvCIE140Standard, hv::hvCEN2004Standard})) return u;
  // Stores a definite on or off, so a constraint without values also turns a switch off; an entry
  // never passed to this stays unset.
  const auto set = [&](CalcSwitch s, bool on) { u.to[static_cast<std::size_t>(s)] = on; };
  set(CalcSwitch::HorizontalIlluminance, Holds(c, {Q::EMin, Q::EAve, Q::EUo}));
  set(CalcSwitch::Luminance, Holds(c, {Q::LMin, Q::LAve, Q::Uo, Q::Ul}));
  set(CalcSwitch::HemiCylindric, Holds(c, {Q::CEMin, Q::CEAve}));
  // For CIE 140 these two stay unset, as its blocks contain no vertical or hemispherical
  // quantities.
  if (type != hv::hvCIE140Standard) {
    set(CalcSwitch::HemiSpheric, Holds(c, {Q::SEMin, Q::SEAve}));
    set(CalcSwitch::VerticalIlluminance, Holds(c, {Q::VEMin, Q::VEAve}));
  }
  set(CalcSwitch::TI, Holds(c, {Q::TI}));
  set(CalcSwitch::SR, Holds(c, {Q::SR}) && !(type == hv::hvCEN2004Standard && hardShoulder));
  return u;
}

}  // namespace varizove
