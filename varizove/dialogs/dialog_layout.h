// Small pieces the dialogs' windows share: captions from the user-interface
// texts, field labels, section headings, and picked values as the fields
// take them.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "varizove/services/entry_guard.h"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace varizove {

// Text `id`, or its English design text without a text object.
QString Caption(std::int32_t id, const char* design);
// A field's label: the caption followed by " :".
QLabel* Label(QWidget* parent, std::int32_t id, const char* design);
// A section heading, bold unless it is a sub-heading.
QLabel* Title(QWidget* parent, std::int32_t id, const char* design, bool bold = true);
// A row of `grid`: the label, the field and, when given, its unit.
void FieldRow(QGridLayout& grid, int row, QLabel* label, QWidget* field, const QString& unit = {});
// A button that Enter does not press, with its tooltip.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip = {});
// A drop-down list of the texts in this order (the position is the value),
// none selected.
QComboBox* TypeList(QWidget* parent, std::initializer_list<std::pair<std::int32_t, const char*>> texts);
// A section of a window that shows and hides as one: `layout` without
// margins in a widget of `parent`.
QWidget* Section(QWidget* parent, QLayout* layout);
// The layouts of a window not yet shown, and of its hidden parts, keep the
// sizes they measured before their captions and contents came: each is
// asked again, and the window's layout set anew.
void MeasureAgain(QWidget& window);
// After sections were shown or hidden: the window ends under its last
// visible section at once, not at the next pass of the event loop, and no
// taller or wider than the screen it is on (FitScreen). Its `columns`, when
// given, stand side by side where the screen is wide enough for them and one
// under the other where it is not, so that only the height ever scrolls.
void FitToSections(QWidget& window, QBoxLayout* columns = nullptr);
// A window fitted with columns (FitToSections) made at most `width` wide,
// frame included, its columns one under the other where side by side they
// need more; it keeps that limit for its later fits. False when it has no
// columns or its fields need more width still.
bool NarrowTo(QWidget& window, int width);
// The limit of NarrowTo lifted: the window fits its columns to the screen
// again.
void WidenAgain(QWidget& window);
// Every number field of `window` at least as wide as the widest value it
// takes: a stored coordinate shows whole beside however long a caption.
void FieldsShowWidest(QWidget& window);
// A window whose lists are worth every row the screen has (a catalogue of
// luminaires) is as tall as the room its screen leaves.
void TakeScreenHeight(QWidget& window);
// Tab walks the window's fields as a person reads them: top to bottom, left
// to right, a block of fields (a column, a section) whole before the next,
// and the fields of `last` (the window's buttons) at the end; a window
// without a focused field opens on its first. Runs on a shown window, whose
// widgets stand where the person sees them.
void ReadingTabOrder(QWidget& window, std::initializer_list<QWidget*> last = {});
// A window larger than the room its screen leaves (its frame included) is
// made as large as that room: the part of it that scrolls (ScrolledBody)
// takes the difference. Smaller windows are left as they are.
void FitScreen(QWidget& window);
// A window's fields that scroll when the window cannot show them whole on
// its screen: the answer is the layout to put them in, inside a scroll area
// added to `outer` that asks for their whole size while the screen has room.
QVBoxLayout* ScrolledBody(QWidget& window, QBoxLayout& outer);
// "Pick" followed by " +".
QString PickPlusCaption();
// A picked single as its text with three decimals reads: 12.3456 gives 12.346.
double Decimals3(float value);

// A button's handler as an entry point from Qt: a failure of what it calls
// ends in the status bar, not in the event loop.
template <class Window>
auto GuardedHandler(Window* window, void (Window::*handler)()) {
  return [window, handler] {
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { (window->*handler)(); });
  };
}

}  // namespace varizove
