// The group-edition bar's and the tree popups' decisions.
#include "varizove/mainwindow/group_edition_model.h"

#include <cmath>
#include <utility>

#include "engine/core/setting.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/field_rules.h"

namespace varizove::groupedition {

namespace {

// Turns what the user types in the group-edition bar into numbers, refusals and shown texts, and
// answers smaller questions for placing luminaires, paging a report and choosing a popup. The
// functions keep no state, so they can be called in any order. BarNumber is the centre of the
// bar's part: BarRefusal, PlacementReady and CompletedText ask it whether a field takes a text, so
// they agree on what is valid.
bool IsPositionField(const QString& tool) {
  return tool == QLatin1String("ID_X") || tool == QLatin1String("ID_Y") || tool == QLatin1String("ID_Z");
}

bool IsInclination(const QString& tool) { return tool == QLatin1String("ID_Inclination"); }

// What a position field takes: the range of the group dialog's coordinates.
const hv::widgets::NumberRule kPosition{-1000000, 1000000, 3, true};
// The inclination in whole degrees; the text the bar shows after an entry
// has one decimal, which must then be 0.
const hv::widgets::NumberRule kInclination{0, 360, 0, true};
const hv::widgets::NumberRule kInclinationShown{0, 360, 1, true};

}  // namespace

float AzimuthOfDirection(float alpha) {
  float a = 90.0f - alpha;
  // An alpha of 180 gives -90 and so 270. A single turn is enough for any alpha up to 450. An
  // alpha of 90.3 becomes 359.7 and then rounds to 360, which is why 360 can come out as well as
  // 0.
  if (a < 0) a += 360.0f;
  return std::nearbyint(a);
}

Aiming AimAt(float x0, float y0, float height, float xt, float yt) {
  const float dx = xt - x0, dy = yt - y0;
  const hv::Setting& setting = hv::EngineSetting();
  // The squares are taken in double so that large coordinate differences keep their digits.
  const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // For the tilt, the height stands where dx stood and the ground distance where dy stood, which
  // measures the angle from the vertical: a target straight below gives 0, and height 10 with
  // distance 10 gives 45.
  return {AzimuthOfDirection(setting.Atan(dx, dy)),
          std::nearbyint(setting.Atan(height, static_cast<float>(d)))};
}

std::optional<double> FieldNumber(const QString& text, const QString& decimal) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const auto read = hv::widgets::ReadNumber(trimmed, decimal);
  // The result is nested, so both layers must hold something before the double dereference. A
  // typed 0 is a value and passes.
  if (!read || !*read) return std::nullopt;
  return **read;
}

