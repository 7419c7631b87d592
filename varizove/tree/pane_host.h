// What the project tree and the properties pane need of the main window,
// beyond what the property sheets need (SheetHost): the property grid, the
// project and search, the CAD link, the tools, the child windows, the panes'
// own controls, what the dialogs they open need, and the pane services of
// the rest of the program. The main window implements it once; tests record it.
#pragma once

#include <QString>
#include <memory>

#include "varizove/dialogs/matrix_selection.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/sheet_grid.h"
#include "varizove/sheets/sheet_host.h"
#include "varizove/sheets/standard_sheet.h"

namespace hv {
class Project;
class StandardBatch;
namespace browser {
class PropertiesBrowser;
}
}  // namespace hv

namespace mdlTree {

class PaneServices;
class TreeCad;

// The windows the node-selected reaction brings to the front.
enum class ChildWindow { Design, Solutions };

class PaneHost : public mdlSheet::SheetHost {
 public:
  // lstProperties, as the sheets write it and as the widget itself.
  virtual mdlSheet::SheetGrid& Properties() = 0;
  virtual hv::browser::PropertiesBrowser& lstProperties() = 0;
  virtual TreeCad& CADlnk() = 0;
  // What the project sheet needs of the main window.
  virtual mdlProject::ProjectLinks& ProjectLinks() = 0;
  // What the standard-project sheet needs of the main window.
  virtual mdlStandard::StandardLinks& StandardLinks() = 0;
  virtual PaneServices& Services() = 0;

  virtual bool ToolChecked(const QString& id) = 0;
  virtual void ToolEnabled(const QString& id, bool value) = 0;
  // Lays the main toolbar out and redraws it.
  virtual void RefreshToolbar() = 0;

  // Brings the window to the top of the main window's child windows.
  virtual void ToFront(ChildWindow window) = 0;
  // Lets pending window messages be handled.
  virtual void ProcessMessages() = 0;
  // frmDesign.UserActivate and frmSolutions.UserActivate together.
  virtual void UserActivate(bool value) = 0;
  // The tree control: the input focus, and its enabled state.
  virtual void FocusTree() = 0;
  virtual void EnableTree(bool value) = 0;
  // The CAD form of the report's values and iso-curve nodes (the setting).
  virtual bool CADMode() = 0;
  // Pop-up help text `number` beside the pointer.
  virtual void PopupHelp(int number) = 0;
  // The window the panes' dialogs are modal over.
  virtual QWidget* DialogOwner() = 0;
  // What the photometry chooser takes from the main window.
  virtual mdlGlobal::MatrixSelectionContext MatrixContext() = 0;
};

}  // namespace mdlTree
