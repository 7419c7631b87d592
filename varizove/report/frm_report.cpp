/*
 * Makes the master report of a project, lets the composer of its kind fill it and passes it to the
 * viewer. GenerateReport prepares the section context first, because the factory and the composers
 * build from it. From the hand-over on, the viewer's signals drive the window: they update the
 * page counter, close the wait window and bring up the closing warning. A failure before that
 * point is caught, empties the viewer and comes back as false.
 */
#include "varizove/report/frm_report.h"

#include <QDialog>
#include <QResizeEvent>

#include "engine/project/project.h"
#include "engine/standards/standard_project.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/key_codes.h"
#include "varizove/report/frm_generate_report.h"
#include "varizove/report/report_composition.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/status_messages.h"

namespace hv::reports {
namespace {

constexpr int kA4 = 9;
// The warning that names the views a report left out.
constexpr std::int32_t kLeftOut = 9520;

// A project whose attached standard is of another class yields hvUndefinedStandard, which matches
// no case of the composer switch. A failed access throws and ends in GenerateReport's catch.
hvStandardType StandardTypeOf(const hv::Project& project) {
  const auto attached = mdlGlobal::ValueOrThrow(project.Standard());
  const auto standard = std::dynamic_pointer_cast<hv::StandardProject>(attached);
  return standard ? standard->Type() : hvUndefinedStandard;
}

}  // namespace

QString ReportTitle(const QString& shortDescription, const QString& owner) {
  const QString name = shortDescription.isEmpty() ? QStringLiteral("Diririve project") : shortDescription;
  return name + QStringLiteral(" (") + owner + QLatin1Char(')');
}

// The composition receives this object as its section builders, so the SectionBuilders base must
// be constructed before it. The viewer is a child widget and Qt deletes it with the window.
frmReport::frmReport(ReportHost& host, const SectionFactory& sections, QWidget* parent)
    : QWidget(parent), SectionBuilders(sections), host_(host), viewer_(new report::ReportViewer(this)),
      composers_(std::make_unique<ReportComposition>(*this)) {
  setObjectName(QStringLiteral("frmReport"));
  // Sizes are given in twips: at 15 twips per pixel, 8460 by 4995 becomes 564 by 333 pixels.
  const double twips = hv::widgets::ScreenTwipsPerPixelX();
  resize(static_cast<int>(8460 / twips), static_cast<int>(4995 / twips));
  // Load: each step on its own, a failure only skips it.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [this] { mdlGlobal::RemoveCloseCommand(this); });
  MPage = 0;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent,
                     [this] { setWindowTitle(mdlGlobal::UIText(1201, QStringLiteral("Report"))); });
  // The viewer's printer takes A4 and one copy itself when a printer exists;
  // without one only printing is refused.
  printing_ = hv::widgets::IsPrinterInstalled();

  connect(viewer_, &report::ReportViewer::documentComplete, this, &frmReport::DocumentComplete);
  // An error closes the box with the same Accepted result as a finished document, so the dialog's
  // result does not tell success from failure.
  connect(viewer_, &report::ReportViewer::error, this, [this](const QString&, bool&) { CloseWaitWindow(); });
  connect(viewer_, &report::ReportViewer::keyDown, this, [this](int& keyCode, int) {
    // The viewer moves its page after this notification: the counter follows then.
    if (keyCode >= hv::widgets::key::PageUp && keyCode <= hv::widgets::key::Home)
      QMetaObject::invokeMethod(this, &frmReport::RefreshPages, Qt::QueuedConnection);
  });
  connect(viewer_, &report::ReportViewer::viewState, this, [this](int state) {
    MPage = static_cast<std::int16_t>(state);
    if (state == 0) RefreshPages();
  });
}

frmReport::~frmReport() { DeleteReport(); }

void frmReport::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimized window leaves the viewer at its last geometry.
  if (!isMinimized()) viewer_->setGeometry(0, 0, width(), height());
}

void frmReport::RefreshPages() {
  // The viewer counts its current page from zero, the host from one.
  host_.UpdatePages(viewer_->CurrentPage() + 1, viewer_->PageCount(), false);
}

void frmReport::CloseWaitWindow() {
  // The QPointer turns null if the dialog has been destroyed already, and clearing it makes a
  // second notification harmless to a box that is closed.
  if (wait_) wait_->done(QDialog::Accepted);
  wait_ = nullptr;
}

void frmReport::DocumentComplete() {
  RefreshPages();
  // The modal box goes before a warning is shown, so the two never wait on each other. Lost errors
  // take precedence: the left-out views are named only when the run has none.
  CloseWaitWindow();
  const auto& document = viewer_->ShownDocument();
  if (document && !document->errors.empty()) mdlGlobal::ShowMessage(mdlGlobal::UIText(6105), mdlGlobal::kWarning);
  else if (!leftOut.isEmpty())
    mdlGlobal::ShowMessage(mdlGlobal::UIText(kLeftOut).arg(leftOut.join(QStringLiteral("; "))), mdlGlobal::kWarning);
}

