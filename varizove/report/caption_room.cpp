#include "varizove/report/caption_room.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "platform/report/report.h"

namespace hv::reports {

namespace {

// The room a caption keeps from the control beside it (twips): more than a
// thin space, so that the two never read as one word.
constexpr int kGap = 60;

// What the growing last set on a caption, to tell it from what the
// section's own format set since.
struct Grown {
  int left = 0, width = 0;
  bool elided = false;
  int baseLeft = 0, baseWidth = 0;
  bool baseElides = false;
};

bool SharesRow(const report::Control& a, const report::Control& b) {
  return std::min(a.Top() + a.Height(), b.Top() + b.Height()) > std::max(a.Top(), b.Top());
}

void Fit(const report::Report& section, const report::Band& band, report::Label& label, Grown& grown) {
  const double need = std::ceil(section.MeasureText(label.Caption(), label.Font())) + 1;
  if (need <= label.Width()) return;
  const int left = label.Left(), right = label.Left() + label.Width();
  // The free room beside the caption on its row.
  int roomLeft = 0, roomRight = section.PrintWidth();
  for (const auto& other : band.Controls()) {
    if (other.get() == &label || !other->Visible() || other->Kind() == report::ControlKind::Line) continue;
    if (other->Kind() == report::ControlKind::Label && static_cast<const report::Label&>(*other).Caption().trimmed().isEmpty())
      continue;
    if (!SharesRow(label, *other)) continue;
    const int oLeft = other->Left(), oRight = other->Left() + other->Width();
    if (oRight <= left) roomLeft = std::max(roomLeft, oRight + kGap);
    else if (oLeft >= right) roomRight = std::min(roomRight, oLeft - kGap);
  }
  // A caption never loses room it was designed with.
  roomLeft = std::min(roomLeft, left);
  roomRight = std::max(roomRight, right);
  const int extra = static_cast<int>(need) - label.Width();
  int newLeft = left, newRight = right;
  const Qt::Alignment alignment = label.Alignment();
  if (alignment & Qt::AlignRight) {
    newLeft = std::max(roomLeft, left - extra);
  } else if (alignment & Qt::AlignHCenter) {
    // Both ways alike keeps the text on its centre; a side without room
    // gives what it lacks to the other.
    const int half = (extra + 1) / 2;
    newLeft = std::max(roomLeft, left - half);
    newRight = std::min(roomRight, right + half);
    const int lacking = extra - ((left - newLeft) + (newRight - right));
    if (lacking > 0) {
      newLeft = std::max(roomLeft, newLeft - lacking);
      newRight = std::min(roomRight, newRight + lacking);
    }
  } else {
    newRight = std::min(roomRight, right + extra);
  }
  label.SetLeft(newLeft);
  label.SetWidth(newRight - newLeft);
  if (need > label.Width()) label.SetElides(true);
  grown.left = label.Left();
  grown.width = label.Width();
  grown.elided = label.Elides();
}

void FitBand(const report::Report& section, const report::Band& band, std::map<report::Label*, Grown>& memory) {
  for (const auto& control : band.Controls()) {
    if (control->Kind() != report::ControlKind::Label || !control->Visible()) continue;
    auto& label = static_cast<report::Label&>(*control);
    if (label.WordWrap() || label.Caption().trimmed().isEmpty()) continue;
    auto found = memory.find(&label);
    // What this fit set last time goes back to what the section had set,
    // unless the section has set something new since.
    if (found != memory.end()) {
      Grown& last = found->second;
      if (label.Left() == last.left && label.Width() == last.width && label.Elides() == last.elided) {
        label.SetLeft(last.baseLeft);
        label.SetWidth(last.baseWidth);
        label.SetElides(last.baseElides);
      }
    }
    Grown& grown = memory[&label];
    grown = {label.Left(), label.Width(), label.Elides(), label.Left(), label.Width(), label.Elides()};
    Fit(section, band, label, grown);
  }
}

}  // namespace

void GiveCaptionsTheirRoom(report::Report& section) {
  auto memory = std::make_shared<std::map<report::Label*, Grown>>();
  for (const auto& band : section.Bands()) {
    report::Band* const shown = band.get();
    shown->events.format = [&section, shown, memory, format = std::move(shown->events.format)] {
      // The section's own format first; a failure there still fits the
      // captions it set before it failed.
      struct After {
        const report::Report& section;
        const report::Band& band;
        std::map<report::Label*, Grown>& memory;
        ~After() { FitBand(section, band, memory); }
      } after{section, *shown, *memory};
      if (format) format();
    };
  }
}

}  // namespace hv::reports
