// The polar diagram: luminous-intensity curves in polar or cartesian form,
// over 0 to 180 degrees or the lower half only, with a legend table.
#pragma once

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/gdi.h"

namespace hv::photometric {

namespace polar_dispid {
constexpr int Type = 1, Curves = 2, Appearance = 3, Border = 4, Limit = 5, IntensityMax = 6,
              IntensityMaxByDefault = 7, TitleOfMatrix = 10, TitleOfInclination = 11,
              TitleOfPlan = 12, TitleOfIntensityMax = 13, TitleOfSite = 14, TitleOfStyle = 15,
              UserMode = 16, TitleOfGraph = 18, Comment = 19, FontOfTitle = 20,
              LegendVisible = 22, ScaleVisible = 24, SubScale = 25;
}

class PolarDiagram : public DiagramControl {
 public:
  static std::shared_ptr<PolarDiagram> Create();

  hvPolarDiagramType Type() const { return type_; }
  void Type(hvPolarDiagramType v) { Put(type_, v, polar_dispid::Type); }
  std::shared_ptr<PolarCurves> Curves() const { return curves_; }
  hvPolarDiagramLimit Limit() const { return limit_; }
  void Limit(hvPolarDiagramLimit v) { Put(limit_, v, polar_dispid::Limit); }
  // Empty, or the 32-bit intensity the scale must reach.
  Variant IntensityMax() const { return intensityMax_; }
  Status IntensityMax(const Variant& v);
  Result<float> IntensityMaxByDefault() const { return curves_->IntensityMax(); }
  Status RestoreIntensityMaxByDefault();
  QString TitleOfMatrix() const { return titles_[0]; }
  void TitleOfMatrix(const QString& v) { Put(titles_[0], v, polar_dispid::TitleOfMatrix); }
  QString TitleOfInclination() const { return titles_[1]; }
  void TitleOfInclination(const QString& v) { Put(titles_[1], v, polar_dispid::TitleOfInclination); }
  QString TitleOfPlan() const { return titles_[2]; }
  void TitleOfPlan(const QString& v) { Put(titles_[2], v, polar_dispid::TitleOfPlan); }
  QString TitleOfIntensityMax() const { return titles_[3]; }
  void TitleOfIntensityMax(const QString& v) {
    Put(titles_[3], v, polar_dispid::TitleOfIntensityMax);
  }
  QString TitleOfSite() const { return titles_[4]; }
  void TitleOfSite(const QString& v) { Put(titles_[4], v, polar_dispid::TitleOfSite); }
  QString TitleOfStyle() const { return titles_[5]; }
  void TitleOfStyle(const QString& v) { Put(titles_[5], v, polar_dispid::TitleOfStyle); }
  bool LegendVisible() const { return legendVisible_; }
  void LegendVisible(bool v) { Put(legendVisible_, v, polar_dispid::LegendVisible); }
  bool ScaleVisible() const { return scaleVisible_; }
  void ScaleVisible(bool v) { Put(scaleVisible_, v, polar_dispid::ScaleVisible); }
  bool SubScale() const { return subScale_; }
  void SubScale(bool v) { Put(subScale_, v, polar_dispid::SubScale); }

  Status DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                     bool background) const override;
  Result<Variant> GetProperty(int dispid) const override;
  Status PutProperty(int dispid, const Variant& value) override;
  QString PrintDocumentName() const override { return QStringLiteral("Polar diagram"); }
  std::vector<PropertyPageKind> PropertyPages() const override;
  QString TypeName() const override { return QStringLiteral("PolarDiagram"); }
  const std::vector<PersistedProperty>& PersistedProperties() const override;

  PolarDiagram();

 protected:
  void InitNewDefaults() override;
  std::vector<int> GraphProperties() const override;
  std::vector<int> TitleProperties() const override;

 private:
  hvPolarDiagramType type_ = hvPolarDiagram;
  hvPolarDiagramLimit limit_ = hvFullLimit;
  Variant intensityMax_;
  QString titles_[6];
  bool legendVisible_ = true;
  bool scaleVisible_ = true;
  bool subScale_ = false;
  std::shared_ptr<PolarCurves> curves_;
};

// One mark of the polar diagram's scale. Outlines are solid black, grid marks
// dotted (main or sub grid), labels numbers on the background colour.
struct PolarScaleMark {
  enum Kind { OutlineLine, OutlineCircle, OutlineLowerHalf, GridLine, GridCircle, GridLowerHalf, Label };
  Kind kind = OutlineLine;
  gdi::Rect box;       // a line runs from (l, t) to (r, b); a circle or half fills the box
  bool main = true;    // main grid or sub grid
  long long value = 0; // a label's number
};

// Where the polar diagram's parts go inside the working rectangle the common
// frame leaves.
struct PolarGeometry {
  int cw = 0, ch = 0;          // a scale label's cell: "180" and 2 pixels
  gdi::LegendTable legend;     // a row for each curve of the fuller half
  int scaleMax = 100;          // M, the intensity at the outer circle or the top
  bool cartesian = false, half = false;
  gdi::Rect plot;              // the box the curves are mapped into
  QRegion clip;                // where the curves may draw
  std::vector<PolarScaleMark> marks;  // in drawing order; no label when the scale is hidden
};

// Lays the diagram out in `working` with text measured by `measure`; fails
// when the intensity the scale must reach cannot be read.
Result<PolarGeometry> LayoutPolarDiagram(const PolarDiagram& d, const gdi::Rect& working,
                                         const gdi::TextMeasure& measure);
// The screen point of a curve point (angle in degrees, intensity) on the
// right or the left half (truncated toward zero).
QPoint PolarPoint(const PolarGeometry& g, bool right, double angle, double intensity);

// Draws the polar diagram into rect: the common frame, then the grid, the
// curves and the legend. Design mode (no user mode) draws the empty scale.
Status DrawPolarDiagram(QPainter& painter, const PolarDiagram& d, const QRect& rect, bool screen,
                        bool background);

}  // namespace hv::photometric
