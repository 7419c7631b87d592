// frmResult: the result window, its panels and the summary memo.
#include "varizove/results/frm_result.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/engine_array.h"
#include "controls/photometric/isodata.h"
#include "controls/photometric/picture.h"
#include "controls/photometric/isodiagram.h"
#include "engine/core/setting.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/project/clipping.h"
#include "engine/project/contouring.h"
#include "engine/project/curves.h"
#include "engine/project/levels.h"
#include "engine/project/project.h"
#include "engine/project/ranges.h"
#include "engine/project/shading.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/workbook_export.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/text_field.h"
#include "varizove/results/iso_view_copy.h"
#include "varizove/results/levels_text.h"
#include "varizove/results/summary.h"
#include "varizove/results/values_table.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/export_folder.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// A panel whose one control fills its inside with a border of 15 twips.
hv::widgets::Panel3D* PanelAround(QWidget* control, const char* name, QWidget* parent) {
  auto* panel = new hv::widgets::Panel3D(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(panel);
  const int x = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelX()));
  const int y = static_cast<int>(std::lround(15.0 / hv::widgets::ScreenTwipsPerPixelY()));
  layout->setContentsMargins(x, y, x, y);
  control->setParent(panel);
  layout->addWidget(control);
  panel->hide();
  return panel;
}

// The diagram's title of a quantity (illuminance for ILE); empty for any other code.
QString QuantityTitle(std::int32_t Clc) {
  switch (Clc) {
    case hv::hvIlluminance:
    case hv::hvILE: return mdlGlobal::UIText(1272, QStringLiteral("Illuminance"));
    case hv::hvLuminance: return mdlGlobal::UIText(1273, QStringLiteral("Luminance"));
    case hv::hvIntensity: return mdlGlobal::UIText(1274, QStringLiteral("Intensity"));
    case hv::hvRadialIlluminance: return mdlGlobal::UIText(1275, QStringLiteral("Radial illuminance"));
    case hv::hvHemiSpheric: return mdlGlobal::UIText(1276, QStringLiteral("Hemi-spherical illuminance"));
    case hv::hvHemiCylindric: return mdlGlobal::UIText(1277, QStringLiteral("Semi-cylindrical illuminance"));
    default: return {};
  }
}

std::shared_ptr<hv::Object> Shared(const hv::Project& project) {
  return std::const_pointer_cast<hv::Object>(project.shared_from_this());
}

}  // namespace

frmResult::frmResult(ResultWindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host), vwIso_(hv::photometric::IsoDiagram::Create()) {
  setObjectName(QStringLiteral("frmResult"));
  vwIsoWidget_ = new hv::photometric::DiagramWidget(vwIso_);
  vwIsoWidget_->setObjectName(QStringLiteral("vwIso"));
  grdResult_ = new hv::widgets::SpreadGrid;
  grdResult_->setObjectName(QStringLiteral("grdResult"));
  grdResult_->SetColumnHeadingsVisible(false);
  grdResult_->SetRowHeadingsVisible(false);
  grdResult_->Model().SetEvents(this);
  txtSummary_ = new hv::widgets::Memo;
  txtSummary_->setObjectName(QStringLiteral("txtSummary"));
  txtSummary_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtSummary_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlResult_ = PanelAround(vwIsoWidget_, "pnlResult", this);
  pnlGrid_ = PanelAround(grdResult_, "pnlGrid", this);
  pnlSummary_ = PanelAround(txtSummary_, "pnlSummary", this);

  mdlGlobal::RemoveCloseCommand(this);
  setWindowTitle(mdlGlobal::UIText(1251, QStringLiteral("Result")));
  Beep = [] { QApplication::beep(); };
  isoContouring_ = hv::Contouring::Create();
  isoContouring_->Reference(hv::hvLocalSystem);
  mdlGlobal::ThrowIfFailed(isoContouring_->MaxBitmapSize(512));
  Form_Activate();
}

frmResult::~frmResult() = default;

void frmResult::FillSummary(const hv::Project& project) {
  SummarySource source;
  source.text = [](std::int32_t id) { return mdlGlobal::UIText(id); };
  source.decimal = QLocale().decimalPoint();
  source.viewSR = host_.ViewSR();
  const SummaryText summary = WriteSummary(project, source);
  txtSummary_->SetText(summary.text);
  mdlGlobal::ThrowIfFailed(summary.status);
}

void frmResult::SelectView(std::int32_t What) {
  pnlResult_->setVisible(What == 1);
  pnlGrid_->setVisible(What == 2);
  pnlSummary_->setVisible(What == 3);
}

// ---- the values grid ------------------------------------------------------------------

