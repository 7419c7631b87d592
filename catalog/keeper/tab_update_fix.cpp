/*
 * Edits luminaire rows in two ways: cell by cell in a grid, or by writing ticked values into every
 * selected row at once. Choosing a type refills the protector list and then the grid, and choosing
 * a protector refills the grid alone. Ten boxes, each a check box, a label and a field at the same
 * index, supply the values; ticking one enables its field. ValidApply ties the two halves together
 * by enabling the Apply button while a box is ticked and a row is selected. Apply then checks the
 * values, hands them over with the row ids and re-reads the rows.
 */
#include "catalog/keeper/tab_update_fix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/keeper/tab_update_db.h"
#include "catalog/keeper/update_fixtures.h"
#include "catalog/keeper/value_checks.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"

namespace hv::keeper {

namespace {

// Column positions in the grid's layout, used to read cells by number. They must be changed
// together with the column order of FixtureUpdateLayout.
constexpr int kSourceColumn = 3, kWattageColumn = 4, kFlagsColumn = 16;

// Object names of one box's three widgets. A non-null `filter` is what makes a box a file box: it
// gets a browse button, goes back to empty instead of 0, and has its text checked as a file name
// in Apply.
struct BoxControls {
  const char* check;
  const char* label;
  const char* field;
  const char* filter;  // file boxes only
};
// In the order of TabUpdateFix::Box.
constexpr std::array<BoxControls, 10> kBoxes = {{
    {"chkPic", "lblPictureGrp", "txtPictureGrp", "JPEG (*.jpg)|*.Jpg"},
    {"chkDefPic", "lblDefPictureGrp", "txtDefPictureGrp", "JPEG (*.jpg)|*.Jpg"},
    {"chkCat", "lblCatalogGrp", "txtCatalogGrp", "HTML (*.htm;*.html)|*.htm;*.html|PDF (*.pdf)|*.pdf"},
    {"chkLen", "lblLen", "txtLen", nullptr},
    {"chkWid", "lblWid", "txtWid", nullptr},
    {"chkHei", "lblHei", "txtHei", nullptr},
    {"chkCategory", "lblCat", "cbFlagSel", nullptr},
    {"chkCom", "lblCom", "txtCom", "RTF (*.rtf)|*.rtf"},
    {"chkFla", "lblFla", "txtFla", nullptr},
    {"chkIP", "lblNIP", "cbIP", nullptr},
}};

bool IsFileBox(int box) { return kBoxes[static_cast<std::size_t>(box)].filter != nullptr; }

}  // namespace

// Adds this tab's reactions to the range checks of RangeEvents. The deferred calls use the tab as
// their timer's context object, so Qt drops them if the tab is destroyed first.
class TabUpdateFix::Events : public RangeEvents {
 public:
  explicit Events(TabUpdateFix& tab)
      : RangeEvents(tab.context_.texts), tab_(tab) {}
  // The handler can still cancel the change, so the selection is not final yet. The zero timer
  // lets ValidApply count the selected rows once control is back in the event loop.
  void SelectionChanging(bool&) override { QTimer::singleShot(0, &tab_, [this] { tab_.ValidApply(); }); }
  // Refuses the row when its lamp is not allowed. The type list is refilled from the event loop,
  // not from inside the update, so that it can read the row after it has been written.
  void RowUpdating(bool& cancel) override {
    cancel = !tab_.LampAllowed();
    if (!cancel) QTimer::singleShot(0, &tab_, [this] { tab_.FillTypeSel(); });
  }
  void MouseMove(int, int, int x, int y) override {
    hv::widgets::DataGrid& grid = *tab_.dbgHvFixture_;
    // The position arrives in the grid's coordinates while CellAt is given viewport coordinates,
    // hence the mapping.
    const auto cell = grid.CellAt(grid.viewport()->mapFrom(&grid, QPoint(x, y)));
    if (!cell) return;
    QString tip;
    if (cell->second == kFlagsColumn) {
      const auto categories = hv::catalog::ReadCategories(tab_.context_.db);
      tip = CategoryText(grid.Model().CellValue(cell->first, cell->second).toInt(),
                         categories.value_or(std::vector<hv::catalog::CategoryRow>{}), QStringLiteral(" | "));
    }
    // For any cell outside the flags column `tip` is still empty, which replaces the category text
    // left by an earlier cell.
    grid.SetCellToolTip(tip);
  }

