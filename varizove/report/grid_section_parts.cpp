/*
 * Supplies what grid sections share: bands and controls in one font, texts for quantities and grid
 * names, and the fitting of text and columns to their room. A quantity code leads to its heading,
 * unit and precision, and the precision gives the pattern by which QuantityFormat prints values.
 * Project, grid, camera and direction lookups throw when they fail, so callers must be ready for
 * exceptions. The interface libraries are the one state kept between calls, loaded at the first
 * grid name that needs them.
 */
#include "varizove/report/grid_section_parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/hvcompute.h"
#include "texts/textlib.h"
#include "varizove/lifecycle/checks/engine_answers.h"
#include "platform/report/fonts.h"
#include "platform/report/table_fit.h"
#include "platform/widgets/desktop.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports::grid {

using mdlGlobal::ValueOrThrow;

namespace {
const report::TextFont kFont(QStringLiteral("Arial"), 8);
// What a field keeps free beside its text: its lines and a blank.
constexpr double kFieldMargin = 40;
constexpr double kSmallestPoints = 5;
constexpr std::int32_t kNotComputed = 319;
}  // namespace

// Tries the given size on one line, then goes down by half points, testing one line before two at
// each size. Two lines at 7.5 points thus win over one line at 7. Font, shortening and text are
// set anew first, so a field used again does not keep the reduced size of its previous value.
void FitText(report::Field& field, const QString& text, const report::TextFont& font) {
  field.SetFont(font);
  field.SetElides(false);
  field.SetText(text);
  const auto measurer = report::DefaultMeasurer();
  // A field narrower than the margin counts as having no width rather than a negative one.
  const double width = std::max(0.0, field.Width() - kFieldMargin);
  if (measurer->Width(text, font) <= width) return;
  // The blanks that end the text (a number's margin) stay at the end of its last line.
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  const QString tail = text.mid(end);
  // Runs of blanks collapse to one if the text is broken, because the lines are joined again from
  // the words.
  const QStringList words = text.left(end).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The small tolerance keeps rounding from excluding the smallest size itself. From 8 points the
  // loop tries 7.5, 7, 6.5, 6, 5.5 and 5.
  for (report::TextFont smaller = font; smaller.points - 0.5 >= kSmallestPoints - 1e-9;) {
    smaller.points -= 0.5;
    if (measurer->Width(text, smaller) <= width) {
      field.SetFont(smaller);
      return;
    }
    // Goes on instead of stopping, since a smaller size may be low enough for two lines.
    if (2 * measurer->LineHeight(smaller) > field.Height()) continue;
    // Two lines, broken at the first space that lets both fit.
    for (qsizetype at = 1; at < words.size(); ++at) {
      // Starting at one word leaves neither line empty: "A B C" is tried as "A" over "B C", then
      // "A B" over "C". A single word is never broken.
      const QString first = words.mid(0, at).join(QLatin1Char(' '));
      const QString second = words.mid(at).join(QLatin1Char(' ')) + tail;
      if (measurer->Width(first, smaller) <= width && measurer->Width(second, smaller) <= width) {
        field.SetFont(smaller);
        field.SetText(first + QLatin1Char('\n') + second);
        return;
      }
    }
  }
  // Nothing fits: the smallest size, shortened where it passes the box.
  field.SetFont(report::TextFont(font.family, kSmallestPoints, font.bold, font.italic));
  field.SetElides(true);
}

QString NotComputedText() { return ReportText(kNotComputed); }

namespace {

// The report's word for each word of the generator's grid names, by its
// number in the interface libraries.
std::int32_t ReportWordOf(std::int32_t interfaceText) {
  switch (interfaceText) {
    case 101: return 339;   // Lane Centre
    case 102: return 340;   // Centre of hard shoulder
    case 103: return 341;   // Master grid
    case 104: return 342;   // Second grid
    case 1739: return 343;  // Observer line
    case 1740: return 344;  // Area to illuminate
    case 1741: return 312;  // Hard shoulder
    case 1789: return 345;  // ILE TR28 Site Calculation Test Grid
    default: return 0;
  }
}

// Every interface library beside the program, loaded once: a project keeps
// the names of the language it was generated in.
const std::vector<hv::texts::TextObject>& InterfaceLibraries() {
  // A library that cannot be opened is left out. With none at all, GridName falls back on the
  // stored name.
  static const std::vector<hv::texts::TextObject> libraries = [] {
    std::vector<hv::texts::TextObject> found;
    const auto folder = hv::texts::ProgramFolder();
    for (const hv::texts::FoundLibrary& library : hv::texts::Discover(folder, hv::texts::Family::UserInterface))
      if (auto made = hv::texts::TextObject::Create(folder, library.library->className)) found.push_back(*made);
    return found;
  }();
  return libraries;
}

}  // namespace

