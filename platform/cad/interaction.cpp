/*
 * Turns input events into changes of the view and answers to picks. Commands wait on a stack;
 * HandleEvent deals with escape and middle-button drags itself and gives the rest to the top
 * command. GetPoint, GetRotation and SelectEntity block: each keeps a PickState in its own frame,
 * and RunPick feeds events from source_ to HandleEvent until that state is done. The stack holds
 * only a pointer to the state, so the command must be gone before the frame is. CommandFigures
 * derives the rubber figures from the same stack and the last cursor, and ScriptedPickSource
 * supplies queued events and actions to the loop.
 */
#include "platform/cad/interaction.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/cad/hit_test.h"
#include "platform/cad/snap.h"

namespace hv::cad {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A wheel notch scales the view by this much, as zoom in and out do.
constexpr double kZoomStep = 1.2;

// The angle in the world xy plane, from 0 up to but not including a whole turn; z plays no part. A
// point straight below the base gives -pi/2, which becomes 3pi/2.
double AngleAbout(Vec3 base, Vec3 p) {
  double a = std::atan2(p.y - base.y, p.x - base.x);
  if (a < 0) a += kTwoPi;
  // A hair below zero rounds up to a whole turn, which is zero again.
  return a >= kTwoPi ? 0 : a;
}

// Turns p counter-clockwise about the vertical line through base; its z is kept.
Vec3 TurnAbout(Vec3 base, Vec3 p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Vec3 d = p - base;
  return base + Vec3{d.x * c - d.y * s, d.x * s + d.y * c, d.z};
}

}  // namespace

// The state of one blocking pick. At most one of point and rotation is set, in agreement with
// kind; a selection sets neither.
struct Interaction::PickState {
  enum class Kind : std::uint8_t { Point, Rotation, Select };
  Kind kind = Kind::Point;
  const PointPick* point = nullptr;
  const RotationPick* rotation = nullptr;
  // done ends the loop in RunPick, and cancelled then tells whether there is an answer.
  bool done = false;
  bool cancelled = false;
  Vec3 answer;
  // None is a valid answer of a selection: the click met nothing.
  ObjectId entity = ObjectId::None;
};

// The control is told of this view here and told to forget it in the destructor, so it must
// outlive the view.
Interaction::Interaction(Control& control) : control_(control) { control_.AttachView(this); }

Interaction::~Interaction() { control_.AttachView(nullptr); }

// With drawing false only the figures over the drawing have changed. Without a display, a repaint
// of the drawing is reported as done at once.
void Interaction::Repaint(bool drawing) {
  if (display_) {
    display_->Repaint(drawing);
  } else if (drawing) {
    DrawingRepainted();
  }
}

void Interaction::Zoom(std::string_view kind, const ZoomArg& first, const ZoomArg& second) {
  const Document& doc = control_.Drawing();
  const auto limits = doc.Limits();
  Box3 limitBox;
  // Limits never set (all zero) frame nothing.
  if (limits[2] > limits[0] || limits[3] > limits[1]) {
    limitBox.Add(Vec3{limits[0], limits[1], 0});
    limitBox.Add(Vec3{limits[2], limits[3], 0});
  }
  bool changed = false;
  // "A" frames the drawing together with its limits; "E" frames the drawing alone and falls back
  // on the limits when the box is empty.
  if (kind == "A" || kind == "E") {
    Box3 box = doc.DrawingExtents(true);
    if (kind == "A" || box.IsEmpty()) box.Add(limitBox);
    changed = view_.ZoomBox(box);
  } else if (kind == "S") {
    changed = first.kind == ZoomArg::Kind::Number && view_.ZoomScale(first.number);
  } else if (kind == "P") {
    changed = view_.ZoomPrevious();
  } else if (kind == "W") {
    using K = ZoomArg::Kind;
    if (first.kind == K::Point && second.kind == K::Point) {
      changed = view_.ZoomWindow({first.point.x, first.point.y}, {second.point.x, second.point.y});
    } else if (first.kind == K::User || second.kind == K::User) {
      // The corners are still to be clicked, so the view does not change yet; the waiting command
      // zooms at the second click.
      commands_.emplace_back(Command::Kind::ZoomWindow);
    }
  }
  if (changed) Repaint(true);
}

void Interaction::Pan() { commands_.emplace_back(Command::Kind::Pan); }