 private:
  TabUpdateFix& tab_;
};

TabUpdateFix::TabUpdateFix(TabContext context, QWidget* parent)
    : QWidget(parent), context_(context), events_(std::make_unique<Events>(*this)) {
  setObjectName(QStringLiteral("pnlUpdateFix"));
  auto named = [](auto* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
  };
  auto* criteria = named(new QGroupBox(this), "ssCriteria");
  cbTypeSel_ = named(new QComboBox(criteria), "cbTypeSel");
  cbProtectorSel_ = named(new QComboBox(criteria), "cbProtectorSel");
  auto* protectorLabel = named(new QLabel(criteria), "lblProtectorSel");
  for (QComboBox* c : {cbTypeSel_, cbProtectorSel_}) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
  }
  cbProtectorSel_->setEnabled(false);
  protectorLabel->setEnabled(false);
  auto* criteriaRow = new QHBoxLayout(criteria);
  criteriaRow->addWidget(named(new QLabel(criteria), "lblTypeCriteria"));
  criteriaRow->addWidget(cbTypeSel_, 1);
  criteriaRow->addWidget(protectorLabel);
  criteriaRow->addWidget(cbProtectorSel_, 1);
  auto* result = named(new QGroupBox(this), "ssResult");
  auto* resultRow = new QHBoxLayout(result);
  auto* selectAll = named(new QPushButton(result), "cmdSelectAll");
  auto* unselectAll = named(new QPushButton(result), "cmdUnselectAll");
  resultRow->addWidget(selectAll);
  resultRow->addWidget(unselectAll);

  dbgHvFixture_ = named(new hv::widgets::DataGrid(this), "dbgHvFixture");
  // Set once, before any rows exist; FillDbgFixture replaces the row source later but leaves these
  // events in place.
  dbgHvFixture_->Model().SetEvents(events_.get());

  auto* values = new QGridLayout;
  // The index i serves as the Box value as well, so kBoxes, the enum and the three widget arrays
  // must keep one order.
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    const BoxControls& controls = kBoxes[i];
    checks_[i] = named(new QCheckBox(this), controls.check);
    labels_[i] = named(new QLabel(this), controls.label);
    if (controls.filter) {
      auto* field = new hv::widgets::TextField(this);
      field->SetButton(true);
      field->SetRefusedCharacters(QStringLiteral("'"));
      connect(field, &hv::widgets::TextField::buttonClicked, this, [this, i] { Browse(static_cast<Box>(i)); });
      fields_[i] = field;
    } else if (i == Category) {
      fields_[i] = cbFlagSel_ = new hv::widgets::CheckList(this);
    } else if (i == IP) {
      fields_[i] = cbIP_ = new QComboBox(this);
      cbIP_->setEditable(true);
      cbIP_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
      cbIP_->setToolTip(QStringLiteral("1: IP2x 2: IP5x 3: IP6x 4: Obturix"));
    } else {
      auto* field = new QLineEdit(QStringLiteral("0"), this);
      fields_[i] = field;
    }
    fields_[i]->setObjectName(QString::fromLatin1(controls.field));
    fields_[i]->setEnabled(false);
    labels_[i]->setEnabled(false);
    // Five boxes go in each column block, and a block is three grid columns wide. For i = 7 this
    // gives row 2 and column 3, so the check box, label and field take columns 3, 4 and 5.
    const int row = static_cast<int>(i % 5), col = static_cast<int>(i / 5) * 3;
    values->addWidget(checks_[i], row, col);
    values->addWidget(labels_[i], row, col + 1);
    values->addWidget(fields_[i], row, col + 2);
    connect(checks_[i], &QCheckBox::toggled, this, [this, i](bool on) { Ticked(static_cast<Box>(i), on); });
  }
  cbFlagSel_->setMaximumHeight(90);
  auto* reset = named(new QPushButton(this), "cmdReset");
  cmdApply_ = named(new QPushButton(this), "cmdApply");
  cmdApply_->setEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(criteria, 1);
  top->addWidget(result);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(reset);
  buttons->addWidget(cmdApply_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgHvFixture_, 1);
  layout->addLayout(values);
  layout->addLayout(buttons);

  // An empty type disables the protector choice and leaves the grid alone. FillProtectorSel blocks
  // the protector box's signals, so the grid is queried once here and not again through the
  // protector's own connection.
  auto typeChanged = [this, protectorLabel] {
    const bool any = !cbTypeSel_->currentText().isEmpty();
    cbProtectorSel_->setEnabled(any);
    protectorLabel->setEnabled(any);
    if (!any) return;  // the grid keeps its rows
    FillProtectorSel();
    FillDbgFixture();
  };
  connect(cbTypeSel_, &QComboBox::currentTextChanged, this, typeChanged);
  connect(cbProtectorSel_, &QComboBox::currentTextChanged, this, [this] { FillDbgFixture(); });
  connect(selectAll, &QPushButton::clicked, this, &TabUpdateFix::SelectAll);
  connect(unselectAll, &QPushButton::clicked, this, &TabUpdateFix::UnselectAll);
  connect(reset, &QPushButton::clicked, this, &TabUpdateFix::Reset);
  connect(cmdApply_, &QPushButton::clicked, this, &TabUpdateFix::Apply);
}

