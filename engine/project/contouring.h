// The contouring of one grid result: its iso-values (levels), the iso-curves
// through the grid, a shaded picture with the colour bands of its legend, and
// the outlines of the masks that apply to the grid. A result view or a report
// page makes one, hands it the project, selects the grid, configuration,
// extension (camera or viewing direction) and quantity, chooses or generates
// the levels and calls Generate. Nothing of it is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"
#include "engine/project/clipping.h"
#include "engine/project/levels.h"
#include "engine/project/ranges.h"
#include "engine/project/shading.h"

namespace hv {

class Grid;
class Grids;
class Masks;

// What the contouring reads of the project it is given. The project implements
// this interface beside hv::Object, whose Recalculate flag tells whether its
// results are out of date (the contouring then refuses to generate). The
// contouring changes nothing of what it reads.
//
// - Grids, Masks: the project's own collections (never null in a project).
// - CountConfigurations_: the Count of the project's configurations collection
//   (the member of the same name in ProjectServices answers the same).
class ContouringServices {
 public:
  virtual ~ContouringServices() = default;

  virtual std::shared_ptr<hv::Grids> Grids() const = 0;
  virtual std::shared_ptr<hv::Masks> Masks() const = 0;
  virtual Result<std::int32_t> CountConfigurations_() const = 0;
};

enum hvCurveType : std::int32_t { hvLinearCurve = 0, hvSplineCurve = 1 };

class Contouring : public Object {
 public:
  static std::shared_ptr<Contouring> Create();
  std::string_view ProgID() const override { return "HVCompute.Contouring"; }
  ~Contouring() override;

  // --- Products -------------------------------------------------------------------------
  std::shared_ptr<hv::Levels> Levels() const { return levels_; }
  // The last generated picture, or null.
  std::shared_ptr<const RgbImage> Shading() const { return shading_; }
  std::shared_ptr<hv::Ranges> Ranges() const { return ranges_; }
  std::shared_ptr<hv::ClippingRegions> ClippingRegions() const { return clipping_; }

  // --- Generation -----------------------------------------------------------------------
  // Automatic levels from the selected configuration's range of results.
  Status GenerateLevels();
  // Automatic levels from the range over every configuration.
  Status GenerateLevels2();
  // Iso-curves of every level; masks cut them when the grid's MasksON is set.
  Status GenerateCurves();
  // The shaded picture and, in colour, its bands (needs at least one level).
  Status GenerateShading();
  // The enabled masks' outlines when the grid's MasksON is set.
  Status GenerateClippingRegions();
  // Curves, shading, clipping regions; the first failure stops.
  Status Generate();

  // --- Selection (a change empties the levels and bands and drops the picture) ---------
  std::int32_t Calculation() const { return calculation_; }
  void Calculation(std::int32_t value);
  std::int32_t IndexOfConfiguration() const { return indexOfConfiguration_; }
  Status IndexOfConfiguration(std::int32_t value);  // negative: E_INVALIDARG
  std::int32_t IndexOfExtension() const { return indexOfExtension_; }
  Status IndexOfExtension(std::int32_t value);  // below -1: E_INVALIDARG
  // These two empty the clipping regions as well.
  std::int32_t IndexOfGrid() const { return indexOfGrid_; }
  Status IndexOfGrid(std::int32_t value);  // negative: E_INVALIDARG
  std::shared_ptr<Object> Project() const { return project_; }
  // Null is allowed; an object that is no project (no ContouringServices): E_INVALIDARG.
  Status Project(std::shared_ptr<Object> project);

  // The selected result's minimum and maximum.
  Status GetMinMaxValue_(float& min, float& max) const;

  // --- Plain settings, used by the next generation --------------------------------------
  hvReferenceSystem Reference() const { return reference_; }
  void Reference(hvReferenceSystem value) { reference_ = value; }
  std::int32_t MaxBitmapSize() const { return maxBitmapSize_; }
  Status MaxBitmapSize(std::int32_t value);  // below 100: E_INVALIDARG
  OleColor MasksColor() const { return masksColor_; }
  void MasksColor(OleColor value) { masksColor_ = value; }
  hvRendering Rendering() const { return rendering_; }
  void Rendering(hvRendering value) { rendering_ = value; }
  hvCurveType TypeOfCurve() const { return typeOfCurve_; }
  void TypeOfCurve(hvCurveType value) { typeOfCurve_ = value; }
  // While set, Levels().Add refuses values outside the selected result's range.
  bool AutoValidate() const { return autoValidate_; }
  void AutoValidate(bool value) { autoValidate_ = value; }

  // The 17 band colours (0x00BBGGRR).
  const RangeColorTable& RangeColors() const { return colors_; }
  // Exactly 17 colours, else E_INVALIDARG.
  Status RangeColors(std::span<const OleColor> colors);
  // An empty value restores the default colours; any other value held here is
  // no array of integers: DISP_E_TYPEMISMATCH.
  Status RangeColors(const Variant& value);

 protected:
  Contouring();

 private:
  // The project's services once it is set and its results are up to date.
  Result<ContouringServices*> ReadyProject() const;
  Result<std::shared_ptr<Grid>> SelectedGrid(const ContouringServices& services) const;
  Result<FloatArray> SelectedValues(const Grid& grid) const;
  Status AutomaticLevels_(bool allConfigurations);
  void Invalidate(bool clippingRegions);

  std::shared_ptr<hv::Levels> levels_;
  std::shared_ptr<hv::Ranges> ranges_;
  std::shared_ptr<hv::ClippingRegions> clipping_;
  std::shared_ptr<const RgbImage> shading_;
  std::shared_ptr<Object> project_;
  std::int32_t calculation_ = 1;  // illuminance
  std::int32_t indexOfGrid_ = 0;
  std::int32_t indexOfConfiguration_ = 0;
  std::int32_t indexOfExtension_ = -1;
  hvReferenceSystem reference_ = hvGlobalSystem;
  OleColor masksColor_ = kWhite;
  std::int32_t maxBitmapSize_ = 200;
  hvRendering rendering_ = hvColor;
  hvCurveType typeOfCurve_ = hvLinearCurve;
  RangeColorTable colors_ = kDefaultRangeColors;
  bool autoValidate_ = false;
};

}  // namespace hv
