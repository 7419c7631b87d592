// The main window's application modes: the five switches, the validation
// before a calculation, the solutions tool set and the tools that depend on
// the project kind and on the result view.
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <exception>

#include "engine/hvcompute.h"
#include "engine/project/extras.h"
#include "platform/widgets/small_controls.h"
#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "varizove/mainwindow/engine_sinks.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/input_hold.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/report/frm_generate_report.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/file_refusal_text.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

// Runs the events that are waiting, so that a window just shown or hidden is brought up to date
// before the next step. Handlers can run inside this call, so state read before it may have
// changed after it.
void ProcessMessages() { QCoreApplication::processEvents(); }

// The text a failure shows: the engine's text of a refusal, else its own words.
QString FailureText(const std::exception_ptr& failure) {
  // The stored exception is thrown again only so that the handlers can sort it by type; one that
  // matches neither named type gets the engine's text for E_FAIL.
  try {
    std::rethrow_exception(failure);
  } catch (const mdlGlobal::StatusError& error) {
    return error.Text();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_FAIL));
  }
}

void ShowError(const QString& text) { mdlGlobal::ShowMessage(text, mdlGlobal::kError); }

// The calculation of a mode switch, answered by the progress window, whose
// Cancel stops it; whether the user cancelled.
struct CalculationRun {
  bool cancelled = false;
  hv::Status status;
};

}  // namespace

// Tables ---------------------------------------------------------------------------------------

ProjectKind vedEdiradur::CurrentProjectKind() const {
  ProjectKind kind;
  // Without a project the kind keeps its default values, so the tool tables can be asked at any
  // time, also by ModeUndefined.
  if (!session_->Project()) return kind;
  kind.standard = session_->Project()->IsAStandard();
  if (kind.standard) {
    // The arrangement is set only when the attached standard can be read and is a StandardProject;
    // otherwise the default stays and no failure is raised.
    if (const auto attached = session_->Project()->Standard(); attached.ok())
      if (const auto road = std::dynamic_pointer_cast<hv::StandardProject>(*attached)) kind.arrangement = road->Arrangement();
  }
  if (const auto extras = session_->Project()->Extras()) kind.drawings = extras->Count();
  kind.configurations = session_->Project()->Configurations()->Count();
  kind.stdSelected = IsNodeSelected(QStringLiteral("STD"));
  return kind;
}

void vedEdiradur::ApplyTools(const std::vector<ToolState>& states) {
  // The states are applied in list order, so the last one counts if a table names the same tool
  // and property twice. For Band the name is that of a toolbar, not of a tool.
  for (const ToolState& state : states) {
    switch (state.what) {
      case ToolProp::Enabled: ToolEnabled(state.name, state.value); break;
      case ToolProp::Checked: ToolChecked(state.name, state.value); break;
      case ToolProp::Visible: ToolVisible(state.name, state.value); break;
      case ToolProp::Band: ToolbarVisible(state.name, state.value); break;
    }
  }
}

void vedEdiradur::ActivateFullControl() {
  ApplyTools(FullControlTools(CurrentProjectKind()));
  RefreshToolbar();
}

void vedEdiradur::EnabledResultTools(bool Enabled) {
  // The view is read back from the toolbar: the first checked tool in the order grid, shading, iso
  // curves decides, and None remains when no tool is checked.
  ResultView view = ResultView::None;
  if (ToolChecked(QStringLiteral("ID_ViewGrid")))
    view = ResultView::Grid;
  else if (ToolChecked(QStringLiteral("ID_ViewShading")))
    view = ResultView::Shading;
  else if (ToolChecked(QStringLiteral("ID_ViewIsoCurves")))
    view = ResultView::IsoCurves;
  ApplyTools(ResultTools(Enabled, view));
}

void vedEdiradur::ModeSolutions(bool Active) {
  bool upToDate = false;
  ProjectKind kind;
  // If reading fails, whatever was not yet read keeps its default, and the tools are still set
  // from that. Solutions count as up to date only when there is a batch and it asks for no
  // recalculation.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
    upToDate = session_->Batch() && !session_->Batch()->Recalculate();
    kind = CurrentProjectKind();
  });
  // Every step goes on after a failing one.
  for (const ToolState& state : SolutionsTools(Active, ChildActive(design_), upToDate, kind))
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] { ApplyTools({state}); });
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] { RefreshToolbar(); });
}

