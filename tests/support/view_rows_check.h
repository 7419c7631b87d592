// Whether a picture of a list, table or grid shows what its view holds. A
// share of drawn pixels passes a table whose rows were never painted (a
// background, grid lines and a frame are pixels too); these checks look where
// each row is and ask for ink there.
//
// The picture is a grab of the view, of its viewport or of a widget holding
// it (its window, a panel), told apart by its size; the rows are where the
// view says they are now. A cell holds something when its text is not blank
// or it has a picture; it is seen when three quarters of it is inside the
// part of the viewport its parents leave in sight (for the rows, a long line
// whose start is in sight is seen too). Its inside (three pixels in from its edges, past the grid
// lines, the current cell's mark and a focus frame) has ink when a few of its pixels stand out from
// the inside's most common colour.
#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace hvtest {

namespace rows_check_detail {

inline constexpr int kInset = 3;      // pixels between a cell's edge and its inside
inline constexpr int kInkStep = 40;   // per channel, from the inside's common colour
inline constexpr int kInkPixels = 3;  // an inked inside has at least these
inline constexpr int kLongCell = 64;  // pixels in sight of a long line that show its start

struct SeenCell {
  QModelIndex index;
  QRect inside;  // in the picture's pixels
};

inline std::string Describe(const QAbstractItemView& view) {
  const QString name = view.objectName().isEmpty()
                           ? QString::fromLatin1(view.metaObject()->className())
                           : view.objectName();
  return name.toStdString();
}

inline std::string TextOf(const QModelIndex& index) {
  return index.data(Qt::DisplayRole).toString().toStdString();
}

inline bool HoldsSomething(const QModelIndex& index) {
  const QVariant decoration = index.data(Qt::DecorationRole);
  return !index.data(Qt::DisplayRole).toString().trimmed().isEmpty() ||
         (decoration.isValid() && !decoration.isNull());
}

// The widget `grab` was taken of: the viewport, the view or one holding it,
// the innermost of the size of the picture.
inline const QWidget* Grabbed(const QAbstractItemView& view, const QImage& grab) {
  const QSize size = (QSizeF(grab.size()) / grab.devicePixelRatio()).toSize();
  for (const QWidget* w = view.viewport(); w; w = w->parentWidget())
    if (w->size() == size) return w;
  return nullptr;
}

// Whether a few pixels of `area` stand out from its most common colour.
inline bool HasInk(const QImage& image, const QRect& area) {
  std::unordered_map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) ++counts[line[x]];
  }
  if (counts.empty()) return false;
  const QRgb common =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  int ink = 0;
  for (const auto& [colour, count] : counts)
    if (std::abs(qRed(colour) - qRed(common)) > kInkStep ||
        std::abs(qGreen(colour) - qGreen(common)) > kInkStep ||
        std::abs(qBlue(colour) - qBlue(common)) > kInkStep)
      ink += count;
  return ink >= kInkPixels;
}

// The cells holding something that are seen in the picture, row by row; an
// empty result with a failure that says why no cell can be looked at. A cell
// wider than the view (a list's long line) is seen where `enough` pixels of
// its width are in sight, as a text starts there.
inline testing::AssertionResult SeenRows(const QAbstractItemView& view, const QImage& grab,
                                         std::vector<std::vector<SeenCell>>& rows, int enough) {
  rows.clear();
  const QAbstractItemModel* model = view.model();
  if (!model) return testing::AssertionFailure() << Describe(view) << " has no model";
  if (grab.isNull())
    return testing::AssertionFailure() << "the picture of " << Describe(view) << " is empty";
  const QWidget* grabbed = Grabbed(view, grab);
  if (!grabbed)
    return testing::AssertionFailure()
           << "the picture, " << grab.width() << " x " << grab.height() << " pixels, is of neither "
           << Describe(view) << ", its viewport nor a widget holding it";
  const QWidget& viewport = *view.viewport();
  if (!viewport.isVisible())
    return testing::AssertionFailure() << Describe(view) << " is not shown";
  // What of the viewport its parents do not cut away.
  const QRect open = viewport.visibleRegion().boundingRect();
  const QRect sight = open.adjusted(kInset, kInset, -kInset, -kInset);
  const QPoint offset = viewport.mapTo(grabbed, QPoint(0, 0));
  const qreal ratio = grab.devicePixelRatio();
  const QRect picture = grab.rect();
  const QModelIndex root = view.rootIndex();
  if (model->rowCount(root) == 0)
    return testing::AssertionFailure() << Describe(view) << " holds no rows to show";
  for (int row = 0; row < model->rowCount(root); ++row) {
    std::vector<SeenCell> cells;
    for (int column = 0; column < model->columnCount(root); ++column) {
      const QModelIndex index = model->index(row, column, root);
      const QRect rect = view.visualRect(index);
      if (rect.isEmpty() || !HoldsSomething(index)) continue;
      const QRect inView = rect & open;
      if ((inView.width() * 4 < rect.width() * 3 && inView.width() < enough) ||
          inView.height() * 4 < rect.height() * 3)
        continue;
      const QRect inside = rect.adjusted(kInset, kInset, -kInset, -kInset) & sight;
      if (inside.isEmpty()) continue;
      const QRect pixels = QRect((QPointF(inside.topLeft() + offset) * ratio).toPoint(),
                                 (QSizeF(inside.size()) * ratio).toSize()) &
                           picture;
      if (!pixels.isEmpty()) cells.push_back({index, pixels});
    }
    if (!cells.empty()) rows.push_back(std::move(cells));
  }
  if (rows.empty())
    return testing::AssertionFailure() << "no row of " << Describe(view) << "'s "
                                       << model->rowCount(root) << " is inside its viewport";
  return testing::AssertionSuccess();
}

}  // namespace rows_check_detail

