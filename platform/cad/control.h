// The control the CAD link draws into and the design window shows: the
// drawing document, the object check, redraw and regeneration, text
// measuring, the settings the CAD link writes, the palette, and the commands
// that a view carries out (zooms, pan, pending commands, point conversion,
// the temporary line). Until a view is attached, a headless stand-in answers
// those commands (nothing pending, user coordinates equal to world ones) and
// records each call, so that the CAD link's logic runs without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/document.h"
#include "platform/cad/math3d.h"
#include "platform/cad/palette.h"
#include "platform/cad/settings_store.h"

namespace hv::cad {

// One argument of a zoom: a number (the factor of "S"), a point (a corner of
// "W", in user coordinates), or "USER", left to the user.
struct ZoomArg {
  enum class Kind : std::uint8_t { None, Number, Point, User };
  Kind kind = Kind::None;
  double number = 0;
  Vec3 point;

  static ZoomArg Of(double v) { return {Kind::Number, v, {}}; }
  static ZoomArg Of(Vec3 p) { return {Kind::Point, 0, p}; }
  static ZoomArg User() { return {Kind::User, 0, {}}; }
};

// What a view does for the control: the command object and the user-input
// utility of the CAD link.
class ViewCommands {
 public:
  virtual ~ViewCommands() = default;
  // Interactive commands waiting for the user (zoom window, pan, picks...).
  virtual int PendingCommands() const = 0;
  // Kind "A" all, "E" extents, "S" scale, "P" previous, "W" window.
  virtual void Zoom(std::string_view kind, const ZoomArg& first, const ZoomArg& second) = 0;
  virtual void Pan() = 0;
  // Cancels the innermost pending command.
  virtual void CancelCommand() = 0;
  // What follows cancelled commands: temporary figures cleared, view repainted.
  virtual void AfterCancel() = 0;
  virtual void Regen() = 0;
  virtual void Redraw() = 0;
  // Convert a point in place.
  virtual void WorldToUser(Vec3& p) = 0;
  virtual void UserToWorld(Vec3& p) = 0;
  // A line over the drawing until the next full repaint.
  virtual void TemporaryLine(Vec3 from, Vec3 to) = 0;
  // A named view or render mode command ("VTOP", "WIRE"...); whether the
  // view knows it. A view without them knows none.
  virtual bool RunViewCommand(std::string_view /*name*/) { return false; }
  // The entity under a point given in user coordinates; none without a view.
  virtual ObjectId EntityAt(Vec3 /*user*/) { return ObjectId::None; }
};

// Answers as a view with nothing pending whose user coordinates are world
// coordinates, and writes down every call, e.g. "Zoom W 0,0,0 10,5,0".
class HeadlessView final : public ViewCommands {
 public:
  int PendingCommands() const override { return 0; }
  void Zoom(std::string_view kind, const ZoomArg& first, const ZoomArg& second) override;
  void Pan() override;
  void CancelCommand() override;
  void AfterCancel() override;
  void Regen() override;
  void Redraw() override;
  void WorldToUser(Vec3& p) override;
  void UserToWorld(Vec3& p) override;
  void TemporaryLine(Vec3 from, Vec3 to) override;

  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  std::vector<std::string> calls_;
};

class Control {
 public:
  Document& Drawing() { return doc_; }
  const Document& Drawing() const { return doc_; }

  // The object check: whether the id names an item of the drawing.
  bool IsValid(ObjectId id) const { return doc_.IsValid(id); }

  // The attached view's commands, or the headless stand-in's.
  ViewCommands& Commands() { return view_ ? *view_ : headless_; }
  // The view takes over the commands; null hands them back to the stand-in.
  // The view must outlive its attachment.
  void AttachView(ViewCommands* view) { view_ = view; }
  HeadlessView& Headless() { return headless_; }

  // Redraw the view; regenerate what it caches of the drawing.
  void Refresh() { Commands().Redraw(); }
  void Regen() { Commands().Regen(); }

  // The box of a free-standing text (never added to the drawing).
  Box3 MeasureText(std::string_view text, std::string_view style, double height) const {
    return doc_.MeasureText(text, style, height);
  }
  RgbColor PaletteColor(int index) const { return Palette::Rgb(index); }
  // The control's own settings (those the CAD link writes at preparation).
  SettingsStore& Settings() { return settings_; }

 private:
  Document doc_;
  SettingsStore settings_;
  HeadlessView headless_;
  ViewCommands* view_ = nullptr;
};

}  // namespace hv::cad
