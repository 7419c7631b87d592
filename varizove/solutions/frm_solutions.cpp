// frmSolutions: the solutions window and its handlers.
#include "varizove/solutions/frm_solutions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/child_activation.h"
#include "platform/widgets/desktop.h"
#include "platform/jobs/job.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/workbook_export.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/export_folder.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using namespace solutions;
using hv::widgets::SpreadModel;

namespace {

QString Text(std::int32_t id) { return mdlGlobal::UIText(id); }

// The pointers of the list: an arrow (pointing right over the row numbers,
// up and left elsewhere), a row being dragged, and a row over a place that
// does not take it.
enum class Pointer { Right, UpLeft, Drag, Refused };

QPixmap PointerPicture(Pointer kind) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  QPolygonF arrow({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
  if (kind == Pointer::Right) {
    arrow = QPolygonF({{0, 6}, {10, 6}, {10, 1}, {17, 9}, {10, 17}, {10, 12}, {0, 12}});
    arrow.translate(6, 6);
  }
  p.drawPolygon(arrow);
  if (kind == Pointer::Drag) {
    p.drawRect(QRectF(12.5, 18.5, 14, 8));
    p.drawLine(QPointF(14.5, 22.5), QPointF(24.5, 22.5));
  }
  if (kind == Pointer::Refused) {
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(14, 16, 12, 12));
    p.drawLine(QPointF(16, 26), QPointF(24, 18));
  }
  return picture;
}

int Pixels(double twips, double twipsPerPixel) { return static_cast<int>(twips / twipsPerPixel + 0.5); }

}  // namespace

frmSolutions::frmSolutions(SolutionsHost& host, QWidget* parent)
    : QWidget(parent), host_(host), grid_(new hv::widgets::SpreadGrid(this)), description_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmSolutions"));
  grid_->setObjectName(QStringLiteral("spdSolutions"));
  description_->setObjectName(QStringLiteral("pnlDescription"));
  description_->setFrameShape(QFrame::Panel);
  description_->setFrameShadow(QFrame::Sunken);
  grid_->Model().SetEvents(this);
  grid_->installEventFilter(this);
  // The window given the focus gives it to its list, where the keys act.
  setFocusProxy(grid_);
  grid_->SetRowHeadingCursor(QCursor(PointerPicture(Pointer::Right), 22, 15));
  grid_->SetCellsCursor(QCursor(PointerPicture(Pointer::UpLeft), 0, 0));
  grid_->SetDragCursors(PointerPicture(Pointer::Drag), PointerPicture(Pointer::Refused));
  UserActivate = true;
  // The activation selects a tree node, which runs nested loops: it runs
  // once Qt has delivered the activation, and only for one the user made.
  new hv::widgets::ChildActivation(*this, [this] { return UserActivate; }, [this] { activation_.Post(); });
  mdlGlobal::RemoveCloseCommand(this);
  SetCaptions();
  resize(600, 300);
}

frmSolutions::~frmSolutions() { grid_->Model().SetEvents(nullptr); }

void frmSolutions::SetCaptions() { setWindowTitle(mdlGlobal::UIText(1351, QStringLiteral("Solutions"))); }

// ---- filling -----------------------------------------------------------------------

namespace {

constexpr std::int32_t kListTitle = 1351;
constexpr std::int32_t kSolutionsCount = 9845;
constexpr std::int32_t kCancel = 61;
constexpr std::int32_t kListLeftEmpty = 9846;
// Work that ends within this time shows no window.
constexpr int kQuietMs = 100;
// A list this long is made and sorted on the window's thread: its work ends
// well within the time a step may keep the window from answering.
constexpr std::int64_t kRowsHere = 10000;

using Work = std::function<hv::Status(hv::jobs::JobContext*)>;

// Runs `work` on a job under a window (named `name`) with the solutions'
// count and Cancel, which shows once the work lasts; without a context, here,
// where no thread can be had. E_ABORT when the user cancelled it.
hv::Status RunApart(const QString& name, std::int64_t count, const Work& work) {
  hv::widgets::JobWindowTexts texts;
  texts.objectName = name;
  texts.title = Text(kListTitle);
  texts.count = mdlGlobal::UIText(kSolutionsCount, QStringLiteral("%1 of %2 solutions"));
  texts.cancel = mdlGlobal::UIText(kCancel, QStringLiteral("Cancel"));
  texts.showAfterMs = kQuietMs;
  std::optional<hv::Status> done;
  const hv::widgets::JobOutcome outcome =
      hv::widgets::RunJobWithWindow(texts, count, [&](hv::jobs::JobContext& context) {
        done = hv::Status(hv::Code::E_OUTOFMEMORY);  // until the work says otherwise
        done = work(&context);
        return *done != hv::Code::E_ABORT;
      });
  if (outcome.state == hv::jobs::JobState::Stopped) return hv::Code::E_ABORT;
  if (!done && outcome.state == hv::jobs::JobState::Failed) return work(nullptr);
  return done.value_or(hv::Status(hv::Code::E_UNEXPECTED));
}

// Whether the work is to go on; tells the window `done` of `count` first.
bool Going(hv::jobs::JobContext* context, std::int64_t done, std::int64_t count) {
  if (!context) return true;
  context->Report(done, count);
  return !context->StopRequested();
}

}  // namespace

