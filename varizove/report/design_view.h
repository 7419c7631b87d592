// What the picture sections borrow of the design window while their band is
// formatted: the view state of its CAD view (orientation as three angles in
// radians, the target as the second view value, centre, height, width), its
// named views, zooms, point conversion, rendering of a window into a picture
// and refresh, and the CAD link operations that make a configuration
// current, show grid layers and draw or remove result blocks. The main
// window hands the report one over its own design window (CadDesignView);
// the tests hand a recording one.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cad/control.h"
#include "platform/cad/view.h"

namespace hv {
class Grids;
class Masks;
class Project;
}  // namespace hv

namespace hv::reports {

class DesignView {
 public:
  virtual ~DesignView() = default;

  // The view state; writing back the values read restores the view.
  virtual cad::ViewAngles Orientation() const = 0;
  virtual void Orientation(const cad::ViewAngles& angles) = 0;
  virtual cad::Vec3 Target() const = 0;
  virtual void Target(cad::Vec3 target) = 0;
  virtual cad::Vec2 Centre() const = 0;
  virtual void Centre(cad::Vec2 centre) = 0;
  virtual double Height() const = 0;
  virtual void Height(double height) = 0;
  virtual double Width() const = 0;
  // A named view ("VTOP", "VISW"); false for one the view does not know.
  virtual bool RunViewCommand(std::string_view name) = 0;
  // "A" all, "W" window between two points given in user coordinates.
  virtual void Zoom(std::string_view kind, const cad::ZoomArg& first, const cad::ZoomArg& second) = 0;
  virtual void WorldToUser(cad::Vec3& point) = 0;
  // A picture of the window (user coordinates); the view is left as it
  // was. `simplified` is set to whether the picture was drawn simplified to
  // keep within the paint's budget.
  virtual QImage RenderWindow(int width, int height, cad::Vec2 lowerLeft, cad::Vec2 upperRight,
                              bool& simplified) const = 0;
  virtual void Refresh() = 0;

  // The CAD link.
  virtual std::int32_t ChangeConfiguration(std::int32_t id) = 0;
  virtual void ShowGrids(bool visible) = 0;
  virtual void ShowGrid(std::int32_t id, bool visible) = 0;
  virtual void RemoveResult() = 0;
  virtual void AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                         const std::shared_ptr<hv::Masks>& masks, const std::string& key, std::int32_t iCfg,
                         std::int32_t iExt, std::int32_t code, const QString& pattern, bool visible) = 0;
  virtual void AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                          const std::shared_ptr<hv::Masks>& masks, const std::string& key, std::int32_t iCfg,
                          std::int32_t iExt, std::int32_t code, const QString& pattern, bool visible) = 0;
  virtual void ZoomGridOrSpacing(const std::shared_ptr<hv::Project>& project, std::int32_t index) = 0;
};

}  // namespace hv::reports
