#include "varizove/report/caption_room.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/report.h"

namespace hv::reports {

namespace {

// The room a caption keeps from the text beside it (twips): a tenth of an
// inch, so that a unit before it never reads as its first word.
constexpr int kGap = 150;

// A control's frame as the fitting last set it, and as it was before.
struct Moved {
  int left = 0, width = 0;
  bool elides = false;
  int baseLeft = 0, baseWidth = 0;
  bool baseElides = false;
};
using Memory = std::map<report::Control*, Moved>;

bool SharesRow(const report::Control& a, const report::Control& b) {
  return std::min(a.Top() + a.Height(), b.Top() + b.Height()) > std::max(a.Top(), b.Top());
}

QString PrintedText(const report::Control& control) {
  if (control.Kind() == report::ControlKind::Label) return static_cast<const report::Label&>(control).Caption();
  if (control.Kind() == report::ControlKind::Field) {
    const auto& field = static_cast<const report::Field&>(control);
    if (field.HoldsValue() || !field.DataField().isEmpty() || field.Counter() != report::PageCounter::None)
      return QStringLiteral("\x01");  // prints something its text does not tell: its whole frame
    return field.Text();
  }
  return QStringLiteral("\x01");
}

// What a control covers of its row: the ink of a one-line text placed by its
// alignment, the whole frame of anything else; nothing for an empty text.
struct Extent {
  report::Control* control;
  double from, to;
  bool text;
};
std::optional<Extent> ExtentOf(const report::Report& section, report::Control& control) {
  const double left = control.Left(), right = control.Left() + control.Width();
  if (control.Kind() != report::ControlKind::Label && control.Kind() != report::ControlKind::Field)
    return Extent{&control, left, right, false};
  const auto& text = static_cast<const report::TextControl&>(control);
  const QString printed = PrintedText(control);
  if (printed == QStringLiteral("\x01") || text.WordWrap() || printed.contains(QLatin1Char('\n')))
    return Extent{&control, left, right, false};
  if (printed.trimmed().isEmpty()) return std::nullopt;
  const double width = std::min<double>(section.MeasureText(printed, text.Font()), control.Width());
  if (text.Alignment() & Qt::AlignRight) return Extent{&control, right - width, right, true};
  if (text.Alignment() & Qt::AlignHCenter) {
    const double middle = (left + right) / 2;
    return Extent{&control, middle - width / 2, middle + width / 2, true};
  }
  return Extent{&control, left, left + width, true};
}

void Move(report::Control& control, int left, int width) {
  control.SetLeft(left);
  control.SetWidth(width);
}

// Widens `label` to `need` twips: into the free room beside it toward its
// alignment, then by pushing what stands after it on its row toward the
// page's right edge, then what stands before it toward the left edge; what
// still lacks is shortened.
// A table's column caption (no field on its row) takes only the room no
// other frame of its row holds and moves nothing: the columns stay where
// their values print.
void Fit(const report::Report& section, const report::Band& band, report::Label& label, bool column,
         std::vector<report::Control*>& moved) {
  const int gap = column ? 0 : kGap;
  const double need = std::ceil(section.MeasureText(label.Caption(), label.Font())) + 1;
  if (need <= label.Width()) return;
  std::vector<Extent> before, after;  // the row's other controls, each side of the caption
  const double middle = label.Left() + label.Width() / 2.0;
  // A drawn line on the row (a slash between two numbers) holds what
  // stands on its side in place.
  bool lineBefore = false, lineAfter = false;
  for (const auto& other : band.Controls()) {
    if (other.get() == &label || !other->Visible()) continue;
    if (!SharesRow(label, *other)) continue;
    if (other->Kind() == report::ControlKind::Line) {
      (other->Left() + other->Width() / 2.0 < middle ? lineBefore : lineAfter) = true;
      continue;
    }
    // A frame the caption stands in (a shaded band behind a table's
    // captions) is no neighbour.
    if (other->Left() <= label.Left() && other->Left() + other->Width() >= label.Left() + label.Width() &&
        other->Top() <= label.Top() && other->Top() + other->Height() >= label.Top() + label.Height())
      continue;
    std::optional<Extent> extent = ExtentOf(section, *other);
    if (column && extent)
      extent = Extent{other.get(), double(other->Left()), double(other->Left() + other->Width()), false};
    if (!extent) continue;
    (other->Left() + other->Width() / 2.0 < middle ? before : after).push_back(*extent);
  }
  // What the pushed controls may not pass: a control that reaches beyond
  // the caption's row holds its place, and so does all on its side.
  const auto movable = [&label](const std::vector<Extent>& side) {
    for (const Extent& e : side)
      if (e.control->Top() < label.Top() - kGap || e.control->Top() + e.control->Height() > label.Top() + label.Height() + kGap)
        return false;
    return true;
  };
  double beforeEnd = 0, afterStart = section.PrintWidth();
  for (const Extent& e : before) beforeEnd = std::max(beforeEnd, e.to + gap);
  for (const Extent& e : after) afterStart = std::min(afterStart, e.from - gap);
  int left = label.Left(), right = label.Left() + label.Width();
  const auto lacking = [&] { return need - (right - left); };
  const int leftmost = static_cast<int>(std::ceil(beforeEnd)), rightmost = static_cast<int>(std::floor(afterStart));
  int floorLeft = leftmost;
  const auto growLeft = [&](double by) { left = std::min(left, std::max(leftmost, static_cast<int>(std::floor(left - by)))); };
  const auto growRight = [&](double by) { right = std::max(right, std::min(rightmost, static_cast<int>(std::ceil(right + by)))); };
  // 1. The free room beside it: a right-aligned caption grows to the left
  // and then up to its value, a centred one half each way, a left-aligned
  // one to the right only, so that it starts where it was set.
  const Qt::Alignment alignment = label.Alignment();
  if (alignment & Qt::AlignRight) {
    growLeft(lacking());
    if (lacking() > 0) growRight(lacking());
  } else if (alignment & Qt::AlignHCenter) {
    const double half = std::ceil(lacking() / 2);
    growLeft(half);
    growRight(half);
    if (lacking() > 0) growLeft(lacking());
    if (lacking() > 0) growRight(lacking());
  } else {
    growRight(lacking());
  }
  // 2. What stands after it moves toward the right edge.
  if (lacking() > 0 && !column && !lineAfter && movable(after)) {
    // The caption's end keeps its distance from the ink after it, which
    // moves on by as much as the caption gains.
    const int usable = std::min(right, rightmost);
    int end = usable;
    for (const Extent& e : after) end = std::max(end, e.control->Left() + e.control->Width());
    const double short_ = need - (usable - left);
    const int shift = static_cast<int>(std::min<double>(std::ceil(short_), section.PrintWidth() - end));
    if (shift > 0) {
      for (const Extent& e : after) {
        Move(*e.control, e.control->Left() + shift, e.control->Width());
        moved.push_back(e.control);
      }
      right = std::max(right, usable + shift);
    }
  }
  // 3. What stands before it moves toward the left edge; a text whose frame
  // would pass the edge gives up the empty part of its frame.
  if (lacking() > 0 && !column && !lineBefore && movable(before) && !before.empty()) {
    double start = left;
    for (const Extent& e : before) start = std::min(start, e.text ? e.from : e.control->Left());
    const int shift = static_cast<int>(std::min(std::ceil(lacking()), std::floor(start)));
    if (shift > 0) {
      for (const Extent& e : before) {
        const int to = e.control->Left() - shift;
        if (to >= 0) Move(*e.control, to, e.control->Width());
        else Move(*e.control, 0, e.control->Width() + to);
        moved.push_back(e.control);
      }
      left -= shift;
      floorLeft -= shift;
    }
  }
  // A shortened caption fills its frame: the frame keeps clear of the ink
  // before it.
  if (need > right - left) left = std::min(std::max(left, floorLeft), right);
  Move(label, left, right - left);
  // A column's caption is shortened only where its section asks for it.
  if (need > label.Width() && !column) label.SetElides(true);
  moved.push_back(&label);
}

void Restore(const report::Band& band, Memory& memory) {
  for (const auto& control : band.Controls()) {
    const auto found = memory.find(control.get());
    if (found == memory.end()) continue;
    const Moved& last = found->second;
    const auto* text = dynamic_cast<const report::TextControl*>(control.get());
    const bool elides = text && text->Elides();
    // What the section set since stays.
    if (control->Left() == last.left && control->Width() == last.width && elides == last.elides) {
      Move(*control, last.baseLeft, last.baseWidth);
      if (auto* shortened = dynamic_cast<report::TextControl*>(control.get())) shortened->SetElides(last.baseElides);
    }
    memory.erase(found);
  }
}

// Whether a shown field stands on `label`'s row.
bool HasValueOnItsRow(const report::Band& band, const report::Label& label) {
  for (const auto& other : band.Controls())
    if (other->Kind() == report::ControlKind::Field && other->Visible() && SharesRow(label, *other)) return true;
  return false;
}

void FitBand(const report::Report& section, const report::Band& band, Memory& memory) {
  // Every frame as the section left it, to put back before the next printing.
  std::map<report::Control*, Moved> base;
  for (const auto& control : band.Controls()) {
    const auto* text = dynamic_cast<const report::TextControl*>(control.get());
    const bool elides = text && text->Elides();
    base[control.get()] = {control->Left(), control->Width(), elides, control->Left(), control->Width(), elides};
  }
  std::vector<report::Control*> moved;
  for (const auto& control : band.Controls()) {
    if (control->Kind() != report::ControlKind::Label || !control->Visible()) continue;
    auto& label = static_cast<report::Label&>(*control);
    if (label.WordWrap() || label.Caption().trimmed().isEmpty()) continue;
    Fit(section, band, label, !HasValueOnItsRow(band, label), moved);
  }
  for (report::Control* control : moved) {
    Moved& m = base[control];
    const auto* text = dynamic_cast<const report::TextControl*>(control);
    m.left = control->Left();
    m.width = control->Width();
    m.elides = text && text->Elides();
    memory[control] = m;
  }
}

}  // namespace

void GiveCaptionsTheirRoom(report::Report& section) {
  auto memory = std::make_shared<Memory>();
  for (const auto& band : section.Bands()) {
    report::Band* const shown = band.get();
    shown->events.format = [&section, shown, memory, format = std::move(shown->events.format)] {
      // Each printing starts from the frames the section set.
      Restore(*shown, *memory);
      // The section's own format first; a failure there still fits the
      // captions it set before it failed.
      struct After {
        const report::Report& section;
        const report::Band& band;
        Memory& memory;
        ~After() { FitBand(section, band, memory); }
      } after{section, *shown, *memory};
      if (format) format();
    };
  }
}

}  // namespace hv::reports
