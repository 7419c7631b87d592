// Whether a window is laid out for a person: it fits the screen, sits over
// its owner, shows every child whole, puts no two widgets on the same spot,
// has room for its texts (measured with the widget's own font), for three
// rows of each list and for the widest value of each number field.
//
// A finding is one line: the widget's path of object names, then what is
// wrong with the sizes that show it.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QTableView;
class QWidget;

namespace hv::widgets {
class NumberField;
}

namespace hvtest::layout {

// Where a window's own design puts one widget over another on purpose (a
// caption over the picture it labels). `second` may be "*": any sibling.
struct Overlap {
  const char* first;
  const char* second;
  const char* why;
};

// A number field its window makes narrower on purpose than the widest value
// a designer types into it: measured for `widest` instead.
struct Narrow {
  const char* field;
  const char* widest;
  const char* why;
};

struct Expectations {
  // Centred over this widget's frame (then kept inside the screen); nullptr
  // when the window places itself otherwise.
  const QWidget* owner = nullptr;
  std::vector<Overlap> overlaps;
  std::vector<Narrow> narrow = {};
};

// The part of the window's screen a window may cover: its available area,
// less a panel's 40 px where the screen reports the whole of itself free.
QRect Desktop(const QWidget& window);
// The window's frame, with the 30 px title bar a desktop adds where the
// screen shows none (a border of a few pixels at most).
QRect FrameOnDesktop(const QWidget& window);

// A widget named by the object names from its window down to it.
QString PathOf(const QWidget& widget, const QWidget& window);

// Every finding on `window` as it is now (shown, sized and placed). Beside
// the rules above: a window with room left on its screen shows every field
// and caption of its scrolling areas at their opening position, with no
// scroll bar; only a window as tall (wide) as the screen scrolls down (sideways).
QStringList Findings(const QWidget& window, const Expectations& expected = {});

// What `picture` (the window's grab) fails to show of `window`: each shown
// field, and a caption of each text of `captions` (its " :" aside), whole
// within what the window shows and painted in the picture.
QStringList PictureFindings(const QWidget& window, const QImage& picture, const QStringList& captions = {});

// The text of the widest value a number field shows: the wider of its bounds
// where its range is narrowed (an angle, a factor), otherwise three whole
// digits and up to two decimals, with a minus sign where the range takes
// negative values ("-999.99"; the field still takes more, but a designer
// should see a usual value whole).
QString WidestValue(const hv::widgets::NumberField& field);

// The width a line edit has for its text.
int TextRoom(const QWidget& lineEdit);

// The widest value a number field takes: the wider of its bounds written
// with its decimals and its decimal separator ("-1000000.000").
QString WidestTaken(const hv::widgets::NumberField& field);

// Each shown number field of `window` given the widest value it takes,
// typed key by key as a person types it: a finding for each field that
// does not show it whole. Each field gets its own text back afterwards.
QStringList TypedFindings(QWidget& window);

// What a table view draws of its cells and column headings, as it paints
// them now: a finding for each heading not drawn whole in its section, and
// each cell text that is neither whole nor its beginning followed by "…",
// or that is drawn past its cell.
QStringList GridTextFindings(QTableView& view);

// The window's picture as it shows now, saved as `<folder>/<name>.png` under
// the build's pictures folder. False when it could not be written.
bool SaveWindowPicture(QWidget& window, const QString& folder, const QString& name);

}  // namespace hvtest::layout
