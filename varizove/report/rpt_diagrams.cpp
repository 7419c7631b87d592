/*
 * Draws the photometric diagrams of one luminaire, a polar diagram and a utilisation diagram, by
 * feeding curves to a diagram control hosted in a detail band. The constructors fix the look,
 * report start sets the translated titles, and formatting the detail band reads the photometric
 * file into a fresh matrix and turns its values into curves. The section and the paint callback
 * share the diagram object, so painting shows whatever formatting has put into it. The order of
 * calls on the matrix matters, because tilting it changes what later questions return.
 */
#include "varizove/report/rpt_diagrams.h"

#include <cmath>

#include "controls/photometric/engine_array.h"
#include "engine/photometry/matrix.h"
#include "platform/report/fonts.h"
#include "platform/widgets/desktop.h"
#include "varizove/dialogs/i708090.h"
#include "varizove/services/catalogue_procedures.h"

namespace hv::reports {
namespace {

using namespace report;
using photometric::FromEngineArray;

// One interpolation method serves the tilt, the intensities, the utilisation factors and the
// efficiencies, so the figures printed for a luminaire rest on the same method.
constexpr auto kMethod = hv::hvDefaultInterpolation;

// Lays out what both diagrams have in common: empty page bands and a detail band with a bold
// heading over a rule. The heading is added as "txtMatrix", the name by which the constructors
// find it again, so the two must stay the same.
Band& DiagramBand(Section& section, int height, int matrixWidth, int matrixLeft) {
  section.AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  section.AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  Band& detail = section.AddBand(BandKind::Detail, QStringLiteral("Detail"), height);
  auto& heading = detail.Add<Field>(QStringLiteral("txtMatrix"), matrixLeft, 30, matrixWidth, 255);
  heading.SetText(QStringLiteral("Matrix"));
  heading.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  detail.Add<Line>(QStringLiteral("Line1")).SetPoints(85, 326, 10233, 326);
  return detail;
}

// The stored look of both diagrams in a running report: flat, no border, white, "Arial 8.25"
// through the report's font table.
void StoredLook(photometric::DiagramControl& diagram) {
  // A report prints the diagram as it runs, not as it is designed.
  diagram.SetAmbientUserMode(true);
  diagram.Appearance(photometric::hvFlatDiagram);
  diagram.Border(false);
  diagram.BackColor(0xFFFFFFu);
  QFont font(ResolveFontFamily(QStringLiteral("Arial")));
  font.setPointSizeF(8.25);
  diagram.Font(std::make_shared<QFont>(font));
  (void)diagram.FontOfTitle(std::make_shared<QFont>(font));
  diagram.TitleOfGraph(QString());
  diagram.Comment(QString());
  // Its numbers read as the tables' beside it do.
  diagram.DecimalMark(QString::fromStdString(hv::widgets::LocaleSeparators().decimal));
}

// The paint callback holds its own share of the diagram, which keeps the diagram alive as long as
// the hosted control can be painted. The callback reports whether drawing succeeded.
void Host(Band& detail, const char* name, int left, int top, int width, int height,
          const std::shared_ptr<photometric::DiagramControl>& diagram) {
  detail.Add<HostedControl>(QString::fromLatin1(name), left, top, width, height)
      .SetPaint([diagram](QPainter& painter, const QRect& frame) {
        return diagram->DrawDiagram(painter, frame, false, true).ok();
      });
}

// A new matrix read as the members say, both inclinations set after the
// file (a new file resets them); none when the file is missing or refused.
std::shared_ptr<hv::Matrix> ReadMatrix(const Section& section) {
  const auto table = hv::Matrix::Create();
  const QString file = section.Member(QStringLiteral("Filename")).toString();
  // The chain stops at the first step that fails, and its order counts. Automatic reading and the
  // format are set before the file name, because naming the file is what loads it; Loaded() is
  // asked straight after, with no separate read in between.
  if (table->AutoRead(true).failed() ||
      table->Format(static_cast<hv::hvMatrixFormat>(section.Member(QStringLiteral("Fmt")).toInt())).failed() ||
      table->Filename(file.toStdU16String()).failed() || !table->Loaded() ||
      table->InclinationInLaboratory(section.Member(QStringLiteral("InclinationInLab")).toFloat()).failed() ||
      table->InclinationInUse(section.Member(QStringLiteral("InclinationInUse")).toFloat()).failed())
    return nullptr;
  return table;
}

// The tilt a curve is labelled with is the difference of the two angles: 15 in use and 5 in the
// laboratory give 10.
float CurveInclination(const Section& section) {
  return section.Member(QStringLiteral("InclinationInUse")).toFloat() -
         section.Member(QStringLiteral("InclinationInLab")).toFloat();
}

// A matrix without a number gives an empty name rather than a failure.
QString MatrixName(const hv::Matrix& table) { return QString::fromStdU16String(table.Number().value_or(std::u16string())); }

}  // namespace

// With category 1 and a maximum at 200.4 the planes are 0, 180, 90, 270, 200 and 340: 200.4 rounds
// to 200, and 180 - 200 = -20 becomes 340. The order is a contract with the polar section, which
// takes sides and colours from the position in the list.
std::vector<float> ReportPolarPlanes(std::int32_t category, float azimuthOfMaximum) {
  std::vector<float> planes = {0, 180, 90, 270};
  // The two low bits are tested together: categories 1, 2 and 3 add the extra pair, 0 and 4 do
  // not.
  if ((category & 3) == 0) return planes;
  const float a = std::nearbyint(azimuthOfMaximum);
  const float opposite = 180 - a;
  planes.push_back(a);
  planes.push_back(opposite < 0 ? opposite + 360 : opposite);
  return planes;
}

QString ReportGlareClass(double i70, double i80, double i90, double i95) {
  const QString found = mdlGlobal::I708090Class(i70, i80, i90, i95);
  // The dialog's failure text is a translated one; the report prints its own.
  static const QStringList kClasses = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"),
                                       QStringLiteral("G4"), QStringLiteral("G5"), QStringLiteral("G6")};
  // Whatever is not one of the six class names counts as unclassified, so the dialog's wording
  // does not reach the page in another language.
  return kClasses.contains(found) ? found : QStringLiteral("Can't be classified");
}

