// The view's side of the control: the commands that wait for the user (zoom
// window, pan, free rotation and every pick), the picks under the picking
// services, and the figures drawn over the drawing. Standard C++: the widget
// feeds it mouse and key input and repaints when told, a test feeds it from a
// ScriptedPickSource, and both see the same behaviour.
//
// Commands form a stack: input goes to the innermost. A zoom or a pan started
// while a pick waits runs on top of it and hands the input back when it ends.
// A pick runs a loop that takes input from the installed PickSource until the
// pick is answered or cancelled (right click, Esc, or a cancel of the
// innermost command while the pick is innermost).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/cad/control.h"
#include "platform/cad/view.h"

namespace hv::cad {

// Mouse buttons as the control's events number them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
// How near, in pixels, a click must come to what it picks or snaps to.
inline constexpr double kPickTolerance = 5;

struct InputEvent {
  enum class Type : std::uint8_t { Move, Press, Release, Escape };
  Type type = Type::Move;
  int button = kLeftButton;
  Vec2 pixel;
  // A point given exactly in world coordinates (a scripted answer); without
  // it the point is the one under the pixel, on the view plane.
  std::optional<Vec3> world;
};

// Where a waiting pick gets its input.
class PickSource {
 public:
  virtual ~PickSource() = default;
  // The next input; none when no more will come (the pick is then cancelled).
  virtual std::optional<InputEvent> Next() = 0;
  // The pick ended without input of the source (its command was cancelled):
  // a source that waits for input stops waiting and answers none.
  virtual void Wake() {}
  // The pick that asked for input was answered or cancelled.
  virtual void PickEnded() {}
};

// Told when the view must be painted again: `drawing` when what the drawing
// looks like changed, else only the figures over it.
class ViewDisplay {
 public:
  virtual ~ViewDisplay() = default;
  virtual void Repaint(bool drawing) = 0;
};

// A point pick and the rubber figures that follow the cursor while it waits.
struct PointPick {
  std::optional<Vec3> lineFrom;       // a rubber line from this point
  std::optional<Vec3> rectangleFrom;  // a rubber rectangle from this corner
  std::optional<Vec3> circleCentre;   // a rubber circle about this centre
  std::vector<Vec3> polyline;         // the temporary polyline picked so far
};

// A rotation about a base point, of figure segments given at angle 0 and
// drawn turned with the cursor, or of an insert of the drawing whose rotation
// follows the cursor.
struct RotationPick {
  Vec3 base;
  std::vector<std::array<Vec3, 2>> figure;
  ObjectId insert = ObjectId::None;
};

using Segment3 = std::array<Vec3, 2>;

class Interaction final : public ViewCommands {
 public:
  // Takes over the control's view commands until it goes.
  explicit Interaction(Control& control);
  ~Interaction() override;
  Interaction(const Interaction&) = delete;
  Interaction& operator=(const Interaction&) = delete;

  View& GetView() { return view_; }
  const View& GetView() const { return view_; }
  Control& GetControl() { return control_; }
  const Control& GetControl() const { return control_; }
  void Display(ViewDisplay* display) { display_ = display; }
  // The source picks wait on (not owned); none: every pick answers cancelled.
  void Source(PickSource* source) { source_ = source; }
  bool PickWaiting() const { return picks_ > 0; }

  // --- ViewCommands -------------------------------------------------------
  int PendingCommands() const override { return static_cast<int>(commands_.size()); }
  // "A", "E", "S" (factor first), "P", "W" (two corners in user coordinates,
  // or "USER": then a pending command waits for two picked corners).
  void Zoom(std::string_view kind, const ZoomArg& first, const ZoomArg& second) override;
  // A pending command that waits for one drag of the left button.
  void Pan() override;
  void CancelCommand() override;
  // Clears the temporary figures and repaints.
  void AfterCancel() override;
  void Regen() override;
  void Redraw() override;
  void WorldToUser(Vec3& p) override { p = view_.WorldToUser(p); }
  void UserToWorld(Vec3& p) override { p = view_.UserToWorld(p); }
  // Kept until the next repaint of the drawing.
  void TemporaryLine(Vec3 from, Vec3 to) override;
  // Named views and render modes; "VROT" starts the free rotation, a pending
  // command until the right click or Esc.
  bool RunViewCommand(std::string_view name) override;
  ObjectId EntityAt(Vec3 user) override;

