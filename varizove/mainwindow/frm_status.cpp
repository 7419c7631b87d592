#include "varizove/mainwindow/frm_status.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace varizove {

namespace {

constexpr std::int32_t kSearchInProgress = 1723;
constexpr std::int32_t kCalculationInProgress = 8002;

}  // namespace

frmStatus::frmStatus(QWidget* owner, std::function<void()> cancel, Work work) : QDialog(owner) {
  setObjectName(QStringLiteral("frmStatus"));
  // The title tells a search from a calculation, the two long works that show it.
  const bool search = work == Work::Search;
  setWindowTitle(mdlGlobal::UIText(search ? kSearchInProgress : kCalculationInProgress,
                                   search ? QStringLiteral("Search in progress ...")
                                          : QStringLiteral("Calculation in progress ...")));
  // A fixed dialog without close, minimise or maximise buttons, kept off the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(308, 88);

  lblTime = new QLabel(this);
  lblTime->setObjectName(QStringLiteral("lblTime"));
  lblTime->setFrameShape(QFrame::Panel);
  lblTime->setFrameShadow(QFrame::Sunken);
  lblTime->setGeometry(16, 30, 278, 19);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("SSPanel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setGeometry(5, 6, 299, 16);
  prbStatus = new QProgressBar(panel);
  prbStatus->setObjectName(QStringLiteral("prbStatus"));
  // The share done, written on the bar itself: the bar alone cannot be read
  // to the percent.
  prbStatus->setTextVisible(true);
  prbStatus->setFormat(QStringLiteral("%p %"));
  prbStatus->setAlignment(Qt::AlignCenter);
  prbStatus->setRange(0, 100);
  prbStatus->setValue(0);
  prbStatus->setGeometry(panel->contentsRect());

  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(119, 56, 70, 22);
  if (mdlGlobal::UILanguage()) cmdCancel->setText(mdlGlobal::UIText(61));
  // A longer caption ("Abbrechen") widens the button about its centre.
  const QStyle* style = cmdCancel->style();
  const int wide = std::max(cmdCancel->width(), cmdCancel->fontMetrics().horizontalAdvance(cmdCancel->text()) +
                                                    style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, cmdCancel) +
                                                    2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, cmdCancel));
  cmdCancel->setGeometry(cmdCancel->geometry().center().x() + 1 - wide / 2, 56, wide, 22);
  connect(cmdCancel, &QPushButton::clicked, this, [cancel = std::move(cancel)] {
    if (cancel) cancel();
  });

  mdlGlobal::PlaceForm(this, 1, 1, owner);
}

// Only the search that showed the window takes it away.
void frmStatus::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmStatus::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

}  // namespace varizove