void frmResult::FillGridValues(const hv::Project& project, std::int32_t iCfg, std::int32_t iGrid, std::int32_t Clc,
                               std::int32_t iExt) {
  const mdlGlobal::AppSettings& settings = host_.Settings();
  const ValuesTableRequest request{iCfg, iGrid, Clc, iExt, settings.ShowLongitudinal, settings.ShowTransversal};
  grdResult_->SuspendPainting();
  const hv::Status filled = FillValuesTable(grdResult_->Model(), project, request,
                                            [this](const QString& text) { return grdResult_->TextWidth(text); });
  grdResult_->ResumePainting();
  mdlGlobal::ThrowIfFailed(filled);
}

void frmResult::ResetGridValues() {
  grdResult_->Model().SetMaxCols(0);
  grdResult_->Model().SetMaxRows(0);
}

void frmResult::SelectAll() {
  hv::widgets::SpreadModel& table = grdResult_->Model();
  if (table.MaxCols() > 0 && table.MaxRows() > 0)
    table.SelectBlock({1, 1, table.MaxCols(), table.MaxRows()}).ignore();
}

void frmResult::Copy() { grdResult_->CopyToClipboard(); }

void frmResult::ExportResultToExcelFile() {
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = mdlGlobal::UIText(1252, QStringLiteral("Export"));
  request.filter = mdlGlobal::UIText(109, QStringLiteral("Files")) + QStringLiteral(" (*.xlsx)|*.xlsx");
  request.filterIndex = 1;
  request.overwritePrompt = true;
  request.defaultExtension = QStringLiteral("xlsx");
  request.folder = mdlGlobal::ExportFolder(host_.Settings().PathOfProjects);
  const std::optional<QString> path = hv::widgets::AskFile(request);
  if (!path || path->isEmpty()) return;
  mdlGlobal::ExportChosen(*path);
  const hv::widgets::WorkbookOutcome written = hv::widgets::WriteWorkbook(
      *path, mdlGlobal::UIText(1253, QStringLiteral("Result")), grdResult_->Model().ExportRows({}));
  if (!written.ok)
    mdlGlobal::ShowMessage(request.title + QStringLiteral(" : ") + written.reason, mdlGlobal::kError);
}

void frmResult::UpdateDecimalValue(std::int32_t Clc) {
  const std::optional<hv::hvPrecisionCode> precision = QuantityPrecision(Clc);
  if (!precision) return;
  vwIso_->DecimalValue(hv::EngineSetting().Precision(*precision).value_or(0));
}

// ---- the iso view --------------------------------------------------------------------------

void frmResult::FillView(bool JustUpdateDec, const hv::Project& project, std::int32_t eClc, std::int32_t iCfg,
                         std::int32_t iGrid, std::int32_t iExt) {
  UpdateDecimalValue(eClc);
  if (JustUpdateDec) return;
  const hv::Status drawn = DrawIso(project, eClc, iCfg, iGrid, iExt);
  // A closed project is never held by the view, drawn or not.
  isoContouring_->Project(nullptr).ignore();
  if (drawn.ok()) return;
  Beep();
  vwIso_->PutRefShading(nullptr).ignore();
  vwIso_->Levels()->RemoveAll();
  vwIso_->Ranges()->RemoveAll();
}

hv::Status frmResult::SelectResult(const hv::Project& project) {
  HV_TRY(isoContouring_->Project(Shared(project)));
  HV_TRY(isoContouring_->IndexOfGrid(currentGrid));
  HV_TRY(isoContouring_->IndexOfConfiguration(currentConfiguration));
  HV_TRY(isoContouring_->IndexOfExtension(currentExtension));
  isoContouring_->Calculation(currentCalculation);
  return {};
}

