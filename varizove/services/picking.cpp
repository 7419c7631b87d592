/*
 * Turns clicks in the design view into rounded coordinates, lengths and angles for the caller.
 * Each service hands a lambda to Frame, which locks the main window if asked, prepares the view,
 * runs the lambda and puts everything back. The lambda asks the view for its points and answers
 * false when a needed one is not given; outputs are assigned only after the last pick, so a
 * cancelled service leaves them alone. The shared state is the registered PickHost, which must
 * outlive a running pick, and its polyline list, which setting the pick mode empties.
 */
#include "varizove/services/picking.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/setting.h"
#include "platform/widgets/desktop.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

namespace {

using hv::cad::Interaction;
using hv::cad::PointPick;
using hv::cad::RotationPick;
using hv::cad::Vec3;

constexpr char kArcBlock[] = "POLODHALVERN";
// Slightly above the exact factor: a full turn of 2 pi gives 360.0003, which Round3 brings to 360
// and FoldTurn then to 0.
constexpr double kDegreesPerRadian = 180 / 3.14159;

// Returns a reference to the one slot, so that SetPickHost can assign through it while Frame reads
// it.
PickHost*& Host() {
  static PickHost* host = nullptr;
  return host;
}

// Escape ends a pick as a right click does, wherever the keyboard focus is
// while it waits (a dialog that stepped aside for the pick leaves it on the
// main window's panes, never on the view).
class EscapeEndsPick : public QObject {
 public:
  explicit EscapeEndsPick(Interaction& view) : view_(view) {
    // A filter on the application sees the key before the focused widget does, whichever that is.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
  }
  ~EscapeEndsPick() override {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  }
  EscapeEndsPick(const EscapeEndsPick&) = delete;
  EscapeEndsPick& operator=(const EscapeEndsPick&) = delete;

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    hv::cad::InputEvent escape;
    escape.type = hv::cad::InputEvent::Type::Escape;
    view_.HandleEvent(escape);
    // The key is consumed, so the dialog or pane that has the focus does not act on the same
    // Escape.
    return true;
  }

 private:
  Interaction& view_;
};

// The frame around one service: `work` gets the view and answers the
// service's result. The restoration runs on every path; when the work
// failed, a failure of the restoration itself is dropped so that the first
// one reaches the caller.
template <class Work>
bool Frame(bool lock, bool topView, Work&& work) {
  PickHost* host = Host();
  if (!host) return false;
  if (lock) host->Locked(true);
  bool restored = false;
  // The lock is released last, so the main window takes no input until the pick mode is off and
  // the temporary figures are gone.
  auto restore = [&] {
    if (restored) return;
    restored = true;
    host->PickMode(false);
    ShowMessage(QString(), kClear);
    host->DesignView().AfterCancel();
    if (lock) host->Locked(false);
  };
  bool result = false;
  try {
    Interaction& view = host->DesignView();
    if (topView) EnsureTopView(view);
    host->PickMode(true);
    ShowMessage(UIText(8007), kInformation);
    // Lives only as long as the try block: the filter is off the application before either
    // restoration runs, and Escape has its ordinary meaning again.
    const EscapeEndsPick escape(view);
    result = work(*host, view);
  } catch (...) {
    try {
      restore();
    } catch (...) {
    }
    throw;
  }
  // Outside the try block, so that after a finished pick a failure of the restoration itself
  // reaches the caller.
  restore();
  return result;
}

// The offsets are taken in double and narrowed only here, for the engine's float interface.
float Atan(double dx, double dy) { return hv::EngineSetting().Atan(static_cast<float>(dx), static_cast<float>(dy)); }

// Leaves z out: points at different heights are measured as seen from above.
double PlanDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

Vec3 Base(float x, float y, float z) { return {x, y, z}; }

// Rounds as Store does, so the text shown agrees with the value the service answers later.
void EchoPoint(PickHost& host, Vec3 p) {
  const QString band = QStringLiteral("ID_GroupEdition");
  host.ToolEditText(band, QStringLiteral("ID_X"), hv::widgets::FormatNumber(Round3(p.x), QStringLiteral("0.000")));
  host.ToolEditText(band, QStringLiteral("ID_Y"), hv::widgets::FormatNumber(Round3(p.y), QStringLiteral("0.000")));
}