void frmSolutions::Reset() {
  grid_->Model().ClearSelection();
  grid_->Model().SetMaxRows(0);
  SetCaptions();
  description_->clear();
}

hv::Status frmSolutions::FillAll(const std::shared_ptr<hv::StandardBatch>& batch, std::shared_ptr<SolutionsList> made) {
  if (!batch) return hv::Code::E_POINTER;
  const std::shared_ptr<SolutionsList> list = made && made->batch == batch.get() ? std::move(made) : MakeList(batch);
  ShowList(*list);
  if (list->made == hv::Code::E_ABORT) {
    mdlGlobal::ShowMessage(mdlGlobal::UIText(kListLeftEmpty), mdlGlobal::kWarning);
    return hv::Code::S_FALSE;
  }
  if (list->made.failed()) ShowRowDescription(grid_->Model().MaxCols(), 1);
  return list->made;
}

std::shared_ptr<SolutionsList> frmSolutions::MakeList(const std::shared_ptr<hv::StandardBatch>& batch) {
  auto list = std::make_shared<SolutionsList>(grid_->Model().Separators());
  list->batch = batch.get();
  list->texts = grid_->NewTextMeasure();
  SolutionsList& l = *list;
  // Out-of-date results (and an undefined standard) leave the list without rows.
  const auto columns = [&]() -> hv::Result<std::vector<SolutionColumn>> {
    HV_ASSIGN(const ColumnInputs inputs, ReadColumnInputs(*batch));
    // An undefined standard keeps the columns it had; its rows go all the same.
    l.columns = SolutionColumns(inputs, host_.ViewSR());
    return l.columns ? *l.columns : columns_;
  }();
  WriteColumns(l.table, columns ? *columns : columns_, Text);
  l.made = columns.status();
  const bool listed = !batch->Recalculate() && batch->Type() >= hv::hvCIE30_2Standard &&
                      batch->Type() <= hv::hvCEN2004Standard;
  const std::int64_t count = listed && columns && batch->Solutions() ? (*batch->Solutions())->Count() : 0;
  const std::int32_t limit = host_.MaxIterations();
  // The making reads the batch and writes the list's own table, whose
  // texts it measures and whose rows it sorts, touching nothing of the
  // window; the shares of its count are those of the time each step takes.
  const Work work = [&](hv::jobs::JobContext* context) -> hv::Status {
    if (count > 0) {
      HV_TRY(WriteRows(l.table, *columns, *batch, [&](std::int32_t done, std::int32_t) {
        return Going(context, std::int64_t{done} * 6 / 10, count);
      }));
    }
    int measured = 0;
    if (!l.texts.Measure(l.table, [&] {
          return !Going(context, count * 6 / 10 + count * 3 / 10 * measured++ / std::max(l.table.MaxCols(), 1), count);
        }))
      return hv::Code::E_ABORT;
    std::optional<std::vector<int>> order;
    if (const auto keys = l.table.KeysOf(1)) {
      order = SpreadModel::OrderOf(*keys, false, [&] { return !Going(context, count * 95 / 100, count); });
      if (!order) return hv::Code::E_ABORT;
    }
    l.rows = OrderAndLimit(l.table, order, limit);
    return {};
  };
  if (l.made.ok()) l.made = count > kRowsHere ? RunApart(QStringLiteral("frmListProgress"), count, work) : work(nullptr);
  if (l.made.failed()) {
    // The rows written before the refusal or the Cancel go.
    l.table.SetMaxRows(0);
    l.rows = {};
    l.texts.Measure(l.table);
  }
  return list;
}