hv::Status frmResult::DrawIso(const hv::Project& project, std::int32_t eClc, std::int32_t iCfg, std::int32_t iGrid,
                              std::int32_t iExt) {
  HV_ASSIGN(const std::shared_ptr<hv::Grid> grid, project.Grids()->Item(iGrid));
  HV_ASSIGN(const float orientation, grid->Orientation());
  HV_ASSIGN(const float slope, grid->Slope());
  HV_ASSIGN(const float banking, grid->Banking());
  HV_ASSIGN(const std::shared_ptr<hv::Point3D> start, grid->StartPoint());
  const bool unturned = orientation == 0.0f && slope == 0.0f && banking == 0.0f;
  vwIso_->x(unturned ? start->x() : 0.0f);
  vwIso_->y(unturned ? start->y() : 0.0f);
  HV_ASSIGN(const std::int32_t countX, grid->CountX());
  HV_ASSIGN(const std::int32_t countY, grid->CountY());
  HV_ASSIGN(const float spaceX, grid->SpaceX());
  HV_ASSIGN(const float spaceY, grid->SpaceY());
  vwIso_->CountX(countX);
  vwIso_->CountY(countY);
  vwIso_->SpaceX(spaceX);
  vwIso_->SpaceY(spaceY);

  const mdlGlobal::AppSettings& settings = host_.Settings();
  if (settings.Palette)
    HV_TRY(isoContouring_->RangeColors(std::span<const hv::OleColor>(settings.Palette->data(), settings.Palette->size())));
  else
    HV_TRY(isoContouring_->RangeColors(hv::Variant()));
  currentGrid = iGrid;
  currentConfiguration = iCfg;
  currentExtension = iExt;
  currentCalculation = eClc;
  HV_TRY(SelectResult(project));

  HV_ASSIGN(const hv::Variant stored, grid->Levels(eClc, iCfg, iExt));
  std::vector<float> values;
  if (stored.IsEmpty()) {
    HV_TRY(isoContouring_->GenerateLevels2());
    values = isoContouring_->Levels()->Values();
  } else {
    HV_ASSIGN(values, stored.ToFloatVector());
    isoContouring_->Levels()->RemoveAll();
    // A level the contouring refuses (a 17th, or one too near another) is
    // left out of the drawing but stays in the text.
    for (float value : values) isoContouring_->Levels()->Add(value).status().ignore();
  }
  levelsText = LevelsText(values);
  isoContouring_->TypeOfCurve(settings.Smoothing ? hv::hvSplineCurve : hv::hvLinearCurve);
  HV_TRY(isoContouring_->Generate());

  if (const QString title = QuantityTitle(eClc); !title.isEmpty()) vwIso_->TitleOfGraph(title);
  vwIso_->Isotropic(host_.ToolChecked(QStringLiteral("ID_Isotropic")));
  vwIso_->Mode(host_.ToolChecked(QStringLiteral("ID_ViewIsoCurves")) ? hv::photometric::hvIsoCurves
                                                                     : hv::photometric::hvShading);
  HV_TRY(varizove::CopyIsoShading(*isoContouring_, *vwIso_));
  if (grid->Type() == hv::hvPolarGrid) {
    HV_ASSIGN(const float offset, grid->Offset());
    vwIso_->IsoScale(hv::photometric::hvPolar);
    vwIso_->Offset(offset);
  } else {
    vwIso_->IsoScale(hv::photometric::hvCartesian);
  }

  HV_TRY(varizove::CopyIsoLevels(*isoContouring_, *vwIso_));
  HV_TRY(varizove::CopyIsoRanges(*isoContouring_, *vwIso_));
  HV_TRY(varizove::CopyIsoRegions(*isoContouring_, *vwIso_));
  return {};
}

QString frmResult::GetDefaultLevels(const hv::Project& project) {
  hv::Status generated = SelectResult(project);
  if (generated.ok()) generated = isoContouring_->GenerateLevels2();
  const QString text = generated.ok() ? LevelsText(isoContouring_->Levels()->Values()) : QString();
  isoContouring_->Project(nullptr).ignore();
  if (generated.failed()) Beep();
  return text;
}

QString frmResult::GetLevels() const { return levelsText; }

void frmResult::GetMinMaxValues(const hv::Project& project, float& Min, float& Max) {
  const std::shared_ptr<hv::Grid> grid = mdlGlobal::ValueOrThrow(project.Grids()->Item(currentGrid));
  Min = mdlGlobal::ValueOrThrow(grid->Summary(currentCalculation, hv::hvMin, currentConfiguration, currentExtension));
  Max = mdlGlobal::ValueOrThrow(grid->Summary(currentCalculation, hv::hvMax, currentConfiguration, currentExtension));
}

void frmResult::UpdateLevels(const hv::Project& project, const std::vector<float>& Levels) {
  const std::shared_ptr<hv::Grid> grid = mdlGlobal::ValueOrThrow(project.Grids()->Item(currentGrid));
  mdlGlobal::ThrowIfFailed(grid->Levels(currentCalculation, currentConfiguration, currentExtension,
                                        hv::Variant(hv::FloatArray::OneDimension(Levels))));
  FillView(false, project, currentCalculation, currentConfiguration, currentGrid, currentExtension);
}

void frmResult::MouseDown(int button, int, int, int) {
  if (button != hv::widgets::mouse::Right) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    grdResult_->setFocus();
    host_.ToolEnabled(QStringLiteral("ID_CopyResult"), grdResult_->Model().IsBlockSelected());
    host_.ToolbarPopupMenu(QStringLiteral("ID_ResultObject"));
  });
}

void frmResult::Form_Activate() {
  grdResult_->SetCellsCursor(Qt::ArrowCursor);
  grdResult_->SetRowHeadingCursor(Qt::ArrowCursor);
}

bool frmResult::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isWindow()) Form_Activate();
  if (event->type() == QEvent::ParentChange) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmResult::Form_Activate, Qt::UniqueConnection);
  }
  return QWidget::event(event);
}

void frmResult::LayOut() {
  const QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : window();
  if (frame->isMinimized()) return;
  for (hv::widgets::Panel3D* panel : {pnlGrid_, pnlResult_, pnlSummary_}) panel->setGeometry(rect());
}

void frmResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void frmResult::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    mdlGlobal::ShowHelpContext(kHelpContext);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace varizove
