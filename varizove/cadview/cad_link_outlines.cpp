// CADLink: the blocks of masks, obstructions and drawing shapes.
#include <vector>

#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_support.h"

namespace varizove {

using hv::cad::EntityListRef;
using hv::cad::Vec3;
using namespace detail;

namespace {

constexpr std::int32_t kObstructionText = 1662;
constexpr std::int32_t kMaskText = 1664;
constexpr std::int32_t kShapeText = 1670;

// The outline of one boundary of a mask at z 0: a closed walk of lines round
// its vertices, or its circle; nothing for an undefined boundary.
void AddBoundary(const EntityListRef& block, const hv::Boundary& boundary, int color) {
  switch (boundary.Type()) {
    case hv::hvRectangularBoundary:
    case hv::hvPolylineBoundary: {
      const std::int32_t count = ValueOrThrow(boundary.Count());
      for (std::int32_t i = 0; i < count; ++i) {
        // The remainder closes the walk: with 4 vertices, side 3 runs from vertex 3 to (3 + 1) % 4
        // = 0. With no vertices the loop does not run, so there is no division by zero.
        const std::int32_t next = (i + 1) % count;
        block
            .AddLine({ValueOrThrow(boundary.x(i)), ValueOrThrow(boundary.y(i)), 0},
                     {ValueOrThrow(boundary.x(next)), ValueOrThrow(boundary.y(next)), 0})
            .Color(color);
      }
      break;
    }
    case hv::hvCircularBoundary: {
      // For a circular boundary the start point serves as the centre.
      const auto centre = ValueOrThrow(boundary.StartPoint());
      block.AddCircle({centre->x(), centre->y(), 0}, ValueOrThrow(boundary.Radius())).Color(color);
      break;
    }
    default:
      break;
  }
}

// The face records of an obstruction of `count` polyline points (a curtain)
// or of a box, four one-based vertex numbers and the colour each.
std::vector<int> ObstructionFaces(const hv::Obstruct& obstruct, int color) {
  std::vector<int> faces;
  // Appends one record of five numbers to the flat list, so a box's six faces make 30 entries.
  auto face = [&](int a, int b, int c, int d) { faces.insert(faces.end(), {a, b, c, d, color}); };
  if (obstruct.Type() == hv::hvBoxObstruct) {
    // Vertices 1 to 4 form one face and 5 to 8 the opposite one, vertex k facing k + 4. The four
    // faces after these two join their edges, so the order of the obstruction's positions must
    // match.
    face(1, 2, 3, 4);
    face(5, 6, 7, 8);
    face(1, 5, 6, 2);
    face(2, 6, 7, 3);
    face(3, 7, 8, 4);
    face(4, 8, 5, 1);
    return faces;
  }
  const int n = ValueOrThrow(obstruct.CountInPolyline());
  // The curtain's vertices are expected as two rows of n, 1 to n and n + 1 to 2n. With n = 3 the
  // faces are 1, 2, 5, 4 and 2, 3, 6, 5; with n = 1 there is none.
  for (int m = 0; m <= n - 2; ++m) face(m + 1, m + 2, n + m + 2, n + m + 1);
  // The closing face joins the last point to the first: with n = 3 it is 3, 1, 4, 6.
  if (ValueOrThrow(obstruct.Closed())) face(n, 1, n + 1, 2 * n);
  return faces;
}

}  // namespace

void CADLink::AddMask(const std::shared_ptr<hv::Mask>& mask, bool Selected) {
  if (!view_ || !mask) return;
  const std::string key = Key("MASK_", mask->ID());
  // The old drawing goes before the boundary is examined, so a mask whose outline has become
  // undefined or empty disappears instead of keeping its former block.
  RemoveDrawing(key);
  const auto outside = ValueOrThrow(mask->Boundary(hv::hvOutsideBoundary));
  if (outside->Type() == hv::hvUndefinedBoundary) return;
  // A polyline without vertices stops here, before its start point is asked for.
  if (outside->Type() == hv::hvPolylineBoundary && ValueOrThrow(outside->Count()) == 0) return;
  const Vec3 base = At(*ValueOrThrow(outside->StartPoint()));
  const BlockPlan plan{key,  "PRJ",        base, base, 0, kMaskText, ToQString(mask->Description()),
                       mask->ID(), mask->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    AddBoundary(block, *outside, color);
    // A mask without a hole needs no test here: AddBoundary draws nothing for an undefined
    // boundary.
    AddBoundary(block, *ValueOrThrow(mask->Boundary(hv::hvInsideBoundary)), color);
  });
}

