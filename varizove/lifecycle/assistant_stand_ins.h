// The two assistants a new standard road project opens with, as the life
// cycle calls them, and a recording stand-in that serves until the real
// assistants are built (each is then a small adapter over its form).
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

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

// Records each assistant shown by its name and runs what a test scripted for
// it (nothing by default: the assistant closes at once).
class RecordingAssistants : public ProjectAssistants {
 public:
  void frmStandardAssistant(QWidget* /*owner*/) override {
    shown << QStringLiteral("frmStandardAssistant");
    if (onStandard) onStandard();
  }
  void frmSolutionsAssistant(QWidget* /*owner*/) override {
    shown << QStringLiteral("frmSolutionsAssistant");
    if (onSolutions) onSolutions();
  }

  QStringList shown;
  std::function<void()> onStandard;
  std::function<void()> onSolutions;
};

}  // namespace varizove
