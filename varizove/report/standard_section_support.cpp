/*
 * Gives the sections of a standard road their common parts: adding and adjusting named controls,
 * reading results from the project, turning figures into text and choosing pictures. Controls are
 * added to a band under a name, and later calls find them again by that name to set captions,
 * visibility, position or pictures. The controls must therefore exist, under the same names,
 * before such a call. Results come through Reads, which unwraps the engine's answers and lets a
 * failure go up as an exception, while an absent figure becomes an empty text.
 */
#include "varizove/report/standard_section_support.h"

#include <QPainter>
#include <QStringList>

#include "engine/core/setting.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/image_list.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports::standard {

using mdlGlobal::ValueOrThrow;

namespace {

// Returns the control with its own type, so the caller can go on to set what only a label, shape
// or image has.
template <class T>
T& Place(T& control, Frame frame, bool visible) {
  control.SetFrame(frame.left, frame.top, frame.width, frame.height);
  control.SetVisible(visible);
  return control;
}

}  // namespace

// Word wrap is turned off, so a long caption does not continue on a second line within the frame.
Label& AddLabel(Band& band, const QString& name, Frame frame, const QString& text, bool visible,
                Qt::Alignment alignment, double points, bool bold) {
  auto& label = Place(band.Add<Label>(name), frame, visible);
  label.SetCaption(text);
  label.SetAlignment(alignment);
  label.SetFont(report::TextFont(QStringLiteral("Arial"), points, bold));
  label.SetWordWrap(false);
  return label;
}

Field& AddField(Band& band, const QString& name, Frame frame, const QString& text, bool visible,
                Qt::Alignment alignment) {
  auto& field = Place(band.Add<Field>(name), frame, visible);
  field.SetText(text);
  field.SetAlignment(alignment);
  field.SetFont(report::TextFont(QStringLiteral("Arial"), 8));
  field.SetWordWrap(false);
  return field;
}

// Only a round marker sets a style; otherwise the shape keeps the one it was created with.
report::Shape& AddMarker(Band& band, const QString& name, Frame frame, bool visible, bool round) {
  auto& shape = Place(band.Add<report::Shape>(name), frame, visible);
  shape.SetFillColor(QColor(Qt::black));
  if (round) shape.SetStyle(report::ShapeKind::Ellipse);
  return shape;
}

// Both control names are fixed, so this is meant for one title per band; a second call would add
// the same two names again. The rule is horizontal, with y used for both of its ends.
void AddTitle(Band& band, Frame title, const QString& text, int x1, int x2, int y) {
  AddLabel(band, QStringLiteral("lblSummary"), title, text, true, Qt::AlignLeft, 8.5, true);
  band.Add<report::Line>(QStringLiteral("Line1")).SetPoints(x1, y, x2, y);
}

void SetCaption(const Band& band, const QString& name, const QString& text) {
  Control<Label>(band, name).SetCaption(text);
}

// Looks the controls up by their base type, so one call can mix labels, fields, shapes and other
// controls.
void Show(const Band& band, std::initializer_list<const char*> names, bool visible) {
  for (const char* name : names) Control<report::Control>(band, QString::fromLatin1(name)).SetVisible(visible);
}

// The shift is relative and adds up: two calls with 10 move a control by 20, and a negative value
// moves it up. Call it once per layout decision.
void MoveTop(const Band& band, std::initializer_list<const char*> names, int by) {
  for (const char* name : names) {
    auto& control = Control<report::Control>(band, QString::fromLatin1(name));
    control.SetTop(control.Top() + by);
  }
}

// The checks go from the outside in: a missing project is refused before it is dereferenced, and a
// failed Standard() call throws in ValueOrThrow. The cast gives null both for no standard and for
// one of another kind, so the last check covers both.
std::shared_ptr<hv::StandardProject> StandardOf(const Section& section) {
  if (!section.Project()) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No project is reported."));
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(section.Project()->Standard()));
  if (!standard) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The project is no standard road."));
  return standard;
}

bool Calculates(const hv::StandardProject& standard, std::int32_t code) {
  return ValueOrThrow(standard.Calculation(code));
}

// StandardOf refuses a section without a project, and the second initializer dereferences that
// project. Members are initialized in the order of their declaration, so standard_ has to stay
// declared before project_.
Reads::Reads(const Section& section) : standard_(StandardOf(section)), project_(*section.Project()) {}

std::int32_t Reads::CountLanes() const { return ValueOrThrow(standard_->CountLanes()); }

std::shared_ptr<hv::Grid> Reads::Grid(std::int32_t index) const {
  return ValueOrThrow(project_.Grids()->Item(index));
}

