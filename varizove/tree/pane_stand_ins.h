// Recording stand-ins for what the panes call of parts of the program that are
// not built yet, or that the main window answers for: the result window, the
// mode services and the object menus, the project life cycle, the object
// dialogs and assistants, the directions dialog, the picks in the CAD view
// and the CAD colour chooser. Each member carries the name of
// the one it stands for, records its call in `calls` and answers what the
// matching field says, so that a test can script it; each is replaced by the
// real one when that lands.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "engine/core/status.h"
#include "selection/fixture.h"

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

  // --- Dialogs: an object dialog by form name with its nId values, the
  // project dialog with its ActiveAll flag, the two assistants.
  virtual void ShowObjectDialog(const QString& form, std::int32_t First, std::int32_t Second,
                                std::int32_t Thirth);
  virtual void ShowProjectProperties(bool ActiveAll);
  virtual void ShowStandardAssistant();
  virtual void ShowSolutionsAssistant();
  // frmDirections around one press: base point, SetDirections(list), shown
  // modally, GetDirections().
  virtual QString EditDirections(float x, float y, float z, const QString& list);
  // The photometry chooser opened on `current` (nothing selected when its ID
  // is 0): the one record chosen, or nothing.
  virtual std::optional<hv::selection::hvFixture> ChooseMatrix(
      const hv::selection::hvFixture& current);

  // --- Picks in the CAD view and the CAD colour chooser; false: right click.
  virtual bool PickPoint(float& x, float& y, float& z, bool Lock);
  virtual bool PickOrientation(float x, float y, float z, float SizeX, float SizeY, float& Angle,
                               bool Lock);
  virtual bool PickArcOrientation(float x, float y, float z, float SizeX, float SizeY, float& Angle,
                                  bool Lock);
  virtual bool PickAzimuth(float x, float y, float z, float& Angle, bool Lock);
  virtual std::int32_t ChooseCadColor(std::int32_t Colour);

  // What the stand-ins heard, one line per call.
  QStringList calls;
  // Scripted answers.
  hv::Status generateAnswer;
  std::optional<std::pair<float, float>> pickedPoint;  // none: right click
  std::optional<float> pickedAngle;                    // none: right click
  std::optional<std::int32_t> chosenColour;            // none: cancelled
  std::optional<QString> chosenDirections;             // none: cancelled
  std::optional<hv::selection::hvFixture> chosenMatrix;
  // The record the chooser was opened on.
  std::optional<hv::selection::hvFixture> chooserCurrent;
};

}  // namespace mdlTree