// Also runs from the destructor, whose body is executed while the child viewer still exists.
void frmReport::DeleteReport() {
  fixture.reset();
  if (viewer_->ReportSource() || viewer_->ShownDocument()) viewer_->Clear();
  // The sections' context holds the project: a closed project must not live on in it.
  context = SectionContext{};
}

// True means that the viewer has taken the report; errors of the run itself surface later in
// DocumentComplete. Everything thrown in here is caught, so callers need only the result.
bool frmReport::GenerateReport(const std::shared_ptr<hv::Project>& p, ReportHost& frm) {
  try {
    mdlGlobal::ShowMessage(mdlGlobal::UIText(8001), mdlGlobal::kProgress);
    frm.ProcessReport(true);
    if (viewer_->ReportSource() || viewer_->ShownDocument()) viewer_->Clear();
    if (!p) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No project to report."));

    context = SectionContext{};
    leftOut.clear();
    context.project = p;
    context.settings = frm.ReportSettings();
    context.ilsButton = frm.ButtonImages();
    context.designView = frm.ReportDesignView();
    context.lastContouring = std::make_shared<SectionContext::LastContouring>();
    // The callback keeps a reference to the host, which must therefore outlive the context.
    context.UpdatePages = [&frm](std::int32_t current, std::int32_t count, bool progress) {
      frm.UpdatePages(current, count, progress);
    };
    rpt_ = Factory().Make(kProjectReport, context);
    // The settings are read, changed and written back, so that the master's other page settings
    // are kept.
    report::PageSettings page = rpt_->Page();
    page.paperSize = kA4;
    rpt_->SetPage(page);
    rpt_->SetTitle(ReportTitle(PlainText(p->ShortDescription()), PlainText(p->Owner())));
    report::Band* detail = rpt_->FindBand(QStringLiteral("Detail"));
    if (!detail) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The master report has no Detail band."));
    // Starts below what the Detail band already holds and goes to the composer by reference.
    std::int32_t top = detail->Height();

    // The run's start and end mark processReport; errors inside the run are
    // kept in its list and warned of once it is complete.
    auto start = rpt_->events.reportStart;
    // The master's own handlers are copied before being replaced and are called from within the
    // new ones. The host is told first at the start and last at the end, so its flag spans both
    // handlers.
    rpt_->events.reportStart = [start, &frm] {
      frm.ProcessReport(true);
      if (start) start();
    };
    auto end = rpt_->events.reportEnd;
    rpt_->events.reportEnd = [end, &frm] {
      if (end) end();
      frm.ProcessReport(false);
    };
    rpt_->events.error = [](const report::RunError&, bool& cancelDisplay) { cancelDisplay = true; };
    auto pageStart = rpt_->events.pageStart;
    rpt_->events.pageStart = [pageStart, this](int number, int soFar) {
      if (pageStart) pageStart(number, soFar);
      // Without a wait window, as in Regen, or with another kind of dialog, the cast gives null
      // and no page is announced.
      if (auto* box = qobject_cast<frmGenerateReport*>(wait_.data())) box->ShowPage(number);
    };

    ReportComposers& composers = *composers_;
    if (p->IsAStandard()) {
      switch (StandardTypeOf(*p)) {
        case hvCIE30_2Standard: composers.GenerateCIE30_2(*rpt_, *p, frm, top); break;
        case hvBS2Standard: composers.GenerateBS2(*rpt_, *p, frm, top); break;
        case hvBS3Standard: composers.GenerateBS3(*rpt_, *p, frm, top); break;
        case hvBS10Standard: composers.GenerateBS10(*rpt_, *p, frm, top); break;
        case hvCENStandard: composers.GenerateCEN(*rpt_, *p, frm, top); break;
        case hvCIE140Standard: composers.GenerateCIE140(*rpt_, *p, frm, top); break;
        case hvCEN2004Standard: composers.GenerateCEN2004(*rpt_, *p, frm, top); break;
        default: break;
      }
    } else {
      composers.GenerateSuper(*rpt_, *p, frm, top);
    }
    // Ownership passes to the viewer here, so all changes to the report must come before this
    // line.
    viewer_->SetReport(std::move(rpt_), runOptions);
    rpt_.reset();
    return true;
  } catch (...) {
    rpt_.reset();
    if (viewer_->ReportSource() || viewer_->ShownDocument()) viewer_->Clear();
    // The run's end handler may never be reached after a failure, so the flag is taken back here.
    frm.ProcessReport(false);
    return false;
  }
}

void frmReport::Regen() {
  if (GenerateReport(host_.Session().Project(), host_)) return;
  host_.ProcessReport(false);
  host_.ModeDesign();
  mdlGlobal::ShowMessage(mdlGlobal::UIText(6105), mdlGlobal::kError);
}

}  // namespace hv::reports
