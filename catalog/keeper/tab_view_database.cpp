/*
 * Shows one of four catalogue tables in a grid and runs the commands that belong to the luminaire
 * view. An option, clicked or set through a ShowX method, leads to Show, which binds its layout to
 * the grid and leaves the row source in rows_. From then on the code asks rows_, not the radio
 * buttons, which table is shown. Grid events return through the Events object, which passes
 * hovering to TooltipAt and a right click to RightClick, from where the report and document
 * commands start. Layouts are told apart by address, so each layout function must return the same
 * object on each call.
 */
#include "catalog/keeper/tab_view_database.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

#include "catalog/db/catalog_files.h"
#include "catalog/keeper/tab_update_db.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

namespace {

constexpr int kCatalogColumn = 8;  // cCatalog of the luminaire view

// A row shorter than the view gives an empty text instead of reading past its end. A negative
// column becomes a huge unsigned number in the cast and ends up empty too.
QString CellText(const hv::widgets::DataRow& row, int column) {
  return static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)].toString() : QString();
}

}  // namespace

class TabViewDatabase::Events : public hv::widgets::DataGridEvents {
 public:
  explicit Events(TabViewDatabase& tab) : tab_(tab) {}
  void CurrentCellMoved(std::optional<int>, int) override {
    tab_.grid_->Model().SetCurrentRowStyle(QStringLiteral("RowSelected"));
  }
  void ReadFailed(const QString& message) override {
    hv::widgets::ShowMessage(message, QStringLiteral("invalid data found in the database"),
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::None);
  }
  void MouseMove(int, int, int x, int y) override {
    hv::widgets::DataGrid& grid = *tab_.grid_;
    // The event's position counts from the grid's corner, but CellAt is asked in viewport
    // coordinates, which begin inside the frame and headers. Without the mapping the tooltip would
    // describe a cell further down and to the right.
    const auto cell = grid.CellAt(grid.viewport()->mapFrom(&grid, QPoint(x, y)));
    if (!tab_.FixtureShown() || !cell) return;
    grid.SetCellToolTip(tab_.TooltipAt(cell->first, cell->second));
  }
  void MouseDown(int button, int, int x, int y) override {
    // The position is relative to the grid, while the menu opens at a screen position, hence
    // mapToGlobal.
    if (button == 2) tab_.RightClick(tab_.grid_->mapToGlobal(QPoint(x, y)));
  }

 private:
  TabViewDatabase& tab_;
};

