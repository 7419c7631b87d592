// The members of frmGroupsList that act on the selected rows: the column
// headings, the cell buttons, the column-group headings, Duplicate and
// Symmetry.
#include <QCheckBox>
#include <QLabel>

#include <algorithm>

#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_groups_change.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/frm_mirror.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/design_view.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/picking.h"
#include "varizove/services/status_messages.h"

namespace varizove {
namespace {

using namespace frmGroupsListRows;

// A cell read as a number; none for a cell without one (the new-row line).
std::optional<double> CellNumber(const QVariant& cell) {
  bool ok = false;
  const double value = cell.toString().trimmed().toDouble(&ok);
  if (!cell.isValid() || !ok) return std::nullopt;
  return value;
}

// The status shown when the current cell holds no number although the column's editor has to start
// from one.
const hv::Status kTypeMismatch(hv::Code::DISP_E_TYPEMISMATCH);

}  // namespace

// Sorting puts the rows in ascending grid order whatever order they were selected in: a selection
// reported as 5, 2, 3 is worked through as 2, 3, 5.
std::vector<int> frmGroupsList::SelectedBookmarks() const {
  std::vector<int> rows = grdGroups->Model().SelectedRows();
  std::sort(rows.begin(), rows.end());
  return rows;
}

// An empty result means stop, either because no row is selected or because Update() returned false
// for the pending edit. The callers therefore need one test, and none of them writes to the groups
// while an edit is still open in the grid.
std::vector<int> frmGroupsList::SelectionToActOn() {
  std::vector<int> rows = SelectedBookmarks();
  if (rows.empty() || !grdGroups->Model().Update()) return {};
  return rows;
}

void frmGroupsList::ShowFailure(const hv::Status& status, const QString& description) {
  Refuse(mdlGlobal::EngineErrorText(status, description));
}

// A column that is negative or not shown leaves the text and the current cell alone. Otherwise the
// column's caption goes in front of the text, and its cell in the current row is made current
// before the message box opens, so the user comes back to the cell the message is about.
void frmGroupsList::Refuse(QString text, int column) {
  auto& model = grdGroups->Model();
  if (column >= 0 && model.ColumnShown(column)) {
    text = model.Column(column).caption + QStringLiteral(": ") + text;
    (void)model.MoveTo(model.CurrentRow(), column);
    grdGroups->setFocus(Qt::OtherFocusReason);
  }
  (void)hv::widgets::ShowMessage(text, windowTitle(), hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Error);
}

// Asks once and writes the one answer to each selected row's group. The current row supplies the
// starting value, while the selection says which groups take the answer. A column with nothing to
// ask, or one not shown, returns before the pending edit is committed.
void frmGroupsList::SetColumnOfSelection(int column) {
  const ColumnAsk ask = AskOfColumn(column);
  if (ask.ask == Ask::Nothing || !grdGroups->Model().ColumnShown(column)) return;
  const std::vector<int> rows = SelectionToActOn();
  if (rows.empty()) return;
  hv::Status status;
  switch (ask.ask) {
    case Ask::Luminaire: {
      // Cancelling and a refused luminaire both come back as none, so no group is written and the
      // rows are not reloaded.
      const auto chosen = ChooseLuminaire(CurrentRow());
      if (!chosen) return;
      status = WriteEach(source_, rows, [&](hv::GroupLuminaires& group) { return WriteRecord(group, *chosen); });
      break;
    }
    case Ask::Colour: {
      const auto preset = CellNumber(grdGroups->Model().Cell(kColor));
      if (!preset) return Refuse(mdlGlobal::EngineErrorText(kTypeMismatch, QStringLiteral("Type mismatch")), kColor);
      // The step through int64 keeps negative colours defined, since converting a negative double
      // straight to an unsigned type is not. A cell of -1 becomes 0xFFFFFFFF here and turns back
      // into -1 in the int32 cast below.
      auto rgb = static_cast<std::uint32_t>(static_cast<std::int64_t>(*preset));
      if (!mdlGlobal::AskCadColor(rgb)) return;
      const QVariant value = static_cast<std::int32_t>(rgb);
      status = WriteEach(source_, rows, [&](hv::GroupLuminaires& group) { return WriteColumn(group, kColor, value); });
      break;
    }
    // EditorFlow reports its own failure and refreshes the rows itself, hence the return instead
    // of a break.
    default: return EditorFlow(column, ask, rows);
  }
  if (!status.ok()) ShowFailure(status);
  RefreshRows();
}

// Runs the one-field editor for check, number and text columns. The kind of ask picks the input to
// set up and show, and the same kind picks the input to read back, so a new kind needs a case in
// both switches.
void frmGroupsList::EditorFlow(int column, const ColumnAsk& ask, const std::vector<int>& rows) {
  const QVariant cell = grdGroups->Model().Cell(column);
  // Filled for the two numeric kinds alone, and a cell without a number is refused before the
  // editor is built. The switch below can therefore dereference it without another test.
  std::optional<double> number;
  if (ask.ask == Ask::Decimal || ask.ask == Ask::Whole) {
    number = CellNumber(cell);
    if (!number) return Refuse(mdlGlobal::EngineErrorText(kTypeMismatch, QStringLiteral("Type mismatch")), column);
  }
  frmGroupsChange editor(this);
  const QString caption = grdGroups->Model().Column(column).caption;
  editor.lblColumn->setText(caption + QStringLiteral(" :"));
  QWidget* input = nullptr;
  switch (ask.ask) {
    case Ask::Check:
      // The check box carries the caption itself, so the separate label would show it twice.
      editor.lblColumn->hide();
      editor.chkBoolean->setText(caption);
      editor.chkBoolean->setChecked(cell.toBool());
      input = editor.chkBoolean;
      break;
    case Ask::Decimal:
      (void)editor.txtSingle->SetRange(ask.smallest, ask.largest);
      (void)editor.txtSingle->SetDecimals(ask.decimals);
      editor.txtSingle->SetMayBeEmpty(false);
      (void)editor.txtSingle->SetValue(static_cast<float>(*number));
      input = editor.txtSingle;
      break;
    case Ask::Whole:
      (void)editor.txtLong->SetRange(static_cast<qint32>(ask.smallest), static_cast<qint32>(ask.largest));
      editor.txtLong->SetMayBeEmpty(false);
      editor.txtLong->SetValue(static_cast<qint32>(*number));
      input = editor.txtLong;
      break;
    default:
      editor.txtText->SetMaxLength(0);
      editor.txtText->SetText(cell.toString());
      input = editor.txtText;
      break;
  }
  input->show();
  input->setFocus();
  ShowModal(editor, this);
  // From here on the answer is written to the groups, so a cancelled editor has to leave before
  // any value is read.
  if (editor.Cancelled) return;
  QVariant value;
  switch (ask.ask) {
    case Ask::Check: value = editor.chkBoolean->isChecked(); break;
    // The value is rounded to single precision and then widened again: an entry of 0.1 is handed
    // on as about 0.10000000149.
    case Ask::Decimal: value = double{static_cast<float>(editor.txtSingle->Value().value_or(0.0))}; break;
    case Ask::Whole: value = editor.txtLong->Value().value_or(0); break;
    default: value = editor.txtText->Text(); break;
  }
  const hv::Status status =
      WriteEach(source_, rows, [&](hv::GroupLuminaires& group) { return WriteColumn(group, column, value); });
  if (!status.ok()) ShowFailure(status);
  RefreshRows();
}

// Starts the choice from the given row's record. None stands for a cancelled choice as well as for
// a refused one, and a refusal has already been reported on the matrix cell, so callers just stop.
std::optional<hv::selection::hvFixture> frmGroupsList::ChooseLuminaire(const GroupRow& row) {
  auto chosen = mdlGlobal::ChooseMatrix(host_.MatrixContext(), RecordOfRow(row), this);
  if (!chosen) return chosen;
  if (const QString why = mdlGlobal::PhotometryRefusal(*chosen); !why.isEmpty()) {
    // Neither the row nor a group takes it; the user chooses again from the cell.
    Refuse(why, kMatrix);
    return std::nullopt;
  }
  return chosen;
}

void frmGroupsList::PickStartPoint() {
  const std::vector<int> rows = SelectionToActOn();
  if (rows.empty()) return;
  // Both lambdas use these locals by reference: the first fills them and the second reads them, so
  // PickStep has to be done with both before this method returns. z is needed for the pick, but
  // the groups are moved by x and y alone.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  PickStep(*this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
           [&] {
             const hv::Status status = MoveStartPoints(source_, rows, x, y);
             if (!status.ok()) ShowFailure(status);
             RefreshRows();
           });
}

