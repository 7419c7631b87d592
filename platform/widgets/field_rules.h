// The decisions of the input fields as plain functions: what a keystroke or a
// paste may make of a field's text, which value a text holds, how a value is
// shown, and when a value counts as changed. The fields (number_field.h,
// text_field.h) only apply them.
#pragma once

#include <QString>

#include <optional>

#include "base/fewest_decimals.h"

namespace hv::widgets {

// A number field's value: none is the empty state, which is not 0.
using FieldValue = std::optional<double>;

struct NumberRule {
  double smallest = -999999999.0;
  double largest = 999999999.0;
  int decimals = 2;
  bool mayBeEmpty = true;
  // Shows a value with the fewest of its decimals that give it back (22.5,
  // not 22.5000): for a field whose decimals are a limit of what is typed,
  // not the precision every value is read with.
  bool fewestDecimals = false;
};

// The part an edit from `before` to `after` typed or pasted: what stands in
// `after` between the longest beginning and the longest end it shares with
// `before`. Empty for an edit that only removed characters.
QString InsertedText(const QString& before, const QString& after);

// The typing filter of a text field: nothing typed or pasted may hold a
// refused character or make the text longer than `maxLength` (0: no limit).
// A longer text the program wrote can still be shortened.
bool TextEditAllowed(const QString& before, const QString& after, int maxLength, const QString& refused);

// The value a text holds: the empty state for an empty text, the number of a
// text of a minus sign, digits and one `decimal` separator (at least one
// digit, any number of decimals), none for anything else.
std::optional<FieldValue> ReadNumber(const QString& text, const QString& decimal);

// Whether a field may take `value` from the user: a number within the range,
// or the empty state where the field may be empty.
bool Allows(const NumberRule& rule, const FieldValue& value);

// The value the user's `text` gives a field: the text's value when it is a
// number with no more than the field's decimals that the field allows (or
// the empty state where the field may be empty); none for anything else, such
// as "1e308", "nan", "2,5" with "." as separator, or a number past the range.
std::optional<FieldValue> AcceptedInput(const QString& text, const NumberRule& rule, const QString& decimal);

// The text a field shows: the value rounded to `decimals` through the number
// display, with `decimal` as separator and no grouping; empty for the empty
// state.
QString ShowNumber(const FieldValue& value, int decimals, const QString& decimal);

// The decimals a field shows its value with: the rule's (the fewest of them
// that give the value back, for a rule that asks for them), and for a value
// outside the range (one a file stored, which cannot be typed today) as
// many more as the value holds, up to seven, so that a stored 0.0005 reads
// "0.0005" and not a "0.001" the field would take.
int ShownDecimals(const FieldValue& value, const NumberRule& rule);

// What a field takes, said to the user when an input is refused: "Type a
// number from 0.01 to 1000 with at most 2 decimals." ("a whole number" for a
// whole-number field), with the bounds in the user's format.
QString RuleText(const NumberRule& rule, bool whole, const QString& decimal);

// What a refusal of the user's `typed` text says: the field's caption (none:
// no caption), the text, and what the field takes (RuleText), with a word on
// the decimal separator when the text holds the other one.
QString RefusalText(const QString& caption, const QString& typed, const NumberRule& rule, bool whole,
                    const QString& decimal);

// The change rule: writing `written` changes a field that holds `held` unless
// both are the same number or both empty.
bool ValueChanges(const FieldValue& held, const FieldValue& written);

// What the user's text makes of a field holding `held`: the text's value when
// the field accepts it (AcceptedInput), else `held` (not accepted).
struct InputOutcome {
  FieldValue value;
  bool accepted = false;
};
InputOutcome TakeInput(const QString& text, const FieldValue& held, const NumberRule& rule, const QString& decimal);

}  // namespace hv::widgets
