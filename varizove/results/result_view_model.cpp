// ResultViewModel: the result window's panels, values table and iso drawing.
#include "varizove/results/result_view_model.h"

#include <span>

#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "engine/core/setting.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/project/contouring.h"
#include "engine/project/levels.h"
#include "engine/project/project.h"
#include "engine/project/ranges.h"
#include "platform/widgets/desktop.h"
#include "varizove/results/iso_view_copy.h"
#include "varizove/results/levels_text.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

namespace {

// The diagram's title of a quantity (illuminance for ILE); empty for any other code.
QString QuantityTitle(std::int32_t Clc) {
  switch (Clc) {
    case hv::hvIlluminance:
    case hv::hvILE: return mdlGlobal::UIText(1272, QStringLiteral("Illuminance"));
    case hv::hvLuminance: return mdlGlobal::UIText(1273, QStringLiteral("Luminance"));
    case hv::hvIntensity: return mdlGlobal::UIText(1274, QStringLiteral("Intensity"));
    case hv::hvRadialIlluminance: return mdlGlobal::UIText(1275, QStringLiteral("Radial illuminance"));
    case hv::hvHemiSpheric: return mdlGlobal::UIText(1276, QStringLiteral("Hemi-spherical illuminance"));
    case hv::hvHemiCylindric: return mdlGlobal::UIText(1277, QStringLiteral("Semi-cylindrical illuminance"));
    default: return {};
  }
}

// The contouring takes a shared, non-const object, hence the cast. The project must already be
// owned by a shared_ptr, otherwise shared_from_this throws.
std::shared_ptr<hv::Object> Shared(const hv::Project& project) {
  return std::const_pointer_cast<hv::Object>(project.shared_from_this());
}

}  // namespace

ResultViewModel::ResultViewModel(hv::widgets::SpreadModel& values)
    : values_(values), iso_(hv::photometric::IsoDiagram::Create()), contouring_(hv::Contouring::Create()) {
  // The reference system and the bitmap limit are set here once; the drawing methods below rely on
  // them and do not set them again.
  contouring_->Reference(hv::hvLocalSystem);
  mdlGlobal::ThrowIfFailed(contouring_->MaxBitmapSize(512));
}

ResultViewModel::~ResultViewModel() = default;

ResultPanel ResultViewModel::PanelOf(std::int32_t what) {
  switch (what) {
    case 1: return ResultPanel::Iso;
    case 2: return ResultPanel::Values;
    case 3: return ResultPanel::Summary;
    default: return ResultPanel::None;
  }
}

// ---- the values table ------------------------------------------------------------------

void ResultViewModel::FillValues(const hv::Project& project, const ResultSelection& which, bool showLongitudinal,
                                 bool showTransversal, const hv::widgets::SpreadModel::Measure& measure) {
  const ValuesTableRequest request{which.configuration, which.grid,    which.calculation,
                                   which.extension,     showLongitudinal, showTransversal};
  mdlGlobal::ThrowIfFailed(FillValuesTable(values_, project, request, measure));
}

void ResultViewModel::ResetValues() {
  values_.SetMaxCols(0);
  values_.SetMaxRows(0);
}

// ---- the iso drawing -----------------------------------------------------------------------

void ResultViewModel::UpdateDecimals(std::int32_t Clc) {
  // Axes, legend and curve labels read as the values grid beside them does.
  iso_->DecimalMark(QString::fromStdString(hv::widgets::LocaleSeparators().decimal));
  // The decimal mark is already set at this point, so it follows the locale even for a code that
  // has no precision of its own.
  const std::optional<hv::hvPrecisionCode> precision = QuantityPrecision(Clc);
  if (!precision) return;
  // A precision that cannot be read counts as 0 decimals.
  iso_->DecimalValue(hv::EngineSetting().Precision(*precision).value_or(0));
}