// Call it only once every pick of the service has succeeded; an earlier call would change the
// caller's values on a right click.
void Store(Vec3 p, float& X, float& Y, float& Z) {
  X = Round3(p.x);
  Y = Round3(p.y);
  Z = Round3(p.z);
}

// Within `tolerance` of a whole turn counts as no turn.
float FoldTurn(float degrees, float tolerance) { return std::fabs(degrees - 360.0f) < tolerance ? 0.0f : degrees; }

// Two points make an open line, while a closed outline needs three to enclose an area.
bool EnoughPoints(std::size_t count, bool closed) { return count >= (closed ? 3u : 2u); }

// A rotation about the base of `figure`, in degrees as the rectangle pick
// answers them.
std::optional<float> OrientationOf(Interaction& view, const RotationPick& pick) {
  // The view answers radians, or nothing when the pick was ended; the empty result is handed on so
  // that the caller's angle stays.
  const std::optional<double> radians = view.GetRotation(pick);
  if (!radians) return std::nullopt;
  return FoldTurn(Round3(*radians * kDegreesPerRadian), 0.0001f);
}

}  // namespace

PickHost* SetPickHost(PickHost* host) {
  PickHost* before = Host();
  Host() = host;
  return before;
}

// Only the tilt is tested: a view straight along z passes whatever its turn about that axis, and
// then its display style stays as well.
void EnsureTopView(Interaction& view) {
  // The view's z axis points towards the viewer: the direction it looks from.
  const Vec3 direction = view.GetView().Axes().z;
  if (std::fabs(direction.x) <= 0.0001 && std::fabs(direction.y) <= 0.0001) return;
  view.RunViewCommand("WIRE");
  view.RunViewCommand("VTOP");
}

// Halves go to the even neighbour under the default rounding mode: 0.0625 becomes 62.5, then 62,
// so 0.062, while 0.1875 becomes 187.5, then 188, so 0.188.
float Round3(double value) { return static_cast<float>(std::nearbyint(value * 1000) / 1000); }

// Halves go to the even number: 44.5 gives 44 and 45.5 gives 46.
float WholeDegrees(double degrees) { return static_cast<float>(std::nearbyint(degrees)); }

bool PickPoint(float& X, float& Y, float& Z, bool Lock) {
  return Frame(Lock, true, [&](PickHost&, Interaction& view) {
    const auto p = view.GetPoint();
    if (!p) return false;
    Store(*p, X, Y, Z);
    return true;
  });
}

bool PickPointFrom(float x, float y, float z, float& X, float& Y, float& Z, bool Lock) {
  return Frame(Lock, true, [&](PickHost&, Interaction& view) {
    PointPick pick;
    pick.lineFrom = Base(x, y, z);
    const auto p = view.GetPoint(pick);
    if (!p) return false;
    Store(*p, X, Y, Z);
    return true;
  });
}

// The base comes from the caller and only one point is clicked; its height plays no part in the
// angle.
bool PickAngleFrom(float x, float y, float z, float& Angle, bool Lock) {
  return Frame(Lock, true, [&](PickHost&, Interaction& view) {
    PointPick pick;
    pick.lineFrom = Base(x, y, z);
    const auto p = view.GetPoint(pick);
    if (!p) return false;
    Angle = WholeDegrees(Atan(p->x - x, p->y - y));
    return true;
  });
}

bool PickTwoPoints(float& X1, float& Y1, float& Z1, float& X2, float& Y2, float& Z2, bool Lock, bool Echo) {
  return Frame(Lock, true, [&](PickHost& host, Interaction& view) {
    const auto first = view.GetPoint();
    if (!first) return false;
    // Shown before the second pick starts, so the user sees the first point while aiming. A right
    // click at the second point leaves the outputs alone, but the echoed text is not taken back.
    if (Echo) EchoPoint(host, *first);
    PointPick pick;
    pick.lineFrom = *first;
    const auto second = view.GetPoint(pick);
    if (!second) return false;
    Store(*first, X1, Y1, Z1);
    Store(*second, X2, Y2, Z2);
    return true;
  });
}