  // --- Input ----------------------------------------------------------------
  // Hands input to the innermost command; the middle button pans without
  // being a command. Whether the input was used.
  bool HandleEvent(const InputEvent& event);
  // Zooms about the pixel, 1.2 times per notch (negative notches zoom out).
  bool Wheel(Vec2 pixel, double notches);
  // The widget painted the drawing again: the temporary lines are gone.
  void DrawingRepainted() { temporaryLines_.clear(); }

  // --- Picks ----------------------------------------------------------------
  // The picked world point, snapped by the drawing's snap mode; none when cancelled.
  std::optional<Vec3> GetPoint(const PointPick& pick = {});
  // The angle in radians in [0, 2 pi), counter-clockwise from +x, of the
  // picked point about the base.
  std::optional<double> GetRotation(const RotationPick& pick);
  // The model-space entity under the click (ObjectId::None over nothing).
  std::optional<ObjectId> SelectEntity();

  // --- Figures over the drawing (world segments and circles) ---------------
  const std::vector<Segment3>& TemporaryLines() const { return temporaryLines_; }
  struct Circle {
    Vec3 centre;
    double radius = 0;
  };
  struct Figures {
    std::vector<Segment3> lines;
    std::vector<Circle> circles;
  };
  // Those the running commands draw: rubber line, rectangle and circle, the
  // turning figure, the polyline so far, the zoom window's rectangle.
  Figures CommandFigures() const;

 private:
  struct PickState;
  struct Command {
    enum class Kind : std::uint8_t { ZoomWindow, Pan, Rotate, Pick };
    explicit Command(Kind k, PickState* p = nullptr) : kind(k), pick(p) {}
    Kind kind;
    bool dragging = false;  // left button held; for the zoom window: first corner given
    Vec2 last;              // the pixel of the last input
    Vec3 first;             // the zoom window's first corner, user coordinates
    PickState* pick = nullptr;
  };

  void Repaint(bool drawing);
  Vec3 PointOf(const InputEvent& event) const;
  bool RunPick(PickState& pick);
  void EndPick(PickState& pick, bool cancelled);
  void RemoveCommand(std::size_t index);
  bool HandleCommand(Command& command, const InputEvent& event);
  bool HandlePick(PickState& pick, const InputEvent& event);
  void AddRectangle(Figures& f, Vec3 cornerWorld, Vec3 otherWorld) const;

  Control& control_;
  View view_;
  ViewDisplay* display_ = nullptr;
  PickSource* source_ = nullptr;
  std::vector<Command> commands_;
  std::vector<Segment3> temporaryLines_;
  Vec3 cursor_;  // world point of the last input
  bool middleDragging_ = false;
  Vec2 middleLast_;
  int picks_ = 0;
};

// Answers picks from a queue, without any event loop. Points are given in
// world or pixel coordinates; a world point is taken exactly and snapped as a
// click on its pixel would be.
class ScriptedPickSource final : public PickSource {
 public:
  explicit ScriptedPickSource(const View& view) : view_(view) {}

  void Click(Vec3 world);
  void ClickPixel(Vec2 pixel);
  void Move(Vec3 world);
  void RightClick();
  void Escape();
  // Press, move and release of a button between two pixels.
  void Drag(Vec2 from, Vec2 to, int button = kLeftButton);
  // Runs between two inputs, as a toolbar command the user gives while the
  // pick waits.
  void Then(std::function<void()> action);

  std::size_t Remaining() const { return queue_.size(); }
  // Whether a pick asked for input after the queue ran dry.
  bool RanDry() const { return ranDry_; }
  std::optional<InputEvent> Next() override;
  void Wake() override { woken_ = true; }

 private:
  struct Item {
    InputEvent event;
    std::function<void()> action;
  };
  void Push(InputEvent event);

  const View& view_;
  std::deque<Item> queue_;
  bool ranDry_ = false;
  bool woken_ = false;
};

}  // namespace hv::cad