void Interaction::RemoveCommand(std::size_t index) {
  // Copied first, because the erase destroys the element and its pick pointer is needed below.
  Command removed = commands_[index];
  commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(index));
  if (removed.kind == Command::Kind::Pick && removed.pick && !removed.pick->done) {
    // The frame that owns the pick is still in RunPick. Marking the pick done ends its loop, and
    // Wake lets a source that is in the middle of Next return to it.
    removed.pick->done = true;
    removed.pick->cancelled = true;
    if (source_) source_->Wake();
  }
  Repaint(false);
}

void Interaction::CancelCommand() {
  if (!commands_.empty()) RemoveCommand(commands_.size() - 1);
}

void Interaction::AfterCancel() {
  temporaryLines_.clear();
  Repaint(true);
}

void Interaction::Regen() { Repaint(true); }

void Interaction::Redraw() { Repaint(true); }

void Interaction::TemporaryLine(Vec3 from, Vec3 to) {
  if (!IsFinite(from) || !IsFinite(to)) return;
  temporaryLines_.push_back({from, to});
  Repaint(false);
}

bool Interaction::RunViewCommand(std::string_view name) {
  // This only starts the command; the view turns with the drags that follow.
  if (name == "VROT") {
    commands_.emplace_back(Command::Kind::Rotate);
    return true;
  }
  if (!view_.Command(name)) return false;
  Repaint(true);
  return true;
}

ObjectId Interaction::EntityAt(Vec3 user) {
  if (!IsFinite(user)) return ObjectId::None;
  return HitTest(control_.Drawing(), view_.WorldToPixel(), view_.UserToPixel({user.x, user.y}),
                 kPickTolerance);
}

Vec3 Interaction::PointOf(const InputEvent& event) const {
  return event.world ? *event.world : view_.PixelToWorld(event.pixel);
}

bool Interaction::Wheel(Vec2 pixel, double notches) {
  // Notches multiply: two give 1.44, and one backwards gives about 0.83.
  if (!view_.ZoomAbout(pixel, std::pow(kZoomStep, notches))) return false;
  Repaint(true);
  return true;
}

// Returns whether the event was used. Escape is handled before the cursor is updated, and with no
// command waiting it is left to the caller.
bool Interaction::HandleEvent(const InputEvent& event) {
  if (event.type == InputEvent::Type::Escape) {
    if (commands_.empty()) return false;
    CancelCommand();
    return true;
  }
  // Set before anything is dispatched, since the handlers and CommandFigures read the cursor from
  // here.
  cursor_ = PointOf(event);

  // The middle button pans whatever waits, and is no command itself.
  if (event.button == kMiddleButton || (middleDragging_ && event.type == InputEvent::Type::Move)) {
    if (event.type == InputEvent::Type::Press) {
      // The history is pushed once at the press, not at each move, so the whole drag counts as one
      // step.
      view_.PushHistory();
      middleDragging_ = true;
    } else if (event.type == InputEvent::Type::Move && middleDragging_) {
      if (view_.PanPixels(event.pixel - middleLast_)) Repaint(true);
    } else if (event.type == InputEvent::Type::Release) {
      middleDragging_ = false;
    }
    // Kept up to date on each of these events, so that a move pans by the distance since the last
    // one.
    middleLast_ = event.pixel;
    return true;
  }
  if (commands_.empty()) return false;
  return HandleCommand(commands_.back(), event);
}

bool Interaction::HandleCommand(Command& c, const InputEvent& event) {
  using T = InputEvent::Type;
  if (c.kind == Command::Kind::Pick) return HandlePick(*c.pick, event);
  if (event.type == T::Press && event.button == kRightButton) {
    CancelCommand();
    return true;
  }
  const bool left = event.button == kLeftButton;
  switch (c.kind) {
    case Command::Kind::ZoomWindow:
      if (event.type == T::Press && left) {
        const Vec3 corner = view_.WorldToUser(cursor_);
        // The first press sets a corner and the second completes the window. The corner is held in
        // user coordinates, not pixels, so it stays in place if the view is panned in between.
        if (!c.dragging) {
          c.first = corner;
          c.dragging = true;
        } else {
          // c refers to the element that pop_back destroys, so the corner is copied out first.
          const Vec3 first = c.first;
          commands_.pop_back();
          // A window of no size only takes the rubber rectangle away.
          Repaint(view_.ZoomWindow({first.x, first.y}, {corner.x, corner.y}));
          return true;
        }
      }
      Repaint(false);
      return true;
    case Command::Kind::Pan:
    case Command::Kind::Rotate:
      if (event.type == T::Press && left) {
        view_.PushHistory();
        c.dragging = true;
      } else if (event.type == T::Move && c.dragging) {
        // c.last is also updated by the press and by moves without a drag, so the first step
        // starts where the button went down.
        const Vec2 delta = event.pixel - c.last;
        const bool moved =
            c.kind == Command::Kind::Pan ? view_.PanPixels(delta) : view_.TurnBy(delta);
        if (moved) Repaint(true);
      } else if (event.type == T::Release && left && c.dragging) {
        c.dragging = false;
        // A pan is one drag; the rotation goes on until it is cancelled.
        if (c.kind == Command::Kind::Pan) {
          // c is gone after this, so the return must come before c.last is written below.
          commands_.pop_back();
          return true;
        }
      }
      c.last = event.pixel;
      return true;
    case Command::Kind::Pick:
      break;
  }
  return true;
}

