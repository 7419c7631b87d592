// The panes' calls on the program's CAD link. The view shows a picture of
// the drawing it keeps: each object drawn or removed here is shown at once,
// not when a later selection happens to draw the picture again.
#include "varizove/tree/tree_cad.h"

#include "varizove/cadview/cad_link.h"

namespace mdlTree {

// A link without a design view has nothing to show.
void LinkCad::Shown() {
  // Add, remove and UpdateGrids calls end here, after the link has changed its drawing; calling it
  // first would show the picture without the change.
  if (link_.View()) link_.Refresh();
}

std::int32_t LinkCad::IDCfg() const { return link_.IDCfg(); }
// The link takes standard strings; toStdString encodes the key as UTF-8.
void LinkCad::SelectObject(const QString& key) { link_.SelectObject(key.toStdString()); }
void LinkCad::SelectConfiguration(const QString& key) {
  link_.SelectConfiguration(key.toStdString());
}
void LinkCad::RefreshResult(const std::shared_ptr<hv::Project>& project, const QString& mode) {
  // The stored host is added here, so the panes need not know of it.
  link_.RefreshResult(host_, project, mode.toStdString());
}
// Goes straight to the link, without the test for a view that Shown makes.
void LinkCad::Refresh() { link_.Refresh(); }
void LinkCad::AddGrid(const std::shared_ptr<hv::Grid>& grid,
                      const std::shared_ptr<hv::Masks>& masks, bool selected) {
  // The masks travel with the grid, and the link gets both before the redraw.
  link_.AddGrid(grid, masks, selected);
  Shown();
}
void LinkCad::AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg,
                       bool selected) {
  // The group is passed with the identifier of its configuration; RemoveGroup takes the same pair.
  link_.AddGroup(group, idCfg, selected);
  Shown();
}
void LinkCad::AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool selected) {
  link_.AddObstruct(obstruct, selected);
  Shown();
}
void LinkCad::AddMask(const std::shared_ptr<hv::Mask>& mask, bool selected) {
  link_.AddMask(mask, selected);
  Shown();
}
void LinkCad::AddCamera(const std::shared_ptr<hv::Camera>& camera, bool selected) {
  link_.AddCamera(camera, selected);
  Shown();
}
void LinkCad::AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) {
  link_.AddObserver(observer, selected);
  Shown();
}
void LinkCad::AddShape(const std::shared_ptr<hv::Shape>& shape, bool selected) {
  link_.AddShape(shape, selected);
  Shown();
}
void LinkCad::UpdateGrids(const std::shared_ptr<hv::Grids>& grids,
                          const std::shared_ptr<hv::Masks>& masks) {
  // The whole set is handed over in one call and followed by a single redraw, where adding grids
  // one by one redraws after each.
  link_.UpdateGrids(grids, masks);
  Shown();
}
void LinkCad::RemoveGrid(const std::shared_ptr<hv::Grid>& grid) { link_.RemoveGrid(grid);
  Shown(); }
void LinkCad::RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration) {
  // One call and one redraw for the configuration; its groups are not removed one by one from
  // here.
  link_.RemoveConfiguration(configuration);
  Shown();
}
void LinkCad::RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg) {
  link_.RemoveGroup(group, idCfg);
  Shown();
}
void LinkCad::RemoveMask(const std::shared_ptr<hv::Mask>& mask) { link_.RemoveMask(mask);
  Shown(); }
void LinkCad::RemoveCamera(const std::shared_ptr<hv::Camera>& camera) {
  link_.RemoveCamera(camera);
  Shown();
}
void LinkCad::RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct) {
  link_.RemoveObstruct(obstruct);
  Shown();
}
void LinkCad::RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer) {
  link_.RemoveObserver(observer);
  Shown();
}
void LinkCad::RemoveShape(const std::shared_ptr<hv::Shape>& shape) { link_.RemoveShape(shape);
  Shown(); }
// This call, UpdateProject and ZoomAllGridsOrSpacing do not go through Shown: any redraw is left
// to the link or to a later Refresh.
void LinkCad::ClearProject() { link_.ClearProject(); }
void LinkCad::UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                            bool all, std::int32_t iGrid) {
  // The all flag stands between the two indices; keep that order, because bool and integer convert
  // into each other silently and a swap would still compile.
  link_.UpdateProject(project, iCfg, all, iGrid);
}
void LinkCad::ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) {
  link_.ZoomAllGridsOrSpacing(project);
}

}  // namespace mdlTree