void frmSolutions::ShowList(SolutionsList& list) {
  SpreadModel& grid = grid_->Model();
  grid_->SuspendPainting();
  grid.ClearSelection();
  description_->clear();
  // The sort choices follow the list, sorted already.
  showing_ = true;
  host_.ClearSort();
  if (list.columns) {
    columns_ = *list.columns;
    for (const SolutionColumn& c : columns_)
      if (c.sort) host_.AddSort(Resolve(*c.sort, Text), c.number);
  }
  host_.IndexSort(1);
  host_.Ascending(false);
  showing_ = false;
  // The list shown goes with the made one: the rows the old one held are
  // freed with it.
  grid.ExchangeTable(list.table);
  grid.SetActiveCell(grid.ActiveCol(), 1).ignore();
  for (int c = 1; c <= grid.MaxCols(); ++c) grid.SetColumnWidth(c, 1.1 * list.texts.Width(*grid_, c)).ignore();
  setWindowTitle(SolutionsCaption(list.rows, Text));
  ShowRowDescription(grid.MaxCols(), grid.ActiveRow());
  grid_->ResumePainting();
}

void frmSolutions::Sort(std::int32_t col, bool ascending) {
  if (showing_) return;
  SpreadModel& grid = grid_->Model();
  // The keys are taken here and ordered on a job; the rows move here.
  std::optional<std::vector<int>> order;
  if (const auto keys = grid.KeysOf(col)) {
    const auto n = static_cast<std::int64_t>(keys->rows.size());
    // A merge sort compares about n log2 n times, told in steps of 65536.
    const double steps = std::max(1.0, static_cast<double>(n) * std::log2(static_cast<double>(std::max<std::int64_t>(n, 2))) / 65536.0);
    const Work work = [&](hv::jobs::JobContext* context) -> hv::Status {
      double step = 0;
      order = SpreadModel::OrderOf(*keys, ascending, [&] {
        return !Going(context, std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(++step / steps * static_cast<double>(n))), n);
      });
      return order ? hv::Status() : hv::Status(hv::Code::E_ABORT);
    };
    // A Cancel leaves the order as it was.
    if ((n > kRowsHere ? RunApart(QStringLiteral("frmSortProgress"), n, work) : work(nullptr)).failed()) return;
  }
  grid_->SuspendPainting();
  const DisplayedRows rows = OrderAndLimit(grid, order, host_.MaxIterations());
  setWindowTitle(SolutionsCaption(rows, Text));
  // The rows moved under the active one: the panel follows what it now holds.
  ShowRowDescription(grid.MaxCols(), grid.ActiveRow());
  grid_->ResumePainting();
}

void frmSolutions::ShowRowDescription(int col, int row) {
  const SpreadModel& grid = grid_->Model();
  description_->setText(row >= 1 && row <= grid.MaxRows() ? grid.Text(col, row) : QString());
}

// ---- the user's work on the list ---------------------------------------------------

void frmSolutions::SelectAll() { grid_->Model().SelectAll(); }

void frmSolutions::Copy() { grid_->CopyToClipboard(); }

void frmSolutions::ExportSolutionsToExcelFile() {
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = Text(1371);
  request.filter = Text(109) + QStringLiteral(" (*.xlsx)|*.xlsx");
  request.filterIndex = 1;
  request.defaultExtension = QStringLiteral("xlsx");
  request.folder = mdlGlobal::ExportFolder(host_.PathOfProjects());
  request.overwritePrompt = true;
  const std::optional<QString> path = hv::widgets::AskFile(request);
  if (!path || path->isEmpty()) return;
  mdlGlobal::ExportChosen(*path);
  // The list stays as it is: the export takes the header row and the hidden
  // columns from the grid's options.
  hv::widgets::SheetRows rows = grid_->Model().ExportRows({.headerRow = true, .hiddenColumns = true});
  const hv::widgets::WorkbookOutcome written =
      hv::widgets::WriteWorkbookWithWindow(*path, Text(1351), std::move(rows), Text(1371), Text(61));
  if (!written.ok && !written.stopped) mdlGlobal::ShowMessage(Text(1371) + QStringLiteral(" : ") + written.reason, mdlGlobal::kError);
}

std::int32_t frmSolutions::RetrieveIndex(std::int32_t row) const { return solutions::RetrieveIndex(grid_->Model(), row); }

