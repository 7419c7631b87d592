// The road cross-section block: the frame that replaces it, the element kinds
// every arrangement is drawn with, and the arrangements as ordered lists of
// elements, walked by one emitter.
//
// The arithmetic stays in single precision, as the road's values are, and
// every threshold is strict against the single 0.001. A coordinate that is
// not finite stops the block as a failing read would.
#include "varizove/cadview/cad_link_section.h"

#include <cmath>
#include <span>

#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace section {

namespace {

using hv::cad::EntityListRef;
using hv::cad::EntityRef;
using hv::cad::Vec3;
using mdlGlobal::ValueOrThrow;

// AddBlock and AddInsert must be given the same name, or the insert would not refer to the block
// just filled; the insert's label reuses it too.
constexpr std::string_view kCotation = "STDCOTATION";
constexpr std::string_view kProjectLayer = "PRJ";
constexpr float kThreshold = 0.001f;
constexpr int kColor = 5;
// Height dimensions and labels stand upright in a plane of constant x, so their normal lies along
// the x axis. The other dimensions stay at z = 0 and keep the default normal.
constexpr Vec3 kAcross{-1, 0, 0};
constexpr int kLabelAlignment = 6;
constexpr double kLabelHeight = 0.3;

enum class Element : std::uint8_t { Spacing, Height, Overhang, Label, Reserve };
// The right edge is y = 0, the left edge y = W + E. A reserve lies below the
// right edge or beyond the left one.
enum class Edge : std::uint8_t { Right, Left };

// One element to draw, at one edge, with the values of one pole row. The position defaults to the
// lateral row, so only steps for the central row name it. Reserve steps ignore it.
struct Step {
  Element element;
  Edge edge;
  hv::hvGroupPosition position = hv::hvLateral;
};

// The order of the steps is the order in which the road is read and the elements are added, so it
// decides what the block already holds when a read fails. The span refers to the constant arrays
// below and owns nothing.
struct Layout {
  std::span<const Step> steps;
  bool columnAtSpacing = false;  // the row's column at x = S instead of 0
};

constexpr Edge R = Edge::Right;
constexpr Edge L = Edge::Left;
constexpr hv::hvGroupPosition kCen = hv::hvCentral;
using enum Element;

constexpr Step kLeftRow[] = {{Spacing, L}, {Height, L}, {Overhang, L}, {Label, L}};
constexpr Step kRightRow[] = {{Spacing, R}, {Height, R}, {Overhang, R}, {Label, R}};
// Twin: the central row beside the reserve, on the side the driving gives.
constexpr Step kTwinRight[] = {
    {Spacing, R, kCen}, {Height, R, kCen}, {Reserve, R}, {Overhang, R, kCen}, {Label, R, kCen}};
// Mirror of kTwinRight: the row and the reserve change edge together, while the row stays central.
constexpr Step kTwinLeft[] = {
    {Spacing, L, kCen}, {Height, L, kCen}, {Reserve, L}, {Overhang, L, kCen}, {Label, L, kCen}};
// Twin and opposite: the lateral row at the edge opposite the central one.
constexpr Step kTwinOppositeRight[] = {{Height, R, kCen}, {Spacing, L},       {Height, L},
                                       {Reserve, R},      {Overhang, L},      {Label, L},
                                       {Overhang, R, kCen}, {Label, R, kCen}};
constexpr Step kTwinOppositeLeft[] = {{Height, L, kCen}, {Spacing, R},       {Height, R},
                                      {Reserve, L},      {Overhang, R},      {Label, R},
                                      {Overhang, L, kCen}, {Label, L, kCen}};
constexpr Step kReserveLast[] = {{Spacing, L}, {Height, L}, {Overhang, L}, {Label, L}, {Reserve, R}};
// Same elements as kReserveLast, but the reserve is read and drawn before the overhang and label.
constexpr Step kReserveThirdLeft[] = {
    {Spacing, L}, {Height, L}, {Reserve, R}, {Overhang, L}, {Label, L}};
constexpr Step kReserveThirdRight[] = {
    {Spacing, R}, {Height, R}, {Reserve, L}, {Overhang, R}, {Label, R}};
constexpr Step kReserveRight[] = {{Reserve, R}};
constexpr Step kReserveLeft[] = {{Reserve, L}};

// Whether the arrangement's elements depend on the driving side.
bool ReadsDriving(hv::hvArrangement a) {
  switch (a) {
    case hv::hvTwin:
    case hv::hvTwinAndOpposite:
    case hv::hvOppositeWithCentral:
    case hv::hvStaggeredLeftWithCentral:
    case hv::hvStaggeredRightWithCentral:
    case hv::hvFreeWithCentral:
      return true;
    default:
      return false;
  }
}

// `right` is the driving side (D != 0); it plays no part where the
// arrangement does not read it.
Layout LayoutOf(hv::hvArrangement a, bool right) {
  // Where the driving side counts, right-hand driving puts the central row of the twin
  // arrangements, or the lone reserve, at the left edge. For the opposite and staggered
  // arrangements with a reserve it puts the lateral row at the right edge and the reserve at the
  // left.
  switch (a) {
    case hv::hvSingleSidedLeft:
    case hv::hvStaggeredLeftWithoutCentral:
      return {kLeftRow};
    case hv::hvSingleSidedRight:
    case hv::hvOppositeWithoutCentral:
    case hv::hvStaggeredRightWithoutCentral:
      return {kRightRow};
    case hv::hvTwin:
      return {right ? std::span<const Step>(kTwinLeft) : kTwinRight};
    case hv::hvTwinAndOpposite:
      return {right ? std::span<const Step>(kTwinOppositeLeft) : kTwinOppositeRight};
    case hv::hvOppositeWithCentral:
      return {right ? std::span<const Step>(kReserveThirdRight) : kReserveLast};
    case hv::hvStaggeredLeftWithCentral:
      // The two staggered arrangements share their steps and differ only in the column's x. With
      // right true, the left one stands at x = S and the right one at 0; with right false it is
      // the other way round.
      return {right ? std::span<const Step>(kReserveThirdRight) : kReserveThirdLeft, right};
    case hv::hvStaggeredRightWithCentral:
      return {right ? std::span<const Step>(kReserveThirdRight) : kReserveThirdLeft, !right};
    case hv::hvFreeWithCentral:
      return {right ? std::span<const Step>(kReserveLeft) : kReserveRight};
    // An arrangement without a case yields no steps, so Run adds nothing to the carriageway and
    // lane dimensions that DrawSection has already made.
    default:
      return {};
  }
}

// A point of the block; one that is not finite is the arithmetic fault of
// the formula that made it.
Vec3 Point(double x, double y, double z) {
  // Tested on the finished coordinates, so an infinity or NaN from single-precision arithmetic is
  // caught here whichever value caused it. Arguments are evaluated before the call, so the
  // dimension or text concerned is not added at all.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
    throw mdlGlobal::StatusError(hv::Code::DISP_E_OVERFLOW);
  return {x, y, z};
}

// Turns steps into block entities, reading the road only when a step needs a value. It keeps a
// reference to the road, which must outlive it. Dimension may be called before Run, since it does
// not use the column's x.
class Emitter {
 public:
  Emitter(const SectionSource& road, EntityListRef block, float emergency)
      : road_(road), block_(block), e_(emergency) {}

