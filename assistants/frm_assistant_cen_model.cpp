// The decisions of the class assistant's window.
#include "assistants/frm_assistant_cen_model.h"

namespace hv::cen {

namespace {

// The sets whose choices a class of the family records.
bool LeadsTo(const QString& choice, Family f) {
  // A Choice that names no situation leads to no family; otherwise the set behind that situation
  // tells which class panels it can open.
  const std::optional<int> button = SituationOfCode(choice);
  if (!button) return false;
  const SetInfo& set = Set(SetOfSituation(*button));
  return set.classPanels[Index(f)];
}

}  // namespace

FormModel::FormModel(QChar decimalSeparator) : separator_(decimalSeparator) {
  for (int f = 0; f < kFamilyCount; ++f) {
    const FamilyTable& table = Table(static_cast<Family>(f));
    // Row 0 holds class 1. cells_ has 9 rows per family, so a table may not list more classes than
    // that.
    for (int row = 0; row < table.classes; ++row)
      for (const QString& cell : table.cells[row]) cells_[f][row].push_back(FormatDecimal(cell, separator_));
  }
  CancelValue = false;
}

// row counts from 1 and column from 0; at() throws on a row or column the family's table lacks.
const QString& FormModel::Cell(Family f, int row, int column) const {
  return cells_[Index(f)].at(row - 1).at(column);
}

void FormModel::SituationClicked(int button) {
  situation_ = button;
  nextEnabled_ = true;
  const QString code = CodeOfSituation(button);
  // Only a change of situation drops the remembered choices and OK. Clicking the same one again
  // keeps them, which lets Next restore the grids after Back.
  if (Choice != code) {
    OptionTra = -1;
    OptionLum = -1;
    Choice = code;
    okEnabled_ = false;
  }
}

int FormModel::TrafficIndex(SetId id) const {
  const SetInfo& set = Set(id);
  const Grids& g = grids_[Index(id)];
  // The pair counts only for the grid it belongs to; for the other grid -1 is passed in its place.
  return EncodeIndex(g.traffic, set.pair == PairOn::Traffic ? g.pair : -1, set.PairOffset());
}

int FormModel::AmbientIndex(SetId id) const {
  const SetInfo& set = Set(id);
  const Grids& g = grids_[Index(id)];
  return EncodeIndex(g.ambient, set.pair == PairOn::Ambient ? g.pair : -1, set.PairOffset());
}

void FormModel::TrafficClicked(SetId id, int element) {
  grids_[Index(id)].traffic = element;
  ShowResult(id, TrafficIndex(id), AmbientIndex(id));
}

void FormModel::AmbientClicked(SetId id, int element) {
  grids_[Index(id)].ambient = element;
  ShowResult(id, TrafficIndex(id), AmbientIndex(id));
}

void FormModel::PairClicked(SetId id, int element) {
  grids_[Index(id)].pair = element;
  ShowResult(id, TrafficIndex(id), AmbientIndex(id));
}

void FormModel::ShowResult(SetId id, int t, int l) {
  const Outcome out = cen::ShowResult(id, t, l, grids_[Index(id)].pair >= 0);
  switch (out.kind) {
    case Outcome::Kind::Nothing: return;
    case Outcome::Kind::Hide:
      for (Family f : out.hide) classVisible_[Index(f)] = false;
      return;
    case Outcome::Kind::Show: ShowPanel(out.shown); return;
  }
}

void FormModel::ShowPanel(ClassRef c) {
  if (!InRange(c)) {
    classVisible_[Index(c.family)] = false;
    return;
  }
  // The choices are recorded only when the set of Choice can open this family, so a class called
  // up from elsewhere leaves them alone. A true result also guarantees that SituationOfCode has a
  // value to dereference.
  if (LeadsTo(Choice, c.family)) {
    const SetId set = SetOfSituation(*SituationOfCode(Choice));
    OptionTra = TrafficIndex(set);
    OptionLum = AmbientIndex(set);
  }
  CENClass = ClassName(c);
  // Clearing all families first keeps at most one class panel visible.
  classVisible_.fill(false);
  classVisible_[Index(c.family)] = true;
  highlight_[Index(c.family)] = c.number;
  scroll_[Index(c.family)] = ScrollOffset(c);
  const FamilyTable& table = Table(c.family);
  // A negative column means the family has no such requirement, and its member becomes Empty
  // instead of keeping the value of an earlier class.
  for (int m = 0; m < kMemberCount; ++m) {
    const int column = table.memberColumn[m];
    values[m] =
        column < 0 ? Value() : Value(LabelValue(Cell(c.family, c.number, column), separator_));
  }
  okEnabled_ = true;
}

// The variant pair keeps its selection; only the two grids are emptied.
void FormModel::ClearGrids(SetId id) {
  grids_[Index(id)].traffic = -1;
  grids_[Index(id)].ambient = -1;
}

void FormModel::HideSet(SetId id) {
  setVisible_[Index(id)] = false;
  for (int f = 0; f < kFamilyCount; ++f)
    if (Set(id).classPanels[f]) classVisible_[f] = false;
}

void FormModel::BackClicked(SetId id) {
  // The indices must be read before ClearGrids empties the grids. Choice is settled before
  // SituationClicked, which would reset both options if it saw a different code.
  OptionTra = TrafficIndex(id);
  OptionLum = AmbientIndex(id);
  if (id != SetId::D12 && id != SetId::D34) Choice = CodeOfSituation(SituationOfSet(id, Choice));
  HideSet(id);
  ClearGrids(id);
  situationVisible_ = true;
  SituationClicked(SituationOfSet(id, Choice));
}

void FormModel::CancelClicked() {
  CancelValue = true;
  hidden_ = true;
  // Choice and both options stay as they are, so a later BeginDisplay can restore from them.
  if (const std::optional<int> button = SituationOfCode(Choice)) {
    const SetId id = SetOfSituation(*button);
    HideSet(id);
    ClearGrids(id);
  }
}

void FormModel::OkClicked() {
  CancelValue = false;
  hidden_ = true;
}

void FormModel::BeginDisplay() {
  // OK goes off before ShowCase, because restoring the choices may show a class and turn it on
  // again.
  okEnabled_ = false;
  ShowCase();
  hidden_ = false;
}

void FormModel::RestoreGrid(SetId id, bool traffic, int index) {
  const SetInfo& set = Set(id);
  const bool doubled = set.pair == (traffic ? PairOn::Traffic : PairOn::Ambient);
  // A doubled grid takes indices up to twice its size: with 3 elements, 0 to 5 are valid, and 4
  // becomes pair 1, element 1.
  const int size = traffic ? set.TrafficSize() : set.AmbientSize();
  // Below -1 only a host can pass: taken as no choice, like -1.
  if (index < 0 || index > (doubled ? 2 * size : size) - 1) return;
  int element = index;
  if (doubled) {
    PairClicked(id, index >= size ? 1 : 0);
    if (index >= size) element -= size;
  }
  if (traffic)
    TrafficClicked(id, element);
  else
    AmbientClicked(id, element);
}

void FormModel::ShowCase() {
  situationVisible_ = false;
  if (const std::optional<int> button = SituationOfCode(Choice)) {
    const SetId id = SetOfSituation(*button);
    setVisible_[Index(id)] = true;
    // The grid with the variant pair of A3 comes first.
    const int tra = OptionTra, lum = OptionLum;
    // tra and lum are copies because a restored click that shows a class makes ShowPanel overwrite
    // both options while the second grid is still waiting.
    if (id == SetId::A3) {
      RestoreGrid(id, false, lum);
      RestoreGrid(id, true, tra);
    } else {
      RestoreGrid(id, true, tra);
      RestoreGrid(id, false, lum);
    }
    return;
  }
  SituationClicked(0);
  OptionTra = -1;
  OptionLum = -1;
  situationVisible_ = true;
}

}  // namespace hv::cen
