/*
 * Edits the requirement rows of one standard at a time in a grid, over a model that loads and
 * saves the constraints file. The constructor builds the columns, fills the list of standards,
 * loads the file and then shows the first entry. Choosing another standard writes the grid's rows
 * back to the model before the new ones replace them, and Ok does the same for the last standard
 * before it saves. The grid reports edits, moves and deletions to this dialog, which may cancel
 * them.
 */
#include "varizove/dialogs/frm_constraints.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <array>

#include "engine/project/project.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/twips.h"
#include "varizove/dialogs/constraint_rows.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/app_state.h"
#include "varizove/services/damaged_file.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_refusal.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace frmConstraintsForm {

namespace {

using namespace frmConstraintsRows;
using mdlGlobal::ShowMessage;

constexpr double kDpi = 96.0;
// At 96 dots per inch and 1440 twips per inch a pixel is 15 twips, so 8955 twips give 597 pixels.
// Adding a half before the cut rounds to the nearest for lengths that are not negative.
int Px(int twips) { return static_cast<int>(hv::display::PixelsFromTwips(twips, kDpi) + 0.5); }
int Twips(int pixels) { return static_cast<int>(hv::display::TwipsFromPixels(pixels, kDpi) + 0.5); }

constexpr quint32 kLockedGrey = 0x00C0C0C0u;

void Error(int text) { ShowMessage(mdlGlobal::UIText(text), mdlGlobal::kError); }
void ClearStatus() { ShowMessage(QString(), mdlGlobal::kClear); }

// A percentage is held as a single like any other number; a kind without a case of its own ends as
// text.
hv::widgets::DataKind KindOf(CellKind kind) {
  switch (kind) {
    case CellKind::Boolean: return hv::widgets::DataKind::Boolean;
    case CellKind::Single:
    case CellKind::Percent: return hv::widgets::DataKind::Single;
    case CellKind::Whole: return hv::widgets::DataKind::Long;
    case CellKind::Text: break;
  }
  return hv::widgets::DataKind::Text;
}

// What a number cell takes, as the search assistant's field of the same
// requirement takes it: a uniformity in percent with thousandths, a whole
// tolerance; the other requirements what a single keeps (a negative one is
// refused by the cell's check).
std::optional<hv::widgets::NumberRule> RuleOf(CellKind kind, bool tolerance) {
  // Asked first, so a tolerance column takes its own rule whatever its cell kind is. A column left
  // without a rule is refused with a plain text instead of one that states its range.
  if (tolerance) return mdlGlobal::ShownRule(mdlGlobal::Quantity::Tolerance);
  if (kind == CellKind::Percent) return mdlGlobal::ShownRule(mdlGlobal::Quantity::Uniformity);
  return std::nullopt;
}

}  // namespace

