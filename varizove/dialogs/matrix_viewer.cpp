/*
 * Loads one photometric file into an engine matrix, turns its values into curves of a polar or a K
 * diagram, and shows that diagram in a modal window. Each Show method calls its Fill method, which
 * shows the widget, empties the diagram and adds the curves through the helpers below; the window
 * is placed and run only when that succeeded. A right click in a diagram goes through Popup and
 * PrepareMenu to the shared menu, and the chosen action comes back through ToolClick. The diagrams
 * themselves hold the view type and limit, so the menu's checks are read from them each time it
 * opens.
 */
#include "varizove/dialogs/matrix_viewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/engine_array.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "base/text.h"
#include "engine/photometry/matrix.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/modal_run.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

namespace {

using namespace hv::photometric;

// A fresh matrix read from the file, or none.
std::shared_ptr<hv::Matrix> ReadMatrix(const QString& filename, std::int32_t fmt) {
  // The chain stops at the first failure. Auto-read and the format are set before the file name is
  // given, and Loaded is asked last, since an accepted name alone does not show that data was
  // read.
  auto table = hv::Matrix::Create();
  if (table->AutoRead(true).failed() || table->Format(static_cast<hv::hvMatrixFormat>(fmt)).failed() ||
      table->Filename(filename.toStdU16String()).failed() || !table->Loaded())
    return nullptr;
  return table;
}

// A matrix without a number gives an empty name, not a failure, so its curves are still drawn.
QString MatrixName(const hv::Matrix& table) { return QString::fromStdU16String(table.Number().value_or(std::u16string())); }

// Adds one curve per plan of the category. A false return can leave curves already added in the
// diagram; FillPolarDiagram answers it with Fail, which removes them.
bool AddPolarCurves(PolarDiagram& diagram, const QString& filename, std::int32_t fmt, std::int32_t category) {
  const auto table = ReadMatrix(filename, fmt);
  if (!table) return false;
  float maxPlane = 0;
  // The azimuth is asked for only when the category draws planes through the maximum, so a failure
  // there cannot stop the other categories. For those, maxPlane goes to PolarCurvesOf as 0.
  if (DrawsMaximumPlanes(category)) {
    const hv::Result<float> azimuth = table->AzimuthForMaxIntensity();
    if (!azimuth) return false;
    maxPlane = *azimuth;
  }
  for (const PolarCurvePlan& plan : PolarCurvesOf(category, maxPlane)) {
    // The intensities are read before the curve is added, so a plane that cannot be read leaves no
    // empty curve of its own.
    const hv::Result<hv::FloatArray> values = table->IntensitiesInPlan(hv::hvDefaultInterpolation, plan.plane);
    if (!values) return false;
    // The cast is unchecked: the positions PolarCurvesOf gives must be numbered as
    // hvPolarCurvePosition is.
    const auto curve = diagram.Curves()->Add(static_cast<hvPolarCurvePosition>(plan.position));
    if (!curve) return false;
    PolarCurve& c = **curve;
    if (c.Width(2).failed()) return false;
    c.Inclination(0);
    c.Matrix(MatrixName(*table));
    c.Plan(plan.plane);
    c.Color(plan.colour);
    if (c.Values(FromEngineArray(*values)).failed()) return false;
  }
  return true;
}

// Reads the four results first and adds the curve only when all are there, so a failed reading
// leaves the diagram as it was.
bool AddKCurve(KDiagram& diagram, const QString& filename, std::int32_t fmt) {
  const auto table = ReadMatrix(filename, fmt);
  if (!table) return false;
  const auto front = table->UtilisationFactor(hv::hvLinearInterpolation, hv::hvInFront);
  const auto behind = table->UtilisationFactor(hv::hvLinearInterpolation, hv::hvBehind);
  // The 0 to 90 result becomes the curve's partial efficiency; the one asked for with -1, -1
  // becomes its full efficiency.
  const auto partial = table->Efficiency(hv::hvLinearInterpolation, 0, 90);
  const auto full = table->Efficiency(hv::hvLinearInterpolation, -1, -1);
  if (!front || !behind || !partial || !full) return false;
  const auto curve = diagram.Curves()->Add();
  if (!curve) return false;
  KCurve& c = **curve;
  if (c.Width(2).failed()) return false;
  c.Matrix(MatrixName(*table));
  c.PartialEfficiency(*partial);
  c.FullEfficiency(*full);
  // K1 takes the factors in front, K2 those behind. When K1 is refused, K2 is not tried.
  return c.Values(hvK1, FromEngineArray(*front)).ok() && c.Values(hvK2, FromEngineArray(*behind)).ok();
}

// One menu action: `name` becomes its object name, by which Tool and ToolClick know it, `text` is
// the number of its UI text and `design` the English text handed to UIText with it.
struct ToolText {
  const char* name;
  std::int32_t text;
  const char* design;
};
// The order here is the order in the menu. The names must match the strings in PrepareMenu and
// ToolClick: PrepareMenu uses the action it looks up without a null check.
constexpr ToolText kTools[] = {{"ID_Polar", 852, "Polar diagram"},     {"ID_Cartesian", 853, "Cartesian diagram"},
                               {"ID_0-90", 854, "0 - 90\u00b0"},      {"ID_0-180", 855, "0 - 180\u00b0"},
                               {"ID_OneSide", 856, "On one side"},     {"ID_TwoSide", 857, "Both side"},
                               {"ID_Print", 858, "Print"}};

}  // namespace

