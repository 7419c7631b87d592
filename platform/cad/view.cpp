/*
 * Keeps the state of a view and converts between world, user and pixel coordinates. Setters,
 * zooms, pans and turns build a changed copy of the state and pass it to Apply, which checks it,
 * records the old one where asked and installs the new one through SetState. SetState also derives
 * the axes on which the conversions rest. Zooms that frame a window or box note it after Apply, so
 * that Viewport can fit it again when the size changes.
 */
#include "platform/cad/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace hv::cad {

namespace {

constexpr double kPi = std::numbers::pi;
// Zooms "A" and "E" leave this fraction of the window free on each side.
constexpr double kFrameMargin = 0.02;
// Radians the free rotation turns per pixel dragged.
constexpr double kTurnPerPixel = 0.01;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

std::optional<ViewAngles> NamedViewAngles(std::string_view name) {
  // The isometric views tilt the top view until the view direction runs along
  // a diagonal of the unit cube.
  const double t = std::acos(1 / std::sqrt(3.0));
  struct Named {
    std::string_view name;
    ViewAngles angles;
  };
  // With VFRONT the axes come out as right (1, 0, 0), up (0, 0, 1) and towards the viewer (0, -1,
  // 0), so one looks along +y. VISW puts the viewer towards (-1, -1, 1).
  const Named views[] = {
      {"VTOP", {0, 0, 0}},           {"VBOTTOM", {kPi, 0, 0}},
      {"VFRONT", {kPi / 2, 0, 0}},   {"VBACK", {kPi / 2, 0, kPi}},
      {"VLEFT", {kPi / 2, 0, -kPi / 2}}, {"VRIGHT", {kPi / 2, 0, kPi / 2}},
      {"VISW", {t, 0, -kPi / 4}},    {"VISE", {t, 0, kPi / 4}},
      {"VINE", {t, 0, 3 * kPi / 4}}, {"VINW", {t, 0, -3 * kPi / 4}},
  };
  for (const Named& v : views) {
    if (v.name == name) return v.angles;
  }
  return std::nullopt;
}

std::optional<RenderMode> RenderModeNamed(std::string_view name) {
  if (name == "WIRE") return RenderMode::Wire;
  if (name == "HIDE") return RenderMode::Hide;
  if (name == "SHADE") return RenderMode::Shade;
  if (name == "SHADEON") return RenderMode::ShadeOn;
  return std::nullopt;
}

// The axes are perpendicular and of length 1. WorldToUser and UserToWorld depend on this: one
// takes dot products with them, the other adds up their multiples, and so each undoes the other.
Frame ViewAxes(const ViewAngles& angles) {
  const double ca = std::cos(angles[0]), sa = std::sin(angles[0]);
  const double cb = std::cos(angles[1]), sb = std::sin(angles[1]);
  const double cc = std::cos(angles[2]), sc = std::sin(angles[2]);
  // The columns of Rz(c) Ry(b) Rx(a).
  return {{cc * cb, sc * cb, -sb},
          {cc * sb * sa - sc * ca, sc * sb * sa + cc * ca, cb * sa},
          {cc * sb * ca + sc * sa, sc * sb * ca - cc * sa, cb * ca}};
}

bool IsSound(const View::State& s) {
  return std::all_of(s.orientation.begin(), s.orientation.end(),
                     [](double a) { return std::isfinite(a); }) &&
         IsFinite(s.target) && Finite(s.centre) && std::isfinite(s.height) && s.height > 0;
}

// Derives the axes for the default state, so that conversions work before any change is made.
View::View() { SetState(state_); }

bool View::Viewport(int width, int height) {
  if (width < 1 || height < 1) return false;
  const bool resized = width != width_ || height != height_px_;
  width_ = width;
  height_px_ = height;
  // The new size must already be stored, because Framed reads the aspect from the members. No
  // history is kept for a refit.
  if (resized && framed_) SetState(Framed(state_, *framed_));
  return true;
}

View::State View::Framed(State from, const Framing& framing) const {
  const Vec2 a = framing.corner1, b = framing.corner2;
  const double w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
  const double aspect = static_cast<double>(height_px_) / width_;
  from.centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  // The height must also be large enough for the window's width. In 800 by 600 pixels a window 20
  // wide and 5 high needs max(5, 20 * 0.75) = 15, which shows exactly 20 across. A window of no
  // size keeps the old height.
  const double fitted = std::max(h, w * aspect) * framing.margin;
  if (fitted > 0) from.height = fitted;
  return from;
}

// The one place where the state is replaced, so that axes_ always matches its orientation.
void View::SetState(const State& next) {
  state_ = next;
  axes_ = ViewAxes(state_.orientation);
}

bool View::Apply(const State& next, bool keepHistory) {
  if (!IsSound(next)) return false;
  // The old state is recorded only after the new one has passed the check, so a refused change
  // leaves no entry in the history.
  if (keepHistory) PushHistory();
  SetState(next);
  framed_.reset();
  return true;
}

bool View::Restore(const State& state) { return Apply(state, false); }

bool View::Orientation(const ViewAngles& angles) {
  State next = state_;
  next.orientation = angles;
  return Apply(next, false);
}

bool View::Target(Vec3 target) {
  State next = state_;
  next.target = target;
  return Apply(next, false);
}

bool View::Centre(Vec2 centre) {
  State next = state_;
  next.centre = centre;
  return Apply(next, false);
}

bool View::Height(double height) {
  State next = state_;
  next.height = height;
  return Apply(next, false);
}

double View::Width() const { return state_.height * width_ / height_px_; }

Vec3 View::WorldToUser(Vec3 w) const { return {Dot(w, axes_.x), Dot(w, axes_.y), Dot(w, axes_.z)}; }

Vec3 View::UserToWorld(Vec3 u) const { return axes_.x * u.x + axes_.y * u.y + axes_.z * u.z; }

double View::PixelsPerUnit() const { return height_px_ / state_.height; }

// Gives the same pixels as WorldToUser followed by UserToPixel, in one step. The second row is
// negated because pixel y grows downwards; the target has no influence, only the centre does.
Projection View::WorldToPixel() const {
  const double s = PixelsPerUnit();
  Projection p;
  p.m[0] = {axes_.x.x * s, axes_.x.y * s, axes_.x.z * s, width_ / 2.0 - state_.centre.x * s};
  p.m[1] = {-axes_.y.x * s, -axes_.y.y * s, -axes_.y.z * s, height_px_ / 2.0 + state_.centre.y * s};
  return p;
}

// With 600 pixels for a height of 100 the scale is 6, so in a viewport 800 wide centred on (0, 0)
// the point (10, 10) lands on pixel (460, 240).
Vec2 View::UserToPixel(Vec2 user) const {
  const double s = PixelsPerUnit();
  return {width_ / 2.0 + (user.x - state_.centre.x) * s,
          height_px_ / 2.0 - (user.y - state_.centre.y) * s};
}

Vec3 View::PixelToUser(Vec2 pixel) const {
  const double s = PixelsPerUnit();
  // A pixel fixes only two coordinates; the third is the depth of the target.
  return {state_.centre.x + (pixel.x - width_ / 2.0) / s,
          state_.centre.y - (pixel.y - height_px_ / 2.0) / s, WorldToUser(state_.target).z};
}

void View::PushHistory() {
  history_.push_back(state_);
  // Beyond the limit the oldest view is dropped.
  if (history_.size() > kHistoryDepth) history_.pop_front();
}

namespace {

// The target follows the centre on the view plane it lies in, so that the
// named views and the free rotation turn about the middle of what is seen.
void RecentreTarget(View::State& s, const View& view) {
  // Uses the view's current axes, so s must have the same orientation as the view; the callers
  // change only centre and height.
  const double depth = view.WorldToUser(s.target).z;
  s.target = view.UserToWorld({s.centre.x, s.centre.y, depth});
}

}  // namespace

bool View::ZoomWindow(Vec2 c1, Vec2 c2) {
  if (!(std::abs(c2.x - c1.x) > 0 || std::abs(c2.y - c1.y) > 0)) return false;
  const Framing framing{c1, c2, 1.0};
  State next = Framed(state_, framing);
  RecentreTarget(next, *this);
  if (!Apply(next, true)) return false;
  // Has to follow Apply, which clears framed_.
  framed_ = framing;
  return true;
}

bool View::ZoomScale(double factor) {
  // Written as a negation so that a factor that is not a number is refused too. A height that
  // overflows or falls to zero in the division is caught by Apply.
  if (!(factor > 0) || !std::isfinite(factor)) return false;
  State next = state_;
  next.height /= factor;
  return Apply(next, true);
}

bool View::ZoomAbout(Vec2 pixel, double factor) {
  if (!(factor > 0) || !std::isfinite(factor) || !Finite(pixel)) return false;
  // Taken before the height changes. With the centre at 0, the point at 10 and a factor of 2, the
  // new centre is 10 - 10 / 2 = 5: half the distance at twice the scale, hence the same pixel.
  const Vec3 under = PixelToUser(pixel);
  State next = state_;
  next.height /= factor;
  // The point under the pixel keeps its offset from the centre in pixels.
  next.centre = {under.x - (under.x - state_.centre.x) / factor,
                 under.y - (under.y - state_.centre.y) / factor};
  RecentreTarget(next, *this);
  return Apply(next, true);
}

bool View::ZoomPrevious() {
  if (history_.empty()) return false;
  // Goes past Apply, so the view being left is not recorded and repeated calls step further back.
  SetState(history_.back());
  history_.pop_back();
  return true;
}

bool View::ZoomBox(const Box3& world) {
  if (world.IsEmpty()) return false;
  Box3 user;
  // In a turned view any corner of the world box can be the outermost, so all of them are
  // converted, not just min and max.
  for (const Vec3& c : world.Corners()) user.Add(WorldToUser(c));
  const Framing framing{{user.min.x, user.min.y}, {user.max.x, user.max.y}, 1 + 2 * kFrameMargin};
  State next = Framed(state_, framing);
  next.target = (world.min + world.max) * 0.5;
  if (!Apply(next, true)) return false;
  framed_ = framing;
  return true;
}

bool View::PanPixels(Vec2 delta) {
  const double s = PixelsPerUnit();
  State next = state_;
  // The centre moves against the drag: at 6 pixels per unit, 60 pixels to the right lower centre.x
  // by 10 and the drawing follows the pointer.
  next.centre = {state_.centre.x - delta.x / s, state_.centre.y + delta.y / s};
  RecentreTarget(next, *this);
  return Apply(next, false);
}

bool View::Turn(const ViewAngles& angles) {
  State next = state_;
  next.orientation = angles;
  const Frame axes = ViewAxes(angles);
  // User coordinates are measured along the axes, so the old centre means another place once these
  // turn. The target's coordinates on the new axes keep it in the middle.
  next.centre = {Dot(state_.target, axes.x), Dot(state_.target, axes.y)};
  return Apply(next, true);
}

bool View::TurnBy(Vec2 delta) {
  // Needed before the clamp, which would turn an infinite drag into a valid tilt of 0 or pi that
  // Apply accepts.
  if (!Finite(delta)) return false;
  ViewAngles angles = state_.orientation;
  // The tilt stops at the top view (0) and the bottom view (pi); 100 pixels of drag make one
  // radian.
  angles[0] = std::clamp(angles[0] - delta.y * kTurnPerPixel, 0.0, kPi);
  angles[2] -= delta.x * kTurnPerPixel;
  State next = state_;
  next.orientation = angles;
  const Frame axes = ViewAxes(angles);
  next.centre = {Dot(state_.target, axes.x), Dot(state_.target, axes.y)};
  return Apply(next, false);
}

bool View::Command(std::string_view name) {
  if (const auto angles = NamedViewAngles(name)) return Turn(*angles);
  // A render mode is not part of the state, so changing it adds nothing to the history.
  if (const auto mode = RenderModeNamed(name)) {
    mode_ = *mode;
    return true;
  }
  return false;
}

}  // namespace hv::cad