frmConstraints::frmConstraints(const ConstraintsHost& host, QWidget* owner) : QDialog(owner), host_(host) {
  setObjectName(QStringLiteral("frmConstraints"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Constraints manager"));
  resize(Px(8955), Px(3015));

  lblStandard = new QLabel(QStringLiteral("Standard :"), this);
  lblStandard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblStandard->setGeometry(Px(90), Px(120), Px(1230), Px(210));
  cboStandard = new QComboBox(this);
  cboStandard->setGeometry(Px(1365), Px(60), Px(2055), Px(315));
  mdlGlobal::SetHelpContextID(this, kHelpContext);
  mdlGlobal::SetHelpContextID(cboStandard, kStandardHelpContext);
  pnlConstraints = new QFrame(this);
  pnlConstraints->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlConstraints->setGeometry(Px(15), Px(465), Px(8910), Px(2085));
  grdConstraints = new hv::widgets::DataGrid(pnlConstraints);
  grdConstraints->setGeometry(Px(15), Px(15), Px(8880), Px(2055));
  const std::array<std::pair<QPushButton**, const char*>, 3> buttons{
      {{&cmdOk, "Ok"}, {&cmdCancel, "Cancel"}, {&cmdHelp, "Help"}}};
  // The buttons start at 5910, 6930 and 7950 twips; Form_Resize later moves them with the window's
  // edges.
  int left = 5910;
  for (const auto& [button, caption] : buttons) {
    *button = new QPushButton(QString::fromLatin1(caption), this);
    (*button)->setGeometry(Px(left), Px(2625), Px(960), Px(345));
    (*button)->setAutoDefault(false);
    left += 1020;
  }
  // With auto-default off on all three, focus on Cancel or Help does not make that button the
  // default in place of Ok.
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

  auto& model = grdConstraints->Model();
  std::vector<hv::widgets::DataColumn> columns;
  for (const ConstraintColumn& column : Columns()) {
    hv::widgets::DataColumn c;
    c.name = QString::fromLatin1(column.name);
    c.caption = QString::fromLatin1(column.designCaption);
    c.kind = KindOf(column.kind);
    c.format = QString::fromLatin1(column.format);
    c.width = column.width;
    // The column is appended only at the end of the pass, so the current size of the list is the
    // index of the one being built.
    c.rule = RuleOf(column.kind, IsToleranceColumn(static_cast<int>(columns.size())));
    if (c.kind != hv::widgets::DataKind::Text) c.alignment = Qt::AlignRight;
    columns.push_back(std::move(c));
  }
  model.SetColumns(std::move(columns));
  model.AddStyleSet(QStringLiteral("Locked"), hv::widgets::StyleSet{kLockedGrey, hv::widgets::StyleSet::kNoColour});
  model.SetAllowAddNew(true);
  model.SetAllowDelete(true);
  // The grid calls back into this object from here on, until the destructor takes the link away.
  model.SetEvents(this);
  connect(cboStandard, &QComboBox::currentIndexChanged, this, [this](int index) { cboStandard_Changed(index); });

  mdlGlobal::PlaceForm(this, 1, 1, owner);
  LoadManagerCaptions();
  {
    // The first entry added would select itself before the file is loaded.
    const QSignalBlocker block(cboStandard);
    FillStandardList();
  }
  LoadConstraintsFile(host_.ConstraintsFilename());
  if (cboStandard->count() > 0) {
    cboStandard->setCurrentIndex(0);
    // Adding the first entry has already made index 0 current, so setCurrentIndex may emit
    // nothing. The direct call then shows the first standard; if the signal did arrive,
    // shownEntry_ is set and nothing is done twice.
    if (shownEntry_ < 0) cboStandard_Changed(0);
  }
  FitToColumns();
  Form_Resize();
}

void frmConstraints::FitToColumns() {
  // Every column the standard shows and every class (at least eight rows'
  // room), as far as the screen allows; the grid scrolls beyond that. The
  // frame around the grid takes what Form_Resize leaves around it.
  const QHeaderView& columns = *grdConstraints->horizontalHeader();
  const QHeaderView& rows = *grdConstraints->verticalHeader();
  const int frame = 2 * grdConstraints->frameWidth();
  const int bar = grdConstraints->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdConstraints);
  // One row is added for the empty row that takes new entries: 3 classes still get the room of 8
  // rows, 10 classes get 11.
  const QSize grid(rows.sizeHint().width() + columns.length() + frame + bar,
                   columns.sizeHint().height() +
                       std::max(8, grdConstraints->Model().RowCount() + 1) * rows.defaultSectionSize() + frame + bar);
  // The same 75 and 980 twips that Form_Resize takes off the window's size to get the grid's.
  QSize wanted = grid + QSize(Px(75), Px(980));
  // The dialog is not shown yet, so the parent's screen decides where there is a parent.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  if (screen) wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
  // Applied last, so the smallest usable size wins even over a screen that is smaller.
  resize(wanted.expandedTo(QSize(Px(7000), Px(3015))));
}

// Qt deletes the child widgets only in the base destructor, when this class's part is already
// gone; a late notification from the grid would then reach a destroyed object.
frmConstraints::~frmConstraints() { grdConstraints->Model().SetEvents(nullptr); }

void frmConstraints::LoadManagerCaptions() {
  // Without a language the English captions set by the constructor stay.
  if (!mdlGlobal::UILanguage()) return;
  setWindowTitle(mdlGlobal::UIText(401));
  lblStandard->setText(mdlGlobal::UIText(402) + QStringLiteral(" :"));
  auto& model = grdConstraints->Model();
  for (int col = 0; col < kColumnCount; ++col) {
    const int caption = Columns()[static_cast<std::size_t>(col)].caption;
    // A text number of 0 marks a column that keeps its design caption.
    if (caption != 0) (void)model.SetColumnCaption(col, mdlGlobal::UIText(caption));
  }
  cmdOk->setText(mdlGlobal::UIText(59));
  cmdCancel->setText(mdlGlobal::UIText(61));
  cmdHelp->setText(mdlGlobal::UIText(62));
}

void frmConstraints::FillStandardList() {
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  // Each entry carries its standard's type as item data, and cboStandard_Changed reads that, so
  // the order of the list is free.
  for (const StandardChoice& choice : OfferedStandards(project.get()))
    cboStandard->addItem(mdlGlobal::UIText(choice.text, QString::fromLatin1(choice.english)),
                         static_cast<int>(choice.type));
}

void frmConstraints::LoadConstraintsFile(const QString& FileName) {
  if (model_.Load(FileName)) {
    ClearStatus();
  } else {
    Error(6111);
  }
}

void frmConstraints::FillConstraintRows() {
  auto& model = grdConstraints->Model();
  grdConstraints->SetDrawing(false);
  (void)model.RemoveAll();
  // The first and the last column are left as they are; those between are hidden and only the ones
  // this standard uses are shown again.
  for (int col = 1; col <= kColumnCount - 2; ++col) (void)model.SetColumnVisible(col, false);
  for (const int col : model_.Columns()) (void)model.SetColumnVisible(col, true);
  for (const QString& row : model_.RowTexts()) (void)model.AddItem(row);
  (void)model.MoveTo(0, kCategory);
  // Set for the row just moved to, so that a locked first row cannot be edited.
  model.SetAllowUpdate(!CurrentRowLocked());
  grdConstraints->SetDrawing(true);
}

bool frmConstraints::CurrentRowLocked() {
  auto& model = grdConstraints->Model();
  // The row for new entries has no stored lock value and counts as unlocked, or nothing could be
  // added.
  if (model.IsAddRow()) return false;
  const QVariant locked = model.CellValue(model.CurrentRow(), kLocked);
  return locked.isValid() && locked.toBool();
}

QStringList frmConstraints::CurrentFields() {
  auto& model = grdConstraints->Model();
  QStringList fields;
  for (int col = 0; col < kColumnCount; ++col) fields << model.CellText(col);
  return fields;
}

bool frmConstraints::RowIsInvalid() {
  // The namespace has to be named, as the plain name would find this member function instead of
  // the rule.
  if (frmConstraintsRows::RowIsInvalid(CurrentFields())) {
    Error(6107);
    return true;
  }
  ClearStatus();
  return false;
}

bool frmConstraints::WriteBackRows() {
  // An undefined standard has no rows to write back, and success here lets the choice of a first
  // standard go through.
  if (model_.Type() == hv::hvUndefinedStandard) return true;
  auto& model = grdConstraints->Model();
  grdConstraints->SetDrawing(false);
  // The rows are read only once the grid has agreed to its pending edit; a refusal there and one
  // by the model end in the same message.
  bool ok = grdConstraints->Validate();
  if (ok) {
    std::vector<QStringList> rows;
    for (int row = 0; row < model.RowCount(); ++row) {
      QStringList fields;
      // Hidden columns are collected too, so each row goes back with all its fields in column
      // order.
      for (int col = 0; col < kColumnCount; ++col) fields << model.CellText(row, col);
      rows.push_back(std::move(fields));
    }
    ok = model_.WriteBack(rows);
  }
  grdConstraints->SetDrawing(true);
  if (!ok) {
    Error(6106);
    return false;
  }
  ClearStatus();
  return true;
}

void frmConstraints::cboStandard_Changed(int index) {
  // A list without a choice gives -1, and choosing the shown standard again must not rebuild its
  // rows.
  if (index < 0 || index == shownEntry_) return;
  // A type whose rows cannot be written back stays shown, so no row is lost.
  if (!WriteBackRows()) {
    const QSignalBlocker block(cboStandard);
    cboStandard->setCurrentIndex(shownEntry_);
    return;
  }
  shownEntry_ = index;
  // The model has to change first, as FillConstraintRows takes the columns and rows from it.
  model_.Show(static_cast<hv::hvStandardType>(cboStandard->itemData(index).toInt()));
  FillConstraintRows();
}

void frmConstraints::cmdOk_Click() {
  // Only the shown standard still has to be written back; earlier ones went into the model when
  // the choice moved on.
  if (!WriteBackRows()) return;
  const QString file = host_.ConstraintsFilename();
  const ConstraintsSave saved = model_.Save(file);
  if (saved.kept) {
    Error(6111);
    return;
  }
  if (saved.status.failed()) {
    ShowMessage(mdlGlobal::EngineErrorText(saved.status), mdlGlobal::kError);
    return;
  }
  // The save has succeeded here, so this message only informs and the dialog still closes.
  if (!saved.keptAs.isEmpty()) ShowMessage(mdlGlobal::KeptAsideText(file, saved.keptAs), mdlGlobal::kInformation);
  accept();
}

void frmConstraints::cmdCancel_Click() {
  // Rows already written back to the model are dropped with the dialog, since only Ok saves to the
  // file.
  ClearStatus();
  reject();
}

void frmConstraints::cmdHelp_Click() { mdlGlobal::ShowHelpContext(kHelpContext); }

void frmConstraints::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    mdlGlobal::ShowHelpContext(mdlGlobal::HelpContextAt(focusWidget() ? focusWidget() : this));
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmConstraints::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Resize();
}

