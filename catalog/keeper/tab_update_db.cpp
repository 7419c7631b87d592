/*
 * Shows catalogue tables in editable grids: one tab switches between three tables by radio button,
 * the other holds a single table. Both fill their grid through BindGrid, which queries a new row
 * source and swaps it in once the query has succeeded. In the first tab a user's click passes
 * through KeepOrDropPending, so that a half-typed row is settled before Choose binds the next
 * table, while ChooseLamp, ChooseLMF and ChooseLDF go straight to Choose. The grid's model works
 * on raw pointers to a row source and an events object that the tab owns, so both destructors
 * detach them first.
 */
#include "catalog/keeper/tab_update_db.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

std::optional<QString> BindGrid(hv::widgets::DataGrid& grid, std::unique_ptr<CatalogRows>& rows,
                                const hv::catalog::Connection& db, const GridLayout& layout, bool writable,
                                const KeeperTexts& texts, RangeEvents* events) {
  // The new source is queried before the grid is touched: on an error the function returns here,
  // and the grid and `rows` keep what they had.
  auto fresh = std::make_unique<CatalogRows>(db, layout, writable, &texts);
  QString error;
  if (!fresh->Requery(&error)) return error;
  hv::widgets::DataGridModel& model = grid.Model();
  model.SetLocale(QLocale());
  model.SetRefusedCharacters(QStringLiteral("'"));
  model.SetColumns(GridColumns(layout, texts));
  model.SetRowSource(fresh.get());
  // This assignment destroys the previous source, so it must come after SetRowSource has pointed
  // the model at the new one.
  rows = std::move(fresh);
  if (events) {
    events->SetLayout(&layout, &model);
    model.SetEvents(events);
  }
  model.SetAllowUpdate(writable);
  model.SetAllowAddNew(writable);
  model.SetAllowDelete(writable);
  model.Rebind();
  return std::nullopt;
}

namespace {

void Legend(QGroupBox* frame, const QString& name, int count, const QString& labelBase) {
  frame->setObjectName(name);
  auto* box = new QVBoxLayout(frame);
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(frame);
    label->setObjectName(labelBase + QString::number(i));
    box->addWidget(label);
  }
}

}  // namespace

// Builds three frames side by side with 4, 4 and 3 labels, numbered from 0. With the prefix
// "lblVal" and an empty suffix they are named lblValIP0 to lblValIP3, lblValCC0 to lblValCC3 and
// lblValPC0 to lblValPC2. No text is set here, so a caller has to reach the labels by these names.
QGroupBox* MakeLegend(const QString& name, const QString& ipFrame, const QString& ccFrame, const QString& pcFrame,
                      const QString& labelPrefix, const QString& labelSuffix, QWidget* parent) {
  auto* legend = new QGroupBox(parent);
  legend->setObjectName(name);
  auto* row = new QHBoxLayout(legend);
  auto* ip = new QGroupBox(legend);
  auto* cc = new QGroupBox(legend);
  auto* pc = new QGroupBox(legend);
  Legend(ip, ipFrame, 4, labelPrefix + QStringLiteral("IP") + labelSuffix);
  Legend(cc, ccFrame, 4, labelPrefix + QStringLiteral("CC") + labelSuffix);
  Legend(pc, pcFrame, 3, labelPrefix + QStringLiteral("PC") + labelSuffix);
  row->addWidget(ip);
  row->addWidget(cc);
  row->addWidget(pc);
  return legend;
}

