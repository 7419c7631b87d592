// What the design window, the CAD link, the project tree, the properties pane
// and the project sheet ask of the main window, answered once over it.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "varizove/cadview/frm_design.h"
#include "varizove/services/options_host.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/tree/pane_host.h"
#include "varizove/tree/pane_stand_ins.h"

namespace varizove {

class vedEdiradur;

class WindowHosts final : public DesignWindowHost,
                          public mdlTree::PaneHost,
                          public mdlProject::ProjectLinks,
                          public mdlStandard::StandardLinks,
                          public mdlGlobal::OptionsHost {
 public:
  explicit WindowHosts(vedEdiradur& window) : w_(window) {}

  // CADLinkHost.
  bool PickMode() const override;
  std::int32_t ApplicationMode() const override;
  bool IsNodeChecked(const QString& key) const override;
  std::shared_ptr<hv::Project> masterProject() const override;
  bool Smoothing() const override;

  // DesignWindowHost: a node is named by its key; a key the tree lacks is no node.
  QString FindNode(const QString& key) override;
  QString RetrieveNode(const QString& key) override { return FindNode(key); }
  void SelectNode(bool activate, const QString& node) override;
  void BatchToQuick() override;

  // SheetHost.
  void ShowMessage(const QString& text, int kind) override;
  QString Text(std::int32_t id) override;
  int ApplicationMode() override;
  QString SelectedNodeText() override;
  [[nodiscard]] hv::Status SetSelectedNodeText(const QString& text) override;
  hv::widgets::TreeModel& Tree() override;
  void SelectNode(bool activateForm) override;
  const hv::selection::hvFixtureManager& FixtureManager() override;

  // PaneHost.
  mdlSheet::SheetGrid& Properties() override;
  hv::browser::PropertiesBrowser& lstProperties() override;
  // (also StandardLinks')
  std::shared_ptr<hv::Project> masterProject() override;
  std::shared_ptr<hv::StandardBatch> masterBatch() override;
  mdlTree::TreeCad& CADlnk() override;
  mdlProject::ProjectLinks& ProjectLinks() override { return *this; }
  mdlStandard::StandardLinks& StandardLinks() override { return *this; }
  mdlTree::PaneStandIns& StandIns() override;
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

  // ProjectLinks.
  void UpdateInternalAverage() override;
  void Limits(float xMin, float yMin, float xMax, float yMax) override;
  void FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) override;
  void UpdateProject(hv::Project& project, std::int32_t iCfg, bool all, std::int32_t iGrid) override;
  // (also StandardLinks')
  bool ViewSR() override;

  // StandardLinks (with masterProject and ViewSR above).
  void ActivateFullControl() override;
  void Beep() override;

  // OptionsHost (with ToolChecked, SelectNode and FixtureManager above).
  mdlGlobal::AppSettings& Members() override;
  const hv::lifecycle::Templates& rptTemplates() const override;
  void rptTemplates(std::unique_ptr<hv::lifecycle::Templates> templates) override;
  void FillTemplates() override;
  void ToolChecked(const QString& ID, bool value) override;
  const hv::selection::hvFixtureManager* FixtureManager() const override;

 private:
  vedEdiradur& w_;
};

// What the panes call of the parts not built yet, with the main window's own
// mode services and result window answering for their members.
class WindowPaneStandIns final : public mdlTree::PaneStandIns {
 public:
  explicit WindowPaneStandIns(vedEdiradur& window) : w_(window) {}
  void ModeSolutions(bool on) override;
  void EnabledResultTools(bool on) override;
  void FillSummary(hv::Project& project) override;
  void SelectView(int panel) override;
  void FillGridValues(hv::Project& project, std::int32_t indexConfiguration, std::int32_t indexGrid,
                      std::int32_t code, std::int32_t indexExt) override;
  void FillView(bool JusteUpadteDec, hv::Project& project, std::int32_t code, std::int32_t indexConfiguration,
                std::int32_t indexGrid, std::int32_t indexExt) override;

 private:
  vedEdiradur& w_;

 public:
  void WorkspacePopupMenu(const QString& nodeKey) override;
};

}  // namespace varizove