// The model must let go of events_ and rows_ here, since both members are destroyed before the
// base class deletes the grid.
TabUpdateFix::~TabUpdateFix() {
  dbgHvFixture_->Model().SetEvents(nullptr);
  dbgHvFixture_->Model().SetRowSource(nullptr);
}

// Refills the types without disturbing what the user has typed. clear() and addItems() change the
// edit text, so both texts are saved first and put back last, and the blockers keep these steps
// from querying the grid. The protector list is left without items until FillProtectorSel runs
// again.
void TabUpdateFix::FillTypeSel() {
  const QSignalBlocker quietType(cbTypeSel_), quietProtector(cbProtectorSel_);
  const QString type = cbTypeSel_->currentText(), protector = cbProtectorSel_->currentText();
  cbProtectorSel_->clear();
  cbTypeSel_->clear();
  cbTypeSel_->addItems(TypeSelection(context_.db, context_.maintainer).value_or(QStringList()));
  cbTypeSel_->setEditText(type);
  cbProtectorSel_->setEditText(protector);
}

void TabUpdateFix::FillProtectorSel() {
  const QSignalBlocker quiet(cbProtectorSel_);
  const QString protector = cbProtectorSel_->currentText();
  cbProtectorSel_->clear();
  cbProtectorSel_->addItems(
      ProtectorSelection(context_.db, context_.maintainer, cbTypeSel_->currentText()).value_or(QStringList()));
  // Adding items to an empty combo box selects the first one, so the earlier text, even an empty
  // one, is written back over it.
  cbProtectorSel_->setEditText(protector);
}

// Rebuilds the list from the database, so earlier ticks are lost. If the categories cannot be read
// the list stays empty.
void TabUpdateFix::FillFlagSel() {
  cbFlagSel_->clear();
  const auto categories = hv::catalog::ReadCategories(context_.db);
  for (const auto& c : categories.value_or(std::vector<hv::catalog::CategoryRow>{}))
    cbFlagSel_->Add(QString::fromStdString(c.cDescription), c.nFlags);
}

void TabUpdateFix::FillDbgFixture() {
  if (!context_.db.IsOpen()) return;
  auto fresh =
      std::make_unique<CatalogRows>(context_.db, FixtureUpdateLayout(context_.maintainer), true, &context_.texts);
  events_->SetLayout(&FixtureUpdateLayout(context_.maintainer), &dbgHvFixture_->Model());
  // The two criteria are the query's parameters, in this order, and must be set before Requery.
  fresh->SetParameters({Criterion(cbTypeSel_->currentText()), Criterion(cbProtectorSel_->currentText())});
  QString error;
  if (!fresh->Requery(&error)) {
    hv::widgets::ShowMessage(error, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Warning);
    return;
  }
  hv::widgets::DataGridModel& model = dbgHvFixture_->Model();
  model.SetLocale(QLocale());
  model.SetRefusedCharacters(QStringLiteral("'"));
  model.SetColumns(GridColumns(FixtureUpdateLayout(context_.maintainer), context_.texts));
  // The model is switched to the new source before the next line destroys the old one. A failed
  // query has returned above, leaving the previous rows in the grid.
  model.SetRowSource(fresh.get());
  rows_ = std::move(fresh);
  // Rows are changed here, not added or deleted: those belong to the import tabs.
  model.SetAllowUpdate(true);
  model.SetAllowAddNew(false);
  model.SetAllowDelete(false);
  model.Rebind();
  if (model.RowCount() > 0) (void)model.MoveTo(0, 0);
  // New rows can change what is selected, so the Apply button is judged again.
  ValidApply();
}