bool vedEdiradur::ConfirmValidation() {
  // A missing project is thrown, not answered with false, because false means that the user
  // declined. Calculating catches the exception and shows its text.
  if (!session_->Project()) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
  return ValueOrThrow(ConfirmProjectValidation(*session_->Project(), this));
}

// Windows ---------------------------------------------------------------------------------------

void vedEdiradur::ShowChild(QWidget* child, bool visible) {
  if (!child) return;
  // The document area wraps each child in a sub window, and that frame is what must be shown or
  // hidden. A child without such a frame stands for itself.
  QWidget* frame = child;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub->widget() == child) frame = sub;
  frame->setVisible(visible);
  if (!visible) return;
  // Showing the frame does not bring back a child that was itself hidden, so the child is shown as
  // well.
  child->show();
  // A window shown for the first time fills the document area.
  if (frame != child && !frame->property("hvPlaced").toBool()) {
    // The mark is kept on the frame, so the size is set at the first showing only and a size the
    // user chooses later survives. A minimised or maximised frame is marked too, but keeps its
    // state.
    frame->setProperty("hvPlaced", true);
    if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
      frame->setGeometry(mdiArea_->viewport()->rect());
  }
}

bool vedEdiradur::ChildActive(QWidget* child) const {
  const QMdiSubWindow* active = mdiArea_->activeSubWindow();
  return child && active && active->widget() == child;
}

// Hides what belongs to the mode being left. It reads the old mode from Mode(), so each switch
// must call it before it sets the new mode in the session; called afterwards, it would find
// current equal to target and leave the old window open.
void vedEdiradur::LeaveMode(std::int32_t target) {
  const std::int32_t current = Mode();
  const bool calculating = target == kModeResult || target == kModeReport || target == kModeCADResult;
  auto hide = [&](QWidget* child) {
    ShowChild(child, false);
    ProcessMessages();
  };
  // This comes before the comparison of the modes and does not depend on it: the solutions window
  // gives way to the three calculated modes whichever mode is being left.
  if (session_->Batch() && calculating) hide(solutions_);
  if (current != target) {
    switch (current) {
      case kModeDesign:
        hide(design_);
        break;
      case kModeResult:
        hide(result_);
        break;
      case kModeReport:
        if (report_) report_->DeleteReport();
        hide(report_);
        break;
      case kModeCADResult:
        // Design and CAD result share the design window, so the drawn results have to be taken out
        // before that window serves another mode. They are left in place when no mode follows.
        if (target != kModeNone && CADlnk_) CADlnk_->RemoveResult();
        hide(design_);
        break;
      default: break;
    }
  }
  // With design as the target the solutions window is left alone here; ModeDesign decides about
  // it.
  if (session_->Batch() && target == kModeNone) hide(solutions_);
}

// Switches --------------------------------------------------------------------------------------

void vedEdiradur::ModeUndefined() {
  // The old window must be closed while the session still names the old mode. None of these steps
  // is guarded, so a failure reaches the caller and ends the switch at that point.
  LeaveMode(kModeNone);
  session_->Mode(kModeNone);
  ApplyTools(ModeTools(kModeNone, CurrentProjectKind()));
  RefreshToolbar();
}

