#include "varizove/report/rpt_grid_view.h"

#include <span>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "engine/project/contouring.h"
#include "engine/project/levels.h"
#include "platform/report/fonts.h"
#include "platform/widgets/desktop.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/results/iso_view_copy.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {
namespace {

using namespace report;
using mdlGlobal::ValueOrThrow;

void Must(const Status& status) {
  if (status.failed()) throw mdlGlobal::StatusError(status);
}

}  // namespace

rptGridView::rptGridView(SectionContext context)
    : Section(QStringLiteral("rptGridView"), std::move(context)), diagram_(photometric::IsoDiagram::Create()) {
  Band& detail = grid::DetailOnly(*this, 4695);
  auto& caption = detail.Add<Field>(QStringLiteral("txtCalculation"), 99, 36, 10148, 219);
  caption.SetText(QStringLiteral("Calculation"));
  caption.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  detail.Add<HostedControl>(QStringLiteral("vwIso"), 326, 300, 9000, 4350)
      .SetPaint([diagram = diagram_](QPainter& painter, const QRect& frame) {
        return diagram->DrawDiagram(painter, frame, false, true).ok();
      });

  // The stored look of the picture.
  diagram_->SetAmbientUserMode(true);
  diagram_->Appearance(photometric::hvFlatDiagram);
  diagram_->Border(false);
  diagram_->Isotropic(true);
  diagram_->TitleOfGraph(QString());
  diagram_->Comment(QString());
  QFont font(ResolveFontFamily(QStringLiteral("Arial")));
  font.setPointSizeF(8.25);
  diagram_->Font(std::make_shared<QFont>(font));
  (void)diagram_->FontOfTitle(std::make_shared<QFont>(font));
  diagram_->DecimalAxis(3);
  diagram_->Unit(QStringLiteral("[m]"));
  diagram_->GridLine(true);
  diagram_->LegendPosition(photometric::hvBottom);
  diagram_->BackColor(0xFFFFFFu);
  // Axes and curves read as the tables on the same page do ("4,000" in German).
  diagram_->DecimalMark(QString::fromStdString(hv::widgets::LocaleSeparators().decimal));

  // A failure here fails the section's creation and so the generation.
  Initialize();
  // Once printed, the picture is in the pages: a report of many grids holds
  // the shading of the grid it prints, not of every grid until it closes. A
  // run of the section after that makes them again.
  events.reportStart = [this, start = events.reportStart] {
    if (start) start();
    if (!contouring_) Initialize();
  };
  events.reportEnd = [this, end = events.reportEnd] {
    if (end) end();
    contouring_.reset();
    (void)diagram_->PutRefShading(nullptr);
  };
  events.terminate = [this] { contouring_.reset(); };
}

// The contouring of the view's grid result, with the grid's stored levels
// (the engine's default levels without them). A failure before the curves
// are generated throws; from the generation on, a failing step is passed over.
std::shared_ptr<hv::Contouring> rptGridView::MakeContouring(const varizove::SettingView& view,
                                                            const std::shared_ptr<hv::Project>& project,
                                                            const hv::Grid& grid) const {
  auto contouring = hv::Contouring::Create();
  hv::Contouring& c = *contouring;
  c.Reference(hv::hvLocalSystem);
  Must(c.MaxBitmapSize(512));
  const auto& palette = Context().settings.Palette;
  Must(palette ? c.RangeColors(std::span<const hv::OleColor>(palette->data(), palette->size()))
               : c.RangeColors(hv::Variant()));
  Must(c.Project(project));
  Must(c.IndexOfGrid(view.Grid));
  Must(c.IndexOfConfiguration(view.Cfg));
  Must(c.IndexOfExtension(view.Ext));
  c.Calculation(view.Calculation);
  const hv::Variant stored = ValueOrThrow(grid.Levels(view.Calculation, view.Cfg, view.Ext));
  if (stored.IsEmpty()) {
    Must(c.GenerateLevels2());
  } else {
    c.Levels()->RemoveAll();
    // A stored level the contouring refuses (a duplicate, one out of range)
    // is left out.
    if (const auto values = stored.ToFloatVector())
      for (const float value : *values) (void)c.Levels()->Add(value);
  }
  c.TypeOfCurve(Context().settings.Smoothing ? hv::hvSplineCurve : hv::hvLinearCurve);

  // From here on a failing step is passed over.
  (void)c.Generate();
  return contouring;
}