void TabUpdateFix::SelectAll() {
  hv::widgets::DataGridModel& model = dbgHvFixture_->Model();
  if (model.RowCount() == 0) return;
  // Drawing is off while the rows are selected and must be switched on again before leaving.
  dbgHvFixture_->SetDrawing(false);
  (void)model.SelectAll();
  dbgHvFixture_->SetDrawing(true);
  ValidApply();
}

void TabUpdateFix::UnselectAll() {
  (void)dbgHvFixture_->Model().ClearSelection();
  // With no row selected Apply cannot be allowed whatever is ticked, so the boxes need not be
  // looked at.
  cmdApply_->setEnabled(false);
}

void TabUpdateFix::ValidApply() {
  const bool ticked = std::any_of(checks_.begin(), checks_.end(), [](QCheckBox* c) { return c->isChecked(); });
  cmdApply_->setEnabled(ticked && !dbgHvFixture_->Model().SelectedRows().empty());
}

// Ticking IP selects its first entry, "1", and ticking Category loads the list from the database;
// the other fields keep their text. Unticking empties or zeroes the field, so an old value does
// not come back when the box is ticked again.
void TabUpdateFix::Ticked(Box box, bool on) {
  QWidget* field = fields_[box];
  if (on) {
    if (box == IP) cbIP_->setCurrentIndex(0);
    if (box == Category) FillFlagSel();
  } else if (box == IP) {
    cbIP_->setEditText(QString());
  } else if (box == Category) {
    cbFlagSel_->clear();
  } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    // Unticked numbers go back to 0, names to empty.
    edit->setText(IsFileBox(box) ? QString() : QStringLiteral("0"));
  }
  field->setEnabled(on);
  labels_[box]->setEnabled(on);
  ValidApply();
}

void TabUpdateFix::Reset() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // A field is enabled exactly while its box is ticked, so unticked boxes are skipped. The boxes
    // themselves stay ticked.
    if (!fields_[i]->isEnabled()) continue;
    if (i == IP) cbIP_->setCurrentIndex(0);
    else if (auto* edit = qobject_cast<QLineEdit*>(fields_[i])) edit->setText(IsFileBox(static_cast<int>(i)) ? QString() : QStringLiteral("0"));
  }
}

// Call it for file boxes only: the cast below relies on the field being a TextField, which the
// constructor creates just for boxes with a filter.
void TabUpdateFix::Browse(Box box) {
  auto* field = static_cast<hv::widgets::TextField*>(fields_[box]);
  hv::widgets::FileRequest request;
  request.filter = QString::fromLatin1(kBoxes[box].filter);
  request.filterIndex = 1;
  request.folder = folder_.isEmpty() ? WithFinalSlash(QString::fromStdString(hv::catalog::DataFolder().string()))
                                     : folder_;
  request.mustExist = true;
  // A cancelled chooser empties the field and forgets the folder.
  const QString chosen = hv::widgets::AskFile(request).value_or(QString());
  // "/data/pics/a.jpg" has its last slash at 10, so the field gets "a.jpg" and folder_ becomes
  // "/data/pics/". After a cancel the index is -1, and both parts of the empty string are empty.
  const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
  field->SetText(chosen.mid(slash + 1));
  folder_ = chosen.left(slash + 1);
  auto* picture = static_cast<hv::widgets::TextField*>(fields_[Pic]);
  // A default picture also fills the picture field, but only when that box is ticked and still
  // empty, so a name already entered is not overwritten.
  if (box == DefPic && picture->Text().isEmpty() && picture->isEnabled()) picture->SetText(field->Text());
}

// Category has no single text and yields an empty string; Apply adds up its ticked items instead.
QString TabUpdateFix::FieldText(Box box) const {
  if (auto* edit = qobject_cast<QLineEdit*>(fields_[box])) return edit->text();
  if (box == IP) return cbIP_->currentText();
  return {};
}

