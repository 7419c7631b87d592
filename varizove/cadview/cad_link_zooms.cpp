// CADLink: the zooms, the pan, the two snap switches and the housekeeping of
// the view's pending commands.
#include "varizove/cadview/cad_link_zooms.h"

#include <cmath>

#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_host.h"
#include "varizove/cadview/cad_link_support.h"
#include "platform/cad/snap.h"

namespace varizove {

using hv::cad::ZoomArg;
using namespace detail;

namespace {

// ZoomOut uses the reciprocal, so one step in and one step out cancel: 1.2 times 1/1.2 is 1.
constexpr double kZoomStep = 1.2;

// A picking procedure waits for clicks: the zoom runs inside it.
hv::cad::ViewCommands& CancelUnlessPicking(const CADLinkHost* host, hv::cad::ViewCommands& commands) {
  // Without a host there is no pick to protect, so the pending command is cancelled. The commands
  // are returned so that callers can chain their zoom.
  if (!host || !host->PickMode()) commands.CancelCommand();
  return commands;
}

std::int32_t ApplicationMode(const CADLinkHost* host) { return host ? host->Session().Mode() : 0; }

// WorldToUser converts in place, so the point is taken by value and the caller's copy keeps its
// world coordinates.
hv::cad::Vec3 UserPoint(hv::cad::ViewCommands& commands, hv::cad::Vec3 world) {
  commands.WorldToUser(world);
  return world;
}

// Turns a missing project into a StatusError, so callers can dereference the result directly.
std::shared_ptr<hv::Project> Required(const std::shared_ptr<hv::Project>& project) {
  if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  return project;
}

}  // namespace

// The margins go on after the widening, so they also surround the pole spacing. A box from (0, 0,
// 0) to (30, 7, 0) that the spacing does not widen becomes (-3, -1, -1) to (31, 8, 1) for a
// standard project.
ZoomBox GridZoomWindow(const ZoomBox& grid, const mdlGlobal::RoadSpacing& road, std::int32_t applicationMode) {
  ZoomBox window = grid;
  mdlGlobal::WidenToSpacing(road, applicationMode, window.lower[0], window.upper[0]);
  window.lower[0] -= road.standard ? 3.0f : 2.0f;
  window.lower[1] -= 1.0f;
  window.lower[2] -= 1.0f;
  for (float& v : window.upper) v += 1.0f;
  return window;
}

void CADLink::ZoomAll() { CancelUnlessPicking(host_, Control().Commands()).Zoom("A", ZoomArg::Of(0.0), ZoomArg::Of(0.0)); }

void CADLink::ZoomExtend() { CancelUnlessPicking(host_, Control().Commands()).Zoom("E", ZoomArg::Of(0.0), ZoomArg::Of(0.0)); }

void CADLink::ZoomIn() { CancelUnlessPicking(host_, Control().Commands()).Zoom("S", ZoomArg::Of(kZoomStep), ZoomArg::User()); }

void CADLink::ZoomOut() { CancelUnlessPicking(host_, Control().Commands()).Zoom("S", ZoomArg::Of(1 / kZoomStep), ZoomArg::User()); }

void CADLink::ZoomPrevious() { CancelUnlessPicking(host_, Control().Commands()).Zoom("P", ZoomArg::User(), ZoomArg::User()); }

void CADLink::ZoomWindow() { CancelUnlessPicking(host_, Control().Commands()).Zoom("W", ZoomArg::User(), ZoomArg::User()); }

void CADLink::ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) {
  // The cancel comes before the project is checked, so a pending command ends even when the call
  // then throws or finds nothing to frame.
  hv::cad::ViewCommands& commands = CancelUnlessPicking(host_, Control().Commands());
  mdlGlobal::Corner corner1, corner2;
  // Without extents the view stays as it was.
  if (!mdlGlobal::GridsExtents(*Required(project), ApplicationMode(host_), corner1, corner2)) return;
  // The extents are in world coordinates, while the window's corners are given in user
  // coordinates; both corners are converted.
  const hv::cad::Vec3 first = UserPoint(commands, At(corner1.x, corner1.y, 0));
  const hv::cad::Vec3 second = UserPoint(commands, At(corner2.x, corner2.y, 0));
  commands.Zoom("W", ZoomArg::Of(first), ZoomArg::Of(second));
}

void CADLink::ZoomGridOrSpacing(const std::shared_ptr<hv::Project>& project, std::int32_t index) {
  hv::cad::ViewCommands& commands = CancelUnlessPicking(host_, Control().Commands());
  const std::shared_ptr<hv::Grids> grids = Required(project)->Grids();
  if (!grids) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  const std::shared_ptr<hv::Grid> grid = ValueOrThrow(grids->Item(index));
  ZoomBox box;
  for (int axis = 0; axis < 3; ++axis) {
    // Adding the axis number relies on the engine's limits being numbered consecutively as x, y,
    // z, from xMin and from xMax.
    const hv::Extent lower = ValueOrThrow(grid->Limit2(hv::hvGlobalSystem, hv::xMin + axis));
    const hv::Extent upper = ValueOrThrow(grid->Limit2(hv::hvGlobalSystem, hv::xMax + axis));
    // An undefined grid has no extent to frame.
    if (!lower || !upper) throw mdlGlobal::StatusError(hv::Code::E_FAIL);
    box.lower[axis] = *lower;
    box.upper[axis] = *upper;
  }
  // The project can be dereferenced here because Required has already refused a null one.
  const ZoomBox window = GridZoomWindow(box, mdlGlobal::ReadRoadSpacing(*project), ApplicationMode(host_));
  const hv::cad::Vec3 first = UserPoint(commands, At(window.lower[0], window.lower[1], window.lower[2]));
  const hv::cad::Vec3 second = UserPoint(commands, At(window.upper[0], window.upper[1], window.upper[2]));
  commands.Zoom("W", ZoomArg::Of(first), ZoomArg::Of(second));
}

void CADLink::ZoomByPoints(float x1, float y1, float x2, float y2) {
  hv::cad::ViewCommands& commands = CancelUnlessPicking(host_, Control().Commands());
  // A window less than 1 unit wide or high is ignored: 0.5 by 20 does nothing, 1 by 1 zooms. The
  // pending command has been cancelled by then. The points are handed on unconverted, unlike those
  // of the grid zooms.
  if (std::abs(x1 - x2) < 1 || std::abs(y1 - y2) < 1) return;
  commands.Zoom("W", ZoomArg::Of(At(x1, y1, 0)), ZoomArg::Of(At(x2, y2, 0)));
}

void CADLink::Pan() { CancelUnlessPicking(host_, Control().Commands()).Pan(); }

// Near and InsertBlock set the same snap mode, so the last call decides: switching either off
// leaves no snap, even if the other had been switched on.
void CADLink::Near(bool Actived) { Drawing().SnapMode(Actived ? hv::cad::kSnapNearest : hv::cad::kSnapNone); }

void CADLink::InsertBlock(bool Actived) {
  Drawing().SnapMode(Actived ? hv::cad::kSnapInsertion : hv::cad::kSnapNone);
}

bool CADLink::OpenLoopsExist() { return Control().Commands().PendingCommands() > 0; }

void CADLink::ResetOpenLoops() {
  hv::cad::ViewCommands& commands = Control().Commands();
  // The count is read once, before the loop, so the number of cancels is fixed and the loop ends
  // even if a cancel leaves the count unchanged.
  for (int n = commands.PendingCommands(); n > 0; --n) commands.CancelCommand();
  // Runs even when nothing was pending.
  commands.AfterCancel();
}

}  // namespace varizove