// Translates a generated name by making it again: each interface language names the grid, and when
// one result equals the stored name, the same naming is repeated with the report's words. A name
// built from interface text 103 is so rebuilt from report text 341. A name that matches no
// language, such as one typed by the user, is returned as stored.
QString GridName(const hv::Project& project, std::int32_t index) {
  const auto grid = ValueOrThrow(project.Grids()->Item(index));
  const QString stored = PlainText(grid->Description());
  if (!project.IsAStandard()) return stored;
  const auto attached = project.Standard();
  const auto standard = attached ? std::dynamic_pointer_cast<hv::StandardProject>(*attached) : nullptr;
  if (!standard) return stored;
  const std::string name = stored.toStdString();
  // The generator names a grid by its place among the grids it makes, and
  // the site test grid by a number of its own.
  for (const std::int32_t made : {index, varizove::kSiteTestGridIndex})
    for (const hv::texts::TextObject& language : InterfaceLibraries()) {
      const auto named = varizove::StandardGridName(*standard, made, language);
      // Passes over a failed naming, one without a name and one that differs.
      if (!named || !*named || **named != name) continue;
      const auto reported = varizove::StandardGridName(*standard, made, [](std::int32_t id) -> hv::Result<std::string> {
        return ReportText(ReportWordOf(id)).toStdString();
      });
      // A failure in the report's language does not end the search; the stored name remains the
      // last resort.
      if (reported && *reported) return QString::fromStdString(**reported);
    }
  return stored;
}

// The page header and footer have no height, so the whole section prints from the returned Detail
// band.
report::Band& DetailOnly(report::Report& section, int height) {
  section.AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  section.AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  return section.AddBand(report::BandKind::Detail, QStringLiteral("Detail"), height);
}

// Labels do not wrap, which is also what GiveCaptionsTheirRoom requires of a caption it may widen.
report::Label& AddLabel(report::Band& band, const QString& name, int left, int top, int width,
                        int height) {
  auto& label = band.Add<report::Label>(name, left, top, width, height);
  label.SetFont(kFont);
  label.SetWordWrap(false);
  return label;
}

report::Field& AddField(report::Band& band, const QString& name, int left, int top, int width,
                        int height, const QString& format) {
  auto& field = band.Add<report::Field>(name, left, top, width, height);
  field.SetFont(kFont);
  field.SetWordWrap(false);
  // A format marks a numeric field, which is aligned right so that its figures line up; without
  // one the field keeps its default alignment.
  if (!format.isEmpty()) {
    field.SetOutputFormat(format);
    field.SetAlignment(Qt::AlignRight);
  }
  return field;
}

report::CheckBox& AddCheck(report::Band& band, const QString& name, int left, int top, int width,
                           int height) {
  auto& box = band.Add<report::CheckBox>(name, left, top, width, height);
  box.SetFont(kFont);
  return box;
}

report::Line& AddLine(report::Band& band, const QString& name, int x1, int y1, int x2, int y2) {
  auto& line = band.Add<report::Line>(name);
  line.SetPoints(x1, y1, x2, y2);
  return line;
}

// The reference holds only as long as the section keeps its project.
const hv::Project& ProjectOf(const Section& section) {
  if (!section.Project())
    throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No project is reported."));
  return *section.Project();
}

std::shared_ptr<hv::Grid> GridOf(const Section& section, std::int32_t index) {
  return ValueOrThrow(ProjectOf(section).Grids()->Item(index));
}

// Codes without a case of their own, hvILE among them, take the illuminance precision.
hvPrecisionCode QuantityPrecision(std::int32_t code) {
  switch (code) {
    case hvLuminance:
      return hvPrecisionLU;
    case hvIntensity:
      return hvPrecisionIN;
    case hvRadialIlluminance:
      return hvPrecisionRAD;
    case hvHemiCylindric:
      return hvPrecisionHC;
    case hvHemiSpheric:
      return hvPrecisionHS;
    default:
      return hvPrecisionIL;
  }
}

QString QuantityUnit(std::int32_t code) {
  switch (code) {
    case hvLuminance:
      return ReportText(179);
    case hvIntensity:
      return ReportText(244);
    default:
      return ReportText(189);
  }
}

// Here `ext` is the camera's index in the project. A camera at 1, 2.5 and 10 is written as 1.000,
// 2.500, 10.000 with a decimal point. The leading blank lets the part follow a heading directly.
QString CameraPart(const hv::Project& project, std::int32_t ext) {
  const auto camera = ValueOrThrow(project.Cameras()->Item(ext));
  const QString format = QStringLiteral("0.000");
  return QStringLiteral(" (") + ReportText(277) + QStringLiteral(" : ") +
         FixedText(camera->x(), format) + QStringLiteral(", ") + FixedText(camera->y(), format) +
         QStringLiteral(", ") + FixedText(camera->z(), format) + QStringLiteral(")");
}

QString DirectionAngle(const hv::Grid& grid, std::int32_t ext) {
  // Two results are unwrapped: the grid's list of directions, then the entry at `ext`.
  return DirectionFigure(ValueOrThrow(ValueOrThrow(grid.Directions())->At_(ext))) + ReportText(169);
}