frmMatrixViewer::frmMatrixViewer(QWidget* parent)
    : QDialog(parent), polar_(PolarDiagram::Create()), kCurve_(KDiagram::Create()) {
  setObjectName(QStringLiteral("frmMatrixViewer"));
  setWindowTitle(UIText(851, QStringLiteral("View")));
  // CustomizeWindowHint switches off the default title bar hints, so only the title and the close
  // button asked for here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  // 8760 x 7185 twips at 15 twips a pixel.
  resize(584, 479);
  // The dialog is the parent of both widgets and deletes them, so plain pointers are enough. They
  // start hidden; each Fill method shows its own.
  polarWidget_ = new DiagramWidget(polar_, this);
  kCurveWidget_ = new DiagramWidget(kCurve_, this);
  polarWidget_->hide();
  kCurveWidget_->hide();

  polar_->TitleOfMatrix(UIText(859, QStringLiteral("Matrix")));
  polar_->TitleOfInclination(UIText(860, QStringLiteral("Inc")));
  polar_->TitleOfPlan(UIText(861, QStringLiteral("Plane")));
  polar_->TitleOfIntensityMax(UIText(862, QStringLiteral("I Max")));
  polar_->TitleOfSite(UIText(863, QStringLiteral("Site")));
  polar_->TitleOfStyle(UIText(864, QStringLiteral("Style")));
  kCurve_->TitleOfMatrix(UIText(859, QStringLiteral("Matrix")));
  kCurve_->TitleOfInclination(UIText(860, QStringLiteral("Inc")));
  kCurve_->TitleOfFullEfficiency(UIText(865, QStringLiteral("Total eff.")));
  kCurve_->TitleOfPartialEfficiency(UIText(866, QStringLiteral("Partial eff.")));
  kCurve_->TitleOfStyle(UIText(864, QStringLiteral("Style")));

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("ID_View"));
  for (const ToolText& tool : kTools) {
    QAction* action = menu_->addAction(UIText(tool.text, QString::fromUtf8(tool.design)));
    action->setObjectName(QString::fromLatin1(tool.name));
    // Every tool but Print stands for a state and can carry a check mark; printing is a single
    // act.
    action->setCheckable(QLatin1String(tool.name) != QLatin1String("ID_Print"));
    // `triggered` comes from a user's choice and not from setChecked, so PrepareMenu can set the
    // checks without running ToolClick.
    connect(action, &QAction::triggered, this, [this, action] { ToolClick(action->objectName()); });
  }
  // A diagram starts disabled and fires no click: the viewer's menu is its
  // only way to switch views and print. The right button (2) opens the menu;
  // the others do nothing.
  polar_->Enabled(true);
  kCurve_->Enabled(true);
  polar_->AdviseClick([this](int button) {
    if (button == 2) Popup(true);
  });
  kCurve_->AdviseClick([this](int button) {
    if (button == 2) Popup(false);
  });
}

frmMatrixViewer::~frmMatrixViewer() = default;

// Looks the action up by object name among the menu's children; an unknown name gives nullptr.
QAction* frmMatrixViewer::Tool(const QString& name) const { return menu_->findChild<QAction*>(name); }

// Takes the state from the diagrams, not from the last click. With `polar` true, a Cartesian type
// and the full limit, the menu shows the polar, Cartesian and two angle tools, with ID_Cartesian
// and ID_0-180 checked, and hides the two side tools. ID_Print is not touched and stays visible
// for both diagrams.
void frmMatrixViewer::PrepareMenu(bool polar) {
  const auto set = [this](const char* name, bool visible, bool checked) {
    QAction* action = Tool(QString::fromLatin1(name));
    action->setVisible(visible);
    action->setChecked(checked);
  };
  const bool polarType = polar_->Type() == hvPolarDiagram;
  const bool full = polar_->Limit() == hvFullLimit;
  const bool oneSide = kCurve_->Type() == hvOneSide;
  set("ID_Polar", polar, polarType);
  set("ID_Cartesian", polar, !polarType);
  set("ID_0-180", polar, full);
  set("ID_0-90", polar, !full);
  set("ID_OneSide", !polar, oneSide);
  set("ID_TwoSide", !polar, !oneSide);
}