bool Interaction::HandlePick(PickState& pick, const InputEvent& event) {
  using T = InputEvent::Type;
  if (event.type == T::Press && event.button == kRightButton) {
    CancelCommand();
    return true;
  }
  // The insert turns with the cursor on each event, the final press included, so it already stands
  // at the chosen angle when the pick ends.
  if (pick.kind == PickState::Kind::Rotation && pick.rotation->insert != ObjectId::None) {
    EntityRef insert = control_.Drawing().EntityById(pick.rotation->insert);
    insert.Rotation(AngleAbout(pick.rotation->base, cursor_));
    Repaint(true);
  }
  // Other events only move the rubber figures; the pick goes on waiting.
  if (event.type != T::Press || event.button != kLeftButton) {
    Repaint(false);
    return true;
  }
  const Projection toPixel = view_.WorldToPixel();
  // An event may carry a world point instead of a pixel, while snapping and hit testing both work
  // in pixels.
  const Vec2 pixel = event.world ? toPixel.Apply(*event.world) : event.pixel;
  const Document& doc = control_.Drawing();
  switch (pick.kind) {
    case PickState::Kind::Point:
      // The plain cursor point stands unless a snap point is found within the tolerance.
      pick.answer = cursor_;
      if (auto snapped = SnapPoint(doc, toPixel, pixel, kPickTolerance, doc.SnapMode()))
        pick.answer = *snapped;
      break;
    case PickState::Kind::Rotation:
      pick.answer = cursor_;
      break;
    case PickState::Kind::Select:
      pick.entity = HitTest(doc, toPixel, pixel, kPickTolerance);
      break;
  }
  EndPick(pick, false);
  return true;
}

void Interaction::EndPick(PickState& pick, bool cancelled) {
  // The pick need not be on top: with a pick at index 0 and a pan at 1, both are removed. If its
  // command is already gone, only the state is set.
  for (std::size_t i = commands_.size(); i-- > 0;) {
    if (commands_[i].pick == &pick) {
      // What runs on top of the pick ends with it.
      while (commands_.size() > i) commands_.pop_back();
      break;
    }
  }
  pick.done = true;
  pick.cancelled = cancelled;
  Repaint(false);
}

bool Interaction::RunPick(PickState& pick) {
  // Without a source no input could ever arrive, so the pick counts as cancelled at once.
  if (!source_) return false;
  commands_.emplace_back(Command::Kind::Pick, &pick);
  // A count and not a flag, since an action run by the source may start another pick inside this
  // one.
  ++picks_;
  Repaint(false);
  try {
    // Tested before each request, so that events after the answer stay with the source for the
    // next pick.
    while (!pick.done) {
      const std::optional<InputEvent> event = source_->Next();
      if (!event) {
        // A source with no more input cancels the pick, but one that was already ended in the
        // meantime keeps its outcome.
        if (!pick.done) EndPick(pick, true);
        break;
      }
      HandleEvent(*event);
    }
  } catch (...) {
    // A failure of the input's side (an action run between two inputs) must
    // not leave the pick's command pointing into a frame that is gone.
    if (!pick.done) EndPick(pick, true);
    --picks_;
    source_->PickEnded();
    throw;
  }
  --picks_;
  source_->PickEnded();
  return !pick.cancelled;
}

std::optional<Vec3> Interaction::GetPoint(const PointPick& options) {
  PickState pick;
  pick.point = &options;
  if (!RunPick(pick)) return std::nullopt;
  return pick.answer;
}

std::optional<double> Interaction::GetRotation(const RotationPick& options) {
  PickState pick;
  pick.kind = PickState::Kind::Rotation;
  pick.rotation = &options;
  if (!RunPick(pick)) return std::nullopt;
  // The same calculation that turned the insert and the figure, so the result agrees with what was
  // shown.
  return AngleAbout(options.base, pick.answer);
}

