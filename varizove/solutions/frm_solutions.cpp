// frmSolutions: the solutions window and its handlers.
#include "varizove/solutions/frm_solutions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

#include "engine/standards/standard_batch.h"
#include "platform/widgets/child_activation.h"
#include "platform/widgets/desktop.h"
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

hv::Status frmSolutions::FillAll(const std::shared_ptr<hv::StandardBatch>& batch) {
  if (!batch) return hv::Code::E_POINTER;
  grid_->SuspendPainting();
  hv::Status status = [&]() -> hv::Status {
    HV_TRY(FillColumns(*batch));
    return FillRows(*batch);
  }();
  if (status.failed()) {
    grid_->Model().SetMaxRows(0);
    ShowRowDescription(grid_->Model().MaxCols(), 1);
  }
  grid_->ResumePainting();
  return status;
}

void frmSolutions::Reset() {
  grid_->Model().ClearSelection();
  grid_->Model().SetMaxRows(0);
  SetCaptions();
  description_->clear();
}

hv::Status frmSolutions::FillColumns(const hv::StandardBatch& batch) {
  SpreadModel& grid = grid_->Model();
  // The list starts again: the caption and the panel of rows that go, go too.
  Reset();
  host_.ClearSort();
  HV_ASSIGN(const ColumnInputs inputs, ReadColumnInputs(batch));
  // An undefined standard keeps the columns it had; its rows go all the same.
  if (auto columns = SolutionColumns(inputs, host_.ViewSR())) {
    columns_ = std::move(*columns);
    WriteColumns(grid, columns_, Text);
    for (const SolutionColumn& c : columns_)
      if (c.sort) host_.AddSort(Resolve(*c.sort, Text), c.number);
  }
  host_.IndexSort(1);
  host_.Ascending(false);
  grid.SetMaxRows(0);
  FitWidths();
  return {};
}

hv::Status frmSolutions::FillRows(const hv::StandardBatch& batch) {
  // Out-of-date results (and an undefined standard) leave the list without rows.
  if (batch.Recalculate() || batch.Type() < hv::hvCIE30_2Standard || batch.Type() > hv::hvCEN2004Standard)
    return {};
  HV_TRY(WriteRows(grid_->Model(), columns_, batch));
  FitWidths();
  Sort(1, false);
  return {};
}

void frmSolutions::FitWidths() {
  SpreadModel& grid = grid_->Model();
  for (int c = 1; c <= grid.MaxCols(); ++c) grid.SetColumnWidth(c, 1.1 * grid_->WidestTextWidth(c)).ignore();
}

void frmSolutions::Sort(std::int32_t col, bool ascending) {
  grid_->SuspendPainting();
  const DisplayedRows rows = SortAndLimit(grid_->Model(), col, ascending, host_.MaxIterations());
  setWindowTitle(SolutionsCaption(rows, Text));
  // The rows moved under the active one: the panel follows what it now holds.
  ShowRowDescription(grid_->Model().MaxCols(), grid_->Model().ActiveRow());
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
  if (col1 > 0 && col1 == col2 && grid_->Model().SelectedBlocks().size() == 1)
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { host_.IndexSort(col1); });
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
