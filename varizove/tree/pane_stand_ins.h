// Recording stand-ins for what the panes call of parts of the program that are
// not built yet, or that the main window answers for: the result window, the
// mode services and the object menus, the project life cycle, the
// luminaire-group dialog and the assistants. Each member carries the name of
// the one it stands for, records its call in `calls` and answers what the
// matching field says, so that a test can script it; each is replaced by the
// real one when that lands.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

#include "engine/core/status.h"

namespace hv {
class Project;
}  // namespace hv

namespace mdlTree {

class PaneStandIns {
 public:
  virtual ~PaneStandIns() = default;

  // --- The result window (frmResult).
  virtual void FillSummary(hv::Project& project);
  virtual void SelectView(int panel);
  virtual void FillGridValues(hv::Project& project, std::int32_t indexConfiguration,
                              std::int32_t indexGrid, std::int32_t code, std::int32_t indexExt);
  virtual void FillView(bool JusteUpadteDec, hv::Project& project, std::int32_t code,
                        std::int32_t indexConfiguration, std::int32_t indexGrid,
                        std::int32_t indexExt);

  // --- Mode services and object menus of the main window.
  virtual void ModeSolutions(bool on);
  virtual void EnabledResultTools(bool on);
  virtual void WorkspacePopupMenu(const QString& nodeKey);

  // --- The project life cycle. GenerateProject answers the generation's
  // status (a success for True).
  virtual hv::Status GenerateProject(hv::Project& project);
  virtual void BatchToQuick();

  // --- Dialogs: the luminaire-group dialog by its form name with its nId
  // values, the two assistants.
  virtual void ShowObjectDialog(const QString& form, std::int32_t First, std::int32_t Second,
                                std::int32_t Thirth);
  virtual void ShowStandardAssistant();
  virtual void ShowSolutionsAssistant();

  // What the stand-ins heard, one line per call.
  QStringList calls;
  // Scripted answers.
  hv::Status generateAnswer;
};

}  // namespace mdlTree