  void Run(const Layout& layout) {
    // Moves heights, overhangs and labels to the far column. Spacing and reserve dimensions still
    // start at x = 0.
    if (layout.columnAtSpacing) x0_ = road_.Spacing();
    for (const Step& step : layout.steps) Emit(step);
  }

  EntityRef Dimension(Vec3 a, Vec3 b, Vec3 t) const {
    EntityRef d = block_.AddDimension(a, b, t);
    d.Color(kColor);
    return d;
  }

 private:
  void Emit(const Step& s) {
    const hv::hvGroupPosition p = s.position;
    switch (s.element) {
      case Element::Spacing: {
        // The line runs from x = 0 to x = S at the luminaire line, even when the column stands at
        // S, with the text halfway along.
        const float y = LineY(s.edge, p);
        const float spacing = road_.Spacing();
        Dimension(Point(0, y, 0), Point(spacing, y, 0), Point(spacing / 2, TextY(s.edge, p), 0));
        break;
      }
      case Element::Height: {
        const float y = LineY(s.edge, p);
        const float h = ValueOrThrow(road_.Height(p));
        // Both ends share x and y and differ only in z, from the ground to h, so the dimension
        // needs the normal across the road to be laid out upright.
        Dimension(Point(x0_, y, 0), Point(x0_, y, h), Point(x0_, TextY(s.edge, p), h / 2))
            .Normal(kAcross);
        break;
      }
      case Element::Overhang: {
        const float o = ValueOrThrow(road_.Overhang(p));
        // An overhang of either sign is drawn once its size exceeds the threshold; a smaller one
        // would give a dimension of almost no length.
        if (!(std::fabs(o) > kThreshold)) break;
        const bool right = s.edge == Edge::Right;
        const float kerb = right ? 0.0f : Left();
        // The text sits midway between kerb and luminaire line. With W = 7, E = 0 and o = 1.5, the
        // right edge runs from 0 to 1.5 with its text at 0.75, the left from 7 to 5.5 with its
        // text at 6.25.
        const float m = right ? o / 2 : road_.RoadWidth() + e_ - o / 2;
        Dimension(Point(x0_, kerb, 0), Point(x0_, LineY(s.edge, p), 0), Point(x0_ - 1, m, 0));
        break;
      }
      case Element::Label: {
        const float y = LineY(s.edge, p);
        const float h = ValueOrThrow(road_.Height(p));
        const QString text = mdlGlobal::FixedText(ValueOrThrow(road_.Inclination(p)), "0.0") +
                             QChar(0x00B0);
        // The text is placed 0.5 above the top of the height dimension: for h = 8 it is at z =
        // 8.5.
        const EntityRef label =
            block_.AddText(text.toStdString(), Point(x0_, y, static_cast<double>(h) + 0.5),
                           kLabelHeight);
        label.Alignment(kLabelAlignment);
        label.Color(kColor);
        label.Normal(kAcross);
        break;
      }
      case Element::Reserve: {
        const float c = ValueOrThrow(road_.CentralReserve());
        // Unlike the overhang, the reserve is compared with its sign, so a zero or negative width
        // draws nothing.
        if (!(c > kThreshold)) break;
        if (s.edge == Edge::Right) {
          Dimension(Point(0, 0, 0), Point(0, -c, 0), Point(-2, -c / 2, 0));
        } else {
          // The reserve starts where road and lane end. With W = 7, E = 3 and c = 2 it runs from
          // 10 to 12, with its text at 11.
          const float w = road_.RoadWidth();
          Dimension(Point(0, w + e_, 0), Point(0, w + e_ + c, 0), Point(-2, w + e_ + c / 2, 0));
        }
        break;
      }
    }
  }

