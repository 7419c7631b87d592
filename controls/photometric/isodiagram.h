// The iso diagram: iso-lines with value labels, or a shading picture with a
// legend of colour bands, over a cartesian or a polar grid, with region
// outlines drawn over the plot.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/gdi.h"
#include "controls/photometric/isodata.h"
#include "controls/photometric/isodispid.h"

namespace hv::photometric {

class IsoDiagram : public DiagramControl {
 public:
  static std::shared_ptr<IsoDiagram> Create();

  bool Isotropic() const { return isotropic_; }
  void Isotropic(bool v) { Put(isotropic_, v, iso_dispid::Isotropic); }
  hvIsoScale IsoScale() const { return isoScale_; }
  void IsoScale(hvIsoScale v) { Put(isoScale_, v, iso_dispid::IsoScale); }
  hvMode Mode() const { return mode_; }
  void Mode(hvMode v) { Put(mode_, v, iso_dispid::Mode); }
  std::shared_ptr<IsoLevels> Levels() const { return levels_; }
  std::int32_t CountX() const { return countX_; }
  void CountX(std::int32_t v) { Put(countX_, v, iso_dispid::CountX); }
  std::int32_t CountY() const { return countY_; }
  void CountY(std::int32_t v) { Put(countY_, v, iso_dispid::CountY); }
  float SpaceX() const { return spaceX_; }
  void SpaceX(float v) { Put(spaceX_, v, iso_dispid::SpaceX); }
  float SpaceY() const { return spaceY_; }
  void SpaceY(float v) { Put(spaceY_, v, iso_dispid::SpaceY); }
  float Offset() const { return offset_; }
  void Offset(float v) { Put(offset_, v, iso_dispid::Offset); }
  std::int32_t DecimalAxis() const { return decimalAxis_; }
  void DecimalAxis(std::int32_t v) { Put(decimalAxis_, v, iso_dispid::DecimalAxis); }
  std::int32_t DecimalValue() const { return decimalValue_; }
  void DecimalValue(std::int32_t v) { Put(decimalValue_, v, iso_dispid::DecimalValue); }
  QString Unit() const { return unit_; }
  void Unit(const QString& v) { Put(unit_, v, iso_dispid::Unit); }
  bool GridLine() const { return gridLine_; }
  void GridLine(bool v) { Put(gridLine_, v, iso_dispid::GridLine); }
  PictureRef Shading() const { return shading_; }
  // Put keeps a copy of the picture, putref the picture itself; both ask the
  // property-change listeners first and answer S_FALSE when one refuses.
  Status Shading(const PictureRef& picture);
  Status PutRefShading(const PictureRef& picture);
  std::shared_ptr<IsoRanges> Ranges() const { return ranges_; }
  hvLegendPosition LegendPosition() const { return legendPosition_; }
  void LegendPosition(hvLegendPosition v) { Put(legendPosition_, v, iso_dispid::LegendPosition); }
  std::int32_t DecimalAngle() const { return decimalAngle_; }
  void DecimalAngle(std::int32_t v) { Put(decimalAngle_, v, iso_dispid::DecimalAngle); }
  std::shared_ptr<IsoRegions> Regions() const { return regions_; }
  bool LabelBorder() const { return labelBorder_; }
  void LabelBorder(bool v) { Put(labelBorder_, v, iso_dispid::LabelBorder); }
  float x() const { return x_; }
  void x(float v) { Put(x_, v, iso_dispid::x); }
  float y() const { return y_; }
  void y(float v) { Put(y_, v, iso_dispid::y); }
  bool YAxis() const { return yAxis_; }
  void YAxis(bool v) { Put(yAxis_, v, iso_dispid::YAxis); }

  // A bitmap of the control's client size with the diagram drawn as on the screen.
  Result<PictureRef> GetPicture() const;

  Status DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                     bool background) const override;
  Result<Variant> GetProperty(int dispid) const override;
  Status PutProperty(int dispid, const Variant& value) override;
  QString PrintDocumentName() const override { return QStringLiteral("Iso diagram"); }
  std::vector<PropertyPageKind> PropertyPages() const override;
  QString TypeName() const override { return QStringLiteral("IsoDiagram"); }
  const std::vector<PersistedProperty>& PersistedProperties() const override;

  IsoDiagram();

 protected:
  std::vector<int> GraphProperties() const override;
  std::vector<int> TitleProperties() const override;
  std::vector<int> AppearanceProperties() const override;

