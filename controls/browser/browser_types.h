// Kinds of values, row decorations and the row record of the property grid.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <QVariantList>

namespace hv::browser {

// Side of a heading's expand/collapse box; one indentation step is the box and
// four pixels of air.
constexpr int kMarkSize = 9;
constexpr int kIndentStep = kMarkSize + 4;

// Kind of value a row holds; decides how it is stored, drawn and edited.
enum hvStyle : int {
  hvStatic = 0,   // text, or with hvCombo the index of the chosen item
  hvText = 1,     // text, edited in place
  hvLong = 2,     // 32-bit integer, edited in place
  hvSingle = 3,   // single-precision number, edited in place
  hvBoolean = 4,  // shown as "True" / "False"
  hvChecked = 5,  // shown as a check box
  hvColor = 6,    // 0x00BBGGRR colour, shown as a swatch
};

// What sits beside the value of the current row.
enum hvExtStyle : int {
  hvNone = 0,
  hvCombo = 1,   // a drop-down button opening the row's item list
  hvButton = 2,  // an ellipsis button raising ButtonClick
};

enum hvAppearance : int {
  hvBorderNone = 0,
  hvBorder3D = 1,
};

// One row of the grid. Odd levels are headings of collapsible sections; even
// levels are property rows.
struct PropertyRow {
  int Level = 0;
  QString Label;
  QString Key;  // a null key is distinct from an empty one
  QVariant Value;
  int Format = 0;  // decimals (hvSingle) or the longest text (hvText)
  hvStyle Style = hvStatic;
  hvExtStyle ExtStyle = hvNone;
  bool Collapsed = false;
  bool Actived = true;
  bool Showed = true;
  QVariantList Items;  // choices of an hvCombo row
  // The values a number row takes, where narrower than any number: a value
  // outside is refused by the row, by its label and range, as a text that
  // is no number.
  std::optional<double> Smallest, Largest;
};

// The control's outgoing events. Arguments passed by reference may be changed by
// the handler: Cancel refuses a change, NewValue replaces the value stored.
class BrowserEvents {
 public:
  virtual ~BrowserEvents() = default;
  virtual void ValidateBeforeChange(int Index, QString& Key, QVariant& NewValue,
                                    bool& Cancel) = 0;
  virtual void Moved(int Index, QString& Key) = 0;
  virtual void ButtonClick(int Index, QString& Key) = 0;
};

}  // namespace hv::browser
