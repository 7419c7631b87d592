// The refusals of values the catalogue manager writes: a number outside the
// range its field takes, and a file name that would lead out of the
// catalogue's folders. Each names the field and what it takes, in the
// language of the catalogue texts.
#pragma once

#include <QString>

#include <optional>

#include "catalog/db/catalog_files.h"
#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/staged_copies.h"
#include "platform/widgets/field_rules.h"

namespace hv::keeper {

// The numbers a field takes: from `low` (or above it, when `lowOpen`) to
// `high`, whole numbers only when `whole`, else with at most `decimals`
// typed; `unit` follows the upper end.
struct ValueRange {
  double low = 0, high = 0;
  bool lowOpen = false;
  bool whole = false;
  const char* unit = "";
  int decimals = 0;
};

// A luminaire's dimensions and flashed area, in the units the catalogue's
// users enter them.
inline constexpr ValueRange kDimensionRange{0, 1000000, false, false, "", 3};
// The lamp flux in klm: the upper end is the flux no lamp gives (a flux
// above it was typed in lumens).
inline constexpr ValueRange kFluxKlmRange{0, 300, true, false, "klm", 3};
// The flux of a version-1 lamp file, whose unit the file does not say.
inline constexpr ValueRange kVersion1FluxRange{0, 1000000, true, false, ""};
// A lamp depreciation factor, and a maintenance factor: a fraction of the
// new lamp's flux, in the hundredths the grids show.
inline constexpr ValueRange kLdfRange{0, 1, true, false, "", 2};
inline constexpr ValueRange kWattageRange{1, 100000, false, true, "W"};
// The laboratory inclination, whole degrees as the catalogue keeps it.
inline constexpr ValueRange kInclinationRange{-90, 90, false, true, "\u00b0"};
inline constexpr ValueRange kIpCodeRange{0, 4, false, true, ""};
inline constexpr ValueRange kShortRange{-32768, 32767, false, true, ""};
inline constexpr ValueRange kLongRange{-2147483648.0, 2147483647.0, false, true, ""};
// The burning hours of a lamp depreciation factor.
inline constexpr ValueRange kHoursRange{0, 1000000, false, true, "h"};
// The codes of the maintenance factor table: IP 1 to 4, pollution category 1
// to 3, cleaning cycle 1 to 4.
inline constexpr ValueRange kLmfIpRange{1, 4, false, true, ""};
inline constexpr ValueRange kPollutionRange{1, 3, false, true, ""};
inline constexpr ValueRange kCleaningRange{1, 4, false, true, ""};
// A photometric format's number (hvFmt).
inline constexpr ValueRange kFormatRange{1, 8, false, true, ""};
// A road reflection table's average luminance coefficient Qo.
inline constexpr ValueRange kQoRange{0, 1, true, false, "", 3};

// The text of a catalogue text number: from `texts`, or the built-in English.
QString KeeperText(const KeeperTexts* texts, int id);
// The sentences of a failed copy from `texts` (built-in English when none).
CopyTexts CopyTextsOf(const KeeperTexts* texts);

// Reads a number a file or the program holds (what a person typed goes
// through ReadTyped): `text` (blanks around it ignored; "." or "," as the
// decimal separator, as hvSingle reads it) as a number of `range`, whatever
// its decimals. On success the number; otherwise none and `refusal` says,
// with the field's name `field`, whether the text is empty, no number or out
// of range, and what the field takes ("Length: -5 is out of range; it takes
// a number from 0 to 1000000."). A fraction in a whole range is refused ("W:
// 2.6 is not a whole number; ..."); a file written by the older programs,
// whose readers rounded, has it rounded to the nearest whole number, halves
// to even (`fractions` Rounded).
enum class Fractions { Refused, Rounded };
std::optional<double> ReadInRange(const QString& text, QChar decimal, const ValueRange& range, const QString& field,
                                  const KeeperTexts* texts, QString& refusal,
                                  Fractions fractions = Fractions::Refused);

// The shared field rule of a field of `range` (field_rules.h): its bounds,
// decimals and the empty state refused. An open lower end is the first
// step of its decimals above it, which is what "above" takes when typed.
hv::widgets::NumberRule FieldRule(const ValueRange& range);

// Reads the text a person typed into a field of `range` through the shared
// field rules (blanks around it ignored, the user's `decimal` separator
// only): the number when the field takes it, else none with `refusal`
// naming the field `field` and saying why: empty, no number (with a word
// on the separator when it holds the other one), not a whole number where
// the field takes whole numbers ("15.0", "22.5"), more decimals than it
// takes, or out of range.
std::optional<double> ReadTyped(const QString& text, QChar decimal, const ValueRange& range, const QString& field,
                                const KeeperTexts* texts, QString& refusal);

// A stored value as its field shows it: the fewest decimals that give the
// catalogue's number back (a single, or a whole number), the user's
// separator, no grouping; empty for none.
QString ShowStored(std::optional<double> value, const ValueRange& range, QChar decimal);

// The refusal of `value` in a field of `range` (a fraction in a whole range,
// or a number outside it), as ReadInRange says it; none when it fits.
std::optional<QString> ValueRefusal(double value, const ValueRange& range, const QString& field,
                                    const KeeperTexts* texts);

// The sentences the widget layer says on its own (a grid's refusals and its
// delete question, why a file could not be copied) from `texts`, the
// manager's language; English for those the library lacks.
void GiveLayerTexts(const KeeperTexts& texts);

// What `range` takes, as the refusals say it ("a number from 0 to 1000000").
QString RangeText(const ValueRange& range, const KeeperTexts* texts);

// The refusal of a file name the catalogue's rule refuses, naming the field:
// "the field Picture holds "../x.jpg", which is not a file name (...)". None
// for a name that passes.
std::optional<QString> FileNameRefusal(const QString& field, const QString& name, const KeeperTexts* texts);

// The caption of a luminaire column of the catalogue ("cPicture" gives
// "Picture"), for the refusals; the column's own name when it has none.
QString FieldCaption(const std::string& column, const KeeperTexts* texts);

}  // namespace hv::keeper
