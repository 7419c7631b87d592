// CADLink: the block replacement steps every object kind shares, and the
// blocks of grids, luminaire groups, glare observers and cameras.
#include <array>
#include <vector>

#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_support.h"
#include "varizove/services/app_state.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

using hv::cad::EntityListRef;
using hv::cad::Vec3;
using namespace detail;

namespace {

// User-interface texts naming the object kinds in the inserts' descriptions.
constexpr std::int32_t kGridText = 1651;
// These numbers reach mdlGlobal::UIText through BlockPlan::kindText when DrawBlock writes the
// description.
constexpr std::int32_t kGroupText = 1659;
constexpr std::int32_t kObserverText = 1668;
constexpr std::int32_t kCameraText = 1666;

// The aiming lines of a disabled group.
constexpr int kDisabledAimColor = 9;

// Four one-based corners and the colour per face: bottom, top and the four sides.
constexpr std::array<std::array<int, 4>, 6> kBoxFaces = {
    {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 8, 4}, {4, 8, 5, 1}}};

}  // namespace

// Leaves selected_ alone, so the link may go on holding the id of an insert that is gone. A
// missing view throws.
void CADLink::RemoveDrawing(const std::string& key) {
  hv::cad::Document& doc = Drawing();
  if (const hv::cad::EntityRef old = RetrieveObject(key); old.IsValid()) {
    old.Highlight(2);
    doc.ModelSpace().Remove(old.Id());
  }
  // Runs even when no insert was found, which also clears a block left alone by a drawing that
  // failed halfway.
  doc.RemoveBlock(key);
}

// Callers run RemoveDrawing first, so the key is free. They pass the same point as base and
// insertion, which lets content use world coordinates: with both at x 10, a point at x 12 is shown
// at 12 - 10 + 10 = 12. If content throws, the block stays without an insert and the selection is
// unchanged.
void CADLink::DrawBlock(const BlockPlan& plan, bool selected, const BlockContent& content) {
  hv::cad::Control& control = Control();
  hv::cad::Document& doc = control.Drawing();
  // The layer must exist by now: AddGrid makes its own, while groups rely on an earlier
  // AddConfiguration.
  doc.CurrentLayer(plan.layer);
  const hv::cad::BlockRef block = doc.AddBlock(plan.key, plan.base);
  if (!control.IsValid(block.Id())) return;
  content(block.Entities(), CadPaletteIndex(plan.color));
  const hv::cad::EntityRef insert = doc.ModelSpace().AddInsert(plan.key, plan.insertion);
  insert.DrawOrder(plan.order);
  insert.Description(
      mdlGlobal::NodeLabel(mdlGlobal::UIText(plan.kindText), plan.description, plan.id).toStdString());
  insert.Layer(plan.layer);
  if (selected) {
    // Takes the key from the plan because the insert gets its label only at the end; until then
    // RetrieveObject cannot find it.
    selected_ = {insert.Id(), plan.key};
    insert.Highlight(1);
  }
  insert.Label(plan.key);
}

// --- Grids --------------------------------------------------------------------------------------