// Events stores just the reference to the tab here, so it can be built before grid_ is set. It
// must not touch the tab's widgets in its constructor.
TabViewDatabase::TabViewDatabase(ViewContext context, QWidget* parent)
    : QWidget(parent), context_(context), events_(std::make_unique<Events>(*this)) {
  setObjectName(QStringLiteral("pnlViewDatabase"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("grpTableName"));
  auto* options = new QHBoxLayout(frame);
  fixture_ = new QRadioButton(QStringLiteral("Fixture"), frame);
  lamp_ = new QRadioButton(QStringLiteral("Lamp"), frame);
  lmf_ = new QRadioButton(QStringLiteral("LMF"), frame);
  ldf_ = new QRadioButton(QStringLiteral("LDF"), frame);
  fixture_->setObjectName(QStringLiteral("optFixture"));
  lamp_->setObjectName(QStringLiteral("optLamp"));
  lmf_->setObjectName(QStringLiteral("optLMF"));
  ldf_->setObjectName(QStringLiteral("optLDF"));
  for (QRadioButton* o : {fixture_, lamp_, lmf_, ldf_}) options->addWidget(o);
  layout->addWidget(frame);
  grid_ = new hv::widgets::DataGrid(this);
  grid_->setObjectName(QStringLiteral("dbgTable"));
  grid_->Model().SetEvents(events_.get());
  layout->addWidget(grid_, 1);
  legend_ = MakeLegend(QStringLiteral("grpLegendLMF"), QStringLiteral("grpIPValLMF"), QStringLiteral("grpCCValLMF"),
                       QStringLiteral("grpPCValLMF"), QStringLiteral("lblVal"), QStringLiteral("LMF"), this);
  layout->addWidget(legend_);
  legend_->hide();

  // The connection keeps a reference to the layout, not a copy, so the layouts passed below must
  // outlive the tab.
  auto clicked = [this](QRadioButton* option, const GridLayout& table) {
    connect(option, &QRadioButton::toggled, this, [this, option, &table](bool on) {
      // A change of option emits toggled twice, once for the button going off and once for the one
      // going on; without the test on `on` the table being left would be bound as well.
      if (!on || !context_.db.IsOpen()) return;
      if (auto error = Show(option, table))
        hv::widgets::ShowMessage(*error, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                                 hv::widgets::MessageIcon::Warning);
    });
  };
  clicked(fixture_, FixtureViewLayout());
  clicked(lamp_, LampLayout());
  clicked(lmf_, LmfLayout());
  clicked(ldf_, LdfLayout());
}

// The grid is a child widget and is deleted by the QWidget destructor, after rows_ and events_ are
// gone. Detaching both first keeps its model from calling into destroyed objects.
TabViewDatabase::~TabViewDatabase() {
  grid_->Model().SetEvents(nullptr);
  grid_->Model().SetRowSource(nullptr);
}

std::optional<QString> TabViewDatabase::Show(QRadioButton* option, const GridLayout& layout) {
  // setChecked would emit toggled and run this method a second time through the constructor's
  // handler. Only this option is silenced; the one it switches off still signals, and the handler
  // ignores that.
  const QSignalBlocker quiet(option);
  option->setChecked(true);
  auto error = BindGrid(*grid_, rows_, context_.db, layout, false, context_.texts);
  legend_->setVisible(&layout == &LmfLayout());
  return error;
}

std::optional<QString> TabViewDatabase::ShowFixture() { return Show(fixture_, FixtureViewLayout()); }
std::optional<QString> TabViewDatabase::ShowLamp() { return Show(lamp_, LampLayout()); }
std::optional<QString> TabViewDatabase::ShowLMF() { return Show(lmf_, LmfLayout()); }
std::optional<QString> TabViewDatabase::ShowLDF() { return Show(ldf_, LdfLayout()); }

// Does nothing before a first table is bound. The grid is rebound only after the query succeeded.
void TabViewDatabase::Requery() {
  if (rows_ && rows_->Requery()) grid_->Model().Rebind();
}

// Compares addresses, not contents: a copy of the fixture layout would count as another table.
bool TabViewDatabase::FixtureShown() const { return rows_ && &rows_->Layout() == &FixtureViewLayout(); }

QString TabViewDatabase::TooltipAt(int row, int column) {
  if (!FixtureShown()) return {};
  // The categories are read again for each move.
  auto categories = hv::catalog::ReadCategories(context_.db);
  // If the categories can't be read, the tooltip is built from an empty list and no error is
  // shown, as this runs while the mouse moves.
  return FlagsTooltip(rows_->Layout(), column, grid_->Model().CellValue(row, column),
                      categories.value_or(std::vector<hv::catalog::CategoryRow>{}));
}

void TabViewDatabase::RightClick(const QPoint& global) {
  if (!FixtureShown()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menuView"));
  // The request repeats the menu's entries under the same names, and the presenter's answer is
  // compared with these names. A new command therefore needs an entry in the loop and a branch
  // below.
  hv::widgets::PopupRequest request{QStringLiteral("menuView"), {}, global};
  for (auto [name, id] : {std::pair{"mViewReport", 1102}, {"mViewSummary", 1103}, {"mViewCatalog", 1101}}) {
    const QString caption = context_.texts.Text(id);
    menu.addAction(caption)->setObjectName(QString::fromLatin1(name));
    request.entries.push_back({QString::fromLatin1(name), caption, true});
  }
  const std::optional<QString> chosen = hv::widgets::CurrentPresenter().PopupChoice(menu, request);
  if (!chosen) return;
  if (*chosen == QLatin1String("mViewReport")) ViewReport();
  else if (*chosen == QLatin1String("mViewSummary")) ViewSummary();
  else if (*chosen == QLatin1String("mViewCatalog")) ViewCatalog();
}

// Null when another table is shown or no row is current. The row belongs to rows_, so use the
// pointer before the table is bound or queried again.
const hv::widgets::DataRow* TabViewDatabase::CurrentRow() const {
  if (!FixtureShown()) return nullptr;
  const std::optional<int> bookmark = grid_->Model().CurrentBookmark();
  return bookmark ? rows_->Row(*bookmark) : nullptr;
}

ReportOrError TabViewDatabase::FixtureReport() {
  const hv::widgets::DataRow* row = CurrentRow();
  if (!row) return QStringLiteral("No current record.");
  // The key is taken from columns 0, 8 and 7 by position, in that order. Reordering the fixture
  // view's columns would build a wrong key without any error, so change these indexes with the
  // layout.
  const FixtureKey key{CellText(*row, 0), CellText(*row, kCatalogColumn), CellText(*row, 7)};
  return MakeArFixture(context_.db, key, context_.picturePath);
}

ReportOrError TabViewDatabase::SummaryReport() { return MakeArFixtureAll(context_.db, context_.picturePath); }

void TabViewDatabase::Preview(ReportOrError report, int caption) {
  if (auto* error = std::get_if<QString>(&report)) {
    hv::widgets::ShowMessage(*error, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::None);
    return;
  }
  auto& shown = std::get<hv::report::ReportPtr<>>(report);
  // The title reuses the text of the menu entry, for example 1102 for the report, so the mnemonic
  // mark has to be taken out.
  shown->SetTitle(hv::widgets::WithoutMnemonic(context_.texts.Text(caption)));
  hv::report::ReportPreview::Open(std::move(shown), {}, window());
}

void TabViewDatabase::ViewReport() { Preview(FixtureReport(), 1102); }
void TabViewDatabase::ViewSummary() { Preview(SummaryReport(), 1103); }

// Ends silently when there is no current row, the row names no document, or the document is not
// found under catalogPath. Folder and name are joined with nothing between them, so this relies on
// FindFileInTree returning the folder with its closing separator.
void TabViewDatabase::ViewCatalog() {
  const hv::widgets::DataRow* row = CurrentRow();
  if (!row) return;
  const QString name = CellText(*row, kCatalogColumn);
  if (name.isEmpty()) return;
  const std::string folder = hv::catalog::FindFileInTree(context_.catalogPath.toStdString(), name.toStdString());
  if (folder.empty()) return;
  // The result is not checked: a failing desktop shows nothing here.
  (void)hv::widgets::OpenLocalFile(QString::fromStdString(folder) + name);
}

}  // namespace hv::keeper