bool ResultViewModel::FillIso(bool justDecimals, const hv::Project& project, const ResultSelection& which,
                              const IsoLook& look) {
  UpdateDecimals(which.calculation);
  // Curves, note, levels text and current result all stay as the last full drawing left them.
  if (justDecimals) return true;
  // A free grid's positions span no surface to draw curves over: its view
  // stays empty, which is no failure.
  const hv::Result<std::shared_ptr<hv::Grid>> grid = project.Grids()->Item(which.grid);
  // A grid that cannot be fetched counts as not free. DrawIso then fetches it again, meets the
  // same refusal and makes the result false.
  const bool free = grid.ok() && (*grid)->Type() == hv::hvFreeGrid;
  isoNote_ = free ? mdlGlobal::UIText(9641, QStringLiteral("Iso-curves need a rectangular grid: the points of this "
                                                          "grid do not lie on a rectangle."))
                  : QString();
  // The abort status stands for no real failure: it sends a free grid through the same clearing as
  // a failed drawing, and the last return turns it into success.
  const hv::Status drawn = free ? hv::Status(hv::Code::E_ABORT) : DrawIso(project, which, look);
  // A closed project is never held by the drawing, drawn or not.
  contouring_->Project(nullptr).ignore();
  if (drawn.ok()) return true;
  // DrawIso can stop halfway, with some parts new and others from the drawing before, so these are
  // emptied together rather than shown mixed.
  iso_->PutRefShading(nullptr).ignore();
  iso_->Levels()->RemoveAll();
  iso_->Ranges()->RemoveAll();
  return free;
}

// Reads current_, so the caller sets that first. The project goes in before the indexes that refer
// to it. On success or refusal the contouring may hold the project, and the callers release it
// with Project(nullptr).
hv::Status ResultViewModel::SelectResult(const hv::Project& project) {
  HV_TRY(contouring_->Project(Shared(project)));
  HV_TRY(contouring_->IndexOfGrid(current_.grid));
  HV_TRY(contouring_->IndexOfConfiguration(current_.configuration));
  HV_TRY(contouring_->IndexOfExtension(current_.extension));
  contouring_->Calculation(current_.calculation);
  return {};
}

