// Windows whose fields are taller than the screen: the fields scroll and the
// buttons below them stay in view; a window that fits keeps its size and
// shows no scroll bar.
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "varizove/dialogs/dialog_layout.h"

namespace {

// A dialog of `rows` labelled rows above an Ok button.
struct RowsDialog {
  explicit RowsDialog(int rows) {
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* body = varizove::ScrolledBody(dialog, *outer);
    for (int i = 0; i < rows; ++i) body->addWidget(new QLabel(QStringLiteral("Row %1 of the fields").arg(i), &dialog));
    ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    outer->addWidget(ok);
    varizove::FitToSections(dialog);
    dialog.show();
    QCoreApplication::processEvents();  // the area lays out its bars
  }
  QScrollArea& Area() { return *dialog.findChild<QScrollArea*>(); }
  QDialog dialog;
  QPushButton* ok = nullptr;
};

TEST(ScrolledBody, FieldsTallerThanTheScreenScrollAndTheButtonsStayInView) {
  RowsDialog tall(200);
  const QRect room = tall.dialog.screen()->availableGeometry();
  EXPECT_LE(tall.dialog.frameGeometry().height(), room.height());
  EXPECT_LE(tall.dialog.frameGeometry().width(), room.width());
  // The button inside the window, the fields scrolling above it.
  EXPECT_TRUE(tall.dialog.rect().contains(QRect(tall.ok->mapTo(&tall.dialog, QPoint(0, 0)), tall.ok->size())));
  EXPECT_TRUE(tall.Area().verticalScrollBar()->isVisible());
  EXPECT_GT(tall.Area().verticalScrollBar()->maximum(), 0);
  // The fields are not squeezed across: no horizontal bar.
  EXPECT_FALSE(tall.Area().horizontalScrollBar()->isVisible());
}

TEST(ScrolledBody, FieldsThatFitShowWholeWithoutABar) {
  RowsDialog small(3);
  EXPECT_FALSE(small.Area().verticalScrollBar()->isVisible());
  EXPECT_FALSE(small.Area().horizontalScrollBar()->isVisible());
  for (QLabel* row : small.dialog.findChildren<QLabel*>())
    EXPECT_GE(row->width(), row->sizeHint().width()) << row->text().toStdString();
}

}  // namespace
