// frmHierarchy: the hierarchy pane.
#include "varizove/tree/frm_hierarchy.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/widgets/key_codes.h"
#include "varizove/tree/tree_panes.h"

namespace mdlTree {

// Hosts the project tree in a margin-free pane and relays its notifications to the panes object.
// The constructor only builds the widget; the tree's signals reach the handlers once Connect has
// run. F1 is stopped in two stages: event claims it ahead of the shortcuts, then the keyDown
// handler drops it. Drag and drop positions are turned into nodes here, so the handlers work with
// nodes and not with points.
frmHierarchy::frmHierarchy(QWidget* parent)
    : QWidget(parent), tree_(new hv::widgets::TreeControl(this)) {
  setObjectName(QStringLiteral("frmHierarchy"));
  setWindowTitle(QStringLiteral("Hierarchy"));
  tree_->setObjectName(QStringLiteral("lstHierarchy"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  // The docks share the left side: neither may shrink to its title.
  setMinimumHeight(PaneMinimumHeight(fontMetrics()));
}

bool frmHierarchy::event(QEvent* event) {
  // The key reaches the tree, whose handler swallows it, before the window's
  // shortcut could take it.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    // Qt offers a ShortcutOverride to the focused widget and then to its parents; accepting it
    // makes the key arrive as an ordinary key press instead of firing a shortcut.
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void frmHierarchy::Connect(TreePanes& panes) {
  hv::widgets::TreeControl* tree = tree_;
  // With panes as context object, Qt drops the connection when panes is destroyed, so the captured
  // reference does not outlive it. Call Connect once per panes: a second call would run each
  // handler twice.
  connect(tree, &hv::widgets::TreeControl::keyDown, &panes, [&panes](int& keyCode, int) {
    if (keyCode == hv::widgets::key::F1) {
      // keyCode is a reference, so the zero goes back to the sender.
      keyCode = 0;
      return;
    }
    panes.OnKeyDown(keyCode);
  });
  connect(tree, &hv::widgets::TreeControl::doubleClicked, &panes,
          [&panes](NodeRef node) { panes.OnDoubleClick(node); });
  connect(tree, &hv::widgets::TreeControl::rightClicked, &panes,
          [&panes](NodeRef node) { panes.OnRightClick(node); });
  connect(tree, &hv::widgets::TreeControl::dragOver, &panes,
          [&panes, tree](const QString& source, const QPoint& point, bool& accept) {
            // The answer returns through the accept reference, so this handler has to run
            // directly, not queued.
            accept = panes.OnDragOver(source, tree->NodeAt(point));
          });
  connect(tree, &hv::widgets::TreeControl::dropped, &panes,
          [&panes, tree](const QString& source, const QPoint& point) {
            panes.OnDrop(source, tree->NodeAt(point));
          });
  connect(tree, &hv::widgets::TreeControl::lostFocus, &panes,
          [&panes] { panes.OnTreeLostFocus(); });
}

}  // namespace mdlTree