  float Left() const { return road_.RoadWidth() + e_; }
  // The luminaire line y(p).
  float LineY(Edge edge, hv::hvGroupPosition p) const {
    // A positive overhang points over the road from either edge: with W = 7, E = 0 and o = 1 the
    // line is at y = 1 on the right and y = 6 on the left.
    const float o = ValueOrThrow(road_.Overhang(p));
    return edge == Edge::Right ? o : road_.RoadWidth() + e_ - o;
  }
  // The text line t(p): 1 outside the outermost of kerb, luminaire and pole.
  float TextY(Edge edge, hv::hvGroupPosition p) const {
    // Negative values lie outside the edge, and the 0 stands for the kerb, so m is never positive.
    // With overhang 1, pole -0.5, W = 7 and E = 0, m is -0.5 and the text is at -1.5 on the right
    // or 8.5 on the left.
    const float m = mdlGlobal::MinSingle3(0, ValueOrThrow(road_.Overhang(p)),
                                          ValueOrThrow(road_.Pole(p)));
    return edge == Edge::Right ? m - 1 : std::fabs(m) + road_.RoadWidth() + e_ + 1;
  }

  const SectionSource& road_;
  EntityListRef block_;
  float e_;
  float x0_ = 0;
};

// Forwards each question to the project and passes failures on as results; it is the Emitter and
// DrawSection that turn them into exceptions. The shared pointer keeps the project alive as long
// as the source.
class Engine final : public SectionSource {
 public:
  explicit Engine(std::shared_ptr<const hv::StandardProject> s) : s_(std::move(s)) {}
  hv::hvStandardType Type() const override { return s_->Type(); }
  hv::hvArrangement Arrangement() const override { return s_->Arrangement(); }
  hv::hvDriving Driving() const override { return s_->Driving(); }
  float RoadWidth() const override { return s_->RoadWidth(); }
  float Spacing() const override { return s_->Spacing(); }
  hv::Result<float> Emergency() const override { return s_->Emergency(); }
  hv::Result<float> CentralReserve() const override { return s_->CentralReserve(); }
  hv::Result<float> Height(hv::hvGroupPosition p) const override { return s_->Height(p); }
  hv::Result<float> Overhang(hv::hvGroupPosition p) const override { return s_->Overhang(p); }
  hv::Result<float> Pole(hv::hvGroupPosition p) const override { return s_->Pole(p); }
  hv::Result<float> Inclination(hv::hvGroupPosition p) const override {
    auto fixture = s_->Fixture(p, hv::hvFirst);
    if (!fixture.ok()) return fixture.status();
    // The lookup can succeed and still yield no fixture; this becomes a failure instead of a null
    // dereference.
    if (!*fixture) return hv::Status(hv::Code::E_POINTER);
    return (*fixture)->Inclination();
  }