void vedEdiradur::ModeDesign(bool RedrawAll, bool ShowSolutionOnTop) {
  // Calculating relies on this return: after a cancelled or failed calculation it asks for
  // ModeDesign(false, false), which does nothing if design mode was never left.
  if (!RedrawAll && Mode() == kModeDesign) return;
  // Leaving the old mode, the tools and the tree: a failure ends the switch silently.
  const bool ready = mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
    ProcessMessages();
    LeaveMode(kModeDesign);
    if (CADlnk_) CADlnk_->ShowGrids(true);
    session_->Mode(kModeDesign);
    ApplyTools(ModeTools(kModeDesign, CurrentProjectKind()));
    RefreshToolbar();
    FillDesignHierarchy(session_->Project(), ShowSolutionOnTop, true);
  });
  if (!ready) return;
  // The windows: each step goes on after a failing one.
  auto step = [](const auto& work) { mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, work); };
  auto focus = [&](QWidget* child) {
    if (!child) return;
    // A disabled widget cannot take the focus, so it is enabled before it is activated.
    child->setEnabled(true);
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (sub->widget() == child) mdiArea_->setActiveSubWindow(sub);
    child->setFocus();
    // While a window of work that just closed still holds the activation,
    // the keys wait in this window for its return.
    keysKept_ = QApplication::focusWidget() ? QApplication::focusWidget() : focusWidget();
  };
  step([&] {
    // The flag is down while the window is shown and the waiting events run, so activations caused
    // by this switch are not taken for the user's. It goes up again in a step of its own, which
    // runs even if showing the window failed.
    if (design_) design_->UserActivate = false;
  });
  step([&] { ShowChild(design_, true); });
  step([&] { ProcessMessages(); });
  step([&] {
    if (design_) design_->UserActivate = true;
  });
  step([&] {
    if (design_) design_->ChangeHelpID(kModeDesign);
  });
  if (session_->Batch()) {
    step([&] { ShowChild(solutions_, true); });
    step([&] { ProcessMessages(); });
    if (ShowSolutionOnTop) {
      step([&] { focus(solutions_); });
      // This must follow the activation, because ModeSolutions picks its tools by asking whether
      // the design window is the active one.
      step([&] { ModeSolutions(true); });
    } else {
      step([&] { focus(design_); });
    }
  } else {
    step([&] { ShowChild(solutions_, false); });
    step([&] { focus(design_); });
  }
  step([&] { ProcessMessages(); });
}

template <class Switch>
void vedEdiradur::Calculating(std::int32_t target, int progressText, bool progressFirst, const Switch& switchMode) {
  // The common path of the three calculated modes: validate, calculate behind the progress window,
  // then run switchMode. Until switchMode runs, the old mode and its windows are untouched, so a
  // refused validation leaves the user where he was. switchMode reports failure by throwing.
  if (Mode() == target) return;
  const bool always = target == kModeResult;
  try {
    if (!session_->Project()) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    // Result mode asks for the validation each time; the CAD result and the report ask only when
    // the project needs recalculating. The calculation itself is run in either case.
    if ((always || session_->Project()->Recalculate()) && !ConfirmValidation()) return;
  } catch (...) {
    // An engine refusal while validating is shown; the mode stays.
    ShowError(FailureText(std::current_exception()));
    return;
  }
  // The messages the calculation lets run reach only the progress window.
  std::unique_ptr<frmStatus> status(NewStatusWindow(true));
  // Declared after the progress window and so destroyed before it; the hold never outlives the
  // window whose pointer it was given.
  InputHold hold(*this, {status.get()});
  // The wait cursor sits in an optional so that each exit can end it before a message or another
  // mode appears. progressFirst only decides whether the text or the cursor comes first.
  std::optional<mdlGlobal::WaitCursor> hourglass;
  if (!progressFirst) hourglass.emplace();
  mdlGlobal::ShowMessage(mdlGlobal::UIText(progressText), mdlGlobal::kProgress);
  if (progressFirst) hourglass.emplace();

  // Cleared before each run; otherwise a cancel from an earlier calculation would be taken for one
  // of this run.
  AbortCalculation_ = false;
  status->show();
  const auto sink = std::make_shared<CalculationProgressSink>(status.get(), AbortCalculation_);
  // The sink holds a plain pointer to the progress window, so it has to be unregistered with this
  // cookie before the window is destroyed.
  const std::uint32_t cookie = session_->Project()->Events().Advise(sink);
  const hv::Status calculated = session_->Project()->Calculate();
  (void)session_->Project()->Events().Unadvise(cookie);
  status->hide();
  // Cancelling is tested before the status, so a calculation the user stopped is not shown as an
  // error even if the engine reports it as failed.
  if (AbortCalculation_) {
    // The user stopped it: the results stay as the engine leaves them.
    hourglass.reset();
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    ModeDesign(false, false);
    return;
  }
  if (calculated.failed()) {
    hourglass.reset();
    if (target == kModeReport) processReport_ = false;
    // For the CAD result and the report the mode stays as it was, since nothing has been switched
    // yet.
    if (target == kModeResult) ModeDesign(false, false);
    ShowError(mdlGlobal::CalculationFailureText(*session_->Project(), calculated));
    return;
  }
  try {
    switchMode();
  } catch (...) {
    // The switch may have stopped halfway, with the session already in the new mode, so design
    // mode is restored under a guard of its own. The first failure is kept here because it
    // supplies the text for result mode; the other two modes show a fixed text.
    const std::exception_ptr failure = std::current_exception();
    hourglass.reset();
    if (target == kModeReport) processReport_ = false;
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] { ModeDesign(false, false); });
    if (target == kModeCADResult)
      ShowError(mdlGlobal::UIText(6100));
    else if (target == kModeReport)
      ShowError(mdlGlobal::UIText(6105));
    else
      ShowError(FailureText(failure));
    return;
  }
  hourglass.reset();
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
}

