// What the design window, the CAD link, the project tree, the properties pane,
// the property sheets and the object and property dialogs ask of the main
// window, answered once over it. The dialogs' hosts are registered while the
// window lives.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "varizove/cadview/frm_design.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/appdialogs/options_host.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/tree/pane_host.h"
#include "varizove/tree/pane_services.h"

namespace varizove {

class vedEdiradur;

class WindowHosts final : public DesignWindowHost,
                          public mdlTree::PaneHost,
                          public mdlProject::ProjectLinks,
                          public mdlStandard::StandardLinks,
                          public mdlGlobal::OptionsHost,
                          public ObjectDialogHost,
                          public PropertyDialogsHost,
                          public ObserverArrayHost,
                          public RTableCatalogue,
                          public frmGroupsListRows::GroupsListHost {
 public:
  explicit WindowHosts(vedEdiradur& window);
  ~WindowHosts() override;
  WindowHosts(const WindowHosts&) = delete;
  WindowHosts& operator=(const WindowHosts&) = delete;

  // CADLinkHost (Session also the sheets', the dialogs' and the groups list's).
  bool PickMode() const override;
  const mdlGlobal::ProjectSession& Session() const override;
  bool IsNodeChecked(const QString& key) const override;
  bool Smoothing() const override;

  // DesignWindowHost: a node is named by its key; a key the tree lacks is no node.
  QString FindNode(const QString& key) override;
  QString RetrieveNode(const QString& key) override { return FindNode(key); }
  void SelectNode(bool activate, const QString& node) override;
  void BatchToQuick() override;

  // SheetHost (ShowMessage also the groups list's).
  void ShowMessage(const QString& text, int kind) override;
  QString Text(std::int32_t id) override;
  QString SelectedNodeText() override;
  [[nodiscard]] hv::Status SetSelectedNodeText(const QString& text) override;
  hv::widgets::TreeModel& Tree() override;
  void SelectNode(bool activateForm) override;
  const hv::selection::hvFixtureManager& FixtureManager() override;

  // PaneHost.
  mdlSheet::SheetGrid& Properties() override;
  hv::browser::PropertiesBrowser& lstProperties() override;
  mdlTree::TreeCad& CADlnk() override;
  mdlProject::ProjectLinks& ProjectLinks() override { return *this; }
  mdlStandard::StandardLinks& StandardLinks() override { return *this; }
  mdlTree::PaneServices& Services() override;
  bool ToolChecked(const QString& id) override;
  void ToolEnabled(const QString& id, bool value) override;
  void RefreshToolbar() override;
  void ToFront(mdlTree::ChildWindow window) override;
  void ProcessMessages() override;
  void UserActivate(bool value) override;
  void FocusTree() override;
  void EnableTree(bool value) override;
  bool CADMode() override;
  void PopupHelp(int number) override;
  QWidget* DialogOwner() override;
  mdlGlobal::MatrixSelectionContext MatrixContext() override;

  // ProjectLinks (Limits also the property dialogs').
  void UpdateInternalAverage() override;
  void Limits(float xMin, float yMin, float xMax, float yMax) override;
  void FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) override;
  void UpdateProject(hv::Project& project, std::int32_t iCfg, bool all, std::int32_t iGrid) override;
  // (also StandardLinks')
  bool ViewSR() override;

  // StandardLinks (with ViewSR above).
  void ActivateFullControl() override;
  void Beep() override;

  // OptionsHost (with ToolChecked, SelectNode and FixtureManager above).
  mdlGlobal::AppSettings& Members() override;
  const hv::lifecycle::Templates& rptTemplates() const override;
  void rptTemplates(std::unique_ptr<hv::lifecycle::Templates> templates) override;
  void FillTemplates() override;
  void ToolChecked(const QString& ID, bool value) override;
  const hv::selection::hvFixtureManager* FixtureManager() const override;

  // The object and property dialogs' hosts (window_dialog_hosts.cpp). They
  // are called from inside the dialogs' own handlers, so each shows its
  // failure in the status bar instead of throwing it.
  void FillProperties(PropertySheet sheet, std::int32_t first, std::int32_t second, std::int32_t mode) override;
  QString SelectedNodeKey() override;
  void RenameNode(const QString& key, const QString& text) override;
  void DrawObject(CadCall call, std::int32_t first, std::int32_t second) override;
  void UpdateGrids() override;
  // (also the groups list's)
  void Refresh() override;
  void FillConfigurationProperties(hv::Configuration& configuration, std::int32_t mode) override;
  void FillObserverProperties(hv::FullObserver& observer, hv::Grids& grids, std::int32_t mode) override;
  void FillProjectProperties(hv::Project& project, std::int32_t mode) override;
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool SelectBatch, bool SelectSTD) override;
  void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) override;

  // ObserverArrayHost.
  [[nodiscard]] hv::Status CloneObserver(std::int32_t id, const QString& keyPrefix, const QString& label,
                                         const QString& pictureKey) override;
  std::int32_t IDFirst() override;
  bool MoveToNode(const QString& key) override;

  // RTableCatalogue: the catalogue's reflection tables, as they are now.
  QStringList Numbers() override;
  std::optional<int> Chosen() override;
  float Qo(const QString& number) override;

  // GroupsListHost (with ShowMessage, MatrixContext and Refresh above).
  void FillGroupsHierarchy(hv::Configuration& target) override;
  void FillCollectionProperties(hv::GroupsLuminaires& groups) override;
  void ClearConfiguration(std::int32_t configurationId) override;
  void AddGroup(hv::GroupLuminaires& group, std::int32_t configurationId, bool selected) override;

 private:
  vedEdiradur& w_;
};

// What the panes call of the rest of the program: the main window's mode
// services, result window, life cycle and assistants.
class WindowPaneServices final : public mdlTree::PaneServices {
 public:
  explicit WindowPaneServices(vedEdiradur& window) : w_(window) {}
  void ModeSolutions(bool on) override;
  void EnabledResultTools(bool on) override;
  void FillSummary(hv::Project& project) override;
  void SelectView(int panel) override;
  void FillGridValues(hv::Project& project, std::int32_t indexConfiguration, std::int32_t indexGrid,
                      std::int32_t code, std::int32_t indexExt) override;
  void FillView(bool JusteUpadteDec, hv::Project& project, std::int32_t code, std::int32_t indexConfiguration,
                std::int32_t indexGrid, std::int32_t indexExt) override;
  // The project life cycle and the two assistants of the main window.
  hv::Status GenerateProject(hv::Project& project) override;
  void BatchToQuick() override;
  void ShowStandardAssistant() override;
  void ShowSolutionsAssistant() override;
  void WorkspacePopupMenu(const QString& nodeKey) override;

 private:
  vedEdiradur& w_;
};

}  // namespace varizove
