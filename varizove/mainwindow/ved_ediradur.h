// The main window: the multi-document frame with its command bars (tlbMain),
// the tool services every part of the program uses to read and change tools
// by band and tool name, the lock of the window during picks in the CAD view,
// the load, first activation, close query and unload, and the objects the
// window owns for the whole session.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "controls/commdlg/comm_dlg_ext.h"
#include "engine/photometry/photometry_types.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/toolbar_control.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/lifecycle/templates/templates.h"
#include "varizove/mainwindow/later_dialogs.h"
#include "varizove/mainwindow/life_cycle.h"
#include "varizove/mainwindow/mode_table.h"
#include "varizove/mainwindow/window_hosts.h"
#include "varizove/services/state_machine.h"
#include "varizove/results/frm_result.h"
#include "varizove/report/design_view.h"
#include "varizove/report/frm_report.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/picking.h"
#include "varizove/services/project_session.h"
#include "varizove/services/status_messages.h"
#include "varizove/sheets/sheet_grid.h"
#include "varizove/solutions/frm_solutions.h"
#include "varizove/tree/frm_hierarchy.h"
#include "varizove/tree/frm_properties.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_panes.h"

class QMdiArea;

namespace hv {
class Fixture;
class Project;
class StandardBatch;
namespace selection {
class hvFixtureManager;
}
}  // namespace hv