std::int32_t WholeNumber(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::optional<double> BarNumber(const QString& tool, const QString& text, const QString& decimal) {
  const bool inclination = IsInclination(tool);
  if (!inclination && !IsPositionField(tool)) return std::nullopt;
  const auto value = hv::widgets::AcceptedInput(text.trimmed(), inclination ? kInclinationShown : kPosition, decimal);
  if (!value || !*value) return std::nullopt;
  // The shown rule lets one decimal through, so "12.5" gets this far and is refused here, while
  // "12.0" passes.
  if (inclination && std::trunc(**value) != **value) return std::nullopt;
  return **value;
}

std::optional<QString> BarRefusal(const QString& tool, const QString& caption, const QString& text,
                                  const QString& decimal) {
  const bool inclination = IsInclination(tool);
  if ((!inclination && !IsPositionField(tool)) || text.trimmed().isEmpty() || BarNumber(tool, text, decimal))
    return std::nullopt;
  // The message is built from the whole-degree rule, not from the one-decimal rule BarNumber reads
  // with, so the user is told what is really accepted.
  return hv::widgets::RefusalText(caption, text, inclination ? kInclination : kPosition, inclination, decimal);
}

bool PlacementReady(const QString& mode, const BarTexts& texts, const QString& decimal) {
  const bool fixed = mode == QLatin1String("FFR") || mode == QLatin1String("FFI");
  const bool rotation = mode == QLatin1String("FFR") || mode == QLatin1String("FR");
  // "FI" sets neither flag, so it has to be named here to be told apart from an unknown mode.
  if (!fixed && !rotation && mode != QLatin1String("FI")) return false;
  if (texts.fixture.isEmpty() || texts.z.isEmpty()) return false;
  if (fixed && (texts.x.isEmpty() || texts.y.isEmpty())) return false;
  if (rotation && texts.inclination.isEmpty()) return false;
  const std::pair<const char*, const QString*> fields[] = {
      {"ID_X", &texts.x}, {"ID_Y", &texts.y}, {"ID_Z", &texts.z}, {"ID_Inclination", &texts.inclination}};
  // Fields the mode does not require are judged too: in "FI" an X of "abc" still blocks the
  // placement. Blanks alone count as filled but hold no number, so they block it as well.
  for (const auto& [tool, text] : fields)
    if (!text->isEmpty() && !BarNumber(QLatin1String(tool), *text, decimal)) return false;
  return true;
}

Typed FilterTyped(const QString& tool, const QString& text, int code, const QString& decimal) {
  (void)text;
  (void)decimal;
  if (code == 0) return {0, false};
  if (tool == QLatin1String("ID_Fixture")) return {0, false};
  return {code, false};
}

QString NeighbourField(const QString& tool, bool right) {
  static const char* const fields[] = {"ID_Fixture", "ID_X", "ID_Y", "ID_Z", "ID_Inclination"};
  constexpr int count = 5;
  for (int i = 0; i < count; ++i) {
    if (tool != QLatin1String(fields[i])) continue;
    const int next = right ? i + 1 : i - 1;
    // The move does not wrap: left from ID_Fixture gives -1 and right from ID_Inclination gives 5,
    // and both return the empty name.
    return next >= 0 && next < count ? QString::fromLatin1(fields[next]) : QString();
  }
  return QString();
}

std::optional<QString> CompletedText(const QString& tool, const QString& text, const QLocale& locale) {
  QString pattern;
  if (IsPositionField(tool))
    pattern = QStringLiteral("0.000");
  else if (IsInclination(tool))
    pattern = QStringLiteral("0.0");
  else
    return std::nullopt;
  // Reading and formatting use the same locale, so the completed text can be read again: "12" in
  // the inclination becomes "12.0" where the mark is a point.
  const auto number = BarNumber(tool, text, locale.decimalPoint());
  if (!number) return text;
  return hv::widgets::FormatNumber(static_cast<float>(*number), pattern, locale);
}

std::optional<std::int32_t> RequestedPage(const QString& text, std::int32_t count, const QString& decimal) {
  const auto number = FieldNumber(text, decimal);
  if (!number) return std::nullopt;
  // Halves go to the even page: 2.5 asks for page 2 and 3.5 for page 4.
  std::int32_t page = WholeNumber(*number);
  if (page <= 0) page = 1;
  // This limit comes last and wins over the lower one, so a count of 0 gives page 0.
  if (page > count) page = count;
  return page;
}

QString PopupBandOfKey(const QString& key) {
  static const char* const table[][2] = {
      {"SOL", "ID_SolutionsObject"},        {"PRJ", "ID_ProjectObject"},
      {"STD", "ID_StandardObject"},         {"GRIDS", "ID_GridsObject"},
      {"GRID_", "ID_GridObject"},           {"CFGS", "ID_ConfigurationsObject"},
      {"CFG_", "ID_ConfigurationObject"},   {"GRPS_", "ID_GroupsObject"},
      {"GRP_", "ID_GroupObject"},           {"MASKS", "ID_MasksObject"},
      {"MASK_", "ID_MaskObject"},           {"OBSTRUCTS", "ID_ObstructsObject"},
      {"OBSTRUCT_", "ID_ObstructObject"},   {"CAMERAS", "ID_CamerasObject"},
      {"CAMERA_", "ID_CameraObject"},       {"OBSERVERS", "ID_ObserversObject"},
      {"OBSERVER_", "ID_ObserverObject"},   {"SHAPES", "ID_ShapesObject"},
      {"SHAPE_", "ID_ShapeObject"}};
  // The text may stand anywhere in the key and the first matching row wins. A key holding both
  // "CFG_" and "GRP_" gets the configuration band, so the place of a new row matters.
  for (const auto& row : table)
    if (key.contains(QLatin1String(row[0]))) return QString::fromLatin1(row[1]);
  return QString();
}

}  // namespace varizove::groupedition