// What `ext` means depends on the code: a direction of the grid for hemicylindrical values, a
// camera of the project for radial ones. The other codes ignore it, and an unknown code gives an
// empty heading.
QString QuantityHeading(const hv::Project& project, const hv::Grid& grid, std::int32_t code,
                        std::int32_t ext) {
  switch (code) {
    case hvIlluminance:
    case hvILE:
      return ReportText(83) + QStringLiteral(" (") + ReportText(189) + QStringLiteral(")");
    case hvLuminance:
      return ReportText(84) + QStringLiteral(" (") + ReportText(179) + QStringLiteral(")");
    case hvIntensity:
      return ReportText(85);
    case hvHemiSpheric:
      return ReportText(224);
    case hvHemiCylindric:
      return ReportText(225) + QStringLiteral(" (") + ReportText(226) + QLatin1Char(' ') +
             DirectionAngle(grid, ext) + QStringLiteral(")");
    case hvRadialIlluminance:
      return ReportText(223) + CameraPart(project, ext);
    default:
      return {};
  }
}

// All three conditions must hold, so a grid without a summary and a polar grid count as not
// weighted whatever the project's averaging method.
bool Weighted(const hv::Project& project, const hv::Grid& grid, std::int32_t code,
              std::int32_t configuration, std::int32_t ext) {
  return mdlGlobal::GridSummary(grid, code, configuration, ext) && grid.Type() != hvPolarGrid &&
         project.AverageMethod() != hvArithmeticAverage;
}

QString AverageCaption(bool weighted) {
  return ReportText(100) + QStringLiteral(" (") + ReportText(weighted ? 304 : 303) +
         QStringLiteral(")");
}

QString FixedText(float value, const QString& pattern) {
  return hv::widgets::FormatNumber(value, pattern);
}

QString DirectionFigure(float radians) {
  return mdlGlobal::DirectionText(radians, QString::fromStdString(hv::widgets::LocaleSeparators().decimal));
}

// Pattern and separators are read once here, so that printing many values needs no further lookup.
// If the pattern cannot be read, "0" prints whole numbers.
QuantityFormat::QuantityFormat(hvPrecisionCode code, const QString& tail)
    : separators_(hv::widgets::LocaleSeparators()), tail_(tail.toStdString()) {
  const auto pattern = hv::EngineSetting().PrecisionText(code);
  pattern_ = pattern ? PlainText(*pattern).toStdString() : std::string("0");
}

QString QuantityFormat::operator()(float value) const {
  std::string text = hv::display::FormatNumber(value, pattern_, separators_);
  text += tail_;
  return QString::fromStdString(text);
}

// Builds a formatter for a single value; a loop does better to keep one QuantityFormat.
QString QuantityText(float value, hvPrecisionCode code, const QString& tail) {
  return QuantityFormat(code, tail)(value);
}

// Widens the name column to its longest name as far as the page allows, and moves what follows it.
// With a column 1000 wide, a longest name of 1600.2, a row ending at 9000 and a limit of 9500, the
// gain is the smaller of 601 and 500, so 500.
void WidenNameColumn(const report::Report& section, const report::Field& column, const QStringList& names,
                     report::Band& row, std::initializer_list<report::Band*> bands) {
  double widest = 0;
  for (const QString& name : names) widest = std::max(widest, section.MeasureText(name, column.Font()));
  int right = 0;
  for (const auto& control : row.Controls()) right = std::max(right, control->Left() + control->Width());
  const int extra = std::min(static_cast<int>(std::ceil(widest)) - column.Width(),
                             std::min(section.PrintWidth(), report::kContentWidth) - right);
  // Covers names that already fit, an empty list and a row with no room left.
  if (extra <= 0) return;
  // The edges are taken before anything changes, because the column itself may be widened in the
  // loop while later controls are still compared with its old end.
  const int left = column.Left(), end = column.Left() + column.Width();
  // The row comes first and is skipped among the bands, as handling it twice would shift its
  // controls twice.
  std::vector<report::Band*> all{&row};
  for (report::Band* band : bands)
    if (band != &row) all.push_back(band);
  for (report::Band* band : all)
    for (const auto& control : band->Controls()) {
      if (auto* line = dynamic_cast<report::Line*>(control.get())) {
        // A rule between the later columns moves with them; one across the table keeps its ends.
        if (std::min(line->X1(), line->X2()) >= end) {
          line->SetX1(line->X1() + extra);
          line->SetX2(line->X2() + extra);
        }
        continue;
      }
      // Controls from the old end onward move; those that reach into the column grow, the column
      // and its caption included. With the end at 1000 and a gain of 500, a control at 1000 goes
      // to 1500, and one from 0 to 1000 then reaches 1500. One that ends beyond the row's old
      // right edge keeps its width, since growing could take it past the page limit.
      if (control->Left() >= end) control->SetLeft(control->Left() + extra);
      else if (control->Left() + control->Width() > left && control->Left() + control->Width() <= right)
        control->SetWidth(control->Width() + extra);
    }
}

}  // namespace hv::reports::grid
