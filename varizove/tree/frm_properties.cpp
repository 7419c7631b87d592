// frmProperties: the properties pane.
#include "varizove/tree/frm_properties.h"
#include "varizove/tree/frm_hierarchy.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "varizove/tree/tree_panes.h"

namespace mdlTree {

// Hosts the property grid in a margin-free pane and passes its signals on to the panes object. The
// constructor also makes the pane an event filter on the grid, so eventFilter sees the grid's
// focus changes and emits gridLostFocus when the focus has gone elsewhere. Connect ties that
// signal and the grid's own ones to the handlers; before it runs, they don't reach the panes.
frmProperties::frmProperties(QWidget* parent)
    : QWidget(parent), grid_(new hv::browser::PropertiesBrowser(this)) {
  setObjectName(QStringLiteral("frmProperties"));
  setWindowTitle(QStringLiteral("Properties"));
  grid_->setObjectName(QStringLiteral("lstProperties"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  // The docks share the left side: neither may shrink to its title.
  setMinimumHeight(PaneMinimumHeight(fontMetrics()));
  grid_->installEventFilter(this);
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event) {
  // The grid's own edit box and drop-down keep the focus inside the grid.
  if (watched == grid_ && event->type() == QEvent::FocusOut) {
    // Qt has already moved the focus when it sends FocusOut, so this is the new holder. Null means
    // that no widget of the application has it, which counts as leaving the grid.
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || (now != grid_ && !grid_->isAncestorOf(now))) emit gridLostFocus();
  }
  // The event is not consumed, so the grid still handles its own focus loss.
  return QWidget::eventFilter(watched, event);
}

void frmProperties::Connect(TreePanes& panes) {
  using hv::browser::PropertiesBrowser;
  connect(grid_, &PropertiesBrowser::ValidateBeforeChange, &panes,
          [&panes](int, QString& Key, QVariant& NewValue, bool& Cancel) {
            // Key, NewValue and Cancel are references: what the handler writes goes back to the
            // grid, which needs a direct connection.
            panes.OnValidateBeforeChange(Key, NewValue, Cancel);
          });
  connect(grid_, &PropertiesBrowser::ButtonClick, &panes,
          [&panes](int, QString& Key) { panes.OnButtonClick(Key); });
  connect(grid_, &PropertiesBrowser::HelpContext, &panes, [&panes] { panes.OnGridHelp(); });
  connect(this, &frmProperties::gridLostFocus, &panes, [&panes] { panes.OnGridLostFocus(); });
}

}  // namespace mdlTree
