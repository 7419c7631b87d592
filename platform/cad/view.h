// What a view of the drawing shows and how it maps the world onto pixels: its
// orientation, its target, its centre and height in user coordinates, the
// viewport it fills, the render mode, and the history that "previous" walks
// back. Standard C++ only: the view widget, the pictures and the interaction
// all take their geometry from here.
//
// The orientation is three angles (a, b, c) in radians; the view's axes
// (right, up, towards the viewer) are Rz(c) Ry(b) Rx(a) applied to those of
// the top view (+x, +y, +z). That is the order in which the engine turns a
// local system (Banking, Slope, Orientation), so a grid's three angles look
// straight at its plane with its x axis to the right. User coordinates are
// the coordinates along the view's axes, about the world origin.
//
// Every change is refused, leaving the view as it was, when it would bring a
// value that is not finite or a height that is not above zero into the state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/cad/math3d.h"

namespace hv::cad {

// "WIRE" outlines; "HIDE" faces in the background colour with their outlines,
// back to front; "SHADE" faces in their colour, shaded, without outlines;
// "SHADEON" shaded with outlines.
enum class RenderMode : std::uint8_t { Wire, Hide, Shade, ShadeOn };

using ViewAngles = std::array<double, 3>;

// The orientation of the named views "VTOP", "VBOTTOM", "VFRONT", "VBACK",
// "VLEFT", "VRIGHT", "VISW", "VISE", "VINE" and "VINW"; none for other names.
std::optional<ViewAngles> NamedViewAngles(std::string_view name);
// "WIRE", "HIDE", "SHADE" and "SHADEON"; none for other names.
std::optional<RenderMode> RenderModeNamed(std::string_view name);

// The axes of the view for an orientation: x right, y up, z towards the viewer.
Frame ViewAxes(const ViewAngles& angles);

class View {
 public:
  // What a view shows, as read and written back by its callers.
  struct State {
    ViewAngles orientation{};
    Vec3 target;
    Vec2 centre;
    double height = 100;
    friend bool operator==(const State&, const State&) = default;
  };
  // Previous views kept for zoom "P".
  static constexpr std::size_t kHistoryDepth = 32;

  View();

  // The pixels the view fills; sizes below 1 are refused.
  // A view that framed a window or the drawing (zooms "A", "E", "W") and
  // was not moved since frames it again in the new viewport: a zoom asked for
  // before the window had its size fits the view it finally has.
  bool Viewport(int width, int height);
  int ViewportWidth() const { return width_; }
  int ViewportHeight() const { return height_px_; }

  const State& Current() const { return state_; }
  // Writes a whole state as it is (no history); refused when unsound.
  bool Restore(const State& state);

  const ViewAngles& Orientation() const { return state_.orientation; }
  bool Orientation(const ViewAngles& angles);
  Vec3 Target() const { return state_.target; }
  bool Target(Vec3 target);
  Vec2 Centre() const { return state_.centre; }
  bool Centre(Vec2 centre);
  double Height() const { return state_.height; }
  bool Height(double height);
  // Follows from the height and the viewport's aspect.
  double Width() const;

  RenderMode Mode() const { return mode_; }
  void Mode(RenderMode mode) { mode_ = mode; }

  const Frame& Axes() const { return axes_; }
  Vec3 WorldToUser(Vec3 world) const;
  Vec3 UserToWorld(Vec3 user) const;
  double PixelsPerUnit() const;
  // World to pixels of the viewport (pixel y grows downwards).
  Projection WorldToPixel() const;
  Vec2 UserToPixel(Vec2 user) const;
  // The point under a pixel on the view plane through the target.
  Vec3 PixelToUser(Vec2 pixel) const;
  Vec3 PixelToWorld(Vec2 pixel) const { return UserToWorld(PixelToUser(pixel)); }

  // The changes the commands make. Each but PanPixels and TurnBy first keeps
  // the current state in the history; those two are parts of a drag whose
  // start calls PushHistory.
  void PushHistory();
  std::size_t HistorySize() const { return history_.size(); }
  // Zoom "W": the window between two corners in user coordinates, fitted to
  // the viewport; a window of no size in both directions changes nothing.
  bool ZoomWindow(Vec2 corner1, Vec2 corner2);
  // Zoom "S": the height divided by factor about the centre.
  bool ZoomScale(double factor);
  // Scales by factor keeping the world point under the pixel where it is.
  bool ZoomAbout(Vec2 pixel, double factor);
  // Zoom "P"; false when the history is empty.
  bool ZoomPrevious();
  // Frames a world box (zooms "A" and "E"), with a small margin; a box of no
  // size only centres it.
  bool ZoomBox(const Box3& world);
  // Moves the drawing by a pixel offset.
  bool PanPixels(Vec2 delta);
  // Turns to an orientation about the target, which stays at the centre.
  bool Turn(const ViewAngles& angles);
  // A drag of the free rotation: pixels across turn about the world z axis,
  // pixels up and down tilt the view.
  bool TurnBy(Vec2 delta);
  // A named view or render mode command ("VTOP" ... "SHADE"); false for
  // other names.
  bool Command(std::string_view name);

 private:
  // A window in user coordinates and the share of the view it fills.
  struct Framing {
    Vec2 corner1, corner2;
    double margin;
  };
  // Applies `next` and forgets what the view framed.
  bool Apply(const State& next, bool keepHistory);
  void SetState(const State& next);
  // `from` with its centre and height framing `framing` in the viewport.
  State Framed(State from, const Framing& framing) const;

  std::optional<Framing> framed_;

  State state_;
  Frame axes_;
  int width_ = 800, height_px_ = 600;
  RenderMode mode_ = RenderMode::Wire;
  std::deque<State> history_;
};

// The state is sound: every value finite, the height above zero.
bool IsSound(const View::State& state);

}  // namespace hv::cad