bool PickPointAndAngle(float& X, float& Y, float& Z, float& Angle, bool Lock, bool Echo) {
  return Frame(Lock, true, [&](PickHost& host, Interaction& view) {
    const auto point = view.GetPoint();
    if (!point) return false;
    if (Echo) EchoPoint(host, *point);
    PointPick pick;
    pick.lineFrom = *point;
    const auto towards = view.GetPoint(pick);
    if (!towards) return false;
    Store(*point, X, Y, Z);
    // Measured between the points as picked, not the rounded ones stored above, so that the
    // rounding of short distances does not turn the direction.
    Angle = WholeDegrees(Atan(towards->x - point->x, towards->y - point->y));
    return true;
  });
}

bool PickDistance(float x, float y, float z, float& distance, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    PointPick pick;
    pick.lineFrom = Base(x, y, z);
    const auto p = view.GetPoint(pick);
    if (!p) return false;
    distance = Round3(PlanDistance(*pick.lineFrom, *p));
    return true;
  });
}

bool PickLengthAndAngle(float& x, float& y, float& length, float& angle, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    const auto start = view.GetPoint();
    if (!start) return false;
    PointPick pick;
    pick.lineFrom = *start;
    const auto end = view.GetPoint(pick);
    if (!end) return false;
    x = Round3(start->x);
    y = Round3(start->y);
    length = Round3(PlanDistance(*start, *end));
    angle = WholeDegrees(Atan(end->x - start->x, end->y - start->y));
    return true;
  });
}

bool PickWindow(float& xmin, float& ymin, float& xmax, float& ymax, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    const auto first = view.GetPoint();
    if (!first) return false;
    PointPick pick;
    pick.rectangleFrom = *first;
    const auto second = view.GetPoint(pick);
    if (!second) return false;
    // The corners may be clicked in any order: (5, 1) and then (2, 4) give the window from (2, 1)
    // to (5, 4).
    xmin = Round3(std::min(first->x, second->x));
    ymin = Round3(std::min(first->y, second->y));
    xmax = Round3(std::max(first->x, second->x));
    ymax = Round3(std::max(first->y, second->y));
    return true;
  });
}

bool PickCircle(float& x, float& y, float& radius, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    const auto centre = view.GetPoint();
    if (!centre) return false;
    PointPick pick;
    pick.circleCentre = *centre;
    const auto rim = view.GetPoint(pick);
    if (!rim) return false;
    x = Round3(centre->x);
    y = Round3(centre->y);
    radius = Round3(PlanDistance(*centre, *rim));
    return true;
  });
}

bool PickOrientation(float x, float y, float z, float sizeX, float sizeY, float& angle, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    RotationPick pick;
    pick.base = Base(x, y, z);
    const Vec3 b = pick.base;
    const Vec3 corners[4] = {b, b + Vec3{sizeX, 0, 0}, b + Vec3{sizeX, sizeY, 0}, b + Vec3{0, sizeY, 0}};
    // Without a height the four edges would collapse onto one line, so a single segment is drawn.
    if (sizeY == 0) {
      pick.figure.push_back({corners[0], corners[1]});
    } else {
      // The remainder joins the last corner back to the first, which closes the rectangle.
      for (int k = 0; k < 4; ++k) pick.figure.push_back({corners[k], corners[(k + 1) % 4]});
    }
    const auto degrees = OrientationOf(view, pick);
    if (!degrees) return false;
    angle = *degrees;
    return true;
  });
}

bool PickArcOrientation(float x, float y, float z, float radius, float opening, float& angle, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    hv::cad::Document& drawing = view.GetControl().Drawing();
    // A block left by an earlier run would refuse the new one.
    drawing.RemoveBlock(kArcBlock);
    hv::cad::BlockRef block = drawing.AddBlock(kArcBlock, {0, 0, 0});
    // The arc takes radians. An opening of 90 with radius 2 ends at 1.5708, so the second radius
    // runs to (0, 2).
    const double end = opening * 3.14159265358979323846 / 180;
    block.Entities().AddArc({0, 0, 0}, radius, 0, end);
    block.Entities().AddLine({0, 0, 0}, {radius, 0, 0});
    block.Entities().AddLine({0, 0, 0}, {radius * std::cos(end), radius * std::sin(end), 0});
    RotationPick pick;
    pick.base = Base(x, y, z);
    // The block is drawn about its own origin; the insert places it on the base point, which is
    // also the centre of the rotation.
    pick.insert = drawing.ModelSpace().AddInsert(kArcBlock, pick.base).Id();
    struct Cleanup {
      hv::cad::Document& drawing;
      hv::cad::ObjectId insert;
      // Runs on a right click and on an exception too, and before Frame restores the view. The
      // insert goes first because it refers to the block.
      ~Cleanup() {
        drawing.ModelSpace().Remove(insert);
        drawing.RemoveBlock(kArcBlock);
      }
    } cleanup{drawing, pick.insert};
    const auto degrees = OrientationOf(view, pick);
    if (!degrees) return false;
    angle = *degrees;
    return true;
  });
}