void CADLink::AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool Selected) {
  if (!view_ || !obstruct) return;
  const std::string key = Key("OBSTRUCT_", obstruct->ID());
  RemoveDrawing(key);
  if (obstruct->Type() == hv::hvUndefinedObstruct) return;
  const Vec3 base = At(*ValueOrThrow(obstruct->StartPoint()));
  const BlockPlan plan{key,           "PRJ",          base, base, 0, kObstructionText,
                       ToQString(obstruct->Description()), obstruct->ID(), obstruct->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    // The face records hold vertex numbers only, so they rely on the positions below being
    // appended in index order, without gaps: position i becomes vertex i + 1.
    const std::vector<int> faces = ObstructionFaces(*obstruct, color);
    std::vector<Vec3> vertices;
    const std::int32_t count = ValueOrThrow(obstruct->Count());
    for (std::int32_t i = 0; i < count; ++i) {
      const hv::Vec3f v = ValueOrThrow(obstruct->GetPosition(hv::hvGlobalSystem, i));
      vertices.push_back(At(v.x, v.y, v.z));
    }
    // A curtain of one point has no side face: it shows as its vertical edge.
    if (vertices.size() == 2 && obstruct->Type() == hv::hvCurtainObstruct)
      block.AddLine(vertices[0], vertices[1]).Color(color);
    else if (!vertices.empty())
      block.AddPolyface(std::move(vertices), faces).Color(color);
  });
}

void CADLink::AddShape(const std::shared_ptr<hv::Shape>& shape, bool Selected) {
  if (!view_ || !shape) return;
  const std::string key = Key("SHAPE_", shape->ID());
  RemoveDrawing(key);
  const hv::hvShapeType type = shape->Type();
  if (type == hv::hvUndefinedShape) return;
  // Only the polyline has a vertex count that can be zero, so the other types are not asked for
  // one.
  if (type == hv::hvPolylineShape && ValueOrThrow(shape->Count()) == 0) return;
  const Vec3 start = At(*ValueOrThrow(shape->StartPoint()));
  // The content is drawn at z 0, so the first point is flattened to match, while the second keeps
  // the start point's height.
  const BlockPlan plan{key,           "PRJ", {start.x, start.y, 0}, start, 1, kShapeText,
                       ToQString(shape->Description()), shape->ID(), shape->Color()};
  DrawBlock(plan, Selected, [&](const EntityListRef& block, int color) {
    auto vertex = [&](std::int32_t i) {
      return Vec3{ValueOrThrow(shape->x(i)), ValueOrThrow(shape->y(i)), 0};
    };
    auto outline = [&](std::vector<Vec3> vertices) {
      return block.Add(hv::cad::PolylineData{std::move(vertices), false, false});
    };
    hv::cad::EntityRef drawn;
    switch (type) {
      case hv::hvLinearShape:
        // A line encloses no area, so this case returns before the fill step after the switch.
        outline({vertex(0), vertex(1)}).Color(color);
        return;
      case hv::hvRectangularShape:
        // Vertex 0 is repeated as a fifth point to bring the outline back to its start.
        drawn = outline({vertex(0), vertex(1), vertex(2), vertex(3), vertex(0)});
        break;
      case hv::hvCircularShape:
        drawn = block.AddCircle({start.x, start.y, 0}, ValueOrThrow(shape->Radius()));
        break;
      case hv::hvPolylineShape: {
        const std::int32_t count = ValueOrThrow(shape->Count());
        std::vector<Vec3> vertices;
        for (std::int32_t i = 0; i < count; ++i) vertices.push_back(vertex(i));
        // The first vertex is appended only when the shape is to be closed, IsClosed does not
        // already report it so, and there are more than two points. A closed shape of 4 points
        // then gets 5 vertices; one of 2 points stays a single stroke and is not traced back over
        // itself.
        if (ValueOrThrow(shape->Closed()) && !ValueOrThrow(shape->IsClosed()) && count > 2)
          vertices.push_back(vertex(0));
        drawn = outline(std::move(vertices));
        drawn.Color(color);
        // The polyline's fill goes through the background colour, unlike the rectangle's and
        // circle's, so this case finishes its own colouring and returns before the shared step.
        if (shape->Filled()) {
          drawn.FillMode(1);
          drawn.FillBkColor(color);
        }
        return;
      }
      default:
        return;
    }
    // Only the rectangle and the circle get here; the other cases have returned, so drawn is set.
    drawn.Color(color);
    if (shape->Filled()) {
      drawn.FillMode(1);
      drawn.FillColor(color);
    }
  });
}

}  // namespace varizove
