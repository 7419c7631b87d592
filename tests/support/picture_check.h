// Pictures of windows, diagrams and pages for a person to look at. Before a
// picture is saved into the picture folder it is checked for what any real
// picture shows: a size, more than one colour, something drawn beyond the
// background; a test adds the colours its picture must hold and the lists,
// tables and grids whose rows or values it must show (view_rows_check.h); a
// picture taken of a widget checks the rows of every list shown in it. A
// blank grab, a window that never painted, a diagram left in its fill colour
// or a table without its rows fails the test that saved it, named with the
// picture.
#pragma once

#include <QColor>
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>
#include "support/picture_folder.h"
#include "support/view_rows_check.h"

namespace hvtest {

// What a picture must show besides being written.
struct PictureNeeds {
  int minWidth = 8, minHeight = 8;
  int minColours = 2;      // distinct colours
  double minDrawn = 0.002; // share of pixels not of the picture's most common colour
  std::vector<QColor> colours{}; // each present somewhere in the picture
  std::vector<QColor> absent{};  // none of these anywhere (a fill that must be painted over)
  int tolerance = 16;            // per channel, for colours and absent
  // Views in the picture whose each row inside them must show (RowsShown),
  // and tables of values whose each cell must (CellsShown).
  std::vector<const QAbstractItemView*> rowsOf{};
  std::vector<const QAbstractItemView*> cellsOf{};
};

// What a picture holds: its distinct colours, its most common colour, and the
// share and box of the pixels of any other colour.
struct PictureFacts {
  int colours = 0;
  QRgb common = 0;
  double drawn = 0;
  QRect drawnBox;
};

inline PictureFacts Examine(const QImage& picture) {
  PictureFacts facts;
  if (picture.isNull()) return facts;
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  std::unordered_map<QRgb, long> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
  }
  facts.colours = static_cast<int>(counts.size());
  const auto top = std::max_element(counts.begin(), counts.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  facts.common = top->first;
  const long total = static_cast<long>(image.width()) * image.height();
  facts.drawn = static_cast<double>(total - top->second) / static_cast<double>(total);
  int left = image.width(), right = -1, upper = image.height(), lower = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] != facts.common) {
        left = std::min(left, x), right = std::max(right, x);
        upper = std::min(upper, y), lower = std::max(lower, y);
      }
  }
  if (right >= 0) facts.drawnBox = QRect(QPoint(left, upper), QPoint(right, lower));
  return facts;
}

// Whether any pixel is within `tolerance` of `colour` in each channel.
inline bool HasColour(const QImage& picture, const QColor& colour, int tolerance = 16) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb want = colour.rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (std::abs(qRed(line[x]) - qRed(want)) <= tolerance && std::abs(qGreen(line[x]) - qGreen(want)) <= tolerance &&
          std::abs(qBlue(line[x]) - qBlue(want)) <= tolerance)
        return true;
  }
  return false;
}

// Whether the picture shows what `needs` asks, with what it lacks.
inline testing::AssertionResult ShowsWhatItMust(const QImage& picture, const PictureNeeds& needs = {}) {
  if (picture.isNull()) return testing::AssertionFailure() << "the picture is empty";
  if (picture.width() < needs.minWidth || picture.height() < needs.minHeight)
    return testing::AssertionFailure() << "the picture is only " << picture.width() << " x " << picture.height()
                                       << " pixels";
  const PictureFacts facts = Examine(picture);
  if (facts.colours < needs.minColours)
    return testing::AssertionFailure() << "the picture has " << facts.colours << " colour(s), at least "
                                       << needs.minColours << " expected";
  if (facts.drawn < needs.minDrawn)
    return testing::AssertionFailure() << "only " << QString::number(facts.drawn * 100, 'f', 2).toStdString()
                                       << " % of the picture differs from its background "
                                       << QColor(facts.common).name().toStdString();
  for (const QColor& colour : needs.colours)
    if (!HasColour(picture, colour, needs.tolerance))
      return testing::AssertionFailure() << "the picture lacks the colour " << colour.name().toStdString();
  for (const QColor& colour : needs.absent)
    if (HasColour(picture, colour, needs.tolerance))
      return testing::AssertionFailure() << "the picture still shows the colour " << colour.name().toStdString();
  for (const QAbstractItemView* view : needs.rowsOf)
    if (testing::AssertionResult shown = RowsShown(*view, picture); !shown) return shown;
  for (const QAbstractItemView* view : needs.cellsOf)
    if (testing::AssertionResult shown = CellsShown(*view, picture); !shown) return shown;
  return testing::AssertionSuccess();
}

// The path of a picture in the picture folder, made on first use; a name
// without a suffix is a PNG.
inline QString PicturePath(QString name) {
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".png");
  return QString::fromStdString(hvtest::PictureFile(name.toStdString()));
}

// Checks the picture and saves it under `name` in the picture folder (saved
// even when a check fails, so that a person can look at what went wrong);
// true when both went well.
inline bool SavePicture(const QImage& picture, const QString& name, const PictureNeeds& needs = {}) {
  const testing::AssertionResult shows = ShowsWhatItMust(picture, needs);
  EXPECT_TRUE(shows) << "picture " << name.toStdString();
  const bool saved = !picture.isNull() && picture.save(PicturePath(name));
  EXPECT_TRUE(saved) << "cannot save the picture " << name.toStdString();
  return shows && saved;
}

inline bool SavePicture(const QPixmap& picture, const QString& name, const PictureNeeds& needs = {}) {
  return SavePicture(picture.toImage(), name, needs);
}

inline bool SavePicture(const QImage& picture, const char* name, const PictureNeeds& needs = {}) {
  return SavePicture(picture, QString::fromUtf8(name), needs);
}

inline bool SavePicture(const QPixmap& picture, const char* name, const PictureNeeds& needs = {}) {
  return SavePicture(picture.toImage(), QString::fromUtf8(name), needs);
}

// The lists, tables and grids shown in `window` (or `window` itself) that
// hold rows, not their headings: a picture of the window must show them.
inline std::vector<const QAbstractItemView*> ViewsWithRows(const QWidget& window) {
  std::vector<const QAbstractItemView*> views;
  QList<const QAbstractItemView*> all = window.findChildren<const QAbstractItemView*>();
  if (const auto* itself = qobject_cast<const QAbstractItemView*>(&window)) all.prepend(itself);
  for (const QAbstractItemView* view : all)
    if (!qobject_cast<const QHeaderView*>(view) && view->isVisible() &&
        !view->viewport()->visibleRegion().isEmpty() && view->model() &&
        view->model()->rowCount(view->rootIndex()) > 0)
      views.push_back(view);
  return views;
}

// The window or widget as it is shown now, checked besides for the rows of
// each list, table and grid shown in it.
inline bool SavePicture(QWidget& window, const QString& name, const PictureNeeds& needs = {}) {
  PictureNeeds all = needs;
  for (const QAbstractItemView* view : ViewsWithRows(window))
    if (std::find(all.rowsOf.begin(), all.rowsOf.end(), view) == all.rowsOf.end() &&
        std::find(all.cellsOf.begin(), all.cellsOf.end(), view) == all.cellsOf.end())
      all.rowsOf.push_back(view);
  return SavePicture(window.grab().toImage(), name, all);
}

inline bool SavePicture(QWidget& window, const char* name, const PictureNeeds& needs = {}) {
  return SavePicture(window, QString::fromUtf8(name), needs);
}

}  // namespace hvtest