void frmConstraints::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void frmConstraints::Form_Resize() {
  // The enlarged size passes this test on the next resize event, so the calls do not repeat
  // without end: 7000 twips become 467 pixels, which read back as 7005, and 3000 become 200, which
  // read back as 3000.
  if (Twips(width()) < 7000 || Twips(height()) < 3000)
    resize(std::max(width(), Px(7000)), std::max(height(), Px(3000)));
  const int w = Twips(width());
  const int h = Twips(height());
  // At the designed width of 8955 twips the frame gets 8910 and the grid inside it 8880.
  pnlConstraints->setGeometry(pnlConstraints->x(), pnlConstraints->y(), Px(w - 45), Px(h - 950));
  grdConstraints->setGeometry(Px(15), Px(15), Px(w - 45 - 30), Px(h - 950 - 30));
  // The buttons keep their designed width unless a caption needs more; all
  // three take the widest, so that the row stays even in every language.
  int buttonWidth = Px(960);
  for (const QPushButton* button : {cmdOk, cmdCancel, cmdHelp})
    buttonWidth = std::max(buttonWidth, button->fontMetrics().horizontalAdvance(button->text()) + 12);
  const int wider = buttonWidth - Px(960);
  const int top = Px(h - 405);
  // Placed from the right edge leftwards, Help first. If a caption needs 80 pixels instead of the
  // designed 64, each button starts 16 further left and each step grows from 67 to 83, so the gap
  // of 3 pixels stays.
  int left = Px(w - 1000) - wider;
  for (QPushButton* button : {cmdHelp, cmdCancel, cmdOk}) {
    button->setGeometry(left, top, buttonWidth, Px(345));
    left -= Px(1000) + wider;
  }
}

