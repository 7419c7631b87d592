#include "varizove/report/frm_generate_report.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>

#include "platform/widgets/desktop.h"
#include "platform/widgets/modal_run.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace hv::reports {

frmGenerateReport::frmGenerateReport(frmReport& report, ReportHost& host)
    : QDialog(host.HostWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                     Qt::WindowTitleHint),
      report_(report), host_(host), message_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmGenerateReport"));
  setModal(true);
  const double twips = hv::widgets::ScreenTwipsPerPixelX();
  const auto px = [twips](int value) { return static_cast<int>(value / twips + 0.5); };
  setFixedSize(px(5550), px(480));
  message_->setObjectName(QStringLiteral("lblMessage"));
  message_->setGeometry(px(120), px(90), px(5265), px(240));
  message_->setAlignment(Qt::AlignCenter);
  mdlGlobal::RemoveCloseCommand(this);
  mdlGlobal::PlaceForm(this, 1, 1, host.HostWindow());
  setWindowTitle(mdlGlobal::BrandText(51));
  message_->setText(mdlGlobal::UIText(8001));
}

bool frmGenerateReport::Run(frmReport& report, ReportHost& host) {
  frmGenerateReport box(report, host);
  (void)hv::widgets::ShowModal(box);
  return !box.Failed();
}

void frmGenerateReport::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (started_) return;
  started_ = true;
  // Not at its showing: a window is mapped before the display has asked it
  // to paint, and a composition begun then leaves it blank. Queued from its
  // first paint, the composition begins once that frame is flushed.
  QMetaObject::invokeMethod(this, &frmGenerateReport::Generate, Qt::QueuedConnection);
}

void frmGenerateReport::ShowPage(int page) {
  message_->setText(mdlGlobal::UIText(8001) + QLatin1Char(' ') + QString::number(page));
  message_->repaint();
}

void frmGenerateReport::keyPressEvent(QKeyEvent* event) { event->accept(); }

void frmGenerateReport::Generate() {
  // The viewer's notification closes the box; every other way out closes it here.
  auto close = qScopeGuard([this] {
    report_.SetWaitWindow(nullptr);
    done(QDialog::Rejected);
  });
  report_.SetWaitWindow(this);
  if (!report_.GenerateReport(host_.Session().Project(), host_)) {
    failed_ = true;
    return;
  }
  close.dismiss();
}

}  // namespace hv::reports
