// frmDesign: the design window and its handlers.
#include "varizove/cadview/frm_design.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <algorithm>

#include "engine/project/project.h"
#include "platform/widgets/child_activation.h"
#include "platform/widgets/desktop.h"
#include "varizove/cadview/frm_design_model.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/help.h"

namespace varizove {

namespace {

constexpr char kSolutionsList[] = "spdSolutions";
constexpr std::int32_t kDrawingSimplified = 9861;

}  // namespace

frmDesign::frmDesign(DesignWindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("frmDesign"));
  vdDesign_ = new hv::cad::ViewWidget(control_, this);
  // The window given the focus gives it to its drawing, where the keys act.
  setFocusProxy(vdDesign_);
  vdDesign_->setObjectName(QStringLiteral("vdDesign"));
  // Said in the coordinate line while a paint draws part of the drawing simpler.
  vdDesign_->Style().simplifiedNote = mdlGlobal::UIText(kDrawingSimplified);
  vdDesign_->OnCursorMoved([this](double x, double y, double z) { return OnCursorMoved(x, y, z); });
  vdDesign_->OnDragOver(
      [](const QString& source, double, double, int) { return source == QLatin1String(kSolutionsList); });
  connect(vdDesign_, &hv::cad::ViewWidget::viewRepainted, this, &frmDesign::OnViewRepainted);
  connect(vdDesign_, &hv::cad::ViewWidget::mouseButtonDown, this, &frmDesign::OnMouseButtonDown);
  connect(vdDesign_, &hv::cad::ViewWidget::dragDropped, this,
          [this](const QString& source, double, double) { OnDragDropped(source); });

  UserActivate = true;
  // The activation selects a tree node, which runs nested loops: it runs
  // once Qt has delivered the activation, and only for one the user made.
  new hv::widgets::ChildActivation(*this, [this] { return UserMadeActivation(); }, [this] { activation_.Post(); });
  mdlGlobal::RemoveCloseCommand(this);
  setWindowTitle(mdlGlobal::UIText(451, QStringLiteral("Project")));
  PickMode(false);
}

frmDesign::~frmDesign() = default;

void frmDesign::ResetView() {
  hv::cad::View& view = vdDesign_->GetView();
  const int width = view.ViewportWidth();
  const int height = view.ViewportHeight();
  view = hv::cad::View();
  (void)view.Viewport(width, height);
  PickMode(false);
  vdDesign_->ClearStatusText();
  vdDesign_->update();
}

void frmDesign::PickMode(bool value) {
  pickMode_ = value;
  vTempPolyline.clear();
}

void frmDesign::ChangeHelpID(std::int32_t mode) {
  if (const auto context = HelpContextOfMode(mode)) helpContextID_ = *context;
  // The main window's help key reads it from the view that has the focus.
  if (helpContextID_ != 0) mdlGlobal::SetHelpContextID(this, helpContextID_);
}

QWidget* frmDesign::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

bool frmDesign::UserMadeActivation() const { return UserActivate && !pickMode_; }

void frmDesign::Form_Activate() {
  // While a modal window holds the input or a pick waits for its click, the
  // user cannot be choosing this window: whatever activates it then (a
  // window closed or hidden beside a dialog, the click of a pick) leaves the
  // tree's selection to the dialog or the pick.
  if (!UserMadeActivation() || QApplication::activeModalWidget()) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] {
    const auto& project = host_.Session().Project();
    const QString key = ActivationNode(host_.Session().Mode(), project && project->IsAStandard());
    host_.SelectNode(false, host_.FindNode(key));
  });
}

void frmDesign::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QWidget* frame = Frame();
  if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    const int leastWidth = LeastFormPixels(hv::widgets::ScreenTwipsPerPixelX());
    const int leastHeight = LeastFormPixels(hv::widgets::ScreenTwipsPerPixelY());
    if (frame->width() < leastWidth || frame->height() < leastHeight)
      frame->resize(std::max(frame->width(), leastWidth), std::max(frame->height(), leastHeight));
  }
  vdDesign_->setGeometry(rect());
}

QString frmDesign::OnCursorMoved(double x, double y, double z) {
  hv::cad::Vec3 point{x, y, z};
  control_.Commands().UserToWorld(point);
  return CursorText(point);
}

void frmDesign::OnViewRepainted() {
  if (!pickMode_) return;
  for (const hv::cad::Segment3& segment : RubberBandSegments(vTempPolyline))
    control_.Commands().TemporaryLine(segment[0], segment[1]);
}

void frmDesign::OnMouseButtonDown(int button, int, double x, double y) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
    hv::cad::ViewCommands& commands = control_.Commands();
    if (button != hv::cad::kLeftButton || commands.PendingCommands() > 0) return;
    const hv::cad::ObjectId hit = commands.EntityAt({x, y, 0});
    if (hit == hv::cad::ObjectId::None || !control_.IsValid(hit)) return;
    const hv::cad::EntityView entity = control_.Drawing().FindEntity(hit);
    if (!entity) return;
    host_.SelectNode(true, host_.RetrieveNode(QString::fromStdString(entity->Label())));
  });
}

void frmDesign::OnDragDropped(const QString& source) {
  if (source != QLatin1String(kSolutionsList)) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] { host_.BatchToQuick(); });
}

}  // namespace varizove
