// Drag sources, keyed image lists, the printer query, the screen's twips and
// the user's number separators.
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "platform/widgets/desktop.h"
#include "platform/widgets/drag_source.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/widgets_status.h"

namespace {

using namespace hv::widgets;

// A drop target that reads the source's name the way the tree and the CAD
// view do, while the drag is over it and when it is dropped.
class DropTarget : public QWidget {
 public:
  DropTarget() { setAcceptDrops(true); }
  QString over = QStringLiteral("(no drag)");
  QString dropped = QStringLiteral("(no drop)");

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    over = DragSourceName(event->mimeData());
    event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override { dropped = DragSourceName(event->mimeData()); }
};

// The name read in the drop handler, after the drag-over handler read the same.
QString DropOnTarget(const QMimeData* data) {
  DropTarget target;
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  EXPECT_EQ(target.over, target.dropped);
  return target.dropped;
}

TEST(DragSource, TheDropReadsTheSourcesName) {
  QWidget solutions;
  solutions.setObjectName(QStringLiteral("spdSolutions"));
  const std::unique_ptr<QMimeData> data(NewDragData(solutions));
  EXPECT_EQ(DropOnTarget(data.get()), "spdSolutions");
}

TEST(DragSource, ADragFromOutsideHasNoName) {
  // Another program's data, even with the same type and a known name.
  QMimeData foreign;
  foreign.setData(QString::fromLatin1(kDragSourceMimeType), "spdSolutions");
  foreign.setText(QStringLiteral("spdSolutions"));
  EXPECT_EQ(DropOnTarget(&foreign), "");
  EXPECT_EQ(DragSourceName(nullptr), "");
}

TEST(ImageList, PicturesByKey) {
  ImageList arrangements;
  QPixmap left(8, 8);
  left.fill(Qt::red);
  ASSERT_TRUE(arrangements.Add("OneWayLeft", left).ok());
  ASSERT_TRUE(arrangements.Add("ARTwin", QPixmap(4, 4)).ok());
  EXPECT_EQ(arrangements.Picture("OneWayLeft")->toImage().pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(arrangements.Keys(), (QStringList{"OneWayLeft", "ARTwin"}));
  EXPECT_EQ(arrangements.Picture("ARFreeWith").status().code(), kUnknownName);
  EXPECT_EQ(arrangements.Add("ARTwin", left).code(), kWrongKind);
}

TEST(Desktop, ThePrinterQueryAnswersWithoutAPrintSystem) {
  // Build machines have no printer; the answer must come, not a failure.
  const bool installed = IsPrinterInstalled();
  EXPECT_EQ(IsPrinterInstalled(), installed);
}

TEST(Desktop, ScreenTwipsFollowTheLogicalResolution) {
  // The offscreen screen has the usual 96 DPI: 15 twips per pixel.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelX(), 15.0);
  EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelY(), 15.0);
}

TEST(Desktop, NumbersWithTheUsersSeparators) {
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(FormatNumber(1234.5, "#,##0.00", german), "1.234,50");
  EXPECT_EQ(FormatNumber(7.0f, "0.000"), "7.000");  // the tests' pinned English locale
  EXPECT_EQ(FormatSignificant(2.675f, 3, german), "2,68");
}

}  // namespace