// No value means that the pick was cancelled; ObjectId::None means that a click met no entity.
std::optional<ObjectId> Interaction::SelectEntity() {
  PickState pick;
  pick.kind = PickState::Kind::Select;
  if (!RunPick(pick)) return std::nullopt;
  return pick.entity;
}

void Interaction::AddRectangle(Figures& f, Vec3 cornerWorld, Vec3 otherWorld) const {
  // The rectangle lies along the view's axes, in the plane of the first corner.
  const Vec3 a = view_.WorldToUser(cornerWorld), b = view_.WorldToUser(otherWorld);
  // The corners go round the outline, so joining each to the next, and the fourth to the first,
  // closes it.
  const Vec3 corners[4] = {a, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
  for (int k = 0; k < 4; ++k)
    f.lines.push_back({view_.UserToWorld(corners[k]), view_.UserToWorld(corners[(k + 1) % 4])});
}

Interaction::Figures Interaction::CommandFigures() const {
  Figures f;
  // The whole stack is drawn, not just its top, so the figures of a pick stay visible while a pan
  // runs above it.
  for (const Command& c : commands_) {
    if (c.kind == Command::Kind::ZoomWindow && c.dragging) {
      AddRectangle(f, view_.UserToWorld(c.first), cursor_);
    }
    if (c.kind != Command::Kind::Pick) continue;
    const PickState& pick = *c.pick;
    if (const PointPick* p = pick.point) {
      for (std::size_t i = 0; i + 1 < p->polyline.size(); ++i)
        f.lines.push_back({p->polyline[i], p->polyline[i + 1]});
      if (p->lineFrom) f.lines.push_back({*p->lineFrom, cursor_});
      if (p->rectangleFrom) AddRectangle(f, *p->rectangleFrom, cursor_);
      if (p->circleCentre) {
        // The radius is measured across the view; a difference in depth does not add to it.
        const Vec3 d = view_.WorldToUser(cursor_) - view_.WorldToUser(*p->circleCentre);
        f.circles.push_back({*p->circleCentre, std::hypot(d.x, d.y)});
      }
    }
    if (const RotationPick* r = pick.rotation) {
      const double angle = AngleAbout(r->base, cursor_);
      for (const Segment3& s : r->figure)
        f.lines.push_back({TurnAbout(r->base, s[0], angle), TurnAbout(r->base, s[1], angle)});
    }
  }
  return f;
}

// The null action marks the item as an event for Next.
void ScriptedPickSource::Push(InputEvent event) { queue_.push_back({event, nullptr}); }

void ScriptedPickSource::Click(Vec3 world) {
  InputEvent e;
  e.type = InputEvent::Type::Press;
  e.world = world;
  Push(e);
}

void ScriptedPickSource::ClickPixel(Vec2 pixel) {
  InputEvent e;
  e.type = InputEvent::Type::Press;
  e.pixel = pixel;
  Push(e);
}

void ScriptedPickSource::Move(Vec3 world) {
  InputEvent e;
  e.world = world;
  Push(e);
}

void ScriptedPickSource::RightClick() {
  InputEvent e;
  e.type = InputEvent::Type::Press;
  e.button = kRightButton;
  Push(e);
}

void ScriptedPickSource::Escape() {
  InputEvent e;
  e.type = InputEvent::Type::Escape;
  Push(e);
}

void ScriptedPickSource::Drag(Vec2 from, Vec2 to, int button) {
  Push({InputEvent::Type::Press, button, from, std::nullopt});
  // One move covers the whole distance, so a pan gets it as a single step.
  Push({InputEvent::Type::Move, button, to, std::nullopt});
  Push({InputEvent::Type::Release, button, to, std::nullopt});
}

// The action runs inside Next when its turn comes, between the events queued before and after it.
void ScriptedPickSource::Then(std::function<void()> action) {
  queue_.push_back({{}, std::move(action)});
}

std::optional<InputEvent> ScriptedPickSource::Next() {
  // Cleared on entry, so that only a wake during this call can end it early.
  woken_ = false;
  while (!queue_.empty()) {
    // Taken off the queue before it runs, because an action may itself push further items.
    Item item = std::move(queue_.front());
    queue_.pop_front();
    if (item.action) {
      item.action();
      // The action ended the pick: the rest of the queue is for what follows.
      if (woken_) return std::nullopt;
      continue;
    }
    // A world point lands on its pixel in the view as it is when it is used.
    if (item.event.world) item.event.pixel = view_.WorldToPixel().Apply(*item.event.world);
    return item.event;
  }
  // Set only when the queue is used up, not when a wake ended the call with items left.
  ranDry_ = true;
  return std::nullopt;
}

}  // namespace hv::cad