void rptGridView::Initialize() {
  if (!View()) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No grid-result view is reported."));
  const varizove::SettingView& view = *View();
  const std::shared_ptr<hv::Project>& project = Project();
  if (!project) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No project is reported."));
  const auto grid = grid::GridOf(*this, view.Grid);

  // The caption.
  QString text;
  switch (view.Calculation) {
    case hvIlluminance:
    case hvLuminance:
    case hvIntensity:
    case hvHemiSpheric:
      text = view.Title + QStringLiteral(" [") + grid::QuantityUnit(view.Calculation) + QLatin1Char(']');
      break;
    case hvRadialIlluminance:
      text = view.Title + QStringLiteral(" [") + ReportText(189) + QLatin1Char(']') +
             grid::CameraPart(*project, view.Ext);
      break;
    case hvHemiCylindric:
      text = view.Title + QStringLiteral(" [") + ReportText(189) + QStringLiteral("] (") + ReportText(226) +
             QLatin1Char(' ') + grid::DirectionAngle(*grid, view.Ext) + QLatin1Char(')');
      break;
    default:
      break;
  }
  if (!text.isEmpty()) Find<Field>(QStringLiteral("txtCalculation"))->SetText(text);

  // The contouring of the result, unless the section before made it.
  SectionContext::LastContouring* const last = Context().lastContouring.get();
  const bool same = last && last->contouring && last->grid == view.Grid && last->cfg == view.Cfg &&
                    last->ext == view.Ext && last->calculation == view.Calculation;
  if (same) {
    contouring_ = last->contouring;
  } else {
    // The one before has lent all it will: dropping its project lets its results go.
    if (last && last->contouring) (void)last->contouring->Project(nullptr);
    contouring_ = MakeContouring(view, project, *grid);
    if (last) *last = {view.Grid, view.Cfg, view.Ext, view.Calculation, contouring_};
  }
  hv::Contouring& c = *contouring_;
  (void)varizove::CopyIsoShading(c, *diagram_);
  diagram_->Mode(view.Mode == 2 ? photometric::hvIsoCurves : photometric::hvShading);
  if (const auto decimals = hv::EngineSetting().Precision(grid::QuantityPrecision(view.Calculation)))
    diagram_->DecimalValue(*decimals);
  const auto orientation = grid->Orientation();
  const auto slope = grid->Slope();
  const auto banking = grid->Banking();
  const auto start = grid->StartPoint();
  const bool level = orientation && slope && banking && *orientation == 0 && *slope == 0 && *banking == 0;
  diagram_->x(level && start ? (*start)->x() : 0.0f);
  diagram_->y(level && start ? (*start)->y() : 0.0f);
  if (const auto n = grid->CountX()) diagram_->CountX(*n);
  if (const auto n = grid->CountY()) diagram_->CountY(*n);
  if (const auto s = grid->SpaceX()) diagram_->SpaceX(*s);
  if (const auto s = grid->SpaceY()) diagram_->SpaceY(*s);
  if (grid->Type() == hvRectangularGrid) {
    diagram_->IsoScale(photometric::hvCartesian);
  } else {
    diagram_->IsoScale(photometric::hvPolar);
    if (const auto offset = grid->Offset()) diagram_->Offset(*offset);
  }
  (void)varizove::CopyIsoLevels(c, *diagram_);
  (void)varizove::CopyIsoRanges(c, *diagram_);
  (void)varizove::CopyIsoRegions(c, *diagram_);
  // Dropped at the end, unless the next section may take it.
  if (!last) (void)c.Project(nullptr);
}

}  // namespace hv::reports