void CADLink::AddGrid(const std::shared_ptr<hv::Grid>& grid, const std::shared_ptr<hv::Masks>& masks,
                      bool Selected) {
  // The old drawing goes before the grid is examined, so a grid that has become undefined or empty
  // disappears and keeps only its layer.
  if (!view_ || !grid) return;
  const std::string key = Key("GRID_", grid->ID());
  // Only a new layer is shown. One that exists keeps its state, so redrawing a grid hidden by
  // ShowGrid does not bring it back.
  if (!RetrieveLayer(key).IsValid()) Drawing().AddLayer(key).Hidden(false);
  RemoveDrawing(key);
  // An undefined grid is not asked for its count, so a failure of that call cannot stop the
  // redraw.
  const std::int32_t count = grid->Type() == hv::hvUndefinedGrid ? 0 : ValueOrThrow(grid->Count());
  if (count > 0) {
    const Vec3 start = At(*ValueOrThrow(grid->StartPoint()));
    const BlockPlan plan{key,       key,     start,         start, 0, kGridText,
                         ToQString(grid->Description()), grid->ID(), grid->Color()};
    DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
      float n[3] = {0, 0, 1};
      ThrowIfFailed(grid->NormalVector(n[0], n[1], n[2]));
      const Vec3 normal = At(n[0], n[1], n[2]);
      const bool masked = grid->MasksON();
      // Thrown when the old drawing is already gone and the new block is still without an insert;
      // the next RemoveDrawing of this key removes that block.
      if (masked && !masks) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
      // Under no mask at all every point stays.
      const bool filtered = masked && masks->Count() > 0;
      // Tests filtered first, so masks is not touched when it is null or empty.
      auto computed = [&](float x, float y, float z) {
        return !filtered || masks->MustBeCalculated1(x, y, z);
      };
      // The points, read and added at once as positions sharing their colour
      // and normal, then the observer's circle and the point below the luminaire.
      const hv::FloatArray positions = ValueOrThrow(grid->Positions(hv::hvGlobalSystem));
      // The second dimension counts the points, the first their coordinates. An array of any other
      // shape is read as no points.
      const std::int32_t read = positions.counts.size() == 2 ? positions.counts[1] : 0;
      std::vector<Vec3> points;
      if (filtered) {
        for (std::int32_t i = 0; i < read; ++i) {
          const float x = positions.at(0, i), y = positions.at(1, i), z = positions.at(2, i);
          if (computed(x, y, z)) points.push_back(At(x, y, z));
        }
      } else {
        // Every point stays: written in place, no growth to check a point.
        points.resize(static_cast<std::size_t>(read));
        // Relies on x, y and z of one point lying side by side: point 2 starts at value 6.
        const float* p = positions.values.data();
        for (Vec3& point : points) {
          point = At(p[0], p[1], p[2]);
          p += 3;
        }
      }
      block.AddPoints(std::move(points), normal, color);
      // The observer's circle is drawn whatever the masks say, while the point below the luminaire
      // must pass them like the grid points.
      if (mdlGlobal::GridComputes(*grid, hv::hvLuminance)) {
        float x = 0, y = 0, z = 0;
        ValueOrThrow(grid->Observer())->GetPosition(hv::hvGlobalSystem, x, y, z);
        block.AddCircle(At(x, y, z), 0.5).Color(color);
      }
      if (mdlGlobal::GridComputes(*grid, hv::hvILE)) {
        const auto below = ValueOrThrow(grid->PointBelowLuminaire());
        if (computed(below->x(), below->y(), below->z()))
          block.Add(hv::cad::PointData{At(*below), normal}).Color(color);
      }
    });
  }
  // Also reached when nothing was drawn, so that a removal shows. The other kinds in this file
  // leave the redraw to their caller; UpdateGrids regenerates once per grid.
  Regen();
}

void CADLink::UpdateGrids(const std::shared_ptr<hv::Grids>& grids,
                          const std::shared_ptr<hv::Masks>& masks) {
  // A null collection throws here, whereas AddGrid quietly skips a null grid.
  if (!grids) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  for (std::int32_t i = 0; i < grids->Count(); ++i) AddGrid(ValueOrThrow(grids->Item(i)), masks, false);
}

void CADLink::ShowGrids(bool Visible) {
  hv::cad::Document& doc = Drawing();
  const std::size_t count = doc.LayerCount();
  for (std::size_t i = 0; i < count; ++i) {
    const hv::cad::LayerRef layer = doc.LayerAt(i);
    if (layer.Name().find("GRID_") != std::string::npos) layer.Hidden(!Visible);
  }
}

void CADLink::ShowGrid(std::int32_t id, bool Visible) {
  // An unknown id changes nothing, but a missing view throws from the lookup.
  const hv::cad::LayerRef layer = RetrieveLayer(Key("GRID_", id));
  if (layer.IsValid()) layer.Hidden(!Visible);
}

// --- Luminaire groups --------------------------------------------------------------------------------

