// What the panes call of the rest of the program, which the main window
// answers for: the result window, the mode services and the object menus,
// the project life cycle and the two assistants. Each member carries the name
// of the one it calls.
#pragma once

#include <QString>
#include <cstdint>

#include "base/status.h"

namespace hv {
class Project;
}  // namespace hv

namespace mdlTree {

class PaneServices {
 public:
  virtual ~PaneServices() = default;

  // --- The result window (frmResult).
  virtual void FillSummary(hv::Project& project) = 0;
  virtual void SelectView(int panel) = 0;
  virtual void FillGridValues(hv::Project& project, std::int32_t indexConfiguration,
                              std::int32_t indexGrid, std::int32_t code, std::int32_t indexExt) = 0;
  virtual void FillView(bool JusteUpadteDec, hv::Project& project, std::int32_t code,
                        std::int32_t indexConfiguration, std::int32_t indexGrid,
                        std::int32_t indexExt) = 0;

  // --- Mode services and object menus of the main window.
  virtual void ModeSolutions(bool on) = 0;
  virtual void EnabledResultTools(bool on) = 0;
  virtual void WorkspacePopupMenu(const QString& nodeKey) = 0;

  // --- The project life cycle. GenerateProject answers the generation's
  // status (a success for True).
  virtual hv::Status GenerateProject(hv::Project& project) = 0;
  virtual void BatchToQuick() = 0;

  // --- The two assistants.
  virtual void ShowStandardAssistant() = 0;
  virtual void ShowSolutionsAssistant() = 0;
};

}  // namespace mdlTree