std::shared_ptr<hv::FullObserver> Reads::Observer(std::int32_t index) const {
  return ValueOrThrow(project_.Observers()->Item(index));
}

// The third argument of the engine call is fixed at 0; callers choose only the calculation, the
// summary and the ext value.
float Reads::Summary(std::int32_t grid, std::int32_t calculation, std::int32_t summary, std::int32_t ext) const {
  return ValueOrThrow(Grid(grid)->Summary(calculation, summary, 0, ext));
}

// Reads the observer that belongs to the grid, not one from the project's observer list as
// Observer() does, and gives its y in the global system.
float Reads::ObserverY(std::int32_t grid) const {
  return ValueOrThrow(Grid(grid)->Observer())->y(hv::hvGlobalSystem);
}

float Reads::TI(std::int32_t observer) const { return ValueOrThrow(Observer(observer)->Value(hv::hvTI, 0, 0, -1)); }

// The coordinates are joined by semicolons, so they stay apart even where the user's decimal
// separator is a comma: 1.5, 2 and 0 then read "1,500; 2,000; 0,000".
QString Reads::Position(std::int32_t observer) const {
  const auto seen = Observer(observer);
  const QString pattern = QStringLiteral("0.000");
  return QStringList{hv::widgets::FormatNumber(seen->x(), pattern), hv::widgets::FormatNumber(seen->y(), pattern),
                     hv::widgets::FormatNumber(seen->z(), pattern)}
      .join(QStringLiteral("; "));
}

// An absent value is not a failure: it is passed on, and the figure functions print it as an empty
// text. Only a failed call throws.
std::optional<float> Reads::SR() const { return ValueOrThrow(standard_->SR()); }

// Adds a blank after the number, which PrecisionNumberText does not, so the two are not
// interchangeable where figures must line up. Without a pattern from the engine the pattern "0" is
// used. An absent value gives no blank either.
QString Figure(std::optional<float> value, hvPrecisionCode code) {
  if (!value) return {};
  const auto pattern = hv::EngineSetting().PrecisionText(code);
  return hv::widgets::FormatNumber(*value, pattern ? PlainText(*pattern) : QStringLiteral("0")) +
         QLatin1Char(' ');
}

QString ComparedFigure(std::optional<float> value, hvPrecisionCode code) {
  if (!value) return {};
  return hv::widgets::FormatNumber(*value, mdlGlobal::ShownPattern(code)) + QLatin1Char(' ');
}

// The pattern depends on the value as well as on the quantity, so two requirements of the same
// quantity may print differently.
QString RequirementFigure(std::optional<float> value, hvPrecisionCode code) {
  if (!value) return {};
  return hv::widgets::FormatNumber(*value, mdlGlobal::RequirementPattern(code, *value)) + QLatin1Char(' ');
}