std::vector<std::int32_t> frmSolutions::DisplayedOrder() const { return solutions::DisplayedOrder(grid_->Model()); }

void frmSolutions::Activate() {
  if (!UserActivate || QApplication::activeModalWidget()) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report,
                     [this] { host_.SelectNode(false, host_.FindNode(QStringLiteral("SOL"))); });
}

void frmSolutions::Refresh() {
  const std::shared_ptr<hv::StandardBatch> batch = host_.Session().Batch();
  if (!batch) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { mdlGlobal::ThrowIfFailed(FillAll(batch)); });
}

// ---- grid events ---------------------------------------------------------------------

void frmSolutions::BlockSelected(int col1, int, int col2, int) {
  // A click on a column heading selects that one column: it sorts by it.
  if (col1 > 0 && col1 == col2 && grid_->Model().SelectedBlocks().size() == 1) {
    headingColumn_ = col1;
    headingSort_.Post();
  }
}

void frmSolutions::SortByHeading() {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { host_.IndexSort(headingColumn_); });
}

void frmSolutions::DoubleClicked(int, int) {
  if (grid_->Model().SelectedWholeRow())
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] { host_.BatchToQuick(); });
}

void frmSolutions::ActiveCellMoving(int, int row, int, int newRow, bool&) {
  if (newRow != row) ShowRowDescription(grid_->Model().MaxCols(), newRow);
}

void frmSolutions::MouseDown(int button, int, int, int) {
  if (button != hv::widgets::mouse::Right) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    for (const char* tool : {"ID_RemoveSolutions", "ID_AssistantBatch"})
      host_.ToolVisible(QString::fromLatin1(tool), false);
    for (const char* tool : {"ID_CopySolutions", "ID_SelectAllSolutions", "ID_CopyToQuick", "ID_ExportSolutionsExcel",
                             "ID_PrintSolutions", "ID_ExportSolutionsPDF"})
      host_.ToolVisible(QString::fromLatin1(tool), true);
    const std::shared_ptr<hv::StandardBatch> batch = host_.Session().Batch();
    const bool current = batch && !batch->Recalculate();
    host_.ToolEnabled(QStringLiteral("ID_ExportSolutionsPDF"), current);
    host_.ToolEnabled(QStringLiteral("ID_PrintSolutions"), current);
    host_.ToolEnabled(QStringLiteral("ID_CopySolutions"), grid_->Model().IsBlockSelected());
    host_.ToolEnabled(QStringLiteral("ID_CopyToQuick"), grid_->Model().SelectedWholeRow().has_value());
    host_.ToolbarPopupMenu(QStringLiteral("ID_SolutionsObject"));
  });
}

void frmSolutions::MouseMove(int button, int, int, int) {
  if (button == hv::widgets::mouse::Left && grid_->Model().SelectedWholeRow()) grid_->StartRowDrag();
}

// ---- keys and layout -------------------------------------------------------------------

void frmSolutions::keyPressEvent(QKeyEvent* event) {
  if (hv::widgets::KeyCode(*event) == hv::widgets::key::F5) {
    Refresh();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool frmSolutions::eventFilter(QObject* watched, QEvent* event) {
  // The window sees the grid's keys first: F5 works while the grid has the focus.
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      hv::widgets::KeyCode(*static_cast<QKeyEvent*>(event)) == hv::widgets::key::F5) {
    Refresh();
    return true;
  }
  // Enter on a solution's whole row takes it, as a double click does.
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->Model().SelectedWholeRow()) {
      DoubleClicked(grid_->Model().ActiveCol(), grid_->Model().ActiveRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmSolutions::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void frmSolutions::Layout() {
  const QWidget* frame = isWindow() ? this : parentWidget();
  if (frame && frame->isMinimized()) return;
  const double perPixelX = hv::widgets::ScreenTwipsPerPixelX();
  const double perPixelY = hv::widgets::ScreenTwipsPerPixelY();
  const int panel = Pixels(285, perPixelY);
  const int w = width(), h = height();
  description_->setGeometry(0, h - panel, w, panel);
  if (w > 0 && h - panel > 0)
    grid_->setGeometry(0, 0, w, h - panel);
  else
    grid_->setGeometry(0, 0, Pixels(100, perPixelX), Pixels(100, perPixelY));
}

}  // namespace varizove