 private:
  bool isotropic_ = true;
  hvIsoScale isoScale_ = hvCartesian;
  hvMode mode_ = hvIsoCurves;
  std::int32_t countX_ = 0, countY_ = 0;
  float spaceX_ = 0.0f, spaceY_ = 0.0f, offset_ = 0.0f;
  std::int32_t decimalAxis_ = 3, decimalValue_ = 0, decimalAngle_ = 0;
  QString unit_ = QStringLiteral("[m]");
  bool gridLine_ = true;
  PictureRef shading_;
  hvLegendPosition legendPosition_ = hvRightSide;
  bool labelBorder_ = false;
  float x_ = 0.0f, y_ = 0.0f;
  bool yAxis_ = false;
  std::shared_ptr<IsoLevels> levels_;
  std::shared_ptr<IsoRanges> ranges_;
  std::shared_ptr<IsoRegions> regions_;
};

// A text of a scale or of the legend in the box it is drawn in.
struct IsoLabel {
  gdi::Rect box;
  QString text;
};

// One colour band of the shading legend.
struct IsoLegendEntry {
  gdi::Rect square;  // filled with the band's colour
  IsoLabel label;    // "max - min"
  std::uint32_t color = 0;
};

// One position of a cartesian axis: its label (labelled positions only), the
// tick marks on both sides of the plot and the dotted grid line across it.
struct IsoCartesianStep {
  std::optional<IsoLabel> label;
  std::array<QLine, 2> ticks;
  std::optional<QLine> grid;
};

// One position of the polar radius axis: the dotted grid circle (its box;
// drawn whole, as the upper half or as a quarter by the quarter turns), then
// a label and a tick mark on each half axis drawn.
struct IsoRadiusStep {
  struct Mark {
    std::optional<IsoLabel> label;
    QLine tick;
  };
  std::optional<gdi::Rect> circle;
  std::vector<Mark> marks;
};

// One position of the polar angle scale.
struct IsoAngleStep {
  std::optional<IsoLabel> label;
  QLine tick;
  std::optional<QLine> grid;
};

// Where the iso diagram's parts go inside the working rectangle the common
// frame leaves; what the painter draws, in its order.
struct IsoGeometry {
  int nX = 0, nY = 0;              // effective counts
  double sx = 0.0, sy = 0.0;       // effective spacings
  int legendTextWidth = 1, legendTextHeight = 0;  // wL, hL
  int legendPerLine = 0;           // bottom: entries per row; right: entries per column
  int legendLines = 0;             // bottom: rows; right: columns
  int legendHeight = 0;            // bottom legend height LH
  bool rightLegend = false;        // the entries go in columns at the right of the plot
  std::vector<IsoLegendEntry> legend;  // in drawing order
  int L = 0, T = 0, R = 0, B = 0;  // working rectangle handed to the scale
  int unitTop = 0;                 // the unit's band runs from L + 3 to R - 3
  bool isoLines = false;           // the iso-lines are drawn
  bool polar = false;              // the polar scale, else the cartesian one
  // Both scales: the data's origin and scales, where data may draw, the shading.
  int originX = 0, originY = 0;
  double kx = 0.0, ky = 0.0;       // pixels per world unit the data are drawn with
  int plotWidth = 0, plotHeight = 0;
  QRegion plotClip;
  std::optional<QRect> shading;    // where the shading picture is stretched
  // Cartesian scale
  int x0 = 0, yTop = 0, y0 = 0;
  int stepX = 0, stepY = 0;        // label steps
  std::vector<IsoCartesianStep> xSteps, ySteps;
  // Polar scale
  int quarterTurns = 0;
  int cx = 0, cy = 0, outerX = 0, outerY = 0, innerX = 0, innerY = 0;
  int stepRadius = 0, stepAngle = 0;
  bool polarDrawn = false;         // false when the layout is undefined
  gdi::Rect outerBox, innerBox;    // the outline's curves (whole, half or quarter)
  std::array<QLine, 2> axes;       // the outline's straight lines
  std::vector<IsoRadiusStep> radiusSteps;
  std::vector<IsoAngleStep> angleSteps;
};

// Lays the diagram out in `working` with text measured by `measure`; fails
// when the ranges of the legend cannot be read.
Result<IsoGeometry> LayoutIsoDiagram(const IsoDiagram& d, const gdi::Rect& working,
                                     const gdi::TextMeasure& measure);

// Draws the iso diagram into rect: the common frame, the legend, the
// cartesian or polar scale, the shading, regions, iso-lines and the unit.
// `geometry`, when given, receives the layout drawn.
Status DrawIsoDiagram(QPainter& painter, const IsoDiagram& d, const QRect& rect, bool screen,
                      bool background, IsoGeometry* geometry = nullptr);

// The number of quarter turns the polar scale covers, from the CountY
// property as set and the effective angle step: 1 to 4 have a layout.
int IsoQuarterTurns(std::int32_t countY, double spaceY);
// v truncated toward zero, plus 1 when the part dropped is at least 0.5.
int NearestInt(double v);

}  // namespace hv::photometric
