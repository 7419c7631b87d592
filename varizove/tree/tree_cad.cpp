// The panes' calls on the program's CAD link.
#include "varizove/tree/tree_cad.h"

#include "varizove/cadview/cad_link.h"

namespace mdlTree {

std::int32_t LinkCad::IDCfg() const { return link_.IDCfg(); }
void LinkCad::SelectObject(const QString& key) { link_.SelectObject(key.toStdString()); }
void LinkCad::SelectConfiguration(const QString& key) {
  link_.SelectConfiguration(key.toStdString());
}
void LinkCad::RefreshResult(const std::shared_ptr<hv::Project>& project, const QString& mode) {
  link_.RefreshResult(host_, project, mode.toStdString());
}
void LinkCad::Refresh() { link_.Refresh(); }
void LinkCad::AddGrid(const std::shared_ptr<hv::Grid>& grid,
                      const std::shared_ptr<hv::Masks>& masks, bool selected) {
  link_.AddGrid(grid, masks, selected);
}
void LinkCad::AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg,
                       bool selected) {
  link_.AddGroup(group, idCfg, selected);
}
void LinkCad::AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool selected) {
  link_.AddObstruct(obstruct, selected);
}
void LinkCad::AddMask(const std::shared_ptr<hv::Mask>& mask, bool selected) {
  link_.AddMask(mask, selected);
}
void LinkCad::AddCamera(const std::shared_ptr<hv::Camera>& camera, bool selected) {
  link_.AddCamera(camera, selected);
}
void LinkCad::AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) {
  link_.AddObserver(observer, selected);
}
void LinkCad::AddShape(const std::shared_ptr<hv::Shape>& shape, bool selected) {
  link_.AddShape(shape, selected);
}
void LinkCad::UpdateGrids(const std::shared_ptr<hv::Grids>& grids,
                          const std::shared_ptr<hv::Masks>& masks) {
  link_.UpdateGrids(grids, masks);
}
void LinkCad::RemoveGrid(const std::shared_ptr<hv::Grid>& grid) { link_.RemoveGrid(grid); }
void LinkCad::RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration) {
  link_.RemoveConfiguration(configuration);
}
void LinkCad::RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg) {
  link_.RemoveGroup(group, idCfg);
}
void LinkCad::RemoveMask(const std::shared_ptr<hv::Mask>& mask) { link_.RemoveMask(mask); }
void LinkCad::RemoveCamera(const std::shared_ptr<hv::Camera>& camera) {
  link_.RemoveCamera(camera);
}
void LinkCad::RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct) {
  link_.RemoveObstruct(obstruct);
}
void LinkCad::RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer) {
  link_.RemoveObserver(observer);
}
void LinkCad::RemoveShape(const std::shared_ptr<hv::Shape>& shape) { link_.RemoveShape(shape); }
void LinkCad::ClearProject() { link_.ClearProject(); }
void LinkCad::UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                            bool all, std::int32_t iGrid) {
  link_.UpdateProject(project, iCfg, all, iGrid);
}
void LinkCad::ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) {
  link_.ZoomAllGridsOrSpacing(project);
}

}  // namespace mdlTree
