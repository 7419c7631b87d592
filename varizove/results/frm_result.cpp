// frmResult: the result window, its panels and the summary memo.
#include "varizove/results/frm_result.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/isodiagram.h"
#include "engine/project/contouring.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/text_field.h"
#include "varizove/results/summary.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"

namespace varizove {

namespace {

// A panel whose one control fills its inside with a border of 15 twips.
hv::widgets::Panel3D* PanelAround(QWidget* control, const char* name, QWidget* parent) {
  auto* panel = new hv::widgets::Panel3D(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(panel);
  const int x = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelX()));
  const int y = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelY()));
  layout->setContentsMargins(x, y, x, y);
  control->setParent(panel);
  layout->addWidget(control);
  panel->hide();
  return panel;
}

}  // namespace

frmResult::frmResult(ResultWindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host), vwIso_(hv::photometric::IsoDiagram::Create()) {
  setObjectName(QStringLiteral("frmResult"));
  vwIsoWidget_ = new hv::photometric::DiagramWidget(vwIso_);
  vwIsoWidget_->setObjectName(QStringLiteral("vwIso"));
  grdResult_ = new hv::widgets::SpreadGrid;
  grdResult_->setObjectName(QStringLiteral("grdResult"));
  txtSummary_ = new hv::widgets::Memo;
  txtSummary_->setObjectName(QStringLiteral("txtSummary"));
  txtSummary_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtSummary_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlResult_ = PanelAround(vwIsoWidget_, "pnlResult", this);
  pnlGrid_ = PanelAround(grdResult_, "pnlGrid", this);
  pnlSummary_ = PanelAround(txtSummary_, "pnlSummary", this);

  mdlGlobal::RemoveCloseCommand(this);
  setWindowTitle(mdlGlobal::UIText(1251, QStringLiteral("Result")));
  isoContouring_ = hv::Contouring::Create();
  isoContouring_->Reference(hv::hvLocalSystem);
  mdlGlobal::ThrowIfFailed(isoContouring_->MaxBitmapSize(512));
  Form_Activate();
}

frmResult::~frmResult() = default;

void frmResult::FillSummary(const hv::Project& project) {
  SummarySource source;
  source.text = [](std::int32_t id) { return mdlGlobal::UIText(id); };
  source.decimal = QLocale().decimalPoint();
  source.viewSR = host_.ViewSR();
  const SummaryText summary = WriteSummary(project, source);
  txtSummary_->SetText(summary.text);
  mdlGlobal::ThrowIfFailed(summary.status);
}

void frmResult::SelectView(std::int32_t What) {
  pnlResult_->setVisible(What == 1);
  pnlGrid_->setVisible(What == 2);
  pnlSummary_->setVisible(What == 3);
}

void frmResult::Form_Activate() {
  grdResult_->SetCellsCursor(Qt::ArrowCursor);
  grdResult_->SetRowHeadingCursor(Qt::ArrowCursor);
}

bool frmResult::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isWindow()) Form_Activate();
  if (event->type() == QEvent::ParentChange) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmResult::Form_Activate, Qt::UniqueConnection);
  }
  return QWidget::event(event);
}

void frmResult::LayOut() {
  const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : window();
  if (frame->isMinimized()) return;
  for (hv::widgets::Panel3D* panel : {pnlGrid_, pnlResult_, pnlSummary_}) panel->setGeometry(rect());
}

void frmResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void frmResult::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    mdlGlobal::ShowHelpContext(kHelpContext);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace varizove