bool PickAzimuth(float x, float y, float z, float& angle, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    PointPick pick;
    pick.lineFrom = Base(x, y, z);
    const auto p = view.GetPoint(pick);
    if (!p) return false;
    // Keeps three decimals, where PickAngleFrom rounds the same angle to whole degrees.
    angle = Round3(Atan(p->x - x, p->y - y));
    return true;
  });
}

bool PickDirection(float x, float y, float z, float& angle, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    PointPick pick;
    pick.lineFrom = Base(x, y, z);
    const auto p = view.GetPoint(pick);
    if (!p) return false;
    double radians = std::atan2(p->y - y, p->x - x);
    // atan2 answers from -pi to pi; the negative half is moved up by a turn. An offset of (1, -1)
    // gives -45 degrees and so 315.
    if (radians < 0) radians += 2 * 3.14159265358979323846;
    // A whole degree the direction fields take: just short of a full turn
    // rounds to 360, which is 0.
    angle = FoldTurn(WholeDegrees(radians * kDegreesPerRadian), 0.1f);
    return true;
  });
}

bool PickDirections(float x, float y, float z, std::vector<float>& angles, bool lock) {
  return Frame(lock, true, [&](PickHost&, Interaction& view) {
    const Vec3 base = Base(x, y, z);
    // Collected apart from the output, so that a right click before the first point leaves the
    // caller's list as it was.
    std::vector<float> picked;
    PointPick pick;
    pick.lineFrom = base;
    // Here the right click is the normal end of the input, not a cancellation. The lines drawn
    // meanwhile are temporary and go with AfterCancel in Frame.
    while (const auto p = view.GetPoint(pick)) {
      view.TemporaryLine(base, *p);
      picked.push_back(FoldTurn(WholeDegrees(Atan(p->x - x, p->y - y)), 0.1f));
    }
    if (picked.empty()) return false;
    angles = std::move(picked);
    return true;
  });
}

bool PickPolyline(PointArray& points, bool closed, bool lock) {
  return Frame(lock, true, [&](PickHost& host, Interaction& view) {
    // A reference to the host's own list, which the design window can read during the pick. It
    // starts empty because Frame has just set the pick mode.
    std::vector<Vec3>& temp = host.vTempPolyline();
    PointPick pick;
    while (true) {
      // The first point has no predecessor and so no rubber line; each later one starts from the
      // rounded point before it.
      if (!temp.empty()) pick.lineFrom = temp.back();
      pick.polyline = temp;
      const auto p = view.GetPoint(pick);
      if (!p) break;
      temp.push_back({Round3(p->x), Round3(p->y), Round3(p->z)});
    }
    if (!EnoughPoints(temp.size(), closed)) return false;
    // Has to be copied before the lambda ends: Frame then switches the pick mode off, which
    // empties the host's list.
    points = temp;
    return true;
  });
}

bool SelectPolyline(PointArray& points, bool closed, bool lock) {
  // No top view is asked for, so the entity is chosen in the view as the user has it.
  return Frame(lock, false, [&](PickHost&, Interaction& view) {
    const auto entity = view.SelectEntity();
    if (!entity || *entity == hv::cad::ObjectId::None) return false;
    auto vertices = view.GetControl().Drawing().PolylineWorldVertices(*entity);
    // `closed` only raises the number of vertices required; whether the entity itself is closed is
    // not asked.
    if (!vertices || !EnoughPoints(vertices->size(), closed)) return false;
    // The vertices keep their stored precision; unlike picked points they are not rounded to 3
    // decimals.
    points = std::move(*vertices);
    return true;
  });
}

}  // namespace mdlGlobal
