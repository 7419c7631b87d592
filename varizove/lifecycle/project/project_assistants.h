// The two assistants a new standard road project opens with, as the life
// cycle calls them (the main window's are small adapters over their forms).
#pragma once

#include <QWidget>

namespace varizove {

class ProjectAssistants {
 public:
  virtual ~ProjectAssistants() = default;
  // The Zizur Ezazi assistant, modal over `owner`; it reads the standard type
  // from the main window's project. Returns when it has closed.
  virtual void frmStandardAssistant(QWidget* owner) = 0;
  // The Vizaveri Dirazi assistant, modal over `owner`, on the main window's
  // project and batch. Returns when it has closed.
  virtual void frmSolutionsAssistant(QWidget* owner) = 0;
};

}  // namespace varizove
