/*
 * Fills lists of road reflection tables, finds their Qo, supplies a luminaire browser with its
 * texts, and answers its questions about photometric files. Qo comes from the catalogue first and
 * from the engine's own table file only when the catalogue has no row. The preview curves share
 * one plan: PolarCurvesOf fixes which plane, colour and side belong to each index, and
 * MatrixPolarCurves picks its entry from there and reads the intensities. Failures come back as
 * false, an empty value or no selection, never as a message.
 */
#include "varizove/services/catalogue_procedures.h"

#include <filesystem>

#include "catalog/db/catalog_files.h"
#include "controls/photometric/engine_array.h"
#include "base/text.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/road_matrix.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

namespace fs = std::filesystem;
using hv::selection::hvFixtureManager;

void FillRTables(QComboBox& list, const hvFixtureManager& manager, const QString& rTableByDefault) {
  list.clear();
  const auto tables = manager.GetRTables();
  // Stays true only while the look-up succeeded and each row had a number; a list cut short keeps
  // its items but gets no selection.
  bool whole = tables.has_value();
  if (tables) {
    for (const hv::catalog::RTableRow& table : *tables) {
      if (!table.cNumber) {
        whole = false;
        break;
      }
      list.addItem(QString::fromStdString(*table.cNumber));
    }
  }
  int chosen = -1;
  if (whole && list.count() > 0)
    chosen = rTableByDefault.isEmpty() ? 0 : list.findText(rTableByDefault, Qt::MatchFixedString);
  // The list chooses its first item by itself: the choice is always set here.
  list.setCurrentIndex(chosen);
}

bool RTableQo(const hvFixtureManager& manager, const QString& number, float& qo) {
  // The number is bound as it stands: an empty number asks for the table "",
  // never for every table.
  const auto tables = manager.GetRTables(number.toStdString());
  if (!tables) return false;
  // Only an empty result falls back to the engine's file. On that path a failure sets `qo` to 0,
  // while the failures around it leave `qo` untouched.
  if (tables->empty()) return DefaultQo(number, qo);
  const hv::catalog::OptSingle& found = tables->front().dQo;
  if (!found) return false;
  qo = *found;
  return true;
}

bool DefaultQo(const QString& number, float& qo) {
  const auto table = hv::RoadMatrix::Create();
  // AutoRead is switched on before the number is given, and QoByDefault is asked only once both
  // calls have succeeded.
  if (table->AutoRead(true).ok() && table->Number(hv::Text(number.toStdU16String())).ok()) {
    if (const hv::Result<float> byDefault = table->QoByDefault()) {
      qo = *byDefault;
      return true;
    }
  }
  qo = 0;
  return false;
}

namespace {

struct Caption {
  std::int32_t text;
  bool colon;  // followed by " :"
};

// The user-interface text of each hvIDRes caption, from hvIDDatabase (1) to
// hvIDTypeFlux (30).
constexpr Caption kCaptions[30] = {
    {2768, false}, {2769, false}, {2770, false}, {2775, false}, {2751, false}, {2752, false},
    {2753, false}, {2754, true},  {2756, false}, {2757, false}, {2758, false}, {2759, false},
    {2760, false}, {2761, false}, {2762, false}, {2763, false}, {2764, false}, {2765, false},
    {2766, true},  {2767, true},  {2776, false}, {2771, false}, {2772, false}, {2773, false},
    {2774, false}, {2755, false}, {2873, false}, {9720, false}, {9721, false},
    {9722, false}};

}  // namespace

QString MatrixBrowserCaption(std::int32_t id) {
  // The table is indexed by id - 1, so id 8 reads entry 7: text 2754 followed by a colon. This
  // check keeps 0, negative ids and ids above 30 out of the array.
  if (id < 1 || id > static_cast<std::int32_t>(std::size(kCaptions))) return {};
  const Caption& caption = kCaptions[id - 1];
  return UIText(caption.text) + (caption.colon ? QStringLiteral(" :") : QString());
}

QString PollutionCategoryText(std::int32_t code) {
  // Codes 1 to 3 map to the consecutive texts 2777 to 2779; any other code gives an empty string.
  return code >= 1 && code <= 3 ? UIText(2776 + code) : QString();
}

