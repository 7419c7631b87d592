// Windows whose fields are taller than the screen: the fields scroll and the
// buttons below them stay in view; a window that fits keeps its size and
// shows no scroll bar; two columns stand side by side where the screen is
// wide enough and one under the other where it is not, never scrolling
// sideways.
#include <QCoreApplication>
#include <QDialog>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <vector>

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

// A dialog of two columns of fields, each `width` pixels at least.
struct ColumnsDialog {
  explicit ColumnsDialog(int width) {
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* body = varizove::ScrolledBody(dialog, *outer);
    columns = new QHBoxLayout;
    body->addLayout(columns);
    for (QLabel*& column : sides) {
      column = new QLabel(QStringLiteral("A column of fields"), &dialog);
      column->setMinimumSize(width, 40);
      columns->addWidget(column);
    }
    outer->addWidget(new QPushButton(QStringLiteral("Ok"), &dialog));
    varizove::FitToSections(dialog, columns);
    dialog.show();
    QCoreApplication::processEvents();
  }
  QScrollArea& Area() { return *dialog.findChild<QScrollArea*>(); }
  QDialog dialog;
  QHBoxLayout* columns = nullptr;
  std::array<QLabel*, 2> sides{};
};

TEST(ScrolledBody, ColumnsStackWhereTheScreenIsTooNarrowForBoth) {
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  struct Case {
    int width;         // of each column
    bool sideBySide;
  };
  // Two columns of a third of the screen fit side by side; two of two
  // thirds do not, while one alone does.
  for (const Case c : {Case{screen / 3, true}, Case{screen * 2 / 3, false}}) {
    ColumnsDialog d(c.width);
    const QPoint first = d.sides[0]->mapTo(&d.dialog, QPoint(0, 0));
    const QPoint second = d.sides[1]->mapTo(&d.dialog, QPoint(0, 0));
    if (c.sideBySide) {
      EXPECT_EQ(first.y(), second.y()) << c.width;
      EXPECT_GE(second.x(), first.x() + c.width) << c.width;
    } else {
      EXPECT_EQ(first.x(), second.x()) << c.width;
      EXPECT_GE(second.y(), first.y() + 40) << c.width;
    }
    EXPECT_LE(d.dialog.frameGeometry().width(), screen) << c.width;
    EXPECT_EQ(d.Area().horizontalScrollBar()->maximum(), 0) << c.width << " scrolls sideways";
  }
}

// A part that would take any width it is given, as a list does, and needs little.
class AnyWidth : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {3 * QGuiApplication::primaryScreen()->geometry().width(), 40}; }
  QSize minimumSizeHint() const override { return {200, 40}; }
};

// The widths a window is given, as its resize events tell them.
class Widths : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) seen.push_back(static_cast<QResizeEvent*>(event)->size().width());
    return false;
  }
  std::vector<int> seen;
};

// A shown window fitted again once a wide part shows in it (a luminaire
// chosen in a dialog): it goes to the width it ends at in one step, never
// through its part's wish, wider than the screen, which would have it
// placed and kept inside the screen for a width it never keeps.
TEST(ScrolledBody, AShownWindowFittedAgainNeverPassesThroughAWidthWiderThanTheScreen) {
  QDialog dialog;
  auto* outer = new QVBoxLayout(&dialog);
  QVBoxLayout* body = varizove::ScrolledBody(dialog, *outer);
  body->addWidget(new QLabel(QStringLiteral("A field"), &dialog));
  auto* wide = new AnyWidth(&dialog);
  wide->hide();
  body->addWidget(wide);
  outer->addWidget(new QPushButton(QStringLiteral("Ok"), &dialog));
  varizove::FitToSections(dialog);
  dialog.show();
  QCoreApplication::processEvents();
  Widths widths;
  dialog.installEventFilter(&widths);
  wide->show();
  varizove::FitToSections(dialog);
  QCoreApplication::processEvents();
  const int screen = dialog.screen()->availableGeometry().width();
  ASSERT_FALSE(widths.seen.empty()) << "the window kept its width";
  for (const int width : widths.seen) EXPECT_LE(width, screen);
  EXPECT_GT(dialog.width(), 200);
}

}  // namespace
