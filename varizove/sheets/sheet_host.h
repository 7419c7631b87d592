// What the property sheets need of the rest of the main program: the status
// bar, the user-interface texts, the application mode, the project tree and
// the luminaire catalogue.
// The main window implements it once; tests record it.
#pragma once

#include <QString>

#include <cstdint>

#include "base/status.h"
#include "varizove/services/project_session.h"

namespace hv::selection {
class hvFixtureManager;
}
namespace hv::widgets {
class TreeModel;
}

namespace mdlSheet {

// ShowMessage kinds the sheets use.
constexpr int kMessageError = 1;
constexpr int kMessageClear = 3;

// The application mode in which the design rows are editable.
constexpr int kDesignMode = 1;

class SheetHost {
 public:
  virtual ~SheetHost() = default;
  // The status bar: `kind` 1 shows an error with a beep, 3 clears it.
  virtual void ShowMessage(const QString& text, int kind) = 0;
  // A user-interface text by number.
  virtual QString Text(std::int32_t id) = 0;
  // The open project, with the mode it is shown in.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The label of the tree's selected node.
  virtual QString SelectedNodeText() = 0;
  [[nodiscard]] virtual hv::Status SetSelectedNodeText(const QString& text) = 0;
  // The project tree, for the collection operations.
  virtual hv::widgets::TreeModel& Tree() = 0;
  // Runs the node-selected reaction for the tree's current selection, raising
  // the main window first when `activateForm`.
  virtual void SelectNode(bool activateForm) = 0;
  // The catalogue the main window opened (its reflection tables and their Qo).
  virtual const hv::selection::hvFixtureManager& FixtureManager() = 0;
};

}  // namespace mdlSheet