TabUpdateDB::TabUpdateDB(const hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent)
    : QWidget(parent), db_(db), texts_(texts) {
  setObjectName(QStringLiteral("pnlUpdateDB"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("grpTableUpd"));
  auto* options = new QHBoxLayout(frame);
  lamp_ = new QRadioButton(QStringLiteral("Lamp"), frame);
  lmf_ = new QRadioButton(QStringLiteral("LMF"), frame);
  ldf_ = new QRadioButton(QStringLiteral("LDF"), frame);
  lamp_->setObjectName(QStringLiteral("optLampUpd"));
  lmf_->setObjectName(QStringLiteral("optLMFUpd"));
  ldf_->setObjectName(QStringLiteral("optLDFUpd"));
  for (QRadioButton* o : {lamp_, lmf_, ldf_}) options->addWidget(o);
  top->addWidget(frame);
  top->addWidget(MakeLegend(QStringLiteral("grpLegend"), QStringLiteral("grpIPValue"), QStringLiteral("grpCCValue"),
                            QStringLiteral("grpPCValue"), QStringLiteral("lblVal"), QString(), this));
  layout->addLayout(top);
  grid_ = new hv::widgets::DataGrid(this);
  grid_->setObjectName(QStringLiteral("dbgUpdateDB"));
  events_ = std::make_unique<RangeEvents>(texts_);
  layout->addWidget(grid_, 1);

  // A user's click: only the option becoming selected acts.
  auto clicked = [this](QRadioButton* option, const GridLayout& table) {
    // `table` is captured by reference, so the layout must outlive this widget. Switching options
    // emits toggled twice, once for the option going off and once for the one coming on; the first
    // is ignored.
    connect(option, &QRadioButton::toggled, this, [this, option, &table](bool on) {
      if (!on || !db_.IsOpen()) return;
      if (!KeepOrDropPending(option)) return;
      if (auto error = Choose(option, table))
        hv::widgets::ShowMessage(*error, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                                 hv::widgets::MessageIcon::Warning);
    });
  };
  clicked(lamp_, LampLayout());
  clicked(lmf_, LmfLayout());
  clicked(ldf_, LdfLayout());
}

// The grid is a child widget and is deleted by the QWidget base destructor, after the members
// rows_ and events_ are gone. Without these two calls its model would still point at destroyed
// objects.
TabUpdateDB::~TabUpdateDB() {
  grid_->Model().SetEvents(nullptr);
  grid_->Model().SetRowSource(nullptr);
}

std::optional<QString> TabUpdateDB::Choose(QRadioButton* option, const GridLayout& layout) {
  // Called from code, setChecked would emit toggled and run the click handler, which would enter
  // Choose a second time and bind the grid twice.
  const QSignalBlocker quiet(option);
  option->setChecked(true);
  shown_ = option;
  return BindGrid(*grid_, rows_, db_, layout, true, texts_, events_.get());
}

// Runs after the radio button has already changed, so a refusal has to put the buttons back as
// well as return false.
bool TabUpdateDB::KeepOrDropPending(QRadioButton* chosen) {
  hv::widgets::DataGrid& grid = *grid_;
  if (!grid.Editing() && !grid.Model().IsRowChanged()) return true;
  // The row is stored when it can be; otherwise the user decides, and the
  // row is never dropped without a word.
  if (grid.Validate()) return true;
  const QString question = texts_.Text(9380).arg(chosen->text());
  if (hv::widgets::ShowMessage(question, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::YesNo,
                               hv::widgets::MessageIcon::Question) == hv::widgets::MessageAnswer::Yes) {
    grid.Model().CancelUpdate();
    return true;
  }
  // Kept: the table and its option stay as they were; the editor took the
  // focus back when it refused its text.
  for (QRadioButton* option : {lamp_, lmf_, ldf_}) {
    // Checking shown_ again would otherwise emit toggled and rebind the grid, losing the row just
    // kept. Qt ignores setChecked(false) on the checked button of an exclusive group; it is the
    // setChecked(true) on shown_ that clears the refused choice.
    const QSignalBlocker quiet(option);
    option->setChecked(option == shown_);
  }
  return false;
}

std::optional<QString> TabUpdateDB::ChooseLamp() { return Choose(lamp_, LampLayout()); }
std::optional<QString> TabUpdateDB::ChooseLMF() { return Choose(lmf_, LmfLayout()); }
std::optional<QString> TabUpdateDB::ChooseLDF() { return Choose(ldf_, LdfLayout()); }

void TabUpdateDB::Requery() {
  // Before a table has been chosen rows_ is null and nothing happens. When the query fails the
  // grid is not rebound.
  if (rows_ && rows_->Requery()) grid_->Model().Rebind();
}

TabRTable::TabRTable(const hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent)
    : QWidget(parent), db_(db), texts_(texts) {
  setObjectName(QStringLiteral("pnlRTable"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new hv::widgets::DataGrid(this);
  grid_->setObjectName(QStringLiteral("dbgRTable"));
  events_ = std::make_unique<RangeEvents>(texts_);
  layout->addWidget(grid_);
}

TabRTable::~TabRTable() {
  grid_->Model().SetEvents(nullptr);
  grid_->Model().SetRowSource(nullptr);
}

// Each call builds a new row source, so a change of `maintainer` takes effect on the next Fill.
// The constructor binds nothing: until the first Fill, Rows() returns null.
std::optional<QString> TabRTable::Fill(bool maintainer) {
  return BindGrid(*grid_, rows_, db_, RTableLayout(), maintainer, texts_, events_.get());
}

}  // namespace hv::keeper
