// frmResult: the result window, its panels and the summary memo.
#include "varizove/results/frm_result.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/isodiagram.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/workbook_export.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/text_field.h"
#include "varizove/results/summary.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/export_folder.h"
#include "varizove/services/form_procedures.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// A panel whose one control fills its inside with a border of 15 twips.
hv::widgets::Panel3D* PanelAround(QWidget* control, const char* name, QWidget* parent) {
  auto* panel = new hv::widgets::Panel3D(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(panel);
  // Twips become pixels separately for each axis, as the resolutions may differ. At 15 twips per
  // pixel the border is 1 pixel; at 10 it is 1.5, rounded to 2.
  const int x = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelX()));
  const int y = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelY()));
  layout->setContentsMargins(x, y, x, y);
  control->setParent(panel);
  layout->addWidget(control);
  // Panels start hidden; SelectView decides which one is shown.
  panel->hide();
  return panel;
}

}  // namespace

frmResult::frmResult(ResultWindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host), grdResult_(new hv::widgets::SpreadGrid(this)), model_(grdResult_->Model()) {
  setObjectName(QStringLiteral("frmResult"));
  // The widget shares the diagram held by the model, so what FillIso prepares there is what this
  // widget draws.
  vwIsoWidget_ = new hv::photometric::DiagramWidget(model_.IsoShared());
  vwIsoWidget_->setObjectName(QStringLiteral("vwIso"));
  grdResult_->setObjectName(QStringLiteral("grdResult"));
  grdResult_->SetColumnHeadingsVisible(false);
  grdResult_->SetRowHeadingsVisible(false);
  // Routes the grid's events to this window; the right-click menu in MouseDown depends on it.
  grdResult_->Model().SetEvents(this);
  txtSummary_ = new hv::widgets::Memo;
  txtSummary_->setObjectName(QStringLiteral("txtSummary"));
  txtSummary_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtSummary_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlResult_ = PanelAround(vwIsoWidget_, "pnlResult", this);
  // The note joins the layout that PanelAround gave the iso panel, so the panel has to exist
  // first. FillView later shows either the note or the drawing.
  lblIsoNote_ = new QLabel(pnlResult_);
  lblIsoNote_->setObjectName(QStringLiteral("lblIsoNote"));
  lblIsoNote_->setAlignment(Qt::AlignCenter);
  lblIsoNote_->setWordWrap(true);
  lblIsoNote_->hide();
  pnlResult_->layout()->addWidget(lblIsoNote_);
  pnlGrid_ = PanelAround(grdResult_, "pnlGrid", this);
  pnlSummary_ = PanelAround(txtSummary_, "pnlSummary", this);

  mdlGlobal::RemoveCloseCommand(this);
  setWindowTitle(mdlGlobal::UIText(1251, QStringLiteral("Result")));
  // The page the main window's help key opens while a result view has the focus.
  mdlGlobal::SetHelpContextID(this, kHelpContext);
  Beep = [] { QApplication::beep(); };
  // Sets the grid's cursors once at the start, before an activation has happened.
  Form_Activate();
}

frmResult::~frmResult() = default;

void frmResult::FillSummary(const hv::Project& project) {
  SummarySource source;
  source.text = [](std::int32_t id) { return mdlGlobal::UIText(id); };
  source.decimal = QLocale().decimalPoint();
  source.viewSR = host_.ViewSR();
  const SummaryText summary = WriteSummary(project, source);
  // The text is shown before the status is tested; in the reverse order a failure would throw and
  // the lines already written would be lost.
  txtSummary_->SetText(summary.text);
  mdlGlobal::ThrowIfFailed(summary.status);
}

void frmResult::SelectView(std::int32_t What) {
  // The model is switched first and the panels then follow its answer, so the visible panel and
  // the model's state cannot disagree.
  model_.SelectView(What);
  pnlResult_->setVisible(model_.Panel() == ResultPanel::Iso);
  pnlGrid_->setVisible(model_.Panel() == ResultPanel::Values);
  pnlSummary_->setVisible(model_.Panel() == ResultPanel::Summary);
}

// ---- the values grid ------------------------------------------------------------------

void frmResult::FillGridValues(const hv::Project& project, std::int32_t iCfg, std::int32_t iGrid, std::int32_t Clc,
                               std::int32_t iExt) {
  const mdlGlobal::AppSettings& settings = host_.Settings();
  // Painting resumes on a refusal too, so that the emptied table is shown.
  struct PaintingPause {
    hv::widgets::SpreadGrid& grid;
    explicit PaintingPause(hv::widgets::SpreadGrid& g) : grid(g) { grid.SuspendPainting(); }
    ~PaintingPause() { grid.ResumePainting(); }
  } pause(*grdResult_);
  // The selection is built in the order grid, configuration, extension, calculation, which differs
  // from this method's parameter order. All are integers, so a swap would compile unnoticed. The
  // callback lets the model measure texts in the grid's font without knowing the widget.
  model_.FillValues(project, {iGrid, iCfg, iExt, Clc}, settings.ShowLongitudinal, settings.ShowTransversal,
                    [this](const QString& text) { return grdResult_->TextWidth(text); });
}

void frmResult::ResetGridValues() { model_.ResetValues(); }

void frmResult::SelectAll() {
  hv::widgets::SpreadModel& table = grdResult_->Model();
  // Blocks count from 1 and name the column before the row: 4 columns and 10 rows give {1, 1, 4,
  // 10}. An empty table has no such block, so nothing is selected.
  if (table.MaxCols() > 0 && table.MaxRows() > 0)
    table.SelectBlock({1, 1, table.MaxCols(), table.MaxRows()}).ignore();
}