// The tools are prepared first because popup lays out the visible ones and returns at once; the
// choice arrives later through `triggered`.
void frmMatrixViewer::Popup(bool polar) {
  PrepareMenu(polar);
  menu_->popup(QCursor::pos());
}

// An unknown name changes nothing but the focus. Print takes the widget that is not hidden within
// the dialog, which isVisibleTo can tell even before the dialog itself is on the screen; the polar
// one is asked first.
void frmMatrixViewer::ToolClick(const QString& name) {
  if (name == QLatin1String("ID_Polar")) polar_->Type(hvPolarDiagram);
  else if (name == QLatin1String("ID_Cartesian")) polar_->Type(hvCartesianDiagram);
  else if (name == QLatin1String("ID_0-180")) polar_->Limit(hvFullLimit);
  else if (name == QLatin1String("ID_0-90")) polar_->Limit(hvHalfLimit);
  else if (name == QLatin1String("ID_OneSide")) kCurve_->Type(hvOneSide);
  else if (name == QLatin1String("ID_TwoSide")) kCurve_->Type(hvTwoSide);
  else if (name == QLatin1String("ID_Print")) {
    // A cancelled print dialog is no failure to report.
    if (polarWidget_->isVisibleTo(this)) (void)polar_->PrintOut(true, false);
    else if (kCurveWidget_->isVisibleTo(this)) (void)kCurve_->PrintOut(true, false);
  }
  // Brings the keyboard back to the dialog, so that F1 reaches keyPressEvent.
  setFocus();
}

// Removes the curves a helper had added before it failed, so no half-drawn diagram remains. The
// error stays in the status bar, as the Show methods return before they clear it.
void frmMatrixViewer::Fail(bool polar) {
  ShowMessage(UIText(6116, QStringLiteral("Error in the generation of the diagram")), kError);
  if (polar) {
    polar_->Curves()->RemoveAll();
    (void)polar_->Refresh();
  } else {
    kCurve_->Curves()->RemoveAll();
    (void)kCurve_->Refresh();
  }
}

bool frmMatrixViewer::FillPolarDiagram(const QString& filename, std::int32_t fmt, std::int32_t category) {
  // Set before anything can fail; F1 opens this page while the polar diagram is the one filled
  // last.
  helpContext_ = 27000;
  polarWidget_->show();
  polar_->Curves()->RemoveAll();
  if (!AddPolarCurves(*polar_, filename, fmt, category)) {
    Fail(true);
    return false;
  }
  (void)polar_->Refresh();
  return true;
}

bool frmMatrixViewer::FillKCurveDiagram(const QString& filename, std::int32_t fmt) {
  helpContext_ = 27100;
  // The separators are asked for at each fill, not kept from the constructor.
  kCurveWidget_->show();
  // The efficiencies read with the user's decimal mark, as the report's do.
  kCurve_->DecimalMark(QString::fromStdString(hv::widgets::LocaleSeparators().decimal));
  kCurve_->Curves()->RemoveAll();
  if (!AddKCurve(*kCurve_, filename, fmt)) {
    Fail(false);
    return false;
  }
  (void)kCurve_->Refresh();
  return true;
}

void frmMatrixViewer::ShowPolarDiagram(const QString& filename, std::int32_t fmt, std::int32_t category) {
  if (!FillPolarDiagram(filename, fmt, category)) return;
  // Reached only with a filled diagram. The call after it blocks until the window closes, and then
  // the status text is cleared.
  PlaceForm(this, 1, 1, parentWidget());
  (void)hv::widgets::ShowModal(*this);
  ShowMessage(QString(), kClear);
}

void frmMatrixViewer::ShowKCurveDiagram(const QString& filename, std::int32_t fmt) {
  if (!FillKCurveDiagram(filename, fmt)) return;
  PlaceForm(this, 1, 1, parentWidget());
  (void)hv::widgets::ShowModal(*this);
  ShowMessage(QString(), kClear);
}

// Both widgets get the whole client area, the hidden one too, so either fits as soon as it is
// shown.
void frmMatrixViewer::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  polarWidget_->setGeometry(rect());
  kCurveWidget_->setGeometry(rect());
}

void frmMatrixViewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpContext(helpContext_);
    return;
  }
  // Other keys keep the dialog's own handling, such as Escape closing it.
  QDialog::keyPressEvent(event);
}

void frmMatrixViewer::closeEvent(QCloseEvent* event) {
  // Clears the status for a window shown without the Show methods too; those clear it again after
  // their modal run.
  ShowMessage(QString(), kClear);
  QDialog::closeEvent(event);
}

}  // namespace mdlGlobal
