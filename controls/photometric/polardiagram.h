// The polar diagram: luminous-intensity curves in polar or cartesian form,
// over 0 to 180 degrees or the lower half only, with a legend table.
#pragma once

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramcontrol.h"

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

// Draws the polar diagram into rect: the common frame, then the grid, the
// curves and the legend. Design mode (no user mode) draws the empty scale.
Status DrawPolarDiagram(QPainter& painter, const PolarDiagram& d, const QRect& rect, bool screen,
                        bool background);

}  // namespace hv::photometric