// Judges the grid's current row, the one RowUpdating is about to store. A wattage that is not a
// whole number fails the conversion, and `ok` then stops the lookup from running with 0.
bool TabUpdateFix::LampAllowed() {
  hv::widgets::DataGridModel& model = dbgHvFixture_->Model();
  bool ok = false;
  const int watts = model.Cell(kWattageColumn).toInt(&ok);
  if (ok && ValidLamp(context_.db, model.Cell(kSourceColumn).toString(), watts)) return true;
  hv::widgets::ShowMessage(context_.texts.Text(9426), QStringLiteral("CatalogKeeper"),
                           hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Error);
  return false;
}

void TabUpdateFix::Apply() {
  const QString title = QStringLiteral("Error when updating records");
  // Holds the first refusal found; later ones do not replace it, so the user sees one message at a
  // time. As long as it is set nothing is written.
  FixtureUpdate v;
  std::optional<QString> bad;
  // Each ticked value is checked, field by field, before any row is written.
  auto caption = [&](Box box) {
    // Caption text numbers in the order of Box; a new box needs its entry at the same position.
    static constexpr int kCaptions[] = {425, 426, 709, 422, 423, 424, 1475, 419, 417, 418};
    return context_.texts.Text(kCaptions[box]).trimmed();
  };
  // Returns nothing for an unticked box, so that value stays unset in `v`. A refused entry returns
  // 0, which never reaches a row because `bad` is set by then.
  auto number = [&](Box box, const ValueRange& range) -> std::optional<double> {
    if (!checks_[box]->isChecked()) return std::nullopt;
    QString refusal;
    const auto n = ReadTyped(FieldText(box), QLocale().decimalPoint().at(0), range, caption(box), &context_.texts,
                             refusal);
    if (!n && !bad) bad = refusal;
    return n.value_or(0);
  };
  // A file name field names one file of the catalogue's folders; empty, it clears the name.
  auto text = [&](Box box) -> std::optional<QString> {
    if (!checks_[box]->isChecked()) return std::nullopt;
    const QString value = FieldText(box);
    if (IsFileBox(box) && !value.isEmpty() && !bad)
      if (auto refusal = FileNameRefusal(caption(box), value, &context_.texts))
        bad = refusal->left(1).toUpper() + refusal->mid(1) + QLatin1Char('.');
    return value;
  };
  v.picture = text(Pic);
  v.defPicture = text(DefPic);
  v.catalog = text(Cat);
  v.length = number(Len, kDimensionRange);
  v.width = number(Wid, kDimensionRange);
  v.height = number(Hei, kDimensionRange);
  if (checks_[Category]->isChecked()) {
    // The values of the ticked categories are summed, so 1 and 4 give 5. This equals combining
    // bits as long as no two items share one. A ticked box with no category chosen gives 0, not an
    // unset value.
    std::int32_t flags = 0;
    for (int i = 0; i < cbFlagSel_->count(); ++i)
      if (cbFlagSel_->Checked(i).value_or(false)) flags += cbFlagSel_->ItemValue(i).value_or(0);
    v.flags = flags;
  }
  v.comment = text(Com);
  v.flashedArea = number(Fla, kDimensionRange);
  // The IP code as the catalogue keeps it, a whole number.
  if (const auto code = number(IP, kIpCodeRange)) v.ip = QString::number(static_cast<int>(*code));
  std::vector<std::int32_t> ids;
  // The selection gives row bookmarks, while the update needs record ids, so each is looked up in
  // the current row source.
  for (int bookmark : dbgHvFixture_->Model().SelectedRows()) ids.push_back(rows_ ? rows_->Id(bookmark) : 0);
  if (bad)
    bad = *bad + QLatin1Char(' ') + context_.texts.Text(9366);
  else
    bad = UpdateSelectedRows(context_.db, ids, v);
  // Refused values and a failed update both end here, with the selection and the fields left as
  // they are, so the user can correct an entry and press Apply again.
  if (bad) {
    hv::widgets::ShowMessage(*bad, title, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::None);
    return;
  }
  (void)dbgHvFixture_->Model().ClearSelection();
  cmdApply_->setEnabled(false);
  FillTypeSel();
  // The update went to the database and not through the grid, so the rows are read again to show
  // the new values.
  if (rows_ && rows_->Requery()) dbgHvFixture_->Model().Rebind();
}

}  // namespace hv::keeper
