#include "varizove/report/rpt_cad_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "platform/widgets/desktop.h"
#include "varizove/report/design_view.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/design_view.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports {
namespace {

using namespace report;
using mdlGlobal::ValueOrThrow;

// The application mode while a report is generated.
constexpr std::int32_t kReportMode = 3;

// The design view as a section found it, written back when the section is
// done with it, whatever happened in between: the result blocks removed and
// every grid layer shown when they were touched, the former configuration
// made current when it was changed, then the view state and a refresh. Every
// step is attempted even when one before it fails.
class BorrowedView {
 public:
  explicit BorrowedView(DesignView& view)
      : view_(view),
        orientation_(view.Orientation()),
        target_(view.Target()),
        centre_(view.Centre()),
        height_(view.Height()) {}
  BorrowedView(const BorrowedView&) = delete;
  BorrowedView& operator=(const BorrowedView&) = delete;
  ~BorrowedView() {
    if (results_) {
      Attempt([&] { view_.RemoveResult(); });
      Attempt([&] { view_.ShowGrids(true); });
    }
    if (previous_) Attempt([&] { view_.ChangeConfiguration(*previous_); });
    Attempt([&] { view_.Orientation(orientation_); });
    Attempt([&] { view_.Target(target_); });
    Attempt([&] { view_.Centre(centre_); });
    Attempt([&] { view_.Height(height_); });
    Attempt([&] { view_.Refresh(); });
  }

  // Makes configuration `id` current, keeping the one to go back to.
  void ChangeConfiguration(std::int32_t id) { previous_ = view_.ChangeConfiguration(id); }
  // From here on, result blocks and grid layers are put back too.
  void TouchResults() { results_ = true; }

 private:
  template <class Step>
  static void Attempt(Step step) noexcept {
    try {
      step();
    } catch (...) {
    }
  }

