/*
 * Implements the view commands without a view by turning each call into one line of text, appended
 * to calls_ in call order. The helpers format numbers, points and zoom arguments for those lines.
 */
#include "platform/cad/control.h"

#include <charconv>

namespace hv::cad {

namespace {

// std::to_chars writes the shortest text that reads back as the same number, whatever the locale.
// For a double that is at most 24 characters, so the buffer is large enough and the error code
// needs no test.
void AppendNumber(std::string& out, double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void AppendPoint(std::string& out, Vec3 p) {
  AppendNumber(out, p.x);
  out += ',';
  AppendNumber(out, p.y);
  out += ',';
  AppendNumber(out, p.z);
}

void AppendArg(std::string& out, const ZoomArg& a) {
  out += ' ';
  switch (a.kind) {
    case ZoomArg::Kind::None:
      // An absent argument still leaves a mark, so "E" without arguments is recorded as "Zoom E -
      // -".
      out += '-';
      break;
    case ZoomArg::Kind::Number:
      AppendNumber(out, a.number);
      break;
    case ZoomArg::Kind::Point:
      AppendPoint(out, a.point);
      break;
    case ZoomArg::Kind::User:
      out += "USER";
      break;
  }
}

}  // namespace

void HeadlessView::Zoom(std::string_view kind, const ZoomArg& first, const ZoomArg& second) {
  std::string call = "Zoom ";
  call += kind;
  AppendArg(call, first);
  AppendArg(call, second);
  calls_.push_back(std::move(call));
}

void HeadlessView::Pan() { calls_.emplace_back("Pan"); }
void HeadlessView::CancelCommand() { calls_.emplace_back("CancelCommand"); }
void HeadlessView::AfterCancel() { calls_.emplace_back("AfterCancel"); }
void HeadlessView::Regen() { calls_.emplace_back("Regen"); }
void HeadlessView::Redraw() { calls_.emplace_back("Redraw"); }

// The point stays unchanged, as user and world coordinates are equal here.
void HeadlessView::WorldToUser(Vec3& p) {
  std::string call = "WorldToUser ";
  AppendPoint(call, p);
  calls_.push_back(std::move(call));
}

void HeadlessView::UserToWorld(Vec3& p) {
  std::string call = "UserToWorld ";
  AppendPoint(call, p);
  calls_.push_back(std::move(call));
}

void HeadlessView::TemporaryLine(Vec3 from, Vec3 to) {
  std::string call = "TemporaryLine ";
  AppendPoint(call, from);
  call += ' ';
  AppendPoint(call, to);
  calls_.push_back(std::move(call));
}

}  // namespace hv::cad
