// What the assistants tell the user when an entry is refused, in the
// interface's language: the field's caption, what is wrong with the value
// (the field's own text of the user-interface library, such as "The count of
// lanes isn't correct"), what the field takes, and a word on the decimal
// separator when the entry holds the other one.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "platform/widgets/field_rules.h"

namespace hv::widgets {
class NumberField;
}

namespace mdlGlobal {

// The library's general refusal, for a field without a text of its own.
inline constexpr std::int32_t kValueNotValidText = 6120;

// What a field takes: "Type a whole number from 1 to 8." or "Type a number
// from 0.01 to 1 with at most 2 decimals.", the bounds in the user's format
// (`decimal` as separator).
QString RangeSentence(const hv::widgets::NumberRule& rule, bool whole, const QString& decimal);

// "<caption>: <text `why`>. <RangeSentence>", followed by the separator's
// word when `typed` holds the other separator; without a caption, the rest.
QString EntryRefusal(const QString& caption, std::int32_t why, const hv::widgets::NumberRule& rule, bool whole,
                     const QString& typed, const QString& decimal);

// "<caption>: <text `why`>. <sentence>" for a refusal that is no range.
QString EntryRefusal(const QString& caption, std::int32_t why, const QString& sentence);

// Whether more typing could still make `typed` a number a field takes
// (digits, one leading minus sign, one `decimal` separator, no more than
// `decimals` decimals): false for a text that no further key can mend, such
// as "3,5" where the separator is ".".
bool CouldBecomeNumber(const QString& typed, int decimals, bool whole, const QString& decimal);

// Says at once, in a tip under the field, a text that no further key can
// make a number the field takes (its RefusalText); `edited`, when given,
// then hears whether the field takes the text it now shows, so that what is
// worked out from the field is never worked out from a half-read entry.
void TellAtOnce(hv::widgets::NumberField& field, std::function<void(bool takes)> edited = {});

}  // namespace mdlGlobal
