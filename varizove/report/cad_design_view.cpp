/*
 * Carries the report's picture requests to the live CAD view of the main program. Camera values
 * and image rendering go through the widget, while configurations, grids, results and refreshing
 * go through the link. View commands, zooms and coordinate conversion use the control that the
 * link currently holds. No state is kept here, so what a picture changes stays changed in the
 * design window until the caller writes it back.
 */
#include "varizove/report/cad_design_view.h"

#include "platform/cad/view_widget.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {
namespace {

// A value the view refuses (not finite, a height not above zero) fails the
// step that wrote it.
void Written(bool accepted) {
  // The setters return nothing, so this exception is how a refusal reaches their caller.
  if (!accepted) throw mdlGlobal::StatusError(Code::E_INVALIDARG, QStringLiteral("The view refused the value."));
}

}  // namespace

// Returned by value, so a caller can keep the angles and pass them to the setter later to restore
// the view.
cad::ViewAngles CadDesignView::Orientation() const { return widget_.GetView().Orientation(); }
void CadDesignView::Orientation(const cad::ViewAngles& angles) { Written(widget_.GetView().Orientation(angles)); }
cad::Vec3 CadDesignView::Target() const { return widget_.GetView().Target(); }
void CadDesignView::Target(cad::Vec3 target) { Written(widget_.GetView().Target(target)); }
cad::Vec2 CadDesignView::Centre() const { return widget_.GetView().Centre(); }
void CadDesignView::Centre(cad::Vec2 centre) { Written(widget_.GetView().Centre(centre)); }
double CadDesignView::Height() const { return widget_.GetView().Height(); }
// Height(0) is refused by the view, so Written throws E_INVALIDARG.
void CadDesignView::Height(double height) { Written(widget_.GetView().Height(height)); }
double CadDesignView::Width() const { return widget_.GetView().Width(); }

// Looked up at each call and not stored, because the link may have no view at that moment. The
// check turns a null pointer into an E_POINTER error before any command is run on it.
cad::Control& CadDesignView::Control() const {
  cad::Control* control = link_.View();
  if (!control) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("The CAD link has no view."));
  return *control;
}

bool CadDesignView::RunViewCommand(std::string_view name) { return Control().Commands().RunViewCommand(name); }
void CadDesignView::Zoom(std::string_view kind, const cad::ZoomArg& first, const cad::ZoomArg& second) {
  Control().Commands().Zoom(kind, first, second);
}
// Converts in place: the caller's world point is overwritten with the result.
void CadDesignView::WorldToUser(cad::Vec3& point) { Control().Commands().WorldToUser(point); }
QImage CadDesignView::RenderWindow(int width, int height, cad::Vec2 lowerLeft, cad::Vec2 upperRight,
                                   bool& simplified) const {
  // The reference becomes a pointer here, so the widget receives a non-null place for the flag.
  return widget_.RenderWindow(width, height, lowerLeft, upperRight, &simplified);
}
void CadDesignView::Refresh() { link_.Refresh(); }

std::int32_t CadDesignView::ChangeConfiguration(std::int32_t id) { return link_.ChangeConfiguration(id); }
void CadDesignView::ShowGrids(bool visible) { link_.ShowGrids(visible); }
void CadDesignView::ShowGrid(std::int32_t id, bool visible) { link_.ShowGrid(id, visible); }
void CadDesignView::RemoveResult() { link_.RemoveResult(); }
void CadDesignView::AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                              const std::shared_ptr<hv::Masks>& masks, const std::string& key, std::int32_t iCfg,
                              std::int32_t iExt, std::int32_t code, const QString& pattern, bool visible) {
  link_.AddResult(iGrid, grids, masks, key, iCfg, iExt, code, pattern, visible);
}
void CadDesignView::AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                               const std::shared_ptr<hv::Masks>& masks, const std::string& key, std::int32_t iCfg,
                               std::int32_t iExt, std::int32_t code, const QString& pattern, bool visible) {
  link_.AddResult2(iGrid, grids, masks, key, iCfg, iExt, code, pattern, visible);
}
void CadDesignView::ZoomGridOrSpacing(const std::shared_ptr<hv::Project>& project, std::int32_t index) {
  link_.ZoomGridOrSpacing(project, index);
}

}  // namespace hv::reports
