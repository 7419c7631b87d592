// The decisions of the group-edition bar and the tree popups as plain
// functions: the aiming of a placed luminaire, whether a placement mode has
// what it needs, the key filters, arrow moves and completion of the bar's
// fields, the page asked for in the report bar and the popup band of a node key.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace varizove::groupedition {

inline const QString kBand = QStringLiteral("ID_GroupEdition");

// The four placement tools with their modes, in the order they are enabled.
struct PlacementTool {
  const char* tool;
  const char* mode;
};
inline constexpr PlacementTool kPlacementTools[] = {{"ID_FixtureRotation", "FR"},
                                                    {"ID_FixtureImpact", "FI"},
                                                    {"ID_FixedFixtureRotation", "FFR"},
                                                    {"ID_FixedFixtureImpact", "FFI"}};

// The azimuth of a direction at `alpha` degrees counter-clockwise from +x:
// degrees clockwise from +y, in whole degrees (halves to even), 0 to 360.
float AzimuthOfDirection(float alpha);

// A luminaire at (x0, y0) and `height` aimed at the ground point (xt, yt):
// its azimuth and its tilt from the downward vertical, whole degrees.
struct Aiming {
  float azimuth = 0;
  float inclination = 0;
};
Aiming AimAt(float x0, float y0, float height, float xt, float yt);

// The number a field's text holds, with `decimal` as decimal mark and blanks
// around it allowed; none for anything else, the empty text included.
std::optional<double> FieldNumber(const QString& text, const QString& decimal);
// A number as a 32-bit integer, halves to the even neighbour.
std::int32_t WholeNumber(double value);

// The texts of the bar's five fields.
struct BarTexts {
  QString fixture, x, y, z, inclination;
};
// The number fields of the bar take the number fields' rule: X, Y and the
// height a number from -1000000 to 1000000 with at most 3 decimals, the
// inclination a whole number of degrees from 0 to 360 (as the bar shows it,
// "12.0" included); blanks around the number are allowed.
// The number an accepted text of `tool` holds; none for an empty text, a
// text the field does not take, or a tool that is not one of those fields.
std::optional<double> BarNumber(const QString& tool, const QString& text, const QString& decimal);
// What the user is told when the field `tool`, named `caption`, does not take
// `text`: the field, the text and what the field takes; none when it takes
// it, when the text is empty or blanks alone, and for other tools.
std::optional<QString> BarRefusal(const QString& tool, const QString& caption, const QString& text,
                                  const QString& decimal);

// The required fields are filled (blanks count) and every filled one of X,
// Y, Z and the inclination is taken by its field (BarNumber); false for an
// unknown mode.
bool PlacementReady(const QString& mode, const BarTexts& texts, const QString& decimal);

// A character typed in one of the bar's fields holding `text`: the code the
// field takes (0 drops it) and whether the refusal beeps. The number fields
// take every character, so that a refused key can never leave another
// plausible number behind; their input is judged as a whole when it ends.
// The luminaire field takes none; tools outside the bar's fields are left alone.
struct Typed {
  int code = 0;
  bool beep = false;
};
Typed FilterTyped(const QString& tool, const QString& text, int code, const QString& decimal);

// The field an arrow key moves to from `tool` (right or left); empty for none.
QString NeighbourField(const QString& tool, bool right);

// The text a bar field shows once its input ended: blanks alone stay, a
// number the field takes is shown with "0.000" ("0.0" for the inclination),
// anything else stays as typed (BarRefusal says why). None for other tools.
std::optional<QString> CompletedText(const QString& tool, const QString& text, const QLocale& locale = QLocale());

// The page (1 to count) asked for by the text of "ID_Pages"; none when the
// text is not a number.
std::optional<std::int32_t> RequestedPage(const QString& text, std::int32_t count, const QString& decimal);

// The popup band of a tree node's key: the first of the kinds' key texts the
// key contains, in the order that tests "GRIDS" before "GRID_" and so on;
// empty for a key of no kind.
QString PopupBandOfKey(const QString& key);

}  // namespace varizove::groupedition
