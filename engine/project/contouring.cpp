#include "engine/project/contouring.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"
#include "engine/project/boundary.h"
#include "engine/project/isolines.h"
#include "engine/project/mask.h"

namespace hv {

namespace {

// A result array the contouring can walk: positions and value per point, at
// least two points.
Status CheckResultShape(const FloatArray& values) {
  if (values.counts.size() != 2 || values.counts[0] != 4 || values.counts[1] < 2)
    return Code::E_INVALIDARG;
  return Status();
}

// The grid's counts must fit the points the results came with.
Status CheckCounts(std::int32_t countX, std::int32_t countY, const FloatArray& values) {
  if (countX < 0 || countY < 0 ||
      static_cast<std::int64_t>(countX) * countY > static_cast<std::int64_t>(values.counts[1]))
    return Code::E_INVALIDARG;
  return Status();
}

constexpr float kTenDegrees = 0.174532925f;

}  // namespace

Contouring::Contouring()
    : levels_(hv::Levels::Create()),
      ranges_(hv::Ranges::Create()),
      clipping_(hv::ClippingRegions::Create()) {
  levels_->Parent_(this);
  ranges_->Parent_(this);
  clipping_->Parent_(this);
}

Contouring::~Contouring() {
  levels_->Parent_(nullptr);
  ranges_->Parent_(nullptr);
  clipping_->Parent_(nullptr);
}

std::shared_ptr<Contouring> Contouring::Create() { return MakeObject<Contouring>(); }

// --- Selection -------------------------------------------------------------------------------

void Contouring::Invalidate(bool clippingRegions) {
  levels_->RemoveAll();
  ranges_->RemoveAll_();
  shading_.reset();
  if (clippingRegions) clipping_->RemoveAll_();
}

void Contouring::Calculation(std::int32_t value) {
  if (value == calculation_) return;
  calculation_ = value;
  Invalidate(false);
}

Status Contouring::IndexOfConfiguration(std::int32_t value) {
  if (value < 0) return Code::E_INVALIDARG;
  if (value == indexOfConfiguration_) return Status();
  indexOfConfiguration_ = value;
  Invalidate(false);
  return Status();
}

Status Contouring::IndexOfExtension(std::int32_t value) {
  if (value < -1) return Code::E_INVALIDARG;
  if (value == indexOfExtension_) return Status();
  indexOfExtension_ = value;
  Invalidate(false);
  return Status();
}

Status Contouring::IndexOfGrid(std::int32_t value) {
  if (value < 0) return Code::E_INVALIDARG;
  if (value == indexOfGrid_) return Status();
  indexOfGrid_ = value;
  Invalidate(true);
  return Status();
}

Status Contouring::Project(std::shared_ptr<Object> project) {
  if (project && !dynamic_cast<ContouringServices*>(project.get())) return Code::E_INVALIDARG;
  if (project == project_) return Status();
  project_ = std::move(project);
  Invalidate(true);
  return Status();
}

Status Contouring::MaxBitmapSize(std::int32_t value) {
  if (value < 100) return Code::E_INVALIDARG;
  maxBitmapSize_ = value;
  return Status();
}

Status Contouring::RangeColors(std::span<const OleColor> colors) {
  if (colors.size() != static_cast<std::size_t>(kRangeColorCount)) return Code::E_INVALIDARG;
  std::copy(colors.begin(), colors.end(), colors_.begin());
  return Status();
}

Status Contouring::RangeColors(const Variant& value) {
  if (value.IsEmpty()) {
    colors_ = kDefaultRangeColors;
    return Status();
  }
  // The values a Variant holds here are scalars, texts or arrays of single
  // reals: none is an array of integer colours.
  return Code::DISP_E_TYPEMISMATCH;
}

// --- Reading the project ---------------------------------------------------------------------

Result<ContouringServices*> Contouring::ReadyProject() const {
  if (!project_) return Code::E_POINTER;
  auto* services = dynamic_cast<ContouringServices*>(project_.get());
  if (!services) return Code::E_POINTER;
  if (project_->Recalculate()) return Error(Code::NotCalculated);
  return services;
}

Result<std::shared_ptr<Grid>> Contouring::SelectedGrid(const ContouringServices& services) const {
  std::shared_ptr<hv::Grids> grids = services.Grids();
  if (!grids) return Code::E_POINTER;
  return grids->Item(indexOfGrid_);
}

Result<FloatArray> Contouring::SelectedValues(const Grid& grid) const {
  HV_ASSIGN(FloatArray values,
            grid.Values(hvGlobalSystem, calculation_, indexOfConfiguration_, indexOfExtension_));
  HV_TRY(CheckResultShape(values));
  return values;
}

Status Contouring::GetMinMaxValue_(float& min, float& max) const {
  if (!project_) return Code::E_POINTER;
  auto* services = dynamic_cast<ContouringServices*>(project_.get());
  if (!services) return Code::E_POINTER;
  HV_ASSIGN(std::shared_ptr<Grid> grid, SelectedGrid(*services));
  HV_ASSIGN(min, grid->Summary(calculation_, hvMin, indexOfConfiguration_, indexOfExtension_));
  HV_ASSIGN(max, grid->Summary(calculation_, hvMax, indexOfConfiguration_, indexOfExtension_));
  return Status();
}

// --- Levels ------------------------------------------------------------------------------------

Status Contouring::AutomaticLevels_(bool allConfigurations) {
  levels_->RemoveAll();
  ranges_->RemoveAll_();
  shading_.reset();
  HV_ASSIGN(ContouringServices* services, ReadyProject());
  HV_ASSIGN(std::shared_ptr<Grid> grid, SelectedGrid(*services));
  float min = 0, max = 0;
  if (!allConfigurations) {
    HV_ASSIGN(min, grid->Summary(calculation_, hvMin, indexOfConfiguration_, indexOfExtension_));
    HV_ASSIGN(max, grid->Summary(calculation_, hvMax, indexOfConfiguration_, indexOfExtension_));
  } else {
    HV_ASSIGN(const std::int32_t configurations, services->CountConfigurations_());
    if (configurations < 1) return Code::E_INVALIDARG;
    for (std::int32_t i = 0; i < configurations; ++i) {
      HV_ASSIGN(const float low, grid->Summary(calculation_, hvMin, i, indexOfExtension_));
      HV_ASSIGN(const float high, grid->Summary(calculation_, hvMax, i, indexOfExtension_));
      min = i == 0 ? low : std::min(min, low);
      max = i == 0 ? high : std::max(max, high);
    }
  }
  // A refused value (the 16-level limit, the validation range) is skipped.
  for (float value : AutomaticLevels(min, max)) levels_->Add(value).status().ignore();
  return Status();
}

Status Contouring::GenerateLevels() { return AutomaticLevels_(false); }

Status Contouring::GenerateLevels2() { return AutomaticLevels_(true); }

// --- Curves ------------------------------------------------------------------------------------

Status Contouring::GenerateCurves() {
  HV_ASSIGN(ContouringServices* services, ReadyProject());
  HV_ASSIGN(std::shared_ptr<Grid> grid, SelectedGrid(*services));
  HV_ASSIGN(const FloatArray values, SelectedValues(*grid));

  const hvGridType type = grid->Type();
  HV_ASSIGN(const std::int32_t countX, grid->CountX());
  HV_ASSIGN(const std::int32_t countY, grid->CountY());
  HV_TRY(CheckCounts(countX, countY, values));
  HV_ASSIGN(const float spaceX, grid->SpaceX());
  HV_ASSIGN(std::shared_ptr<Point3D> start, grid->StartPoint());
  float orientation = 0, slope = 0, banking = 0;
  HV_TRY(grid->GetRevolving_(orientation, slope, banking));
  float offset = 0;
  if (type == hvPolarGrid) {
    HV_ASSIGN(offset, grid->Offset());
  }

  IsoGrid iso;
  iso.values = &values;
  iso.countX = countX;
  iso.countY = countY;
  iso.arcs = type != hvRectangularGrid;
  iso.spaceX = spaceX;
  iso.offset = offset;
  iso.origin = start->Position();
  iso.orientation = orientation;
  iso.slope = slope;
  iso.banking = banking;

  for (const auto& level : levels_->NewEnum_()) {
    level->RemoveAllSegments_();
    level->Curves()->RemoveAll_();
    try {
      MarchLevel(iso, level->Value(), level->Segments_());
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
  }

  const bool masksOn = grid->MasksON();
  auto excludeMasked = [&]() -> Status {
    std::shared_ptr<hv::Masks> masks = services->Masks();
    if (!masks) return Code::E_POINTER;
    const std::vector<Segments*> lists = levels_->SegmentLists_();
    masks->ExcludeSegments_(SegmentLevels(lists));
    return Status();
  };
  if (typeOfCurve_ == hvLinearCurve) {
    if (masksOn) HV_TRY(excludeMasked());
    HV_TRY(levels_->GenerateCurves_());
  } else {
    HV_TRY(levels_->GenerateCurves_());
    levels_->GenerateSplines_();
    if (masksOn) {
      // The smoothed points become segments again so that the masks cut the
      // smooth curves; they are not smoothed a second time.
      HV_TRY(levels_->RestoreSegments_());
      HV_TRY(excludeMasked());
      HV_TRY(levels_->GenerateCurves_());
    }
  }

  if (reference_ == hvLocalSystem) {
    HV_ASSIGN(start, grid->StartPoint());
    HV_TRY(grid->GetRevolving_(orientation, slope, banking));
    levels_->ChangeReference_(*start, orientation, slope, banking);
  }
  return Status();
}

// --- Shading -----------------------------------------------------------------------------------

Status Contouring::GenerateShading() {
  ranges_->RemoveAll_();
  shading_.reset();
  HV_ASSIGN(ContouringServices* services, ReadyProject());

  std::vector<float> levels = levels_->Values();
  if (levels.empty()) return Code::E_INVALIDARG;
  std::sort(levels.begin(), levels.end());

  std::shared_ptr<hv::Masks> masks = services->Masks();
  if (!masks) return Code::E_POINTER;
  HV_ASSIGN(std::shared_ptr<Grid> grid, SelectedGrid(*services));
  const bool masksOn = grid->MasksON();
  HV_ASSIGN(std::shared_ptr<Point3D> start, grid->StartPoint());
  float orientation = 0, slope = 0, banking = 0;
  HV_TRY(grid->GetRevolving_(orientation, slope, banking));
  float min = 0, max = 0;
  HV_ASSIGN(min, grid->Summary(calculation_, hvMin, indexOfConfiguration_, indexOfExtension_));
  HV_ASSIGN(max, grid->Summary(calculation_, hvMax, indexOfConfiguration_, indexOfExtension_));
  HV_ASSIGN(const FloatArray values, SelectedValues(*grid));

  ShadingGrid shading;
  const hvGridType type = grid->Type();
  shading.rectangular = type == hvRectangularGrid;
  HV_ASSIGN(shading.spaceX, grid->SpaceX());
  HV_ASSIGN(shading.spaceY, grid->SpaceY());
  HV_ASSIGN(shading.countX, grid->CountX());
  HV_ASSIGN(shading.countY, grid->CountY());
  HV_TRY(CheckCounts(shading.countX, shading.countY, values));
  if (!shading.rectangular) {
    if (EngineSetting().AngleUnit() == hvDegrees) shading.spaceY *= kDegreesToRadians;
    if (type == hvPolarGrid) {
      HV_ASSIGN(shading.offset, grid->Offset());
    }
  }
  try {
    shading.values.resize(static_cast<std::size_t>(values.counts[1]));
    for (std::int32_t k = 0; k < values.counts[1]; ++k)
      shading.values[static_cast<std::size_t>(k)] = values.at(3, k);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }

  HV_ASSIGN(const ShadingLayout layout, LayoutShading(shading, maxBitmapSize_));

  ShadingStyle style;
  style.rendering = rendering_;
  style.max = max;
  style.levels = levels;
  style.colors = colors_;
  style.masksColor = masksColor_;

  std::function<bool(float, float)> masked;
  if (masksOn) {
    masked = [&](float x, float y) {
      float z = 0;
      start->LocalToGlobal_(orientation, slope, banking, x, y, z);
      return !masks->MustBeCalculated1(x, y, z);
    };
  }
  HV_ASSIGN(RgbImage image, PaintShading(shading, layout, style, masked));

  // A true-colour picture shows every colour as asked, so the colour table
  // keeps its entries.
  if (rendering_ == hvColor) {
    for (const ShadingBand& band : ShadingBands(min, max, levels, colors_)) {
      if (auto added = ranges_->Add_(band.min, band.max, band.color); !added.ok()) {
        ranges_->RemoveAll_();
        return added.status();
      }
    }
  }
  try {
    shading_ = std::make_shared<const RgbImage>(std::move(image));
  } catch (const std::bad_alloc&) {
    ranges_->RemoveAll_();
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

// --- Clipping regions --------------------------------------------------------------------------

Status Contouring::GenerateClippingRegions() {
  clipping_->RemoveAll_();
  if (!project_) return Code::E_POINTER;
  auto* services = dynamic_cast<ContouringServices*>(project_.get());
  if (!services) return Code::E_POINTER;
  HV_ASSIGN(std::shared_ptr<Grid> grid, SelectedGrid(*services));
  if (!grid->MasksON()) return Status();

  HV_ASSIGN(std::shared_ptr<Point3D> start, grid->StartPoint());
  float orientation = 0, slope = 0, banking = 0;
  HV_TRY(grid->GetRevolving_(orientation, slope, banking));
  std::shared_ptr<hv::Masks> masks = services->Masks();
  if (!masks) return Code::E_POINTER;

  // Each point goes onto the grid's plane and, when asked, into its frame.
  auto add = [&](ClippingRegion& region, float x, float y) {
    float z = 0;
    // Only a grid without a type has no plane: its points then stay at height 0.
    grid->Projection_(x, y, z).ignore();
    if (reference_ == hvLocalSystem) start->GlobalToLocal_(orientation, slope, banking, x, y, z);
    return region.AddPoint_(x, y);
  };

  for (std::int32_t i = 0; i < masks->Count(); ++i) {
    HV_ASSIGN(std::shared_ptr<Mask> mask, masks->Item(i));
    if (!mask->Enabled()) continue;
    for (hvBoundaryOfMask which : {hvOutsideBoundary, hvInsideBoundary}) {
      HV_ASSIGN(std::shared_ptr<Boundary> outline, mask->Boundary(which));
      switch (outline->Type()) {
        case hvRectangularBoundary:
        case hvPolylineBoundary: {
          HV_ASSIGN(std::shared_ptr<ClippingRegion> region, clipping_->Add_());
          HV_ASSIGN(const std::int32_t count, outline->Count());
          for (std::int32_t k = 0; k < count; ++k) {
            HV_ASSIGN(const BoundaryPosition p, outline->GetPosition(k, -1));
            HV_TRY(add(*region, p.x, p.y));
          }
          if (count > 2) {
            HV_ASSIGN(const BoundaryPosition p, outline->GetPosition(0, -1));
            HV_TRY(add(*region, p.x, p.y));
          }
          break;
        }
        case hvCircularBoundary: {
          HV_ASSIGN(std::shared_ptr<ClippingRegion> region, clipping_->Add_());
          HV_ASSIGN(std::shared_ptr<Point3D> centre, outline->StartPoint());
          HV_ASSIGN(const float radius, outline->Radius());
          for (int k = 0; k <= 36; ++k) {
            const float angle = static_cast<float>(k) * kTenDegrees;
            HV_TRY(add(*region, centre->x() + radius * std::cos(angle),
                       centre->y() + radius * std::sin(angle)));
          }
          break;
        }
        default:
          break;
      }
    }
  }
  return Status();
}

Status Contouring::Generate() {
  HV_TRY(GenerateCurves());
  HV_TRY(GenerateShading());
  return GenerateClippingRegions();
}

}  // namespace hv
