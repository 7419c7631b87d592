/*
 * Paints one item of the property grid, its button and its check box with one-pixel fills, so that
 * edges land on exact pixels. FigureRoom measures the widest figure beforehand to help settle the
 * label column; PaintItem then lays the item out with LayoutItem and paints in layers: background,
 * heading box, selection, grid lines, label, value. Later layers cover earlier ones, so their
 * order matters. PaintItem leaves the button's strip untouched, and PaintButtonFace has to fill it
 * separately.
 */
#include "controls/browser/grid_painter.h"

#include <QFontMetrics>

#include <algorithm>

#include "controls/browser/browser_model.h"
#include "controls/browser/browser_values.h"
#include "controls/browser/grid_geometry.h"
#include "platform/widgets/cell_text.h"

namespace hv::browser {

using hv::widgets::CellText;

namespace {

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kFace(0xC0, 0xC0, 0xC0);

// Pixel-exact lines: x0..x1 and y0..y1 inclusive.
void HLine(QPainter& p, int x0, int x1, int y, const QColor& c) {
  // An inverted span draws nothing, so callers may pass the ends of very small rectangles
  // unchecked.
  if (x1 >= x0) p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c) {
  if (y1 >= y0) p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}
// Uses Qt's inclusive right() and bottom(), so the frame lies inside the rectangle and does not
// enlarge it.
void Outline(QPainter& p, const QRect& r, const QColor& c) {
  HLine(p, r.left(), r.right(), r.top(), c);
  HLine(p, r.left(), r.right(), r.bottom(), c);
  VLine(p, r.left(), r.top(), r.bottom(), c);
  VLine(p, r.right(), r.top(), r.bottom(), c);
}
void Dot(QPainter& p, int x, int y, int size, const QColor& c) {
  p.fillRect(QRect(x, y, size, size), c);
}

// Red sits in the lowest byte: 0x000000FF is pure red. The top byte is ignored.
QColor ColorFromBgr(quint32 v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

// The three dots of the ellipsis, 2 x 2 each, in the lower half.
void PaintEllipsis(QPainter& p, int x, int y, const QColor& c) {
  for (int i = 0; i < 3; ++i) Dot(p, x + 3 * i, y, 2, c);
}

// A down arrow with a three-pixel stem above a seven-pixel bar; (x, y) is the
// stem's top-left pixel.
void PaintDropArrow(QPainter& p, int x, int y, const QColor& c) {
  p.fillRect(QRect(x, y, 3, 3), c);
  // The head narrows from seven pixels to one over four rows, centred under the stem. One blank
  // row follows before the bar, which makes nine rows in all.
  for (int i = 0; i < 4; ++i) HLine(p, x - 2 + i, x + 4 - i, y + 3 + i, c);
  HLine(p, x - 2, x + 4, y + 8, c);
}

}  // namespace

void PaintButtonFace(QPainter& p, const QRect& r, bool pressed, bool enabled, bool ellipsis) {
  p.fillRect(r, kFace);
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  // Lines drawn later own the shared corners. Pressed, the white right and bottom edges overwrite
  // the ends of the black ones.
  if (pressed) {
    HLine(p, l, rt, t, kBlack);
    VLine(p, l, t, b, kBlack);
    HLine(p, l + 1, rt - 1, t + 1, kGrey);
    VLine(p, l + 1, t + 1, b - 1, kGrey);
    HLine(p, l, rt, b, kWhite);
    VLine(p, rt, t, b, kWhite);
  } else {
    HLine(p, l, rt - 1, t, kWhite);
    VLine(p, l, t, b - 1, kWhite);
    HLine(p, l + 1, rt - 1, b - 1, kGrey);
    VLine(p, rt - 1, t + 1, b - 1, kGrey);
    HLine(p, l, rt, b, kBlack);
    VLine(p, rt, t, b, kBlack);
  }
  // Glyphs are centred on the face inside its bevel (one pixel of light at the
  // top, two of shadow at the bottom), whatever the item height; pressed, they
  // move a pixel down and right.
  const int shift = pressed ? 1 : 0;
  // Centres a field of kButtonWidth on the face: at 15 pixels wide the offset is 0, and a wider
  // button moves the glyph to its middle.
  const int ox = l + (r.width() - kButtonWidth) / 2 + shift;
  const int h = r.height();
  if (ellipsis) {
    const int y = t + h / 2 + 1 + shift;
    if (enabled) {
      PaintEllipsis(p, ox + 3, y, kBlack);
    } else {
      // The disabled look is a white copy one pixel down and right with the grey glyph over it; in
      // the other order the white would eat into the grey.
      PaintEllipsis(p, ox + 4, y + 1, kWhite);
      PaintEllipsis(p, ox + 3, y, kGrey);
    }
  } else {
    // Stem, head and bar take nine rows.
    const int y = t + 1 + std::max(0, (h - 3 - 9) / 2) + shift;
    // With a height of 18 and the button up, y is t + 4. On very low buttons the lower bound keeps
    // the glyph from starting above t + 1.
    if (enabled) {
      PaintDropArrow(p, ox + 6, y, kBlack);
    } else {
      PaintDropArrow(p, ox + 7, y + 1, kWhite);
      PaintDropArrow(p, ox + 6, y, kGrey);
    }
  }
}

void PaintCheckBox(QPainter& p, const QPoint& o, bool checked, bool active) {
  const QColor ink = active ? kBlack : kGrey;
  p.fillRect(QRect(o, QSize(10, 10)), kWhite);
  Outline(p, QRect(o, QSize(10, 10)), ink);
  if (!checked) return;
  // A two-pixel check mark: down from (2, 4) to (4, 6), then up to (8, 2).
  for (int i = 0; i < 3; ++i) VLine(p, o.x() + 2 + i, o.y() + 4 + i, o.y() + 5 + i, ink);
  // Starts at 1 because the first stroke already painted the corner at (4, 6).
  for (int i = 1; i <= 4; ++i) VLine(p, o.x() + 4 + i, o.y() + 6 - i, o.y() + 7 - i, ink);
}

// A figure has at least one digit and no letter: "-3" and "12,5 %" qualify, "12 mm" does not, and
// neither does "1E+20" because of its E.
bool IsFigure(const QString& text) {
  // Longer than the longest list of directions a row shows is a text.
  constexpr int kLongestFigure = 64;
  if (text.isEmpty() || text.size() > kLongestFigure) return false;
  bool digit = false;
  for (const QChar c : text) {
    if (c.isLetter()) return false;
    digit = digit || c.isDigit();
  }
  return digit;
}

// Gives the widest room a figure needs right of the label column, or 0 when no row shows one.
// Check boxes, swatches and Booleans are left out because they are not figures.
int FigureRoom(const BrowserModel& model, const QFont& value) {
  const QFontMetrics metrics(value);
  const QChar sep = model.DecimalSeparator();
  int room = 0;
  for (int i = 0; i < model.RowCount(); ++i) {
    const PropertyRow& row = model.Row(i);
    if (!row.Showed || IsHeading(row.Level)) continue;
    if (row.Style == hvChecked || row.Style == hvColor || row.Style == hvBoolean) continue;
    const QString text = DisplayText(row, sep);
    if (!IsFigure(text)) continue;
    // The button's room is counted for every combo and button row, although only the current one
    // shows it; otherwise the column would shift as the selection moves.
    const int button = row.ExtStyle == hvCombo || row.ExtStyle == hvButton ? kButtonWidth + 2 : 2;
    // Mirrors the margins of LayoutItem and must change with them: a text of 40 beside a button
    // needs 2 + 40 + 17 = 59.
    room = std::max(room, 2 + metrics.horizontalAdvance(text) + button);
  }
  return room;
}

void PaintItem(QPainter& p, const BrowserModel& model, int position, const QRect& item, int labelColumn,
               const GridFonts& fonts, bool focusInside, const QColor& highlight) {
  const auto& items = model.ListItems();
  if (position < 0 || position >= static_cast<int>(items.size())) return;
  const PropertyRow& row = model.Row(items[static_cast<size_t>(position)]);
  const bool selected = position == model.CurrentPosition();
  // Only the current item gives up space for a button, and the same flag drives both the layout
  // and the background fill, which must agree.
  const bool withButton = selected && (row.ExtStyle == hvCombo || row.ExtStyle == hvButton);
  const int W = labelColumn;
  const ItemLayout l = LayoutItem(row.Level, item, W, NextListedIndent(model, position), withButton);
  const QColor ink = row.Actived ? kBlack : kGrey;
  const int top = item.top();
  const int bottom = item.top() + item.height();  // exclusive
  const int right = item.left() + item.width();    // exclusive

  p.save();
  // Background; the button covers its own strip.
  p.fillRect(QRect(item.left(), top, item.width() - (withButton ? kButtonWidth : 0), item.height()),
             kWhite);

  if (!l.mark.isNull()) {
    p.fillRect(l.mark, kWhite);
    Outline(p, l.mark, kBlack);
    const int x = l.mark.left();
    HLine(p, x + 2, x + 6, l.markMiddleY, kBlack);
    // The vertical stroke turns the minus into a plus, crossing it at the middle column of the
    // nine-pixel box.
    if (row.Collapsed) VLine(p, x + 4, l.mark.top() + 2, l.mark.bottom() - 2, kBlack);
  }

  // Must precede the grid lines: the label area includes the columns and the bottom row they are
  // drawn on, and the fill would wipe them out.
  if (selected) p.fillRect(l.labelArea, focusInside ? highlight : kGrey);

  VLine(p, l.labelArea.left(), top, bottom - 1, kGrey);
  HLine(p, l.separatorStart, right - 1, bottom - 1, kGrey);
  VLine(p, W, top, bottom - 1, kGrey);

  constexpr int kLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  p.setFont(IsHeading(row.Level) ? fonts.heading : fonts.row);
  // A selected label is white even on an inactive row, because grey would vanish on the grey fill
  // used when the focus is elsewhere.
  p.setPen(selected ? kWhite : ink);
  p.setClipRect(l.labelText);
  p.drawText(l.labelText, kLine, CellText(row.Label, p.fontMetrics(), l.labelText.width()));
  p.setClipping(false);

  p.setFont(fonts.value);
  p.setPen(ink);
  const QRect& v = l.value;
  const QChar sep = model.DecimalSeparator();
  switch (row.Style) {
    case hvChecked: {
      const bool on = ToBoolean(row.Value, sep).value_or(false);
      // Centres the ten-pixel box: an item 16 high at top 32 gives (32 + 48 - 10) / 2 = 35, three
      // pixels of air above and below.
      PaintCheckBox(p, QPoint(v.left() + 1, (top + bottom - 10) / 2), on, row.Actived);
      break;
    }
    case hvColor: {
      // Three pixels less than the item: one blank row above, one below, and the separator's own
      // row.
      const QRect swatch(v.left(), top + 1, v.width(), std::max(0, item.height() - 3));
      if (!swatch.isEmpty()) {
        // A value that does not convert is painted as colour 0, black.
        p.fillRect(swatch, ColorFromBgr(static_cast<quint32>(ToInt32(row.Value, sep).value_or(0))));
        Outline(p, swatch, kBlack);
      }
      break;
    }
    default:
      p.setClipRect(v);
      // Texts, numbers, combo items and Booleans all come through DisplayText, the text FigureRoom
      // measures, so the reserved room fits what is drawn.
      p.drawText(v, kLine, CellText(DisplayText(row, sep), p.fontMetrics(), v.width()));
      p.setClipping(false);
      break;
  }
  p.restore();
}

}  // namespace hv::browser
