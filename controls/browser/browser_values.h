// Plain rules of the property grid's values: conversions by style, the texts a
// value is shown as, the C run-time style number reading, what a number row
// takes from the user, and the character filter of in-place editing. No widget
// is involved, so all of it can be tested headless.
#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

#include "controls/browser/browser_types.h"
#include "base/status.h"
#include "platform/widgets/field_rules.h"

namespace hv::browser {

// The texts of the two Boolean values.
QString TrueText();
QString FalseText();

// The user's decimal separator: one character, "." when the locale has none
// or a longer one.
QChar LocaleDecimalSeparator();

// Keys compare exactly; a null key equals only a null key.
bool KeysEqual(const QString& a, const QString& b);

// Value coercions with the usual variant rules: empty is 0 / "" / false, true
// is -1, numbers round half to even, texts are read with the given decimal
// separator. Anything that does not fit gives E_INVALIDARG.
hv::Result<qint32> ToInt32(const QVariant& v, QChar sep);
hv::Result<float> ToSingle(const QVariant& v, QChar sep);
hv::Result<QString> ToText(const QVariant& v, QChar sep);
hv::Result<bool> ToBoolean(const QVariant& v, QChar sep);

// The value a row of the given style stores for `v` (Add, Value, SetValue).
hv::Result<QVariant> ConvertValue(const QVariant& v, hvStyle style, hvExtStyle ext, QChar sep);
// An item of a row's list, converted by the row's style; kept as given when it
// does not convert.
QVariant ConvertItem(const QVariant& item, hvStyle style, QChar sep);

// A single with `decimals` decimals (a negative count means 6, as printf takes
// it) and the decimal separator, through the suite's one number display rule
// (platform/widgets/number_display.h), so that a figure reads the same here as
// in a field, a grid or a report.
QString FormatSingle(float v, int decimals, QChar sep);
// How a row's value reads as text (drawing, edit box, lists); empty for colours.
QString DisplayText(const PropertyRow& row, QChar sep);
// The text Escape puts back into the edit box: only text and number rows have one.
QString EscapeText(const PropertyRow& row, QChar sep);
// Whether the row's value is typed into the edit box.
bool IsEditableStyle(hvStyle style);

// C run-time style reading of the edit box's text. `used` receives how many
// characters were taken (0 when no number starts the text). ReadLong saturates
// to the 32-bit range as strtol does; ReadDouble reads a decimal number with an
// optional exponent, the point being ".".
qint32 ReadLong(const QString& text, int* used = nullptr);
double ReadDouble(const QString& text, int* used = nullptr);

// What a number row takes from the user: the shared rule of the number
// fields. hvLong: a whole number within 32 bits; hvSingle: a number within the
// number fields' range (a single keeps about 7 digits) with at most `Format`
// decimals (6 for a negative Format); either within the row's own range
// where it has one. The empty text is refused.
hv::widgets::NumberRule RowNumberRule(const PropertyRow& row);

// The value a committed edit box text stands for: the text itself for hvText;
// for hvLong and hvSingle the number the shared rule accepts (with `sep` as
// the decimal separator), E_INVALIDARG for any other text ("1e308", "nan",
// "", a number past the range or with more decimals).
hv::Result<QVariant> CandidateFromText(const PropertyRow& row, const QString& text, QChar sep);
// What the user is told when a number row refuses `text`: the row's label,
// the text and what the row takes.
QString RowRefusalText(const PropertyRow& row, const QString& text, QChar sep);

// Whether the edit box takes the character `ch` typed over the selection
// [selStart, selStart + selLength) of `text`. Backspace is '\b'. Text rows
// keep their length; number rows take every character that is not a control
// character, and judge the text when it is committed.
bool AcceptsEditChar(hvStyle style, int format, QChar sep, const QString& text, int selStart,
                     int selLength, QChar ch);

// What the user is told when the edit box refuses `ch`: the character and
// what the row takes.
QString EditRefusalText(hvStyle style, int format, QChar ch);

// What a character typed on the list does to the current row.
enum class ListCharAction { Ignore, StartEditing, Cycle };
ListCharAction ActionForListChar(const PropertyRow& row, QChar ch, QChar sep);

}  // namespace hv::browser