void vedEdiradur::ModeResult() {
  Calculating(kModeResult, 8002, false, [this] {
    LeaveMode(kModeResult);
    session_->Mode(kModeResult);
    ApplyTools(ModeTools(kModeResult, CurrentProjectKind()));
    RefreshToolbar();
    EnabledResultTools(false);
    // Thrown after the mode was set: Calculating catches it, goes back to design mode and shows
    // the text.
    if (!panes_) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    panes_->FillResultHierarchy(session_->Project());
    ProcessMessages();
    ShowChild(result_, true);
    result_->setFocus();
    result_->pnlResult()->hide();
    result_->pnlGrid()->hide();
  });
}

// Shows the results in the design window, without the grids that ModeDesign turns on again. The
// results are generated before they are refreshed, and the ID_CADValues tool decides between "V"
// and "I" for the refresh.
void vedEdiradur::ModeCADResult() {
  Calculating(kModeCADResult, 8003, true, [this] {
    LeaveMode(kModeCADResult);
    if (CADlnk_) CADlnk_->ShowGrids(false);
    session_->Mode(kModeCADResult);
    ApplyTools(ModeTools(kModeCADResult, CurrentProjectKind()));
    EnabledResultTools(false);
    RefreshToolbar();
    if (!panes_ || !CADlnk_) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    panes_->FillCADResultHierarchy(session_->Project());
    CADlnk_->GenerateResult(session_->Project());
    CADlnk_->RefreshResult(hosts_, session_->Project(),
                           ToolChecked(QStringLiteral("ID_CADValues")) ? std::string_view("V")
                                                                       : std::string_view("I"));
    CADlnk_->SelectObject("");
    ProcessMessages();
    ShowChild(design_, false);
    ProcessMessages();
    // The help topic is changed while the window is hidden; ModeDesign sets it back to the design
    // topic when that mode returns.
    design_->ChangeHelpID(kModeCADResult);
    ShowChild(design_, true);
  });
}

void vedEdiradur::ModeReport() {
  Calculating(kModeReport, 8001, true, [this] {
    LeaveMode(kModeReport);
    session_->Mode(kModeReport);
    // Two zeros are the pair for which PagesText gives an empty text, so no count of an earlier
    // report is left standing.
    UpdatePages(0, 0, false);
    ApplyTools(ModeTools(kModeReport, CurrentProjectKind()));
    if (!panes_ || !report_) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    const std::int32_t chosen = ToolComboListIndex(QStringLiteral("ID_General"), QStringLiteral("ID_Template"));
    // With no entry chosen the position is negative, and the first template is used: -1 becomes 0,
    // while 2 stays 2.
    const hv::lifecycle::Template* t = ValueOrThrow(rptTemplates_->Item(std::max(chosen, 0)));
    panes_->FillReportHierarchy(session_->Project(), *t);
    // The report window fills the client area unless the user minimised or maximised it.
    QWidget* frame = report_->parentWidget() ? report_->parentWidget() : report_.data();
    if (!(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
      frame->setGeometry(mdiArea_->viewport()->rect());
    ShowChild(report_, true);
    ResetZoom();
    // A run that answers false becomes an exception, so that Calculating treats it like any other
    // failed switch: back to design mode, processReport_ down and the report's own error text.
    if (!hv::reports::frmGenerateReport::Run(*report_, *this))
      throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL));
    report_->setFocus();
  });
}

}  // namespace varizove