// Sets up the diagram's geometry, then the contouring's colours, selection and levels, generates,
// and copies the outcome into the diagram. It returns at the first refusal with both objects
// partly changed; FillIso does the cleaning up and releases the project.
hv::Status ResultViewModel::DrawIso(const hv::Project& project, const ResultSelection& which, const IsoLook& look) {
  HV_ASSIGN(const std::shared_ptr<hv::Grid> grid, project.Grids()->Item(which.grid));
  HV_ASSIGN(const float orientation, grid->Orientation());
  HV_ASSIGN(const float slope, grid->Slope());
  HV_ASSIGN(const float banking, grid->Banking());
  HV_ASSIGN(const std::shared_ptr<hv::Point3D> start, grid->StartPoint());
  // A turned grid is drawn in its own axes, from its start point.
  const bool unturned = orientation == 0.0f && slope == 0.0f && banking == 0.0f;
  // An unturned grid starting at 2, 3 gets axes that begin at 2 and 3; the same grid turned by 30
  // degrees gets axes that begin at 0.
  iso_->x(unturned ? start->x() : 0.0f);
  iso_->y(unturned ? start->y() : 0.0f);
  HV_ASSIGN(const std::int32_t countX, grid->CountX());
  HV_ASSIGN(const std::int32_t countY, grid->CountY());
  HV_ASSIGN(const float spaceX, grid->SpaceX());
  HV_ASSIGN(const float spaceY, grid->SpaceY());
  iso_->CountX(countX);
  iso_->CountY(countY);
  iso_->SpaceX(spaceX);
  iso_->SpaceY(spaceY);

  // Colours are passed on each drawing, even without a palette, because the contouring outlives
  // the drawing and may still hold the palette of an earlier one.
  if (look.palette)
    HV_TRY(contouring_->RangeColors(std::span<const hv::OleColor>(look.palette->data(), look.palette->size())));
  else
    HV_TRY(contouring_->RangeColors(hv::Variant()));
  // Must come before SelectResult, which takes its indexes from current_. It stays set when a
  // later step fails.
  current_ = which;
  HV_TRY(SelectResult(project));

  HV_ASSIGN(const hv::Variant stored, grid->Levels(which.calculation, which.configuration, which.extension));
  std::vector<float> values;
  // Levels stored in the grid win; only without them are levels generated, and then the values are
  // read back from the contouring.
  if (stored.IsEmpty()) {
    HV_TRY(contouring_->GenerateLevels2());
    values = contouring_->Levels()->Values();
  } else {
    HV_ASSIGN(values, stored.ToFloatVector());
    contouring_->Levels()->RemoveAll();
    // A level the contouring refuses (a 17th, or one too near another) is
    // left out of the drawing but stays in the text.
    for (float value : values) contouring_->Levels()->Add(value).status().ignore();
  }
  // Written from the full list, not from what the contouring accepted, and before Generate, so the
  // text is there even when generating fails.
  levelsText_ = LevelsText(values);
  contouring_->TypeOfCurve(look.smoothing ? hv::hvSplineCurve : hv::hvLinearCurve);
  // Needs the levels, colours and curve type set above, and comes before the copies below, which
  // read its outcome.
  HV_TRY(contouring_->Generate());

  // A quantity without a title leaves the diagram's previous title in place.
  if (const QString title = QuantityTitle(which.calculation); !title.isEmpty()) iso_->TitleOfGraph(title);
  iso_->Isotropic(look.isotropic);
  iso_->Mode(look.isoCurves ? hv::photometric::hvIsoCurves : hv::photometric::hvShading);
  // Shading, levels and regions are copied in either mode; the mode set above does not limit what
  // the diagram receives.
  HV_TRY(CopyIsoShading(*contouring_, *iso_));
  if (grid->Type() == hv::hvPolarGrid) {
    HV_ASSIGN(const float offset, grid->Offset());
    iso_->IsoScale(hv::photometric::hvPolar);
    iso_->Offset(offset);
  } else {
    iso_->IsoScale(hv::photometric::hvCartesian);
  }

  HV_TRY(CopyIsoLevels(*contouring_, *iso_));
  HV_TRY(CopyIsoRanges(*contouring_, *iso_));
  HV_TRY(CopyIsoRegions(*contouring_, *iso_));
  return {};
}

// Generates on the shared contouring, so the levels held there are replaced. The diagram and
// levelsText_ are not touched, so the drawing on show and its text stay as they are.
std::optional<QString> ResultViewModel::DefaultLevels(const hv::Project& project) {
  hv::Status generated = SelectResult(project);
  if (generated.ok()) generated = contouring_->GenerateLevels2();
  std::optional<QString> text;
  if (generated.ok()) text = LevelsText(contouring_->Levels()->Values());
  // Reached on refusal too, so the project is let go either way.
  contouring_->Project(nullptr).ignore();
  return text;
}

// Min is written before the maximum is asked for, so when that second request throws, Min has
// already changed and Max has not.
void ResultViewModel::GetMinMaxValues(const hv::Project& project, float& Min, float& Max) const {
  const std::shared_ptr<hv::Grid> grid = mdlGlobal::ValueOrThrow(project.Grids()->Item(current_.grid));
  Min = mdlGlobal::ValueOrThrow(
      grid->Summary(current_.calculation, hv::hvMin, current_.configuration, current_.extension));
  Max = mdlGlobal::ValueOrThrow(
      grid->Summary(current_.calculation, hv::hvMax, current_.configuration, current_.extension));
}

// Const covers the model only: the grid reached through the project is changed. levelsText_ keeps
// the old levels until FillIso draws again and reads the stored ones.
void ResultViewModel::StoreLevels(const hv::Project& project, const std::vector<float>& levels) const {
  const std::shared_ptr<hv::Grid> grid = mdlGlobal::ValueOrThrow(project.Grids()->Item(current_.grid));
  mdlGlobal::ThrowIfFailed(grid->Levels(current_.calculation, current_.configuration, current_.extension,
                                        hv::Variant(hv::FloatArray::OneDimension(levels))));
}

}  // namespace varizove