rptPolarDiagram::rptPolarDiagram(SectionContext context)
    : Section(QStringLiteral("rptPolarDiagram"), std::move(context)), diagram_(photometric::PolarDiagram::Create()) {
  Band& detail = DiagramBand(*this, 6285, 3450, 90);
  auto& matrix = *Find<Field>(QStringLiteral("txtMatrix"));
  auto& glareClass = detail.Add<Field>(QStringLiteral("txtClass"), 4691, 43, 1758, 212);
  glareClass.SetFont(TextFont(QStringLiteral("Arial"), 8.5));
  // The class and its caption start hidden; formatting shows them when the setting for the check
  // is on.
  glareClass.SetVisible(false);
  auto& classLabel = detail.Add<Label>(QStringLiteral("lblClass"), 3657, 43, 992, 212);
  classLabel.SetCaption(QStringLiteral("Class :"));
  classLabel.SetFont(TextFont(QStringLiteral("Arial"), 8.5));
  classLabel.SetAlignment(Qt::AlignRight);
  classLabel.SetVisible(false);
  StoredLook(*diagram_);
  diagram_->Type(photometric::hvPolarDiagram);
  diagram_->Limit(photometric::hvHalfLimit);
  diagram_->LegendVisible(true);
  diagram_->ScaleVisible(true);
  diagram_->SubScale(false);
  // The frame ends at 439 + 5797 = 6236, inside the band height of 6285; enlarging one calls for
  // enlarging the other.
  Host(detail, "diaPolar", 85, 439, 10120, 5797, diagram_);

  events.reportStart = [this, &matrix] {
    matrix.SetText(ReportText(235));
    diagram_->TitleOfMatrix(ReportText(67));
    diagram_->TitleOfInclination(ReportText(115));
    diagram_->TitleOfPlan(ReportText(110));
    diagram_->TitleOfIntensityMax(ReportText(314));
    diagram_->TitleOfSite(ReportText(315));
    diagram_->TitleOfStyle(ReportText(118));
  };
  detail.events.format = [this] { FormatDetail(); };
}

