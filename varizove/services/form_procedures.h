// The shared procedures that place windows and fill controls.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <QLineF>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>

class QLineEdit;

class QLabel;
class QScreen;

#include <cstdint>
#include <optional>
#include <vector>

#include "base/status.h"
#include "varizove/services/procedures.h"

class QComboBox;

namespace hv::browser {
class PropertiesBrowser;
}

namespace mdlGlobal {

// Where a window of `size` goes in `area`: horizontal 0 at the left edge, 1
// centred, 2 at the right edge; vertical 0 at the top, 1 centred, 2 at the
// bottom (`margin` inside the edges); any other position keeps `current`'s
// coordinate.
QPoint PlacedPosition(const QRect& area, const QSize& size, int horizontal, int vertical, QPoint current,
                      QSize margin);
// The part of `screen` a window may cover: its work area, less the height of
// a panel at its foot where the screen reports the whole of itself free (a
// window system that announces no panel may still keep one).
QRect DesktopArea(const QScreen& screen);
// The frame the window manager puts round `window`: the one it shows, else
// that of its shown owner, else (where no window manager frames them, or has
// not yet) a title bar, which a desktop adds once the window shows.
QMargins WindowFrame(const QWidget& window);
// The frame the window system shows round `window` now: none while it shows
// none yet (a bare or offscreen screen, a window not yet framed).
QMargins ShownFrame(const QWidget& window);
// Whether `frame` is one the window manager has finished: a frame thinner
// than a title bar at its top is a border alone (the window manager has not
// framed the window yet, or there is none).
bool IsWholeFrame(const QMargins& frame);
// Where `window` stands with the frame it shows now (ShownFrame).
QRect FramedGeometry(const QWidget& window);

// Moves `form` without resizing it, over `owner` (its frame), or over the work
// area of the screen when there is no owner; the edges are kept 1 twip off,
// and the window is kept inside the screen's work area. A window not shown yet
// is placed again when it first shows, once its layouts have given it its size.
void PlaceForm(QWidget* form, int horizontal, int vertical, const QWidget* owner = nullptr);

// Gives `picture` and the captions and fields it carries the smaller font
// of the road pictures' designs.
void UsePictureFont(QWidget& picture);

// Captions that stand over their fields in one row of a picture, each with
// its field first and the widgets that go with it (a sign before it): a
// caption longer than the room to the next column pushes the columns after
// it to the right.
struct CaptionColumn {
  QWidget* caption;
  std::vector<QWidget*> with;
};
void KeepCaptionsApart(std::vector<CaptionColumn> row);
// UnwrapCaption puts a caption wrapped upwards (KeepCaptionsInside) back on
// its one line.
void UnwrapCaption(QLabel& caption);
// The prints a caption over a road picture may take to stand clear of the
// drawing, largest first: the picture's own print on one line, then as
// narrow as it goes on two and on three lines (where its text breaks, after
// a blank or a hyphen), then the same half a point smaller, down to 7 pt,
// the least that reads on the picture. Each comes with the size the caption
// takes in it (as wide as its text); the caption is left on its own print,
// on one line.
// Each print's box is tall and wide enough for all its text inks, accents
// and descenders included, and comes with where that ink lies in it.
struct CaptionPrint {
  QFont font;
  bool wrapped = false;
  QSize size;
  std::vector<QPoint> ink;  // from the box's top-left corner
};
std::vector<CaptionPrint> CaptionPrints(QLabel& caption);
// The caption in one of its prints, at `at`.
void PrintCaption(QLabel& caption, const CaptionPrint& print, QPoint at);
// The colour most of the pixels of `area` have: the picture's ground or sky
// there, not the thin lines drawn over it (white where `area` is off it).
QColor MostCommonColour(const QImage& image, const QRect& area);

// The contrast of two colours as the reading of ordinary text measures it:
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances, lighter over
// darker, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);
// The contrast ordinary text needs against what is under it.
inline constexpr double kTextContrast = 4.5;

// How a caption prints on a road picture over `area` of the picture as it
// is painted without its captions and fields (`shown`): in `ink`, its own
// colour, where that has kTextContrast against each ground of the area
// (each colour in it: road, verge, sky, a line of the drawing), else in
// black or white, whichever contrasts more; on a patch of the area's most
// common colour where `patch` asks for one (a caption over a line of the
// drawing, which then passes under its text) or where no ink reads against
// every ground of the area.
struct CaptionLook {
  QColor ink;
  std::optional<QColor> patch;
};
CaptionLook CaptionLookOver(const QImage& shown, const QRect& area, const QColor& ink, bool patch);
// The caption given that look over its own box.
void ShowCaptionLook(QLabel& caption, const QImage& shown, const QColor& ink, bool patch);

// A caption on `area` that runs past its right edge moves left, not over a
// caption beside it; a caption that runs into the next one on its line, or
// still past the edge, is drawn a little smaller. With WrapUpwardsOrShrink it
// first takes two lines upwards, where they are clear of every other widget
// (UnwrapCaption puts it back).
enum class CaptionFit { Shrink, WrapUpwardsOrShrink };
void KeepCaptionsInside(QWidget& area, CaptionFit fit = CaptionFit::Shrink);

// The width a number field takes to show whole the longest value its rule
// allows, sign and decimals included, in its font and decimal separator.
int WidthForLongestValue(const QLineEdit& field, double smallest, double largest, int decimals);

// The window offers no close command, and refuses a close it did not ask for
// through CloseByProgram.
void RemoveCloseCommand(QWidget* form);
// Closes a window whose close command was removed.
bool CloseByProgram(QWidget* form);

// Every row of the property grid goes.
void ClearProperties(hv::browser::PropertiesBrowser& browser);
// The eight format names of FormatListNames appended to the row's list, on
// the property grid or any grid with its AddItemList.
template <class Grid>
hv::Status FillFormats(Grid& browser, const QVariant& row) {
  for (const QString& name : FormatListNames()) HV_TRY(browser.AddItemList(row, name));
  return {};
}
// The numbers first to last appended to the row's list; nothing when last is
// below first.
hv::Status AddNumberItems(hv::browser::PropertiesBrowser& browser, const QVariant& row, std::int32_t first,
                          std::int32_t last);

// Adds "3" and "5" (item data 3 and 5) and chooses the last entry.
void FillPointsPerLane(QComboBox& combo);
// Chooses the first entry whose item data is `value`; no change when none is.
void SelectComboByItemData(QComboBox& combo, std::int32_t value);

// The white lane lines of the road picture of `scale` (its inner size in
// pixels): for i = 1 to lanes - 1 a line from the vanishing point
// (width / 2 - 2, height / 2 + 13) to (i * band / lanes + start,
// height * 8 / 10 + 15), band 254 (204 with a hard shoulder), start 114 (164
// with a hard shoulder under left-hand driving); with a second carriageway the
// same lines again, shifted to + 390 under left-hand driving, else - 163.
std::vector<QLineF> LaneLines(QSizeF scale, int lanes, bool hardShoulder, bool dual, bool leftHand);

// The room a road picture's box keeps under the picture: the field row
// along the picture's bottom stands on the road's width line, so its
// captions take a line under the fields when the one over them crosses it.
inline constexpr int kCaptionBand = 16;

// A picture control that keeps its loaded picture under what is drawn on it.
// A box taller than its picture continues the picture's ground under it.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  // What is drawn on the box (DrawLines, and the lane lines of DrawingSize)
  // stands `side` pixels in from the left, and the box keeps `below` pixels
  // under the picture: DrawingSize is the box less that room.
  void SetRoom(int side, int below);
  int RoomBelow() const { return roomBelow_; }
  QSize DrawingSize() const { return size() - QSize(2 * roomSide_, roomBelow_); }
  // Takes away what was drawn; the picture stays.
  void ClearDrawing();
  void DrawLines(const std::vector<QLineF>& lines, const QColor& colour);
  // Where the lines stand on the box.
  const std::vector<QLineF>& DrawnLines() const { return lines_; }
  // The picture with the drawing, as the control shows it.
  QImage Rendered() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Paint(QPainter& painter) const;
  QPixmap picture_;
  int roomSide_ = 0;
  int roomBelow_ = 0;
  std::vector<QLineF> lines_;
  QColor colour_ = Qt::white;
};

// Clears the drawing of the picture box and draws the lane lines of its size.
void DrawLaneLines(PictureBox& picture, int lanes, bool hardShoulder, bool dual, bool leftHand);

}  // namespace mdlGlobal