QString CleaningCycleText(std::int32_t code) {
  // Each language puts the months in the plural its numbers take.
  static constexpr int kMonths[] = {12, 18, 24, 36};
  // Code 3 reads kMonths[2] and puts 24 in place of %1; a code outside 1 to 4 never reaches the
  // array.
  return code >= 1 && code <= 4 ? UIText(9908, QStringLiteral("%1 months")).arg(kMonths[code - 1]) : QString();
}

bool MatrixFileExists(const std::string& fileName, std::int32_t format, float& incLab) {
  const fs::path path(fileName);
  // A path that ends in a separator has no file name and is turned down before the folder is
  // searched.
  if (!path.has_filename()) return false;
  const fs::path found = hv::catalog::FindFileNoCase(path.parent_path(), path.filename().string());
  if (found.empty()) return false;
  // Other formats need only the file's presence; they are not read, and `incLab` keeps its value.
  if (format != hv::hvCIBFormat) return true;
  const auto matrix = hv::Matrix::Create();
  // The name is given last, after format and AutoRead, and Loaded is checked besides the statuses.
  // `incLab` is written only when the whole chain holds.
  if (matrix->Format(hv::hvCIBFormat).failed() || matrix->AutoRead(true).failed() ||
      matrix->Filename(hv::Utf8ToUtf16(found.string())).failed() || !matrix->Loaded())
    return false;
  incLab = matrix->InclinationInLaboratory();
  return true;
}

std::vector<PolarCurvePlan> PolarCurvesOf(std::int32_t category, float maxPlane) {
  // The order is a contract: MatrixPolarCurves uses its index as the position in this vector, so a
  // new curve can only go at the end without renumbering the others.
  std::vector<PolarCurvePlan> plan = {
      {0, kCurveRed, 0}, {180, kCurveRed, 1}, {90, kCurveGreen, 0}, {270, kCurveGreen, 1}};
  if (DrawsMaximumPlanes(category)) {
    // A maximum at 30 gives 150; one at 200 gives -20, brought back into range as 340.
    const float opposite = 180 - maxPlane;
    plan.push_back({maxPlane, kCurveBlue, 0});
    plan.push_back({opposite < 0 ? opposite + 360 : opposite, kCurveBlue, 1});
  }
  return plan;
}

// Category 4 has neither low bit set and gets no maximum curves; 5 and 6 do, and so does 0.
bool DrawsMaximumPlanes(std::int32_t category) { return category == 0 || (category & 3) != 0; }

void MatrixPolarCurves(const std::string& matrix, std::int32_t format, std::int32_t& position,
                       std::int32_t index, hv::photometric::Variant& values, std::uint32_t& colour,
                       std::int32_t category, float* plane) {
  values = {};
  if (index < 0 || index > 5) return;
  // Together with the check above this keeps the index inside the plan, which has four entries
  // when the maximum planes are not drawn.
  if (index >= 4 && !DrawsMaximumPlanes(category)) return;

  // The user's file is named with its folder; a catalogue matrix by its number.
  const bool file = matrix.find_first_of("/\\") != std::string::npos;
  const auto table = hv::Matrix::Create();
  if (table->AutoRead(true).failed() || table->Format(static_cast<hv::hvMatrixFormat>(format)).failed() ||
      (file ? table->Filename(hv::Utf8ToUtf16(matrix)) : table->Number(hv::Utf8ToUtf16(matrix))).failed() ||
      !table->Loaded())
    return;
  float maxPlane = 0;
  // Only curves 4 and 5 depend on the azimuth. For the first four, maxPlane stays 0 and affects
  // nothing they use, so a matrix whose azimuth fails can still show them.
  if (index >= 4) {
    const hv::Result<float> azimuth = table->AzimuthForMaxIntensity();
    if (!azimuth) return;
    maxPlane = *azimuth;
  }
  const PolarCurvePlan curve = PolarCurvesOf(category, maxPlane)[static_cast<std::size_t>(index)];
  const hv::Result<hv::FloatArray> intensities = table->IntensitiesInPlan(hv::hvDefaultInterpolation, curve.plane);
  if (!intensities) return;
  // The outputs are written only from here on, when nothing can fail any more, so that side,
  // colour and plane never change without a curve to go with them.
  values = hv::photometric::FromEngineArray(*intensities);
  colour = curve.colour;
  position = curve.position;
  if (plane) *plane = curve.plane;
}

}  // namespace mdlGlobal