// Whether each row the view's model holds inside the visible area has ink in
// one of its cells: a list or table whose rows were not painted fails, naming
// the rows. A model with no rows fails too: a picture of a list is taken to
// show rows.
inline testing::AssertionResult RowsShown(const QAbstractItemView& view, const QImage& grab) {
  using namespace rows_check_detail;
  std::vector<std::vector<SeenCell>> rows;
  if (testing::AssertionResult seen = SeenRows(view, grab, rows, kLongCell); !seen) return seen;
  const QImage image = grab.convertToFormat(QImage::Format_RGB32);
  std::string blank;
  for (const std::vector<SeenCell>& cells : rows)
    if (std::none_of(cells.begin(), cells.end(),
                     [&](const SeenCell& cell) { return HasInk(image, cell.inside); }))
      blank += "\n  row " + std::to_string(cells.front().index.row() + 1) + " \"" +
               TextOf(cells.front().index) + "\"";
  if (!blank.empty())
    return testing::AssertionFailure() << Describe(view) << " shows nothing in" << blank;
  return testing::AssertionSuccess();
}

// Whether each cell that holds a text or picture inside the visible area has
// ink: the check for a table of values, where every value must be read.
inline testing::AssertionResult CellsShown(const QAbstractItemView& view, const QImage& grab) {
  using namespace rows_check_detail;
  std::vector<std::vector<SeenCell>> rows;
  if (testing::AssertionResult seen = SeenRows(view, grab, rows, std::numeric_limits<int>::max());
      !seen)
    return seen;
  const QImage image = grab.convertToFormat(QImage::Format_RGB32);
  std::string blank;
  int blanks = 0;
  for (const std::vector<SeenCell>& cells : rows)
    for (const SeenCell& cell : cells)
      if (!HasInk(image, cell.inside) && ++blanks <= 12)
        blank += "\n  row " + std::to_string(cell.index.row() + 1) + " column " +
                 std::to_string(cell.index.column() + 1) + " \"" + TextOf(cell.index) + "\"";
  if (blanks > 0)
    return testing::AssertionFailure()
           << Describe(view) << " shows nothing in " << blanks << " cell(s)" << blank;
  return testing::AssertionSuccess();
}

// While it lives, the view's viewport shows its background alone, as a view
// whose painting a filter took from it does: the picture the checks exist to
// refuse, for the tests of the checks.
class BlankViewport : public QObject {
 public:
  explicit BlankViewport(QAbstractItemView& view) : viewport_(view.viewport()) {
    viewport_->installEventFilter(this);
    viewport_->update();
  }
  ~BlankViewport() override {
    viewport_->removeEventFilter(this);
    viewport_->update();
  }
  BlankViewport(const BlankViewport&) = delete;
  BlankViewport& operator=(const BlankViewport&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == viewport_ && event->type() == QEvent::Paint;
  }

 private:
  QWidget* viewport_;
};

// The two checks as expectations of the running test; true when they hold.
inline bool ExpectRowsShown(const QAbstractItemView& view, const QImage& grab) {
  const testing::AssertionResult shown = RowsShown(view, grab);
  EXPECT_TRUE(shown);
  return shown;
}

inline bool ExpectCellsShown(const QAbstractItemView& view, const QImage& grab) {
  const testing::AssertionResult shown = CellsShown(view, grab);
  EXPECT_TRUE(shown);
  return shown;
}

}  // namespace hvtest