// ---- the grid's notifications ----------------------------------------------------------------------------

void frmConstraints::CellUpdating(int col, const QVariant& /*oldValue*/, bool& cancel) {
  auto& model = grdConstraints->Model();
  const QVariant value = model.Cell(col);
  bool taken = false;
  if (col == kCategory) {
    // The row being edited is passed along so that its own name can be told from another row's; -1
    // stands for the row of a new entry.
    const int r = model.IsAddRow() ? -1 : model.CurrentRow();
    grdConstraints->SetDrawing(false);
    QStringList categories;
    for (int row = 0; row < model.RowCount(); ++row) categories << model.CellText(row, kCategory);
    grdConstraints->SetDrawing(true);
    taken = CategoryExists(categories, value.toString(), r);
  }
  // A refusal is the number of the text that explains it, and 0 lets the value through.
  if (const int refusal = CellRefusal(col, value, taken); refusal != 0) {
    RefuseCell(col, refusal, value.toString());
    cancel = true;
    return;
  }
  ClearStatus();
}

QString frmConstraints::CellCaption(int col) const {
  const auto& model = grdConstraints->Model();
  // A tolerance column stands directly to the right of its requirement, so its name is made from
  // that column's caption.
  if (IsToleranceColumn(col))
    return model.Column(col - 1).caption.trimmed() + QLatin1Char(' ') + mdlGlobal::UIText(1445) + QStringLiteral(" (%)");
  return model.Column(col).caption.trimmed();
}