void CADLink::AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t IDCfg,
                       bool Selected) {
  // As with grids, the old drawing is removed before the type and count are looked at, so an
  // emptied group leaves nothing behind.
  if (!view_ || !group) return;
  // Holds both identifiers, so groups with the same id in two configurations do not replace each
  // other.
  const std::string key = GroupKey(IDCfg, group->ID());
  RemoveDrawing(key);
  if (group->Type() == hv::hvUndefinedGroup) return;
  const std::int32_t count = ValueOrThrow(group->Count());
  if (count < 1) return;
  const Vec3 start = At(*ValueOrThrow(group->StartPoint()));
  const BlockPlan plan{key,   Key("CFG_", IDCfg), start, start, 0, kGroupText,
                       ToQString(group->Description()), group->ID(), group->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    // One flat list of five numbers per face, four corners and then the colour: 30 for the six
    // faces. It is built once and serves each fixture of the group.
    std::vector<int> faces;
    for (const auto& face : kBoxFaces) {
      faces.insert(faces.end(), face.begin(), face.end());
      faces.push_back(color);
    }
    // Disabling a group changes only its aiming lines; boxes and brackets keep the group's colour.
    const int aimColor = group->Enabled() ? color : kDisabledAimColor;
    for (std::int32_t i = 0; i < count; ++i) {
      float x = 0, y = 0, z = 0;
      ThrowIfFailed(group->GetPosition(hv::hvGlobalSystem, i, -1, x, y, z));
      const hv::TargetPoint target = ValueOrThrow(group->GetTarget(hv::hvGlobalSystem, i, -1));
      // An undefined target drops the line alone; the fixture's box and bracket are still drawn.
      if (!target.Undefined)
        block.AddLine(At(x, y, z), At(target.x, target.y, target.z)).Color(aimColor);
      const hv::FloatArray box = ValueOrThrow(group->GetFixtureBox(i, -1));
      std::vector<Vec3> corners;
      // The order matters, since kBoxFaces counts from one: face 1, 5, 6, 2 joins the box vertices
      // 0, 4, 5 and 1.
      for (std::int32_t v = 0; v < 8; ++v) corners.push_back(At(box, v));
      block.AddPolyface(std::move(corners), faces).Color(color);
      const hv::FloatArray bracket = ValueOrThrow(group->GetBraketPolyline(i, -1));
      block.AddPolyline({At(bracket, 0), At(bracket, 1), At(bracket, 2)}).Color(color);
    }
  });
}

// --- Glare observers and cameras -------------------------------------------------------------

void CADLink::AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool Selected) {
  if (!view_ || !observer) return;
  const std::string key = Key("OBSERVER_", observer->ID());
  RemoveDrawing(key);
  const Vec3 at = At(observer->x(), observer->y(), observer->z());
  const BlockPlan plan{key, "PRJ", at, at, 0, kObserverText, ToQString(observer->Description()),
                       observer->ID(), observer->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    // Half the scale, so a scale of 3 gives 1.5.
    block.AddCircle(at, observer->ScaleOfObject() / 2.0f).Color(color);
    // One line per direction, between the two vertices the engine answers; a count of 0 leaves
    // just the circle.
    for (std::int32_t i = 0; i < observer->Count(); ++i) {
      const hv::FloatArray line = ValueOrThrow(observer->GetVertexOfDirection(i));
      block.AddLine(At(line, 0), At(line, 1)).Color(color);
    }
  });
}

void CADLink::AddCamera(const std::shared_ptr<hv::Camera>& camera, bool Selected) {
  if (!view_ || !camera) return;
  const std::string key = Key("CAMERA_", camera->ID());
  RemoveDrawing(key);
  const Vec3 at = At(camera->x(), camera->y(), camera->z());
  const BlockPlan plan{key, "PRJ", at, at, 0, kCameraText, ToQString(camera->Description()),
                       camera->ID(), camera->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    const hv::FloatArray outline = ValueOrThrow(camera->GetObjectPolyline());
    std::vector<Vec3> vertices;
    // Reads exactly nine vertices, 0 to 8, so the engine's outline must hold at least that many.
    for (std::int32_t v = 0; v < 9; ++v) vertices.push_back(At(outline, v));
    block.Add(hv::cad::PolylineData{std::move(vertices), false, false}).Color(color);
  });
}

}  // namespace varizove
