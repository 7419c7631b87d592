// The design view of the main program as the picture sections borrow it:
// the CAD link and the view widget of the design window.
#pragma once

#include "varizove/report/design_view.h"

namespace hv::cad {
// Forward declarations are enough, since this header just stores references to both classes; the
// source file includes their full definitions.
class ViewWidget;
}
namespace varizove {
class CADLink;
}

namespace hv::reports {

// A thin adapter without ownership or cached values. Its reference members are bound once in the
// constructor, so an object cannot be assigned or pointed at another window later.
class CadDesignView final : public DesignView {
 public:
  // Both must outlive this object; the link draws into the widget's control.
  CadDesignView(varizove::CADLink& link, cad::ViewWidget& widget) : link_(link), widget_(widget) {}

  cad::ViewAngles Orientation() const override;
  // Like the other camera setters, this throws a StatusError when the view refuses the value, so
  // code that restores a view afterwards must also cope with an exception.
  void Orientation(const cad::ViewAngles& angles) override;
  cad::Vec3 Target() const override;
  void Target(cad::Vec3 target) override;
  cad::Vec2 Centre() const override;
  void Centre(cad::Vec2 centre) override;
  double Height() const override;
  void Height(double height) override;
  // Has no setter beside it; the size of the view is written through Height.
  double Width() const override;
  bool RunViewCommand(std::string_view name) override;
  void Zoom(std::string_view kind, const cad::ZoomArg& first, const cad::ZoomArg& second) override;
  void WorldToUser(cad::Vec3& point) override;
  QImage RenderWindow(int width, int height, cad::Vec2 lowerLeft, cad::Vec2 upperRight,
                      bool& simplified) const override;
  void Refresh() override;

  std::int32_t ChangeConfiguration(std::int32_t id) override;
  void ShowGrids(bool visible) override;
  void ShowGrid(std::int32_t id, bool visible) override;
  void RemoveResult() override;
  void AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids, const std::shared_ptr<hv::Masks>& masks,
                 const std::string& key, std::int32_t iCfg, std::int32_t iExt, std::int32_t code,
                 const QString& pattern, bool visible) override;
  void AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids, const std::shared_ptr<hv::Masks>& masks,
                  const std::string& key, std::int32_t iCfg, std::int32_t iExt, std::int32_t code,
                  const QString& pattern, bool visible) override;
  void ZoomGridOrSpacing(const std::shared_ptr<hv::Project>& project, std::int32_t index) override;

 private:
  // Throws when the link has no view, which makes RunViewCommand, Zoom and WorldToUser throw too.
  // The camera calls go to widget_ and do not pass through here.
  cad::Control& Control() const;
  varizove::CADLink& link_;
  cad::ViewWidget& widget_;
};

}  // namespace hv::reports