void frmConstraints::RefuseCell(int col, int why, const QString& typed) {
  // The refusal names the column and, for a number, what it takes, over the
  // dialog where the user looks as well as in the status bar behind it.
  const auto& model = grdConstraints->Model();
  const auto& rule = model.Column(col).rule;
  const QString said = rule ? mdlGlobal::EntryRefusal(CellCaption(col), why, *rule, IsToleranceColumn(col), typed,
                                                      model.Locale().decimalPoint())
                            : CellCaption(col) + QStringLiteral(" : ") + mdlGlobal::UIText(why);
  ShowMessage(said, mdlGlobal::kError);
  (void)hv::widgets::ShowMessage(said, windowTitle(), hv::widgets::MessageButtons::Ok,
                                 hv::widgets::MessageIcon::Warning);
}

void frmConstraints::RowUpdating(bool& cancel) { cancel = RowIsInvalid(); }

void frmConstraints::EditNotStored(int col, const QString& text, bool& handled) {
  // Set before any return, because both ways out report the refusal themselves.
  handled = true;
  if (!IsValueColumn(col) && !IsToleranceColumn(col)) return Error(6107);
  // A number the cell does not take (past its range, or with more decimals)
  // is out of limit; anything else defines no requirement.
  const bool number = hv::widgets::ReadNumber(text.trimmed(), grdConstraints->Model().Locale().decimalPoint()).has_value();
  RefuseCell(col, number ? 6110 : 6107, text);
}

void frmConstraints::CurrentCellMoved(std::optional<int> /*previousRow*/, int /*previousCol*/) {
  // The permission to edit belongs to the whole grid, so it has to be set anew at each move
  // between locked and free rows.
  grdConstraints->Model().SetAllowUpdate(!CurrentRowLocked());
}

void frmConstraints::RowLoaded(int bookmark) {
  auto& model = grdConstraints->Model();
  const QVariant locked = model.CellValue(bookmark, kLocked);
  if (!locked.isValid() || !locked.toBool()) return;
  // This only colours the locked row; that it cannot be edited comes from CurrentCellMoved.
  for (int col = 0; col < model.ColumnCount(); ++col) (void)model.SetLoadingCellStyle(col, QStringLiteral("Locked"));
}

void frmConstraints::RowsDeleting(bool& cancel, bool& prompt) {
  // The grid's own question is turned off in favour of the one below, where any answer but Yes
  // keeps the rows.
  prompt = false;
  cancel = hv::widgets::ShowMessage(mdlGlobal::UIText(421), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::YesNo,
                                    hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes;
}

void frmConstraints::SelectionChanging(bool& cancel) {
  auto& model = grdConstraints->Model();
  for (const int row : model.SelectedRows()) {
    const QVariant locked = model.CellValue(row, kLocked);
    if (locked.isValid() && locked.toBool()) {
      // One locked row is enough to refuse the whole selection.
      cancel = true;
      return;
    }
  }
}

void frmConstraints::FocusLeaving(bool& cancel) {
  // A row nobody has changed is not checked, so an untouched empty row does not hold the focus in
  // the grid.
  if (grdConstraints->Model().IsRowChanged()) cancel = RowIsInvalid();
}

void frmConstraints::FocusGained() { ClearStatus(); }

void ShowConstraintsManager(const ConstraintsHost& host, QWidget* owner) {
  // The way the dialog ended is not passed on: by then Ok has saved the file itself.
  frmConstraints dialog(host, owner);
  (void)hv::widgets::ShowModal(dialog, owner);
}

}  // namespace frmConstraintsForm