  DesignView& view_;
  cad::ViewAngles orientation_;
  cad::Vec3 target_;
  cad::Vec2 centre_;
  double height_;
  std::optional<std::int32_t> previous_;
  bool results_ = false;
};

// Where `picture` differs from the colour of its corner; empty when nowhere.
QRect DrawnPart(const QImage& picture) {
  const QRgb background = picture.pixel(0, 0);
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (line[x] != background) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The window the view shows, rendered into `image` at twice the screen
// resolution of the image's frame, then once more over what it drew, so
// that the drawing fills the frame, centred, with a small margin. `note`
// is shown when the picture was drawn simplified, so that the boxes it
// holds where parts of the drawing were are not taken for the drawing.
void RenderShownWindow(DesignView& view, Image& image, Label& note) {
  const cad::Vec2 centre = view.Centre();
  const double w = view.Width();
  const double h = view.Height();
  const int pixelsX = PicturePixels(image.Width(), widgets::ScreenTwipsPerPixelX());
  const int pixelsY = PicturePixels(image.Height(), widgets::ScreenTwipsPerPixelY());
  cad::Vec2 lowerLeft{centre.x - w / 2, centre.y - h / 2}, upperRight{centre.x + w / 2, centre.y + h / 2};
  bool simplified = false;
  QImage picture = view.RenderWindow(pixelsX, pixelsY, lowerLeft, upperRight, simplified);
  const QRect drawn = picture.isNull() ? QRect() : DrawnPart(picture.convertToFormat(QImage::Format_RGB32));
  if (!drawn.isEmpty() && pixelsX > 0 && pixelsY > 0) {
    // The picture shows the window at one scale both ways, centred.
    const double per = std::max(h, w * pixelsY / pixelsX) / pixelsY;
    const cad::Vec2 middle{centre.x + ((drawn.left() + drawn.right() + 1) / 2.0 - pixelsX / 2.0) * per,
                           centre.y - ((drawn.top() + drawn.bottom() + 1) / 2.0 - pixelsY / 2.0) * per};
    // The drawing's size with a margin of a twentieth, widened to the frame's proportions.
    double across = (drawn.width() + 2) * per * 1.1;
    double down = (drawn.height() + 2) * per * 1.1;
    const double aspect = static_cast<double>(pixelsX) / pixelsY;
    if (across / down < aspect) across = down * aspect;
    else down = across / aspect;
    lowerLeft = {middle.x - across / 2, middle.y - down / 2};
    upperRight = {middle.x + across / 2, middle.y + down / 2};
    picture = view.RenderWindow(pixelsX, pixelsY, lowerLeft, upperRight, simplified);
  }
  image.SetPicture(picture);
  note.SetVisible(simplified);
}

// The line saying a picture was drawn simplified, across the foot of the
// picture's frame from `left` to `right` above `bottom`; hidden until a
// picture needs it.
void AddSimplifiedNote(Band& band, int left, int right, int bottom) {
  constexpr int kHeight = 210;
  auto& note = band.Add<Label>(QStringLiteral("lblSimplified"), left, bottom - kHeight, right - left, kHeight);
  note.SetFont(TextFont(QStringLiteral("Arial"), 8, false));
  note.SetVisible(false);
}

// The section's note, hidden, in the report's language, for a detail to come.
Label& SimplifiedNote(Section& section) {
  auto& note = *section.Find<Label>(QStringLiteral("lblSimplified"));
  note.SetCaption(ReportText(mdlGlobal::kPictureSimplified));
  note.SetVisible(false);
  return note;
}

std::int32_t ConfigurationID(const hv::Project& project, std::int32_t index) {
  return ValueOrThrow(project.Configurations()->Item(index))->ID();
}

Band& PictureBand(Section& section, int height) {
  section.AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  section.AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  return section.AddBand(BandKind::Detail, QStringLiteral("Detail"), height);
}

}  // namespace

int PicturePixels(int twips, double twipsPerPixel) {
  return static_cast<int>(std::nearbyint(twips * 2.0 / twipsPerPixel));
}

// ---------------------------------------------------------------- rptGridView2

rptGridView2::rptGridView2(SectionContext context) : Section(QStringLiteral("rptGridView2"), std::move(context)) {
  Band& detail = PictureBand(*this, 4695);
  auto& image = detail.Add<Image>(QStringLiteral("imgGrid"), 330, 300, 9000, 4350);
  auto& caption = detail.Add<Field>(QStringLiteral("txtCalculation"), 142, 36, 10063, 219);
  caption.SetFont(TextFont(QStringLiteral("Arial"), 8.5, true));
  AddSimplifiedNote(detail, 330, 330 + 9000, 300 + 4350);

  events.initialize = [this, &caption] {
    if (!View()) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No grid-result view is reported."));
    const varizove::SettingView& view = *View();
    const hv::Project& project = grid::ProjectOf(*this);
    QString text = view.Title + QStringLiteral(" (") + grid::QuantityUnit(view.Calculation) + QLatin1Char(')');
    if (view.Calculation == hvRadialIlluminance) text += grid::CameraPart(project, view.Ext);
    if (view.Calculation == hvHemiCylindric)
      text += QStringLiteral(" (") + ReportText(226) + QLatin1Char(' ') +
              grid::DirectionAngle(*grid::GridOf(*this, view.Grid), view.Ext) + QLatin1Char(')');
    caption.SetText(text);
    pattern_ = PlainText(ValueOrThrow(hv::EngineSetting().PrecisionText(grid::QuantityPrecision(view.Calculation))));
  };
  events.terminate = [&image] { image.ClearPicture(); };
  detail.events.format = [this] { FormatDetail(); };
}

void rptGridView2::FormatDetail() {
  Label& note = SimplifiedNote(*this);
  const varizove::SettingView& view = *View();
  DesignView* design = Context().designView;
  if (view.Cfg < 0 || !design) return;
  BorrowedView borrowed(*design);
  const std::shared_ptr<hv::Project>& project = Project();
  borrowed.ChangeConfiguration(ConfigurationID(*project, view.Cfg));
  borrowed.TouchResults();
  design->ShowGrids(false);
  design->RemoveResult();

  const auto grids = project->Grids();
  const auto masks = project->Masks();
  const auto draw = [&](std::int32_t index, const std::string& suffix) {
    design->ShowGrid(ValueOrThrow(grids->Item(index))->ID(), true);
    if (view.Mode == 3)
      design->AddResult(index, grids, masks, "VALUES" + suffix, view.Cfg, view.Ext, view.Calculation, pattern_, true);
    else
      design->AddResult2(index, grids, masks, "ISO" + suffix, view.Cfg, view.Ext, view.Calculation, pattern_, true);
  };
  if (view.GridEnd == -1) {
    draw(view.Grid, {});
  } else {
    for (std::int32_t i = view.GridStart; i <= view.GridEnd; ++i) draw(i, std::to_string(i));
  }

  // The view looks straight at the setting's grid, in the order the engine
  // turns a local system: Banking, Slope, Orientation.
  float orientation = 0, slope = 0, banking = 0;
  const Status revolving = ValueOrThrow(grids->Item(view.Grid))->GetRevolving_(orientation, slope, banking);
  if (revolving.failed()) throw mdlGlobal::StatusError(revolving);
  design->Orientation({banking, slope, orientation});
  design->ZoomGridOrSpacing(project, view.Grid);
  RenderShownWindow(*design, *Find<Image>(QStringLiteral("imgGrid")), note);
}

// ------------------------------------------------------------------ rptCADView

rptCADView::rptCADView(SectionContext context) : Section(QStringLiteral("rptCADView"), std::move(context)) {
  Band& detail = PictureBand(*this, 6630);
  auto& image = detail.Add<Image>(QStringLiteral("imgCAD"), 135, 420, 10200, 6105);
  auto& kind = detail.Add<Label>(QStringLiteral("lblCADView"), 120, 30, 1755, 315);
  kind.SetCaption(QStringLiteral("CAD View"));
  kind.SetFont(TextFont(QStringLiteral("Arial"), 12, true));
  detail.Add<report::Line>(QStringLiteral("Line1")).SetPoints(120, 360, 10320, 360);
  detail.Add<Label>(QStringLiteral("lblCfg"), 1890, 30, 8385, 315);
  AddSimplifiedNote(detail, 135, 135 + 10200, 420 + 6105);
  events.terminate = [&image] { image.ClearPicture(); };
  detail.events.format = [this] { FormatDetail(); };
}

void rptCADView::FormatDetail() {
  Label& note = SimplifiedNote(*this);
  DesignView* design = Context().designView;
  if (!design) return;
  const std::int32_t index = Member(QStringLiteral("iCfg")).toInt();
  const std::int32_t kindOfView = Member(QStringLiteral("View3D")).toInt();
  auto& kind = *Find<Label>(QStringLiteral("lblCADView"));
  auto& label = *Find<Label>(QStringLiteral("lblCfg"));
  const hv::Project& project = *Project();
  const auto showConfiguration = [&] {
    const auto configuration = ValueOrThrow(project.Configurations()->Item(index));
    label.SetCaption(
        mdlGlobal::NodeLabel(ReportText(191), PlainText(configuration->Description()), configuration->ID()));
    label.SetVisible(true);
  };

  BorrowedView borrowed(*design);
  borrowed.ChangeConfiguration(ConfigurationID(project, index));
  if (kindOfView == 2) {
    kind.SetCaption(ReportText(297));
    showConfiguration();
  } else {
    kind.SetCaption(ReportText(kindOfView == 0 ? 193 : 274));
    design->RunViewCommand(kindOfView == 0 ? "VTOP" : "VISW");
    if (project.IsAStandard()) {
      label.SetVisible(false);
      mdlGlobal::Corner corner1, corner2;
      if (mdlGlobal::GridsExtents(project, kReportMode, corner1, corner2)) {
        cad::Vec3 first{corner1.x, corner1.y, 0};
        cad::Vec3 second{corner2.x, corner2.y, 0};
        design->WorldToUser(first);
        design->WorldToUser(second);
        design->Zoom("W", cad::ZoomArg::Of(first), cad::ZoomArg::Of(second));
      }
    } else {
      showConfiguration();
      design->Zoom("A", cad::ZoomArg::Of(0.0), cad::ZoomArg::Of(0.0));
    }
  }
  RenderShownWindow(*design, *Find<Image>(QStringLiteral("imgCAD")), note);
}

}  // namespace hv::reports