QImage DesignPicture(RoadDesign design) {
  QImage image(25, 25, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the whole picture is filled before anything is drawn.
  image.fill(Qt::white);
  QPainter painter(&image);
  // The grey strip covers x 5 to 19, and the dashed line at x 12 runs down its middle, leaving a
  // half on each side for an arrow.
  painter.fillRect(5, 0, 15, 25, QColor(160, 160, 160));
  painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
  painter.drawLine(12, 0, 12, 24);
  painter.setPen(Qt::black);
  // y grows downwards, so an upward arrow has its tip at y 4 and its barbs end at y 8; a downward
  // one has them at 20 and 16. The barbs spread 2 pixels to each side of x.
  const auto arrow = [&painter](int x, bool up) {
    painter.drawLine(x, 4, x, 20);
    const int tip = up ? 4 : 20, back = up ? 8 : 16;
    painter.drawLine(x, tip, x - 2, back);
    painter.drawLine(x, tip, x + 2, back);
  };
  switch (design) {
    case RoadDesign::Arrangement:
      // A post beside the strip at x 2, an arm reaching over the strip's edge to x 7, and a yellow
      // square covering x 6 to 8 at its end.
      painter.drawLine(2, 4, 2, 20);
      painter.drawLine(2, 4, 7, 4);
      painter.fillRect(6, 3, 3, 3, Qt::yellow);
      break;
    case RoadDesign::Driving:
      arrow(8, true);
      break;
    case RoadDesign::Way:
      arrow(8, true);
      arrow(16, false);
      break;
  }
  return image;
}

report::Image& AddImage(Band& band, const QString& name, Frame frame, const QImage& picture) {
  auto& image = Place(band.Add<report::Image>(name), frame, true);
  image.SetPicture(picture);
  return image;
}

// The box starts hidden and unlabelled: SetCalculationCaptions gives the captions, and ShowCheck
// makes a box visible together with its state.
report::CheckBox& AddCheck(Band& band, const QString& name, Frame frame) {
  auto& box = Place(band.Add<report::CheckBox>(name), frame, false);
  box.SetFont(report::TextFont(QStringLiteral("Arial"), 8));
  box.SetWordWrap(false);
  return box;
}

// The band must already hold all seven boxes under these names. The horizontal and vertical boxes
// share report text 83 and differ in the text put in brackets after it: 206 for the first, 205 for
// the second.
void SetCalculationCaptions(const Band& band) {
  const auto box = [&band](const char* name, const QString& text) {
    Control<report::CheckBox>(band, QString::fromLatin1(name)).SetCaption(text);
  };
  const QString illuminance = ReportText(83) + QStringLiteral(" (");
  box("chkLuminance", ReportText(84));
  box("chkHIlluminance", illuminance + ReportText(206) + QLatin1Char(')'));
  box("chkVIlluminance", illuminance + ReportText(205) + QLatin1Char(')'));
  box("chkSIlluminance", ReportText(87));
  box("chkCIlluminance", ReportText(88));
  box("chkTI", ReportText(125));
  box("chkSR", ReportText(150));
}

// Shows the box whether or not it is checked, so an unchecked box is printed too; a box never
// passed here stays hidden.
void ShowCheck(const Band& band, const char* name, bool checked) {
  auto& box = Control<report::CheckBox>(band, QString::fromLatin1(name));
  box.SetChecked(checked);
  box.SetVisible(true);
}

// The picture list comes from the main window and may be absent from the context, so it is checked
// before use. A key whose lookup fails throws as well.
void SetButtonPicture(report::Image& image, const SectionContext& context, const QString& key) {
  if (!context.ilsButton) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No road pictures."));
  image.SetPicture(ValueOrThrow(context.ilsButton->Picture(key)).toImage());
}

// For a driving value that is neither left nor right, both pictures stay as they are and
// directions is not called. It is passed as a function so that its value is read only once the
// side is known.
void SetDrivingPictures(const Band& band, const SectionContext& context, hv::hvDriving driving,
                        const std::function<hv::hvDrivingDirections()>& directions) {
  if (driving != hv::hvLeftDriving && driving != hv::hvRightDriving) return;
  const bool left = driving == hv::hvLeftDriving;
  SetButtonPicture(Control<report::Image>(band, QStringLiteral("imgDriving")), context,
                   left ? QStringLiteral("Left") : QStringLiteral("Right"));
  auto& way = Control<report::Image>(band, QStringLiteral("imgWay"));
  // The list keeps the two-way pictures of each driving side under these keys.
  switch (directions()) {
    case hv::hvOneDirection:
      SetButtonPicture(way, context, QStringLiteral("TwoWay"));
      break;
    case hv::hvTwoDirections:
      SetButtonPicture(way, context, left ? QStringLiteral("OneWayLeft") : QStringLiteral("OneWayRight"));
      break;
    default:
      break;
  }
}

// Returns a pointer into a static table, which stays valid and must not be deleted, or null for an
// arrangement without a row, which callers have to check. The flag is true for the two twin
// arrangements and for those with a central, such as hvOppositeWithCentral.
const ArrangementPicture* ArrangementPictureOf(hv::hvArrangement arrangement) {
  static constexpr ArrangementPicture kArrangements[] = {
      {hv::hvSingleSidedLeft, "ARLeft", false},
      {hv::hvSingleSidedRight, "ARRight", false},
      {hv::hvOppositeWithoutCentral, "AROppositeWithout", false},
      {hv::hvTwin, "ARTwin", true},
      {hv::hvStaggeredLeftWithoutCentral, "ARStaggeredLeftWithout", false},
      {hv::hvStaggeredRightWithoutCentral, "ARStaggeredRightWithout", false},
      {hv::hvTwinAndOpposite, "ARTwinAndOpposite", true},
      {hv::hvOppositeWithCentral, "AROppositeWith", true},
      {hv::hvStaggeredLeftWithCentral, "ARStaggeredLeftWith", true},
      {hv::hvStaggeredRightWithCentral, "ARStaggeredRightWith", true},
      {hv::hvFreeWithoutCentral, "ARFreeWithout", false},
      {hv::hvFreeWithCentral, "ARFreeWith", true},
  };
  for (const ArrangementPicture& row : kArrangements)
    if (row.arrangement == arrangement) return &row;
  return nullptr;
}

}  // namespace hv::reports::standard