void rptPolarDiagram::FormatDetail() {
  // Every failure ends the step silently: the page shows the diagram as far
  // as it got.
  try {
    const auto table = ReadMatrix(*this);
    // The tilt comes before the maxima, the azimuth and the intensities are asked for, so these
    // describe the luminaire as it is inclined in use.
    if (!table || table->Tilt(kMethod).failed()) return;
    if (Context().settings.ViewI708090) {
      auto& glareClass = *Find<Field>(QStringLiteral("txtClass"));
      glareClass.SetVisible(true);
      Find<Label>(QStringLiteral("lblClass"))->SetVisible(true);
      const std::vector<float> maxima = mdlGlobal::I708090Maxima(*table);
      // The four maxima are indexed only after the size is checked; a list of another length
      // prints as unclassified.
      glareClass.SetText(maxima.size() == 4 ? ReportGlareClass(maxima[0], maxima[1], maxima[2], maxima[3])
                                            : QStringLiteral("Can't be classified"));
    }
    const hv::Result<float> maximum = table->AzimuthForMaxIntensity();
    if (!maximum) return;
    const std::vector<float> planes = ReportPolarPlanes(Member(QStringLiteral("Category")).toInt(), *maximum);
    // One colour per pair of planes: i / 2 gives red for 0 and 180, green for 90 and 270, blue for
    // the optional pair. Three colours cover at most six planes, so a longer list of planes needs
    // more entries here.
    static constexpr std::uint32_t kColours[] = {mdlGlobal::kCurveRed, mdlGlobal::kCurveGreen, mdlGlobal::kCurveBlue};
    const float inclination = CurveInclination(*this);
    const QString name = MatrixName(*table);
    for (std::size_t i = 0; i < planes.size(); ++i) {
      // Even positions are drawn on the left and odd ones on the right, so the two planes of a
      // pair face each other.
      const auto curve = diagram_->Curves()->Add(i % 2 == 0 ? photometric::hvLeftPosition : photometric::hvRightPosition);
      if (!curve) return;
      const hv::Result<hv::FloatArray> values = table->IntensitiesInPlan(kMethod, planes[i]);
      // A failure here leaves the method with the curves added so far still in the diagram.
      if (!values || (*curve)->Values(FromEngineArray(*values)).failed()) return;
      (*curve)->Color(kColours[i / 2]);
      (*curve)->Inclination(inclination);
      (*curve)->Matrix(name);
      (*curve)->Plan(planes[i]);
      if ((*curve)->Width(2).failed()) return;
    }
    (void)diagram_->Refresh();
  } catch (...) {
  }
}

rptKDiagram::rptKDiagram(SectionContext context)
    : Section(QStringLiteral("rptKDiagram"), std::move(context)), diagram_(photometric::KDiagram::Create()) {
  Band& detail = DiagramBand(*this, 6795, 3225, 105);
  auto& matrix = *Find<Field>(QStringLiteral("txtMatrix"));
  StoredLook(*diagram_);
  diagram_->Type(photometric::hvTwoSide);
  diagram_->LegendVisible(true);
  diagram_->ScaleVisible(true);
  // The frame ends at 439 + 6300 = 6739, within the band height of 6795.
  Host(detail, "diaK", 85, 439, 10134, 6300, diagram_);

  events.reportStart = [this, &matrix] {
    matrix.SetText(ReportText(236));
    diagram_->TitleOfMatrix(ReportText(67));
    diagram_->TitleOfInclination(ReportText(115));
    diagram_->TitleOfPartialEfficiency(ReportText(116));
    diagram_->TitleOfFullEfficiency(ReportText(117));
    diagram_->TitleOfStyle(ReportText(118));
  };
  detail.events.format = [this] { FormatDetail(); };
}

// Fills a single curve with two halves, in front and behind, then adds the two efficiencies. A
// step that fails ends the method, and what was set before it stays in the diagram.
void rptKDiagram::FormatDetail() {
  try {
    const auto table = ReadMatrix(*this);
    if (!table) return;
    const auto curve = diagram_->Curves()->Add();
    if (!curve) return;
    photometric::KCurve& k = **curve;
    // The matrix applies its two inclinations itself to the utilisation
    // factors, so these are asked before the tilt; the efficiencies after.
    const auto front = table->UtilisationFactor(kMethod, hv::hvInFront);
    if (!front || k.Values(photometric::hvK1, FromEngineArray(*front)).failed()) return;
    const auto behind = table->UtilisationFactor(kMethod, hv::hvBehind);
    if (!behind || k.Values(photometric::hvK2, FromEngineArray(*behind)).failed()) return;
    k.Matrix(MatrixName(*table));
    k.Color(0);
    k.Inclination(CurveInclination(*this));
    // From here on the matrix is tilted, so a utilisation factor asked for below this line would
    // have the inclination applied twice.
    if (k.Width(2).failed() || table->Tilt(kMethod).failed()) return;
    // The partial efficiency covers the range 0 to 90; the full one is asked for below with -1 for
    // both bounds.
    const hv::Result<float> partial = table->Efficiency(kMethod, 0, 90);
    if (!partial) return;
    k.PartialEfficiency(*partial);
    const hv::Result<float> full = table->Efficiency(kMethod, -1, -1);
    if (!full) return;
    k.FullEfficiency(*full);
    (void)diagram_->Refresh();
  } catch (...) {
  }
}

}  // namespace hv::reports