 private:
  std::shared_ptr<const hv::StandardProject> s_;
};

}  // namespace

// The project must not be null, because the methods of the returned source dereference it
// untested.
std::unique_ptr<SectionSource> EngineSection(std::shared_ptr<const hv::StandardProject> standard) {
  return std::make_unique<Engine>(std::move(standard));
}

void DrawSection(hv::cad::Control& control, const SectionSource& road) {
  const hv::hvStandardType type = road.Type();
  // Both tests for undefined values come before the drawing is touched, so neither the current
  // layer nor the blocks change.
  if (type == hv::hvUndefinedStandard) return;
  const hv::hvArrangement arrangement = road.Arrangement();
  if (arrangement == hv::hvUndefined) return;
  hv::cad::Document& doc = control.Drawing();
  doc.CurrentLayer(std::string(kProjectLayer));
  const hv::cad::BlockRef block = doc.AddBlock(std::string(kCotation), {0, 0, 0});
  if (!control.IsValid(block.Id())) return;

  const bool cen2004 = type == hv::hvCEN2004Standard;
  const bool hasLane = cen2004 || type == hv::hvBS10Standard;
  const float w = road.RoadWidth();
  // The carriageway's right edge. Under CEN2004 with any driving other than left, the lane lies at
  // y = 0 and pushes the carriageway out; otherwise the carriageway starts at 0. With W = 7 and E
  // = 3 it spans 3 to 10 or 0 to 7. Both ways the whole ends at W + E, which the Emitter relies on
  // for the left edge.
  const float a = cen2004 && road.Driving() != hv::hvLeftDriving ? ValueOrThrow(road.Emergency())
                                                                 : 0.0f;
  // The emergency offset E: the lane's width where the standard has one.
  const float e = hasLane ? ValueOrThrow(road.Emergency()) : 0.0f;
  Emitter emitter(road, block.Entities(), e);
  emitter.Dimension(Point(0, a, 0), Point(0, a + w, 0), Point(-2, a + w / 2, 0));
  // The lane fills the part the carriageway leaves free: 0 to E when the carriageway was pushed
  // out, W to W + E otherwise. This condition must stay in step with the one that sets a.
  if (hasLane && e > kThreshold) {
    if (cen2004 && road.Driving() != hv::hvLeftDriving)
      emitter.Dimension(Point(0, 0, 0), Point(0, e, 0), Point(-2, e / 2, 0));
    else
      emitter.Dimension(Point(0, w, 0), Point(0, w + e, 0), Point(-2, w + e / 2, 0));
  }
  const bool right = ReadsDriving(arrangement) && road.Driving() != hv::hvLeftDriving;
  emitter.Run(LayoutOf(arrangement, right));

  // Inserted last, so an exception from any step above leaves the block unplaced.
  const EntityRef insert =
      doc.ModelSpace().AddInsert(std::string(kCotation), {0, 0, 0}, {1, 1, 1}, 0.0);
  insert.DrawOrder(0);
  insert.Layer(std::string(kProjectLayer));
  // A click in frmDesign looks up the tree node by the label of the entity hit.
  insert.Label(std::string(kCotation));
}

}  // namespace section

}  // namespace varizove