void frmResult::Copy() { grdResult_->CopyToClipboard(); }

void frmResult::ExportResultToExcelFile() {
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = mdlGlobal::UIText(1252, QStringLiteral("Export"));
  request.filter = mdlGlobal::UIText(109, QStringLiteral("Files")) + QStringLiteral(" (*.xlsx)|*.xlsx");
  request.filterIndex = 1;
  request.overwritePrompt = true;
  request.defaultExtension = QStringLiteral("xlsx");
  request.folder = mdlGlobal::ExportFolder(host_.Settings().PathOfProjects);
  const std::optional<QString> path = hv::widgets::AskFile(request);
  // A cancelled dialog or an empty name ends the export quietly, before anything is remembered or
  // written.
  if (!path || path->isEmpty()) return;
  // Reported before the writing starts, so the chosen path is passed on even if the export then
  // fails or is stopped.
  mdlGlobal::ExportChosen(*path);
  const hv::widgets::WorkbookOutcome written = hv::widgets::WriteWorkbookWithWindow(
      *path, mdlGlobal::UIText(1253, QStringLiteral("Result")), grdResult_->Model().ExportRows({}), request.title,
      mdlGlobal::UIText(61, QStringLiteral("Cancel")));
  // A stop by the user is not an error and shows no message; other failures show their reason
  // under the export title.
  if (!written.ok && !written.stopped)
    mdlGlobal::ShowMessage(request.title + QStringLiteral(" : ") + written.reason, mdlGlobal::kError);
}

void frmResult::UpdateDecimalValue(std::int32_t Clc) { model_.UpdateDecimals(Clc); }

// ---- the iso view --------------------------------------------------------------------------

IsoLook frmResult::Look() const {
  // Settings and tool states are read afresh on each call, so a changed palette or tool takes
  // effect at the next FillView.
  const mdlGlobal::AppSettings& settings = host_.Settings();
  return {settings.Palette, settings.Smoothing, host_.ToolChecked(QStringLiteral("ID_Isotropic")),
          host_.ToolChecked(QStringLiteral("ID_ViewIsoCurves"))};
}

void frmResult::FillView(bool JustUpdateDec, const hv::Project& project, std::int32_t eClc, std::int32_t iCfg,
                         std::int32_t iGrid, std::int32_t iExt) {
  // A failed fill beeps and carries on, because the note still has to be updated below. As in
  // FillGridValues, the braces put the grid before the configuration.
  if (!model_.FillIso(JustUpdateDec, project, {iGrid, iCfg, iExt, eClc}, Look())) Beep();
  // An empty frame says nothing: the note says why there is no drawing.
  const QString& note = model_.IsoNote();
  lblIsoNote_->setText(note);
  lblIsoNote_->setVisible(!note.isEmpty());
  vwIsoWidget_->setVisible(note.isEmpty());
}

QString frmResult::GetLevels() const { return model_.LevelsOfView(); }

void frmResult::UpdateLevels(const hv::Project& project, const std::vector<float>& Levels) {
  // A refusal throws here, so the redraw below is skipped and the present drawing stays. After a
  // successful store the view is refilled in full, not just its decimals, from the selection the
  // model holds.
  model_.StoreLevels(project, Levels);
  const ResultSelection& stored = model_.Current();
  FillView(false, project, stored.calculation, stored.configuration, stored.grid, stored.extension);
}

void frmResult::MouseDown(int button, int, int, int) {
  if (button != hv::widgets::mouse::Right) return;
  // The guard reports a failure here instead of letting an exception travel up into the event
  // handling that called this method.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    grdResult_->setFocus();
    // Set before the menu opens, so that its copy command matches whether a block is selected at
    // that moment.
    host_.ToolEnabled(QStringLiteral("ID_CopyResult"), grdResult_->Model().IsBlockSelected());
    host_.ToolbarPopupMenu(QStringLiteral("ID_ResultObject"));
  });
}

void frmResult::Form_Activate() {
  grdResult_->SetCellsCursor(Qt::ArrowCursor);
  grdResult_->SetRowHeadingCursor(Qt::ArrowCursor);
}

bool frmResult::event(QEvent* event) {
  // Covers the window standing on its own. Inside an MDI area it is not a top-level window, and
  // the connection below does this work instead.
  if (event->type() == QEvent::WindowActivate && isWindow()) Form_Activate();
  if (event->type() == QEvent::ParentChange) {
    // The subwindow becomes the parent only after construction, hence the wait for the parent
    // change. The unique connection keeps a repeated change to the same subwindow from connecting
    // twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmResult::Form_Activate, Qt::UniqueConnection);
  }
  return QWidget::event(event);
}

void frmResult::LayOut() {
  // Inside an MDI area the subwindow carries the minimized state, otherwise the top-level window
  // does. While minimized, the panels keep their last geometry instead of being squeezed into the
  // tiny frame.
  const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : window();
  if (frame->isMinimized()) return;
  // Hidden panels are sized too, so SelectView can show any of them without a new layout pass. The
  // window has no layout of its own that would do this.
  for (hv::widgets::Panel3D* panel : {pnlGrid_, pnlResult_, pnlSummary_}) panel->setGeometry(rect());
}

void frmResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}


}  // namespace varizove