namespace varizove {

class ProgramPresenter;
class vedEdiradur;
class WindowLifeCycleHost;
struct ObjectDialogs;
namespace commands {
struct WindowParts;
}

struct LoadOptions {
  // The settings; the user's settings file when null.
  QSettings* settings = nullptr;
  // The program's arguments, without the program's own name.
  QStringList arguments;
  // Where the text libraries are; the program folder when empty.
  std::filesystem::path folder;
  LifeCycle lifeCycle = WindowLifeCycle();
  // The dialogs the commands open (later_dialogs.h, object_dialogs.h); the
  // real ones when null. A caller that keeps them may change one afterwards.
  std::shared_ptr<LaterDialogs> laterDialogs;
  std::shared_ptr<ObjectDialogs> objectDialogs;
};

// The report zoom of an entry of "ID_Zoom" (100, 75, 50 %, page width -1,
// whole page -2); none outside the list.
std::optional<int> ZoomOfEntry(std::int32_t index);
// The precision code of the quantity a result node's key names.
hv::hvPrecisionCode PrecisionOfKey(const QString& key);

class vedEdiradur : public QMainWindow, public mdlGlobal::AppSettings, public mdlGlobal::StatusSink,
                    public mdlGlobal::PickHost, public hv::reports::ReportHost {
  Q_OBJECT

 public:
  // Builds the window and runs its load. A catalogue that cannot be opened is
  // reported ("Error opening database : " and the name) and ends the start
  // (mdlGlobal::EndProgram); any other failure is thrown to the start
  // procedure.
  static vedEdiradur* Load(LoadOptions options = {});
  ~vedEdiradur() override;

  // Tool services. Every failure (a band or tool the layout does not hold, an
  // index outside a combo list) is thrown as a StatusError to the caller.
  bool ToolEnabled(const QString& ID) const;
  void ToolEnabled(const QString& ID, bool value);
  bool ToolChecked(const QString& ID) const;
  void ToolChecked(const QString& ID, bool value);
  bool ToolVisible(const QString& ID) const;
  void ToolVisible(const QString& ID, bool value);
  bool ToolbarVisible(const QString& ID) const;
  void ToolbarVisible(const QString& ID, bool value);
  bool ToolFRMEnabled(const QString& BD, const QString& ID) const;
  void ToolFRMEnabled(const QString& BD, const QString& ID, bool value);
  QString ToolEditText(const QString& BD, const QString& ID) const;
  void ToolEditText(const QString& BD, const QString& ID, const QString& value) override;
  void ToolSetFocus(const QString& BD, const QString& ID);
  void ToolComboAdd(const QString& BD, const QString& ID, const QString& Value);
  void ToolComboClear(const QString& BD, const QString& ID);
  std::int32_t ToolComboListIndex(const QString& BD, const QString& ID) const;
  // The index reaches the control as a 16-bit integer: one outside that range fails.
  void ToolComboListIndex(const QString& BD, const QString& ID, std::int32_t value);
  QString ToolComboList(const QString& BD, const QString& ID, std::int32_t Index) const;
  std::int32_t ToolComboListCount(const QString& BD, const QString& ID) const;
  std::int32_t ToolComboItemData(const QString& BD, const QString& ID, std::int32_t Index) const;
  // A value that is not a 32-bit number fails.
  void ToolComboItemData(const QString& BD, const QString& ID, std::int32_t Index, const QVariant& value);
  std::int32_t ToolComboNewIndex(const QString& BD, const QString& ID) const;
  void ToolCaption(const QString& BD, const QString& ID, const QString& text);
  void ToolCaptionAndTip(const QString& BD, const QString& ID, const QString& text);
  void ToolbarPopupMenu(const QString& ID);
  void RefreshToolbar();
  // The picture of a tool entry from one of the window's lists; a key the
  // list lacks fails, never a blank button.
  void ToolPicture(const QString& BD, const QString& ID, const hv::widgets::ImageList& list, const QString& key);

  // The lock of the window while the user picks in the CAD view: every tool
  // but the CAD view's navigation and snaps, and both panes, are disabled.
  // Locks nest: the outermost lock saves the enabled states and its matching
  // unlock restores them. Callers lock through LockGuard.
  void Locked(bool value) override;
  int LockDepth() const { return lockDepth_; }
  class LockGuard {
   public:
    explicit LockGuard(vedEdiradur& window) : window_(window) { window_.Locked(true); }
    ~LockGuard() { window_.Locked(false); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

   private:
    vedEdiradur& window_;
  };

  // The sort choice of the solution list: the column of each entry in its data.
  void AddSort(const QString& Item, std::int32_t Col);
  void ClearSort();
  std::int32_t IndexSort() const;
  void IndexSort(std::int32_t lNewValue);
  bool Ascending() const;
  void Ascending(bool bNewValue);
  // The report bar's page counter and zoom.
  void UpdatePages(std::int32_t Current, std::int32_t Count, bool Progress) override;
  void ResetZoom();

  // Captions every tool from the user-interface library (nothing without it)
  // and fills the zoom and average choices.
  void LoadToolCaptions();
  // Fills the report-language choice and selects the language of the settings,
  // which creates ReportLanguage.
  void FillReportLanguages(const std::filesystem::path& folder = {});

  // The first activation, which the window's first show or activation posts
  // while the program starts: the splash goes, then the command-line project
  // or the New/Open choice. Later calls do nothing.
  void FirstActivation();
  // The window's size at load: never below its design size, most of a
  // larger screen.
  void SizeToScreen();
  // The close query: whether the window may close now (a refusal asks or
  // tells the user as needed); when it may, the project is released.
  bool QueryUnload();
  // Window arrangements of the child windows: cascade (0), side by side (1),
  // one above the other (2).
  void Arrange(int arrangement);
  // "ID_ConstraintsManager": the constraints manager, modal over this window;
  // returns when it closes.
  void ConstraintsManager();

  // ReportHost (with Session, IsNodeChecked and UpdatePages).
  QWidget* HostWindow() override { return this; }
  void ProcessReport(bool value) override { processReport_ = value; }
  // Whether a report is being built or run (the close query refuses meanwhile).
  bool ReportRunning() const { return processReport_; }
  bool ChildNodeChecked(const QString& key) const override;
  // The report's failure returns to the design mode.
  void ModeDesign() override { ModeDesign(false, false); }
  const mdlGlobal::AppSettings& ReportSettings() const override { return *this; }
  const hv::widgets::ImageList* ButtonImages() const override { return &ilsButton_; }

  // The open project.
  std::shared_ptr<hv::Project> CurrentProject() const { return session_->Project(); }
  // The current project's solution search; null when it has none.
  std::shared_ptr<hv::StandardBatch> CurrentBatch() const { return session_->Batch(); }
  // ReportHost: the open project's session (the project, its search, its
  // mode and its own windows).
  mdlGlobal::ProjectSession& Session() const override { return *session_; }
  // The mode the open project is shown in (0 without a project).
  std::int32_t Mode() const { return session_->Mode(); }
  // The window works on `project` and its search `batch` from now on (null:
  // none); the tree, the panes and the drawing are the caller's to fill.
  // Another project than the open one replaces the whole session: what
  // belonged to the old one goes with it, and the windows kept for the
  // program's life are reset (ReplaceSession). The same project with another
  // search keeps its session (ReplaceBatch). No answers to their events are
  // connected: the life cycle's controller makes the sessions of what it
  // opens or creates itself, with them.
  void InstallProject(std::shared_ptr<hv::Project> project,
                      std::shared_ptr<hv::StandardBatch> batch = {});
  bool IsNodeChecked(const QString& key) const override;
  // ReportHost: the design window's view, which the report's CAD pictures
  // borrow and give back as they found it; none without a design window.
  hv::reports::DesignView* ReportDesignView() override;

  // The design tree, forwarded to the project tree's procedures; without the
  // panes (after the project was released) a fill does nothing and a query
  // answers false.
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>& p, bool SelectBatch, bool SelectSTD);
  void FillConfigurationHierarchy(const std::shared_ptr<hv::Project>& p, bool Active);
  void FillNothingHierarchy();
  void ExpandAll();
  void CollapseAll();
  bool IsNodeSelected(const QString& key) const;
  static bool HasGridCalculation(const hv::Project& p, std::int32_t code);
  void NodeSelected(int Mode, bool RedrawAll, bool ActivateForm, bool JusteUpadteDec);
  // The key of the node NodeSelected took up last; empty when none.
  QString lastNode() const;
  void ModifyObject(const QString& Key, const QVariant& NewValue, bool& Cancel);

  // ---- Modes -------------------------------------------------------------------
  // The five switches. The calculating ones (result, CAD result, report)
  // validate, calculate under the progress window with the user's input held
  // back, and report their own failures; a failure while validating leaves
  // everything as it was.
  void ModeUndefined();
  void ModeDesign(bool RedrawAll, bool ShowSolutionOnTop);
  void ModeResult();
  void ModeCADResult();
  void ModeReport();
  // The solutions list's tool set on (true) or back to the design tools.
  void ModeSolutions(bool Active);
  void EnabledResultTools(bool Enabled);
  void ActivateFullControl();
  // Validates the project; true to go on. An engine refusal meanwhile is
  // thrown to the caller.
  bool ConfirmValidation();
  // What the mode tables read of the current project and tree.
  ProjectKind CurrentProjectKind() const;
  void ApplyTools(const std::vector<ToolState>& states);

  // ---- Commands ----------------------------------------------------------------
  // The handler of a tool click: clears the status message, then runs the
  // command of the tool's name inside the entry guard (a failure shows its
  // text in the status bar); a name without a command does nothing more.
  void DispatchTool(const QString& tool);
  using ToolCommand = std::function<void(vedEdiradur&, const QString& tool)>;
  // Adds a command after those the window has (a name it has already is
  // refused: false).
  bool AddToolCommand(const QString& name, ToolCommand command);
  QStringList ToolCommandNames() const;
  // The report shown in the report window to a PDF file the user chooses;
  // Cancel ends it silently.
  void ExportReportToPdf();
  // The search's solutions printout (hv::lifecycle::kToPrinter or kToPdf), its
  // lists in the solutions window's order, with the window's settings and
  // pictures; nothing without a search.
  void PrintSolutions(int output);

  // ---- Toolbar choices -------------------------------------------------------------
  // A combo tool's selection changed (the user's or the program's).
  void ToolComboChanged(const QString& band, const QString& tool);
  // "Default" and the names of the templates after the first; selects entry 0.
  void FillTemplates(const hv::lifecycle::Templates& templates);
  // One decimal more or less for the quantity of the selected result node,
  // kept within 0 to 3, for the whole program, not stored.
  void ModifyDecimalPlace(bool Increase);

  // The fifteen view and render tools and the named view each sends to the CAD view.
  static const std::vector<std::pair<const char*, const char*>>& ViewCommands();
  // Shows the project's average method in "ID_Average" without writing it
  // back.
  void UpdateInternalAverage();

  // The tree and pane procedures; null while the panes are gone.
  mdlTree::TreePanes* Panes() const { return panes_.get(); }
  // What the design window, the CAD link, the panes and the sheets ask of this window.
  WindowHosts& Hosts() { return hosts_; }

  // PickHost: the design window's pick mode, picked polyline and view; no
  // design window fails.
  void PickMode(bool value) override;
  std::vector<hv::cad::Vec3>& vTempPolyline() override;
  hv::cad::Interaction& DesignView() override;

  // StatusSink: ShowMessage writes into "ID_Message".
  void ShowStatus(const QString& text, int kind) override;

  hv::widgets::ToolbarControl& tlbMain() const { return *tlbMain_; }
  QMdiArea& MdiArea() const { return *mdiArea_; }

  // The child windows and the panes; null where one is not there (the panes
  // after the project was released).
  struct ChildWindows {
    mdlTree::frmHierarchy* hierarchy;
    mdlTree::frmProperties* properties;
    frmDesign* design;
    frmResult* result;
    frmSolutions* solutions;
    hv::reports::frmReport* report;
  };
  ChildWindows Children() const;
  // The link between the project and the design window's drawing; null
  // before the load and after the unload.
  CADLink* CadLink() const { return CADlnk_.get(); }
  // The window's picture lists: the project tree's, the status messages' and
  // the road buttons'.
  enum class PictureList { Hierarchy, Messages, Buttons };
  const hv::widgets::ImageList& Pictures(PictureList list) const;
  // The program's presenter: file names asked through this window's
  // open/save dialog; the caller installs it and keeps it no longer than the window.
  std::unique_ptr<ProgramPresenter> NewPresenter();

  // A new progress window over this one (the caller's to show and delete):
  // its Cancel asks the running search or `calculation` to stop (the search
  // host's AbortCalculation).
  class frmStatus* NewStatusWindow(bool calculation = false);

  const std::shared_ptr<hv::Fixture>& GroupEditionFixture() const { return groupEditionFixture_; }

  // The project life cycle the window runs (its controller and the hosts of
  // the assistants); null before the load and after the unload.
  WindowLifeCycleHost* ProjectLife() const { return projectLife_.get(); }
  // The settings file given at load, else the user's, for the time of `run`.
  void UseSettings(const std::function<void(QSettings&)>& run) const;

 signals:
  // A tool was clicked (the dispatcher's entry).
  void toolClicked(const QString& tool);

 public:
  // Tab (`next`) or Shift+Tab in the window or one of its child windows:
  // the focus goes to the next part in the window's order, round the ends.
  bool TabOnward(bool next);

 protected:
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's answers to the rest of the program, and its commands'
  // helpers, work on its members.
  friend class WindowHosts;
  friend class WindowPaneServices;
  friend class WindowLifeCycleHost;
  friend class WindowStandardHost;
  friend class WindowSearchHost;
  friend struct commands::WindowParts;
  // Tests that take away what the program never removes (the CAD link).
  friend struct WindowTestAccess;
  void RegisterCommands();
  // The commands by area (commands_*.cpp).
  void RegisterFileCommands();
  void RegisterModeCommands();
  void RegisterSolutionCommands();
  void RegisterViewCommands();
  void RegisterReportCommands();
  void RegisterWindowCommands();
  void RegisterResultCommands();
  void LeaveMode(std::int32_t target);
  void ShowChild(QWidget* child, bool visible);
  bool ChildActive(QWidget* child) const;
  template <class Switch>
  void Calculating(std::int32_t target, int progressText, bool progressFirst, const Switch& switchMode);
  explicit vedEdiradur(LoadOptions options);
  void MakePanes();
  void RemovePanes();
  void RunLoad(QSettings& settings);
  void InitialToolStates();
  void ReleaseProject();
  // The one path by which the open project changes: the old session leaves
  // its mode and goes (with its own windows), then the windows kept for the
  // program's life show what they show in a freshly started program.
  void ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next);
  // The open project's search becomes `batch`, `events` answering its
  // events; the batch assistant of another search goes.
  void ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch, std::shared_ptr<hv::IStandardBatchEvents_> events);
  // The batch assistant hidden and released (at the next turn of the event
  // loop, as it may still be handling an event).
  void CloseSearchAssistant();
  void ResetLifetimeWindows();
  void Unload();

  // What the result window reads of this window.
  class ResultHost final : public ResultWindowHost {
   public:
    explicit ResultHost(vedEdiradur& window) : window_(window) {}
    bool ViewSR() const override { return window_.ViewSR; }
    const mdlGlobal::AppSettings& Settings() const override { return window_; }
    bool ToolChecked(const QString& ID) const override { return window_.ToolChecked(ID); }
    void ToolEnabled(const QString& ID, bool value) override { window_.ToolEnabled(ID, value); }
    void ToolbarPopupMenu(const QString& ID) override { window_.ToolbarPopupMenu(ID); }

   private:
    vedEdiradur& window_;
  };

  // The dialogs the commands open.
  std::shared_ptr<LaterDialogs> laterDialogs_;
  // True while UpdateInternalAverage shows the project's method: the choice is not written back.
  bool bInternalAverage_ = false;
  // The window's objects.
  std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager_;
  std::unique_ptr<CADLink> CADlnk_;
  // The report's hold on the design view, remade for each generation.
  std::unique_ptr<hv::reports::DesignView> reportDesignView_;
  std::unique_ptr<hv::lifecycle::Templates> rptTemplates_;
  // The open project and all that belongs to it; never null (a session
  // without a project while none is open).
  std::unique_ptr<mdlGlobal::ProjectSession> session_ = std::make_unique<mdlGlobal::ProjectSession>();
  // The batch assistant of the session's search while it is loaded; it
  // goes with the search and with the session.
  QPointer<QDialog> searchAssistant_;
  bool processReport_ = false;
  bool AbortCalculation_ = false;
  qint64 StartTime_ = 0;  // ms since the epoch, set by the search
  hv::commdlg::CommDlgExt dlgCommon_;
  LifeCycle lifeCycle_;

  hv::widgets::ImageList ilsHierarchy_;
  hv::widgets::ImageList ilsMsg_;
  hv::widgets::ImageList ilsButton_;

  // What the panes call of the rest of the program.
  std::unique_ptr<mdlTree::PaneServices> paneServices_ =
      std::make_unique<WindowPaneServices>(*this);

  // The panes and child windows.
  QPointer<mdlTree::frmHierarchy> hierarchy_;
  QPointer<mdlTree::frmProperties> properties_;
  QPointer<frmDesign> design_;
  QPointer<frmResult> result_;
  QPointer<frmSolutions> solutions_;
  // The control in a document window, not active before, that Tab or the
  // mode switch just gave the keys: the tree node its activation selects
  // leaves the keys there.
  QPointer<QWidget> keysKept_;
  QPointer<hv::reports::frmReport> report_;

  ResultHost resultHost_{*this};
  WindowHosts hosts_{*this};
  std::unique_ptr<mdlTree::TreePanes> panes_;
  std::unique_ptr<mdlSheet::GridOf<hv::browser::PropertiesBrowser>> propertyGrid_;
  std::unique_ptr<mdlTree::LinkCad> treeCad_;
  std::vector<std::pair<QString, ToolCommand>> commands_;
  hv::widgets::ToolbarControl* tlbMain_ = nullptr;
  QMdiArea* mdiArea_ = nullptr;
  LoadOptions options_;
  std::shared_ptr<hv::Fixture> groupEditionFixture_;
  std::unique_ptr<SolutionsHost> solutionsHost_;
  std::unique_ptr<WindowLifeCycleHost> projectLife_;
  int lockDepth_ = 0;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool firstActivationDone_ = false;
  mdlGlobal::StatusSink* previousSink_ = nullptr;
  mdlGlobal::PickHost* previousPickHost_ = nullptr;
  // The dialogs the object commands open (object_dialogs.h).
  std::shared_ptr<ObjectDialogs> objectDialogs_;

  // ---- Object commands, tree popups and the group-edition bar ------------------------
 public:
  // Adds the commands of the project's objects, configurations and groups and
  // of the group-edition bar, and handles the bar's edit tools.
  void RegisterObjectCommands();
  // Follows the CAD link's changes of the active configuration.
  void ConnectCadLink();
  // The popup band of the right-clicked (selected) node, in the design mode.
  void WorkspacePopupMenu(const QString& nodeKey);
  void CADlnk_CfgChanged(std::int32_t NewID, std::int32_t OldID);
  // The groups of the selected groups node's configuration numbered 1 to n,
  // with their nodes, the pane and the drawing rebuilt.
  void RegenGroupIDs();
  // Whether the bar holds what the placement mode ("FR", "FI", "FFR", "FFI") needs.
  bool IsPlacementReady(const QString& Mode) const;
  // Each placement tool enabled by IsPlacementReady of its mode.
  void ApplyPlacementRule();
  // One placement run: a single group per accepted pick, until a right click.
  void PlaceLuminaireAtPoints(const QString& Mode);
  void SelectGroupEditionFixture(hv::Fixture& Fixture);
  // The toolbar's notifications of its edit tools.
  void EditToolChanged(const QString& band, const QString& tool);
  void EditToolKeyDown(const QString& band, const QString& tool, int& KeyCode, int Shift);
  void EditToolKeyPress(const QString& band, const QString& tool, int& KeyAscii);
  void EditToolInputEnded(const QString& band, const QString& tool);
};

}  // namespace varizove