void frmGroupsList::Duplicate() {
  const std::vector<int> rows = SelectionToActOn();
  if (rows.empty()) return;
  const hv::Status status = DuplicateGroups(source_, rows);
  if (!status.ok()) ShowFailure(status);
  RefreshRows();
}

// Unlike the column edits, a cancelled axes dialog still falls through to the refresh.
void frmGroupsList::Symmetry() {
  const std::vector<int> rows = SelectionToActOn();
  if (rows.empty()) return;
  if (const auto axes = AskMirrorAxes(this)) {
    const hv::Status status = MirrorGroups(source_, rows, *axes);
    if (!status.ok()) ShowFailure(status);
  }
  RefreshRows();
}

// Works on the current row instead of the selection and writes no group itself. The record goes
// into a copy of the row, so the cells change only through SetCells.
void frmGroupsList::MatrixButton() {
  GroupRow row = CurrentRow();
  const auto chosen = ChooseLuminaire(row);
  if (!chosen) return;
  CopyRecordIntoRow(*chosen, row);
  SetCells(row);
}

void frmGroupsList::ColourButton() {
  const auto colour = CellNumber(grdGroups->Model().Cell(kColor));
  const auto rgb = static_cast<std::uint32_t>(static_cast<std::int64_t>(colour.value_or(0.0)));
  const auto chosen = static_cast<std::int32_t>(mdlGlobal::ChooseCadColor(rgb));
  // A cell without a number opens the chooser at 0 and then takes the result even if that is 0. A
  // cell that already holds the chosen colour is not set again.
  if (!colour || chosen != static_cast<std::int32_t>(rgb)) (void)grdGroups->Model().SetCell(kColor, chosen);
}

void frmGroupsList::ColumnHeadingClicked(int col) { SetColumnOfSelection(col); }

// The fixture heading stands for the matrix column and the start heading for a point pick; other
// headings do nothing.
void frmGroupsList::GroupHeadingClicked(int group) {
  if (SelectedBookmarks().empty()) return;
  if (group == kGroupFixture) SetColumnOfSelection(kMatrix);
  if (group == kGroupStart) PickStartPoint();
}

void frmGroupsList::CellButtonClicked() {
  if (grdGroups->Model().CurrentCol() == kMatrix)
    MatrixButton();
  else
    ColourButton();
}

// Only a change in the matrix column matters here: the luminaire data of the row belonged to the
// former matrix, so the row is reset and put back, and the description field is emptied with it.
void frmGroupsList::CellContentChanged() {
  if (grdGroups->Model().CurrentCol() != kMatrix) return;
  GroupRow row = CurrentRow();
  ResetLuminaire(row);
  SetCells(row);
  txtDescription->clear();
}

}  // namespace varizove
