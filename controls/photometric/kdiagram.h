// The utilisation-factor (K) diagram: the share of a luminaire's flux on a
// strip of road against the strip's width in mounting heights.
#pragma once

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/gdi.h"

namespace hv::photometric {

namespace k_dispid {
constexpr int Type = 1, Curves = 2, Appearance = 3, Border = 4, Comment = 5, FontOfTitle = 6,
              LegendVisible = 7, ScaleVisible = 8, TitleOfGraph = 9, TitleOfMatrix = 10,
              TitleOfInclination = 11, TitleOfPartialEfficiency = 12, TitleOfFullEfficiency = 13,
              TitleOfStyle = 14, UserMode = 15;
}

class KDiagram : public DiagramControl {
 public:
  static std::shared_ptr<KDiagram> Create();

  hvKDiagramType Type() const { return type_; }
  void Type(hvKDiagramType v) { Put(type_, v, k_dispid::Type); }
  std::shared_ptr<KCurves> Curves() const { return curves_; }
  bool LegendVisible() const { return legendVisible_; }
  void LegendVisible(bool v) { Put(legendVisible_, v, k_dispid::LegendVisible); }
  bool ScaleVisible() const { return scaleVisible_; }
  void ScaleVisible(bool v) { Put(scaleVisible_, v, k_dispid::ScaleVisible); }
  QString TitleOfMatrix() const { return titles_[0]; }
  void TitleOfMatrix(const QString& v) { Put(titles_[0], v, k_dispid::TitleOfMatrix); }
  QString TitleOfInclination() const { return titles_[1]; }
  void TitleOfInclination(const QString& v) { Put(titles_[1], v, k_dispid::TitleOfInclination); }
  QString TitleOfPartialEfficiency() const { return titles_[2]; }
  void TitleOfPartialEfficiency(const QString& v) {
    Put(titles_[2], v, k_dispid::TitleOfPartialEfficiency);
  }
  QString TitleOfFullEfficiency() const { return titles_[3]; }
  void TitleOfFullEfficiency(const QString& v) {
    Put(titles_[3], v, k_dispid::TitleOfFullEfficiency);
  }
  QString TitleOfStyle() const { return titles_[4]; }
  void TitleOfStyle(const QString& v) { Put(titles_[4], v, k_dispid::TitleOfStyle); }

  Status DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                     bool background) const override;
  Result<Variant> GetProperty(int dispid) const override;
  Status PutProperty(int dispid, const Variant& value) override;
  QString PrintDocumentName() const override { return QStringLiteral("K diagram"); }
  std::vector<PropertyPageKind> PropertyPages() const override;
  QString TypeName() const override { return QStringLiteral("KDiagram"); }
  const std::vector<PersistedProperty>& PersistedProperties() const override;

  KDiagram();

 protected:
  void InitNewDefaults() override;
  std::vector<int> GraphProperties() const override;
  std::vector<int> TitleProperties() const override;

 private:
  hvKDiagramType type_ = hvTwoSide;
  bool legendVisible_ = true;
  bool scaleVisible_ = true;
  QString titles_[5];
  std::shared_ptr<KCurves> curves_;
};

// A scale label in its box, with its alignment.
struct KScaleLabel {
  gdi::Rect box;
  int flags = 0;
  QString text;
};

// Where the K diagram's parts go inside the working rectangle the common
// frame leaves.
struct KGeometry {
  int cw = 0, ch = 0;         // a scale label's cell: "100 %" and 2 pixels
  gdi::LegendTable legend;    // a row for each curve
  int scaleMax = 100;         // M, per cent at the top of the plot
  gdi::Rect plot;             // the curves' area; its bottom is the 0 % line
  bool twoSided = false;
  std::vector<QLine> grid;    // distance lines, then factor lines
  std::vector<KScaleLabel> labels;  // none when the scale is hidden
};

// Lays the diagram out in `working` with text measured by `measure`; fails
// when the curves' largest factor cannot be read.
Result<KGeometry> LayoutKDiagram(const KDiagram& d, const gdi::Rect& working,
                                 const gdi::TextMeasure& measure);
// The screen point of a curve point: `distance` in mounting heights along the
// K1 or K2 side, `factor` in per cent (truncated toward zero).
QPoint KPoint(const KGeometry& g, std::int32_t type, double distance, double factor);

// Draws the K diagram into rect: the common frame, the distance and factor
// grids, the curves with their K1/K2 marks, and the legend.
Status DrawKDiagram(QPainter& painter, const KDiagram& d, const QRect& rect, bool screen,
                    bool background);

}  // namespace hv::photometric
